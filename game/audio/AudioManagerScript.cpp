/*
 * Plays music and one-shots through the AudioSource on its own entity, and panel sounds through
 * the one on "PopSliderLeft". CrossfadeTo only records a request; Update then calls StepFade,
 * which lowers the music volume to 0, swaps the track and raises the volume again. fadeTarget
 * tells the two halves apart: 0 means falling, any other value rising.
 */
#include "audio/AudioManagerScript.h"

#include <algorithm>

#include "audio/AudioEngine.h"
#include "audio/AudioSource.h"
#include "core/GameEngine.h"
#include "render/Mesh2D.h"
#include "scene/SceneManager.h"
#include "ui/Button.h"

using namespace Vantric;

namespace {

constexpr unsigned keyX = 88;
constexpr unsigned keyZ = 90;
constexpr float masterKeyStep = 0.2f;

}  // namespace

// Null without an owner or an AudioSource, in which case the play methods do nothing.
AudioSource* AudioManagerScript::Source() const { return owner ? owner->GetComponent<AudioSource>() : nullptr; }

void AudioManagerScript::Init()
{
    fading = false;
    nextTrack.clear();
    panelSource = SceneManager::GetInstance()->FindEntity("PopSliderLeft");
    if (Source() != nullptr) {
        PlayMusic("bgm_level_1.ogg", firstTrackVolume);
    }
}

void AudioManagerScript::Update()
{
    if (fading) {
        StepFade(GameEngine::GetInstance()->CappedDeltaTime());
    }
}

// Both halves move by dt * fadeSpeed. At the default speed of 0.5, music at 0.6 takes 1.2 seconds
// to fall and 1.2 to rise.
void AudioManagerScript::StepFade(float dt)
{
    AudioEngine* audio = AudioEngine::GetInstance();
    if (fadeTarget != 0.0f) {
        fadeVolume += dt * fadeSpeed;
        if (fadeVolume >= fadeTarget) {
            // Sets the exact target, since the last step may have gone past it.
            audio->SetMusicVolume(fadeTarget);
            fading = false;
        } else {
            audio->SetMusicVolume(fadeVolume);
        }
        return;
    }
    fadeVolume -= dt * fadeSpeed;
    audio->SetMusicVolume(std::max(fadeVolume, 0.0f));
    if (fadeVolume > 0.0f) {
        return;
    }
    // The track changes only once the volume has reached 0, so the cut is not heard. A non-zero
    // fadeTarget then makes the next step a rising one.
    PlayMusic(nextTrack, nextVolume);
    fadeVolume = 0.0f;
    fadeTarget = restoreVolume;
    // With the music at 0 when the fade began there is nothing to fade back to.
    if (fadeTarget <= 0.0f) {
        fading = false;
    }
}

void AudioManagerScript::CrossfadeTo(const std::string& track, float volume)
{
    const float current = AudioEngine::GetInstance()->musicVolume;
    // A fade that is already running still returns to the player's volume
    // from before it, not to wherever it had got to.
    if (!fading) {
        restoreVolume = current;
    }
    fading = true;
    fadeVolume = current;
    // Zero selects the falling half, so a request made while the volume is rising turns the fade
    // round.
    fadeTarget = 0.0f;
    nextTrack = track;
    nextVolume = volume;
}

void AudioManagerScript::PlayOneShot(const std::string& clip, float volume, float pitch, int group)
{
    if (AudioSource* source = Source()) {
        source->PlayOnce(clip, group, false, glm::vec3(0.0f), volume, pitch);
    }
}

void AudioManagerScript::PlayMusic(const std::string& clip, float volume)
{
    if (AudioSource* source = Source()) {
        source->PlayLoop(clip, false, glm::vec3(0.0f), volume, 1.0f);
        musicTrack = clip;
    }
}

void AudioManagerScript::OnKeyDown(unsigned, unsigned virtualKey, bool firstPress)
{
    // Held keys are ignored, so one press changes the volume by one step.
    if (!firstPress || (virtualKey != keyZ && virtualKey != keyX)) {
        return;
    }
    AudioEngine* audio = AudioEngine::GetInstance();
    audio->SetMasterVolume(audio->masterVolume + (virtualKey == keyZ ? -masterKeyStep : masterKeyStep));
}

void AudioManagerScript::OnButton(std::shared_ptr<Entity> button)
{
    const Button* pressed = button ? button->GetComponent<Button>() : nullptr;
    AudioSource* panel = panelSource ? panelSource->GetComponent<AudioSource>() : nullptr;
    if (pressed == nullptr || panel == nullptr || Source() == nullptr) {
        return;
    }
    // PopSlider handles the press before the scripts do, so a pop button's id already says whether
    // its panel is opening or closing.
    const std::string& id = pressed->eventId;
    const char* clip = nullptr;
    if (id.find("BuildAssign") != std::string::npos || id.find("LeftPanel") != std::string::npos ||
        id.find("BottomPanel") != std::string::npos) {
        const Mesh2D* picture = button->GetComponent<Mesh2D>();
        clip = picture != nullptr && picture->subscribed ? "click_v1.ogg" : nullptr;
    } else if (id.find("PopPanel_Open") != std::string::npos) {
        clip = "open_page.ogg";
    } else if (id.find("PopPanel_Close") != std::string::npos) {
        clip = "close_page.ogg";
    }
    if (clip != nullptr) {
        panel->PlayOnce(clip, gameplayEffectsGroup, false, glm::vec3(0.0f), 1.0f, 1.0f);
    }
}

void AudioManagerScript::OnResume() { AudioEngine::GetInstance()->ResumeGameplay(); }
