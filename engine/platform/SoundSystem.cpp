/*
 * Plays sound files through OpenAL and gives callers small ids for sounds, groups and channels
 * instead of OpenAL names. Create picks a real device or, failing that, a loopback device whose
 * output is rendered into memory and dropped. CreateSound decodes a whole file into a buffer, and
 * PlaySound attaches that buffer to a channel's source. Later calls look the channel up through
 * Live, change its fields and let Refresh combine them with its group and the master group. Update
 * must run regularly: it frees ended channels and, on the silent device, is what moves playback
 * forward.
 */
#include "platform/SoundSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace Vantric::Platform {

namespace {

// Rate requested for loopback devices, and the fallback when a device reports no usable rate.
constexpr int loopbackRate = 44100;
constexpr float defaultMinDistance = 1.0f;
constexpr float defaultMaxDistance = 10000.0f;
constexpr float maxPitch = 16.0f;
// Frames per render call on the silent device; the scratch buffer is sized from it.
constexpr int renderChunkFrames = 2048;

// Default clock, in seconds. It is steady, so changes to the system time don't make silent
// playback jump.
double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Opening a device makes the sound and ALSA libraries print their own
// complaints when there is no card; our single line replaces them.
ALCdevice* OpenDefaultDeviceQuietly()
{
    // Text already buffered must go out before the descriptor is switched, or it would be lost in
    // /dev/null.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    // Redirect only when the old descriptor was saved, since otherwise stderr could not be
    // restored afterwards.
    if (saved >= 0 && null >= 0) {
        ::dup2(null, STDERR_FILENO);
    }
    // After dup2 the standard descriptor holds its own reference, so this one can go.
    if (null >= 0) {
        ::close(null);
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    // Flushed while still redirected, so buffered library text does not surface after the restore.
    std::fflush(stderr);
    if (saved >= 0) {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    return device;
}

void AnnounceSilentDeviceOnce()
{
    // Static, so the line appears once per process, however many sound systems are created.
    static bool announced = false;
    if (!announced) {
        announced = true;
        std::fprintf(stderr, "Vantric sound: no audio output device found; playing on a silent device.\n");
    }
}

ALCdevice* OpenLoopbackDevice()
{
    // Loopback is an OpenAL Soft extension; without it there is no silent or loopback output, and
    // Create returns null.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return open != nullptr ? open(nullptr) : nullptr;
}

}  // namespace

// Owns the device, the context and all OpenAL names. Sounds and groups are only ever appended, so
// their indices stay valid as ids for the life of the system.
struct SoundSystem::State {
    struct Sound {
        ALuint buffer = 0;
        SoundMode mode;
    };

    struct Group {
        std::string name;
        float volume = 1.0f;
        bool paused = false;
    };

    // One reusable voice. The slot keeps its OpenAL source between sounds, while generation tells
    // the present use of the slot from earlier ones.
    struct Channel {
        ALuint source = 0;
        std::uint32_t generation = 0;
        // Set by PlaySound and cleared by Release. It can still be true after the source has run
        // out, until ReleaseEnded gets to it.
        bool active = false;
        int sound = -1;
        int group = -1;
        bool paused = false;
        float volume = 1.0f;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    SoundOutput output = SoundOutput::Device;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    int sampleRate = loopbackRate;
    int maxChannels = 200;
    // Highest gain a source may have: 1 unless the driver reports a larger limit.
    float gainLimit = 1.0f;
    bool directChannels = false;

    std::function<double()> clock;
    double startTime = 0.0;
    // Position on the silent device's timeline, in frames since startTime. It counts skipped
    // frames as well as rendered ones.
    long long renderedFrames = 0;
    std::vector<float> scratch;

    std::vector<Sound> sounds;
    std::vector<Group> groups;
    std::vector<Channel> channels;

    // Teardown runs in dependency order: sources before the buffers attached to them, then the
    // context, then the device. It also cleans up when Create gives up halfway, so each handle may
    // still be null.
    ~State()
    {
        if (context != nullptr) {
            for (Channel& channel : channels) {
                alSourceStop(channel.source);
                alDeleteSources(1, &channel.source);
            }
            for (Sound& sound : sounds) {
                alDeleteBuffers(1, &sound.buffer);
            }
            // A context should not be current when it is destroyed.
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr) {
            alcCloseDevice(device);
        }
    }

    bool ValidGroup(GroupId group) const { return group.index >= 0 && group.index < static_cast<int>(groups.size()); }

    ALint SourceState(const Channel& channel) const
    {
        // Preset to stopped, so a failed query reads as an ended channel.
        ALint sourceState = AL_STOPPED;
        alGetSourcei(channel.source, AL_SOURCE_STATE, &sourceState);
        return sourceState;
    }

    // The channel if it is still playing (possibly paused), else null.
    Channel* Live(ChannelId id)
    {
        if (id.slot >= channels.size()) {
            return nullptr;
        }
        Channel& channel = channels[id.slot];
        // Three ways to be dead: the slot is free, it was reused since the id was given out, or
        // the sound ran out but has not been released yet. A source that was started paused is in
        // the initial state, not stopped, so it counts as live.
        if (!channel.active || channel.generation != id.generation || SourceState(channel) == AL_STOPPED) {
            return nullptr;
        }
        return &channel;
    }

    // The non-const version only reads, so sharing it does not modify a const State.
    const Channel* Live(ChannelId id) const { return const_cast<State*>(this)->Live(id); }

    // Group 0 is the master group and matches every channel.
    bool InGroup(const Channel& channel, int group) const { return group == 0 || channel.group == group; }

    // Brings the source's gain and run state in line with the channel, its
    // group and the master group.
    void Refresh(Channel& channel)
    {
        const Group& group = groups[channel.group];
        const Group& master = groups[0];
        // For example, channel 0.5, group 0.8 and master 0.5 give 0.2. Channel 2 with both groups
        // at 1 gives 2, cut to gainLimit.
        const float gain = std::min(channel.volume * group.volume * master.volume, gainLimit);
        alSourcef(channel.source, AL_GAIN, gain);
        // The three pause flags are kept apart, so resuming a group leaves a channel paused if it
        // was paused on its own.
        const bool hold = channel.paused || group.paused || master.paused;
        const ALint sourceState = SourceState(channel);
        // A stopped source matches neither branch, so changing the volume or pause of a sound that
        // has ended does not start it again.
        if (hold && sourceState == AL_PLAYING) {
            alSourcePause(channel.source);
        } else if (!hold && (sourceState == AL_INITIAL || sourceState == AL_PAUSED)) {
            alSourcePlay(channel.source);
        }
    }

    void RefreshGroup(int group)
    {
        for (Channel& channel : channels) {
            if (channel.active && InGroup(channel, group)) {
                Refresh(channel);
            }
        }
    }

    void Release(Channel& channel)
    {
        // Stop comes first because OpenAL refuses to change the buffer of a playing or paused
        // source.
        alSourceStop(channel.source);
        alSourcei(channel.source, AL_BUFFER, 0);
        channel.active = false;
        // Ids handed out for this use no longer match, so Live rejects them even once the slot
        // plays something else.
        ++channel.generation;
    }

    // Frees the slots of sounds that ran to their end. Paused channels are not in the stopped
    // state and are kept.
    void ReleaseEnded()
    {
        for (Channel& channel : channels) {
            if (channel.active && SourceState(channel) == AL_STOPPED) {
                Release(channel);
            }
        }
    }

    // Reuses an inactive slot first, then creates a new source while below maxChannels. Returns
    // null when both fail. The slot is not marked active here; PlaySound does that.
    Channel* FreeSlot()
    {
        for (Channel& channel : channels) {
            if (!channel.active) {
                return &channel;
            }
        }
        if (static_cast<int>(channels.size()) < maxChannels) {
            Channel channel;
            // Clears any older error, so the check below reports on alGenSources alone.
            alGetError();
            alGenSources(1, &channel.source);
            if (alGetError() != AL_NO_ERROR) {
                return nullptr;
            }
            // A source's maximum gain defaults to 1, which would cut louder gains that Refresh
            // allows.
            alSourcef(channel.source, AL_MAX_GAIN, gainLimit);
            alSourcef(channel.source, AL_ROLLOFF_FACTOR, 1.0f);
            // Create reserved room for maxChannels entries, so this does not move the vector and
            // pointers to other channels stay valid.
            channels.push_back(channel);
            return &channels.back();
        }
        return nullptr;
    }

    // Advances the silent device to the present by rendering the frames that real time has used up
    // since the last call.
    void RenderElapsed()
    {
        const long long target = static_cast<long long>((clock() - startTime) * sampleRate);
        long long behind = target - renderedFrames;
        // At most half a second is rendered per call. At 44100 Hz a 3 second gap is 132300 frames,
        // of which 22050 are rendered, in ten chunks of 2048 and one of 1570.
        const long long cap = sampleRate / 2;
        if (behind > cap) {
            behind = cap;
        }
        // Set to the target even when capped, so skipped frames are dropped rather than caught up
        // on in later calls.
        renderedFrames = target;
        while (behind > 0) {
            const int frames = static_cast<int>(std::min<long long>(behind, renderChunkFrames));
            renderSamples(device, scratch.data(), frames);
            behind -= frames;
        }
    }
};

SoundSystem::SoundSystem(std::unique_ptr<State> state) : state(std::move(state)) {}

SoundSystem::~SoundSystem() = default;

// Returns null when no usable device or context can be had; the local State then closes whatever
// was already opened.
std::unique_ptr<SoundSystem> SoundSystem::Create(const SoundSystemOptions& options)
{
    auto state = std::make_unique<State>();
    state->maxChannels = std::max(1, options.maxChannels);
    state->clock = options.clock ? options.clock : SteadySeconds;
    state->output = options.output;

    if (state->output == SoundOutput::Device) {
        state->device = OpenDefaultDeviceQuietly();
        if (state->device == nullptr) {
            AnnounceSilentDeviceOnce();
            // Changing the output here makes the next block open a loopback device in place of the
            // missing card.
            state->output = SoundOutput::Silent;
        }
    }
    std::vector<ALCint> attributes = {ALC_MONO_SOURCES, state->maxChannels, ALC_STEREO_SOURCES, state->maxChannels};
    if (state->output != SoundOutput::Device) {
        state->device = OpenLoopbackDevice();
        if (state->device == nullptr) {
            return nullptr;
        }
        state->renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(state->device, "alcRenderSamplesSOFT"));
        // Plain linear stereo, so rendered levels are exact.
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                             ALC_FLOAT_SOFT, ALC_FREQUENCY, loopbackRate, ALC_HRTF_SOFT, ALC_FALSE,
                                             ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
    }
    // OpenAL reads the list as key and value pairs up to a terminating zero.
    attributes.push_back(0);

    state->context = alcCreateContext(state->device, attributes.data());
    if (state->context == nullptr || alcMakeContextCurrent(state->context) != ALC_TRUE ||
        (state->output != SoundOutput::Device && state->renderSamples == nullptr)) {
        return nullptr;
    }
    // The device may run at another rate than requested, and RenderElapsed needs the real one to
    // turn seconds into frames.
    alcGetIntegerv(state->device, ALC_FREQUENCY, 1, &state->sampleRate);
    if (state->sampleRate <= 0) {
        state->sampleRate = loopbackRate;
    }
    if (alIsExtensionPresent("AL_SOFT_gain_clamp_ex") == AL_TRUE) {
        state->gainLimit = alGetFloat(AL_GAIN_LIMIT_SOFT);
    }
    state->directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    // With minimum distance 1 and rolloff 1, a source at distance 4 has gain 1 / (1 + (4 - 1)) =
    // 0.25. Nearer than the minimum it stays at 1, and past the maximum it fades no further.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    if (state->output == SoundOutput::Silent) {
        // Two floats per frame, matching the stereo float format requested above.
        state->scratch.resize(static_cast<std::size_t>(renderChunkFrames) * 2);
    }
    // Taken last, so time spent opening the device is not rendered as playback.
    state->startTime = state->clock();
    // Must be the first group: index 0 is treated as the master throughout.
    state->groups.push_back({"master"});
    state->channels.reserve(static_cast<std::size_t>(state->maxChannels));
    return std::unique_ptr<SoundSystem>(new SoundSystem(std::move(state)));
}

SoundOutput SoundSystem::Output() const { return state->output; }

int SoundSystem::SampleRate() const { return state->sampleRate; }

namespace {

constexpr int minSampleRate = 1000;
constexpr int maxSampleRate = 384000;
// Ten minutes of stereo at the highest rate: more is no game sound.
constexpr std::size_t maxDecodedSamples = static_cast<std::size_t>(maxSampleRate) * 2 * 600;

// Reads the file's frames in chunks until its real end: the header's frame
// count is a claim, not a size to allocate.
bool DecodeAll(SNDFILE* file, int channels, std::vector<short>& samples)
{
    constexpr sf_count_t chunkFrames = 16384;
    try {
        for (;;) {
            const std::size_t used = samples.size();
            // Checked before each chunk, so the total can pass the limit by less than one chunk.
            // It also keeps the size in bytes within ALsizei: about 922 million against 2147
            // million.
            if (used > maxDecodedSamples) {
                return false;
            }
            samples.resize(used + static_cast<std::size_t>(chunkFrames * channels));
            const sf_count_t read = sf_readf_short(file, samples.data() + used, chunkFrames);
            // Trims the unused tail, so samples holds exactly what was read.
            samples.resize(used + static_cast<std::size_t>(std::max<sf_count_t>(read, 0) * channels));
            // A short read means the end or an error. A 40000 frame file reads 16384, 16384 and
            // 7232. A file that breaks off partway is still accepted with the frames read so far;
            // an empty one is turned down by CreateSound.
            if (read < chunkFrames) {
                return sf_error(file) == SF_ERR_NO_ERROR || !samples.empty();
            }
        }
    } catch (const std::bad_alloc&) {
        samples.clear();
        return false;
    }
}

}  // namespace

SoundResult SoundSystem::CreateSound(const std::string& path, SoundMode mode, SoundId& out)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // The error overload does not throw; a path whose status can't be determined also ends up
    // here.
    if (!std::filesystem::exists(status)) {
        return SoundResult::FileNotFound;
    }
    if (!std::filesystem::is_regular_file(status)) {
        return SoundResult::BadFormat;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        // With no file handle, sf_error reports why the last open failed. A system error means the
        // file could not be opened, anything else that its content was not understood.
        return sf_error(nullptr) == SF_ERR_SYSTEM ? SoundResult::FileNotFound : SoundResult::BadFormat;
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate < minSampleRate ||
        info.samplerate > maxSampleRate) {
        sf_close(file);
        return SoundResult::BadFormat;
    }
    std::vector<short> samples;
    const bool decoded = DecodeAll(file, info.channels, samples);
    sf_close(file);
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / info.channels;
    if (!decoded || frames <= 0) {
        return SoundResult::BadFormat;
    }
    int channelCount = info.channels;
    // Only mono sources are placed in space; 2D sounds play as stereo fed
    // straight to the left and right outputs, so mono plays at its own level
    // on both sides.
    if (mode.is3D && channelCount == 2) {
        // Averages left and right in place, so 1000 and 3000 become 2000. Going forward works
        // because frame i is written at i and read from 2i or later.
        for (sf_count_t i = 0; i < frames; ++i) {
            samples[i] = static_cast<short>((samples[2 * i] + samples[2 * i + 1]) / 2);
        }
        samples.resize(static_cast<std::size_t>(frames));
        channelCount = 1;
    } else if (!mode.is3D && channelCount == 1) {
        samples.resize(static_cast<std::size_t>(frames) * 2);
        // Goes backwards because the data grows in place: with three frames, the last is copied to
        // 4 and 5 before anything overwrites 0 to 2. Going forwards would destroy samples not yet
        // read.
        for (sf_count_t i = frames - 1; i >= 0; --i) {
            samples[2 * i] = samples[2 * i + 1] = samples[i];
        }
        channelCount = 2;
    }

