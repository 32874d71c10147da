#pragma once
// The game's sound player: one-shot effects and the level music through the
// AudioSource of its own entity ("Game Manager"), whose clip list names every
// clip it plays.

#include <string>

#include "script/Script.h"
#include "utility/ScriptSingleton.h"

namespace Vantric {
class AudioSource;
}

class AudioManagerScript : public Vantric::Script, public ScriptSingleton<AudioManagerScript> {
public:
    AudioManagerScript() : Script(false) {}

    // A one-shot on the gameplay effects group.
    void PlaySfx(const std::string& clip, float volume, float pitch);
    // Replaces the playing music track with a looping one (no cross-fade yet).
    void PlayMusic(const std::string& clip, float volume);

    std::string musicTrack;

private:
    Vantric::AudioSource* Source() const;
};
