/*
 * Tests the audio source component in two halves. The first covers its data: JSON writing and
 * reading, the version gate, and how sound paths are cut to a form relative to the sounds folder
 * and joined to it again. The second, on a fixture that adds a loopback engine, covers how the
 * component maps clip names to files and which channel it remembers. Both halves depend on the
 * clips map from name to full path, and each test ends by destroying the singletons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AudioLevels.h"
#include "audio/AudioEngine.h"
#include "audio/AudioSource.h"
#include "core/JSONFile.h"
#include "core/SingletonMem.h"
#include "scene/SceneManager.h"
#include "platform/Paths.h"

using namespace Vantric;
using namespace Vantric::Testing;

namespace {

constexpr glm::vec3 origin{0.0f};
const std::string sounds = Paths::DataPath("Sounds/");

// Serialize writes only the members, so the caller has to open and close the object around it.
std::string Write(AudioSource& source)
{
    JSONWriter writer;
    writer->StartObject();
    source.Serialize(*writer);
    writer->EndObject();
    return writer.Text();
}

void Read(AudioSource& source, const std::string& text)
{
    auto file = ParseJSONString(text);
    source.Deserialize(file->Root());
}

class AudioSourceTest : public ::testing::Test {
protected:
    void TearDown() override { DestroySingletons(); }
};

TEST_F(AudioSourceTest, WrittenAndReadBackReproducesClipsAndSettings)
{
    AudioSource written;
    // One clip in a subfolder, one directly in the sounds folder, and one with no path, which is
    // written but lost on reading.
    written.clips = {{"test_tone.ogg", soundDir + "test_tone.ogg"},
                     {"b.ogg", sounds + "b.ogg"},
                     {"unknown.ogg", ""}};
    written.clipName = "test_tone.ogg";
    written.clipPath = soundDir + "test_tone.ogg";
    written.is3D = true;
    written.playOnAwake = true;
    written.loop = true;
    written.mute = true;
    written.pitch = 1.25f;
    written.volume = 0.4f;
    // A channel id has meaning only while the engine runs. This one must not come back: the source
    // read below has -1.
    written.channelId = 12;

    const std::string text = Write(written);
    // The version is the float 1.1 widened to double, hence the long digits. Names and paths go
    // into two parallel arrays in the map's sorted order, so "b.ogg" comes first although it was
    // added second.
    EXPECT_NE(text.find("{\"Version\":1.100000023841858,\"filename_short_path\":\"test_tone.ogg\","
                        "\"filename_full_path\":\"_Engine/test_tone.ogg\","
                        "\"listOfFilename_key\":[\"b.ogg\",\"test_tone.ogg\",\"unknown.ogg\"],"
                        "\"listOfFilename_value\":[\"b.ogg\",\"_Engine/test_tone.ogg\",\"\"],"
                        "\"bIs3D\":true,\"bPlayOnAwake\":true,\"bLoop\":true,\"bMute\":true,"),
              std::string::npos)
        << text;

    AudioSource read;
    Read(read, text);
    // The entry without a path is gone.
    EXPECT_EQ(read.clips, (std::map<std::string, std::string>{{"test_tone.ogg", soundDir + "test_tone.ogg"},
                                                              {"b.ogg", sounds + "b.ogg"}}));
    EXPECT_EQ(read.clipName, written.clipName);
    EXPECT_EQ(read.clipPath, written.clipPath);
    EXPECT_EQ(read.is3D, true);
    EXPECT_EQ(read.playOnAwake, true);
    EXPECT_EQ(read.loop, true);
    EXPECT_EQ(read.mute, true);
    EXPECT_FLOAT_EQ(read.pitch, 1.25f);
    EXPECT_FLOAT_EQ(read.volume, 0.4f);
    EXPECT_EQ(read.channelId, -1);
    // With the lost entry removed from the original as well, both sources must write identical
    // text.
    written.clips.erase("unknown.ogg");
    EXPECT_EQ(Write(read), Write(written));
}

TEST_F(AudioSourceTest, OnlyVersionOnePointOneOrLaterIsRead)
{
    // The body has no opening brace; the loop puts the brace and the version in front of it.
    const std::string body = R"("filename_short_path":"a.ogg","filename_full_path":"a.ogg",)"
                             R"("listOfFilename_key":["a.ogg"],"listOfFilename_value":["a.ogg"],)"
                             R"("bIs3D":true,"pitch":2.0,"volume":0.5})";
    struct Case {
        const char* version;
        bool read;
    };
    // No version counts as too old. The 1.1 case is delicate: as a double, 1.1 is slightly smaller
    // than the float 1.1 (1.10000002), so a comparison that widens the float would reject files of
    // exactly this version.
    for (const Case& c : {Case{"", false}, Case{R"("Version":1.0,)", false}, Case{R"("Version":1.09,)", false},
                          Case{R"("Version":1.1,)", true}, Case{R"("Version":2,)", true}}) {
        SCOPED_TRACE(c.version);
        AudioSource source;
        Read(source, std::string("{") + c.version + body);
        if (c.read) {
            // A stored relative path gets the sounds folder put back in front.
            EXPECT_EQ(source.clipPath, sounds + "a.ogg");
            EXPECT_EQ(source.clips.size(), 1u);
            EXPECT_TRUE(source.is3D);
            EXPECT_FLOAT_EQ(source.pitch, 2.0f);
        } else {
            // A refused version must leave the defaults untouched, not apply some of the fields.
            EXPECT_TRUE(source.clipName.empty());
            EXPECT_TRUE(source.clipPath.empty());
            EXPECT_TRUE(source.clips.empty());
            EXPECT_FALSE(source.is3D);
            EXPECT_FLOAT_EQ(source.pitch, 1.0f);
            EXPECT_FLOAT_EQ(source.volume, 1.0f);
        }
    }
}

TEST_F(AudioSourceTest, KeysWithoutValuesAreDropped)
{
    AudioSource source;
    // Keys and values are paired by position. "b.ogg" has an empty value and "c.ogg" has none at
    // all, so only "a.ogg" survives.
    Read(source, R"({"Version":1.1,"listOfFilename_key":["a.ogg","b.ogg","c.ogg"],)"
                 R"("listOfFilename_value":["x/a.ogg",""]})");
    EXPECT_EQ(source.clips, (std::map<std::string, std::string>{{"a.ogg", sounds + "x/a.ogg"}}));
    // An absent path stays empty and does not turn into the bare sounds folder.
    EXPECT_TRUE(source.clipPath.empty());
}

TEST_F(AudioSourceTest, PathsAreWrittenRelativeToTheSoundsFolder)
{
    struct Case {
        std::string path;
        std::string relative;
    };
    // Three rules are covered: what follows the sounds folder is kept, also for another machine's
    // folder and with backslashes; a path with no such folder shrinks to its file name; the folder
    // itself gives an empty string.
    const Case cases[] = {
        {sounds + "_Engine/test_tone.ogg", "_Engine/test_tone.ogg"},
        {"C:\\Game\\Resources\\Sounds\\click.ogg", "click.ogg"},
        {"", ""},
        {sounds, ""},
        {"/home/me/music/theme.ogg", "theme.ogg"},
        {"C:\\music\\theme.ogg", "theme.ogg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AudioSource::RelativeSoundPath(c.path), c.relative) << c.path;
    }
}

TEST_F(AudioSourceTest, ChosenFilesJoinTheListOnce)
{
    AudioSource source;
    // The chosen file lies in another installation, so only the part after "Sounds/" is kept and
    // joined to this one's folder.
    source.AddClipFromFile("/work/game/Resources/Sounds/_Engine/test_short.ogg");
    EXPECT_EQ(source.clipName, "test_short.ogg");
    EXPECT_EQ(source.clipPath, sounds + "_Engine/test_short.ogg");
    source.AddClipFromFile("C:\\Game\\Resources\\Sounds\\click.ogg");
    EXPECT_EQ(source.clipName, "click.ogg");
    // Clips are keyed by file name alone. The same name from another folder is ignored completely:
    // the stored path stays, and so does the current selection.
    source.AddClipFromFile("/elsewhere/Sounds/other/test_short.ogg");
    EXPECT_EQ(source.clipName, "click.ogg");
    EXPECT_EQ(source.clips.at("test_short.ogg"), sounds + "_Engine/test_short.ogg");
    EXPECT_EQ(source.clips.size(), 2u);
}

TEST_F(AudioSourceTest, IsRegisteredWithTheSceneManager)
{
    SceneManager* scenes = SceneManager::GetInstance();
    // Init has to run first, since it fills the name tables that AddComponent and
    // deserializeByName use.
    scenes->Init();
    auto entity = scenes->CreateEntity("Speaker", false);
    scenes->AddComponent("AudioSource", entity);
    ASSERT_TRUE(entity->HasComponent<AudioSource>());
    EXPECT_EQ(entity->GetComponent<AudioSource>()->name, "AudioSource");
    scenes->deserializeByName.at("AudioSource")(entity, ParseJSONString(R"({"Version":1.1,"bMute":true})")->Root());
    EXPECT_TRUE(entity->GetComponent<AudioSource>()->mute);
}

// Adds a loopback engine and two clips whose names, "tone" and "short", are plain keys and not
// file names.
class AudioSourcePlayTest : public AudioSourceTest {
protected:
    void SetUp() override
    {
        audio = AudioEngine::GetInstance();
        audio->soundOptions.output = Platform::SoundOutput::Loopback;
        audio->Init();
        source.clips = {{"tone", toneMono}, {"short", toneShort}};
    }

    std::vector<float> Render(double seconds)
    {
        std::vector<float> mix(static_cast<std::size_t>(Frames(seconds)) * 2);
        audio->soundSystem->Render(mix.data(), Frames(seconds));
        return mix;
    }

    AudioEngine* audio = nullptr;
    AudioSource source;
};

TEST_F(AudioSourcePlayTest, PlayLoopOnThePausedCurrentClipResumesWithoutRestarting)
{
    source.PlayLoop("tone", false, origin, 1.0f, 1.0f);
    const int id = source.channelId;
    ASSERT_GE(id, 0);
    EXPECT_TRUE(source.loop);
    EXPECT_EQ(source.clipPath, toneMono);
    // Stops 0.1 s before the one-second tone would wrap, so that the wrap can show later whether
    // the position was kept.
    Render(0.9);
    source.Pause();
    EXPECT_EQ(Level(Render(0.1)), 0.0f);

    source.PlayLoop("tone", false, origin, 1.0f, 1.0f);
    EXPECT_EQ(source.channelId, id);
    EXPECT_EQ(audio->channels.size(), 1u);
    // Continuing at 0.9 s, the loop wraps (through its 4 ms edge fades) about
    // 0.1 s later; a restart would have no dip there.
    const std::vector<float> envelope = Envelope(Render(0.2), Frames(0.002));
    // Each window covers 2 ms, so 0.2 s gives 100 of them. The first five, 10 ms, are skipped
    // because a fade-in after resuming would look like the dip.
    const auto dip = std::min_element(envelope.begin() + 5, envelope.end());
    EXPECT_LT(*dip, 0.25f);
    // A wrap 0.1 s in falls near window 50: 50 * 0.002 = 0.1, with five windows of tolerance.
    EXPECT_NEAR((dip - envelope.begin()) * 0.002, 0.1, 0.01);
}

TEST_F(AudioSourcePlayTest, PlayLoopOnAnotherClipReplacesTheLoop)
{
    source.PlayLoop("tone", false, origin, 1.0f, 1.0f);
    const int first = source.channelId;
    source.PlayLoop("short", false, origin, 0.5f, 1.0f);
    EXPECT_FALSE(audio->IsPlaying(first));
    EXPECT_TRUE(audio->IsPlaying(source.channelId));
    EXPECT_NE(source.channelId, first);
    EXPECT_EQ(source.clipName, "short");
    Render(0.03);
    EXPECT_NEAR(Level(Render(0.1)), toneRms * 0.5f, toneRms * 0.03f);
    // It loops.
    Render(0.5);
    EXPECT_TRUE(audio->IsPlaying(source.channelId));

    source.Stop();
    EXPECT_FALSE(audio->IsPlaying(source.channelId));
}

TEST_F(AudioSourcePlayTest, PlayOnceLeavesTheLoopChannelAlone)
{
    source.PlayLoop("tone", false, origin, 1.0f, 1.0f);
    const int loopId = source.channelId;
    source.PlayOnce("short", 2, false, origin, 1.0f, 1.0f);
    EXPECT_FALSE(source.loop);
    EXPECT_EQ(source.clipName, "short");
    EXPECT_EQ(source.clipPath, toneShort);
    // PlayOnce changes the clip and the loop flag but does not store the new sound's id. Pause and
    // Resume below therefore still act on the loop, and the one-shot cannot be reached through the
    // source.
    EXPECT_EQ(source.channelId, loopId);
    EXPECT_EQ(audio->channels.size(), 2u);

    source.Pause();
    bool paused = false;
    // The sound system is asked directly because IsPlaying is true for paused channels as well.
    audio->soundSystem->GetChannelPaused(audio->channels.at(loopId), paused);
    EXPECT_TRUE(paused);
    source.Resume();
    audio->soundSystem->GetChannelPaused(audio->channels.at(loopId), paused);
    EXPECT_FALSE(paused);
}

TEST_F(AudioSourcePlayTest, UnknownClipPlaysNothingAndJoinsTheListEmpty)
{
    testing::internal::CaptureStdout();
    source.PlayLoop("nope", false, origin, 1.0f, 1.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "AUDIO ERROR: 1\n");
    EXPECT_EQ(source.channelId, -1);
    // The lookup by name inserts an empty path for the unknown clip. The engine then refuses that
    // path, which gives the error line and the id -1.
    EXPECT_EQ(source.clips.at("nope"), "");
    EXPECT_EQ(Level(Render(0.05)), 0.0f);
}

}  // namespace
