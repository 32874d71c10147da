// The game world: room rules, tuning clamps, status words, and the real game
// scene loaded in the engine and played through the player's drag and drop.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "SmallWindowResources.h"
#include "SampleState.h"
#include "buildings/BuildingManager.h"
#include "hover/GameLogicScript.h"
#include "buildings/BuildingScript.h"
#include "world/RoomGrid.h"
#include "cinematics/CinematicScript.h"
#include "core/GameStateManager.h"
#include "core/ResourceManager.h"
#include "frulets/FruletManager.h"
#include "frulets/FruletScript.h"
#include "progression/ProgressionManager.h"
#include "world/Tuning.h"
#include "render/FtFont.h"
#include "render/GraphicsEngine.h"
#include "render/Mesh2D.h"
#include "render/Model.h"
#include "scene/Entity.h"
#include "scene/PlayMode.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "turns/TurnManager.h"
#include "ui/Button.h"
#include "ui/Meter3D.h"
#include "ui/PopSlider.h"
#include "world/GameRandom.h"
#include "world/GameWorld.h"
#include "buildings/HospitalScript.h"

using namespace Vantric;

// A room code is floor * 100 + column * 10 + type, and a key counts the rooms from 1 in rows of
// four: 231 is floor 2, column 3, type 1, so its key is (2 - 1) * 4 + 3 = 7. A number below 100 is
// taken as a key already and comes back unchanged, even 50, which no room has.
TEST(RoomRules, KeysAndCodes)
{
    struct Case {
        int code, key, floor, column, type;
    };
    for (const Case& c : std::vector<Case>{{110, 1, 1, 1, 0}, {231, 7, 2, 3, 1}, {444, 16, 4, 4, 4},
                                           {342, 12, 3, 4, 2}, {7, 7, 2, 3, -1}, {50, 50, 0, 0, -1}}) {
        EXPECT_EQ(RoomGrid::KeyFromCode(c.code), c.key) << c.code;
        // Type -1 marks the bare keys. They carry no type, so there is no code to split up or to
        // build again.
        if (c.type >= 0) {
            EXPECT_EQ(RoomGrid::Floor(c.key), c.floor) << c.code;
            EXPECT_EQ(RoomGrid::Column(c.key), c.column) << c.code;
            EXPECT_EQ(RoomGrid::Code(c.floor, c.column, c.type), c.code);
        }
    }
}

// Neighbours come in the order above, below, left, right, with -1 where the pot ends. Key 6 gives
// 2, 10, 5 and 7. Key 4 ends its row, so it has no right neighbour although 5 is the next number,
// and key 0 has no neighbours at all.
TEST(RoomRules, AdjacencyTable)
{
    struct Case {
        int key;
        std::array<int, 4> neighbours;
    };
    for (const Case& c : std::vector<Case>{{0, {-1, -1, -1, -1}},
                                           {1, {-1, 5, -1, 2}},
                                           {4, {-1, 8, 3, -1}},
                                           {6, {2, 10, 5, 7}},
                                           {13, {9, -1, -1, 14}},
                                           {16, {12, -1, 15, -1}}}) {
        EXPECT_EQ(RoomGrid::Neighbours(c.key), c.neighbours) << c.key;
    }
    // Links: horizontal in row order, three per floor; vertical by upper key.
    EXPECT_EQ(RoomGrid::HorizontalLinkIndex(1), 0);
    EXPECT_EQ(RoomGrid::HorizontalLinkIndex(3), 2);
    EXPECT_EQ(RoomGrid::HorizontalLinkIndex(5), 3);
    // Key 15 is floor 4, column 3: three full floors give 9 links, and its own is the third of the
    // row, so the index is 9 + 2 = 11.
    EXPECT_EQ(RoomGrid::HorizontalLinkIndex(15), 11);
    // A vertical link is its upper key minus 1, so 12, the last key with a room below it, gives
    // 11.
    EXPECT_EQ(RoomGrid::VerticalLinkIndex(12), 11);
}

TEST(TuningRules, BrokenValuesAreClampedToPlayable)
{
    // One broken setting: breakIt spoils a sound Tuning, playable tells whether the repaired value
    // will do, and key is the setting name that the returned message has to contain.
    struct Case {
        const char* what;
        void (*breakIt)(Tuning&);
        bool (*playable)(const Tuning&);
        const char* key;
    };
    const std::vector<Case> cases = {
        {"turn time 0", [](Tuning& t) { t.turnTime = 0.0f; }, [](const Tuning& t) { return t.turnTime > 0.0f; },
         "Turn Base Time"},
        {"thresholds rising", [](Tuning& t) { t.floorVal[1] = 16; },
         [](const Tuning& t) { return t.floorVal[0] > t.floorVal[1] && t.floorVal[1] > t.floorVal[2]; },
         "First Floor Val"},
        {"third threshold 0", [](Tuning& t) { t.floorVal[2] = 0; }, [](const Tuning& t) { return t.floorVal[2] > 0; },
         "Third Floor Val"},
        {"no Frulets", [](Tuning& t) { t.startingFrulets = 0; },
         [](const Tuning& t) { return t.startingFrulets == 1; }, "Starting Frulets"},
        {"too many Frulets", [](Tuning& t) { t.startingFrulets = 30; },
         [](const Tuning& t) { return t.startingFrulets == 8; }, "Starting Frulets"},
        {"fairy + rock 13", [](Tuning& t) { t.fairyCircleNum = 6, t.rockNum = 7; },
         [](const Tuning& t) { return t.fairyCircleNum == 6 && t.rockNum == 6; }, "Rock Num"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so one case's damage can't reach the next. The thresholds 15,
        // 10, 5 fall, as the rules need; the second case lifts the middle one to 16, above the
        // first. In the last case 6 fairy circles and 7 rocks make 13, and the rocks are cut to 6,
        // which leaves 12, the number of rooms on floors 2 to 4.
        Tuning tuning{.infectionBase = 20, .turnTime = 10, .floorVal = {15, 10, 5}, .startingFrulets = 5};
        EXPECT_EQ(tuning.MakePlayable(), "") << "a sound file is left alone";
        c.breakIt(tuning);
        const std::string changed = tuning.MakePlayable();
        // The returned text is empty when nothing was changed, so it both reports a repair and
        // says which setting was repaired.
        EXPECT_NE(changed.find(c.key), std::string::npos) << c.what << ": " << changed;
        EXPECT_TRUE(c.playable(tuning)) << c.what;
    }
}

// The third argument is the wording shown before. Between the threshold 15 and 15 + 0.2 that
// wording is kept, so 15.1 can give either answer, while 15.3 is past the margin and changes it.
// This keeps the words from flickering when the infection hovers around a threshold.
TEST(TurnRules, StatusWords)
{
    EXPECT_EQ(TurnManager::InfectionWords(4.0f, 0.2f, "x"), "Very Un-Shroomy, ");
    EXPECT_EQ(TurnManager::InfectionWords(15.0f, 0.2f, "x"), "Kinda Shroomy, ");
    EXPECT_EQ(TurnManager::InfectionWords(15.1f, 0.2f, "Kinda Shroomy, "), "Kinda Shroomy, ");
    EXPECT_EQ(TurnManager::InfectionWords(15.1f, 0.2f, "Very Shroomy, "), "Very Shroomy, ");
    EXPECT_EQ(TurnManager::InfectionWords(15.3f, 0.2f, "Kinda Shroomy, "), "Very Shroomy, ");
    struct Case {
        float net;
        const char* words;
        int icon;
    };
    // The icons run from 4 for the fastest cleaning down to 0 for the fastest infection. The
    // boundary 2.5 still belongs to the milder words, and 2.6 is already the next step.
    for (const Case& c : std::vector<Case>{{-5.0f, "rapidly cleaning", 4}, {-2.5f, "somewhat cleaning", 3},
                                           {0.0f, "time to clean", 2}, {2.5f, "kinda infectious", 1},
                                           {2.6f, "highly infectious", 0}}) {
        EXPECT_EQ(TurnManager::RateWords(c.net), std::make_pair(std::string(c.words), c.icon)) << c.net;
    }
}

TEST(GameRandomRules, SeededRunsRepeatAndStayInRange)
{
    GameRandom random;
    random.Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(random.Next());
        ASSERT_GE(first.back(), 0);
        ASSERT_LE(first.back(), 32767);
    }
    random.ReseedFromTime();  // ignored while seeded
    // Seeding with the same number starts the sequence over, so all thousand values have to come
    // again in the same order.
    random.Seed(42);
    for (int value : first) {
        ASSERT_EQ(random.Next(), value);
    }
}

