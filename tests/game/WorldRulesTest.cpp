// The pot's rules as plain records: room names, places, and the room
// economy, whose leaving undoes arriving exactly.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "world/FruletRecord.h"
#include "world/GameWorld.h"
#include "world/PotEconomy.h"
#include "world/PotFrulets.h"
#include "world/GameRandom.h"
#include "world/RoomId.h"
#include "world/RoomPlaces.h"

// Rooms are numbered along each floor, four to a floor: floor 2, column 3 is (2 - 1) * 4 + 3 = 7.
// Of takes either such a key or a three-digit code whose first two digits are floor and column, so
// 7 and 231 name the same room.
TEST(RoomIdRules, EveryWayToNameARoomGivesOneKey)
{
    struct Case {
        RoomId id;
        int key, floor, column;
    };
    for (const Case& c : std::vector<Case>{{RoomId::At(1, 1), 1, 1, 1},
                                           {RoomId::At(2, 3), 7, 2, 3},
                                           {RoomId::At(4, 4), 16, 4, 4},
                                           {RoomId::Of(231), 7, 2, 3},
                                           {RoomId::Of(444), 16, 4, 4},
                                           {RoomId::Of(7), 7, 2, 3}}) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(c.id.Valid());
        EXPECT_EQ(c.id.key, c.key);
        EXPECT_EQ(c.id.Floor(), c.floor);
        EXPECT_EQ(c.id.Column(), c.column);
    }
    // Coordinates outside 1 to 4 and numbers that are neither a key nor a code all collapse to key
    // 0. 17 is one past the last key, and 50 is too short for a code.
    for (const RoomId off : {RoomId::At(0, 0), RoomId::At(5, 1), RoomId::At(1, 5), RoomId::At(-1, 2), RoomId::Of(0),
                             RoomId::Of(17), RoomId::Of(50), RoomId{}}) {
        EXPECT_FALSE(off.Valid()) << off.key;
        EXPECT_EQ(off.key, 0) << "no room is key 0";
    }
    // Code appends its argument as the last digit, and Of drops it again: floor 3, column 4 with 2
    // gives 342, which reads back as that room whatever the last digit says.
    EXPECT_EQ(RoomId::At(2, 3).Code(1), 231);
    EXPECT_EQ(RoomId::Of(RoomId::At(3, 4).Code(2)), RoomId::At(3, 4));
}

// Sides run up, down, left, right. Up and down move the key by 4, left and right by 1, so room 6
// has 2, 10, 5 and 7. At an edge the answer is 0, not the numerically next room: room 1 has no
// left neighbour, and room 16 has nothing to its right.
TEST(RoomIdRules, NeighboursEndAtTheGridsEdge)
{
    struct Case {
        RoomId room;
        std::array<int, 4> upDownLeftRight;
    };
    for (const Case& c : std::vector<Case>{{RoomId::At(1, 1), {0, 5, 0, 2}},
                                           {RoomId::At(2, 2), {2, 10, 5, 7}},
                                           {RoomId::At(4, 4), {12, 0, 15, 0}},
                                           {RoomId{}, {0, 0, 0, 0}}}) {
        for (int side = 0; side < 4; ++side) {
            EXPECT_EQ(c.room.Neighbour(side).key, c.upDownLeftRight[static_cast<std::size_t>(side)])
                << "room " << c.room.key << " side " << side;
        }
    }
}

// A room has one site and three job places, held together in taken with the site at index 0. The
// number FreeWorkPlace returns counts job places alone, so it is one less than the index in taken.
// Rooms for two workers use job places 0 and 1, rooms for one use job place 2, and -1 means full.
// That is why taking index 3 leaves a two-worker room free at 0 but fills a one-worker room.
TEST(RoomPlacesRules, WorkersTakeTheirRoomsPlacesAndFreeThemByNode)
{
    struct Case {
        bool twoWorkers;
        std::array<bool, 4> taken;
        int freePlace;
    };
    for (const Case& c : std::vector<Case>{{true, {}, 0},
                                           {true, {false, true, false, false}, 1},
                                           {true, {false, true, true, false}, -1},
                                           {true, {false, false, false, true}, 0},
                                           {false, {}, 2},
                                           {false, {true, true, true, false}, 2},
                                           {false, {false, false, false, true}, -1}}) {
        RoomPlaces places;
        places.taken = c.taken;
        EXPECT_EQ(places.FreeWorkPlace(c.twoWorkers), c.freePlace);
    }
    // Site node 40 with job nodes 41 to 43. Take works by index and Release by node, so Take(2)
    // marks the place on node 42, and Release(42) frees that same one.
    RoomPlaces places{40, {41, 42, 43}, {}};
    places.Take(RoomPlaces::site);
    places.Take(2);
    places.Take(4);  // no such slot
    EXPECT_EQ(places.taken, (std::array<bool, 4>{true, false, true, false}));
    places.Release(42);
    EXPECT_EQ(places.taken, (std::array<bool, 4>{true, false, false, false}));
    // A node that belongs to no place of this room changes nothing, so the site is still taken
    // until its own node, 40, is released.
    places.Release(99);
    places.Release(40);
    EXPECT_EQ(places.taken, (std::array<bool, 4>{}));
}