    State::Sound sound;
    sound.mode = mode;
    alGetError();
    alGenBuffers(1, &sound.buffer);
    // OpenAL copies the data, so samples may be freed on return.
    alBufferData(sound.buffer, channelCount == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(short)), info.samplerate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &sound.buffer);
        return SoundResult::BadFormat;
    }
    state->sounds.push_back(sound);
    out.index = static_cast<int>(state->sounds.size()) - 1;
    return SoundResult::Ok;
}

GroupId SoundSystem::MasterGroup() const { return GroupId{0}; }

// Names are not checked for duplicates; the returned index is what identifies a group.
SoundResult SoundSystem::CreateGroup(const std::string& name, GroupId& out)
{
    state->groups.push_back({name});
    out.index = static_cast<int>(state->groups.size()) - 1;
    return SoundResult::Ok;
}

SoundResult SoundSystem::SetGroupVolume(GroupId group, float volume)
{
    if (!state->ValidGroup(group)) {
        return SoundResult::InvalidHandle;
    }
    // Negative volumes become 0, and so does NaN, because the comparison inside std::max is false
    // for it.
    state->groups[group.index].volume = std::max(0.0f, volume);
    state->RefreshGroup(group.index);
    return SoundResult::Ok;
}

SoundResult SoundSystem::GetGroupVolume(GroupId group, float& out) const
{
    if (!state->ValidGroup(group)) {
        return SoundResult::InvalidHandle;
    }
    out = state->groups[group.index].volume;
    return SoundResult::Ok;
}

