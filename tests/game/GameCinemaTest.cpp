// The game scene's intro and win sequences, the game camera's two views, the
// whole script registry, and a run played with the gamepad alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "SampleState.h"
#include "ScriptRegistry.h"
#include "SmallWindowResources.h"
#include "buildings/BuildingManager.h"
#include "camera/GameCameraScript.h"
#include "cinematics/CinematicScript.h"
#include "core/GameEngine.h"
#include "core/GameStateManager.h"
#include "core/ResourceManager.h"
#include "frulets/FruletManager.h"
#include "frulets/FruletScript.h"
#include "input/Gamepad.h"
#include "input/InputSystem.h"
#include "platform/PlatformGamepad.h"
#include "progression/ProgressionManager.h"
#include "render/Camera.h"
#include "render/Model.h"
#include "render/ParticleSystem.h"
#include "render/Texture3D.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "script/ScreenFader.h"
#include "turns/TurnManager.h"
#include "ui/Button.h"
#include "ui/PopSlider.h"
#include "world/GameWorld.h"

using namespace Vantric;
using Vantric::Testing::MousePosition;

namespace {

// A pixel in the window's client area, counted from the top left corner with y downwards.
struct ClientPoint {
    int x, y;
};

// Runs the engine with a seeded world and drives it from outside, through posted window messages
// and a replaceable gamepad source. SetUp loads no scene, so a test that needs one calls Load or
// LoadGameAfterIntro first. Time advances only through passes, mostly of 50 ms, so a test decides
// exactly how much game time goes by between an input and a check.
class GameCinema : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The world belongs to a singleton that outlives the fixture, so the seed and settings are
        // written for every test. This happens before the harness is built, so that the engine
        // starts with them.
        SampleState::GetInstance()->world.random.Seed(11);
        GameStateManager::initialState = SampleState::GetInstance();
        SampleState::GetInstance()->world.settings.hardMode = false;
        // The tutorial's cards would pause the play these tests drive.
        SampleState::GetInstance()->world.settings.tutorial = false;
        harness = std::make_unique<Testing::EngineHarness>();
        ASSERT_TRUE(harness->initResult);
        harness->SettlePointer();
    }

    void TearDown() override
    {
        // A test's source may hold references to its local variables, which are gone by now. It is
        // removed before the engine is taken down, so that it cannot be polled again.
        Platform::SetGamepadSource({});
        harness.reset();
        SampleState::GetInstance()->world.random.Unseed();
        GameStateManager::initialState = nullptr;
    }

    // Requests the scene by its path and gives the engine four passes to take it up. The scene's
    // name has no extension, so one is added for the comparison. A failed assertion leaves only
    // this function, not the test that called it.
    void Load(const std::string& scene)
    {
        ScriptsHandler::GetInstance()->pendingScene = ResourceManager::GetFolder(ResourceFolder::Levels) + scene;
        for (int i = 0; i < 4; ++i) {
            harness->Pass(50);
        }
        ASSERT_EQ(SceneManager::GetInstance()->sceneName + ".json", scene);
    }

    // Twenty passes of 50 ms make a second of game time, so Play(0.5f) runs ten. A fraction of a
    // pass is dropped.
    void Play(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 20.0f); ++i) {
            harness->Pass(50);
        }
    }

    // Plays until the sequence has handed over; false when it never does.
    bool PlayWhileCinematic(int limit = 600)
    {
        // The default limit of 600 passes is 30 seconds of game time, which keeps a stuck sequence
        // from hanging the test.
        for (int i = 0; i < limit && SampleState::GetInstance()->world.phase.cinematic; ++i) {
            harness->Pass(50);
        }
        return !SampleState::GetInstance()->world.phase.cinematic;
    }

    void LoadGameAfterIntro()
    {
        Load("sceneGamenew.json");
        ASSERT_TRUE(PlayWhileCinematic());
        Play(0.5f);
    }

    // Looked up again on each call, so no pointer is carried over from one scene to the next.
    static CinematicScript* Cinematic()
    {
        return SceneManager::GetInstance()->FindEntity("Game Manager")->GetComponent<CinematicScript>();
    }
    static GameCameraScript* CameraScript()
    {
        return SceneManager::GetInstance()->FindEntity("Camera")->GetComponent<GameCameraScript>();
    }
    static Camera* GameCamera() { return SceneManager::GetInstance()->FindEntity("Camera")->GetComponent<Camera>(); }

    // The pass lets the engine handle the move, so the hover state is up to date when this
    // returns.
    void MovePointer(ClientPoint at)
    {
        harness->Post(Platform::WM_MOUSEMOVE, 0, MousePosition(at.x, at.y));
        harness->Pass(50);
    }
    // The wheel's message carries the point on the screen, as the platform's does.
    void Wheel(ClientPoint at, int notches)
    {
        // The message carries the distance as a signed 16-bit number in the upper half of its
        // parameter, 120 to a notch. One notch back is -120, or 0xFF88, giving 0xFF880000. Without
        // the unsigned step, the sign would spread into the higher bits.
        const auto delta = static_cast<std::uint16_t>(static_cast<short>(120 * notches));
        const Platform::Point screen = Platform::ClientToScreen(harness->Window(), {at.x, at.y});
        harness->Post(Platform::WM_MOUSEWHEEL, static_cast<Platform::WPARAM>(delta) << 16,
                      MousePosition(screen.x, screen.y));
        harness->Pass(50);
    }
    // Press and release get a pass each, so they are not handled together. Tests that check the
    // state right after the press post the key-down themselves.
    void Key(unsigned virtualKey)
    {
        harness->Post(Platform::WM_KEYDOWN, virtualKey, 0);
        harness->Pass(50);
        harness->Post(Platform::WM_KEYUP, virtualKey, 0);
        harness->Pass(50);
    }

    // A client point over the room, found through the camera's own hover
    // (the ray from the pointer), sweeping the window in coarse steps.
    ClientPoint PointOverRoom(int floor, int column)
    {
        const int width = GameEngine::GetInstance()->width;
        const int height = GameEngine::GetInstance()->height;
        // The sweep starts one step in from the edges. The steps are whole-number divisions, so
        // the window must be at least 40 pixels wide and 20 high for them not to be zero.
        for (int y = height / 20; y < height; y += height / 20) {
            for (int x = width / 40; x < width; x += width / 40) {
                MovePointer({x, y});
                const GameCameraScript* camera = CameraScript();
                // A shown marker is required as well, because the camera keeps its focus room
                // after the pointer has left it. The focus alone could match with the pointer over
                // no room.
                const bool marked = std::any_of(camera->hoverMarkers.begin(), camera->hoverMarkers.end(),
                                                [](const auto& marker) {
                                                    return marker->template GetComponent<Texture3D>()->render;
                                                });
                // Callers count floors and columns from 1, the camera from 0. On success the
                // pointer stays over the room, which callers may rely on.
                if (marked && camera->focusRow == floor - 1 && camera->focusColumn == column - 1) {
                    return {x, y};
                }
            }
        }
        // This does not stop the test: the caller carries on with the window's corner.
        ADD_FAILURE() << "no point over room " << floor << "," << column;
        return {0, 0};
    }

    // The fourth component is not compared.
    static void ExpectNear(const glm::vec4& value, const glm::vec3& expected, const std::string& what)
    {
        EXPECT_NEAR(value.x, expected.x, 1e-3f) << what;
        EXPECT_NEAR(value.y, expected.y, 1e-3f) << what;
        EXPECT_NEAR(value.z, expected.z, 1e-3f) << what;
    }

    // The camera settles on the room: looking at it from the close depth.
    static void ExpectCloseOn(int row, int column)
    {
        // Rows and columns count from 0 here, and from 1 in the messages. The camera shares the
        // room's x and y, so it looks straight at it. The camera moves over several passes, so
        // callers play on for a while first.
        const glm::vec3 room = GameCameraScript::RoomPosition(row, column);
        const std::string where = "room " + std::to_string(row + 1) + "," + std::to_string(column + 1);
        ExpectNear(GameCamera()->target, room, where + " target");
        ExpectNear(GameCamera()->position, {room.x, room.y, 3.0f}, where + " position");
    }

    // The checked access throws when the row does not exist, instead of reading past the end of
    // the list.
    static std::shared_ptr<Entity> PanelRow(const std::string& slider, std::size_t row)
    {
        return SceneManager::GetInstance()->FindEntity(slider)->GetComponent<PopSlider>()->panelButtons.at(row);
    }

    // A point near the top left corner, used where the pointer must be over no room.
    static constexpr ClientPoint sky{3, 3};

    // Constructed with the fixture, so it is in place before SetUp starts the engine. Being
    // declared before the harness, it is also destroyed after it.
    SmallWindowResources resources;
    std::unique_ptr<Testing::EngineHarness> harness;
};

}  // namespace

