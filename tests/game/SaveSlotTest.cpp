// The saved game on disk: written and read back, damaged saves set aside
// with a reason and the backup taken in their place, a finished game
// leaving nothing behind, and when the autosave clock runs.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "save/AutosaveClock.h"
#include "save/PlayTime.h"
#include "save/SaveSlot.h"
#include "world/GamePhase.h"
#include "world/GameWorld.h"
#include "world/WorldSave.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own process, so saves from two test programs running at
// once can't meet. The tests plant or read files directly with Put and Contents and let SaveSlot
// work on the same folder, which makes the disk the common ground between the two sides.
class SaveSlotTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("save_slot_" + std::to_string(::getpid()));
        // Clearing first matters when an earlier run with the same process id died before
        // TearDown; a leftover save.json would break tests that expect an empty folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    SaveSlot Slot() const { return SaveSlot(folder.string() + "/"); }
    fs::path FileNamed(const char* name) const { return folder / name; }

    // Binary mode keeps the bytes exactly as given, which the size and content comparisons rely
    // on. The stream is a temporary, so it is flushed and closed at the end of the statement,
    // before a slot reads the file.
    void Put(const char* name, const std::string& text) const
    {
        std::ofstream(FileNamed(name), std::ios::binary) << text;
    }
    // A file that can't be opened yields an empty string rather than a failure, so comparing
    // against non-empty text also proves that the file is there.
    std::string Contents(const char* name) const
    {
        std::ifstream in(FileNamed(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Builds save text without touching the disk. The fixed seed makes two calls with the same
    // arguments comparable, and the backup test counts on that when it calls this again to check
    // that save.bak.json is unchanged.
    static std::string GameAt(float seconds, bool hard)
    {
        GameWorld world;
        world.health.Begin();
        world.settings.hardMode = hard;
        world.playSeconds = seconds;
        world.random.Seed(5);
        return WorldSave::Write(world);
    }

    fs::path folder;
};

}  // namespace

TEST_F(SaveSlotTest, ASavedGameIsOfferedAndLoadsIntoTheWorld)
{
    SaveSlot slot = Slot();
    WorldSave::Summary summary;
    std::string problem;
    EXPECT_FALSE(slot.Exists());
    // An absent save is not a problem to report: Offer returns false and leaves the reason empty,
    // while Load, asked for a game that isn't there, must answer with a reason.
    EXPECT_FALSE(slot.Offer(summary, problem));
    EXPECT_EQ(problem, "");
    GameWorld fresh;
    EXPECT_NE(slot.Load(fresh), "") << "nothing to load";

    GameWorld played;
    played.health.Begin();
    played.settings.hardMode = true;
    played.phase.hardMode = true;
    // A whole number of seconds is exact in both float and double, so the summary's double can be
    // compared with it directly.
    played.playSeconds = 754.0f;
    ASSERT_TRUE(slot.Save(played));
    ASSERT_TRUE(slot.Exists());
    ASSERT_TRUE(slot.Offer(summary, problem)) << problem;
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(summary.hardMode);
    EXPECT_DOUBLE_EQ(summary.playSeconds, 754.0);

    GameWorld loaded;
    // Load returns the reason for failing, so an empty string means success.
    ASSERT_EQ(slot.Load(loaded), "");
    EXPECT_TRUE(loaded.settings.hardMode);
    EXPECT_FLOAT_EQ(loaded.playSeconds, 754.0f);
    EXPECT_EQ(Contents("save.json"), WorldSave::Write(played)) << "offering the save left it in place";
}

TEST_F(SaveSlotTest, ABadSaveIsSetAsideWithAReasonAndNeverReachesTheWorld)
{
    const std::string good = GameAt(100.0f, false);
    std::string outOfRange = good;
    // Swaps the first "100" in the text for "-100", so the play time given to GameAt must be the
    // first place those digits occur. If they were absent, find would return npos and replace
    // would throw.
    outOfRange.replace(outOfRange.find("100"), 3, "-100");
    std::string wrongVersion = good;
    // 11 is the length of "Version":1 with its quotes and colon; the text after it stays as it
    // was, leaving the version as the one difference.
    wrongVersion.replace(wrongVersion.find("\"Version\":1"), 11, "\"Version\":99");
    // Each case spoils the save in another way. The oversized one is a single byte above
    // KeptFile::maxBytes, so it tests the limit itself.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"not JSON", "this is no saved game"},
        {"a newer format", wrongVersion},
        {"a play time out of range", outOfRange},
        {"empty", ""},
        {"larger than any save", std::string(static_cast<std::size_t>(Vantric::KeptFile::maxBytes) + 1, ' ')},
    };
    ASSERT_NE(wrongVersion, good);
    ASSERT_NE(outOfRange, good);
    for (const auto& c : cases) {
        // Start over for each case, because the previous one left its save.bad.json behind and
        // that could pass for this case's file.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Put("save.json", c.text);
        SaveSlot slot = Slot();
        GameWorld world;
        // A marker value that none of the damaged texts contains. If Load wrote into the world
        // before it had finished checking, this would change.
        world.playSeconds = 9.0f;
        const std::string why = slot.Load(world);
        EXPECT_NE(why, "") << c.what;
        EXPECT_FLOAT_EQ(world.playSeconds, 9.0f) << c.what << ": the world was touched";
        EXPECT_FALSE(fs::exists(FileNamed("save.json"))) << c.what;
        // Comparing sizes shows that even the oversized file is moved aside in full, not cut at
        // the limit.
        EXPECT_EQ(fs::file_size(FileNamed("save.bad.json")), c.text.size()) << c.what << ": not kept aside whole";

        // The menu finds nothing left to continue and no new problem.
        WorldSave::Summary summary;
        std::string problem;
        EXPECT_FALSE(slot.Offer(summary, problem)) << c.what;
        EXPECT_EQ(problem, "") << c.what;
    }
}

