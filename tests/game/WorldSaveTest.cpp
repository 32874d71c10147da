// A game written out and read back, and texts that must be refused.

#include <gtest/gtest.h>

#include <string>

#include "world/GameWorld.h"
#include "world/WorldSave.h"

namespace {

void Played(GameWorld& world)
{
    world.settings.hardMode = true;
    world.phase.hardMode = true;
    world.phase.tutorial = false;
    world.playSeconds = 321.5f;
    world.random.Seed(77);
    for (int i = 0; i < 5; ++i) {
        world.random.Next();
    }
}

}  // namespace

TEST(WorldSave, AWrittenWorldReadsBackAndGoesOnTheSame)
{
    GameWorld original;
    Played(original);
    GameWorld restored;
    ASSERT_EQ(WorldSave::Read(WorldSave::Write(original), restored), "");
    EXPECT_TRUE(restored.settings.hardMode);
    EXPECT_TRUE(restored.phase.hardMode);
    EXPECT_FALSE(restored.phase.tutorial);
    EXPECT_FLOAT_EQ(restored.playSeconds, 321.5f);
    EXPECT_EQ(restored.random, original.random);
    EXPECT_EQ(restored.random.Next(), original.random.Next());

    WorldSave::Summary summary;
    ASSERT_EQ(WorldSave::ReadSummary(WorldSave::Write(original), summary), "");
    EXPECT_TRUE(summary.hardMode);
    EXPECT_DOUBLE_EQ(summary.playSeconds, 321.5);
}

TEST(WorldSave, DamagedOrForeignTextsAreRefusedAndLeaveTheWorldAlone)
{
    GameWorld original;
    Played(original);
    const std::string good = WorldSave::Write(original);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"not an object", "[1,2,3]"},
        {"no version", replaced("\"Version\":1,", "")},
        {"newer format", replaced("\"Version\":1", "\"Version\":2")},
        {"older format", replaced("\"Version\":1", "\"Version\":0")},
        {"difficulty not a flag", replaced("\"HardMode\":true", "\"HardMode\":1")},
        {"negative play time", replaced("\"PlaySeconds\":321.5", "\"PlaySeconds\":-4")},
        {"absurd play time", replaced("\"PlaySeconds\":321.5", "\"PlaySeconds\":1e12")},
        {"random state cut", replaced("\"Random\":\"", "\"Random\":\"12 ")},
        {"random state not text", replaced("\"Random\":\"", "\"Random\":5,\"x\":\"")},
    };
    for (const auto& c : cases) {
        GameWorld world;
        world.playSeconds = 9.0f;
        const std::string why = WorldSave::Read(c.text, world);
        EXPECT_NE(why, "") << c.what;
        EXPECT_FLOAT_EQ(world.playSeconds, 9.0f) << c.what;
        EXPECT_FALSE(world.settings.hardMode) << c.what;
    }
}
