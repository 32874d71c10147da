/*
 * Plays sounds by file path and gives callers integer ids in place of platform channels. Play
 * loads a sound on first use, starts it in one of the named groups and records its channel, which
 * UpdateAPI drops once it has finished. Volumes are kept here, clamped, and passed on to the
 * groups. Init has to create the sound system first; without one, nothing plays and the controls
 * have no effect.
 */
#include "audio/AudioEngine.h"

#include <cstdio>

#include "scene/PlayMode.h"

namespace Vantric {

using Platform::SoundResult;

namespace {

constexpr float minDistance3D = 0.1f;
constexpr float maxDistance3D = 100.0f;

}  // namespace

AudioEngine::AudioEngine() : ISystem({.init = 1, .update = 9, .fixedUpdate = {}, .free = 2})
{
    // Leaving play mode silences everything.
    PlayMode::GetInstance()->playStopped.Subscribe([this](bool) { StopAll(); }, playStoppedId);
}

// The subscribed lambda holds a raw this, so it has to be removed before the object goes. Peek may
// return null, and then there is nothing to unsubscribe from.
AudioEngine::~AudioEngine()
{
    if (PlayMode* playMode = PlayMode::Peek()) {
        playMode->playStopped.Unsubscribe(playStoppedId);
    }
}

// Only reports the failure. Callers that depend on success test the result themselves.
void AudioEngine::Check(SoundResult result)
{
    if (result != SoundResult::Ok) {
        std::printf("AUDIO ERROR: %d\n", static_cast<int>(result));
    }
}

// Limits a value to 0..max: with max 1.0, 1.3 becomes 1.0 and -0.2 becomes 0.
float AudioEngine::Clamp(float value, float max)
{
    if (value > max) {
        return max;
    }
    return value < 0.0f ? 0.0f : value;
}

bool AudioEngine::Init()
{
    maxChannels = 200;
    soundOptions.maxChannels = maxChannels;
    soundSystem = Platform::SoundSystem::Create(soundOptions);
    if (!soundSystem) {
        Check(SoundResult::OutputFailed);
        // A missing audio output still counts as success, so the game can run silently.
        return true;
    }
    // The groups must exist before the volumes are set below, because ApplyToGroups finds them by
    // name and skips missing ones.
    for (const char* name : groupNames) {
        Platform::GroupId group;
        Check(soundSystem->CreateGroup(name, group));
        channelGroups[name] = group;
    }
    masterGroup = soundSystem->MasterGroup();

    masterVolume = Clamp(masterVolume, masterMax);
    Check(soundSystem->SetGroupVolume(masterGroup, masterVolume));
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
    return true;
}

// Clears the ids before the system that issued them. Later calls then find no group or channel, or
// see the null system, and do nothing.
void AudioEngine::Free()
{
    channels.clear();
    sounds.clear();
    channelGroups.clear();
    soundSystem.reset();
}

void AudioEngine::UpdateAPI()
{
    if (!soundSystem) {
        return;
    }
    // A finished sound loses its entry here, and from then on its id is treated as unknown.
    std::erase_if(channels, [this](const auto& entry) { return !soundSystem->IsPlaying(entry.second); });
    soundSystem->Update();
}

// The first load of a path fixes its 3D and loop options, because later calls return early. A
// failed load is not stored, so the next call tries again.
void AudioEngine::LoadSound(const std::string& path, bool is3D, bool loop)
{
    if (sounds.contains(path) || !soundSystem) {
        return;
    }
    Platform::SoundId sound;
    const SoundResult result = soundSystem->CreateSound(path, {.is3D = is3D, .loop = loop}, sound);
    Check(result);
    if (result == SoundResult::Ok) {
        sounds[path] = sound;
    }
}

// Returns -1 if the sound cannot be loaded. With a group outside 0..3, or if the platform refuses
// to play, it returns an id that has no channel, which the other methods treat like a finished
// sound.
int AudioEngine::Play(const std::string& path, int group, bool is3D, bool loop, const glm::vec3& position,
                      float volume, float pitch)
{
    const int id = nextChannelId++;
    if (!sounds.contains(path)) {
        LoadSound(path, is3D, loop);
    }
    const auto sound = sounds.find(path);
    if (sound == sounds.end()) {
        // Gives the unused number back: if the next id was 5, it is 5 again after the failure.
        --nextChannelId;
        return -1;
    }
    if (group < 0 || group > 3) {
        return id;
    }

    Platform::ChannelId channel;
    // Starts paused, so that position, loop count, volume and pitch are in place before anything
    // is heard; the pause is lifted last.
    const SoundResult result = soundSystem->PlaySound(sound->second, channelGroups[groupNames[group]], true, channel);
    Check(result);
    if (result != SoundResult::Ok) {
        return id;
    }
    if (is3D) {
        Check(soundSystem->SetChannelPosition(channel, position.x, position.y, position.z));
        Check(soundSystem->SetChannelDistances(channel, minDistance3D, maxDistance3D));
    }
    Check(soundSystem->SetChannelLoopCount(channel, loop ? -1 : 0));
    Check(soundSystem->SetChannelVolume(channel, volume));
    Check(soundSystem->SetChannelPitch(channel, pitch));
    Check(soundSystem->SetChannelPaused(channel, false));
    channels[id] = channel;
    return id;
}

// Returns null for an unknown id or when there is no sound system, so one null test covers both.
// The pointer refers into channels and must not be kept past the next UpdateAPI, which may erase
// the entry.
const Platform::ChannelId* AudioEngine::Tracked(int channelId) const
{
    const auto it = channels.find(channelId);
    return it == channels.end() || !soundSystem ? nullptr : &it->second;
}

bool AudioEngine::IsPlaying(int channelId)
{
    const Platform::ChannelId* channel = Tracked(channelId);
    // Asks the platform as well, because an entry can outlast its sound until the next UpdateAPI.
    return channel != nullptr && soundSystem->IsPlaying(*channel);
}

SoundResult AudioEngine::SetListenerPosition(float x, float y, float z)
{
    if (!soundSystem) {
        return SoundResult::OutputFailed;
    }
    const SoundResult result = soundSystem->SetListenerPosition(x, y, z);
    Check(result);
    return result;
}

void AudioEngine::SetGroupPaused(const char* name, bool paused)
{
    // Needs no test of soundSystem: names are added only once it exists, and Free clears them
    // before resetting it.
    if (const auto it = channelGroups.find(name); it != channelGroups.end()) {
        Check(soundSystem->SetGroupPaused(it->second, paused));
    }
}

void AudioEngine::StopGroup(const char* name)
{
    if (const auto it = channelGroups.find(name); it != channelGroups.end()) {
        Check(soundSystem->StopGroup(it->second));
    }
}

void AudioEngine::PauseGameplay()
{
    SetGroupPaused("GAMEPLAY_SFX", true);
    SetGroupPaused("GAMEPLAY_LOOP", true);
    SetGroupPaused("UI_SFX", false);
    SetGroupPaused("UI_LOOP", false);
}

// Not an exact mirror of PauseGameplay: the UI loop is paused again, while UI_SFX is left alone
// because the pause never stopped it.
void AudioEngine::ResumeGameplay()
{
    SetGroupPaused("GAMEPLAY_SFX", false);
    SetGroupPaused("GAMEPLAY_LOOP", false);
    SetGroupPaused("UI_LOOP", true);
}

// The entries in channels stay behind until UpdateAPI finds that their sounds have ended.
void AudioEngine::StopAll()
{
    if (soundSystem) {
        Check(soundSystem->StopGroup(masterGroup));
    }
}

void AudioEngine::StopGameplaySfx() { StopGroup("GAMEPLAY_SFX"); }

void AudioEngine::ApplyToGroups(const char* first, const char* second, float volume)
{
    for (const char* name : {first, second}) {
        if (const auto it = channelGroups.find(name); it != channelGroups.end()) {
            Check(soundSystem->SetGroupVolume(it->second, volume));
        }
    }
}

void AudioEngine::SetMasterVolume(float volume)
{
    // Stored even without a sound system, so a volume set before Init is applied there.
    masterVolume = Clamp(volume, masterMax);
    if (soundSystem) {
        Check(soundSystem->SetGroupVolume(masterGroup, masterVolume));
    }
}

// Music means the two loop groups, and SetSfxVolume covers the two SFX groups.
void AudioEngine::SetMusicVolume(float volume)
{
    musicVolume = Clamp(volume, musicMax);
    ApplyToGroups("GAMEPLAY_LOOP", "UI_LOOP", musicVolume);
}

void AudioEngine::SetSfxVolume(float volume)
{
    sfxVolume = Clamp(volume, sfxMax);
    ApplyToGroups("GAMEPLAY_SFX", "UI_SFX", sfxVolume);
}

// The sum is clamped, so raising the volume at its maximum changes nothing and no excess builds up
// to be undone later.
void AudioEngine::ChangeMusicVolume(float delta) { SetMusicVolume(musicVolume + delta); }

void AudioEngine::ChangeSfxVolume(float delta) { SetSfxVolume(sfxVolume + delta); }

void AudioEngine::PauseChannel(int channelId)
{
    if (const Platform::ChannelId* channel = Tracked(channelId)) {
        Check(soundSystem->SetChannelPaused(*channel, true));
    }
}

void AudioEngine::ResumeChannel(int channelId)
{
    const Platform::ChannelId* channel = Tracked(channelId);
    bool paused = false;
    if (channel == nullptr) {
        return;
    }
    const SoundResult result = soundSystem->GetChannelPaused(*channel, paused);
    Check(result);
    // Unpauses only a channel that reports itself paused; if the query fails, the channel is left
    // as it is.
    if (result == SoundResult::Ok && paused) {
        Check(soundSystem->SetChannelPaused(*channel, false));
    }
}

void AudioEngine::StopChannel(int channelId)
{
    if (const Platform::ChannelId* channel = Tracked(channelId)) {
        Check(soundSystem->StopChannel(*channel));
    }
}

}  // namespace Vantric
