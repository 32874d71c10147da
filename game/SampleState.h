#pragma once
// The game's state: registers the game's script types, names the first
// scene and holds the run flags that the menus set and the game reads.

#include <memory>
#include <vector>

#include "core/GameState.h"
#include "core/Singleton.h"

class SampleState : public Vantric::GameState, public Vantric::Singleton<SampleState> {
public:
    // Registers the script types and starts in play mode.
    void Load() override;
    void Unload() override {}
    // Requests the splash scene.
    void Init() override;
    void Exit() override {}

    std::vector<std::shared_ptr<void>> stateData;
    bool hardMode = false;
    bool tutorial = true;
};
