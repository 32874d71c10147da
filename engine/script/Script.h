#pragma once
// Base class of behaviour scripts. A script receives its lifecycle, update
// and event calls only while bound; the scripts handler binds every script
// after a scene load or resume and unbinds them all when it stops or pauses.

#include <functional>
#include <memory>
#include <utility>

#include "scene/Component.h"

namespace Vantric {

class Script : public Component {
public:
    using Subscription = std::pair<int, int>;

    explicit Script(bool editorScript);
    ~Script() override;

    virtual void Init() {}
    virtual void Exit() {}
    virtual void Update() {}
    virtual void FixedUpdate(float dt) { (void)dt; }
    virtual void Detach() {}
    virtual void OnKeyDown(unsigned keyInfo, unsigned virtualKey, bool firstPress)
    {
        (void)keyInfo, (void)virtualKey, (void)firstPress;
    }
    virtual void OnKeyUp(unsigned keyInfo, unsigned virtualKey) { (void)keyInfo, (void)virtualKey; }
    virtual void OnKeyPoll(const std::function<bool(unsigned)>& isKeyHeld) { (void)isKeyHeld; }
    virtual void OnLeftMouseDown(unsigned flags, int x, int y) { (void)flags, (void)x, (void)y; }
    virtual void OnLeftMouseUp(unsigned flags, int x, int y) { (void)flags, (void)x, (void)y; }
    virtual void OnRightMouseDown(unsigned flags, int x, int y) { (void)flags, (void)x, (void)y; }
    virtual void OnRightMouseUp(unsigned flags, int x, int y) { (void)flags, (void)x, (void)y; }
    virtual void OnMouseMove(unsigned flags, int prevX, int prevY, int x, int y)
    {
        (void)flags, (void)prevX, (void)prevY, (void)x, (void)y;
    }
    virtual void OnMouseWheel(unsigned flags, float delta, int x, int y) { (void)flags, (void)delta, (void)x, (void)y; }
    virtual void DrawImgui() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnButton(std::shared_ptr<Entity> button) { (void)button; }
    virtual void OnButtonDoubleClick(std::shared_ptr<Entity> button) { (void)button; }

    // Subscribes the script's operations with fresh ids, replacing any
    // subscriptions it still holds.
    void Bind();
    // Drops every subscription Bind made; harmless when unbound.
    void Unbind();

    int keyDownId = -1;
    int keyUpId = -1;
    int keyPollId = -1;
    int lMouseDownId = -1;
    int lMouseUpId = -1;
    int rMouseDownId = -1;
    int rMouseUpId = -1;
    Subscription initSub{-1, -1};
    Subscription exitSub{-1, -1};
    Subscription updateSub{-1, -1};
    Subscription fixedUpdateSub{-1, -1};
    int mouseMoveId = -1;
    int mouseWheelId = -1;
    Subscription editorDrawSub{-1, -1};
    Subscription startSub{-1, -1};
    Subscription stopSub{-1, -1};
    Subscription pauseSub{-1, -1};
    Subscription resumeSub{-1, -1};
    bool bound = true;
    bool editorScript;
    Subscription buttonPressedSub{-1, -1};
    Subscription buttonDoubleClickedSub{-1, -1};
};

}  // namespace Vantric