TEST_F(GameCinema, IntroPlaysItsStagesWhileTheGameHoldsStill)
{
    Load("sceneGamenew.json");
    CinematicScript* cinematic = Cinematic();
    TurnManager* turns = TurnManager::Peek();
    // Kept from before the intro plays out, to tell at the end that the bar has moved up.
    const float topBarStart = SceneManager::GetInstance()->FindEntity("CineTop")->GetComponent<Transform>()->position.y;
    ASSERT_TRUE(SampleState::GetInstance()->world.phase.cinematic);

    // Neither Escape nor the gamepad's Start reaches anyone during the intro.
    int escapes = 0;
    int escapeWatch = -1;
    // Counts the Escapes that arrive at the input system. Without this proof, the check that the
    // game is never paused would also pass if the keys were simply lost.
    InputSystem::GetInstance()->KeyDown.Subscribe(
        [&](unsigned, unsigned key, bool) { escapes += key == Platform::VK_ESCAPE ? 1 : 0; }, escapeWatch);
    // Start is reported as held on every poll of the first gamepad, and no other gamepad is
    // connected.
    Platform::SetGamepadSource([](unsigned index, Platform::GamepadState& state) {
        state = {};
        state.buttons = Platform::GAMEPAD_START;
        return index == 0 ? Platform::ERROR_SUCCESS : Platform::ERROR_DEVICE_NOT_CONNECTED;
    });

    std::vector<int> stagesSeen;
    for (int i = 0; i < 600 && SampleState::GetInstance()->world.phase.cinematic; ++i) {
        // Notes a stage when it differs from the last one noted. It looks once before each pass,
        // so a stage that began and ended within one pass would be missing from the list.
        if (stagesSeen.empty() || stagesSeen.back() != cinematic->stage) {
            stagesSeen.push_back(cinematic->stage);
        }
        // Posts an Escape after one second and then every two seconds, so that the keys fall into
        // different stages.
        if (i % 40 == 20) {
            harness->Post(Platform::WM_KEYDOWN, Platform::VK_ESCAPE, 0);
        }
        harness->Pass(50);
        ASSERT_FALSE(ScriptsHandler::GetInstance()->paused) << "paused in stage " << cinematic->stage;
        // The world may start running in the very pass that ends the intro, so the checks below no
        // longer apply to it.
        if (!SampleState::GetInstance()->world.phase.cinematic) {
            break;  // handed over in this pass
        }
        ASSERT_EQ(GameWorld::Played()->playSeconds, 0.0f) << "the game clock ran in stage " << cinematic->stage;
        ASSERT_EQ(GameWorld::Played()->health.infection, GameWorld::Played()->health.maxInfection);
        ASSERT_EQ(FruletManager::Peek()->LivingCount(), 0) << "no Frulet before the intro ends";
    }
    // Start is let go before play continues, as it is held back only during the intro. The key
    // watcher goes too, since it refers to a local variable of this test.
    Platform::SetGamepadSource({});
    InputSystem::GetInstance()->KeyDown.Unsubscribe(escapeWatch);
    EXPECT_GT(escapes, 0) << "the posted Escapes were seen by the input system";
    EXPECT_EQ(stagesSeen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(SampleState::GetInstance()->world.phase.cinematic);

    // Handed over: the world runs, the panel is in view, the bars slid away.
    EXPECT_TRUE(turns->active);
    EXPECT_TRUE(FruletManager::Peek()->active);
    EXPECT_NEAR(SceneManager::GetInstance()->FindEntity("PopSliderLeft")->GetComponent<Transform>()->position.y, 0.05f,
                1e-4f);
    EXPECT_GT(SceneManager::GetInstance()->FindEntity("CineTop")->GetComponent<Transform>()->position.y, topBarStart);
    // All three coordinates are 50, far from the overview camera at (0, 3, 6.5).
    EXPECT_EQ(SceneManager::GetInstance()->FindEntity("FruletCinematic")->GetComponent<Transform>()->position,
              glm::vec3(50.0f));
    int shownOverlays = 0;
    for (const Model* overlay : turns->infectedRoomModels) {
        shownOverlays += overlay->displayed ? 1 : 0;
    }
    // Sixteen fits the grid of four floors with four rooms each in which the close view moves.
    EXPECT_EQ(shownOverlays, 16) << "the infection climbed through every floor";
    Play(1.0f);
    EXPECT_GT(GameWorld::Played()->playSeconds, 0.0f);
    EXPECT_EQ(FruletManager::Peek()->LivingCount(), FruletManager::Peek()->startingFrulets);
    ExpectNear(GameCamera()->position, {0.0f, 3.0f, 6.5f}, "overview after the intro");
}

TEST_F(GameCinema, ZoomWithThePointerOverNoRoomGoesToTheLastFocusRoom)
{
    LoadGameAfterIntro();
    GameCameraScript* camera = CameraScript();
    ASSERT_FALSE(camera->zoomed);

    // At first the focus room is floor 1, column 1.
    MovePointer(sky);
    Wheel(sky, 1);
    // The zoom is a movement, so the camera gets 40 passes to arrive before its position is
    // compared.
    Play(2.0f);
    EXPECT_TRUE(camera->zoomed);
    ExpectCloseOn(0, 0);
    // The building manager counts from 1, so the camera's row 0, column 0 is floor 1, column 1
    // here. That leaves 0 free to mean no focus room, as checked after zooming out.
    EXPECT_EQ(BuildingManager::Peek()->focusFloor, 1);
    EXPECT_EQ(BuildingManager::Peek()->focusColumn, 1);

    Wheel(sky, -1);
    Play(2.0f);
    EXPECT_FALSE(camera->zoomed);
    ExpectNear(GameCamera()->position, {0.0f, 3.0f, 6.5f}, "back in the overview");
    EXPECT_EQ(BuildingManager::Peek()->focusFloor, 0) << "the overview has no focus room";

    // Hovering a room makes it the focus room; leaving it keeps it.
    PointOverRoom(2, 3);
    // The search has ended with the pointer on floor 2, column 3. Its result is not needed, only
    // the focus it leaves behind.
    MovePointer(sky);
    for (const auto& marker : camera->hoverMarkers) {
        EXPECT_FALSE(marker->GetComponent<Texture3D>()->render) << "over no room no frame is shown";
    }
    Wheel(sky, 1);
    Play(2.0f);
    // Floor 2, column 3 counted from 0. Going to (0, 0) instead would mean the focus was lost when
    // the pointer left the room.
    ExpectCloseOn(1, 2);
}

TEST_F(GameCinema, TheWheelOverTheFruletPanelScrollsItInsteadOfZooming)
{
    LoadGameAfterIntro();
    const auto panelEntity = SceneManager::GetInstance()->FindEntity("PopSliderLeft");
    const PopSlider* panel = panelEntity->GetComponent<PopSlider>();
    // The panel's own picture, where its rows are.
    const glm::vec3 at = panel->panel->GetComponent<Transform>()->position;
    // UI positions have their origin in the window's centre and y upwards, with the edges at 0.5
    // either way. So x = -0.5 becomes pixel 0, and y = 0.5 becomes the top row.
    const ClientPoint over{static_cast<int>((at.x + 0.5f) * static_cast<float>(GameEngine::GetInstance()->width)),
                           static_cast<int>((0.5f - at.y) * static_cast<float>(GameEngine::GetInstance()->height))};
    const float rest = panel->offsetY;

    // The pointer has to be over the panel before the wheel turns, since its place decides whether
    // the panel or the camera answers.
    MovePointer(over);
    Wheel(over, -2);
    EXPECT_GT(panel->offsetY, rest) << "rolling towards the player moves the rows up";
    EXPECT_FALSE(CameraScript()->zoomed);
    // Three notches more than were rolled down, so the rows would go past their resting place if
    // nothing held them there.
    Wheel(over, 5);
    EXPECT_FLOAT_EQ(panel->offsetY, rest) << "never past the first row";
    EXPECT_FALSE(CameraScript()->zoomed);
}

TEST_F(GameCinema, ArrowKeysAndLettersDoNothingInTheOverview)
{
    LoadGameAfterIntro();
    GameCameraScript* camera = CameraScript();
    for (unsigned key : {Platform::VK_LEFT, Platform::VK_RIGHT, Platform::VK_UP, Platform::VK_DOWN, unsigned('A'),
                         unsigned('D'), unsigned('W'), unsigned('S')}) {
        Key(key);
        // The focus starts at (0, 0), and a step in any direction would change it, because the
        // close view wraps at the edges.
        EXPECT_EQ(camera->focusRow, 0) << key;
        EXPECT_EQ(camera->focusColumn, 0) << key;
        EXPECT_FALSE(camera->zoomed) << key;
    }
    // Gives the camera a second in which a delayed movement would show.
    Play(1.0f);
    ExpectNear(GameCamera()->position, {0.0f, 3.0f, 6.5f}, "overview");
}

TEST_F(GameCinema, TheCloseViewStepsRoomByRoomAndWrapsAtTheEdges)
{
    LoadGameAfterIntro();
    GameCameraScript* camera = CameraScript();
    // The keys follow at once, without waiting for the camera to arrive: the focus room changes
    // with the key, the view catches up later.
    Wheel(sky, 1);
    struct Step {
        unsigned key;
        int row, column;  // expected afterwards, from 0
    };
    // From floor 1, column 1: left and up wrap to the far side, right and
    // down wrap back.
    const std::vector<Step> steps = {
        {Platform::VK_LEFT, 0, 3}, {Platform::VK_RIGHT, 0, 0}, {'D', 0, 1},           {Platform::VK_UP, 3, 1},
        {'S', 0, 1},               {Platform::VK_DOWN, 1, 1},  {'A', 1, 0},           {'W', 0, 0},
        {Platform::VK_DOWN, 1, 0}, {Platform::VK_DOWN, 2, 0},  {Platform::VK_DOWN, 3, 0}, {Platform::VK_DOWN, 0, 0},
    };
    // A step starts in the room where the one before it ended, so the order of the table matters.
    // For example, D leads to (0,1), Up wraps from there to (3,1), and S wraps back to (0,1).
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(camera->focusRow, step.row) << "after key " << step.key;
        EXPECT_EQ(camera->focusColumn, step.column) << "after key " << step.key;
    }
    // The last step in the table ended in (0,0), so this wraps to the bottom row. Here the camera
    // is given time to arrive, to show that the view follows the focus.
    Key(Platform::VK_UP);
    Play(2.0f);
    ExpectCloseOn(3, 0);
    EXPECT_EQ(BuildingManager::Peek()->focusFloor, 4);
    EXPECT_EQ(BuildingManager::Peek()->focusColumn, 1);
}