SoundResult SoundSystem::SetGroupPaused(GroupId group, bool paused)
{
    if (!state->ValidGroup(group)) {
        return SoundResult::InvalidHandle;
    }
    state->groups[group.index].paused = paused;
    state->RefreshGroup(group.index);
    return SoundResult::Ok;
}

SoundResult SoundSystem::StopGroup(GroupId group)
{
    if (!state->ValidGroup(group)) {
        return SoundResult::InvalidHandle;
    }
    for (State::Channel& channel : state->channels) {
        if (channel.active && state->InGroup(channel, group.index)) {
            state->Release(channel);
        }
    }
    return SoundResult::Ok;
}

// Starts a sound on a free channel and returns an id made of slot and generation. When no slot is
// free, ended channels are released and the search runs once more; a channel still playing is not
// cut off.
SoundResult SoundSystem::PlaySound(SoundId sound, GroupId group, bool paused, ChannelId& out)
{
    if (sound.index < 0 || sound.index >= static_cast<int>(state->sounds.size()) || !state->ValidGroup(group)) {
        return SoundResult::InvalidHandle;
    }
    State::Channel* channel = state->FreeSlot();
    if (channel == nullptr) {
        state->ReleaseEnded();
        channel = state->FreeSlot();
        if (channel == nullptr) {
            return SoundResult::NoFreeChannel;
        }
    }
    const State::Sound& data = state->sounds[sound.index];
    const ALuint source = channel->source;
    // Puts a reused source back into the initial state. Release left it stopped, and Refresh does
    // not start a stopped source.
    alSourceRewind(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(data.buffer));
    alSourcei(source, AL_LOOPING, data.mode.loop ? AL_TRUE : AL_FALSE);
    // A reused source keeps its old settings, so pitch, position and distances are all reset here.
    alSourcef(source, AL_PITCH, 1.0f);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // A 2D sound sits on the listener and never fades with distance.
    alSourcei(source, AL_SOURCE_RELATIVE, data.mode.is3D ? AL_FALSE : AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, data.mode.is3D ? 1.0f : 0.0f);
    // Without the extension this property does not exist, and setting it would raise an OpenAL
    // error.
    if (state->directChannels) {
        alSourcei(source, AL_DIRECT_CHANNELS_SOFT, data.mode.is3D ? AL_FALSE : AL_TRUE);
    }
    alSourcef(source, AL_REFERENCE_DISTANCE, defaultMinDistance);
    alSourcef(source, AL_MAX_DISTANCE, defaultMaxDistance);

    channel->active = true;
    channel->sound = sound.index;
    channel->group = group.index;
    channel->paused = paused;
    channel->volume = 1.0f;
    // Comes after the fields are set, since it reads them. If the channel, its group or the master
    // is paused, the source stays in the initial state until resumed.
    state->Refresh(*channel);
    out.slot = static_cast<std::uint32_t>(channel - state->channels.data());
    out.generation = channel->generation;
    return SoundResult::Ok;
}

