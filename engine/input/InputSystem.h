#pragma once
// Turns the window's keyboard and mouse messages (and the gamepad's
// translations of its controls) into events delivered synchronously to their
// subscribers in subscription order, and answers per frame whether a key is
// held.

#include <functional>
#include <unordered_map>

#include "core/CallbackMap.h"
#include "core/ISystem.h"

namespace Vantric {

class InputSystem : public ISystem<InputSystem> {
public:
    using KeyQuery = std::function<bool(unsigned)>;

    // An event list: priority is always the id, so delivery follows
    // subscription order.
    template <typename Signature>
    class Event {
    public:
        void Subscribe(std::function<Signature> callback, int& id) { map.Subscribe(std::move(callback), id); }
        void Unsubscribe(int id) { map.Unsubscribe(id); }
        template <typename... Args>
        void Raise(Args... args) { map.Invoke(args...); }
        bool Contains(int id) const { return map.Contains(id); }
        std::size_t Size() const { return map.Size(); }

    private:
        CallbackMap<Signature> map;
    };

    InputSystem();

    bool Init() override { return true; }
    void Update() override;
    void FixedUpdate(float) override {}
    void Free() override {}

    Event<void(unsigned, int, int, int, int)> MouseMove;
    Event<void(unsigned, short, int, int)> MouseWheel;
    Event<void(unsigned, unsigned, bool)> KeyDown;
    Event<void(unsigned, unsigned)> KeyUp;
    Event<void(KeyQuery)> KeyPoll;
    Event<void(unsigned, int, int)> LMouseDown;
    Event<void(unsigned, int, int)> LMouseUp;
    Event<void(unsigned, int, int)> RMouseDown;
    Event<void(unsigned, int, int)> RMouseUp;
    Event<void(unsigned, int, int)> MMouseDown;
    Event<void(unsigned, int, int)> MMouseUp;
    Event<void(unsigned, int, int)> LMouseDoubleClick;
    Event<void(unsigned, int, int)> RMouseDoubleClick;
    Event<void(unsigned, int, int)> MMouseDoubleClick;
    Event<void(unsigned)> Char;

    void RaiseMouseMove(unsigned flags, int prevX, int prevY, int x, int y);
    void RaiseMouseWheel(unsigned flags, short delta, int x, int y);
    // firstPress is true when keyInfo, as an unsigned number, is below
    // 1000000000: for real key messages, when it is not an auto-repeat.
    void RaiseKeyDown(unsigned keyInfo, unsigned virtualKey);
    void RaiseKeyUp(unsigned keyInfo, unsigned virtualKey);
    void RaiseLMouseDown(unsigned flags, int x, int y) { LMouseDown.Raise(flags, x, y); }
    void RaiseLMouseUp(unsigned flags, int x, int y) { LMouseUp.Raise(flags, x, y); }
    void RaiseRMouseDown(unsigned flags, int x, int y) { RMouseDown.Raise(flags, x, y); }
    void RaiseRMouseUp(unsigned flags, int x, int y) { RMouseUp.Raise(flags, x, y); }
    void RaiseMMouseDown(unsigned flags, int x, int y) { MMouseDown.Raise(flags, x, y); }
    void RaiseMMouseUp(unsigned flags, int x, int y) { MMouseUp.Raise(flags, x, y); }
    void RaiseLMouseDoubleClick(unsigned flags, int x, int y) { LMouseDoubleClick.Raise(flags, x, y); }
    void RaiseRMouseDoubleClick(unsigned flags, int x, int y) { RMouseDoubleClick.Raise(flags, x, y); }
    void RaiseMMouseDoubleClick(unsigned flags, int x, int y) { MMouseDoubleClick.Raise(flags, x, y); }
    void RaiseChar(unsigned character) { Char.Raise(character); }

    // Latched held state: true from the first query at which the key is
    // physically down until the message queue shows it released.
    bool IsKeyHeld(unsigned virtualKey);
    // Client position to coordinates with the origin at the window centre and
    // y growing upwards.
    std::pair<float, float> ClientToCentered(int x, int y) const;
    // Keeps a dragged, hidden cursor inside the window (margin 50 pixels).
    void WrapCursor(int x, int y);
    // Shows or hides the cursor however unbalanced earlier calls were.
    void SetCursorVisible(bool visible);

    std::unordered_map<unsigned, bool> keyLatch;
    bool mouseSeen = false;
    int mouseX = 0;
    int mouseY = 0;

private:
    KeyQuery keyQuery;
};

}  // namespace Vantric