// A copy taken midway holds the whole state: restored, both generators go
// on exactly as the original did.
TEST(GameRandomRules, ACopyRestoresTheRunMidway)
{
    GameRandom random;
    random.Seed(9);
    for (int i = 0; i < 57; ++i) {
        random.Next();
    }
    std::vector<int> cards{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    random.Shuffle(cards.begin(), cards.end());
    // Taken after both Next and Shuffle have been used, so the copy has to carry a state that is
    // no longer the freshly seeded one.
    const GameRandom saved = random;
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) {
        expected.push_back(random.Next());
    }
    std::vector<int> shuffled = cards;
    random.Shuffle(shuffled.begin(), shuffled.end());

    GameRandom restored;
    restored = saved;
    for (int value : expected) {
        ASSERT_EQ(restored.Next(), value);
    }
    // Shuffled from the same starting order as the first time. A different input order would give
    // a different result even from an equal generator.
    std::vector<int> again = cards;
    restored.Shuffle(again.begin(), again.end());
    EXPECT_EQ(again, shuffled);
    // Since the copy was taken, each of the two has made twenty draws and one shuffle of ten
    // cards, so their states must be equal again.
    EXPECT_TRUE(restored == random);
}

namespace {

// Binary mode keeps line endings as they are on disk, which a byte comparison needs. A file that
// can't be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The engine with the game's scripts and the game scene loaded, seeded, at
// 50 ms frames.
class GameScene : public ::testing::Test {
protected:
    // The window resources, the headless flag, the seed and the initial state are all set before
    // the harness is made, because making it starts the engine and fills initResult. With
    // VANTRIC_SHOTS set, the test runs with the normal resources and real drawing instead.
    void SetUp() override
    {
        if (!std::getenv("VANTRIC_SHOTS")) {
            resources = std::make_unique<SmallWindowResources>();
            // The rules need the game's logic only; pictures are asked for.
            GraphicsEngine::headless = true;
        }
        // VANTRIC_GAME_SEED replays another seeded game.
        const char* seed = std::getenv("VANTRIC_GAME_SEED");
        // Without the variable the seed is 7, so each run plays the same game. Text that isn't a
        // number is read by strtoul as 0, which is then used as the seed.
        SampleState::GetInstance()->world.random.Seed(seed != nullptr ? static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)) : 7u);
        GameStateManager::initialState = SampleState::GetInstance();
        // hardMode is a fixture member so that a derived fixture can set it in its constructor,
        // which googletest runs before SetUp.
        SampleState::GetInstance()->world.settings.hardMode = hardMode;
        // The tutorial's cards would pause the world these tests watch.
        SampleState::GetInstance()->world.settings.tutorial = false;
        harness = std::make_unique<Testing::EngineHarness>();
        ASSERT_TRUE(harness->initResult);
        // Starting the game's state requests the splash scene, so the game scene has to be asked
        // for after the harness is made, or the request would be overwritten.
        ScriptsHandler::GetInstance()->pendingScene = ResourceManager::GetFolder(11) + "sceneGamenew.json";
        for (int i = 0; i < 4; ++i) {
            harness->Pass(50);
        }
        ASSERT_NE(BuildingManager::Peek(), nullptr);
        // The world's rules start once the intro has handed over.
        for (int i = 0; i < 600 && SampleState::GetInstance()->world.phase.cinematic; ++i) {
            harness->Pass(50);
        }
        ASSERT_FALSE(SampleState::GetInstance()->world.phase.cinematic);
    }

    // The engine goes first, while the resources it ran on still exist. The headless flag, the
    // seeded generator and the initial state belong to statics that outlive the fixture, so they
    // are put back by hand for the next test.
    void TearDown() override
    {
        harness.reset();
        GraphicsEngine::headless = false;
        SampleState::GetInstance()->world.random.Unseed();
        GameStateManager::initialState = nullptr;
        resources.reset();
    }

    // Twenty frames of 50 ms make one second. The product is cut to a whole number, so 3.0 gives
    // 60 frames and anything under 0.05 gives none.
    void Play(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 20.0f); ++i) {
            harness->Pass(50);
        }
    }

    // Optional look at the window: VANTRIC_SHOTS=<folder> under a real display.
    static void Snapshot(const std::string& name)
    {
        if (const char* folder = std::getenv("VANTRIC_SHOTS")) {
            const std::string command = "import -window root " + std::string(folder) + "/" + name + ".png";
            // A failing capture command fails the test, so a missing picture is noticed. Without
            // the variable the call does nothing.
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
    }

    // The player's gesture: pick the Frulet up and drop it on a room; an
    // empty room then takes a building type from the build panel.
    void Send(FruletScript& frulet, int floor, int column, int buildType = -1)
    {
        // Every order in these tests goes through the gesture the player uses, so the room, place
        // and state changes are the game's own. Dropping on a room marks the place as taken at
        // once, which lets two Send calls in a row choose different Frulets and places.
        PotGesture& gesture = GameLogicScript::Peek()->gesture;
        gesture.PickUp(frulet.owner);
        gesture.DropOn(floor, column);
        if (buildType >= 0) {
            // These waits pass frames, so sending a Frulet to build moves the whole game on, while
            // a plain drop takes no game time.
            WaitForBuildPanel();
            gesture.ChooseBuild(buildType);
            WaitForBuildPanel();
        }
    }

    // The player clicks a build button once the panel has slid open.
    void WaitForBuildPanel()
    {
        const PopSlider* panel = GameLogicScript::Peek()->gesture.buildPanel->GetComponent<PopSlider>();
        // State 2 is the fully open panel. The wait gives up after 100 frames, 5 s, without
        // failing, so a panel that never opens shows up only in the caller's later checks.
        for (int i = 0; i < 100 && panel->slideState != 2; ++i) {
            harness->Pass(50);
        }
    }

    // Returns the first free Frulet in list order, or null if there is none. Room 0 means that it
    // belongs to no room, which leaves out one that was just sent somewhere and is still walking.
    FruletScript* IdleFrulet()
    {
        for (const auto& entity : FruletManager::Peek()->frulets) {
            FruletScript* frulet = entity->GetComponent<FruletScript>();
            if (frulet->Record().room == 0 && (frulet->Record().state == FruletScript::Idle || frulet->Record().state == FruletScript::Walk)) {
                return frulet;
            }
        }
        return nullptr;
    }

    // Free places of a built room for one more worker.
    static bool HasFreePlace(int key)
    {
        const BuildingManager* buildings = BuildingManager::Peek();
        const BuildingScript* room = buildings->Room(key);
        const auto& taken = GameWorld::Played()->rooms.Places(RoomId::Of(key)).taken;
        // Each room has four places. Place 0 is the building site, places 1 and 2 belong to rooms
        // with two workers, and place 3 to rooms with one. A two-worker room with only place 1
        // taken still has room for another; a hospital is full once place 3 is taken.
        return room != nullptr && (room->Record().twoWorkers ? !taken[1] || !taken[2] : !taken[3]);
    }

    // Room keys start at 1, so 0 can stand for no such room and callers test the result as a
    // condition.
    int BuiltRoomOf(int type, bool needsFreePlace) const
    {
        for (const auto& [key, room] : BuildingManager::Peek()->builtRooms) {
            if (room->type == type && (!needsFreePlace || HasFreePlace(key))) {
                return key;
            }
        }
        return 0;
    }

    // Not working, not walking to a job or a building site, not planted.
    static bool Unoccupied(const FruletScript& frulet)
    {
        // Walking alone doesn't make a Frulet busy. What counts is the state it will enter on
        // arrival: one that walks and will then wander may be sent elsewhere, one on its way to
        // work or to plant may not.
        return frulet.Record().state == FruletScript::Idle || frulet.Record().state == FruletScript::Wander ||
               (frulet.Record().state == FruletScript::Walk && frulet.Record().nextState != FruletScript::Work &&
                frulet.Record().nextState != FruletScript::Build);
    }

    int CountRooms(int type) const
    {
        int count = 0;
        for (const auto& [key, room] : BuildingManager::Peek()->builtRooms) {
            count += room->type == type ? 1 : 0;
        }
        return count;
    }

    // The room type a simple player grows next, or -1 to wait: a hospital
    // once Frulets can fall ill (a second one for a large crowd), two farms,
    // then cleaning rooms.
    int NextRoomType() const
    {
        const ProgressionManager* progression = ProgressionManager::Peek();
        const int living = FruletManager::Peek()->LivingCount();
        // The second hospital depends on the crowd: with 11 living Frulets one is enough, with 12
        // another is wanted. This comes before the farms, so an unlocked but missing hospital is
        // always the next room.
        if (!progression->IsLocked(RoomGrid::Hospital) && CountRooms(RoomGrid::Hospital) < (living >= 12 ? 2 : 1)) {
            return RoomGrid::Hospital;
        }
        if (progression->IsLocked(RoomGrid::Farm)) {
            // The farm opens once cleaning starts: one cleaning room first.
            return CountRooms(RoomGrid::Alcove) == 0 ? RoomGrid::Alcove : -1;
        }
        // Never asks for a hammock or a juicer, which SiteFor has no list for.
        return CountRooms(RoomGrid::Farm) < 2 ? RoomGrid::Farm : RoomGrid::Alcove;
    }

    // Where each type goes: cleaning rooms side by side and under each other,
    // the farms side by side, hospitals together; then any room left.
    int SiteFor(int type) const
    {
        // Indexed by room type: 0 cleaning room, 1 farm, 2 hospital. Passing another type, or the
        // -1 that NextRoomType gives for waiting, would read outside the array. A site is written
        // as floor * 10 + column, so 23 is floor 2, column 3.
        static const std::array<std::vector<int>, 3> preferred = {{
            {11, 12, 21, 22, 23, 31, 32, 33, 34, 41, 42, 43, 44},
            {14, 13, 24},
            {24, 23, 34, 33},
        }};
        std::vector<int> sites = preferred[static_cast<std::size_t>(type)];
        // Adds all sixteen rooms after the preferred ones. Sites that appear twice do no harm,
        // since one that was turned down before is turned down again for the same reason.
        for (int floor = 1; floor <= 4; ++floor) {
            for (int column = 1; column <= 4; ++column) {
                sites.push_back(floor * 10 + column);
            }
        }
        const BuildingManager* buildings = BuildingManager::Peek();
        for (int site : sites) {
            const int floor = site / 10, column = site % 10, key = RoomGrid::Key(floor, column);
            // Place 0 is taken as soon as a Frulet is sent to plant, before the room counts as
            // built. Without that test a second Frulet would be sent to the same site.
            if (!buildings->IsBuilt(key) && GameWorld::Played()->health.FloorOpen(floor) && !buildings->IsRockRoom(key) &&
                !GameWorld::Played()->rooms.Places(RoomId::Of(key)).taken[0]) {
                return key;
            }
        }
        // No site is left; the caller reads 0 as a reason to wait.
        return 0;
    }

    // One decision of a simple player: send the sick to a free hospital
    // place, the most ill first; put unoccupied Frulets to work, two farmers
    // first, then cleaners; grow one new room at a time when every place is
    // taken.
    void Decide()
    {
        std::vector<FruletScript*> unoccupied, sick;
        bool growing = false;
        for (const auto& entity : FruletManager::Peek()->frulets) {
            FruletScript* frulet = entity->GetComponent<FruletScript>();
            // True while a Frulet is planted or on its way to plant, which is what holds growth to
            // one room at a time.
            growing = growing || frulet->Record().state == FruletScript::Build ||
                      (frulet->Record().state == FruletScript::Walk && frulet->Record().nextState == FruletScript::Build);
            // Patients and the Frulet in a juicer are at work too, but they are not workers that
            // may be called away, so both kinds of room are left out.
            const bool worker = frulet->Record().state == FruletScript::Work && frulet->Record().workKind != RoomGrid::Hospital &&
                                frulet->Record().workKind != RoomGrid::Juicer;
            // A worker with stage 1 stays at its job and is called away only from stage 2. An
            // unoccupied Frulet is sent for care from stage 1.
            if (frulet->Record().infectionStage > 0 && (Unoccupied(*frulet) || (worker && frulet->Record().infectionStage >= 2))) {
                sick.push_back(frulet);
            } else if (Unoccupied(*frulet)) {
                unoccupied.push_back(frulet);
            }
        }
        // A stable sort keeps list order among equally ill Frulets, so the same seed leads to the
        // same decisions.
        std::stable_sort(sick.begin(), sick.end(),
                         [](const FruletScript* a, const FruletScript* b) { return a->Record().infectionStage > b->Record().infectionStage; });
        for (FruletScript* frulet : sick) {
            // Looked up again for each patient, because the Send before it may have taken the last
            // free place.
            if (const int hospital = BuiltRoomOf(RoomGrid::Hospital, true)) {
                Send(*frulet, RoomGrid::Floor(hospital), RoomGrid::Column(hospital));
            } else if (Unoccupied(*frulet)) {
                // No bed is free: an unoccupied Frulet is put to work although it is ill, and one
                // that already works simply stays where it is.
                unoccupied.push_back(frulet);
            }
        }
        for (FruletScript* frulet : unoccupied) {
            const int farm = BuiltRoomOf(RoomGrid::Farm, true);
            const int cleaning = BuiltRoomOf(RoomGrid::Alcove, true);
            // Measured by output, not by heads: with one farmer at the base value, spawnTotal
            // equals farmVal, which is below 2 * farmVal, so the next Frulet is sent to a farm if
            // one has a place.
            const bool fewFarmers = GameWorld::Played()->economy.spawnTotal < 2.0f * GameWorld::Played()->economy.farmVal;
            if (farm != 0 && (fewFarmers || cleaning == 0)) {
                Send(*frulet, RoomGrid::Floor(farm), RoomGrid::Column(farm));
            } else if (cleaning != 0) {
                Send(*frulet, RoomGrid::Floor(cleaning), RoomGrid::Column(cleaning));
            } else if (!growing && FruletManager::Peek()->LivingCount() >= 3) {
                const int type = NextRoomType();
                if (const int key = type >= 0 ? SiteFor(type) : 0) {
                    Send(*frulet, RoomGrid::Floor(key), RoomGrid::Column(key), type);
                }
                // Ends the decision whether or not a room was started. Sending a builder passes
                // frames, so the lists gathered above may no longer match the Frulets' states; the
                // others wait for the next decision.
                return;
            }
        }
    }

    // Plays until won or lost or `limit` game seconds; returns the game time.
    float PlayStrategy(float limit, bool act)
    {
        const GamePhase& phase = SampleState::GetInstance()->world.phase;
        float time = 0.0f;
        for (; time < limit && !phase.Ended(); time += 0.05f) {
            // Adding 0.05 over and over drifts a little, so the frame number is rounded and not
            // cut: a time of 0.9999 gives 19.998 + 0.5 and still counts as frame 20. Cutting alone
            // would give 19 and upset the tests for whole seconds and minutes below.
            const int frame = static_cast<int>(time * 20.0f + 0.5f);
            // Every twentieth frame is one decision per second of game time.
            if (act && frame % 20 == 0) {
                Decide();
            }
            // A progress line each game minute, 1200 frames of 50 ms. The healthy count in
            // stages[0] is gathered but not printed.
            if (frame % 1200 == 0) {
                std::array<int, 4> stages{};
                for (const auto& entity : FruletManager::Peek()->frulets) {
                    ++stages[static_cast<std::size_t>(entity->GetComponent<FruletScript>()->Record().infectionStage)];
                }
                std::printf("  %3.0f min: infection %5.2f, %2d Frulets (ill %d/%d/%d), cleaning %5.2f, spawn %5.2f, "
                            "rooms %d/%d/%d\n",
                            time / 60.0f, GameWorld::Played()->health.infection, FruletManager::Peek()->LivingCount(),
                            stages[1], stages[2], stages[3], GameWorld::Played()->economy.cleaningTotal,
                            GameWorld::Played()->economy.spawnTotal, CountRooms(RoomGrid::Alcove), CountRooms(RoomGrid::Farm),
                            CountRooms(RoomGrid::Hospital));
                // Flushed so that the progress of a long game can be followed while it is still
                // being played.
                std::fflush(stdout);
            }
            harness->Pass(50);
        }
        return time;
    }

    // Read once, in SetUp; changing it later in a test has no effect on the running game.
    bool hardMode = false;
    // Declared before the harness, so that even when TearDown doesn't run the harness is destroyed
    // first. It stays null when VANTRIC_SHOTS is set.
    std::unique_ptr<SmallWindowResources> resources;
    std::unique_ptr<Testing::EngineHarness> harness;
};