TEST_F(GameCinema, TheObjectiveSkipKeyAnswersOnlyWithTheDebugReadoutsShown)
{
    LoadGameAfterIntro();
    Play(2.0f);
    // A reference into the running world, so later reads see what the keys have changed.
    const ObjectiveChain& chain = GameWorld::Played()->objectives;
    harness->Post(Platform::WM_KEYDOWN, '6', 0);
    // A pass of 2 ms handles the key while hardly any game time goes by. The locks are thus read
    // before objectives that wait for time can move on.
    harness->Pass(2);
    EXPECT_TRUE(chain.lockJuicer) << "no skip without the readouts";
    EXPECT_TRUE(chain.lockHammock);

    Key(Platform::VK_F1);
    // The first press of the same key did nothing, so this flag is what makes the difference for
    // the second.
    ASSERT_TRUE(GameWorld::Played()->phase.cheats);
    harness->Post(Platform::WM_KEYDOWN, '6', 0);
    harness->Pass(2);
    EXPECT_FALSE(chain.lockFarm);
    EXPECT_FALSE(chain.lockHospital);
    EXPECT_FALSE(chain.lockJuicer);
    EXPECT_TRUE(chain.adjacencyPending) << "the adjacency objective waits for the ten-Frulet one's note";
    // The hammock's lock is read only after eight more seconds, as the adjacency objective was
    // still waiting right after the key.
    Play(8.0f);
    EXPECT_FALSE(chain.lockHammock);
}

