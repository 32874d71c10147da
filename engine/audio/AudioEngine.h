#pragma once
// The engine's sound system. Sounds are named by their file path and loaded
// on first use; every play goes into one of four channel groups under the
// master group and returns an int channel id, by which callers ask whether
// it still plays, pause, resume or stop it. Three volumes (master, music,
// effects) each run from 0 to a maximum.
//
// Groups by number: 0 "GAMEPLAY_SFX" and 2 "UI_SFX" follow the effects
// volume, 1 "GAMEPLAY_LOOP" and 3 "UI_LOOP" the music volume.

#include <map>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "core/ISystem.h"
#include "platform/SoundSystem.h"

namespace Vantric {

class AudioEngine : public ISystem<AudioEngine> {
public:
    AudioEngine();
    ~AudioEngine() override;

    // Opens the sound layer and creates the groups; always succeeds.
    bool Init() override;
    void Update() override { UpdateAPI(); }
    void FixedUpdate(float) override {}
    // Releases every sound and the sound layer.
    void Free() override;

    // Prunes the channels whose sounds ended, then updates the sound layer.
    void UpdateAPI();

    // Loads `path` once; the first load decides the mode of every later play.
    void LoadSound(const std::string& path, bool is3D, bool loop);
    // Plays `path` in `group`. Returns the channel id, or -1 when the sound
    // cannot be loaded (no id is used then). A group number other than 0..3
    // plays nothing but still uses an id, which is never tracked.
    int Play(const std::string& path, int group, bool is3D, bool loop, const glm::vec3& position, float volume,
             float pitch);
    // False for an id that is not tracked.
    bool IsPlaying(int channelId);
    Platform::SoundResult SetListenerPosition(float x, float y, float z);

    // The game's pause menu: gameplay groups pause, UI groups play.
    void PauseGameplay();
    // Gameplay groups play again, "UI_LOOP" pauses, "UI_SFX" is left alone.
    void ResumeGameplay();
    void StopAll();
    void StopGameplaySfx();

    // Each value is clamped to [0, its maximum].
    void SetMasterVolume(float volume);
    void SetMusicVolume(float volume);
    void SetSfxVolume(float volume);
    void ChangeMusicVolume(float delta);
    void ChangeSfxVolume(float delta);

    // Operations on a tracked channel; untracked ids are ignored.
    void PauseChannel(int channelId);
    // Unpauses the channel if it is paused.
    void ResumeChannel(int channelId);
    void StopChannel(int channelId);

    static constexpr const char* groupNames[4] = {"GAMEPLAY_SFX", "GAMEPLAY_LOOP", "UI_SFX", "UI_LOOP"};

    // Read by Init; tests choose the loopback output and a clock here.
    Platform::SoundSystemOptions soundOptions;

    std::unique_ptr<Platform::SoundSystem> soundSystem;
    int nextChannelId = 0;
    int maxChannels = 0;
    std::map<std::string, Platform::SoundId> sounds;
    std::map<int, Platform::ChannelId> channels;
    std::map<std::string, Platform::GroupId> channelGroups;
    Platform::GroupId masterGroup;
    float masterMax = 1.0f;
    float masterVolume = 1.0f;
    float musicMax = 1.0f;
    float musicVolume = 1.0f;
    float sfxMax = 1.0f;
    float sfxVolume = 1.0f;

private:
    // Writes "AUDIO ERROR: " and the code for a result other than Ok.
    static void Check(Platform::SoundResult result);
    // Clamps to [0, max]: above the maximum gives the maximum, below 0 gives 0.
    static float Clamp(float value, float max);
    void ApplyToGroups(const char* first, const char* second, float volume);
    void SetGroupPaused(const char* name, bool paused);
    void StopGroup(const char* name);
    // The tracked channel of an id, or null.
    const Platform::ChannelId* Tracked(int channelId) const;

    int playStoppedId = -1;
};

}  // namespace Vantric