// Differs from GameScene only by the flag, which its constructor sets in time for SetUp to copy it
// into the game's settings.
class HardGameScene : public GameScene {
public:
    HardGameScene() { hardMode = true; }
};

}  // namespace

TEST_F(GameScene, LoadingAndSavingReproducesEveryFile)
{
    SceneManager* scenes = SceneManager::GetInstance();
    const std::string scenePath = ResourceManager::GetFolder(11) + "sceneGamenew.json";
    // The bytes are read before anything is saved, because SaveScene writes over these same files.
    // The list pairs the scene file and one file per entity with their contents; prefabs and the
    // entities with Tex3D in their name are left out.
    std::vector<std::pair<std::string, std::string>> before;
    before.emplace_back(scenePath, ReadBytes(scenePath));
    for (const auto& entity : scenes->entities) {
        if (!entity->isPrefab && entity->name.find("Tex3D") == std::string::npos) {
            const std::string path = ResourceManager::GetFolder(13) + "sceneGamenew/" + entity->name + ".json";
            before.emplace_back(path, ReadBytes(path));
        }
    }
    // A fresh load, before any script changed a component; the running
    // scripts leave first (they drop their entity handles in Exit), as in
    // the editor, which opens scenes only while not playing.
    PlayMode::GetInstance()->StopPlay(false);
    harness->Pass(50);
    scenes->LoadScene(scenePath);
    ASSERT_TRUE(scenes->SaveScene(scenePath));
    for (const auto& [path, bytes] : before) {
        const std::string after = ReadBytes(path);
        EXPECT_EQ(after, bytes) << path;
        // A file that came out different is written back, so one failing run doesn't leave changed
        // game data behind for the tests after it.
        if (after != bytes) {
            std::ofstream(path, std::ios::binary) << bytes;
        }
    }
}