TEST_F(GameCinema, WinSequenceRunsStagesSevenToTenAndEndsInWon)
{
    LoadGameAfterIntro();
    CinematicScript* cinematic = Cinematic();
    // A reference, so the loop below sees the phase change.
    const GamePhase& phase = SampleState::GetInstance()->world.phase;
    Play(2.0f);
    // The debug win key, with the F1 texts on. Stage 7 starts the fade to
    // black in the same pass.
    Key(Platform::VK_F1);
    harness->Post(Platform::WM_KEYDOWN, '5', 0);
    harness->Pass(50);
    ASSERT_TRUE(SampleState::GetInstance()->world.phase.cinematic);
    // The win starts at stage 7 and moves on to 8 within this one pass, which is why the list of
    // seen stages below begins with 8.
    ASSERT_EQ(cinematic->stage, 8);
    const ScreenFader& fader = *GameEngine::GetInstance()->fader;
    EXPECT_EQ(fader.kind, 0);
    EXPECT_EQ(fader.state, 0) << "fading to black";
    EXPECT_TRUE(fader.target.empty()) << "no scene change";
    // Taken after the win has begun, since the clock ran until then.
    const float clock = GameWorld::Played()->playSeconds;

    std::vector<int> stagesSeen;
    for (int i = 0; i < 800 && !phase.won; ++i) {
        if (stagesSeen.empty() || stagesSeen.back() != cinematic->stage) {
            stagesSeen.push_back(cinematic->stage);
            // These checks run once, when the stage is first seen, so they describe the state at
            // its beginning.
            if (cinematic->stage == 9) {
                // An empty list would let the loop below pass without checking anything.
                EXPECT_EQ(FruletManager::Peek()->LivingCount() > 0, true);
                for (const auto& frulet : FruletManager::Peek()->frulets) {
                    EXPECT_EQ(frulet->GetComponent<FruletScript>()->Record().state, FruletScript::Won);
                }
                EXPECT_FALSE(TurnManager::Peek()->active);
                EXPECT_TRUE(SceneManager::GetInstance()->FindEntity("Win Particle 1")->GetComponent<ParticleSystem>()->displayed);
                EXPECT_FALSE(SceneManager::GetInstance()->FindEntity("PopSliderBottom")->GetComponent<PopSlider>()->display);
            }
            if (cinematic->stage == 10) {
                ExpectNear(GameCamera()->position, CinematicScript::treeShot.position, "camera on the tree");
                // The leaves have hardly begun to grow when the camera is on the tree. After the
                // sequence, growth is expected to be 1, so they must grow during this stage.
                EXPECT_LT(SceneManager::GetInstance()->FindEntity("Leaves")->GetComponent<Model>()->MeshGrowth(0), 0.1f);
            }
        }
        // The win is reported only once the sequence has let go, so the two flags must not be set
        // together between passes.
        EXPECT_FALSE(phase.won && phase.cinematic);
        harness->Pass(50);
    }
    EXPECT_EQ(stagesSeen, (std::vector<int>{8, 9, 10}));
    EXPECT_TRUE(phase.won);
    EXPECT_FALSE(phase.cinematic);
    const Model* leaves = SceneManager::GetInstance()->FindEntity("Leaves")->GetComponent<Model>();
    for (int mesh = 0; mesh < 3; ++mesh) {
        EXPECT_FLOAT_EQ(leaves->MeshGrowth(mesh), 1.0f) << mesh;
    }
    EXPECT_FLOAT_EQ(GameWorld::Played()->playSeconds, clock) << "the game clock stood still through the win";

    // A second win report changes nothing once the win is under way.
    cinematic->StartWin();
    // A win that started over would show an earlier stage here.
    EXPECT_EQ(cinematic->stage, 10);
}

