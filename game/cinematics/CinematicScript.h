#pragma once
// The cinematic stages of the game scene. Play starts as soon as the scene
// is up (stage 0 → 1); stage 7 is the win: it marks the game won and ends.
// The intro and win sequences themselves build on these stages.

#include "script/Script.h"

namespace Vantric {

class CinematicScript : public Script {
public:
    CinematicScript() : Script(false) {}

    void Init() override;
    void Update() override;
    void Exit() override;

    // Hands the win over to the cinematic (stage 7); `wonFlag` is set when it ends.
    void StartWin(bool* wonFlag);

    // True while a cinematic runs; the world's scripts hold still.
    static inline bool running = false;
    int stage = 0;

private:
    bool* wonTarget = nullptr;
};

}  // namespace Vantric