// Follows one room through its life: planted, growing, complete, staffed and deleted. Each stage
// needs the one before it, so the steps in between are assertions that stop the test.
TEST_F(GameScene, ARoomGrowsAndItsWorkersClean)
{
    Play(3.0f);
    FruletManager* frulets = FruletManager::Peek();
    PotHealth& health = GameWorld::Played()->health;
    ASSERT_EQ(frulets->LivingCount(), 5);
    EXPECT_FLOAT_EQ(health.infection, 20.0f) << "nobody works: the infection stays at its ceiling";
    Snapshot("1_start");

    FruletScript* planter = IdleFrulet();
    ASSERT_NE(planter, nullptr);
    Send(*planter, 1, 2, RoomGrid::Alcove);
    EXPECT_EQ(planter->Record().nextState, FruletScript::Build);
    BuildingManager* buildings = BuildingManager::Peek();
    // Code 120 is floor 1, column 2, type 0, the cleaning room; the same room has key 2, which the
    // later calls use.
    BuildingScript* room = buildings->buildingsByCode.at(120);
    // The planter has to walk there first. The loop allows 600 frames, 30 s, and the assertion
    // after it tells arrival from running out of time.
    for (int i = 0; i < 600 && room->Record().buildState == RoomRecord::NotBuilt; ++i) {
        harness->Pass(50);
    }
    ASSERT_EQ(room->Record().buildState, RoomRecord::Growing);
    int frames = 0;
    // Counts from the frame in which growing was first seen: 2 s at 50 ms is 40 frames, and one
    // frame either way is allowed. At frame 20 the room is about half grown, so its model must lie
    // strictly between 0 and 1.
    for (; frames < 100 && !buildings->IsBuilt(2); ++frames) {
        if (frames == 20) {
            Snapshot("2_growing");
            EXPECT_GT(room->ModelOf()->growth, 0.0f);
            EXPECT_LT(room->ModelOf()->growth, 1.0f);
        }
        harness->Pass(50);
    }
    ASSERT_TRUE(buildings->IsBuilt(2));
    EXPECT_NEAR(frames, 40, 1) << "growth takes 2 s at 50 ms frames";
    Play(1.0f);
    EXPECT_EQ(frulets->LivingCount(), 4) << "the planter is used up";

    // The first Send binds its Frulet to the room, so the second IdleFrulet call finds another
    // one.
    Send(*IdleFrulet(), 1, 2);
    Send(*IdleFrulet(), 1, 2);
    for (int i = 0; i < 600 && room->Record().workers < 2; ++i) {
        harness->Pass(50);
    }
    ASSERT_EQ(room->Record().workers, 2);
    // The room has no built neighbours and no juicer, so two workers give exactly twice the base
    // value with no bonus on top.
    EXPECT_FLOAT_EQ(GameWorld::Played()->economy.cleaningTotal, 2 * GameWorld::Played()->economy.alcoveVal);
    Play(5.0f);
    Snapshot("3_working");
    EXPECT_LT(health.infection, 20.0f);

    // Deleting the room sends its workers back to the surface and takes
    // their cleaning away.
    std::vector<FruletScript*> workers;
    // The workers are collected before the room is deleted, because afterwards their state no
    // longer tells them apart from the others.
    for (const auto& entity : frulets->frulets) {
        if (FruletScript* frulet = entity->GetComponent<FruletScript>(); frulet->Record().state == FruletScript::Work) {
            workers.push_back(frulet);
        }
    }
    ASSERT_EQ(workers.size(), 2u);
    buildings->DeleteBuilding(2);
    EXPECT_FALSE(buildings->IsBuilt(2));
    for (const FruletScript* worker : workers) {
        EXPECT_EQ(worker->Record().state, FruletScript::Idle);
        EXPECT_EQ(worker->Record().nextState, FruletScript::Wander);
    }
    // Compared with a small tolerance, since the total is worked down by float subtraction and may
    // keep a tiny remainder.
    EXPECT_NEAR(GameWorld::Played()->economy.cleaningTotal, 0.0f, 1e-5f);
    EXPECT_EQ(room->Record().workers, 0);
}

TEST_F(GameScene, SimpleStrategyWinsTheEasyGame)
{
    // Forty minutes is only the cut-off. The win is expected between 10 and 20 minutes, so a
    // change to the tuning or the rules that makes the game much shorter or longer shows up here,
    // even if it can still be won.
    const float time = PlayStrategy(40.0f * 60.0f, true);
    std::printf("easy game: %s after %.0f s of game time, %d Frulets alive\n",
                SampleState::GetInstance()->world.phase.won ? "won" : "not won", time, FruletManager::Peek()->LivingCount());
    EXPECT_TRUE(SampleState::GetInstance()->world.phase.won);
    // Anything at or below zero is folded to 0, so only an infection that is still positive fails.
    EXPECT_FLOAT_EQ(GameWorld::Played()->health.infection <= 0.0f ? 0.0f : GameWorld::Played()->health.infection, 0.0f);
    EXPECT_GE(time, 10.0f * 60.0f);
    EXPECT_LE(time, 20.0f * 60.0f);
}

TEST_F(HardGameScene, SimpleStrategyWinsTheHardGameLater)
{
    // The same player gets an hour here. The lower bound is a fixed 15 minutes; the easy game is
    // not played again for comparison.
    const float time = PlayStrategy(60.0f * 60.0f, true);
    std::printf("hard game: %s after %.0f s of game time, %d Frulets alive\n",
                SampleState::GetInstance()->world.phase.won ? "won" : "not won", time, FruletManager::Peek()->LivingCount());
    EXPECT_TRUE(SampleState::GetInstance()->world.phase.won);
    EXPECT_GT(time, 15.0f * 60.0f) << "later than the easy game";
}

