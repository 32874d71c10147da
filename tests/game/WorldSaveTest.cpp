// A game written out and read back, and texts that must be refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/GameWorld.h"
#include "world/RoomGrid.h"
#include "world/RoomId.h"
#include "world/WorldSave.h"

namespace {

// Fills a world with distinctive values, so a field lost on the way through the text shows up in
// the comparisons. The state must also satisfy the reader's checks: the first test expects it to
// load, and the second damages one thing at a time in its text. The refusal cases search for these
// values as they are written out, so changing 321.5f here, for example, breaks both play time
// cases until their search text changes too.
void Played(GameWorld& world)
{
    world.settings.hardMode = true;
    world.phase.hardMode = true;
    world.phase.tutorial = false;
    world.playSeconds = 321.5f;
    // Five draws after seeding put the generator in mid-sequence, so a reader that merely seeded
    // it with 77 again would not reproduce the state.
    world.random.Seed(77);
    for (int i = 0; i < 5; ++i) {
        world.random.Next();
    }
    world.economy.cleaningTotal = 4.5f;
    world.economy.spawnTotal = 12.25f;
    PotHealth& health = world.health;
    health.infection = 61.5f;
    health.infectionRate = 7.5f;
    health.nextThreshold = 40.0f;
    health.spawnProgress = 99.5f;
    health.tickTimer = 0.25f;
    health.floorOpen = {true, true, true, false, false};
    health.inBand = {false, true, true};
    health.deathTimer = {0.0f, 0.0f, 12.5f, 0.0f, 0.0f};
    world.objectives.step = 5;
    world.objectives.lockFarm = world.objectives.lockHospital = false;
    world.objectives.adjacencyCount = 3;
    world.objectives.adjacencyPending = true;
    RoomRecord& farm = world.rooms.Record(RoomId::At(2, 3));
    farm.type = RoomGrid::Farm;
    farm.twoWorkers = true;
    farm.buildState = RoomRecord::Complete;
    farm.growth = 1.0f;
    farm.workers = 2;
    farm.juiced = true;
    farm.output = 3.75f;
    // Two places are taken, in step with workers = 2 above. The farm is the one room given two
    // workers here, so the case that searches for that count and makes it 3 hits this record.
    world.rooms.Places(RoomId::At(2, 3)).taken = {false, true, true, false};
    RoomRecord& growing = world.rooms.Record(RoomId::At(3, 1));
    growing.type = RoomGrid::Hammock;
    growing.twoWorkers = false;
    growing.buildState = RoomRecord::Growing;
    growing.growth = 0.375f;
    growing.neighbourCounts = {1, 0, 2};
    world.rooms.Places(RoomId::At(3, 1)).taken = {true, false, false, false};
    world.rooms.fairyRooms = {7, 12};
    // Room 16 is kept out of fairyRooms. The case that turns 16 into 12 makes the two lists
    // overlap and expects a refusal for it.
    world.rooms.rockRooms = {16};
    world.rooms.blockersChosen = true;
    world.economy.hospitalVal = 6.0f;

    PotFrulets& frulets = world.frulets;
    frulets.names = {"Burdock", "Leek", "Tater"};
    // Rows 0 and 1 of names belong to the two living Frulets below, and 2 is the last valid index
    // of the three names. One more, 3, is the refused case.
    frulets.nextName = 2;
    // The free slots are out of numeric order on purpose of the comparison: a list sorted during
    // the round trip would come back as 2, 4, 5. Slots 0 and 3 must stay out of it because living
    // Frulets occupy them.
    frulets.freeSlots = {4, 2, 5};
    FruletRecord& worker = frulets.slots[3];
    worker.fruletName = "Leek";
    worker.alive = true;
    worker.listIndex = 1;
    worker.state = FruletRecord::Work;
    worker.room = RoomId::At(2, 3).key;
    worker.workKind = RoomGrid::Farm;
    worker.currentNode = 41;
    worker.infectionStage = 2;
    worker.deathCounter = 7;
    worker.boostTimer = 1.5f;
    worker.position = {0.5f, 1.75f, -0.25f};
    FruletRecord& walker = frulets.slots[0];
    walker.fruletName = "Burdock";
    walker.alive = true;
    walker.listIndex = 0;
    // A Frulet caught in the middle of a walk, with its follow-up state and build type set. Its
    // path lists the target node 30 first, while the next node, 13, is held outside the path.
    walker.state = FruletRecord::Walk;
    walker.nextState = FruletRecord::Build;
    walker.room = RoomId::At(3, 1).key;
    walker.buildType = RoomGrid::Hammock;
    walker.currentNode = 12;
    walker.nextNode = 13;
    walker.targetNode = 30;
    walker.path = {30, 22, 14};
    // Unlike 321.5 or 0.375, 1.15 has no exact binary form, so the text needs enough digits to
    // give back the same float.
    walker.moveSpeed = 1.15f;
    walker.yaw = 2.5f;
}

}  // namespace