TEST_F(GameCinema, EveryRegisteredScriptLoadsFromASceneInTableOrder)
{
    // The expected names in their expected order. A script that is added, removed or moved in the
    // registry needs the same change here.
    static const std::vector<std::string> table = {
        "Object1Script",       "PlayerControllerScript",  "Camera1Script",         "Camera2Script",
        "ImguiDrawScript",     "FruletScript",            "GameCameraScript",      "GameLogicScript",
        "BuildingScript",      "PotScript",               "BuildingManager",       "PlayerController",
        "FruletManager",       "TurnManager",             "DragUIScript",          "TestAudio2D_NonEvent",
        "TestAudio3D_NonEvent_Player", "TestAudio3D_NonEvent_Enemy", "AudioListener", "AudioManagerScript",
        "MainMenuController",  "SplashHandler",           "TrackMouseScript",      "DifficultyManager",
        "HideOnInitScript",    "Tex3DHandler",            "ProgressionManager",    "ShowOnInitScript",
        "HowToPlayManager",    "QuitConfirmationManager", "CreditsManager",        "CinematicScript",
        "AddToContainerScript", "HospitalScript"};
    std::vector<std::string> registered;
    for (const ScriptType& type : GameScriptTypes()) {
        registered.push_back(type.name);
    }
    EXPECT_EQ(registered, table);

    SceneManager* scenes = SceneManager::GetInstance();
    for (const std::string& name : registered) {
        // Builds an entity from a text that names a single component, for example
        // {"Components":[{"Name":"FruletScript"}]}, so that each script is loaded by itself.
        const auto entity = scenes->CreateEntityFromJSON(R"({"Components":[{"Name":")" + name + R"("}]})", "Probe");
        ASSERT_NE(entity, nullptr) << name;
        // An entity that was created does not yet prove that its script was, so the script is
        // looked for by name.
        const bool found = std::any_of(entity->ownedComponents.begin(), entity->ownedComponents.end(),
                                       [&](const Component* component) { return component->name == name; });
        EXPECT_TRUE(found) << name << " did not load";
    }
}

