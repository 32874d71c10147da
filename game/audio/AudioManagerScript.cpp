#include "audio/AudioManagerScript.h"

#include "audio/AudioSource.h"
#include "scene/Entity.h"

using namespace Vantric;

AudioSource* AudioManagerScript::Source() const { return owner ? owner->GetComponent<AudioSource>() : nullptr; }

void AudioManagerScript::PlaySfx(const std::string& clip, float volume, float pitch)
{
    if (AudioSource* source = Source()) {
        source->PlayOnce(clip, 0, false, glm::vec3(0.0f), volume, pitch);
    }
}

void AudioManagerScript::PlayMusic(const std::string& clip, float volume)
{
    if (AudioSource* source = Source()) {
        source->PlayLoop(clip, false, glm::vec3(0.0f), volume, 1.0f);
        musicTrack = clip;
    }
}
