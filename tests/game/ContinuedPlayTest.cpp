// A game saved, read into a fresh process and played on ends exactly where
// the same game played straight through ends: the saved world holds all that
// decides the game's future, and a continued scene rebuilds the rest.
//
// The straight game runs in this process; each continued game runs in a
// child process (this test binary again) that reads the save file named by
// MIREWICK_CONTINUE_FROM, plays on and writes its world to the file named by
// MIREWICK_CONTINUE_RESULT.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "EngineHarness.h"
#include "SampleState.h"
#include "ScreenQueries.h"
#include "SmallWindowResources.h"
#include "buildings/BuildingManager.h"
#include "hover/GameLogicScript.h"
#include "buildings/BuildingScript.h"
#include "core/GameStateManager.h"
#include "core/JSONFile.h"
#include "frulets/FruletManager.h"
#include "frulets/FruletScript.h"
#include "progression/ProgressionManager.h"
#include "render/FtFont.h"
#include "render/GraphicsEngine.h"
#include "render/Model.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "ui/PopSlider.h"
#include "world/GameWorld.h"
#include "world/RoomGrid.h"
#include "world/WorldSave.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace fs = std::filesystem;

namespace {

constexpr const char* continueFrom = "MIREWICK_CONTINUE_FROM";
constexpr const char* continueResult = "MIREWICK_CONTINUE_RESULT";
constexpr const char* continuePasses = "MIREWICK_CONTINUE_PASSES";

// Game seconds played on after each save, in 50 ms passes.
constexpr int passesAfterSave = 600;

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every leaf of a JSON text as "path = value", in the text's order.
void Leaves(const rapidjson::Value& value, const std::string& path, std::vector<std::pair<std::string, std::string>>& out)
{
    if (value.IsObject()) {
        for (const auto& member : value.GetObject()) {
            Leaves(member.value, path + "/" + member.name.GetString(), out);
        }
    } else if (value.IsArray()) {
        for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
            Leaves(value[i], path + "/" + std::to_string(i), out);
        }
    } else if (value.IsString()) {
        out.emplace_back(path, value.GetString());
    } else if (value.IsBool()) {
        out.emplace_back(path, value.GetBool() ? "true" : "false");
    } else if (value.IsNumber()) {
        std::ostringstream number;
        number.precision(9);
        number << value.GetDouble();
        out.emplace_back(path, number.str());
    } else {
        out.emplace_back(path, "null");
    }
}

std::vector<std::pair<std::string, std::string>> Leaves(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> out;
    if (auto file = ParseJSONString(text)) {
        Leaves(file->Root(), "", out);
    }
    return out;
}

// The first key whose value differs (or that only one side has), with both
// values; empty when the two worlds are the same.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    const auto want = Leaves(expected), got = Leaves(actual);
    for (std::size_t i = 0; i < want.size() || i < got.size(); ++i) {
        if (i >= got.size()) {
            return want[i].first + " is missing from the continued game";
        }
        if (i >= want.size()) {
            return got[i].first + " is only in the continued game";
        }
        if (want[i].first != got[i].first) {
            return want[i].first + " is where the continued game has " + got[i].first;
        }
        if (want[i].second != got[i].second) {
            // Long values (the random source's state) are cut to their start.
            return want[i].first + ": played straight " + want[i].second.substr(0, 40) + ", continued " +
                   got[i].second.substr(0, 40);
        }
    }
    return {};
}

