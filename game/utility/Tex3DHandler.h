#pragma once
// Pulses the transparency of a destination marker between low and high.

#include "script/Script.h"

class Tex3DHandler : public Vantric::Script {
public:
    Tex3DHandler() : Script(false) {}

    void Init() override { alpha = 1.0f; }
    void Update() override;

    int ownerFrulet = -1;  // entity id of the Frulet it marks, -1 when free
    float high = 1.0f;
    float low = 0.2f;
    float alpha = 1.0f;
    float speed = 1.5f;
    bool rising = false;
};
