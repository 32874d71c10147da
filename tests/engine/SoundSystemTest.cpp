/*
 * Plays short sounds through SoundSystem and measures the samples that come out. Most tests use
 * the fixture, which opens a loopback output: the test itself pulls the mix with Render, so sounds
 * advance by the time rendered and no real waiting is needed. The usual course is to load a sound,
 * start a channel in a group, render a short stretch to get past fades, and then measure the next
 * stretch. The last tests cover the silent output, which advances with a clock on Update, and the
 * fallback from a missing device.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include <filesystem>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AudioLevels.h"
#include "platform/SoundSystem.h"
#include "platform/Paths.h"

using namespace Vantric::Platform;
using namespace Vantric::Testing;

namespace fs = std::filesystem;

namespace {

class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override { Open(200); }

    // Replaces the system, so sounds, channels and groups from before the call are gone and the
    // two groups are made anew. A failed ASSERT here ends only this function: after SetUp the test
    // body is then skipped, but a test that calls Open itself would carry on.
    void Open(int maxChannels)
    {
        // Destroys the old system before the new one is created, so the two never exist side by
        // side.
        system.reset();
        system = SoundSystem::Create({.output = SoundOutput::Loopback, .maxChannels = maxChannels, .clock = {}});
        ASSERT_NE(system, nullptr);
        // Create can come back with another output than the one asked for, as the device test at
        // the end shows.
        ASSERT_EQ(system->Output(), SoundOutput::Loopback);
        ASSERT_EQ(system->SampleRate(), mixRate);
        ASSERT_EQ(system->CreateGroup("a", groupA), SoundResult::Ok);
        ASSERT_EQ(system->CreateGroup("b", groupB), SoundResult::Ok);
    }

    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one. After a failure the test goes on with whatever handle it got.
    SoundId Load(const std::string& path, SoundMode mode = {})
    {
        SoundId sound;
        EXPECT_EQ(system->CreateSound(path, mode, sound), SoundResult::Ok) << path;
        return sound;
    }

    ChannelId Start(SoundId sound, GroupId group, bool paused = false)
    {
        ChannelId channel;
        EXPECT_EQ(system->PlaySound(sound, group, paused, channel), SoundResult::Ok);
        return channel;
    }

    // Moves all playing channels on by this much time, even when the caller ignores the result.
    std::vector<float> Render(double seconds)
    {
        // Two floats for each frame, left and right.
        std::vector<float> mix(static_cast<std::size_t>(Frames(seconds)) * 2);
        EXPECT_EQ(system->Render(mix.data(), Frames(seconds)), SoundResult::Ok);
        return mix;
    }

    std::unique_ptr<SoundSystem> system;
    GroupId groupA;
    GroupId groupB;
};

TEST_F(SoundSystemTest, DecodesEveryFormatAndPlaysItAtItsLevelUntilItEnds)
{
    struct Case {
        std::string path;
        double seconds;
        float frequency;  // 0: not a tone
        float rms;        // 0: only heard
    };
    const Case cases[] = {
        {toneMono, 1.0, 440.0f, toneRms},
        {toneWav, 1.0, 440.0f, toneRms},
        {toneShort, 0.3, 880.0f, toneRms},
        {gunshotMp3, 0.6, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ChannelId channel = Start(Load(c.path), groupA);
        Render(0.05);  // past the fade-in
        const std::vector<float> mix = Render(c.seconds / 4);
        if (c.rms > 0.0f) {
            // A mono sound must reach both sides at its full level.
            EXPECT_NEAR(Rms(mix, 0), c.rms, c.rms * 0.05f);
            EXPECT_NEAR(Rms(mix, 1), c.rms, c.rms * 0.05f);
            EXPECT_NEAR(Frequency(mix, 0), c.frequency, c.frequency * 0.03f);
        } else {
            // The gunshot is no steady tone, so it is only required to be heard.
            EXPECT_GT(Level(mix), 0.01f);
        }
        EXPECT_TRUE(system->IsPlaying(channel));
        // MP3 keeps its encoder padding, so allow a few frames more.
        Render(c.seconds - 0.05 - c.seconds / 4 - 0.01);
        // For a sound of 1 s, 0.05 + 0.25 + 0.69 = 0.99 s have been rendered, 10 ms short of its
        // end. The next 0.1 s carry it past.
        EXPECT_TRUE(system->IsPlaying(channel));
        Render(0.1);
        EXPECT_FALSE(system->IsPlaying(channel));
        // Exactly zero, so nothing of the ended sound trails on.
        EXPECT_EQ(Level(Render(0.05)), 0.0f);
    }
}

TEST_F(SoundSystemTest, StereoSoundKeepsItsSidesApart)
{
    Start(Load(toneStereo), groupA);
    Render(0.05);
    const std::vector<float> mix = Render(0.25);
    // A different pitch on each side shows up sides that are swapped or mixed together, which
    // equal levels would not.
    EXPECT_NEAR(Frequency(mix, 0), 440.0f, 440.0f * 0.03f);
    EXPECT_NEAR(Frequency(mix, 1), 660.0f, 660.0f * 0.03f);
    EXPECT_NEAR(Rms(mix, 0), toneRms, toneRms * 0.05f);
    EXPECT_NEAR(Rms(mix, 1), toneRms, toneRms * 0.05f);
}

TEST_F(SoundSystemTest, ChannelGroupAndMasterVolumesMultiply)
{
    // Looped so that the sound outlasts all the cases below.
    const SoundId tone = Load(toneMono, {.loop = true});
    const ChannelId channel = Start(tone, groupA);
    Render(0.05);
    // The level with all volumes at 1, which the cases scale. 0.5, 0.5 and 0.5 must give an eighth
    // of it.
    const float full = Level(Render(0.1));

    struct Case {
        float channel, group, master;
    };
    for (const Case& c : {Case{0.5f, 1.0f, 1.0f}, Case{1.0f, 0.25f, 1.0f}, Case{1.0f, 1.0f, 0.5f},
                          Case{0.5f, 0.5f, 0.5f}, Case{0.0f, 1.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.channel << " " << c.group << " " << c.master);
        // All three volumes are set in each case, so none carries over from the case before.
        ASSERT_EQ(system->SetChannelVolume(channel, c.channel), SoundResult::Ok);
        ASSERT_EQ(system->SetGroupVolume(groupA, c.group), SoundResult::Ok);
        ASSERT_EQ(system->SetGroupVolume(system->MasterGroup(), c.master), SoundResult::Ok);
        Render(0.02);  // gain changes glide in
        // The tolerance is a share of the full level, not of the expected one, which would leave
        // no room in the case that expects 0.
        EXPECT_NEAR(Level(Render(0.1)), full * c.channel * c.group * c.master, full * 0.02f);
    }
    float volume = 0.0f;
    // The last case had the channel at 0 and the group at 1, so this reads the group's own volume
    // and not the product.
    EXPECT_EQ(system->GetGroupVolume(groupA, volume), SoundResult::Ok);
    EXPECT_EQ(volume, 1.0f);
}

TEST_F(SoundSystemTest, PausingAGroupOrTheMasterHoldsItsChannelsWhichStillCountAsPlaying)
{
    const SoundId tone = Load(toneMono, {.loop = true});
    const ChannelId inA = Start(tone, groupA);
    // An octave apart, so the two add up the same whatever their phases.
    const ChannelId inB = Start(tone, groupB);
    ASSERT_EQ(system->SetChannelPitch(inB, 2.0f), SoundResult::Ok);
    Render(0.05);
    const float both = Level(Render(0.1));
    // Tones of different frequency add by power: the square root of r² + r² is about 1.41 r.
    EXPECT_NEAR(both, toneRms * std::sqrt(2.0f), toneRms * 0.05f);

    ASSERT_EQ(system->SetGroupPaused(groupA, true), SoundResult::Ok);
    Render(0.02);
    // Only the tone in group B is left, at its own level.
    EXPECT_NEAR(Level(Render(0.1)), toneRms, toneRms * 0.05f);
    EXPECT_TRUE(system->IsPlaying(inA));

    // A channel started in a paused group waits for the group.
    const ChannelId late = Start(tone, groupA);
    EXPECT_TRUE(system->IsPlaying(late));
    // Paused before its group resumes, so the channel then has a pause of its own that the group
    // cannot lift.
    ASSERT_EQ(system->SetChannelPaused(late, true), SoundResult::Ok);

    ASSERT_EQ(system->SetGroupPaused(system->MasterGroup(), true), SoundResult::Ok);
    // Measured without a settling render first, so pausing the master must silence the mix from
    // the first frame.
    EXPECT_EQ(Level(Render(0.1)), 0.0f);
    ASSERT_EQ(system->SetGroupPaused(system->MasterGroup(), false), SoundResult::Ok);
    ASSERT_EQ(system->SetGroupPaused(groupA, false), SoundResult::Ok);
    Render(0.02);
    // `late` is still paused on its own.
    EXPECT_NEAR(Level(Render(0.1)), both, both * 0.02f);
    bool paused = false;
    EXPECT_EQ(system->GetChannelPaused(late, paused), SoundResult::Ok);
    EXPECT_TRUE(paused);
    EXPECT_TRUE(system->IsPlaying(inB));
}

TEST_F(SoundSystemTest, StoppingEndsChannelsAndTheirHandles)
{
    const SoundId tone = Load(toneMono, {.loop = true});
    const ChannelId inA = Start(tone, groupA);
    const ChannelId inB = Start(tone, groupB);
    const ChannelId other = Start(tone, groupB);

    // Ends both channels of group B; the handle of the second one is tried further down.
    ASSERT_EQ(system->StopGroup(groupB), SoundResult::Ok);
    EXPECT_TRUE(system->IsPlaying(inA));
    EXPECT_FALSE(system->IsPlaying(inB));
    // A handle to an ended channel is refused with an error, not silently accepted.
    EXPECT_EQ(system->SetChannelVolume(inB, 0.5f), SoundResult::InvalidHandle);

    ASSERT_EQ(system->StopChannel(inA), SoundResult::Ok);
    EXPECT_EQ(system->StopChannel(inA), SoundResult::InvalidHandle);
    EXPECT_EQ(system->StopChannel(other), SoundResult::InvalidHandle);
    EXPECT_EQ(Level(Render(0.05)), 0.0f);

    // The handles are dropped on purpose: stopping the master group must reach channels in both
    // groups without them.
    Start(tone, groupA);
    Start(tone, groupB);
    ASSERT_EQ(system->StopGroup(system->MasterGroup()), SoundResult::Ok);
    EXPECT_EQ(Level(Render(0.05)), 0.0f);
}

TEST_F(SoundSystemTest, LoopCountLoopsOnlySoundsMadeForLooping)
{
    const ChannelId looping = Start(Load(toneShort, {.loop = true}), groupA);
    const ChannelId once = Start(Load(toneMono), groupA);
    // -1 asks for endless looping. The call succeeds on a sound loaded without the loop flag but
    // has no effect on it.
    ASSERT_EQ(system->SetChannelLoopCount(once, -1), SoundResult::Ok);
    // Long enough for the 1 s tone to end and for the 0.3 s one to go round more than three times.
    Render(1.1);
    EXPECT_TRUE(system->IsPlaying(looping));
    EXPECT_FALSE(system->IsPlaying(once));

    // 0 lets the current pass play out and then ends the channel, so 0.35 s is enough wherever in
    // the 0.3 s it stands.
    ASSERT_EQ(system->SetChannelLoopCount(looping, 0), SoundResult::Ok);
    Render(0.35);
    EXPECT_FALSE(system->IsPlaying(looping));

    const ChannelId other = Start(Load(toneShort, {.loop = true}), groupA);
    // A count of 2 is refused even for a looping sound, while the -1 and 0 used above are
    // accepted.
    EXPECT_EQ(system->SetChannelLoopCount(other, 2), SoundResult::InvalidParam);
}

TEST_F(SoundSystemTest, PitchScalesTheFrequency)
{
    const ChannelId channel = Start(Load(toneMono, {.loop = true}), groupA);
    ASSERT_EQ(system->SetChannelPitch(channel, 2.0f), SoundResult::Ok);
    Render(0.05);
    EXPECT_NEAR(Frequency(Render(0.25), 0), 880.0f, 880.0f * 0.03f);
    EXPECT_EQ(system->SetChannelPitch(channel, -1.0f), SoundResult::InvalidParam);
    // NaN compares false with everything, so a plain test for a negative pitch would let it
    // through.
    EXPECT_EQ(system->SetChannelPitch(channel, NAN), SoundResult::InvalidParam);
}

TEST_F(SoundSystemTest, ThreeDimensionalChannelsFadeWithDistanceFromTheListener)
{
    const SoundId tone = Load(toneStereo, {.is3D = true, .loop = true});  // mixed down to mono
    const ChannelId channel = Start(tone, groupA);
    ASSERT_EQ(system->SetChannelDistances(channel, 1.0f, 50.0f), SoundResult::Ok);
    // Half a unit away is inside the minimum distance of 1, so this gives the unweakened level
    // that the cases are measured against.
    ASSERT_EQ(system->SetChannelPosition(channel, 0.0f, 0.0f, -0.5f), SoundResult::Ok);
    Render(0.05);
    const float near = Level(Render(0.1));
    EXPECT_GT(near, 0.1f);

    struct Case {
        float x, z, listenerX, gain;
    };
    // The gain is the minimum distance over the distance, with the distance held between 1 and 50.
    // At 10 that is 1/10 and at 200 it is 1/50. In the last case the listener stands at x = 30
    // too, which leaves 4 units and a gain of 1/4.
    const Case cases[] = {
        {0.0f, -0.5f, 0.0f, 1.0f},     // inside the minimum distance
        {0.0f, -10.0f, 0.0f, 0.1f},    // minimum / distance
        {0.0f, -200.0f, 0.0f, 0.02f},  // no further than the maximum distance
        {30.0f, -4.0f, 30.0f, 0.25f},  // the listener moved along
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.z);
        ASSERT_EQ(system->SetChannelPosition(channel, c.x, 0.0f, c.z), SoundResult::Ok);
        ASSERT_EQ(system->SetListenerPosition(c.listenerX, 0.0f, 0.0f), SoundResult::Ok);
        Render(0.02);
        EXPECT_NEAR(Level(Render(0.1)), near * c.gain, near * c.gain * 0.05f);
    }

    // To the listener's right.
    ASSERT_EQ(system->SetListenerPosition(0.0f, 0.0f, 0.0f), SoundResult::Ok);
    ASSERT_EQ(system->SetChannelPosition(channel, 2.0f, 0.0f, 0.0f), SoundResult::Ok);
    Render(0.02);
    const std::vector<float> mix = Render(0.1);
    EXPECT_GT(Rms(mix, 1), 2.0f * Rms(mix, 0));
}

TEST_F(SoundSystemTest, TwoDimensionalChannelsRefuseThreeDimensionalSettings)
{
    const ChannelId channel = Start(Load(toneMono), groupA);
    EXPECT_EQ(system->SetChannelPosition(channel, 50.0f, 0.0f, 0.0f), SoundResult::Needs3D);
    EXPECT_EQ(system->SetChannelDistances(channel, 0.1f, 100.0f), SoundResult::Needs3D);
    // The listener may be moved at any time, but 500 units must make no difference to a sound
    // without a position.
    ASSERT_EQ(system->SetListenerPosition(500.0f, 0.0f, 0.0f), SoundResult::Ok);
    Render(0.05);
    EXPECT_NEAR(Rms(Render(0.1), 0), toneRms, toneRms * 0.05f);
}

TEST_F(SoundSystemTest, ReportsFilesItCannotUse)
{
    SoundId sound;
    EXPECT_EQ(system->CreateSound(soundDir + "missing.ogg", {}, sound), SoundResult::FileNotFound);
    EXPECT_EQ(system->CreateSound("", {}, sound), SoundResult::FileNotFound);
    // A file that exists but holds no audio, to tell a bad format from a missing file.
    EXPECT_EQ(system->CreateSound(Vantric::Paths::DataPath("Data/config.json"), {}, sound), SoundResult::BadFormat);
    // The failed calls left the handle at its default of -1.
    EXPECT_EQ(sound.index, -1);
    ChannelId channel;
    // No sound has been loaded in this test yet, so index 7 refers to nothing.
    EXPECT_EQ(system->PlaySound(SoundId{7}, groupA, false, channel), SoundResult::InvalidHandle);
    EXPECT_EQ(system->PlaySound(Load(toneShort), GroupId{9}, false, channel), SoundResult::InvalidHandle);
    EXPECT_FALSE(system->IsPlaying(ChannelId{}));
}

// Damaged files are refused or play what they really hold; the header's
// frame count never sizes the decode, and nothing throws.
TEST_F(SoundSystemTest, DamagedFilesDecodeOnlyWhatIsThere)
{
    // The process id keeps test runs at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("vantric_sound_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ifstream in(toneMono, std::ios::binary);
    const std::string ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stops here if the file could not be read, and makes sure that the cuts below, such as the
    // first 300 bytes, are real cuts.
    ASSERT_GT(ogg.size(), 2000u);
    struct Case {
        std::string name;
        std::string bytes;
    };
    // A WAV header claiming about a billion frames over 64 bytes of samples.
    std::string wav("RIFF\xff\xff\xff\x7fWAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0"
                    "data\xf0\xff\xff\x7f", 44);
    // These 64 bytes are all the sample data there is: 32 frames of two bytes each.
    wav += std::string(64, '\x10');
    const Case cases[] = {
        {"half.ogg", ogg.substr(0, ogg.size() / 2)},
        {"head.ogg", ogg.substr(0, 300)},
        {"tail.ogg", ogg.substr(ogg.size() / 2)},
        {"huge.wav", wav},
        {"empty.ogg", ""},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
        SoundId sound;
        const SoundResult result = system->CreateSound((dir / c.name).string(), {}, sound);
        // Either answer will do, since a cut file may still hold a playable part. What matters is
        // that the call returns.
        EXPECT_TRUE(result == SoundResult::Ok || result == SoundResult::BadFormat) << c.name;
    }
    SoundId sound;
    // Loaded again because the loop accepts a refusal too, while this file must load and play its
    // 32 frames.
    EXPECT_EQ(system->CreateSound((dir / "huge.wav").string(), {}, sound), SoundResult::Ok);
    ChannelId channel;
    ASSERT_EQ(system->PlaySound(sound, groupA, false, channel), SoundResult::Ok);
    Render(0.01);
    EXPECT_FALSE(system->IsPlaying(channel)) << "32 frames end at once";
    EXPECT_EQ(system->CreateSound(dir.string(), {}, sound), SoundResult::BadFormat) << "a directory";
    // This device never reaches an end, so reading it like a file would not return.
    EXPECT_EQ(system->CreateSound("/dev/zero", {}, sound), SoundResult::BadFormat) << "a device";
    fs::remove_all(dir);
}

TEST_F(SoundSystemTest, ChannelsAreLimitedAndReusedWithFreshHandles)
{
    // Only two channels, so that a third sound has none left.
    Open(2);
    const SoundId shortTone = Load(toneShort);
    const ChannelId first = Start(shortTone, groupA);
    Start(Load(toneMono), groupA);
    ChannelId third;
    // A new sound is refused rather than taking the channel of one still playing.
    EXPECT_EQ(system->PlaySound(shortTone, groupA, false, third), SoundResult::NoFreeChannel);

    // Ends the 0.3 s tone but not the 1 s one, so just the first channel is free again.
    Render(0.35);
    EXPECT_EQ(system->PlaySound(shortTone, groupA, false, third), SoundResult::Ok);
    // The same slot is used again, yet the old handle must not reach the new sound; the next two
    // lines check that.
    EXPECT_EQ(third.slot, first.slot);
    EXPECT_FALSE(system->IsPlaying(first));
    EXPECT_EQ(system->SetChannelPaused(first, true), SoundResult::InvalidHandle);
    EXPECT_TRUE(system->IsPlaying(third));
}

TEST_F(SoundSystemTest, RenderIsForLoopbackOnly)
{
    system.reset();
    auto silent = SoundSystem::Create({.output = SoundOutput::Silent, .maxChannels = 200, .clock = {}});
    ASSERT_NE(silent, nullptr);
    // Room for the 32 stereo frames asked for, so the buffer is not the reason for the refusal.
    std::vector<float> mix(64);
    EXPECT_EQ(silent->Render(mix.data(), 32), SoundResult::InvalidParam);
}

TEST(SilentSoundSystem, AdvancesWithTheClockSoSoundsEnd)
{
    double now = 100.0;
    // The clock reads the local variable by reference, so the test moves time by changing it and
    // never has to wait.
    auto system = SoundSystem::Create({.output = SoundOutput::Silent, .maxChannels = 200, .clock = [&] { return now; }});
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->Output(), SoundOutput::Silent);
    GroupId group;
    system->CreateGroup("g", group);
    SoundId shortTone, tone;
    ASSERT_EQ(system->CreateSound(toneShort, {}, shortTone), SoundResult::Ok);
    ASSERT_EQ(system->CreateSound(toneMono, {}, tone), SoundResult::Ok);
    ChannelId channel;
    ASSERT_EQ(system->PlaySound(shortTone, group, false, channel), SoundResult::Ok);

    // 0.2 s leaves the 0.3 s tone playing; the 0.15 s after it bring the total to 0.35 s and end
    // it.
    now += 0.2;
    system->Update();
    EXPECT_TRUE(system->IsPlaying(channel));
    now += 0.15;
    system->Update();
    EXPECT_FALSE(system->IsPlaying(channel));

    // A long stall renders at most half a second.
    ASSERT_EQ(system->PlaySound(tone, group, false, channel), SoundResult::Ok);
    // The 100 s count as half a second at most, so the 1 s tone is still playing. Without that
    // limit it would have ended here.
    now += 100.0;
    system->Update();
    EXPECT_TRUE(system->IsPlaying(channel));
    // Enough to use up what is left of the tone.
    now += 0.6;
    system->Update();
    EXPECT_FALSE(system->IsPlaying(channel));
}

TEST(DeviceSoundSystem, FallsBackToTheSilentDeviceAndSaysSoOnce)
{
    // One capture spans both systems, so a second message would be noticed.
    testing::internal::CaptureStderr();
    auto first = SoundSystem::Create({});
    ASSERT_NE(first, nullptr);
    const SoundOutput output = first->Output();
    // The first system is gone before the second is made, so the message has to be remembered
    // outside the system itself.
    first.reset();
    auto second = SoundSystem::Create({});
    ASSERT_NE(second, nullptr);
    // Fetched before the skip below, which leaves the test, so that the capture does not stay open
    // for later tests.
    const std::string text = testing::internal::GetCapturedStderr();
    if (output == SoundOutput::Device) {
        GTEST_SKIP() << "this machine has an audio device";
    }
    EXPECT_EQ(output, SoundOutput::Silent);
    EXPECT_EQ(second->Output(), SoundOutput::Silent);
    EXPECT_EQ(text, "Vantric sound: no audio output device found; playing on a silent device.\n");
}

}  // namespace
