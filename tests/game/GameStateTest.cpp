/*
 * Checks how the game-state manager drives a state, and what the game's own state sets up when it
 * starts. The first test plugs in a state and a script that both write into one shared call list,
 * so the order of callbacks can be compared exactly. The fixture clears the manager's static state
 * pointer after each test, so no test inherits a state from the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResourceSandbox.h"
#include "SampleState.h"
#include "core/GameStateManager.h"
#include "core/ResourceManager.h"
#include "core/SystemsHandler.h"
#include "scene/PlayMode.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "script/Script.h"
#include "platform/Paths.h"

using namespace Vantric;
using Vantric::Testing::ResourceSandbox;

namespace {

std::vector<std::string> calls;

struct RecordingState : GameState {
    void Load() override { calls.push_back("Load"); }
    void Unload() override { calls.push_back("Unload"); }
    void Init() override { calls.push_back("Init"); }
    void Exit() override { calls.push_back("Exit"); }
    void Update() override { calls.push_back("Update"); }
};

struct BoundScript : Script {
    BoundScript() : Script(false) {}
    void Init() override { calls.push_back("Script Init"); }
};

class GameStates : public ::testing::Test {
protected:
    // The restart test hands over the address of a local, which must not stay in the static
    // pointer once the test body has ended.
    void TearDown() override { GameStateManager::initialState = nullptr; }
    ResourceSandbox sandbox;
};

}  // namespace

TEST_F(GameStates, RestartExitsBeforeInitAndRunsTheBoundScriptsInit)
{
    calls.clear();
    RecordingState state;
    GameStateManager::initialState = &state;
    ScriptsHandler* handler = ScriptsHandler::GetInstance();
    GameStateManager* manager = GameStateManager::GetInstance();
    ASSERT_TRUE(SystemsHandler::GetInstance()->RunInit());
    EXPECT_EQ(calls, (std::vector<std::string>{"Load", "Init"}));

    auto entity = std::make_shared<Entity>("Holder", false);
    entity->AddComponent<BoundScript>();
    handler->startNotifications.Invoke();
    manager->Update();
    // Drops whatever binding the script and the update recorded, so the list compared below holds
    // the restart alone.
    calls.clear();
    manager->RestartState();
    EXPECT_EQ(calls, (std::vector<std::string>{"Exit", "Init", "Script Init"}));
}

TEST_F(GameStates, WithoutAStateInitFailsAndRestartDoesNothing)
{
    // initialState is null here, so Init has nothing to start and the two later calls need only
    // return.
    GameStateManager* manager = GameStateManager::GetInstance();
    EXPECT_FALSE(manager->Init());
    manager->RestartState();
    manager->Update();
}

TEST_F(GameStates, SampleStateRegistersAndRequestsTheSplashScene)
{
    ResourceManager::GetInstance();
    SceneManager* scenes = SceneManager::GetInstance();
    scenes->Init();
    // Set to the opposite of the expected value, so the check below passes only if Init itself
    // switches it.
    PlayMode::GetInstance()->editMode = true;
    SampleState* state = SampleState::GetInstance();
    EXPECT_FALSE(state->world.settings.hardMode);
    EXPECT_TRUE(state->world.settings.tutorial);
    EXPECT_EQ(GameWorld::Played(), &state->world) << "the game state's world is the one the scripts view";

    GameStateManager::initialState = state;
    ASSERT_TRUE(GameStateManager::GetInstance()->Init());
    EXPECT_FALSE(PlayMode::GetInstance()->editMode) << "the game starts in play mode";
    EXPECT_TRUE(std::is_sorted(scenes->typeNames.begin(), scenes->typeNames.end()));
    EXPECT_EQ(ScriptsHandler::GetInstance()->pendingScene, Paths::DataPath("Levels/Mirewick/splashscreen.json"));
}
