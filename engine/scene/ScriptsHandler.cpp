#include "scene/ScriptsHandler.h"

#include "core/GameStateManager.h"
#include "scene/PlayMode.h"
#include "scene/SceneManager.h"

namespace Vantric {

ScriptsHandler::ScriptsHandler() : ISystem({.init = 1, .update = 3, .fixedUpdate = 3, .free = 0})
{
    loadArmed = false;
    GameStateManager::GetInstance()->stateEnteredCallbacks.Subscribe([this] { initList.Invoke(); }, stateEnteredId);
}

// A scene switch takes three passes: the old scripts' last update and the
// stop request; their Exit and unbinding; the load with the new scripts
// bound and initialised.
void ScriptsHandler::Update()
{
    updateList.Invoke();

    if (stopRequested && !paused) {
        exitList.Invoke();
        stopNotifications.Invoke();
        stopRequested = false;
        if (loadArmed) {
            return;
        }
    }

    if (pendingScene.empty()) {
        if (pauseRequested) {
            stopNotifications.Invoke();
            pauseList.Invoke();
            pauseRequested = false;
            return;
        }
        if (!resumeRequested) {
            return;
        }
        Resume();
        return;
    }

    if (paused) {
        Resume();  // a switch requested during a pause resumes first
        return;
    }
    if (loadArmed) {
        const std::string path = std::move(pendingScene);
        pendingScene.clear();
        SceneManager::GetInstance()->LoadScene(path);
        PlayMode::GetInstance()->StartPlay();
        loadArmed = false;
        return;
    }
    PlayMode::GetInstance()->StopPlay(false);
    loadArmed = true;
}

void ScriptsHandler::StopNow()
{
    if (paused) {
        startNotifications.Invoke();
        paused = false;
    }
    exitList.Invoke();
    stopNotifications.Invoke();
    stopRequested = pauseRequested = resumeRequested = false;
    pendingScene.clear();
    loadArmed = false;
}

void ScriptsHandler::Resume()
{
    resumeList.Invoke();
    startNotifications.Invoke();
    resumeRequested = false;
    paused = false;
}

}  // namespace Vantric