// With act false no Frulet gets an order, so nothing is cleaned, the infection stays at its
// ceiling and never falls to the threshold that would open floor 2.
TEST_F(GameScene, DoingNothingNeverWins)
{
    PlayStrategy(10.0f * 60.0f, false);
    EXPECT_FALSE(SampleState::GetInstance()->world.phase.won);
    EXPECT_FLOAT_EQ(GameWorld::Played()->health.infection, GameWorld::Played()->health.maxInfection);
    EXPECT_FALSE(GameWorld::Played()->health.FloorOpen(2));
}

namespace {

// A built room with `workers` Frulets at work, for the room formulas.
BuildingScript& BuiltRoom(int floor, int column, int type, int workers)
{
    // Skips the walk and the growing time by writing the record directly. The worker count is just
    // a number, with no Frulet behind it, so it suits the formulas but not tests that follow
    // workers. An open floor isn't needed, so rooms can be set up on any level.
    BuildingManager* buildings = BuildingManager::Peek();
    // Throws if the scene has no building with this code. The returned reference points into the
    // scene, so it lasts only as long as the scene does.
    BuildingScript* room = buildings->buildingsByCode.at(RoomGrid::Code(floor, column, type));
    room->Plant();
    room->Record().buildState = RoomRecord::Complete;
    room->Record().growth = 1.0f;
    room->Record().workers = workers;
    // Called last, so that it sees the finished record with its worker count.
    buildings->CompleteRoom(*room);
    return *room;
}

}  // namespace

TEST_F(GameScene, AdjacencyCountsWorkingNeighboursOfTheSameTypeOrHammocks)
{
    BuildingManager* buildings = BuildingManager::Peek();
    BuiltRoom(2, 1, RoomGrid::Farm, 1);
    BuiltRoom(2, 2, RoomGrid::Farm, 1);
    // Two workers here and one on the left still make a count of 2: the rule counts working rooms,
    // not the workers in them.
    BuildingScript& right = BuiltRoom(2, 3, RoomGrid::Farm, 2);
    BuiltRoom(1, 2, RoomGrid::Alcove, 2);  // above: another type
    const int middle = RoomGrid::Key(2, 2);
    EXPECT_EQ(buildings->AdjacencyCount(middle, true, false, false), 2) << "a Farm between two working Farms";
    right.Record().workers = 0;
    EXPECT_EQ(buildings->AdjacencyCount(middle, true, false, false), 1) << "an idle neighbour does not count";
    // Key 10 lies straight below key 6. The right farm is idle by now, so the 2 is made up of the
    // left farm and this hammock.
    BuildingScript& below = BuiltRoom(3, 2, RoomGrid::Hammock, 1);  // a hammock counts for any type
    EXPECT_EQ(buildings->AdjacencyCount(middle, true, false, false), 2);
    // This hammock is also the room above floor 4, column 2. Left working, it would add to the
    // count of the hammock tested next.
    below.Record().workers = 0;

    // A Hammock between a working cleaning room and a working hospital.
    BuiltRoom(4, 1, RoomGrid::Alcove, 1);
    BuiltRoom(4, 3, RoomGrid::Hospital, 1);
    BuildingScript& hammock = BuiltRoom(4, 2, RoomGrid::Hammock, 1);
    // Emptied so that the counts checked below come from the one call that follows.
    hammock.Record().neighbourCounts = {};
    EXPECT_EQ(buildings->AdjacencyCount(RoomGrid::Key(4, 2), true, false, true), 2);
    // Indexed by type: one cleaning room, no farm, one hospital, which adds up to the 2 returned
    // above.
    EXPECT_EQ(hammock.Record().neighbourCounts, (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ(buildings->AdjacencyCount(RoomGrid::Key(1, 1), true, false, false), 0) << "an empty room counts nothing";
}

TEST_F(GameScene, JuicingAndUnjuicingAreExactInverses)
{
    BuildingManager* buildings = BuildingManager::Peek();
    PotEconomy& economy = GameWorld::Played()->economy;
    // The cleaning room and the farm stand in column 2, below the place juiced from; the second
    // farm is in column 3 and serves as the control.
    BuildingScript& cleaning = BuiltRoom(2, 2, RoomGrid::Alcove, 2);
    BuildingScript& farm = BuiltRoom(3, 2, RoomGrid::Farm, 1);
    BuildingScript& beside = BuiltRoom(3, 3, RoomGrid::Farm, 1);
    // The totals are set by hand because BuiltRoom puts no real workers into the rooms. 1.25 and
    // 7.5 are exact in binary, so the starting values add no rounding of their own.
    economy.cleaningTotal = 1.25f;
    economy.spawnTotal = 7.5f;
    const float cleaningBefore = economy.cleaningTotal, spawnBefore = economy.spawnTotal;
    const float cleaningOutput = cleaning.Record().output, farmOutput = farm.Record().output, besideOutput = beside.Record().output;

    // Only the key is needed; no juicer is built at floor 1, column 2.
    buildings->JuiceBelow(RoomGrid::Key(1, 2), true);
    EXPECT_TRUE(cleaning.Record().juiced && farm.Record().juiced);
    EXPECT_FALSE(beside.Record().juiced) << "only the rooms straight below";
    // The gain is workers * base value * juicerVal. The cleaning room has two workers, hence the
    // factor 2; the farm has one and gains a single share.
    EXPECT_FLOAT_EQ(economy.cleaningTotal, cleaningBefore + 2 * economy.alcoveVal * economy.juicerVal);
    EXPECT_FLOAT_EQ(economy.spawnTotal, spawnBefore + economy.farmVal * economy.juicerVal);
    buildings->JuiceBelow(RoomGrid::Key(1, 2), true);
    EXPECT_FLOAT_EQ(economy.cleaningTotal, cleaningBefore + 2 * economy.alcoveVal * economy.juicerVal)
        << "a juiced room is not juiced twice";

    // Passing false takes back the same amounts, and both the totals and each room's own output
    // have to return to where they began.
    buildings->JuiceBelow(RoomGrid::Key(1, 2), false);
    EXPECT_FALSE(cleaning.Record().juiced || farm.Record().juiced);
    EXPECT_FLOAT_EQ(economy.cleaningTotal, cleaningBefore);
    EXPECT_FLOAT_EQ(economy.spawnTotal, spawnBefore);
    EXPECT_FLOAT_EQ(cleaning.Record().output, cleaningOutput);
    EXPECT_FLOAT_EQ(farm.Record().output, farmOutput);
    EXPECT_FLOAT_EQ(beside.Record().output, besideOutput);
}

TEST_F(GameScene, FairyCirclesAndRocksAreNeverOnTheFirstFloor)
{
    BuildingManager* buildings = BuildingManager::Peek();
    PotRooms& rooms = GameWorld::Played()->rooms;
    // With both numbers at zero the loops below would check nothing and still pass.
    ASSERT_GT(buildings->fairyCircleNum + buildings->rockNum, 0);
    // The choice is random, so 200 different seeds are tried; each one is named in the messages so
    // that a failing layout can be repeated.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SampleState::GetInstance()->world.random.Seed(seed);
        // The scene has already chosen its rooms, and each round adds another choice. Without
        // emptying the lists the size checks would count old rooms too.
        rooms.fairyRooms.clear();
        rooms.rockRooms.clear();
        buildings->ChooseFairyAndRockRooms();
        ASSERT_EQ(static_cast<int>(rooms.fairyRooms.size()), buildings->fairyCircleNum);
        ASSERT_EQ(static_cast<int>(rooms.rockRooms.size()), buildings->rockNum);
        std::set<int> seen;
        for (int key : rooms.fairyRooms) {
            EXPECT_GE(RoomGrid::Floor(key), 2) << "seed " << seed;
            seen.insert(key);
        }
        for (int key : rooms.rockRooms) {
            EXPECT_GE(RoomGrid::Floor(key), 2) << "seed " << seed;
            // insert reports false for a key that is already in the set, so this catches a rock on
            // a fairy room as well as the same rock room chosen twice.
            EXPECT_TRUE(seen.insert(key).second) << "a rock room is not also a fairy room, seed " << seed;
        }
    }
}

TEST_F(GameScene, SpawnMeterEightFruletCapAndNamesThatWrap)
{
    PotHealth& health = GameWorld::Played()->health;
    FruletManager* frulets = FruletManager::Peek();
    Play(3.0f);
    health.turnTime = 1e9f;  // the meter moves only where the test puts it
    ASSERT_EQ(frulets->LivingCount(), 5);

    // One Frulet costs 100 points and only one appears per frame: 250 leaves 150, then 50, and 50
    // is too little for a third.
    health.spawnProgress = 250.0f;  // a jump from 99
    harness->Pass(50);
    EXPECT_EQ(frulets->LivingCount(), 6);
    EXPECT_NEAR(health.spawnProgress, 150.0f, 0.01f);
    harness->Pass(50);
    EXPECT_EQ(frulets->LivingCount(), 7) << "the rest spawns one more in the next frame";
    EXPECT_NEAR(health.spawnProgress, 50.0f, 0.01f);
    harness->Pass(50);
    EXPECT_EQ(frulets->LivingCount(), 7);

    // There are seven Frulets now. The first full meter makes the eighth; the other two are used
    // up at the cap without adding one.
    for (int i = 0; i < 3; ++i) {
        health.spawnProgress = 100.0f;
        harness->Pass(50);
    }
    EXPECT_EQ(frulets->LivingCount(), 8) << "no ninth Frulet before floor 2 opens";
    EXPECT_NEAR(health.spawnProgress, 0.0f, 0.01f) << "the points are used all the same";

    // Half a point below the first threshold opens floor 2, which also lifts the cap of eight for
    // the rest of the test.
    health.infection = static_cast<float>(health.floorThreshold[0]) - 0.5f;
    harness->Pass(50);
    ASSERT_TRUE(health.FloorOpen(2));
    // The name list wraps: the last name, then the first again.
    PotFrulets& pot = GameWorld::Played()->frulets;
    pot.nextName = static_cast<int>(pot.names.size()) - 1;
    health.spawnProgress = 100.0f;
    harness->Pass(50);
    health.spawnProgress = 100.0f;
    harness->Pass(50);
    ASSERT_EQ(frulets->LivingCount(), 10);
    // New Frulets go to the end of the list and none has left it, so the ninth and tenth are at
    // indexes 8 and 9.
    const auto nameOf = [&](int index) {
        return frulets->frulets[static_cast<std::size_t>(index)]->GetComponent<FruletScript>()->Record().fruletName;
    };
    EXPECT_EQ(nameOf(8), pot.names.back());
    EXPECT_EQ(nameOf(9), pot.names.front());
}

TEST_F(GameScene, BandsKeepTheirHysteresisFloorsOpenOnceAndMusicNeverStepsBack)
{
    TurnManager* turns = TurnManager::Peek();
    // With such a long turn no turn falls due, so the infection stays at the value each step gives
    // it.
    GameWorld::Played()->health.turnTime = 1e9f;
    turns->musicAllowed = true;
    const float threshold = static_cast<float>(GameWorld::Played()->health.floorThreshold[0]);
    // One infection value with what must hold a frame later. The steps build on each other, since
    // band, floors and music all depend on what came before.
    struct Step {
        float infection;
        bool inBand;
        float rate;  // index into floorRate
        int musicLevel;
    };
    // With a threshold of 15 the steps are 14.9, 15.1, 15.3 and 14.9. The second lies above the
    // threshold but within the margin, so the band stays left; only the third enters it again.
    const std::vector<Step> steps = {
        {threshold - 0.1f, false, 1, 1},   // leaves band 1: floor 2 opens, the music advances
        {threshold + 0.1f, false, 1, 1},   // within the hysteresis: still out of the band
        {threshold + 0.3f, true, 0, 1},    // back in: the rate of band 1, the music stays
        {threshold - 0.1f, false, 1, 1},   // out again: the music does not replay a step
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.infection);
        GameWorld::Played()->health.infection = step.infection;
        harness->Pass(50);
        EXPECT_EQ(GameWorld::Played()->health.inBand[0], step.inBand);
        EXPECT_FLOAT_EQ(GameWorld::Played()->health.infectionRate, GameWorld::Played()->health.floorRate[static_cast<std::size_t>(step.rate)]);
        EXPECT_EQ(turns->musicLevel, step.musicLevel);
        EXPECT_TRUE(GameWorld::Played()->health.FloorOpen(2)) << "an open floor stays open";
        EXPECT_FALSE(GameWorld::Played()->health.FloorOpen(3));
    }
    // Below the second threshold floor 3 opens and the music moves up once more, while the next
    // goal becomes the third threshold.
    GameWorld::Played()->health.infection = static_cast<float>(GameWorld::Played()->health.floorThreshold[1]) - 0.1f;
    harness->Pass(50);
    EXPECT_TRUE(GameWorld::Played()->health.FloorOpen(3));
    EXPECT_EQ(turns->musicLevel, 2);
    EXPECT_FLOAT_EQ(GameWorld::Played()->health.nextThreshold, static_cast<float>(GameWorld::Played()->health.floorThreshold[2]));
    // At the ceiling both bands are entered again. Only the bands go back; the floors stay open
    // and the music stays at level 2.
    GameWorld::Played()->health.infection = GameWorld::Played()->health.maxInfection;
    harness->Pass(50);
    EXPECT_TRUE(GameWorld::Played()->health.inBand[0] && GameWorld::Played()->health.inBand[1]);
    EXPECT_TRUE(GameWorld::Played()->health.FloorOpen(2) && GameWorld::Played()->health.FloorOpen(3)) << "a rising infection closes nothing";
    EXPECT_EQ(turns->musicLevel, 2);
}