TEST_F(SaveSlotTest, TheBackupIsOfferedAndLoadedWhenTheSaveDoesNotRead)
{
    Put("save.bak.json", GameAt(61.0f, true));
    // JSON cut off after a key, as from a write that stopped halfway, so the fallback to the
    // backup starts from a parse failure.
    Put("save.json", "{\"Version\":1,\"HardMode\":");
    SaveSlot slot = Slot();
    WorldSave::Summary summary;
    std::string problem;
    // Success and a reason come together here: true because the backup can be played, and a
    // non-empty problem because the newer save was lost.
    ASSERT_TRUE(slot.Offer(summary, problem)) << problem;
    EXPECT_NE(problem, "") << "the player is told the save could not be read";
    EXPECT_TRUE(summary.hardMode);
    EXPECT_DOUBLE_EQ(summary.playSeconds, 61.0);
    EXPECT_EQ(Contents("save.bad.json"), "{\"Version\":1,\"HardMode\":");

    GameWorld world;
    // Offer has already moved the bad file away, so Load goes to the backup and has nothing left
    // to complain about.
    ASSERT_EQ(slot.Load(world), "");
    EXPECT_FLOAT_EQ(world.playSeconds, 61.0f);

    // Played on and saved: the new save is in place, the backup kept.
    world.playSeconds = 200.0f;
    // There is no save.json at this point to turn into a backup, so the good backup must survive
    // this save untouched.
    ASSERT_TRUE(slot.Save(world));
    EXPECT_EQ(Contents("save.json"), WorldSave::Write(world));
    EXPECT_EQ(Contents("save.bak.json"), GameAt(61.0f, true));
}

TEST_F(SaveSlotTest, ABadSaveWithABadBackupOffersNothingAndSaysWhy)
{
    // Both texts are valid JSON but fail for different reasons, an array instead of an object and
    // an object without a version, so the message tells which file it came from.
    Put("save.json", "[]");
    Put("save.bak.json", "{}");
    SaveSlot slot = Slot();
    WorldSave::Summary summary;
    std::string problem;
    EXPECT_FALSE(slot.Offer(summary, problem));
    // With both files bad, the reason reported is that of the main save, not of the backup tried
    // after it.
    EXPECT_EQ(problem, "not a JSON object");
    GameWorld world;
    EXPECT_EQ(slot.Load(world), "no format version") << "with the save aside, the backup's own reason";
    EXPECT_TRUE(fs::exists(FileNamed("save.bak.json"))) << "a backup is never deleted for being unreadable";
}

