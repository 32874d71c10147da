#pragma once
// The game scene's sound desk: the first level track, cross-fades between
// the level tracks, one-shots for other scripts through the AudioSource of
// its own entity ("Game Manager", whose clip list names every clip it
// plays), the panel buttons' click and page sounds, and the "Z" / "X" keys
// for the master volume.

#include <memory>
#include <string>

#include "scene/Entity.h"
#include "script/Script.h"
#include "utility/ScriptSingleton.h"

namespace Vantric {
class AudioSource;
}

class AudioManagerScript : public Vantric::Script, public ScriptSingleton<AudioManagerScript> {
public:
    static constexpr int gameplayEffectsGroup = 0;

    AudioManagerScript() : Script(false), ScriptSingleton(this) {}

    void Init() override;
    void Update() override;
    void OnKeyDown(unsigned keyInfo, unsigned virtualKey, bool firstPress) override;
    void OnButton(std::shared_ptr<Vantric::Entity> button) override;
    void OnResume() override;

    // Plays the clip once in channel group `group` (0 gameplay, 2 interface).
    void PlayOneShot(const std::string& clip, float volume, float pitch, int group);
    // A one-shot on the gameplay effects group.
    void PlaySfx(const std::string& clip, float volume, float pitch)
    {
        PlayOneShot(clip, volume, pitch, gameplayEffectsGroup);
    }
    // Replaces the playing music track at once.
    void PlayMusic(const std::string& clip, float volume);
    // Fades the music out, starts `track` at clip volume `volume` and fades
    // back to the music volume of now. A request during a fade starts again
    // from the current volume and replaces the pending track.
    void CrossfadeTo(const std::string& track, float volume);
    // Advances a running cross-fade by `dt` seconds.
    void StepFade(float dt);

    bool fading = false;
    float fadeVolume = 0.0f;
    float fadeTarget = 0.0f;
    float fadeSpeed = 0.5f;
    float nextVolume = 0.0f;
    float restoreVolume = 0.0f;
    std::string nextTrack;
    float firstTrackVolume = 0.18f;
    std::string musicTrack;

private:
    Vantric::AudioSource* Source() const;

    std::shared_ptr<Vantric::Entity> panelSource;
};