TEST_F(GameScene, InfectionOnlyAfterFloorTwoAndDeathOnTheThirtiethTick)
{
    PotHealth& health = GameWorld::Played()->health;
    // No turn falls due, so the only ticks that matter are the ones this test makes itself by
    // calling Tick.
    health.turnTime = 1e9f;
    Play(3.0f);
    FruletScript* frulet = IdleFrulet();
    ASSERT_NE(frulet, nullptr);
    frulet->owner->GetComponent<Transform>()->position.y = 0.3f;  // deep in the pot
    // Far more than the thirty ticks that later kill, and at a depth where infection is possible,
    // so it is the closed floor that keeps the stage at 0.
    for (int i = 0; i < 200; ++i) {
        frulet->Tick(0.0f);
    }
    EXPECT_EQ(frulet->Record().infectionStage, 0) << "no infection before floor 2 opens";

    health.infection = static_cast<float>(health.floorThreshold[0]) - 0.5f;
    harness->Pass(50);
    ASSERT_TRUE(health.FloorOpen(2));
    // Stage and count are set directly, so the thirty ticks start from a known point and not from
    // however the illness happened to begin.
    frulet->Record().infectionStage = 3;
    frulet->Record().deathCounter = 0;
    // Ticks 1 to 29 must leave it alive. Together with the single tick after the loop this fixes
    // the limit at exactly thirty.
    for (int tick = 1; tick < 30; ++tick) {
        frulet->Tick(0.0f);
        ASSERT_NE(frulet->Record().state, FruletScript::Dying) << "tick " << tick;
    }
    frulet->Tick(0.0f);
    EXPECT_EQ(frulet->Record().state, FruletScript::Dying) << "the 30th tick at stage 3";
    EXPECT_EQ(frulet->Record().deathCounter, 0);
}

