#pragma once
// Enters the game state during the engine's Init phase, forwards the
// per-frame update to it and can restart it.

#include "core/CallbackMap.h"
#include "core/GameState.h"
#include "core/ISystem.h"

namespace Vantric {

class GameStateManager : public ISystem<GameStateManager> {
public:
    GameStateManager() : ISystem({.init = 2, .update = 7, .fixedUpdate = {}, .free = 2}) {}

    // Loads and enters the initial state; false when the entry point set none.
    bool Init() override;
    void Update() override;
    void FixedUpdate(float) override {}
    void Free() override {}

    // Exit, then Init again; Load is not repeated.
    void RestartState();

    // The state the entry point chose, set before the engine starts.
    static inline GameState* initialState = nullptr;

    GameState* currentState = nullptr;
    // Run after a state has been entered or restarted.
    CallbackMap<void()> stateEnteredCallbacks;
};

}  // namespace Vantric
