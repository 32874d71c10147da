#pragma once
// Keeps the pot's open side turned towards the main camera.

#include "script/Script.h"

class PotScript : public Vantric::Script {
public:
    PotScript() : Script(false) {}

    // Stores the main camera's pitch and yaw (degrees) in the camera.
    void Init() override;
    // The pot's yaw follows the camera's yaw.
    void Update() override;
    void Exit() override;
};