TEST_F(GameScene, HospitalHealsStageByStageAndRestartsTheDeathCount)
{
    PotHealth& health = GameWorld::Played()->health;
    PotEconomy& economy = GameWorld::Played()->economy;
    health.turnTime = 1e9f;
    // Set before the three seconds are played, so floor 2 has opened by the time the hospital is
    // used.
    health.infection = static_cast<float>(health.floorThreshold[0]) - 0.5f;
    Play(3.0f);
    ASSERT_TRUE(health.FloorOpen(2));
    BuildingScript& hospital = BuiltRoom(2, 3, RoomGrid::Hospital, 0);
    const int key = RoomGrid::Key(2, 3);

    // A healthy Frulet walks there and is turned away without taking a place.
    FruletScript* healthy = IdleFrulet();
    ASSERT_NE(healthy, nullptr);
    healthy->Record().infectionStage = 0;
    Send(*healthy, 2, 3);
    // Up to 1200 frames, a minute of game time, for the walk. A Frulet that is turned away ends up
    // idle, which is what the loop waits for.
    for (int i = 0; i < 1200 && healthy->Record().state != FruletScript::Idle; ++i) {
        harness->Pass(50);
    }
    ASSERT_EQ(healthy->Record().state, FruletScript::Idle);
    EXPECT_FALSE(healthy->Record().inHospital);
    EXPECT_EQ(hospital.Record().workers, 0);
    // Place 3 is the hospital's only place; left taken, it would keep every later patient out.
    EXPECT_FALSE(GameWorld::Played()->rooms.Places(RoomId::Of(key)).taken[3]);

    FruletScript* patient = IdleFrulet();
    ASSERT_NE(patient, nullptr);
    // A hospital takes in only the ill, so the patient needs at least stage 1 to be admitted.
    patient->Record().infectionStage = 1;
    Send(*patient, 2, 3);
    for (int i = 0; i < 1200 && !patient->Record().inHospital; ++i) {
        harness->Pass(50);
    }
    ASSERT_TRUE(patient->Record().inHospital);
    EXPECT_EQ(hospital.Record().workers, 1);
    // Gravely ill, one tick from death, on arrival.
    patient->Record().infectionStage = 3;
    // With the count at 29 a single infection tick would kill it. The hundred ticks below
    // therefore show that a Frulet in care is passed over.
    patient->Record().deathCounter = 29;
    patient->Record().healProgress = 0.0f;
    for (int i = 0; i < 100; ++i) {
        patient->Tick(0.0f);
    }
    EXPECT_EQ(patient->Record().state, FruletScript::Work) << "no infection tick reaches a Frulet in care";
    // hospitalVal is the number of seconds one stage takes, turned into 50 ms frames and rounded
    // up: 10 s would be about 200 frames. One spare frame is allowed below for the rounding.
    const int framesPerStage = static_cast<int>(std::ceil(economy.hospitalVal / 0.05f));
    for (int i = 0; i < framesPerStage + 1 && patient->Record().infectionStage == 3; ++i) {
        harness->Pass(50);
    }
    ASSERT_EQ(patient->Record().infectionStage, 2);
    EXPECT_EQ(patient->Record().deathCounter, 0) << "healed below stage 3, the count starts again";
    // Two stages are left and three stages' worth of frames is allowed, so the loop ends early
    // when healing keeps its pace.
    for (int i = 0; i < 3 * framesPerStage && patient->Record().infectionStage > 0; ++i) {
        harness->Pass(50);
    }
    EXPECT_EQ(patient->Record().infectionStage, 0);
    EXPECT_EQ(patient->Record().state, FruletScript::Idle) << "healed, it leaves the hospital";
    EXPECT_FALSE(patient->Record().inHospital);
    EXPECT_EQ(hospital.Record().workers, 0);
    EXPECT_FALSE(GameWorld::Played()->rooms.Places(RoomId::Of(key)).taken[3]);

    // Ill again later, it has the full thirty ticks.
    patient->Record().infectionStage = 3;
    // 29 ticks must not kill it, which they would if anything were left of the count of 29 from
    // before the treatment.
    for (int tick = 1; tick < 30; ++tick) {
        patient->Tick(0.0f);
    }
    EXPECT_NE(patient->Record().state, FruletScript::Dying);
    patient->Tick(0.0f);
    EXPECT_EQ(patient->Record().state, FruletScript::Dying);
}

TEST_F(GameScene, ClearingTheSceneFreesEveryHospitalMeter)
{
    // Weak pointers watch the meters without keeping them alive; shared ones would themselves be
    // the reason that they outlive the scene.
    std::vector<std::weak_ptr<Entity>> meters;
    for (const auto& entity : SceneManager::GetInstance()->entities) {
        if (const HospitalScript* hospital = entity->GetComponent<HospitalScript>()) {
            meters.push_back(hospital->meter);
            // The bar is an entity of its own, held by the meter, so it is watched separately.
            meters.push_back(hospital->meter->GetComponent<Meter3D>()->bar);
        }
    }
    // A scene without hospitals would pass the check below with nothing examined.
    ASSERT_FALSE(meters.empty());
    SceneManager::GetInstance()->ClearScene();
    for (const auto& meter : meters) {
        EXPECT_TRUE(meter.expired()) << "a meter outlived its hospital";
    }
}

// Cleaning past zero wins with the infection at zero, never below it (a
// frame's cleaning once left it at -0.08 on the winning frame).
TEST_F(GameScene, TheInfectionStopsAtZeroWhenThePotIsClean)
{
    PotHealth& health = GameWorld::Played()->health;
    // Almost clean, with very strong cleaning, so a single frame would carry the infection well
    // below zero if it weren't stopped there.
    health.infection = 0.01f;
    GameWorld::Played()->economy.cleaningTotal = 100.0f;
    harness->Pass(50);
    EXPECT_EQ(health.infection, 0.0f);
    EXPECT_TRUE(SampleState::GetInstance()->world.phase.cinematic) << "the win plays";
    // A second frame, because the cleaning total is still set while the win plays and must not
    // push the value down again.
    harness->Pass(50);
    EXPECT_EQ(health.infection, 0.0f);
}

// Deleting a Juicer takes its Frulet out of play: off the list and the
// panel, not counted, and with it gone the last Frulet the game is lost;
// the panel then shows no empty row. (Its Frulet once stayed as a ghost:
// listed, counted, sent to rooms where it never moved, and keeping the
// lose check from firing.)
TEST_F(GameScene, ADeletedJuicerLeavesNoGhostFrulet)
{
    BuildingManager* buildings = BuildingManager::Peek();
    FruletManager* frulets = FruletManager::Peek();
    Play(3.0f);
    ASSERT_EQ(frulets->LivingCount(), 5);
    // Built with no workers, so its place is free for a real Frulet that walks in through the
    // normal gesture.
    BuiltRoom(1, 2, RoomGrid::Juicer, 0);
    // Kept for the whole test and read again after the Frulet has left the list, to see that it is
    // no longer alive.
    FruletScript* juicer = frulets->frulets.front()->GetComponent<FruletScript>();
    Send(*juicer, 1, 2);
    for (int i = 0; i < 400 && !(juicer->Record().state == FruletScript::Work && juicer->Record().workKind == RoomGrid::Juicer); ++i) {
        harness->Pass(50);
    }
    ASSERT_EQ(juicer->Record().workKind, RoomGrid::Juicer) << "at work in the Juicer";

    // Every other Frulet dies: the Juicer's is the last.
    while (frulets->LivingCount() > 1) {
        for (const auto& entity : frulets->frulets) {
            if (FruletScript* other = entity->GetComponent<FruletScript>(); other != juicer) {
                other->SetState(FruletScript::Dying, FruletScript::Removed);
                // Leaves the list right after the state change and starts over from the front,
                // since the change may alter the list being walked. The outer loop ends only
                // because SetState lowers the living count at once.
                break;
            }
        }
    }
    Play(1.0f);
    ASSERT_EQ(frulets->LivingCount(), 1);
    // The juicer's Frulet still counts as living, so the game must go on; this separates the loss
    // below from the deaths above.
    ASSERT_FALSE(SampleState::GetInstance()->world.phase.lost);

    buildings->DeleteBuilding(RoomGrid::Key(1, 2));
    EXPECT_EQ(frulets->LivingCount(), 0) << "the Juicer's Frulet left the list";
    harness->Pass(50);
    harness->Pass(50);
    EXPECT_TRUE(SampleState::GetInstance()->world.phase.lost) << "no Frulet is left: the game is lost";
    EXPECT_FALSE(juicer->Record().alive);

    // The panel keeps one row for later, showing nothing.
    const PopSlider* panel = GameLogicScript::Peek()->fruletList.fruletPanel->GetComponent<PopSlider>();
    ASSERT_EQ(panel->panelButtons.size(), 1u);
    const Entity& row = *panel->panelButtons.front();
    // The one row left must be without text, without a click and without a background, or the
    // player would see or press an entry for a Frulet that is gone.
    EXPECT_FALSE(row.GetComponent<FtFont>()->render);
    EXPECT_FALSE(row.GetComponent<Button>()->interactable);
    EXPECT_EQ(row.GetComponent<Mesh2D>()->Alpha(), 0.0f) << "no grey empty row";
}