bool SoundSystem::IsPlaying(ChannelId channel) const { return state->Live(channel) != nullptr; }

SoundResult SoundSystem::SetChannelPaused(ChannelId id, bool paused)
{
    State::Channel* channel = state->Live(id);
    if (channel == nullptr) {
        return SoundResult::InvalidHandle;
    }
    channel->paused = paused;
    state->Refresh(*channel);
    return SoundResult::Ok;
}

SoundResult SoundSystem::GetChannelPaused(ChannelId id, bool& out) const
{
    const State::Channel* channel = state->Live(id);
    if (channel == nullptr) {
        return SoundResult::InvalidHandle;
    }
    out = channel->paused;
    return SoundResult::Ok;
}

SoundResult SoundSystem::StopChannel(ChannelId id)
{
    State::Channel* channel = state->Live(id);
    if (channel == nullptr) {
        return SoundResult::InvalidHandle;
    }
    state->Release(*channel);
    return SoundResult::Ok;
}

SoundResult SoundSystem::SetChannelVolume(ChannelId id, float volume)
{
    State::Channel* channel = state->Live(id);
    if (channel == nullptr) {
        return SoundResult::InvalidHandle;
    }
    channel->volume = std::max(0.0f, volume);
    state->Refresh(*channel);
    return SoundResult::Ok;
}