namespace {

// A pot whose rooms' places stand on nodes 100 + 10 * key (the site) and
// the three following ones; floors 1 and 2 open, the farm unlocked.
struct OrdersPot {
    GameWorld world;

    OrdersPot()
    {
        // Spacing the rooms ten nodes apart keeps the nodes of different rooms distinct, and an
        // expected node can be worked out from the key: room 7 has its site on 170 and its jobs on
        // 171 to 173.
        for (int key = 1; key <= RoomGrid::roomCount; ++key) {
            RoomPlaces& places = world.rooms.Places(RoomId::Of(key));
            places.siteNode = 100 + 10 * key;
            places.jobNodes = {101 + 10 * key, 102 + 10 * key, 103 + 10 * key};
        }
        // Indexed by floor number, so entry 0 belongs to no floor and entries 1 and 2 open the
        // first two.
        world.health.floorOpen = {true, true, true, false, false};
        world.objectives.Unlock(RoomGrid::Farm);
    }

    // Writes a finished room straight into the records, without planting or growing it. It can
    // also be used on a room that already has a record, whose state it then overwrites.
    RoomRecord& Built(RoomId room, int type, bool twoWorkers)
    {
        RoomRecord& record = world.rooms.Record(room);
        record.type = type;
        record.buildState = RoomRecord::Complete;
        record.twoWorkers = twoWorkers;
        return record;
    }
};

}  // namespace

// Each refused case breaks one rule, so a failure points at the rule that was missed. A refusal
// must leave the Frulet as it was, since it may still hold a place elsewhere that it goes on
// using.
TEST(FruletOrders, APlantingOrderTakesTheSiteOnlyWhereTheRulesAllowIt)
{
    const RoomId open = RoomId::At(1, 2);
    struct Case {
        const char* what;
        RoomId room;
        int type;
        bool granted;
    };
    const std::vector<Case> cases{
        {"an empty room on an open floor", open, RoomGrid::Alcove, true},
        {"an unlocked type", open, RoomGrid::Farm, true},
        {"a locked type", open, RoomGrid::Hospital, false},
        {"a closed floor", RoomId::At(3, 1), RoomGrid::Alcove, false},
        {"a rock", RoomId::At(2, 4), RoomGrid::Alcove, false},
        {"a built room", RoomId::At(1, 1), RoomGrid::Alcove, false},
        {"a site already taken", RoomId::At(2, 2), RoomGrid::Alcove, false},
        {"no room", RoomId{}, RoomGrid::Alcove, false},
    };
    for (const Case& c : cases) {
        OrdersPot pot;
        // Rocks are listed by room key, here 8 for floor 2, column 4. That floor is open, so the
        // rock alone causes the refusal.
        pot.world.rooms.rockRooms = {RoomId::At(2, 4).key};
        pot.Built(RoomId::At(1, 1), RoomGrid::Alcove, true);
        pot.world.rooms.Places(RoomId::At(2, 2)).Take(RoomPlaces::site);
        FruletRecord frulet;
        // The Frulet starts out at work in room 3, on node 101 + 30 = 131, which is index 1 in
        // that room's taken. Frulet and room are set up by hand and must agree, because the old
        // place is found again by its node.
        frulet.room = RoomId::At(1, 3).key;
        frulet.targetNode = 101 + 10 * frulet.room;
        pot.world.rooms.Places(RoomId::At(1, 3)).Take(1);
        const FruletRecord before = frulet;

        EXPECT_EQ(pot.world.SendToPlant(frulet, c.room, c.type), c.granted) << c.what;
        if (c.granted) {
            EXPECT_EQ(frulet.room, c.room.key) << c.what;
            EXPECT_EQ(frulet.buildType, c.type) << c.what;
            // The new target is the room's site node, not a job node: for room 2 that is 120.
            EXPECT_EQ(frulet.targetNode, 100 + 10 * c.room.key) << c.what;
            EXPECT_TRUE(pot.world.rooms.Places(c.room).taken[RoomPlaces::site]) << c.what;
            EXPECT_FALSE(pot.world.rooms.Places(RoomId::At(1, 3)).taken[1]) << c.what << ": the old place is freed";
        } else {
            // Comparing the whole record also catches a field that was changed before the order
            // was refused.
            EXPECT_EQ(frulet, before) << c.what;
            EXPECT_TRUE(pot.world.rooms.Places(RoomId::At(1, 3)).taken[1]) << c.what << ": the old place is kept";
        }
    }
}

