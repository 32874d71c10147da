/*
 * Switches between play and edit mode by setting the flag, driving the scripts handler and then
 * telling the subscribers of the two transition lists.
 */
#include "scene/PlayMode.h"

#include "scene/ScriptsHandler.h"

namespace Vantric {

void PlayMode::StartPlay()
{
    // Cleared first, so the callbacks run below already see play mode.
    editMode = false;
    ScriptsHandler* handler = ScriptsHandler::GetInstance();
    handler->startNotifications.Invoke();
    handler->initList.Invoke();
    playStarted.Invoke();
}

void PlayMode::StopPlay(bool enterEditMode)
{
    ScriptsHandler* handler = ScriptsHandler::GetInstance();
    if (handler->paused) {
        return;
    }
    handler->stopRequested = true;
    if (enterEditMode) {
        editMode = true;
    }
    playStopped.Invoke(enterEditMode);
}

void PlayMode::StopPlayNow()
{
    // Scripts stop before the flag changes, so they still see the mode they ran in.
    ScriptsHandler::GetInstance()->StopNow();
    editMode = true;
    playStopped.Invoke(true);
}

}  // namespace Vantric