SoundResult SoundSystem::SetChannelPitch(ChannelId id, float pitch)
{
    State::Channel* channel = state->Live(id);
    if (channel == nullptr) {
        return SoundResult::InvalidHandle;
    }
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(pitch >= 0.0f && pitch <= maxPitch)) {
        return SoundResult::InvalidParam;
    }
    alSourcef(channel->source, AL_PITCH, pitch);
    return SoundResult::Ok;
}

// Accepts -1 for looping and 0 for playing to the end. With -1, a sound not created as looping
// still plays once, and the call returns Ok.
SoundResult SoundSystem::SetChannelLoopCount(ChannelId id, int loopCount)
{
    State::Channel* channel = state->Live(id);
    if (channel == nullptr) {
        return SoundResult::InvalidHandle;
    }
    if (loopCount != -1 && loopCount != 0) {
        return SoundResult::InvalidParam;
    }
    const bool loop = loopCount == -1 && state->sounds[channel->sound].mode.loop;
    alSourcei(channel->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    return SoundResult::Ok;
}

SoundResult SoundSystem::SetChannelPosition(ChannelId id, float x, float y, float z)
{
    State::Channel* channel = state->Live(id);
    if (channel == nullptr) {
        return SoundResult::InvalidHandle;
    }
    if (!state->sounds[channel->sound].mode.is3D) {
        return SoundResult::Needs3D;
    }
    alSource3f(channel->source, AL_POSITION, x, y, z);
    return SoundResult::Ok;
}

SoundResult SoundSystem::SetChannelDistances(ChannelId id, float minDistance, float maxDistance)
{
    State::Channel* channel = state->Live(id);
    if (channel == nullptr) {
        return SoundResult::InvalidHandle;
    }
    if (!state->sounds[channel->sound].mode.is3D) {
        return SoundResult::Needs3D;
    }
    // The minimum must be above zero, and the negated form also rejects NaN.
    if (!(minDistance > 0.0f && maxDistance >= minDistance)) {
        return SoundResult::InvalidParam;
    }
    alSourcef(channel->source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(channel->source, AL_MAX_DISTANCE, maxDistance);
    return SoundResult::Ok;
}

SoundResult SoundSystem::SetListenerPosition(float x, float y, float z)
{
    alListener3f(AL_POSITION, x, y, z);
    return SoundResult::Ok;
}

// Rendering comes first, so sounds that end within the elapsed time are released in the same call.
void SoundSystem::Update()
{
    if (state->output == SoundOutput::Silent) {
        state->RenderElapsed();
    }
    state->ReleaseEnded();
}

// Only for loopback output, where the caller sets the pace and playback moves on by exactly the
// frames asked for. The buffer must hold two floats per frame: 512 frames need 1024.
SoundResult SoundSystem::Render(float* out, int frames)
{
    if (state->output != SoundOutput::Loopback || out == nullptr || frames < 0) {
        return SoundResult::InvalidParam;
    }
    state->renderSamples(state->device, out, frames);
    return SoundResult::Ok;
}

}  // namespace Vantric::Platform