// The game scene with the game's scripts, headless, at 50 ms passes; a
// fixed seed for a new game, or the world as read from a save.
class ContinuedPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources = std::make_unique<SmallWindowResources>();
        GraphicsEngine::headless = true;
        GameStateManager::initialState = SampleState::GetInstance();
        GameWorld& world = SampleState::GetInstance()->world;
        world.settings.tutorial = false;
        world.settings.continuing = false;
        world.random.Seed(11);
        harness = std::make_unique<EngineHarness>();
        ASSERT_TRUE(harness->initResult);
    }

    void TearDown() override
    {
        harness.reset();
        GraphicsEngine::headless = false;
        SampleState::GetInstance()->world.settings.continuing = false;
        SampleState::GetInstance()->world.random.Unseed();
        GameStateManager::initialState = nullptr;
        resources.reset();
    }

    static GameWorld& World() { return SampleState::GetInstance()->world; }

    void Passes(int count)
    {
        for (int i = 0; i < count; ++i) {
            harness->Pass(50);
        }
    }

    // A new game, from the end of its intro.
    void StartNewGame()
    {
        LoadScene(*harness, "sceneGamenew.json");
        for (int i = 0; i < 1000 && World().phase.cinematic; ++i) {
            harness->Pass(50);
        }
        ASSERT_FALSE(World().phase.cinematic);
        for (int i = 0; i < 400 && FreeFrulet() == nullptr; ++i) {
            harness->Pass(50);
        }
    }

    // The saved game continued as the menu continues it, past its
    // "Welcome back" card.
    void ContinueGame(const std::string& saved)
    {
        OpenContinuedGame(saved);
        if (HasFatalFailure()) {
            return;
        }
        Press(*harness, "Welcome Close");
        for (int i = 0; i < 100 && Paused(); ++i) {
            harness->Pass(50);
        }
        ASSERT_FALSE(Paused());
    }

    // The saved game loaded as the menu continues it, up to its "Welcome
    // back" card.
    void OpenContinuedGame(const std::string& saved)
    {
        ASSERT_EQ(WorldSave::Read(saved, World()), "");
        World().settings.continuing = true;
        LoadScene(*harness, "sceneGamenew.json");
        for (int i = 0; i < 100 && !Shown("Welcome Close"); ++i) {
            harness->Pass(50);
        }
        ASSERT_TRUE(Shown("Welcome Close"));
    }

    static FruletScript* FreeFrulet()
    {
        for (const auto& entity : FruletManager::Peek()->frulets) {
            FruletScript* frulet = entity->GetComponent<FruletScript>();
            const FruletRecord& record = frulet->Record();
            if (record.room == 0 && record.alive &&
                (record.state == FruletScript::Idle || record.state == FruletScript::Wander)) {
                return frulet;
            }
        }
        return nullptr;
    }

    // The player's gesture: a Frulet dropped on a room, and on an empty one
    // a building type picked from the panel.
    void Send(FruletScript& frulet, int floor, int column, int buildType = -1)
    {
        PotGesture& gesture = GameLogicScript::Peek()->gesture;
        gesture.PickUp(frulet.owner);
        gesture.DropOn(floor, column);
        if (buildType < 0) {
            return;
        }
        const auto* panel = gesture.buildPanel->GetComponent<PopSlider>();
        for (int i = 0; i < 100 && panel->slideState != 2; ++i) {
            harness->Pass(50);
        }
        gesture.ChooseBuild(buildType);
    }

    // Saves the straight game here and plays it on for as long as the
    // continued game will play.
    void SaveAndPlayOn(const std::string& point)
    {
        Point saved{point, WorldSave::Write(World()), {}};
        Passes(passesAfterSave);
        saved.straight = WorldSave::Write(World());
        points.push_back(std::move(saved));
    }

    // Each save continued in a fresh process (once the straight game is
    // over: a second window takes the focus, which pauses the first) ends
    // in the straight game's world.
    void ExpectContinuedGamesMatch()
    {
        const fs::path folder = fs::temp_directory_path() / ("continued_play_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        const std::string program = fs::read_symlink("/proc/self/exe").string();
        for (const Point& point : points) {
            const fs::path save = folder / (point.name + ".json"), result = folder / (point.name + ".result.json"),
                           log = folder / (point.name + ".log");
            std::ofstream(save, std::ios::binary) << point.saved;
            const std::string command = std::string(continueFrom) + "='" + save.string() + "' " + continueResult +
                                        "='" + result.string() + "' " + continuePasses + "=" +
                                        std::to_string(passesAfterSave) + " '" + program +
                                        "' --gtest_filter=ContinuedPlay.PlaysOnFromTheSaveFile >'" + log.string() +
                                        "' 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0) << point.name << ": the continued game failed, see " << log;
            EXPECT_EQ(FirstDifference(point.straight, Contents(result)), "") << point.name;
        }
        if (!HasFailure()) {
            fs::remove_all(folder);
        }
    }

    struct Point {
        std::string name, saved, straight;
    };
    std::vector<Point> points;
    std::unique_ptr<SmallWindowResources> resources;
    std::unique_ptr<EngineHarness> harness;
};

}  // namespace

// The continued half, run by the test below in a process of its own.
TEST_F(ContinuedPlay, PlaysOnFromTheSaveFile)
{
    const char* from = std::getenv(continueFrom);
    const char* to = std::getenv(continueResult);
    const char* passes = std::getenv(continuePasses);
    if (from == nullptr || to == nullptr || passes == nullptr) {
        GTEST_SKIP() << "run by ASavedGameContinuedInAFreshProcessEndsAsIfNeverSaved";
    }
    ContinueGame(Contents(from));
    if (HasFatalFailure()) {
        return;
    }
    Passes(std::atoi(passes));
    std::ofstream(to, std::ios::binary) << WorldSave::Write(World());
}