// Room 7 has its site on 170. With two workers the Frulets get 171 and 172 and the third is
// refused; with one worker the first gets 173, the third job place, and the other two are refused.
TEST(FruletOrders, AWorkOrderTakesTheRoomsNextFreePlaceUntilItIsFull)
{
    struct Case {
        const char* what;
        bool twoWorkers;
        // Nodes given to three Frulets sent in turn; -1 for a refusal.
        std::array<int, 3> nodes;
    };
    const RoomId room = RoomId::At(2, 3);
    const int base = 100 + 10 * room.key;
    for (const Case& c : std::vector<Case>{{"two workers", true, {base + 1, base + 2, -1}},
                                           {"one worker", false, {base + 3, -1, -1}}}) {
        OrdersPot pot;
        pot.Built(room, RoomGrid::Farm, c.twoWorkers);
        for (int i = 0; i < 3; ++i) {
            FruletRecord frulet;
            // Starts with a planting order so that both outcomes can be seen: a granted work order
            // clears it to -1, and a refused one leaves it standing.
            frulet.buildType = RoomGrid::Alcove;
            const bool granted = pot.world.SendToWork(frulet, room);
            EXPECT_EQ(granted, c.nodes[i] >= 0) << c.what << ", Frulet " << i;
            // Each Frulet is new, so after a refusal its target is still the default -1 and its
            // room still 0.
            EXPECT_EQ(frulet.targetNode, granted ? c.nodes[i] : -1) << c.what << ", Frulet " << i;
            EXPECT_EQ(frulet.room, granted ? room.key : 0) << c.what << ", Frulet " << i;
            EXPECT_EQ(frulet.buildType, granted ? -1 : RoomGrid::Alcove) << c.what << ", Frulet " << i;
        }
    }
    OrdersPot pot;
    FruletRecord frulet;
    EXPECT_FALSE(pot.world.SendToWork(frulet, room)) << "a room not built takes no worker";
    pot.world.rooms.Record(room).buildState = RoomRecord::Growing;
    EXPECT_FALSE(pot.world.SendToWork(frulet, room)) << "nor one still growing";

    // Sent on to another room, the first place is free again.
    pot.Built(room, RoomGrid::Farm, true);
    // A one-worker room as the destination, so the Frulet moves to another kind of place as well
    // as another room.
    pot.Built(RoomId::At(1, 1), RoomGrid::Alcove, false);
    ASSERT_TRUE(pot.world.SendToWork(frulet, room));
    // No release is called in between: taking the new order must itself give back the first place,
    // or the room would stay partly full with nobody in it.
    ASSERT_TRUE(pot.world.SendToWork(frulet, RoomId::At(1, 1)));
    EXPECT_EQ(pot.world.rooms.Places(room).taken, (std::array<bool, 4>{}));
    // With no new order to follow, the place is found from the Frulet's own record and freed in
    // the room it was last sent to.
    pot.world.ReleasePlace(frulet);
    EXPECT_EQ(pot.world.rooms.Places(RoomId::At(1, 1)).taken, (std::array<bool, 4>{})) << "released for good";
}

