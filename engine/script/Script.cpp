/*
 * Connects a script's virtual hooks to the engine's event lists and takes them off again. The
 * constructor listens for start, stop, pause and resume for the object's whole life; a start runs
 * Bind, which subscribes input, lifecycle, button and, for editor scripts, drawing events, and a
 * stop runs Unbind. The lambdas hold a bare this, so the ids kept in the members are what lets
 * Unbind and the destructor remove them before the object goes.
 */
#include "script/Script.h"

#include "input/InputSystem.h"
#include "scene/EditorLists.h"
#include "scene/ScriptsHandler.h"
#include "ui/UIManager.h"

namespace Vantric {

namespace {

// Releases one list entry and puts second back to -1, its starting value, so a value Bind chose,
// such as the 2 for editorDrawSub, does not outlast the subscription.
template <typename Map>
void Drop(Map& map, Script::Subscription& subscription)
{
    ReleaseSubscription(map, subscription.first, subscription.second);
    subscription.second = -1;
}

}  // namespace

Script::Script(bool editorScript) : Component(true), editorScript(editorScript)
{
    ScriptsHandler* handler = ScriptsHandler::GetInstance();
    handler->startNotifications.Subscribe([this] { Bind(); }, startSub.first);
    handler->stopNotifications.Subscribe([this] { Unbind(); }, stopSub.first);
    // Pause and resume stay subscribed through Unbind, so OnPause and OnResume still reach a
    // script whose other events are off.
    handler->pauseList.Subscribe([this] { OnPause(); }, pauseSub.first);
    handler->resumeList.Subscribe([this] { OnResume(); }, resumeSub.first);
}

Script::~Script()
{
    Unbind();
    // Peek's result can be null, and then there is no handler left to release from.
    if (ScriptsHandler* handler = ScriptsHandler::Peek()) {
        Drop(handler->startNotifications, startSub);
        Drop(handler->stopNotifications, stopSub);
        Drop(handler->pauseList, pauseSub);
        Drop(handler->resumeList, resumeSub);
    }
}

void Script::Bind()
{
    // A second Bind without an Unbind would leave the first subscriptions
    // behind, running twice and outliving the script.
    Unbind();
    InputSystem* input = InputSystem::GetInstance();
    input->KeyDown.Subscribe([this](unsigned info, unsigned key, bool first) { OnKeyDown(info, key, first); },
                             keyDownId);
    input->KeyUp.Subscribe([this](unsigned info, unsigned key) { OnKeyUp(info, key); }, keyUpId);
    input->KeyPoll.Subscribe([this](const InputSystem::KeyQuery& isKeyHeld) { OnKeyPoll(isKeyHeld); }, keyPollId);
    input->LMouseDown.Subscribe([this](unsigned flags, int x, int y) { OnLeftMouseDown(flags, x, y); },
                                lMouseDownId);
    input->LMouseUp.Subscribe([this](unsigned flags, int x, int y) { OnLeftMouseUp(flags, x, y); }, lMouseUpId);
    input->RMouseDown.Subscribe([this](unsigned flags, int x, int y) { OnRightMouseDown(flags, x, y); },
                                rMouseDownId);
    input->RMouseUp.Subscribe([this](unsigned flags, int x, int y) { OnRightMouseUp(flags, x, y); }, rMouseUpId);
    ScriptsHandler* handler = ScriptsHandler::GetInstance();
    handler->initList.Subscribe([this] { Init(); }, initSub.first);
    handler->exitList.Subscribe([this] { Exit(); }, exitSub.first);
    handler->updateList.Subscribe([this] { Update(); }, updateSub.first);
    handler->fixedUpdateList.Subscribe([this](float dt) { FixedUpdate(dt); }, fixedUpdateSub.first);
    input->MouseMove.Subscribe(
        [this](unsigned flags, int prevX, int prevY, int x, int y) { OnMouseMove(flags, prevX, prevY, x, y); },
        mouseMoveId);
    // The delta is widened to float but not scaled, so a delta of 120 arrives as 120.0f.
    input->MouseWheel.Subscribe(
        [this](unsigned flags, short delta, int x, int y) { OnMouseWheel(flags, static_cast<float>(delta), x, y); },
        mouseWheelId);
    UIManager* ui = UIManager::GetInstance();
    // OnButton takes its pointer by value, so the hook holds its own reference to the entity while
    // it runs.
    ui->ButtonPressed.Subscribe([this](std::shared_ptr<Entity>& button) { OnButton(button); },
                                buttonPressedSub.first);
    ui->ButtonDoubleClicked.Subscribe([this](std::shared_ptr<Entity>& button) { OnButtonDoubleClick(button); },
                                      buttonDoubleClickedSub.first);
    if (editorScript) {
        // Set again at each Bind, because Drop puts it back to -1 in Unbind.
        editorDrawSub.second = 2;
        EditorLists::GetInstance()->EditorDraw.Subscribe([this] { DrawImgui(); }, editorDrawSub.first,
                                                         editorDrawSub.second);
    }
    bound = true;
}

// Exit is not called here: it runs from exitList, so that list has to be invoked while the script
// is still bound.
void Script::Unbind()
{
    if (InputSystem* input = InputSystem::Peek()) {
        ReleaseSubscription(input->KeyDown, keyDownId);
        ReleaseSubscription(input->KeyUp, keyUpId);
        ReleaseSubscription(input->KeyPoll, keyPollId);
        ReleaseSubscription(input->LMouseDown, lMouseDownId);
        ReleaseSubscription(input->LMouseUp, lMouseUpId);
        ReleaseSubscription(input->RMouseDown, rMouseDownId);
        ReleaseSubscription(input->RMouseUp, rMouseUpId);
        ReleaseSubscription(input->MouseMove, mouseMoveId);
        ReleaseSubscription(input->MouseWheel, mouseWheelId);
    }
    if (ScriptsHandler* handler = ScriptsHandler::Peek()) {
        Drop(handler->initList, initSub);
        Drop(handler->exitList, exitSub);
        Drop(handler->updateList, updateSub);
        Drop(handler->fixedUpdateList, fixedUpdateSub);
    }
    if (UIManager* ui = UIManager::Peek()) {
        Drop(ui->ButtonPressed, buttonPressedSub);
        Drop(ui->ButtonDoubleClicked, buttonDoubleClickedSub);
    }
    if (EditorLists* lists = EditorLists::Peek()) {
        Drop(lists->EditorDraw, editorDrawSub);
    }
    bound = false;
}

}  // namespace Vantric
