// The game scene as a player meets it, driven with real X input (xdotool)
// into the engine running in this process: the Frulet panel's rows take a
// drag whenever they are shown, and the wheel over the rooms beside the
// panel zooms while a row's drag leaves the list where it is. Run serially
// (it moves the real pointer). Set VANTRIC_SHOTS to a folder to keep
// screenshots.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "ResourceSandbox.h"
#include "SampleState.h"
#include "XdotoolDriver.h"
#include "camera/GameCameraScript.h"
#include "cinematics/CinematicScript.h"
#include "core/GameEngine.h"
#include "core/GameStateManager.h"
#include "core/ResourceManager.h"
#include "frulets/FruletManager.h"
#include "frulets/FruletScript.h"
#include "hover/GameLogicScript.h"
#include "platform/PlatformWindow.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "render/FtFont.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "ui/Button.h"
#include "ui/PopSlider.h"

using namespace Vantric;
using namespace Vantric::Testing;

namespace {

constexpr int windowWidth = 800;
constexpr int windowHeight = 450;

class PlayerRealInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Xdotool("version") != 0) {
            GTEST_SKIP() << "xdotool is not installed";
        }
        sandbox.UseGameTree();
        sandbox.UseWindowSize(windowWidth, windowHeight);
        SampleState::GetInstance()->world.settings.hardMode = false;
        SampleState::GetInstance()->world.settings.tutorial = tutorial;
        GameStateManager::initialState = SampleState::GetInstance();
        harness = std::make_unique<Testing::EngineHarness>();
        ASSERT_TRUE(harness->initResult);
        ASSERT_TRUE(PumpUntil([this] { return !(window = WidestWindow(::getpid(), "Mirewick")).empty(); }, 100));
        // Keyboard focus follows the pointer on a bare X server.
        MoveTo(windowWidth / 2, windowHeight / 2);
        Xdotool("windowfocus --sync " + window);
        PumpUntil([] { return GameEngine::GetInstance()->windowActive; }, 100);
    }

    void TearDown() override
    {
        harness.reset();
        GameStateManager::initialState = nullptr;
    }

    // The game scene, past its intro, with its first Frulets in the panel.
    void LoadGame()
    {
        ScriptsHandler::GetInstance()->pendingScene = ResourceManager::GetFolder(ResourceFolder::Levels) +
                                                      "sceneGamenew.json";
        ASSERT_TRUE(PumpUntil([] { return SceneManager::GetInstance()->sceneName == "sceneGamenew"; }, 20));
        ASSERT_TRUE(PumpUntil([] { return !SampleState::GetInstance()->world.phase.cinematic; }, 2000));
        ASSERT_TRUE(PumpUntil([] { return FruletManager::Peek()->LivingCount() == 5 && Rows() == 5; }, 400))
            << FruletManager::Peek()->LivingCount() << " Frulets, " << Rows() << " rows, paused "
            << ScriptsHandler::GetInstance()->paused << ", window active " << GameEngine::GetInstance()->windowActive;
        // The camera glides from the intro's last shot to the overview.
        const Camera* camera = SceneManager::GetInstance()->FindEntity("Camera")->GetComponent<Camera>();
        ASSERT_TRUE(PumpUntil(
            [camera] {
                return std::fabs(camera->position.x) < 1e-3f && std::fabs(camera->position.y - 3.0f) < 1e-3f &&
                       std::fabs(camera->position.z - 6.5f) < 1e-3f && std::fabs(camera->target.y - 1.0f) < 1e-3f;
            },
            400));
        Passes(3);
    }

    bool PumpUntil(const std::function<bool()>& done, int passes = 400) { return harness->PumpUntil(done, passes); }

    void Passes(int count)
    {
        PumpUntil([] { return false; }, count);
    }

    // Moves the real pointer to the client pixel and lets the game see it.
    void MoveTo(int x, int y)
    {
        const Platform::Point screen = Platform::ClientToScreen(harness->Window(), {x, y});
        Xdotool("mousemove --sync " + std::to_string(screen.x) + " " + std::to_string(screen.y));
        Passes(2);
    }

    static PopSlider* FruletPanel()
    {
        const GameLogicScript* pointer = GameLogicScript::Peek();
        return pointer != nullptr && pointer->fruletList.fruletPanel
                   ? pointer->fruletList.fruletPanel->GetComponent<PopSlider>()
                   : nullptr;
    }

    // The panel rows showing a Frulet's name.
    static int Rows()
    {
        const PopSlider* panel = FruletPanel();
        int rows = 0;
        for (std::size_t i = 0; panel != nullptr && i < panel->panelButtons.size(); ++i) {
            const FtFont* name = panel->panelButtons[i]->GetComponent<FtFont>();
            rows += name != nullptr && name->render && !name->text.empty() ? 1 : 0;
        }
        return rows;
    }

    // The client pixel at the centre of an interface rectangle's position.
    static std::pair<int, int> Pixel(const glm::vec3& at)
    {
        return {static_cast<int>(std::lround((at.x + 0.5f) * windowWidth)),
                static_cast<int>(std::lround((0.5f - at.y) * windowHeight))};
    }

    // Where the front of a room's trigger box shows from the game camera.
    static std::pair<int, int> RoomPixel(int floor, int column)
    {
        const glm::vec3 room = GameCameraScript::RoomPosition(floor - 1, column - 1);
        return ProjectToWindow(*GeometryArithmetic::GetInstance()->activeCamera, {room.x, room.y, 1.2f});
    }

    // A player presses panel row `row` (from 1), moves onto the room in a
    // few steps and lets go there.
    void DragRow(int row, int floor, int column)
    {
        const auto [fromX, fromY] = Pixel(FruletPanel()->panelButtons[static_cast<std::size_t>(row - 1)]
                                              ->GetComponent<Transform>()
                                              ->position);
        const auto [toX, toY] = RoomPixel(floor, column);
        MoveTo(fromX + 1, fromY);
        MoveTo(fromX, fromY);
        Xdotool("mousedown 1");
        Passes(3);
        for (int step = 1; step <= 4; ++step) {
            MoveTo(fromX + (toX - fromX) * step / 4, fromY + (toY - fromY) * step / 4);
        }
        Passes(2);
        Xdotool("mouseup 1");
        Passes(3);
    }

    // The build panel a drop on an empty room opened, shut again and
    // settled, with nothing chosen.
    void DismissBuildPanel()
    {
        PotGesture& gesture = GameLogicScript::Peek()->gesture;
        const PopSlider* build = gesture.buildPanel->GetComponent<PopSlider>();
        PumpUntil([build] { return build->slideState == 2; }, 100);
        gesture.CloseBuildPanel();
        gesture.selectedFrulet = -1;
        gesture.dropFloor = gesture.dropColumn = 0;
        PumpUntil([build] { return build->slideState == 2; }, 100);
    }

    // Drags every shown row onto an empty room: each must open the build
    // panel for its own Frulet.
    void EveryRowTakesADrag(const std::string& when)
    {
        const PotGesture& gesture = GameLogicScript::Peek()->gesture;
        const int rows = Rows();
        for (int row = 1; row <= rows; ++row) {
            DragRow(row, 1, 2);
            EXPECT_EQ(gesture.selectedFrulet, row - 1) << "row " << row << " of " << rows << " " << when;
            EXPECT_EQ(gesture.dropFloor, 1) << "row " << row << " " << when;
            DismissBuildPanel();
        }
    }

    static void Shot(const std::string& name) { Screenshot(name); }

    bool tutorial = false;
    Testing::ResourceSandbox sandbox;
    std::unique_ptr<Testing::EngineHarness> harness;
    std::string window;
};

}  // namespace

