#pragma once
// Runs the bound scripts and carries out, at safe points of its update, the
// global transitions of the script world: stop, pause, resume and the
// switch to a pending scene.

#include <string>

#include "core/CallbackMap.h"
#include "core/ISystem.h"

namespace Vantric {

class ScriptsHandler : public ISystem<ScriptsHandler> {
public:
    ScriptsHandler();

    bool Init() override { return true; }
    // Runs the scripts' updates, then at most one transition.
    void Update() override;
    // Stops every script now, outside the update: paused scripts are bound
    // again so that each one's Exit runs, then all are unbound. Requests and
    // a pending scene switch are dropped.
    void StopNow();
    void FixedUpdate(float dt) override { fixedUpdateList.Invoke(dt); }
    void Free() override {}

    bool stopRequested = false;
    bool pauseRequested = false;
    bool resumeRequested = false;
    bool paused = false;
    CallbackMap<void()> updateList;
    CallbackMap<void(float)> fixedUpdateList;
    CallbackMap<void()> initList;
    CallbackMap<void()> exitList;
    // Every script's Bind, and others that follow the scripts' life.
    CallbackMap<void()> startNotifications;
    // Every script's Unbind, and others that follow the scripts' life.
    CallbackMap<void()> stopNotifications;
    CallbackMap<void()> pauseList;
    CallbackMap<void()> resumeList;
    // Full path of the scene to switch to; empty when none.
    std::string pendingScene;

    // Set in the pass that prepares a scene switch, cleared when it is done.
    static inline bool loadArmed = false;

private:
    void Resume();
    int stateEnteredId = -1;
};

}  // namespace Vantric
