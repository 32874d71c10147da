/*
 * Checks the audio engine by listening to it: sounds are played into a loopback device, the mix is
 * rendered into memory, and its level or frequency is compared with that of a known test tone.
 * Time moves only when a test renders, so the order and length of Render and Heard calls decide
 * which sounds are still alive. The engine is a singleton that the fixture sets up and destroys
 * around each test, which is why ids start again at 0. The last test instead drives the engine
 * through the systems' init, update and free phases with a clock of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AudioLevels.h"
#include "audio/AudioEngine.h"
#include "core/SingletonMem.h"
#include "core/SystemsHandler.h"
#include "scene/PlayMode.h"

using namespace Vantric;
using namespace Vantric::Testing;
using Platform::SoundOutput;

namespace {

constexpr glm::vec3 origin{0.0f};

// Gives each test a fresh engine on the loopback device. Tests reach into the engine's public
// fields, such as channels and soundSystem, to compare its bookkeeping with what is heard.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        audio = AudioEngine::GetInstance();
        // The output has to be chosen before Init, which opens the sound system.
        audio->soundOptions.output = SoundOutput::Loopback;
        ASSERT_TRUE(audio->Init());
        ASSERT_NE(audio->soundSystem, nullptr);
    }

    void TearDown() override { DestroySingletons(); }

    std::vector<float> Render(double seconds)
    {
        // The mix is interleaved stereo, so the buffer needs two floats for each frame.
        std::vector<float> mix(static_cast<std::size_t>(Frames(seconds)) * 2);
        EXPECT_EQ(audio->soundSystem->Render(mix.data(), Frames(seconds)), Platform::SoundResult::Ok);
        return mix;
    }

    // Level after the fade-in and any gain glide.
    float Heard()
    {
        // This part is rendered and thrown away. Each call of Heard thus moves playback on by 0.13
        // s, which counts towards the end of one-shot sounds.
        Render(0.03);
        return Level(Render(0.1));
    }

    // Starts a looping 2D tone, so its level can be measured at any later time. Note the order:
    // pitch comes before volume here, but after it in Play.
    int PlayTone(int group, float pitch = 1.0f, float volume = 1.0f)
    {
        return audio->Play(toneMono, group, false, true, origin, volume, pitch);
    }

    AudioEngine* audio = nullptr;
};

TEST_F(AudioEngineTest, PlaysAtTheRequestedVolumeAndPitchWithGrowingIds)
{
    EXPECT_EQ(audio->Play(toneMono, 0, false, false, origin, 0.5f, 2.0f), 0);
    Render(0.03);
    const std::vector<float> mix = Render(0.1);
    EXPECT_NEAR(Level(mix), toneRms * 0.5f, toneRms * 0.03f);
    // The tone is 440 Hz at pitch 1, so pitch 2 doubles it to 880 Hz.
    EXPECT_NEAR(Frequency(mix, 0), 880.0f, 880.0f * 0.03f);
    EXPECT_EQ(audio->Play(toneShort, 2, false, false, origin, 1.0f, 1.0f), 1);
    EXPECT_EQ(audio->channels.size(), 2u);
}

TEST_F(AudioEngineTest, MasterMusicAndEffectVolumesScaleTheirGroups)
{
    struct Case {
        const char* what;
        std::function<void(AudioEngine&)> change;
        int group;
        float gain;
    };
    // Groups are numbered 0 gameplay effects, 1 gameplay loop, 2 interface effects, 3 interface
    // loop. The expected gain is the master volume times the group's own: in the last case 0.5 *
    // (1.0 - 0.5) = 0.25.
    const Case cases[] = {
        {"master on gameplay sfx", [](AudioEngine& a) { a.SetMasterVolume(0.5f); }, 0, 0.5f},
        {"master on ui loop", [](AudioEngine& a) { a.SetMasterVolume(0.5f); }, 3, 0.5f},
        {"music on gameplay loop", [](AudioEngine& a) { a.SetMusicVolume(0.25f); }, 1, 0.25f},
        {"music leaves sfx", [](AudioEngine& a) { a.SetMusicVolume(0.25f); }, 0, 1.0f},
        {"music step on ui loop", [](AudioEngine& a) { a.ChangeMusicVolume(-0.5f); }, 3, 0.5f},
        {"sfx step on ui sfx", [](AudioEngine& a) { a.ChangeSfxVolume(-0.75f); }, 2, 0.25f},
        {"sfx leaves loops", [](AudioEngine& a) { a.ChangeSfxVolume(-0.75f); }, 1, 1.0f},
        {"master and sfx multiply", [](AudioEngine& a) { a.SetMasterVolume(0.5f); a.ChangeSfxVolume(-0.5f); }, 0,
         0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio->SetMasterVolume(1.0f);
        audio->SetMusicVolume(1.0f);
        // There is no absolute setter in use for effects, so the reset adds 1.0 and relies on
        // clamping to land on exactly 1.0 from any earlier value.
        audio->ChangeSfxVolume(1.0f);
        // A tone left over from the previous case would add to the measured level.
        audio->StopAll();
        c.change(*audio);
        PlayTone(c.group);
        EXPECT_NEAR(Heard(), toneRms * c.gain, toneRms * 0.03f);
    }
}

TEST_F(AudioEngineTest, VolumesAreClampedToTheirRange)
{
    // A music limit below 1.0 shows that music is clamped to its own maximum and not to a shared
    // one.
    audio->musicMax = 0.8f;
    struct Case {
        const char* what;
        std::function<void(AudioEngine&)> change;
        const float AudioEngine::*field;
        float value;
        const char* group;
    };
    // The cases build on each other, with no reset between them: "sfx far up" starts from 0.0, and
    // "music up to its own max" starts from 0.3, where 0.3 + 5.0 is cut to 0.8.
    const Case cases[] = {
        {"sfx far down", [](AudioEngine& a) { a.ChangeSfxVolume(-5.0f); }, &AudioEngine::sfxVolume, 0.0f,
         "UI_SFX"},
        {"sfx far up", [](AudioEngine& a) { a.ChangeSfxVolume(5.0f); }, &AudioEngine::sfxVolume, 1.0f,
         "GAMEPLAY_SFX"},
        {"master above max", [](AudioEngine& a) { a.SetMasterVolume(3.0f); }, &AudioEngine::masterVolume, 1.0f,
         nullptr},
        {"master negative", [](AudioEngine& a) { a.SetMasterVolume(-1.0f); }, &AudioEngine::masterVolume, 0.0f,
         nullptr},
        {"music inside", [](AudioEngine& a) { a.SetMusicVolume(0.3f); }, &AudioEngine::musicVolume, 0.3f,
         "GAMEPLAY_LOOP"},
        {"music up to its own max", [](AudioEngine& a) { a.ChangeMusicVolume(5.0f); }, &AudioEngine::musicVolume,
         0.8f, "UI_LOOP"},
        {"music negative", [](AudioEngine& a) { a.SetMusicVolume(-0.1f); }, &AudioEngine::musicVolume, 0.0f,
         "UI_LOOP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*audio);
        EXPECT_FLOAT_EQ(audio->*c.field, c.value);
        // A null group name stands for the master group, which is held outside the channelGroups
        // map.
        const Platform::GroupId group = c.group ? audio->channelGroups.at(c.group) : audio->masterGroup;
        // Starting at -1, which no case expects, exposes a call that reports Ok without writing a
        // value.
        float applied = -1.0f;
        ASSERT_EQ(audio->soundSystem->GetGroupVolume(group, applied), Platform::SoundResult::Ok);
        EXPECT_FLOAT_EQ(applied, c.value);
    }
}

TEST_F(AudioEngineTest, PauseGameplayLeavesTheInterfaceAudibleAndResumeGameplayPausesTheInterfaceLoop)
{
    // Different pitches keep the sounds apart: their levels add as squares.
    const int gameplaySfx = PlayTone(0, 1.0f);
    const int gameplayLoop = PlayTone(1, 2.0f);
    EXPECT_NEAR(Heard(), toneRms * std::sqrt(2.0f), toneRms * 0.05f);

    audio->PauseGameplay();
    // Paused groups give exact silence, hence no tolerance, yet their sounds still count as
    // playing.
    EXPECT_EQ(Heard(), 0.0f);
    EXPECT_TRUE(audio->IsPlaying(gameplaySfx));
    // This one does not loop. The tone lasts about 1 s, so about 0.67 s at pitch 1.5, and the
    // three Heard calls that follow use 0.39 s of it.
    audio->Play(toneMono, 2, false, false, origin, 1.0f, 1.5f);
    EXPECT_NEAR(Heard(), toneRms, toneRms * 0.03f);
    const int uiLoop = PlayTone(3, 0.5f);
    EXPECT_NEAR(Heard(), toneRms * std::sqrt(2.0f), toneRms * 0.05f);

    audio->ResumeGameplay();
    // Both gameplay sounds and "UI_SFX"; "UI_LOOP" waits, paused.
    EXPECT_NEAR(Heard(), toneRms * std::sqrt(3.0f), toneRms * 0.05f);
    EXPECT_TRUE(audio->IsPlaying(uiLoop));
    EXPECT_TRUE(audio->IsPlaying(gameplayLoop));
}

TEST_F(AudioEngineTest, OneShotIsPlayingUntilItEndsAndIsDroppedByTheNextUpdate)
{
    const int id = audio->Play(toneShort, 0, false, false, origin, 1.0f, 1.0f);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(audio->IsPlaying(id));
    // The short tone is still sounding after 0.25 s and over by 0.35 s. An update drops only
    // channels that have ended, so the first one keeps the id and the second removes it.
    Render(0.25);
    audio->UpdateAPI();
    EXPECT_TRUE(audio->IsPlaying(id));
    EXPECT_TRUE(audio->channels.contains(id));
    Render(0.1);
    EXPECT_FALSE(audio->IsPlaying(id));
    audio->UpdateAPI();
    EXPECT_FALSE(audio->channels.contains(id));
    EXPECT_FALSE(audio->IsPlaying(id));
}

TEST_F(AudioEngineTest, MissingFileReturnsMinusOneWithoutUsingAnId)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(audio->Play(soundDir + "missing.ogg", 0, false, false, origin, 1.0f, 1.0f), -1);
    EXPECT_EQ(audio->Play("", 1, false, true, origin, 1.0f, 1.0f), -1);
    // Each failed play prints one line. The failed path is not kept in sounds, and the next good
    // play still gets id 0.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "AUDIO ERROR: 1\nAUDIO ERROR: 1\n");
    EXPECT_FALSE(audio->sounds.contains(soundDir + "missing.ogg"));
    EXPECT_EQ(audio->Play(toneShort, 0, false, false, origin, 1.0f, 1.0f), 0);
}

TEST_F(AudioEngineTest, UnknownGroupUsesAnIdThatIsNeverTracked)
{
    // Both values lie outside the groups 0 to 3. Each play uses up an id without adding a channel,
    // so ids 0 and 1 are gone and the valid play below gets 2.
    for (const int group : {7, -1}) {
        SCOPED_TRACE(group);
        const int id = audio->Play(toneShort, group, false, false, origin, 1.0f, 1.0f);
        EXPECT_GE(id, 0);
        EXPECT_FALSE(audio->IsPlaying(id));
        EXPECT_TRUE(audio->channels.empty());
        EXPECT_EQ(Heard(), 0.0f);
    }
    EXPECT_EQ(audio->Play(toneShort, 0, false, false, origin, 1.0f, 1.0f), 2);
}

TEST_F(AudioEngineTest, TheFirstLoadDecidesTheModeOfEveryLaterPlay)
{
    // First loaded 2D and looping: later played as 3D one-shot far away, it
    // is still 2D (full level, position refused) but plays only once.
    audio->Play(toneShort, 1, false, true, origin, 1.0f, 1.0f);
    audio->StopAll();
    testing::internal::CaptureStdout();
    const int later = audio->Play(toneShort, 0, true, false, {0.0f, 0.0f, -50.0f}, 1.0f, 1.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "AUDIO ERROR: 4\nAUDIO ERROR: 4\n");
    EXPECT_NEAR(Heard(), toneRms, toneRms * 0.03f);
    // With the 0.13 s spent in Heard this makes 0.38 s, past the end of the short tone; a loop
    // would still be playing.
    Render(0.25);
    EXPECT_FALSE(audio->IsPlaying(later));

    // First loaded as a one-shot: asking for a loop later still plays once.
    audio->Play(toneMono, 0, false, false, origin, 1.0f, 1.0f);
    audio->StopAll();
    const int loop = audio->Play(toneMono, 1, false, true, origin, 1.0f, 1.0f);
    // Just longer than the tone's one second, so only a real loop would survive it.
    Render(1.05);
    EXPECT_FALSE(audio->IsPlaying(loop));
}

TEST_F(AudioEngineTest, ThreeDimensionalPlaysFadeWithDistanceFromTheListener)
{
    // At 0.05 units the sound is inside the minimum distance of 0.1, where it is not yet
    // attenuated, so this level serves as the reference.
    const int id = audio->Play(toneStereo, 0, true, true, {0.0f, 0.0f, -0.05f}, 1.0f, 1.0f);
    const float near = Heard();
    ASSERT_GT(near, 0.05f);
    // Minimum distance 0.1: ten units away is a hundredth.
    EXPECT_EQ(audio->SetListenerPosition(0.0f, 0.0f, 9.95f), Platform::SoundResult::Ok);
    // From z = -0.05 to 9.95 is 10 units, and 0.1 / 10 = 0.01.
    EXPECT_NEAR(Heard(), near * 0.01f, near * 0.001f);
    // Beyond the maximum distance of 100 it fades no further.
    audio->SetListenerPosition(0.0f, 0.0f, 500.0f);
    // The distance is held at 100, so the factor is 0.1 / 100 = 0.001.
    EXPECT_NEAR(Heard(), near * 0.001f, near * 0.0002f);
    EXPECT_TRUE(audio->IsPlaying(id));
}

TEST_F(AudioEngineTest, StopsByGroupAllAndWhenPlayStops)
{
    const int sfx = PlayTone(0);
    const int ui = PlayTone(2);
    audio->StopGameplaySfx();
    EXPECT_FALSE(audio->IsPlaying(sfx));
    EXPECT_TRUE(audio->IsPlaying(ui));
    audio->StopAll();
    EXPECT_FALSE(audio->IsPlaying(ui));

    const int loop = PlayTone(1);
    // Ending play mode has to silence loops too, since they would never end by themselves.
    PlayMode::GetInstance()->StopPlay(false);
    EXPECT_FALSE(audio->IsPlaying(loop));
}

TEST_F(AudioEngineTest, ChannelOperationsActOnTrackedChannelsOnly)
{
    const int id = PlayTone(1);
    audio->PauseChannel(id);
    EXPECT_EQ(Heard(), 0.0f);
    EXPECT_TRUE(audio->IsPlaying(id));
    audio->ResumeChannel(id);
    EXPECT_NEAR(Heard(), toneRms, toneRms * 0.03f);

    testing::internal::CaptureStdout();
    // Neither -1, the id of a failed play, nor an id that was not handed out may reach the sound
    // system, which would print an error.
    for (const int untracked : {-1, 42}) {
        audio->PauseChannel(untracked);
        audio->ResumeChannel(untracked);
        audio->StopChannel(untracked);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    audio->StopChannel(id);
    EXPECT_FALSE(audio->IsPlaying(id));
    EXPECT_EQ(Heard(), 0.0f);
}

TEST(AudioEngineLifecycle, RunsInTheEnginePhasesOnTheSilentDevice)
{
    double now = 5.0;
    AudioEngine* audio = AudioEngine::GetInstance();
    audio->soundOptions.output = SoundOutput::Silent;
    // The clock reads now by reference, so adding to the variable moves the device's time without
    // any waiting. The variable must outlive the sound system.
    audio->soundOptions.clock = [&] { return now; };
    SystemsHandler* systems = SystemsHandler::GetInstance();
    ASSERT_TRUE(systems->RunInit());
    ASSERT_NE(audio->soundSystem, nullptr);
    EXPECT_EQ(audio->maxChannels, 200);
    EXPECT_EQ(audio->channelGroups.size(), 4u);

    const int id = audio->Play(toneShort, 2, false, false, origin, 1.0f, 1.0f);
    // After 0.2 s the short tone is still running; after 0.4 s it is over.
    now += 0.2;
    systems->RunUpdate();
    EXPECT_TRUE(audio->IsPlaying(id));
    now += 0.2;
    systems->RunUpdate();
    EXPECT_FALSE(audio->IsPlaying(id));
    systems->RunUpdate();
    EXPECT_TRUE(audio->channels.empty());

    systems->RunFree();
    EXPECT_EQ(audio->soundSystem, nullptr);
    // Once freed, the engine must still accept calls: Play fails with -1, update and stop do
    // nothing harmful, and a volume is stored even though no device can apply it.
    EXPECT_EQ(audio->Play(toneShort, 0, false, false, origin, 1.0f, 1.0f), -1);
    audio->UpdateAPI();
    audio->StopAll();
    audio->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(audio->masterVolume, 0.5f);
    DestroySingletons();
}

}  // namespace
