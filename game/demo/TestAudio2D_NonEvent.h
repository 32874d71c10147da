#pragma once
// Sample-scene sound test: the entity spins; the number keys play, stop and
// pause sounds (AudioTestKeys); "E" pauses the gameplay groups, "Q" resumes
// them and "W" stops the gameplay effects.

#include "demo/AudioTestKeys.h"
#include "script/Script.h"

class TestAudio2D_NonEvent : public Vantric::Script {
public:
    static constexpr float spinRate = 10.0f;  // radians per second

    TestAudio2D_NonEvent() : Script(false) {}

    void FixedUpdate(float dt) override;
    void OnKeyDown(unsigned keyInfo, unsigned virtualKey, bool firstPress) override;

    AudioTestKeys keys;
};
