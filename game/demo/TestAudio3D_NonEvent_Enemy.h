#pragma once
// Sample-scene moving sound source: paces along x between −4 and 4; the
// number keys play, stop and pause its 3D sounds (AudioTestKeys) and "6"
// stops every sound.

#include "demo/AudioTestKeys.h"
#include "script/Script.h"

class TestAudio3D_NonEvent_Enemy : public Vantric::Script {
public:
    static constexpr float paceSpeed = 2.0f;
    static constexpr float turnX = 4.0f;

    TestAudio3D_NonEvent_Enemy() : Script(false) {}

    void FixedUpdate(float dt) override;
    void OnKeyDown(unsigned keyInfo, unsigned virtualKey, bool firstPress) override;

    float direction = 1.0f;
    AudioTestKeys keys;
};