TEST_F(GameCinema, GamepadAloneStartsTheGameAndAssignsAFrulet)
{
    Load("MainMenu.json");
    Platform::GamepadState pad;
    // The source refers to pad, so changing its fields below changes what the engine reads at its
    // next poll.
    Platform::SetGamepadSource([&pad](unsigned index, Platform::GamepadState& state) {
        state = pad;
        return index == 0 ? Platform::ERROR_SUCCESS : Platform::ERROR_DEVICE_NOT_CONNECTED;
    });
    Gamepad* gamepad = Gamepad::GetInstance();
    const int width = GameEngine::GetInstance()->width;
    const int height = GameEngine::GetInstance()->height;
    // The client pixel at the centre of a UI entity.
    auto centreOf = [&](const std::shared_ptr<Entity>& entity) {
        const glm::vec3 at = entity->GetComponent<Transform>()->position;
        return ClientPoint{static_cast<int>((at.x + 0.5f) * static_cast<float>(width)),
                           static_cast<int>((0.5f - at.y) * static_cast<float>(height))};
    };
    // Steers the virtual cursor with the left stick until it is there.
    auto steer = [&](ClientPoint goal) {
        for (int i = 0; i < 400; ++i) {
            const int dx = goal.x - gamepad->cursorX;
            const int dy = goal.y - gamepad->cursorY;
            // Two pixels off is close enough. The stick is then centred and a pass is run, so that
            // the engine sees it at rest and the cursor does not drift on.
            if (std::abs(dx) <= 2 && std::abs(dy) <= 2) {
                pad.thumbLX = pad.thumbLY = 0;
                harness->Pass(50);
                return;
            }
            auto axis = [](int distance) {
                // The tilt grows with the distance and is full from 19 pixels on, which slows the
                // cursor near its goal. At 3 pixels it is 4915 + 3000 = 7915. The added 3000 keeps
                // a short distance from giving too weak a push.
                const int magnitude = std::min(32767, std::abs(distance) * 32767 / 20 + 3000);
                return static_cast<std::int16_t>(distance > 0 ? magnitude : distance < 0 ? -magnitude : 0);
            };
            pad.thumbLX = axis(dx);
            // The sign is turned because the stick counts upwards as positive, while pixel rows
            // count downwards.
            pad.thumbLY = axis(-dy);
            harness->Pass(50);
        }
        ADD_FAILURE() << "the cursor never reached " << goal.x << "," << goal.y;
    };
    // The button keeps its state until the next call, so pressing, steering and then releasing
    // makes a drag. Two passes follow each change, so its effects have time to show.
    auto pressA = [&](bool down) {
        pad.buttons = down ? Platform::GAMEPAD_A : 0;
        harness->Pass(50);
        harness->Pass(50);
    };

    steer(centreOf(SceneManager::GetInstance()->FindEntity("Start button")));
    pressA(true);
    pressA(false);
    // Waits up to ten seconds for the scene change, and stops as soon as the new scene is there.
    for (int i = 0; i < 200 && SceneManager::GetInstance()->sceneName != "sceneGamenew"; ++i) {
        harness->Pass(50);
    }
    ASSERT_EQ(SceneManager::GetInstance()->sceneName, "sceneGamenew");
    ASSERT_TRUE(PlayWhileCinematic());
    Play(1.0f);
    ASSERT_GT(FruletManager::Peek()->LivingCount(), 0);

    // A Frulet's row in the panel, dragged onto an empty room, and the
    // first room type chosen in the build panel.
    steer(centreOf(PanelRow("PopSliderLeft", 0)));
    // A stays down through the whole search below, which carries the Frulet along with the cursor.
    pressA(true);
    // Find the room with the cursor: sweep until the camera marks it.
    GameCameraScript* camera = CameraScript();
    bool overRoom = false;
    // PointOverRoom would move the mouse pointer, so the search is done with the gamepad's cursor.
    // It ends at the first match, leaving the cursor over the room for the drop.
    for (int y = height / 4; y < height && !overRoom; y += height / 20) {
        for (int x = width / 4; x < 3 * width / 4 && !overRoom; x += width / 40) {
            steer({x, y});
            // Row 0, column 1 is floor 1, column 2. The focus starts at column 0, so it must have
            // been changed by hovering.
            overRoom = camera->focusRow == 0 && camera->focusColumn == 1;
        }
    }
    ASSERT_TRUE(overRoom) << "the cursor never marked floor 1, column 2";
    pressA(false);
    const PopSlider* buildPanel = SceneManager::GetInstance()->FindEntity("PopSliderBottom")->GetComponent<PopSlider>();
    // Waits until the panel is open and has finished sliding. The row's position is read once
    // before steering, so a panel still on the move would leave the cursor beside it.
    for (int i = 0; i < 100 && !(buildPanel->openState == 1 && buildPanel->slideState == 2); ++i) {
        harness->Pass(50);
    }
    ASSERT_EQ(buildPanel->openState, 1) << "dropping on an empty room opens the build panel";
    steer(centreOf(PanelRow("PopSliderBottom", 0)));
    pressA(true);
    pressA(false);
    Play(0.5f);

    const auto& frulets = FruletManager::Peek()->frulets;
    const bool sent = std::any_of(frulets.begin(), frulets.end(), [](const auto& entity) {
        const FruletScript* frulet = entity->template GetComponent<FruletScript>();
        // The Frulet may still be walking to the room, with building as its next state, so either
        // one counts.
        return frulet->Record().state == FruletRecord::Build || frulet->Record().nextState == FruletRecord::Build;
    });
    EXPECT_TRUE(sent) << "a Frulet is on its way to grow the room";
}