namespace {

// The rates all differ, so using the wrong one gives a wrong number. The totals start above zero,
// so undoing a change has to return to them and can't pass by resetting to 0.
PotEconomy Economy()
{
    PotEconomy economy;
    economy.alcoveVal = 0.3f;
    economy.farmVal = 1.7f;
    economy.juicerVal = 0.45f;
    economy.hospitalVal = 6.0f;
    economy.cleaningTotal = 1.25f;
    economy.spawnTotal = 3.5f;
    return economy;
}

// A record that stands outside any world, so the tests below exercise the economy's arithmetic
// without orders or places.
RoomRecord Room(int type, bool juiced, int workers = 0)
{
    RoomRecord room;
    room.type = type;
    room.juiced = juiced;
    room.workers = workers;
    return room;
}

}  // namespace

// An arrival adds the room's rate plus shares of it: 0.1 when boosted, the juicer's value when
// juiced and 0.5 with a fairy. Adjacency adds a flat amount to the pot's total, 1 per step for an
// alcove and 10 for a farm, but not to the room's output. The third case comes to 0.3 + 0.03 +
// 0.135 + 0.15 = 0.615 of output and 1.615 of cleaning. Hospital and juicer workers add to neither
// total.
TEST(PotEconomyRules, AWorkersShareAndItsWithdrawal)
{
    struct Case {
        int type;
        bool juiced, boosted, fairy;
        int adjacency;
        float cleaning, spawn, output;  // what one arrival adds
    };
    const float a = 0.3f, f = 1.7f, j = 0.45f;
    for (const Case& c : std::vector<Case>{
             {RoomGrid::Alcove, false, false, false, 0, a, 0.0f, a},
             {RoomGrid::Alcove, false, false, false, 2, a + 2.0f, 0.0f, a},
             {RoomGrid::Alcove, true, true, true, 1, a + 0.1f * a + j * a + 0.5f * a + 1.0f, 0.0f,
              a + 0.1f * a + j * a + 0.5f * a},
             {RoomGrid::Farm, false, false, false, 1, 0.0f, f + 10.0f, f},
             {RoomGrid::Farm, true, false, true, 0, 0.0f, f + j * f + 0.5f * f, f + j * f + 0.5f * f},
             {RoomGrid::Hospital, true, true, true, 3, 0.0f, 0.0f, 0.0f},
             {RoomGrid::Juicer, false, false, false, 1, 0.0f, 0.0f, 0.0f},
         }) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " adjacency " << c.adjacency);
        PotEconomy economy = Economy();
        const PotEconomy before = economy;
        RoomRecord room = Room(c.type, c.juiced);
        economy.Work(room, 1.0f, {c.boosted, c.fairy}, c.adjacency);
        EXPECT_FLOAT_EQ(economy.cleaningTotal - before.cleaningTotal, c.cleaning);
        EXPECT_FLOAT_EQ(economy.spawnTotal - before.spawnTotal, c.spawn);
        EXPECT_FLOAT_EQ(room.output, c.output);
        // Leaving is the same call with the sign turned, so it needs the same bonuses and
        // adjacency as the arrival; with others, a remainder would stay in the totals.
        economy.Work(room, -1.0f, {c.boosted, c.fairy}, c.adjacency);
        EXPECT_FLOAT_EQ(economy.cleaningTotal, before.cleaningTotal);
        EXPECT_FLOAT_EQ(economy.spawnTotal, before.spawnTotal);
        // Near zero the relative tolerance of EXPECT_FLOAT_EQ is far too tight for the rounding
        // left by adding and subtracting, hence a fixed one.
        EXPECT_NEAR(room.output, 0.0f, 1e-6f);
    }
}

TEST(PotEconomyRules, CareAndRestBonusesComeBackOnLeaving)
{
    struct Case {
        float hospitalVal;
        int adjacency;
        float during;  // the care time while the bonus holds
    };
    // Each step of adjacency shortens the care time by 2, but not below 1: 6 - 2 * 2 = 2, while 6
    // - 2 * 3 = 0 is held at 1, and a time of 1 stays where it is.
    for (const Case& c : std::vector<Case>{{6.0f, 0, 6.0f}, {6.0f, 2, 2.0f}, {6.0f, 3, 1.0f}, {1.0f, 1, 1.0f}}) {
        PotEconomy economy = Economy();
        economy.hospitalVal = c.hospitalVal;
        economy.Care(1.0f, c.adjacency);
        EXPECT_FLOAT_EQ(economy.hospitalVal, c.during) << c.adjacency;
    }
    PotEconomy economy = Economy();
    const PotEconomy before = economy;
    // The three counts 2, 1 and 1 give 2 more cleaning, 10 more spawn and a care time 2 shorter,
    // from 6 to 4. That is clear of the lower limit, so the call with -1 can restore it exactly.
    economy.Rest(1.0f, {2, 1, 1});
    EXPECT_FLOAT_EQ(economy.cleaningTotal, before.cleaningTotal + 2.0f);
    EXPECT_FLOAT_EQ(economy.spawnTotal, before.spawnTotal + 10.0f);
    EXPECT_FLOAT_EQ(economy.hospitalVal, before.hospitalVal - 2.0f);
    economy.Rest(-1.0f, {2, 1, 1});
    EXPECT_FLOAT_EQ(economy.cleaningTotal, before.cleaningTotal);
    EXPECT_FLOAT_EQ(economy.spawnTotal, before.spawnTotal);
    EXPECT_FLOAT_EQ(economy.hospitalVal, before.hospitalVal);
}