// A Frulet that dies on its way frees the place it was sent to: a hospital
// place, or a building site (which would otherwise stay unbuildable).
TEST_F(GameScene, AFruletDyingOnItsWayFreesThePlaceItWasSentTo)
{
    PotHealth& health = GameWorld::Played()->health;
    health.turnTime = 1e9f;
    health.infection = static_cast<float>(health.floorThreshold[0]) - 0.5f;
    Play(3.0f);
    ASSERT_TRUE(health.FloorOpen(2));
    BuiltRoom(2, 3, RoomGrid::Hospital, 0);
    struct Case {
        const char* what;
        int floor, column, buildType;
        std::size_t place;
    };
    // Place 3 is the hospital's patient place and place 0 the building site. The Frulet gets stage
    // 1 so that it is a proper patient; for the building site the stage makes no difference.
    for (const Case& c : {Case{"hospital place", 2, 3, -1, 3}, Case{"building site", 1, 2, RoomGrid::Alcove, 0}}) {
        SCOPED_TRACE(c.what);
        FruletScript* frulet = IdleFrulet();
        ASSERT_NE(frulet, nullptr);
        frulet->Record().infectionStage = 1;
        Send(*frulet, c.floor, c.column, c.buildType);
        // A reference into the world's own table, so the check after the death sees the change
        // without looking the room up again.
        const auto& taken = GameWorld::Played()->rooms.Places(RoomId::Of(RoomGrid::Key(c.floor, c.column))).taken;
        // It must still be on its way; after arrival the test would cover a different case.
        ASSERT_EQ(frulet->Record().state, FruletScript::Walk);
        ASSERT_TRUE(taken[c.place]);
        frulet->SetState(FruletScript::Dying, FruletScript::Removed);
        Play(1.0f);
        EXPECT_FALSE(taken[c.place]) << "the dead Frulet's place is free again";
    }
}

// Dropping a planted Frulet anywhere keeps its building site: no second
// Frulet plants the growing room.
TEST_F(GameScene, DraggingAPlantedFruletKeepsItsBuildingSite)
{
    Play(3.0f);
    FruletScript* planter = IdleFrulet();
    ASSERT_NE(planter, nullptr);
    Send(*planter, 1, 2, RoomGrid::Alcove);
    const BuildingScript* room = BuildingManager::Peek()->buildingsByCode.at(120);
    for (int i = 0; i < 600 && room->Record().buildState == RoomRecord::NotBuilt; ++i) {
        harness->Pass(50);
    }
    ASSERT_EQ(room->Record().buildState, RoomRecord::Growing);
    PotGesture& gesture = GameLogicScript::Peek()->gesture;
    gesture.PickUp(planter->owner);
    // Floor 0, column 0 is no room, so this is a drop onto nothing.
    gesture.DropOn(0, 0);
    // Key 2 is floor 1, column 2, and place 0 is its building site.
    EXPECT_TRUE(GameWorld::Played()->rooms.Places(RoomId::Of(2)).taken[0]);

    FruletScript* second = IdleFrulet();
    ASSERT_NE(second, nullptr);
    // Goes through the full build gesture, so it is the game, not the test, that has to refuse the
    // second planting.
    Send(*second, 1, 2, RoomGrid::Alcove);
    EXPECT_NE(second->Record().nextState, FruletScript::Build) << "the growing room is not planted twice";
    EXPECT_EQ(planter->Record().state, FruletScript::Build);
}

// A healthy Frulet turned away from an empty Hospital beside a working one
// takes back the adjacency bonus it counted on entering.
TEST_F(GameScene, AHealthyFruletTurnedAwayLeavesTheHospitalBonusesAsTheyWere)
{
    PotHealth& health = GameWorld::Played()->health;
    PotEconomy& economy = GameWorld::Played()->economy;
    health.turnTime = 1e9f;
    health.infection = static_cast<float>(health.floorThreshold[0]) - 0.5f;
    Play(3.0f);
    ASSERT_TRUE(health.FloorOpen(2));
    // The neighbour counts as working, so the empty hospital beside it would earn a bonus the
    // moment someone enters.
    BuiltRoom(2, 3, RoomGrid::Hospital, 1);
    BuildingScript& empty = BuiltRoom(2, 2, RoomGrid::Hospital, 0);
    // Remembered only after both hospitals stand, so that changes made by building them aren't
    // taken for changes made by the visitor.
    const float hospitalVal = economy.hospitalVal;
    const int adjacency = GameWorld::Played()->objectives.adjacencyCount;

    FruletScript* healthy = IdleFrulet();
    ASSERT_NE(healthy, nullptr);
    healthy->Record().infectionStage = 0;
    Send(*healthy, 2, 2);
    // Idle alone isn't enough: room 0 shows that the Frulet has also been released from the
    // hospital it was sent to.
    for (int i = 0; i < 1200 && !(healthy->Record().state == FruletScript::Idle && healthy->Record().room == 0); ++i) {
        harness->Pass(50);
    }
    ASSERT_EQ(healthy->Record().state, FruletScript::Idle);
    EXPECT_EQ(empty.Record().workers, 0);
    EXPECT_FLOAT_EQ(economy.hospitalVal, hospitalVal);
    EXPECT_EQ(GameWorld::Played()->objectives.adjacencyCount, adjacency);
}

// A held Frulet that is not working stops and idles; a planted one keeps
// growing its room.
TEST_F(GameScene, AHeldFruletIdlesUnlessItWorksOrPlants)
{
    Play(3.0f);
    // The far corner of the pot, so that the Frulet is still walking when it is picked up. Floor 4
    // is closed at this point, but the helper doesn't need it open.
    BuiltRoom(4, 4, RoomGrid::Farm, 0);
    BuildingManager* buildings = BuildingManager::Peek();
    FruletScript* walker = IdleFrulet();
    ASSERT_NE(walker, nullptr);
    Send(*walker, 4, 4);
    harness->Pass(50);
    ASSERT_EQ(walker->Record().state, FruletScript::Walk);
    PotGesture& gesture = GameLogicScript::Peek()->gesture;
    gesture.PickUp(walker->owner);
    // One frame while it is held; the state is checked before the drop, because dropping is an
    // order of its own.
    harness->Pass(50);
    EXPECT_EQ(walker->Record().state, FruletScript::Idle);
    // The job it was sent to do is forgotten as well: -1 stands for no kind of work.
    EXPECT_EQ(walker->Record().workKind, -1);
    gesture.DropOn(0, 0);

    FruletScript* planter = IdleFrulet();
    ASSERT_NE(planter, nullptr);
    Send(*planter, 1, 2, RoomGrid::Alcove);
    const BuildingScript* room = buildings->buildingsByCode.at(120);
    for (int i = 0; i < 600 && room->Record().buildState == RoomRecord::NotBuilt; ++i) {
        harness->Pass(50);
    }
    gesture.PickUp(planter->owner);
    harness->Pass(50);
    EXPECT_EQ(planter->Record().state, FruletScript::Build);
    // Lets go again, so the gesture isn't left holding a Frulet when the scene is taken down.
    gesture.DropOn(0, 0);
}

// Room triggers are bound once to the room whose building site is nearest;
// the scene's trigger names say which room each is meant for.
TEST_F(GameScene, EveryRoomTriggerIsBoundToItsOwnRoom)
{
    const BuildingManager* buildings = BuildingManager::Peek();
    std::set<int> bound;
    for (const auto& entity : SceneManager::GetInstance()->entities) {
        if (!entity->name.starts_with("RoomTrigger_")) {
            // Anything else in the scene must give an invalid room id, so a collision with another
            // entity can't be taken for a room.
            EXPECT_FALSE(buildings->RoomOfTrigger(*entity).Valid()) << entity->name;
            continue;
        }
        const RoomId room = buildings->RoomOfTrigger(*entity);
        // The expected name is built from the bound room: a trigger bound to key 7 must be called
        // RoomTrigger_2_3.
        EXPECT_EQ(entity->name, "RoomTrigger_" + std::to_string(room.Floor()) + "_" + std::to_string(room.Column()));
        bound.insert(room.key);
    }
    // The set keeps each key once, so 16 means that every room on the four floors has a trigger of
    // its own.
    EXPECT_EQ(bound.size(), 16u);
}
