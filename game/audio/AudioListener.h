#pragma once
// Puts the audio listener at the active camera every frame, wherever the
// script's own entity is.

#include "script/Script.h"

class AudioListener : public Vantric::Script {
public:
    AudioListener() : Script(false) {}

    void Update() override;
};