// Every row of the Frulet panel takes a drag onto an empty room, in a fresh
// game and after the list has shrunk and grown again (rows made during play
// used never to hear the pointer).
TEST_F(PlayerRealInput, EveryShownFruletRowTakesADragAlsoAfterTheListShrinksAndGrows)
{
    LoadGame();
    ASSERT_EQ(Rows(), 5);
    EveryRowTakesADrag("in a fresh game");
    Shot("rows-fresh");

    // Three Frulets die: the list shrinks to two names, then grows again.
    FruletManager* frulets = FruletManager::Peek();
    for (int i = 0; i < 3; ++i) {
        frulets->frulets.back()->GetComponent<FruletScript>()->SetState(FruletScript::Dying, FruletScript::Removed);
    }
    ASSERT_TRUE(PumpUntil([] { return Rows() == 2; }, 100));
    for (int i = 0; i < 4; ++i) {
        frulets->SpawnFrulet();
    }
    ASSERT_TRUE(PumpUntil([] { return Rows() == 6; }, 100));
    EveryRowTakesADrag("after the list shrank and grew");
    Shot("rows-regrown");
}

// The wheel over the left column's rooms zooms onto them (the panel's
// drawer rectangle reaches over them, and used to take the wheel); over the
// panel itself it scrolls the list. Pressing a row and moving up or down
// drags the Frulet and leaves the list where it is.
TEST_F(PlayerRealInput, TheWheelBesideThePanelZoomsAndARowPressDoesNotScroll)
{
    LoadGame();
    const PopSlider* panel = FruletPanel();
    const float rest = panel->offsetY;
    auto* camera = SceneManager::GetInstance()->FindEntity("Camera")->GetComponent<GameCameraScript>();

    // Left of the room's middle, right of the panel.
    const auto [roomX, roomY] = RoomPixel(2, 1);
    const int x = roomX - static_cast<int>(0.03f * windowWidth);
    ASSERT_GT(x, static_cast<int>((panel->panel->GetComponent<Transform>()->position.x +
                                   panel->panel->GetComponent<Transform>()->scale.x / 2.0f + 0.5f) *
                                  windowWidth));
    MoveTo(x + 1, roomY);
    MoveTo(x, roomY);
    // The pointer's room becomes the focus once the depth under it is read.
    ASSERT_TRUE(PumpUntil([camera] { return camera->focusRow == 1 && camera->focusColumn == 0; }, 40))
        << "the pointer at " << x << "," << roomY << " marks room " << camera->focusRow + 1 << ","
        << camera->focusColumn + 1;
    Xdotool("click 4");
    Passes(10);
    EXPECT_TRUE(camera->zoomed) << "the wheel over the room at " << x << "," << roomY << " zooms";
    EXPECT_EQ(camera->focusRow, 1);
    EXPECT_EQ(camera->focusColumn, 0);
    EXPECT_FLOAT_EQ(panel->offsetY, rest) << "and does not scroll the list";
    Shot("wheel-zoomed");
    Xdotool("click 5");
    Passes(30);
    EXPECT_FALSE(camera->zoomed);

    // A row pressed and moved up and down over the panel.
    const auto [rowX, rowY] = Pixel(panel->panelButtons[2]->GetComponent<Transform>()->position);
    MoveTo(rowX, rowY);
    Xdotool("mousedown 1");
    Passes(2);
    for (const int dy : {-10, -25, -40, -20, 10, 30}) {
        MoveTo(rowX, rowY + dy);
    }
    EXPECT_FLOAT_EQ(panel->offsetY, rest) << "a row's drag does not scroll the list";
    MoveTo(rowX, rowY);
    Xdotool("mouseup 1");
    Passes(3);

    // The wheel over the panel scrolls it.
    MoveTo(rowX, rowY);
    Xdotool("click 5");
    Passes(3);
    EXPECT_NE(panel->offsetY, rest) << "the wheel over the list scrolls it";
    EXPECT_FALSE(camera->zoomed);
}
