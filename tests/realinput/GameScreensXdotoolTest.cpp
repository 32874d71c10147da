// The game's screens driven with real X input (xdotool), as a player would,
// from the engine's start: the splash skipped with Escape, the menu's
// difficulty, tutorial, options and page books, Start into the game, pausing
// by Escape and by losing the window focus, "R", the quit confirmation back
// to the menu and the exit confirmation that ends the program. The engine
// runs in this process so each step checks the scripts' state. Run serially
// (it moves the real pointer). Set VANTRIC_SHOTS to a folder to keep a
// screenshot of each screen.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "EngineHarness.h"
#include "ResourceSandbox.h"
#include "SampleState.h"
#include "ScreenQueries.h"
#include "XdotoolDriver.h"
#include "cinematics/CinematicScript.h"
#include "core/GameEngine.h"
#include "core/GameStateManager.h"
#include "core/JSONFile.h"
#include "menus/OptionsPanel.h"
#include "platform/PlatformWindow.h"
#include "player/PlayerController.h"
#include "progression/ProgressionManager.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "script/ScreenFader.h"
#include "ui/Button.h"
#include "world/GameWorld.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace fs = std::filesystem;

namespace {

class GameScreensRealInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Xdotool("version") != 0) {
            GTEST_SKIP() << "xdotool is not installed";
        }
        sandbox.UseGameTree();
        // A small window renders quickly; every position below is relative.
        sandbox.UseWindowSize(800, 450);
        SampleState::GetInstance()->world.settings.hardMode = false;
        SampleState::GetInstance()->world.settings.tutorial = true;
        GameStateManager::initialState = SampleState::GetInstance();
        harness = std::make_unique<Testing::EngineHarness>();
        ASSERT_TRUE(harness->initResult);
        ASSERT_TRUE(PumpUntil([this] { return !(window = WidestWindow(::getpid(), "Mirewick")).empty(); }, 100));
        // Keyboard focus follows the pointer on a bare X server.
        const Platform::Point centre = Platform::ClientToScreen(harness->Window(), {400, 225});
        Xdotool("mousemove --sync " + std::to_string(centre.x + 1) + " " + std::to_string(centre.y));
        Xdotool("mousemove --sync " + std::to_string(centre.x) + " " + std::to_string(centre.y));
        Xdotool("windowfocus --sync " + window);
        PumpUntil([] { return GameEngine::GetInstance()->windowActive; }, 100);
    }

    void TearDown() override
    {
        harness.reset();
        GameStateManager::initialState = nullptr;
    }

    bool PumpUntil(const std::function<bool()>& done, int passes = 400) { return harness->PumpUntil(done, passes); }

    void Passes(int count)
    {
        PumpUntil([] { return false; }, count);
    }

    static std::string Scene() { return SceneManager::GetInstance()->sceneName; }

    // Moves the real pointer onto the button, presses and releases it.
    void Click(const std::string& name)
    {
        auto entity = Find(name);
        ASSERT_NE(entity, nullptr);
        const Button* button = entity->GetComponent<Button>();
        ASSERT_TRUE(button != nullptr && button->interactable) << name << " cannot be clicked";
        const glm::vec3 at = entity->GetComponent<Transform>()->position;
        const Platform::Rect client = Platform::GetClientRect(harness->Window());
        const int x = static_cast<int>((at.x + 0.5f) * static_cast<float>(client.Width()));
        const int y = static_cast<int>((0.5f - at.y) * static_cast<float>(client.Height()));
        const Platform::Point screen = Platform::ClientToScreen(harness->Window(), {x, y});
        Xdotool("mousemove --sync " + std::to_string(screen.x + 2) + " " + std::to_string(screen.y));
        Xdotool("mousemove --sync " + std::to_string(screen.x) + " " + std::to_string(screen.y));
        ASSERT_TRUE(PumpUntil([button] { return button->hovered; }, 100)) << name << " never saw the pointer";
        Xdotool("mousedown 1");
        Passes(3);
        Xdotool("mouseup 1");
        Passes(3);
    }

    void Key(const std::string& key)
    {
        Xdotool("key " + key);
        Passes(3);
    }

    Testing::ResourceSandbox sandbox;
    std::unique_ptr<Testing::EngineHarness> harness;
    std::string window;
};

}  // namespace