// Three saves of one seeded game: early, with a room growing; with the
// second floor open; and with an ill Frulet on its way to a hospital.
TEST_F(ContinuedPlay, ASavedGameContinuedInAFreshProcessEndsAsIfNeverSaved)
{
    StartNewGame();
    ASSERT_FALSE(HasFatalFailure());
    FruletScript* builder = FreeFrulet();
    ASSERT_NE(builder, nullptr);
    Send(*builder, 1, 1, RoomGrid::Alcove);
    Passes(100);
    SaveAndPlayOn("early");

    PotHealth& health = World().health;
    health.infection = static_cast<float>(health.floorThreshold[0]) - 0.5f;
    Passes(100);
    ASSERT_TRUE(health.FloorOpen(2));
    SaveAndPlayOn("floor-2-open");

    // The hospital, as the objectives would open it, grown on the second floor.
    BuildingManager* buildings = BuildingManager::Peek();
    ProgressionManager::Peek()->Unlock(RoomGrid::Hospital);
    int column = 4;
    while (column > 1 && (buildings->IsRockRoom(RoomGrid::Key(2, column)) || buildings->IsFairyRoom(RoomGrid::Key(2, column)))) {
        --column;
    }
    const int hospital = RoomGrid::Key(2, column);
    FruletScript* nurse = FreeFrulet();
    ASSERT_NE(nurse, nullptr);
    Send(*nurse, 2, column, RoomGrid::Hospital);
    for (int i = 0; i < 4000 && !buildings->IsBuilt(hospital); ++i) {
        harness->Pass(50);
    }
    ASSERT_TRUE(buildings->IsBuilt(hospital)) << "the hospital grew";
    FruletScript* patient = FreeFrulet();
    ASSERT_NE(patient, nullptr);
    patient->Record().infectionStage = 2;
    Send(*patient, 2, column);
    Passes(10);
    ASSERT_EQ(patient->Record().state, FruletScript::Walk) << "on its way";
    SaveAndPlayOn("ill-frulet-walking");
    ExpectContinuedGamesMatch();
}

// Behind the "Welcome back" card the pot is as it was left: the rooms built,
// the fairy circles and rocks, and every Frulet listed, shown and standing
// where it stood, the workers in their rooms.
TEST_F(ContinuedPlay, TheWelcomeBackCardShowsThePotAsItWasLeft)
{
    StartNewGame();
    ASSERT_FALSE(HasFatalFailure());
    BuildingManager* buildings = BuildingManager::Peek();
    Send(*FreeFrulet(), 1, 1, RoomGrid::Alcove);
    for (int i = 0; i < 4000 && !buildings->IsBuilt(RoomGrid::Key(1, 1)); ++i) {
        harness->Pass(50);
    }
    ASSERT_TRUE(buildings->IsBuilt(RoomGrid::Key(1, 1)));
    Send(*FreeFrulet(), 1, 1);
    Send(*FreeFrulet(), 1, 1);
    for (int i = 0; i < 4000 && buildings->Room(RoomGrid::Key(1, 1))->Record().workers < 2; ++i) {
        harness->Pass(50);
    }
    ASSERT_EQ(buildings->Room(RoomGrid::Key(1, 1))->Record().workers, 2);
    Passes(20);
    const std::string saved = WorldSave::Write(World());
    std::vector<std::pair<std::string, glm::vec3>> before;
    for (const auto& entity : FruletManager::Peek()->frulets) {
        before.emplace_back(entity->GetComponent<FruletScript>()->Record().fruletName,
                            entity->GetComponent<Transform>()->position);
    }
    const std::vector<int> rocks = World().rooms.rockRooms;
    ASSERT_FALSE(rocks.empty());

    OpenContinuedGame(saved);
    ASSERT_FALSE(HasFatalFailure());
    buildings = BuildingManager::Peek();
    EXPECT_TRUE(buildings->IsBuilt(RoomGrid::Key(1, 1)));
    EXPECT_EQ(buildings->builtRooms.size(), 1u);
    const BuildingScript* cleaning = buildings->Room(RoomGrid::Key(1, 1));
    ASSERT_NE(cleaning, nullptr);
    EXPECT_TRUE(cleaning->ModelOf()->displayed) << "the grown room shows";
    for (int rock : rocks) {
        const auto entity = SceneManager::GetInstance()->FindEntity("Rock " + std::to_string(rock));
        ASSERT_NE(entity, nullptr);
        EXPECT_TRUE(entity->GetComponent<Model>()->displayed) << "rock " << rock;
    }
    const auto& listed = FruletManager::Peek()->frulets;
    ASSERT_EQ(listed.size(), before.size());
    int working = 0;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const FruletScript* frulet = listed[i]->GetComponent<FruletScript>();
        EXPECT_EQ(frulet->Record().fruletName, before[i].first) << "row " << i;
        EXPECT_TRUE(listed[i]->GetComponent<Model>()->displayed) << before[i].first;
        const glm::vec3 at = listed[i]->GetComponent<Transform>()->position;
        EXPECT_NEAR(glm::distance(at, before[i].second), 0.0f, 1e-4f) << before[i].first;
        working += frulet->Record().state == FruletScript::Work ? 1 : 0;
    }
    EXPECT_EQ(working, 2);
    EXPECT_TRUE(Paused()) << "the card holds the game";

    // The Frulet list behind the card names them in their order.
    const auto* panel = GameLogicScript::Peek()->fruletList.fruletPanel->GetComponent<PopSlider>();
    ASSERT_EQ(panel->panelButtons.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const FtFont* name = panel->panelButtons[i]->GetComponent<FtFont>();
        EXPECT_EQ(name->text, before[i].first) << "row " << i;
        EXPECT_TRUE(name->render) << "row " << i;
    }
}
