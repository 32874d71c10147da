#pragma once
// Play and edit mode. Starting play binds and initialises the scripts;
// stopping play asks the scripts handler to stop them. Physics, sound and
// the editor follow the two transitions through the lists below.

#include "core/CallbackMap.h"
#include "core/Singleton.h"

namespace Vantric {

class PlayMode : public Singleton<PlayMode> {
public:
    // Leaves edit mode, binds every script and runs their Init.
    void StartPlay();
    // Requests the scripts' stop; does nothing while the scripts are paused.
    void StopPlay(bool enterEditMode);
    // Stops play at once and enters edit mode: every script's Exit runs
    // (paused ones included) before this returns.
    void StopPlayNow();

    // True while the editor is in edit mode: scripts and physics are stopped.
    bool editMode = false;
    // Run at the end of StartPlay.
    CallbackMap<void()> playStarted;
    // Run at the end of StopPlay with its argument.
    CallbackMap<void(bool)> playStopped;
};

}  // namespace Vantric