TEST_F(GameScreensRealInput, FromTheSplashThroughTheMenuAndAGameToTheExit)
{
    // The splash: Escape skips to the menu once the first second has run out.
    ASSERT_TRUE(PumpUntil([] { return Scene() == "splashscreen"; }, 20));
    Key("Escape");
    ASSERT_TRUE(PumpUntil([] { return Scene() == "MainMenu"; }, 200)) << "still on " << Scene();
    Passes(30);
    Screenshot("1-menu");

    // Difficulty twice: back on the easy tuning.
    Click("Difficulty Change");
    EXPECT_TRUE(SampleState::GetInstance()->world.settings.hardMode);
    EXPECT_EQ(TextOf("Difficulty Text"), "  Hard");
    Click("Difficulty Change 2_2");
    EXPECT_FALSE(SampleState::GetInstance()->world.settings.hardMode);
    EXPECT_EQ(TextOf("Difficulty Text"), "Normal");
    Click("Tutorial");
    EXPECT_FALSE(SampleState::GetInstance()->world.settings.tutorial);

    // Options: a tenth less master volume, and the fullscreen box written.
    Click("OptionButton");
    EXPECT_EQ(TextOf("OptionMSValue"), "100%");
    Click("OptionMSLeft");
    EXPECT_EQ(TextOf("OptionMSValue"), "90%");
    Click("OptionBox");
    const std::string settings = sandbox.SettingsFile().string();
    EXPECT_TRUE(Json::GetBool(ReadJSONFile(settings)->Root(), "Fullscreen"));
    EXPECT_EQ(TextOf("OptionFSText"), OptionsPanel::restartNote);
    ::chmod(settings.c_str(), 0444);
    const bool writable = ::access(settings.c_str(), W_OK) == 0;  // root writes anyway
    Click("OptionBox");
    if (!writable) {
        EXPECT_EQ(TextOf("OptionFSText"), OptionsPanel::saveFailedNote) << "a setting that did not stick says so";
    }
    ::chmod(settings.c_str(), 0644);
    Screenshot("2-options");
    Click("OptionCloseButton");
    EXPECT_FALSE(Shown("OptionBKG"));

    // The books page forward and back, their end buttons hidden.
    Click("HowToPlay");
    EXPECT_FALSE(Shown("PrevButton"));
    for (int page = 2; page <= 8; ++page) {
        Click("NextButton");
    }
    EXPECT_EQ(Picture("HTP1"), "HTP8.dds");
    EXPECT_FALSE(Shown("NextButton"));
    Click("PrevButton");
    EXPECT_EQ(Picture("HTP1"), "HTP7.dds");
    EXPECT_TRUE(Shown("NextButton"));
    Click("CloseButton");
    Click("Credits");
    EXPECT_FALSE(Shown("CreditsPrev"));
    Click("CreditsNext");
    EXPECT_FALSE(Shown("CreditsNext"));
    EXPECT_TRUE(Shown("CreditsPrev"));
    Click("CloseButton");

    // Start fades into the game on the easy tuning.
    Click("Start button");
    ASSERT_TRUE(PumpUntil([] { return Scene() == "sceneGamenew" && !SampleState::GetInstance()->world.phase.cinematic; }, 2000));
    Passes(5);
    ASSERT_NE(ProgressionManager::Peek(), nullptr);
    EXPECT_EQ(ProgressionManager::Peek()->TuningFileName(), "System Values Easy.json");
    EXPECT_FALSE(Paused()) << "no tutorial pop-up";
    Screenshot("3-game");

    // Escape pauses with the menu; the resume button plays on.
    Key("Escape");
    ASSERT_TRUE(PumpUntil([] { return Paused() && Shown("ResumeButton"); }, 20));
    EXPECT_TRUE(Shown("Pause Background"));
    EXPECT_TRUE(SampleState::GetInstance()->world.phase.paused);
    Screenshot("4-pause");
    Click("ResumeButton");
    ASSERT_TRUE(PumpUntil([] { return !Paused(); }, 20));
    EXPECT_TRUE(Shown("Pause Button"));

    // Another window takes the focus: the game pauses, and stays paused
    // when the focus comes back.
    Platform::WindowHandle other = Platform::CreateWindowEx(
        0, Platform::LoadStringResource(Platform::IDC_APPLICATION), "Elsewhere", Platform::WS_CAPTION | Platform::WS_SYSMENU, 0, 0,
        200, 100);
    ASSERT_NE(other, nullptr);
    Platform::ShowWindow(other, Platform::SW_SHOW);
    std::string otherId;
    ASSERT_TRUE(PumpUntil([&] { return !(otherId = WidestWindow(::getpid(), "Elsewhere")).empty(); }, 100));
    Xdotool("windowfocus --sync " + otherId);
    ASSERT_TRUE(PumpUntil([] { return Paused() && Shown("ResumeButton"); }, 100))
        << "losing the focus pauses; other " << otherId << " game " << window << " focus "
        << Output("xdotool getwindowfocus");
    Xdotool("windowfocus --sync " + window);
    PumpUntil([] { return GameEngine::GetInstance()->windowActive; }, 100);
    Passes(5);
    EXPECT_TRUE(Paused()) << "coming back leaves it paused";
    Platform::DestroyWindow(other);
    Passes(2);
    Click("ResumeButton");
    ASSERT_TRUE(PumpUntil([] { return !Paused(); }, 20));

    // "R" restarts at once, without asking.
    // A mark on this game's clock that a new game does not carry.
    GameWorld::Played()->playSeconds = 1000.0f;
    Key("r");
    EXPECT_FALSE(Shown("Really Restart"));
    EXPECT_EQ(GameEngine::GetInstance()->fader->target, PlayerController::gameScene);
    ASSERT_TRUE(PumpUntil([] { return GameWorld::Played()->playSeconds < 1000.0f && !SampleState::GetInstance()->world.phase.cinematic; },
                          2000));
    Passes(5);
    EXPECT_EQ(Scene(), "sceneGamenew");

    // Quit asks first; "No" goes back to the pause menu, "Yes" to the menu.
    Key("Escape");
    ASSERT_TRUE(PumpUntil([] { return Paused() && Shown("Quit"); }, 20));
    Click("Quit");
    EXPECT_TRUE(Shown("Really Quit"));
    Screenshot("5-really-quit");
    Click("No Button");
    EXPECT_FALSE(Shown("Really Quit"));
    EXPECT_TRUE(Shown("ResumeButton"));
    Click("Quit");
    Click("Yes Button");
    ASSERT_TRUE(PumpUntil([] { return Scene() == "MainMenu"; }, 400));
    Passes(30);

    // Exit asks first; "Yes" ends the program with status 0.
    Click("Exit button");
    EXPECT_TRUE(Shown("Really Quit"));
    Click("Yes Button");
    ASSERT_TRUE(PumpUntil([] { return !GameEngine::GetInstance()->running; }, 200));
    EXPECT_EQ(harness->exitCode, 0u);
}
