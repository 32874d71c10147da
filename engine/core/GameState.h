#pragma once
// The game's top-level controller: registers the game's script types and
// names the first scene. One game state runs per program run.

namespace Vantric {

class GameState {
public:
    virtual ~GameState() = default;
    // Once per run, before Init.
    virtual void Load() = 0;
    virtual void Unload() = 0;
    // After Load, and again on every restart.
    virtual void Init() = 0;
    // On a restart, before Init.
    virtual void Exit() = 0;
    // Once per main-loop pass.
    virtual void Update() {}
};

}  // namespace Vantric
