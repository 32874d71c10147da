#pragma once
// The sound layer: sounds decoded once and kept in memory, channels that play
// them, named channel groups under a master group, and a listener. Built on
// OpenAL Soft (mixing, 3D) and libsndfile (OGG, MP3, WAV decoding).
//
// Output: the default device; when there is none, a silent device that the
// layer renders and discards in real time from Update, so that sounds still
// end on time. Tests pick the loopback output, whose mix the caller renders
// into a buffer.
//
// One SoundSystem is live at a time (the mixer's current context is
// process-wide).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Vantric::Platform {

// Result codes of the layer; the audio engine prints their numbers.
enum class SoundResult : int {
    Ok = 0,
    FileNotFound = 1,
    BadFormat = 2,      // unreadable, empty, or more than two channels
    InvalidHandle = 3,  // unknown sound or group, or a channel that has ended
    Needs3D = 4,        // a 3D setting on a channel of a 2D sound
    InvalidParam = 5,
    NoFreeChannel = 6,
    OutputFailed = 7,
};

enum class SoundOutput {
    Device,    // the default device, or the silent device when there is none
    Silent,    // the silent device only
    Loopback,  // nothing is output; the caller renders the mix with Render
};

// How a sound plays: decided once, when it is created.
struct SoundMode {
    // Positioned relative to the listener and decoded as mono; a 2D sound
    // plays its left and right (or its one channel on both sides) unchanged.
    bool is3D = false;
    bool loop = false;  // channels may loop (see SetChannelLoopCount)
};

struct SoundId {
    int index = -1;
};

struct GroupId {
    int index = -1;
};

// A channel stays valid until it is stopped or its sound ends; afterwards
// every operation on it reports InvalidHandle.
struct ChannelId {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
};

struct SoundSystemOptions {
    SoundOutput output = SoundOutput::Device;
    int maxChannels = 200;
    // Seconds on any steady clock; the silent device renders the time that
    // passed between two Updates. Empty: the system's steady clock.
    std::function<double()> clock;
};

class SoundSystem {
public:
    // Null only when not even the silent device could be opened. Falling back
    // from Device to Silent is announced once per process on the standard error.
    static std::unique_ptr<SoundSystem> Create(const SoundSystemOptions& options);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // The output actually in use (Device may have become Silent).
    SoundOutput Output() const;
    int SampleRate() const;

    SoundResult CreateSound(const std::string& path, SoundMode mode, SoundId& out);

    GroupId MasterGroup() const;
    // A new group under the master group.
    SoundResult CreateGroup(const std::string& name, GroupId& out);
    // A channel's loudness is its own volume times its group's times the
    // master's; it is paused when it, its group or the master is paused.
    SoundResult SetGroupVolume(GroupId group, float volume);
    SoundResult GetGroupVolume(GroupId group, float& out) const;
    SoundResult SetGroupPaused(GroupId group, bool paused);
    // Stops every channel of the group (of every group for the master).
    SoundResult StopGroup(GroupId group);

    // A channel playing `sound` in `group`, started unless `paused`. A 3D
    // sound starts at the origin with distances 1 and 10000; a looping sound
    // loops forever.
    SoundResult PlaySound(SoundId sound, GroupId group, bool paused, ChannelId& out);
    // True from PlaySound until the channel is stopped or its sound ends,
    // also while paused.
    bool IsPlaying(ChannelId channel) const;
    SoundResult SetChannelPaused(ChannelId channel, bool paused);
    SoundResult GetChannelPaused(ChannelId channel, bool& out) const;
    SoundResult StopChannel(ChannelId channel);
    SoundResult SetChannelVolume(ChannelId channel, float volume);
    // 0 or more and at most 16; 1 is the sound's own rate.
    SoundResult SetChannelPitch(ChannelId channel, float pitch);
    // -1 loops forever, 0 plays once. Looping needs a sound created with loop.
    SoundResult SetChannelLoopCount(ChannelId channel, int loopCount);
    // Position of a 3D channel, in the listener's space.
    SoundResult SetChannelPosition(ChannelId channel, float x, float y, float z);
    // Full loudness up to `minDistance`, then loudness minDistance / distance,
    // no further fall beyond `maxDistance`.
    SoundResult SetChannelDistances(ChannelId channel, float minDistance, float maxDistance);

    // The listener faces -z with +y up; only its position moves.
    SoundResult SetListenerPosition(float x, float y, float z);

    // Frees the channels whose sounds ended; on the silent device, first
    // renders the time that passed since the last Update (at most half a
    // second, so a long stall does not replay a backlog).
    void Update();

    // Loopback output only: mixes `frames` stereo frames, interleaved
    // left/right floats, into `out`.
    SoundResult Render(float* out, int frames);

private:
    struct State;
    explicit SoundSystem(std::unique_ptr<State> state);
    std::unique_ptr<State> state;
};

}  // namespace Vantric::Platform