TEST(WorldSave, AWrittenWorldReadsBackAndGoesOnTheSame)
{
    GameWorld original;
    Played(original);
    GameWorld restored;
    // ASSERT ends the test here if the text is refused, since comparing a world that was not
    // loaded would only bury the reason under further failures.
    ASSERT_EQ(WorldSave::Read(WorldSave::Write(original), restored), "");
    EXPECT_TRUE(restored.settings.hardMode);
    EXPECT_TRUE(restored.phase.hardMode);
    EXPECT_FALSE(restored.phase.tutorial);
    EXPECT_FLOAT_EQ(restored.playSeconds, 321.5f);
    EXPECT_EQ(restored.random, original.random);
    EXPECT_EQ(restored.economy, original.economy);
    EXPECT_EQ(restored.health, original.health);
    EXPECT_EQ(restored.objectives, original.objectives);
    EXPECT_EQ(restored.rooms, original.rooms);
    EXPECT_EQ(restored.frulets, original.frulets);
    // Living gives slot numbers in ascending order, although Played fills slot 3 before slot 0.
    EXPECT_EQ(restored.frulets.Living(), (std::vector<int>{0, 3}));
    // Equal state is not the whole promise: the next number drawn must match as well, so a loaded
    // game continues with the same random sequence.
    EXPECT_EQ(restored.random.Next(), original.random.Next());

    WorldSave::Summary summary;
    ASSERT_EQ(WorldSave::ReadSummary(WorldSave::Write(original), summary), "");
    EXPECT_TRUE(summary.hardMode);
    // 321.5 is exact both as a float and as a double, so widening the stored play time adds no
    // rounding error to this comparison.
    EXPECT_DOUBLE_EQ(summary.playSeconds, 321.5);
}

// Each case gets a fresh world and must both give a reason and leave that world as it was. The
// checks use EXPECT with the case's label, so one failing case does not hide the ones after it.
TEST(WorldSave, DamagedOrForeignTextsAreRefusedAndLeaveTheWorldAlone)
{
    GameWorld original;
    Played(original);
    const std::string good = WorldSave::Write(original);
    // Replaces the first match only, so a search text that fits several records damages the
    // earliest one. A text that is not found is reported with its pattern, and replace then throws
    // on npos; a change in the written format therefore cannot leave a case testing undamaged
    // text. EXPECT is needed because ASSERT cannot be used in a lambda that returns a value.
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
        {"infection missing", replaced("\"Infection\":{", "\"Infected\":{")},
        {"meter past full", replaced("\"SpawnProgress\":99.5", "\"SpawnProgress\":250")},
        {"first floor closed", replaced("\"FloorsOpen\":[true,true", "\"FloorsOpen\":[true,false")},
        {"too few floors", replaced("\"FloorsOpen\":[true,true,true,false,false]", "\"FloorsOpen\":[true,true]")},
        {"a death mark too long", replaced("\"DeathTimers\":[0.0,0.0,12.5", "\"DeathTimers\":[0.0,0.0,1e9")},
        {"step out of the chain", replaced("\"Step\":5", "\"Step\":99")},
        {"a worker in an empty room", replaced("\"Type\":5,\"BuildState\":0,\"Growth\":0.0,\"Workers\":0", "\"Type\":5,\"BuildState\":0,\"Growth\":0.0,\"Workers\":1")},
        {"a built room of no type", replaced("\"Type\":1,\"BuildState\":2", "\"Type\":5,\"BuildState\":2")},
        {"three workers in a farm", replaced("\"Workers\":2", "\"Workers\":3")},
        {"a room without its type", replaced("{\"Type\":5,", "{\"Gone\":5,")},
        {"a rock on the first floor", replaced("\"RockRooms\":[16]", "\"RockRooms\":[2]")},
        {"a rock in a fairy room", replaced("\"RockRooms\":[16]", "\"RockRooms\":[12]")},
        {"a lock not a flag", replaced("\"Locked\":[false", "\"Locked\":[\"no\"")},
        {"a living Frulet's slot also free", replaced("\"FreeSlots\":[4,2,5]", "\"FreeSlots\":[4,3,5]")},
        {"a slot free twice", replaced("\"FreeSlots\":[4,2,5]", "\"FreeSlots\":[4,4,5]")},
        {"one Frulet listed twice", replaced("\"Slot\":3", "\"Slot\":0")},
        {"two Frulets on one list row", replaced("\"ListIndex\":1", "\"ListIndex\":0")},
        {"a list row past the list", replaced("\"ListIndex\":1", "\"ListIndex\":7")},
        {"a slot past the pool", replaced("\"Slot\":3", "\"Slot\":30")},
        {"a fourth infection stage", replaced("\"Stage\":2", "\"Stage\":4")},
        {"an unknown state", replaced("\"State\":4", "\"State\":12")},
        {"a worker in no room", replaced("\"Room\":7", "\"Room\":0")},
        {"a room past the pot", replaced("\"Room\":7", "\"Room\":17")},
        {"a path through no node", replaced("\"Path\":[30,22,14]", "\"Path\":[30,-2,14]")},
        {"a Frulet far outside the pot", replaced("\"Position\":[0.5", "\"Position\":[1e9")},
        {"a name that is no text", replaced("\"Name\":\"Leek\"", "\"Name\":5")},
        {"the next name past the list", replaced("\"NextName\":2", "\"NextName\":3")},
        {"no Frulets", replaced("\"Frulets\":{", "\"Frolics\":{")},
    };
    for (const auto& c : cases) {
        GameWorld world;
        // A marker that differs from the saved 321.5, so overwriting the play time with the loaded
        // value is noticed.
        world.playSeconds = 9.0f;
        const PotHealth health = world.health;
        const std::string why = WorldSave::Read(c.text, world);
        EXPECT_NE(why, "") << c.what;
        EXPECT_FLOAT_EQ(world.playSeconds, 9.0f) << c.what;
        // Played sets hardMode, so a reader that filled the world while still parsing would leave
        // true here when the damage comes later in the text.
        EXPECT_FALSE(world.settings.hardMode) << c.what;
        EXPECT_EQ(world.health, health) << c.what;
        EXPECT_EQ(world.objectives, ObjectiveChain{}) << c.what;
        EXPECT_EQ(world.frulets, PotFrulets{}) << c.what;
    }
}