TEST_F(SaveSlotTest, AFinishedGameLeavesNoSave)
{
    SaveSlot slot = Slot();
    GameWorld world;
    world.health.Begin();
    ASSERT_TRUE(slot.Save(world));
    // Saved twice so that a backup exists too, and Remove has both files to delete.
    ASSERT_TRUE(slot.Save(world));
    ASSERT_TRUE(fs::exists(FileNamed("save.bak.json")));
    slot.Remove();
    EXPECT_FALSE(slot.Exists());
    EXPECT_FALSE(fs::exists(FileNamed("save.json")));
    EXPECT_FALSE(fs::exists(FileNamed("save.bak.json")));
}

TEST(AutosaveClock, CountsOnlyRealPlay)
{
    // Starts from a default phase and changes one flag, so each refused case has a single cause.
    // The lambdas passed in capture nothing and therefore convert to the plain function pointer.
    const auto phaseWith = [](void (*set)(GamePhase&)) {
        GamePhase phase;
        set(phase);
        return phase;
    };
    const struct {
        const char* what;
        GamePhase phase;
        bool counts;
    } cases[] = {
        {"play", GamePhase{}, true},
        {"paused", phaseWith([](GamePhase& p) { p.paused = true; }), false},
        {"intro or win", phaseWith([](GamePhase& p) { p.cinematic = true; }), false},
        {"tutorial card", phaseWith([](GamePhase& p) { p.tutorialCard = true; }), false},
        {"won", phaseWith([](GamePhase& p) { p.won = true; }), false},
        {"lost", phaseWith([](GamePhase& p) { p.lost = true; }), false},
    };
    for (const auto& c : cases) {
        AutosaveClock clock;
        int saves = 0;
        // Five minutes of passes at 60 a second.
        for (int pass = 0; pass < 5 * 60 * 60; ++pass) {
            // 18000 passes make 300 seconds. A save falls due at about 120 and 240 seconds, giving
            // 2, and the 60 seconds left over keep the rounding of 1/60 from changing the count.
            saves += clock.Tick(1.0f / 60.0f, c.phase) ? 1 : 0;
        }
        EXPECT_EQ(saves, c.counts ? 2 : 0) << c.what;
    }
}

TEST(AutosaveClock, PausesHoldTheCountAndAnOtherSaveRestartsIt)
{
    GamePhase play;
    GamePhase paused;
    paused.paused = true;
    AutosaveClock clock;
    EXPECT_FALSE(clock.Tick(100.0f, play));
    // A long pause adds nothing and clears nothing: the count stays at 100, so 20 more seconds of
    // play reach 120 exactly, which is already enough to be due.
    EXPECT_FALSE(clock.Tick(500.0f, paused));
    EXPECT_FLOAT_EQ(clock.Counted(), 100.0f);
    EXPECT_TRUE(clock.Tick(20.0f, play)) << "due after 120 s of play";
    EXPECT_FLOAT_EQ(clock.Counted(), 0.0f);
    EXPECT_FALSE(clock.Tick(119.0f, play));
    // Without the restart the next tick would bring the count to 238 and be due. With it, counting
    // begins again at 0, so 119 is short and one more second makes 120.
    clock.Restart();
    EXPECT_FALSE(clock.Tick(119.0f, play)) << "an objective's save put the next one two minutes off";
    EXPECT_TRUE(clock.Tick(1.0f, play));
}

TEST(PlayTime, ReadsAsMinutesAndSecondsThenHours)
{
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded (9.9 reads 00:09), and negative times read as zero. Hours
    // appear from 3600 on, without a leading zero: 3725 is 3600 + 2 * 60 + 5, so 1:02:05.
    for (const Case& c : {Case{0.0f, "00:00"}, Case{9.9f, "00:09"}, Case{59.0f, "00:59"}, Case{60.0f, "01:00"},
                          Case{599.0f, "09:59"}, Case{3599.0f, "59:59"}, Case{3600.0f, "1:00:00"},
                          Case{3725.0f, "1:02:05"}, Case{-3.0f, "00:00"}}) {
        EXPECT_EQ(PlayTime::Format(c.seconds), c.text) << c.seconds;
    }
}