// Juicing raises what the workers already there produce, so the gain grows with their number: two
// in an alcove add 2 * 0.3 * 0.45 = 0.27 cleaning. An empty farm gains nothing, and neither does a
// hospital, though both still become juiced.
TEST(PotEconomyRules, JuiceAndBoostAreExactInverses)
{
    struct Case {
        int type, workers;
        float cleaning, spawn;  // what juicing adds
    };
    for (const Case& c : std::vector<Case>{{RoomGrid::Alcove, 2, 2 * 0.3f * 0.45f, 0.0f},
                                           {RoomGrid::Farm, 1, 0.0f, 1.7f * 0.45f},
                                           {RoomGrid::Farm, 0, 0.0f, 0.0f},
                                           {RoomGrid::Hospital, 1, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.type);
        PotEconomy economy = Economy();
        const PotEconomy before = economy;
        RoomRecord room = Room(c.type, false, c.workers);
        EXPECT_TRUE(economy.SetJuiced(room, true));
        // The return value tells whether the state changed. A second juicing that went through
        // would add the gain twice, and a single withdrawal would then leave half of it behind.
        EXPECT_FALSE(economy.SetJuiced(room, true)) << "a juiced room is not juiced twice";
        EXPECT_TRUE(room.juiced);
        EXPECT_FLOAT_EQ(economy.cleaningTotal - before.cleaningTotal, c.cleaning);
        EXPECT_FLOAT_EQ(economy.spawnTotal - before.spawnTotal, c.spawn);
        // Boosting and ending the boost while the room is juiced must cancel out; otherwise the
        // difference would show in the totals once the juice is gone.
        economy.Boost(room, 1.0f);
        economy.Boost(room, -1.0f);
        EXPECT_TRUE(economy.SetJuiced(room, false));
        EXPECT_FALSE(room.juiced);
        EXPECT_FLOAT_EQ(economy.cleaningTotal, before.cleaningTotal);
        EXPECT_FLOAT_EQ(economy.spawnTotal, before.spawnTotal);
        EXPECT_NEAR(room.output, 0.0f, 1e-6f);
    }
}

TEST(FruletRules, CareHealsOneStageAtATimeFasterWhenJuiced)
{
    const struct {
        const char* what;
        int stage;
        bool juiced;
        float seconds;
        int stageAfter;
    } cases[] = {
        {"short of the care time", 2, false, 3.9f, 2},
        {"a frame past the care time heals one stage", 2, false, 4.05f, 1},
        {"juiced, two thirds of it do", 2, true, 2.7f, 1},
        {"a healthy Frulet heals nothing", 0, false, 8.0f, 0},
        {"one stage per care time, never two", 3, false, 7.9f, 2},
    };
    for (const auto& c : cases) {
        FruletRecord frulet;
        frulet.infectionStage = c.stage;
        // Any value other than 0 would do; it shows whether the counter was reset or left alone.
        frulet.deathCounter = 12;
        // Adding 0.5 rounds to the nearest whole frame. A bare cast could lose one, as 2.7 / 0.05
        // may come out just under 54.
        for (int frame = 0; frame < static_cast<int>(c.seconds / 0.05f + 0.5f); ++frame) {
            frulet.HealStep(0.05f, c.juiced, 4.0f);
        }
        EXPECT_EQ(frulet.infectionStage, c.stageAfter) << c.what;
        EXPECT_EQ(frulet.deathCounter, c.stageAfter < c.stage ? 0 : 12) << c.what << ": a healed stage restarts the count";
    }
}

TEST(FruletRules, PokesBoostUpToThreeSecondsAndTheSpeedComesBackOnce)
{
    FruletRecord frulet;
    const float speed = frulet.moveSpeed;
    EXPECT_TRUE(frulet.Poke()) << "the first poke begins a boost";
    EXPECT_FALSE(frulet.Poke()) << "later pokes lengthen it";
    EXPECT_FALSE(frulet.Poke());
    EXPECT_FALSE(frulet.Poke());
    EXPECT_FLOAT_EQ(frulet.boostTimer, 3.0f);
    EXPECT_FLOAT_EQ(frulet.moveSpeed, speed + 0.25f) << "one boost, one step of speed";
    frulet.EndBoost();
    EXPECT_FLOAT_EQ(frulet.moveSpeed, speed);
    EXPECT_FLOAT_EQ(frulet.boostTimer, 0.0f);
}

TEST(FruletRules, InfectionRollsAndTheThirtiethTickAtStageThree)
{
    FruletRecord frulet;
    // The chance comes first and the roll second. A roll of 0.5 is above the chance of 0.005 and
    // misses, while a roll equal to the chance counts as a hit.
    EXPECT_FALSE(frulet.CatchInfection(0.005f, 0.5f));
    EXPECT_TRUE(frulet.CatchInfection(0.015f, 0.015f)) << "a roll at the chance catches";
    EXPECT_EQ(frulet.infectionStage, 1);
    frulet.infectionStage = 3;
    // Ticks 1 to 29 report nothing. The thirtieth reports the death and sets the counter back to
    // 0, so the result has to be acted on when it is returned.
    for (int tick = 1; tick < 30; ++tick) {
        ASSERT_FALSE(frulet.CountTowardsDeath()) << tick;
    }
    EXPECT_TRUE(frulet.CountTowardsDeath());
    EXPECT_EQ(frulet.deathCounter, 0);
}

// Free slots form a queue. After 0 and 1 are taken and 0 is given back, the rest come out as 2, 3
// and so on, with 0 at the end and then a negative number for none left. Slot 1 is still held,
// which makes capacity - 1 slots; a second entry for 0 would make it one more and hand the same
// slot to two Frulets.
TEST(PotFruletsRules, SlotsAreTakenInTurnFreedOnceAndNamesWrap)
{
    PotFrulets frulets;
    GameRandom random;
    random.Seed(3);
    frulets.Begin({"Burdock", "Leek", "Tater"}, random);
    EXPECT_EQ(frulets.TakeSlot(), 0);
    EXPECT_EQ(frulets.TakeSlot(), 1);
    frulets.FreeSlot(0);
    frulets.FreeSlot(0);
    std::vector<int> order;
    for (int slot = frulets.TakeSlot(); slot >= 0; slot = frulets.TakeSlot()) {
        order.push_back(slot);
    }
    ASSERT_EQ(order.size(), static_cast<std::size_t>(PotFrulets::capacity - 1)) << "a slot freed twice is free once";
    EXPECT_EQ(order.front(), 2);
    EXPECT_EQ(order.back(), 0) << "a freed slot comes last";

    std::vector<std::string> given;
    // Three names were given to Begin, so the fourth taken must be the first again. Comparing the
    // two avoids relying on the order in which the names are dealt.
    for (int i = 0; i < 4; ++i) {
        given.push_back(frulets.TakeName());
    }
    EXPECT_EQ(given.back(), given.front()) << "the names wrap";

    // By now every slot has been taken, yet taking one doesn't make its Frulet living; the alive
    // flag and the state decide that. Slot 9 has list index 0 and slot 5 has 1, so sorting by slot
    // number would give the wrong order.
    frulets.slots[5].alive = true;
    frulets.slots[5].state = FruletRecord::Idle;
    frulets.slots[5].listIndex = 1;
    frulets.slots[9].alive = true;
    frulets.slots[9].state = FruletRecord::Work;
    frulets.slots[9].listIndex = 0;
    // Still flagged alive, so it is the Dying state that must keep this one out of the list.
    frulets.slots[2].alive = true;
    frulets.slots[2].state = FruletRecord::Dying;
    EXPECT_EQ(frulets.Living(), (std::vector<int>{9, 5})) << "in list order, the dying left out";
}
