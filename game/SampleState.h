#pragma once
// The game's state: registers the game's script types, names the first
// scene and owns the game's world, whose run settings the menus set and
// the game reads.

#include "core/GameState.h"
#include "core/Singleton.h"
#include "world/GameWorld.h"

class SampleState : public Vantric::GameState, public Vantric::Singleton<SampleState> {
public:
    // Makes its world the played one.
    SampleState() { world.Play(); }

    // Registers the script types and starts in play mode.
    void Load() override;
    void Unload() override {}
    // Requests the splash scene.
    void Init() override;
    void Exit() override {}

    GameWorld world;
};
