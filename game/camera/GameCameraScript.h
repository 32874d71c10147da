#pragma once
// The game camera: makes its entity's camera the active one, looking at the
// whole pot. While it shows the whole pot the building manager has no focus
// room. Zooming onto rooms builds on this.

#include "script/Script.h"

class GameCameraScript : public Vantric::Script {
public:
    GameCameraScript() : Script(false) {}

    void Init() override;
    void Update() override;

    bool zoomed = false;
};
