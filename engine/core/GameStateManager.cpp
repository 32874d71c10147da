/*
 * Drives the one preset game state: Init adopts it, and Update and RestartState do nothing while
 * none is held.
 */
#include "core/GameStateManager.h"

#include "core/Log.h"

namespace Vantric {

bool GameStateManager::Init()
{
    currentState = initialState;
    if (currentState == nullptr) {
        Log::Engine().error("No game state was set; the game cannot start.");
        return false;
    }
    currentState->Load();
    currentState->Init();
    // Invoked last, so subscribers find the state already loaded and initialised.
    stateEnteredCallbacks.Invoke();
    return true;
}

void GameStateManager::Update()
{
    if (currentState != nullptr) {
        currentState->Update();
    }
}

void GameStateManager::RestartState()
{
    if (currentState == nullptr) {
        return;
    }
    currentState->Exit();
    currentState->Init();
    stateEnteredCallbacks.Invoke();
}

}  // namespace Vantric
