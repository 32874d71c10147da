#pragma once
// Sample-scene listener test: the audio listener follows this entity.

#include "script/Script.h"

class TestAudio3D_NonEvent_Player : public Vantric::Script {
public:
    TestAudio3D_NonEvent_Player() : Script(false) {}

    void Update() override;
};
