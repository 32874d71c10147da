#pragma once
// Keeps its entity at the mouse pointer plus an offset, in the interface's
// centred screen units; stays with the pointer while the game is paused.

#include "script/Script.h"

class TrackMouseScript : public Vantric::Script {
public:
    TrackMouseScript() : Script(false) {}

    void Init() override;
    void Update() override;
    void OnMouseMove(unsigned flags, int prevX, int prevY, int x, int y) override;
    void OnPause() override;

    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // A hidden follower is parked far off screen.
    bool hidden = false;
    int pointerX = 0;
    int pointerY = 0;
};
