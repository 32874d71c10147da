// The game scene's screens and the rules around them: the objective chain
// and its tutorial pop-ups, the unlock order of the room types, the pause
// menu, the end screens with the lose music, the hover pop-up, the music
// cross-fade and the saved volumes. Sounds are rendered through the
// loopback output and measured.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AudioLevels.h"
#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "ResourceSandbox.h"
#include "SampleState.h"
#include "ScreenQueries.h"
#include "XdotoolDriver.h"
#include "audio/AudioEngine.h"
#include "audio/AudioManagerScript.h"
#include "audio/AudioSource.h"
#include "buildings/BuildingManager.h"
#include "buildings/BuildingScript.h"
#include "camera/GameCameraScript.h"
#include "cinematics/CinematicScript.h"
#include "core/DisplayOptions.h"
#include "core/GameEngine.h"
#include "core/GameStateManager.h"
#include "core/ResourceManager.h"
#include "frulets/FruletManager.h"
#include "frulets/FruletScript.h"
#include "hover/GameLogicScript.h"
#include "hover/TrackMouseScript.h"
#include "menus/OptionsPanel.h"
#include "platform/PlatformWindow.h"
#include "player/PlayerController.h"
#include "progression/ProgressionManager.h"
#include "render/Camera.h"
#include "render/FtFont.h"
#include "render/GeometryArithmetic.h"
#include "render/Mesh2D.h"
#include "save/PlayTime.h"
#include "save/SaveSlot.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "ui/PopSlider.h"
#include "script/ScreenFader.h"
#include "turns/TurnManager.h"
#include "ui/Button.h"
#include "ui/Meter.h"
#include "world/GameWorld.h"
#include "world/WorldSave.h"

using namespace Vantric;
using Testing::Find;
using Testing::LoadScene;
using Testing::Paused;
using Testing::Picture;
using Testing::Press;
using Testing::Screenshot;
using Testing::Shown;
using Testing::TextOf;

namespace {

// The engine on the game's own resource tree (in a sandbox, so the options'
// writes stay there) in a small window, sounds on the loopback output, at
// 50 ms frames.
class GameScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        sandbox.UseGameTree();
        // A small window renders the game scene quickly; screenshots get
        // the game's own size.
        if (std::getenv("VANTRIC_SHOTS") == nullptr || width != 320) {
            sandbox.UseWindowSize(width, height);
        }
        SampleState::GetInstance()->world.settings.tutorial = tutorial;
        SampleState::GetInstance()->world.settings.hardMode = false;
        GameStateManager::initialState = SampleState::GetInstance();
        harness = std::make_unique<Testing::EngineHarness>();
        ASSERT_TRUE(harness->initResult);
        AudioEngine* audio = AudioEngine::GetInstance();
        audio->Free();
        audio->soundOptions.output = Platform::SoundOutput::Loopback;
        audio->Init();
    }

    void TearDown() override
    {
        harness.reset();
        GameStateManager::initialState = nullptr;
    }

    // The game scene, past its intro.
    void LoadGame()
    {
        LoadScene(*harness, "sceneGamenew.json");
        for (int i = 0; i < 2000 && SampleState::GetInstance()->world.phase.cinematic; ++i) {
            harness->Pass(50);
        }
        ASSERT_FALSE(SampleState::GetInstance()->world.phase.cinematic);
        Frames(2);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            harness->Pass(50);
        }
    }

    void Key(unsigned virtualKey)
    {
        harness->Post(Platform::WM_KEYDOWN, virtualKey, 0);
        harness->Post(Platform::WM_KEYUP, virtualKey, 0xC0000000);
        Frames(2);
    }

    std::vector<float> Render(double seconds)
    {
        std::vector<float> mix(static_cast<std::size_t>(Testing::Frames(seconds)) * 2);
        AudioEngine::GetInstance()->soundSystem->Render(mix.data(), Testing::Frames(seconds));
        return mix;
    }

    // Opens floor 2 or 3 the way play does: the infection falls below its mark.
    void OpenFloor(int floor)
    {
        PotHealth& health = GameWorld::Played()->health;
        // Half a unit below: the infection still rises a little in the frame.
        health.infection = health.nextThreshold - 0.5f;
        for (int i = 0; i < 10 && !health.FloorOpen(floor); ++i) {
            harness->Pass(50);
        }
        ASSERT_TRUE(health.FloorOpen(floor));
    }

    void WaitForNotepad()
    {
        const ProgressionManager* progression = ProgressionManager::Peek();
        for (int i = 0; i < 200 && (progression->shaking || progression->slidingOut || progression->slidingIn); ++i) {
            harness->Pass(50);
        }
    }

    bool tutorial = true;
    // The window's size; pixel tests ask for a larger one.
    int width = 320;
    int height = 180;
    Testing::ResourceSandbox sandbox;
    std::unique_ptr<Testing::EngineHarness> harness;
};

class GameScreensWithoutTutorial : public GameScreens {
protected:
    GameScreensWithoutTutorial() { tutorial = false; }
};

// Large enough for the meter's and the cursor's pixels to be told apart.
class GameScreensPictures : public GameScreens {
protected:
    GameScreensPictures()
    {
        tutorial = false;
        width = 800;
        height = 450;
    }
};

// One event of play and what the notepad, the locks and the pop-up show
// after it.
struct ChainStep {
    const char* event;
    int step;
    bool farm, hospital, juicer, hammock;  // unlocked
};

void Happen(const char* event, ProgressionManager& progression, FruletManager& frulets)
{
    const std::string what = event;
    // The Frulet scripts advance on these steps only.
    if (what == "cleaning room built" && GameWorld::Played()->objectives.step == 1) {
        progression.Advance();
    } else if (what == "cleaner starts" && GameWorld::Played()->objectives.step == 2) {
        progression.Advance();
    } else if (what == "farmer starts" && GameWorld::Played()->objectives.step == 3) {
        progression.Advance();
    } else if (what == "ten Frulets") {
        while (frulets.LivingCount() < 10) {
            frulets.SpawnFrulet();
        }
    } else if (what == "four links") {
        GameWorld::Played()->objectives.adjacencyCount = 4;
        progression.CompleteAdjacencyObjective();
    }
}

// The hand cursor, seen in captured frames: the window pixels it covers are
// those a frame with it differs in from a frame without it.
struct CursorLook {
    std::vector<std::pair<int, int>> footprint;  // offsets from the pointer
    // The pixels inside the hand (all eight neighbours belong to it too) and
    // their colour: what lies under the hand does not show through there.
    std::vector<std::pair<std::pair<int, int>, Testing::Rgb>> inside;
};

}  // namespace

namespace {

class GameScreensCursor : public GameScreensPictures {
protected:
    // Puts the pointer on the client pixel and lets the cursor follow it.
    void PointAt(int x, int y)
    {
        harness->Post(Platform::WM_MOUSEMOVE, 0, Testing::MousePosition(x, y));
        Frames(3);
    }

    // The cursor around pointer pixel (x, y), against the same frame with
    // the cursor hidden.
    CursorLook Look(int x, int y)
    {
        Testing::CaptureFrames();
        PointAt(x, y);
        constexpr int reach = 30;
        std::vector<Testing::Rgb> with;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                with.push_back(Testing::ReadPixel(x + dx, y + dy));
            }
        }
        // Hidden in its place in the drawing order.
        Mesh2D* quad = Find("DragScript")->GetComponent<Mesh2D>();
        quad->SetAlpha(0.0f);
        harness->Pass(0);
        CursorLook look;
        std::set<std::pair<int, int>> covered;
        std::size_t at = 0;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx, ++at) {
                if (!Testing::Near(with[at], Testing::ReadPixel(x + dx, y + dy), 8)) {
                    look.footprint.push_back({dx, dy});
                    covered.insert({dx, dy});
                }
            }
        }
        // The pixels at the hand's edge mix with what lies under it.
        for (const auto& [dx, dy] : covered) {
            bool inside = true;
            for (int ny = -1; ny <= 1; ++ny) {
                for (int nx = -1; nx <= 1; ++nx) {
                    inside = inside && covered.contains({dx + nx, dy + ny});
                }
            }
            if (inside) {
                look.inside.push_back({{dx, dy}, with[static_cast<std::size_t>((dy + reach) * (2 * reach + 1) + dx + reach)]});
            }
        }
        quad->SetAlpha(1.0f);
        harness->Pass(0);
        return look;
    }
};

}  // namespace

// The whole chain in order, with and without the pop-ups: the same steps and
// unlocks, but only the tutorial pauses the game and shows "TutN.dds".
TEST_F(GameScreens, ObjectiveChainStepByStepWithTheTutorial)
{
    LoadGame();
    ProgressionManager* progression = ProgressionManager::Peek();
    FruletManager* frulets = FruletManager::Peek();
    const ChainStep chain[] = {
        {"start", 1, false, false, false, false},
        {"cleaning room built", 2, false, false, false, false},
        {"cleaner starts", 3, true, false, false, false},
        {"farmer starts", 4, true, false, false, false},
        {"floor 2", 5, true, true, false, false},
        {"floor 3", 6, true, true, false, false},
        {"ten Frulets", 7, true, true, true, false},
        {"four links", 8, true, true, true, true},
    };
    for (const ChainStep& expected : chain) {
        const std::string event = expected.event;
        if (event == "floor 2" || event == "floor 3") {
            OpenFloor(event == "floor 2" ? 2 : 3);
        } else {
            Happen(expected.event, *progression, *frulets);
        }
        Frames(2);
        EXPECT_EQ(GameWorld::Played()->objectives.step, expected.step) << event;
        EXPECT_TRUE(progression->CardOpen()) << event;
        EXPECT_TRUE(Paused()) << event << ": a pop-up pauses the game";
        EXPECT_TRUE(Shown("Tutorial Popup")) << event;
        EXPECT_TRUE(Shown("Close Popup")) << event;
        EXPECT_EQ(Picture("Tutorial Popup"), "Tut" + std::to_string(expected.step) + ".dds") << event;
        Screenshot("tutorial-" + std::to_string(expected.step));
        EXPECT_EQ(!progression->IsLocked(1), expected.farm) << event;
        EXPECT_EQ(!progression->IsLocked(2), expected.hospital) << event;
        EXPECT_EQ(!progression->IsLocked(3), expected.juicer) << event;
        EXPECT_EQ(!progression->IsLocked(4), expected.hammock) << event;
        Press(*harness, "Close Popup");
        Frames(1);
        EXPECT_FALSE(Shown("Tutorial Popup")) << event;
        EXPECT_FALSE(Paused()) << event;
    }
    WaitForNotepad();
    EXPECT_EQ(Picture("Objective Notepad"), "Objective6.dds") << "the last objective: clean the pot";
}

TEST_F(GameScreensWithoutTutorial, ObjectiveChainStepByStepWithoutPopups)
{
    LoadGame();
    ProgressionManager* progression = ProgressionManager::Peek();
    FruletManager* frulets = FruletManager::Peek();
    EXPECT_EQ(GameWorld::Played()->objectives.step, 1);
    EXPECT_EQ(Picture("Objective Notepad"), "Objective0.dds");
    for (const char* event : {"cleaning room built", "cleaner starts", "farmer starts"}) {
        Happen(event, *progression, *frulets);
        Frames(1);
    }
    EXPECT_EQ(GameWorld::Played()->objectives.step, 4);
    EXPECT_FALSE(progression->IsLocked(1));
    WaitForNotepad();
    EXPECT_EQ(Picture("Objective Notepad"), "Objective3.dds") << "the notepad slid in with the next objective";
    OpenFloor(2);
    EXPECT_EQ(GameWorld::Played()->objectives.step, 5);
    EXPECT_FALSE(progression->IsLocked(2));
    EXPECT_FALSE(progression->CardOpen());
    EXPECT_FALSE(Paused()) << "without the tutorial the game never pauses by itself";
    EXPECT_FALSE(Shown("Tutorial Popup"));
}

// With the tutorial a floor opening forces the step; opening floor 2 before
// the farm objective must not leave the Farm locked for good.
// The player's text size (the display options) scales the hover text, the
// Frulet rows and the tutorial cards, also while the game runs.
TEST_F(GameScreens, TheTextSizeScalesHoverTextsFruletRowsAndTutorialCards)
{
    DisplayOptions::textScale = 100;
    LoadGame();
    ProgressionManager* progression = ProgressionManager::Peek();
    FruletManager* frulets = FruletManager::Peek();
    auto hoverScale = [] { return Find("popUpText")->GetComponent<FtFont>()->scaleRatio[1]; };
    // The Frulet panel's rows (the left drawer).
    auto rowScales = [] {
        std::vector<float> scales;
        for (const auto& row : Find("PopSliderLeft")->GetComponent<PopSlider>()->panelButtons) {
            scales.push_back(row->GetComponent<FtFont>()->scaleRatio[1]);
        }
        return scales;
    };
    auto cardScale = [] { return Find("Tutorial Popup")->GetComponent<Transform>()->scale; };
    const float hover = hoverScale();
    const std::vector<float> rows = rowScales();
    ASSERT_FALSE(rows.empty());
    Happen("cleaning room built", *progression, *frulets);
    Frames(2);
    ASSERT_TRUE(Shown("Tutorial Popup"));
    const glm::vec3 card = cardScale();
    Press(*harness, "Close Popup");
    Frames(1);

    DisplayOptions::textScale = 150;
    Frames(2);
    EXPECT_FLOAT_EQ(hoverScale(), hover * 1.5f);
    // The rows' names grow too, as far as their rows have room: letters
    // inside the row's border, clear of its stage marks.
    const std::vector<float> scaled = rowScales();
    ASSERT_EQ(scaled.size(), rows.size());
    const auto& rowEntities = Find("PopSliderLeft")->GetComponent<PopSlider>()->panelButtons;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FtFont* name = rowEntities[i]->GetComponent<FtFont>();
        const glm::vec3 box = rowEntities[i]->GetComponent<Transform>()->scale;
        EXPECT_GT(scaled[i], rows[i] * 1.1f) << "row " << i;
        EXPECT_LE(scaled[i], rows[i] * 1.5f) << "row " << i;
        EXPECT_LE(name->LineStep(), box.y * 1.001f) << "row " << i << ": " << name->text;
        EXPECT_LE(name->TextWidth(name->text), box.x * FruletListPanel::rowNameWidth * 1.001f)
            << "row " << i << ": " << name->text;
    }
    Happen("cleaner starts", *progression, *frulets);
    Frames(2);
    ASSERT_TRUE(Shown("Tutorial Popup"));
    EXPECT_FLOAT_EQ(cardScale().x, card.x * 1.5f);
    EXPECT_FLOAT_EQ(cardScale().y, card.y * 1.5f);
    Screenshot("text-size-150");
    DisplayOptions::textScale = 100;
}

TEST_F(GameScreens, AFloorOpeningEarlyStillUnlocksTheFarm)
{
    LoadGame();
    ProgressionManager* progression = ProgressionManager::Peek();
    Press(*harness, "Close Popup");
    ASSERT_EQ(GameWorld::Played()->objectives.step, 1);
    OpenFloor(2);
    EXPECT_EQ(GameWorld::Played()->objectives.step, 5);
    EXPECT_FALSE(progression->IsLocked(1)) << "no later step opens the Farm";
    EXPECT_FALSE(progression->IsLocked(2));
}

TEST_F(GameScreensWithoutTutorial, JuicerAndHammockWaitForTheirObjectives)
{
    LoadGame();
    ProgressionManager* progression = ProgressionManager::Peek();
    FruletManager* frulets = FruletManager::Peek();
    GameWorld::Played()->objectives.adjacencyCount = 4;
    progression->CompleteAdjacencyObjective();
    EXPECT_TRUE(progression->IsLocked(4)) << "the adjacency objective waits for the ten Frulets";
    EXPECT_TRUE(GameWorld::Played()->objectives.adjacencyPending);

    // Eight Frulets at most live until floor 2 opens.
    for (int i = 0; i < 12; ++i) {
        frulets->SpawnFrulet();
    }
    EXPECT_LT(frulets->LivingCount(), 10);
    EXPECT_TRUE(progression->IsLocked(3)) << "the Juicer needs ten Frulets alive at once";
    OpenFloor(2);
    while (frulets->LivingCount() < 10) {
        frulets->SpawnFrulet();
    }
    EXPECT_FALSE(progression->IsLocked(3));
    EXPECT_TRUE(progression->IsLocked(4)) << "the Hammock opens once the notepad is back";
    WaitForNotepad();
    Frames(1);
    WaitForNotepad();
    EXPECT_FALSE(progression->IsLocked(4));
    // Start, floor 2, ten Frulets, four links: one step each.
    EXPECT_EQ(GameWorld::Played()->objectives.step, 4);
}

TEST_F(GameScreensWithoutTutorial, TTurnsThePopupsOnForTheFollowingSteps)
{
    LoadGame();
    ProgressionManager* progression = ProgressionManager::Peek();
    ASSERT_EQ(GameWorld::Played()->objectives.step, 1);
    EXPECT_FALSE(Shown("Tutorial Popup"));
    Key('T');
    EXPECT_TRUE(progression->Tutorial());
    progression->Advance();
    Frames(2);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Shown("Tutorial Popup"));
    EXPECT_EQ(Picture("Tutorial Popup"), "Tut2.dds");
}

TEST_F(GameScreensWithoutTutorial, ThePlayClockStandsStillDuringACinematic)
{
    LoadGame();
    Frames(10);
    const float before = GameWorld::Played()->playSeconds;
    EXPECT_NEAR(before, 0.6f, 0.051f) << "the clock runs in play";
    Find("Game Manager")->GetComponent<CinematicScript>()->StartWin();
    Frames(10);
    ASSERT_TRUE(SampleState::GetInstance()->world.phase.cinematic);
    EXPECT_FLOAT_EQ(GameWorld::Played()->playSeconds, before) << "and stands still while the win plays";
}

// Escape pauses with the menu; its sub-screens come and go; Escape and the
// resume button go back to play.
TEST_F(GameScreensWithoutTutorial, PauseMenuAndItsScreens)
{
    LoadGame();
    ASSERT_TRUE(Shown("Pause Button"));
    Key(Platform::VK_ESCAPE);
    ASSERT_TRUE(Paused());
    for (const char* name : {"DarkOverlay", "Pause Background", "BrakeTime", "ResumeButton", "RestartButton", "Quit",
                             "HTPButton", "OptionButton", "Credits", "Timer", "Normal Hard"}) {
        EXPECT_TRUE(Shown(name)) << name;
    }
    EXPECT_FALSE(Shown("Pause Button"));
    EXPECT_EQ(TextOf("Timer").rfind("Current Time: 00:0", 0), 0u) << TextOf("Timer");
    EXPECT_EQ(TextOf("Normal Hard"), "Normal");

    Press(*harness, "OptionButton");
    EXPECT_TRUE(Shown("OptionBKG"));
    EXPECT_FALSE(Find("ResumeButton")->GetComponent<Button>()->interactable);
    Press(*harness, "OptionMSLeft");
    EXPECT_EQ(TextOf("OptionMSValue"), "90%");
    Press(*harness, "OptionCloseButton");
    EXPECT_FALSE(Shown("OptionBKG"));
    EXPECT_TRUE(Shown("BrakeTime"));
    EXPECT_TRUE(Shown("ResumeButton")) << "the pause menu answers again";

    Press(*harness, "HTPButton");
    EXPECT_TRUE(Shown("HTP1"));
    Press(*harness, "NextButton");
    EXPECT_EQ(Picture("HTP1"), "HTP2.dds") << "the page buttons work while paused";
    Key(Platform::VK_ESCAPE);
    EXPECT_FALSE(Shown("HTP1")) << "Escape closes the pages first";
    EXPECT_TRUE(Paused());

    Press(*harness, "Quit");
    EXPECT_TRUE(Shown("Really Quit"));
    Press(*harness, "No Button");
    EXPECT_FALSE(Shown("Really Quit"));
    EXPECT_TRUE(Shown("ResumeButton"));

    Key(Platform::VK_ESCAPE);
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(Shown("Pause Button"));
    EXPECT_FALSE(Shown("Pause Background"));
    EXPECT_FALSE(Shown("DarkOverlay"));
    EXPECT_FALSE(Shown("ResumeButton"));
}

TEST_F(GameScreensWithoutTutorial, RestartAsksFirstAndRKeyDoesNot)
{
    LoadGame();
    Press(*harness, "Pause Button");
    ASSERT_TRUE(Paused());
    Press(*harness, "RestartButton");
    EXPECT_TRUE(Shown("Really Restart"));
    EXPECT_FALSE(Shown("Really Quit"));
    Press(*harness, "Yes Button");
    EXPECT_EQ(GameEngine::GetInstance()->fader->target, PlayerController::gameScene);

    GameEngine::GetInstance()->fader->target.clear();
    // A mark on this game's clock that a new game does not carry.
    GameWorld::Played()->playSeconds = 1000.0f;
    Key('R');
    EXPECT_EQ(GameEngine::GetInstance()->fader->target, PlayerController::gameScene) << "R restarts at once";
    for (int i = 0; i < 200 && GameWorld::Played()->playSeconds >= 1000.0f; ++i) {
        harness->Pass(50);
    }
    ASSERT_LT(GameWorld::Played()->playSeconds, 1000.0f) << "the game scene was loaded again";
    EXPECT_TRUE(SampleState::GetInstance()->world.phase.cinematic) << "a new game opens with the intro";
    for (int i = 0; i < 2000 && SampleState::GetInstance()->world.phase.cinematic; ++i) {
        harness->Pass(50);
    }
    Frames(5);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(SampleState::GetInstance()->world.phase.paused);
    EXPECT_TRUE(Shown("Pause Button"));
}

// Losing shows the lose screen, plays its music once and keeps only Restart
// and Quit, side by side where Options and Restart were.
TEST_F(GameScreensWithoutTutorial, LosingShowsTheLoseScreenAndPlaysItsMusicOnce)
{
    LoadGame();
    const glm::vec3 option = Find("OptionButton")->GetComponent<Transform>()->position;
    const glm::vec3 restart = Find("RestartButton")->GetComponent<Transform>()->position;
    SampleState::GetInstance()->world.phase.lost = true;
    Frames(3);
    ASSERT_TRUE(Paused());
    EXPECT_TRUE(Shown("WinBackground"));
    EXPECT_TRUE(Shown("Lose Text"));
    EXPECT_FALSE(Shown("Win Text"));
    EXPECT_FALSE(Shown("ResumeButton"));
    EXPECT_FALSE(Shown("OptionButton"));
    EXPECT_FALSE(Shown("Pause Background"));
    EXPECT_TRUE(Shown("RestartButton"));
    EXPECT_TRUE(Shown("Quit"));
    const glm::vec3 restartNow = Find("RestartButton")->GetComponent<Transform>()->position;
    const glm::vec3 quitNow = Find("Quit")->GetComponent<Transform>()->position;
    EXPECT_FLOAT_EQ(restartNow.x, option.x + 0.05f);
    EXPECT_FLOAT_EQ(restartNow.y, option.y);
    EXPECT_FLOAT_EQ(quitNow.x, restart.x + 0.05f);
    EXPECT_FLOAT_EQ(quitNow.y, restart.y);

    AudioEngine* audio = AudioEngine::GetInstance();
    const int plays = audio->nextChannelId;
    Frames(20);
    EXPECT_EQ(audio->nextChannelId, plays) << "the lose music started again";
    EXPECT_EQ(Find("RestartButton")->GetComponent<Transform>()->position.x, restartNow.x) << "moved once";
    EXPECT_GT(Testing::Level(Render(0.5)), 0.01f) << "the lose music is heard";
    Screenshot("lose");

    Press(*harness, "Quit");
    Press(*harness, "No Button");
    EXPECT_FALSE(Shown("ResumeButton")) << "no way back into a lost game";
    EXPECT_FALSE(Shown("OptionButton"));
    Key(Platform::VK_ESCAPE);
    EXPECT_TRUE(Paused()) << "Escape does not leave the end screen";
}

TEST_F(GameScreensWithoutTutorial, WinningShowsTheTimeSpent)
{
    LoadGame();
    Frames(20);
    SampleState::GetInstance()->world.phase.won = true;
    Frames(3);
    EXPECT_TRUE(Shown("Win Text"));
    EXPECT_FALSE(Shown("Lose Text"));
    EXPECT_EQ(TextOf("Timer"), "Time Spent: 00:01");
    Screenshot("win");
}

// What the save on disk holds: the play time, or a negative time for none.
float SavedPlayTime()
{
    GameWorld read;
    return SaveSlot().Load(read).empty() ? read.playSeconds : -1.0f;
}

// The game keeps itself saved: on quitting from the pause menu, on closing the
// window, at an objective and after two minutes of real play.
TEST_F(GameScreensWithoutTutorial, TheGameIsSavedWhenLeftAtObjectivesAndEveryTwoMinutes)
{
    LoadGame();
    GameWorld& world = SampleState::GetInstance()->world;
    // The objective chain opened as play began; each case below saves anew.
    SaveSlot().Remove();

    world.playSeconds = 50.0f;
    world.objectiveReached.Invoke(2);
    EXPECT_FLOAT_EQ(SavedPlayTime(), 50.0f) << "an objective reached";

    world.playSeconds = 60.0f;
    EXPECT_TRUE(GameEngine::GetInstance()->closeRequests.InvokeAll()) << "the window still closes";
    EXPECT_FLOAT_EQ(SavedPlayTime(), 60.0f) << "the window closed";

    Press(*harness, "Pause Button");
    world.playSeconds = 70.0f;
    Press(*harness, "Quit");
    EXPECT_FLOAT_EQ(SavedPlayTime(), 60.0f) << "not before the player said yes";
    Press(*harness, "Yes Button");
    EXPECT_FLOAT_EQ(SavedPlayTime(), 70.0f) << "quit from the pause menu";
    EXPECT_EQ(GameEngine::GetInstance()->fader->target, PlayerController::menuScene);
}

TEST_F(GameScreensWithoutTutorial, OnlyPlayCountsTowardsTheTwoMinuteSave)
{
    LoadGame();
    SaveSlot().Remove();
    // A long pause counts for nothing.
    Press(*harness, "Pause Button");
    for (int i = 0; i < 150; ++i) {
        harness->Pass(1000);
    }
    EXPECT_LT(SavedPlayTime(), 0.0f);
    Press(*harness, "ResumeButton");
    for (int i = 0; i < 115; ++i) {
        harness->Pass(1000);
    }
    EXPECT_LT(SavedPlayTime(), 0.0f) << "under two minutes of play";
    for (int i = 0; i < 10; ++i) {
        harness->Pass(1000);
    }
    EXPECT_GT(SavedPlayTime(), 0.0f) << "two minutes of play";
}

TEST_F(GameScreensWithoutTutorial, AnEndedGameLeavesNoSave)
{
    for (const bool won : {true, false}) {
        LoadGame();
        GameWorld& world = SampleState::GetInstance()->world;
        world.objectiveReached.Invoke(1);
        ASSERT_TRUE(SaveSlot().Exists());
        (won ? world.phase.won : world.phase.lost) = true;
        Frames(3);
        EXPECT_FALSE(SaveSlot().Exists()) << (won ? "won" : "lost");
        EXPECT_TRUE(GameEngine::GetInstance()->closeRequests.InvokeAll());
        world.objectiveReached.Invoke(1);
        EXPECT_FALSE(SaveSlot().Exists()) << (won ? "won" : "lost") << ": saved after the end";
    }
}

// A game continued from the menu: the world is already read; the scene skips
// the intro and opens paused on the "Welcome back" card.
class ContinuedGame : public GameScreensWithoutTutorial {
protected:
    // A game in play, left and then continued with its world as it was.
    void Continue()
    {
        LoadGame();
        Frames(20);
        SampleState::GetInstance()->world.settings.continuing = true;
        LoadScene(*harness, "sceneGamenew.json");
        Frames(3);
    }
    void TearDown() override
    {
        SampleState::GetInstance()->world.settings.continuing = false;
        GameScreensWithoutTutorial::TearDown();
    }
};

TEST_F(ContinuedGame, OpensWithoutTheIntroOnTheWelcomeBackCard)
{
    GameWorld& world = SampleState::GetInstance()->world;
    Continue();
    ASSERT_GT(world.playSeconds, 0.0f);
    EXPECT_FALSE(world.phase.cinematic) << "no intro";
    EXPECT_FALSE(Shown("CineTop")) << "nor its letterbox bars";
    EXPECT_FALSE(Shown("CineBottom"));
    EXPECT_EQ(Find("Game Manager")->GetComponent<CinematicScript>()->stage, 6) << "the game stands where the intro ends";
    ASSERT_TRUE(Paused());
    EXPECT_TRUE(world.phase.paused);
    for (const char* name : {"DarkOverlay", "Welcome Background", "Welcome Title", "Welcome Time", "Welcome Close"}) {
        EXPECT_TRUE(Shown(name)) << name;
    }
    EXPECT_FALSE(Shown("Pause Background")) << "the card, not the pause menu";
    EXPECT_FALSE(Shown("ResumeButton"));
    EXPECT_EQ(TextOf("Welcome Time"), "Time played: " + PlayTime::Format(world.playSeconds));
    const auto* view = Find("Camera")->GetComponent<GameCameraScript>();
    const auto* camera = Find("Camera")->GetComponent<Camera>();
    EXPECT_FALSE(view->zoomed);
    EXPECT_NEAR(camera->position.x, 0.0f, 1e-3f) << "the overview";
    EXPECT_NEAR(camera->position.y, view->overviewHeight, 1e-3f);
    EXPECT_NEAR(camera->position.z, view->overviewDepth, 1e-3f);

    Press(*harness, "Welcome Close");
    Frames(2);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(world.phase.paused);
    EXPECT_FALSE(Shown("Welcome Background"));
    EXPECT_FALSE(Shown("DarkOverlay"));
    EXPECT_TRUE(Shown("Pause Button"));
    EXPECT_TRUE(Shown("Meter Background")) << "the play screen is up";

    // A restart from here is a new game.
    Key('R');
    EXPECT_FALSE(world.settings.continuing);
}

TEST_F(ContinuedGame, EscapeClosesTheWelcomeBackCard)
{
    Continue();
    ASSERT_TRUE(Shown("Welcome Close"));
    Key(Platform::VK_ESCAPE);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Shown("Welcome Background"));
    EXPECT_FALSE(Shown("Pause Background")) << "Escape did not go on into the pause menu";
}

// The hover pop-up over rooms and Frulets, and its backdrop.
TEST_F(GameScreensWithoutTutorial, HoverTextsOfRoomsAndFrulets)
{
    LoadGame();
    GameLogicScript* hover = GameLogicScript::Peek();
    BuildingScript* cleaning = Find("Building 110")->GetComponent<BuildingScript>();
    cleaning->type = 0;
    cleaning->Record().workers = 1;
    cleaning->Record().output = 1.5f;
    hover->ShowRoom(*cleaning);
    EXPECT_EQ(hover->Text(), "Spore Cleaning Room\nFree places: 1\nOutput per turn: 1.50\nAdjacency bonus: 0");
    BuildingScript* hospital = Find("Building 122")->GetComponent<BuildingScript>();
    hospital->type = 2;
    hospital->Record().workers = 0;
    hover->ShowRoom(*hospital);
    EXPECT_NE(hover->Text().find("Free places: 1"), std::string::npos) << hover->Text();

    const FruletScript* frulet = FruletManager::Peek()->frulets.front()->GetComponent<FruletScript>();
    ASSERT_EQ(frulet->Record().workKind, -1);
    hover->ShowFrulet(*frulet);
    EXPECT_EQ(hover->Text(), frulet->Record().fruletName + "\nInfection stage: 0 of 3\nIdling");

    // As while a build button is hovered: the Frulet list's text stays.
    // Its box holds the measured text and a margin, no more.
    hover->uiHovered = true;
    hover->SetText("one\nthree\nlonger line");
    hover->FollowPointer();
    const Transform* backdrop = Find("popUpBackdrop")->GetComponent<Transform>();
    const FtFont* font = Find("popUpText")->GetComponent<FtFont>();
    const float step = font->LineStep();
    ASSERT_GT(step, 0.0f);
    EXPECT_FLOAT_EQ(backdrop->scale.x, font->TextWidth("longer line") + 2 * GameLogicScript::marginX);
    EXPECT_NEAR(backdrop->scale.y, 2 * step + step / font->lineSpacing + 2 * GameLogicScript::marginY, 1e-5f);
    EXPECT_GT(font->TextWidth("longer line"), font->TextWidth("three"));

    // The pointer over the infection meter shows the rates behind it.
    hover->uiHovered = false;
    const GameEngine* engine = GameEngine::GetInstance();
    const int meterX = engine->screenWidth / 2;
    const int meterY = static_cast<int>(0.06f * static_cast<float>(engine->screenHeight));
    harness->Post(Platform::WM_MOUSEMOVE, 0, Testing::MousePosition(meterX, meterY));
    Frames(2);
    EXPECT_EQ(hover->Text().rfind("Infection rate: ", 0), 0u) << hover->Text();
    EXPECT_NEAR(backdrop->scale.y, 4 * step + step / font->lineSpacing + 2 * GameLogicScript::marginY, 1e-5f)
        << "five lines";
}

TEST_F(GameScreensWithoutTutorial, AHoveredFruletKeepsTheTextItHadWhenThePointerArrived)
{
    LoadGame();
    // Every Frulet stands still, so the one under the pointer stays there.
    for (const auto& entity : FruletManager::Peek()->frulets) {
        entity->GetComponent<FruletScript>()->Record().moveSpeed = 0.0f;
    }
    Frames(40);
    const FruletScript* aimed = FruletManager::Peek()->frulets.front()->GetComponent<FruletScript>();
    const glm::vec3 at = aimed->owner->GetComponent<Transform>()->position + glm::vec3(0.0f, 0.12f, 0.0f);
    const auto [x, y] = Testing::ProjectToWindow(*GeometryArithmetic::GetInstance()->activeCamera, at);
    harness->Post(Platform::WM_MOUSEMOVE, 0, Testing::MousePosition(x, y));
    GameLogicScript* hover = GameLogicScript::Peek();
    for (int i = 0; i < 5 && hover->Text().empty(); ++i) {
        harness->Post(Platform::WM_MOUSEMOVE, 0, Testing::MousePosition(x, y));
        Frames(1);
    }
    // Another Frulet may stand in front of the aimed one: take the one hovered.
    FruletScript* frulet = nullptr;
    for (const auto& entity : FruletManager::Peek()->frulets) {
        FruletScript* candidate = entity->GetComponent<FruletScript>();
        if (hover->Text().rfind(candidate->Record().fruletName + "\n", 0) == 0) {
            frulet = candidate;
        }
    }
    ASSERT_NE(frulet, nullptr) << "at " << x << "," << y << ": " << hover->Text();
    const std::string arrived = hover->Text();
    frulet->Record().infectionStage = 2;
    harness->Post(Platform::WM_MOUSEMOVE, 0, Testing::MousePosition(x, y));
    Frames(3);
    EXPECT_EQ(hover->Text(), arrived) << "the text is not rebuilt while the same Frulet stays hovered";
    Screenshot("hover");
}

TEST(GameLogicRules, MeterTextHasOneDecimal)
{
    EXPECT_EQ(GameLogicScript::MeterText(12.5f, 15.5f, 17.25f, 15.0f, 20.0f),
              "Infection rate: 12.5 per turn\nCleaning rate: 15.5 per turn\nNet change: -3.0 per turn\n"
              "Current infection: 17.2\nNext floor opens at: 15.0");
    EXPECT_EQ(GameLogicScript::MeterText(19.5f, 4.0f, 3.0f, 0.0f, 20.0f),
              "Infection rate: 19.5 per turn\nCleaning rate: 4.0 per turn\nNet change: +15.5 per turn\n"
              "Current infection: 3.0\nClean it to 0 to win");
}

// A cross-fade asked for during another starts from the volume reached and
// plays only the newer track; the music then returns to the player's volume.
TEST(GameAudio, ACrossfadeDuringAnotherRestartsFromTheCurrentVolume)
{
    AudioEngine* audio = AudioEngine::GetInstance();
    audio->soundOptions.output = Platform::SoundOutput::Loopback;
    audio->Init();
    auto render = [audio](double seconds) {
        std::vector<float> mix(static_cast<std::size_t>(Testing::Frames(seconds)) * 2);
        audio->soundSystem->Render(mix.data(), Testing::Frames(seconds));
        return mix;
    };
    SceneManager* scenes = SceneManager::GetInstance();
    scenes->Init();
    auto desk = scenes->CreateEntity("Desk", false);
    auto* source = desk->AddComponent<AudioSource>();
    source->clips = {{"first", Testing::toneMono}, {"second", Testing::toneShort}, {"third", Testing::toneStereo}};
    auto* music = desk->AddComponent<AudioManagerScript>();

    music->PlayMusic("first", 1.0f);
    render(0.1);
    const float full = Testing::Level(render(0.2));
    EXPECT_NEAR(full, Testing::toneRms, 0.01f);

    music->CrossfadeTo("second", 1.0f);
    music->StepFade(1.0f);
    EXPECT_FLOAT_EQ(audio->musicVolume, 0.5f);
    render(0.1);  // the mixer ramps volume changes
    EXPECT_NEAR(Testing::Level(render(0.2)), 0.5f * full, 0.01f);

    music->CrossfadeTo("third", 1.0f);
    EXPECT_FLOAT_EQ(music->fadeVolume, 0.5f) << "starts from the volume reached";
    EXPECT_EQ(music->nextTrack, "third");
    music->StepFade(0.5f);
    EXPECT_FLOAT_EQ(audio->musicVolume, 0.25f);
    music->StepFade(0.6f);
    EXPECT_EQ(music->musicTrack, "third") << "the newer track replaced the pending one";
    for (int i = 0; i < 10 && music->fading; ++i) {
        music->StepFade(0.5f);
    }
    EXPECT_FALSE(music->fading);
    EXPECT_FLOAT_EQ(audio->musicVolume, 1.0f) << "back to the player's music volume";
    render(0.1);
    const std::vector<float> mix = render(0.3);
    EXPECT_NEAR(Testing::Frequency(mix, 1), 660.0f, 20.0f) << "the third track plays";
    EXPECT_NEAR(Testing::Rms(mix, 1), Testing::toneRms, 0.02f);
}

// The volumes chosen last time are in force at start: the menu music plays
// at its clip volume times the saved master volume.
TEST(GameAudio, TheMenuMusicPlaysAtItsVolumeUnderTheSavedMaster)
{
    Testing::ResourceSandbox sandbox;
    sandbox.UseGameTree();
    Testing::ResourceSandbox::Write(sandbox.SettingsFile(), R"({"MasterVolume":0.5})");
    GameStateManager::initialState = SampleState::GetInstance();
    float menuLevel = 0.0f;
    float reference = 0.0f;
    {
        Testing::EngineHarness harness;
        ASSERT_TRUE(harness.initResult);
        AudioEngine* audio = AudioEngine::GetInstance();
        EXPECT_FLOAT_EQ(audio->masterVolume, 0.5f);
        EXPECT_FLOAT_EQ(audio->musicVolume, 1.0f) << "a missing key keeps the default";
        audio->Free();
        audio->soundOptions.output = Platform::SoundOutput::Loopback;
        audio->Init();
        ScriptsHandler::GetInstance()->pendingScene = ResourceManager::GetFolder(ResourceFolder::Levels) + "MainMenu.json";
        for (int i = 0; i < 4; ++i) {
            harness.Pass(50);
        }
        std::vector<float> mix(static_cast<std::size_t>(Testing::Frames(1.0)) * 2);
        audio->soundSystem->Render(mix.data(), Testing::Frames(1.0));
        menuLevel = Testing::Level(mix);

        // The same clip from its start at full volume.
        audio->StopAll();
        audio->SetMasterVolume(1.0f);
        AudioSource reference1;
        reference1.clips = {{"title", ResourceManager::GetFolder(ResourceFolder::Sounds) + "bgm_title.ogg"}};
        reference1.PlayLoop("title", false, glm::vec3(0.0f), 1.0f, 1.0f);
        audio->soundSystem->Render(mix.data(), Testing::Frames(1.0));
        reference = Testing::Level(mix);
    }
    GameStateManager::initialState = nullptr;
    ASSERT_GT(reference, 0.01f);
    EXPECT_NEAR(menuLevel / reference, 0.5f, 0.03f);
}

// The infection meter shows how much is cleaned: the bar fills green from
// the left over the red of the infection left, and three marks stand at the
// floor thresholds (the hover-only button on the meter once drew the back
// over the bar).
TEST_F(GameScreensPictures, TheInfectionMeterShowsItsFillAndItsMarks)
{
    LoadGame();
    PotHealth& health = GameWorld::Played()->health;
    health.turnTime = 1e9f;  // the infection stays where the test puts it
    const Meter* meter = Find("MeterBar")->GetComponent<Meter>();
    Testing::CaptureFrames();
    // The pixel `along` (0 to 1) of the bar's length, on its middle line.
    auto pixelAt = [&](float along) {
        const float x = meter->meterPos.x + meter->meterScale.x * (along - 0.5f);
        return Testing::ReadPixel(static_cast<int>((x + 0.5f) * static_cast<float>(width)),
                                  static_cast<int>((0.5f - meter->meterPos.y) * static_cast<float>(height)));
    };
    auto cleaned = [](const Testing::Rgb& c) { return c[1] > c[0] + 30 && c[1] > 100; };
    auto infected = [](const Testing::Rgb& c) { return c[0] > c[1] + 20 && c[0] > 60; };
    auto mark = [](const Testing::Rgb& c) { return c[0] > 190 && c[1] > 170 && c[2] > 120; };
    for (const float infection : {20.0f, 15.0f, 5.0f}) {
        health.infection = infection;
        Frames(2);
        const float filled = (health.maxInfection - infection) / health.maxInfection;
        for (const float along : {0.05f, 0.15f, 0.4f, 0.6f, 0.85f, 0.95f}) {
            const Testing::Rgb colour = pixelAt(along);
            if (along < filled - 0.03f) {
                EXPECT_TRUE(cleaned(colour)) << "infection " << infection << " at " << along << ": "
                                             << Testing::ToString(colour);
            } else if (along > filled + 0.03f) {
                EXPECT_TRUE(infected(colour)) << "infection " << infection << " at " << along << ": "
                                              << Testing::ToString(colour);
            }
        }
        for (int k = 0; k < 3; ++k) {
            const float along = (health.maxInfection - static_cast<float>(health.floorThreshold[k])) / health.maxInfection;
            EXPECT_TRUE(mark(pixelAt(along))) << "the mark of threshold " << health.floorThreshold[k] << " at infection "
                                              << infection << ": " << Testing::ToString(pixelAt(along));
        }
        Screenshot("meter-" + std::to_string(static_cast<int>(infection)));
    }
}

// The game's hand cursor is drawn over every screen the player clicks on:
// the tutorial card, the pause menu, the hover text and the end screen show
// the same hand as the bare pot does.
TEST_F(GameScreensCursor, TheHandIsDrawnOverCardsMenusTooltipsAndTheEndScreen)
{
    LoadGame();
    harness->SettlePointer();
    GameWorld::Played()->health.turnTime = 1e9f;
    // Beside the pot, where no picture of the interface lies.
    const CursorLook bare = Look(700, 230);
    ASSERT_GE(bare.inside.size(), 20u) << "the hand over the bare scene";
    auto pixelOf = [this](const std::string& name) {
        const glm::vec3 at = Find(name)->GetComponent<Transform>()->position;
        return std::pair<int, int>{static_cast<int>((at.x + 0.5f) * static_cast<float>(width)),
                                   static_cast<int>((0.5f - at.y) * static_cast<float>(height))};
    };
    auto expectHandOnTop = [&](const std::string& where, std::pair<int, int> at) {
        Testing::CaptureFrames();
        PointAt(at.first, at.second);
        Screenshot("cursor-" + where);
        std::size_t hidden = 0;
        for (const auto& [offset, colour] : bare.inside) {
            const Testing::Rgb seen = Testing::ReadPixel(at.first + offset.first, at.second + offset.second);
            hidden += Testing::Near(seen, colour, 10) ? 0 : 1;
        }
        // A pixel or two may mix with its neighbour where the hand's own
        // picture is half transparent.
        EXPECT_LE(hidden * 20, bare.inside.size()) << hidden << " of " << bare.inside.size()
                                                   << " pixels of the hand covered over " << where;
    };

    // A tutorial card, its "Got it!" under the pointer.
    ProgressionManager* progression = ProgressionManager::Peek();
    SampleState::GetInstance()->world.phase.tutorial = true;
    progression->Advance();
    Frames(2);
    ASSERT_TRUE(Shown("Tutorial Popup"));
    expectHandOnTop("card", pixelOf("Tutorial Popup"));
    expectHandOnTop("got-it", pixelOf("Close Popup"));
    Press(*harness, "Close Popup");
    SampleState::GetInstance()->world.phase.tutorial = false;
    Frames(2);
    ASSERT_FALSE(Paused());

    // The hover text over the infection meter.
    expectHandOnTop("tooltip", pixelOf("MeterBar"));
    ASSERT_FALSE(GameLogicScript::Peek()->Text().empty());

    // The pause menu.
    Key(Platform::VK_ESCAPE);
    ASSERT_TRUE(Paused());
    expectHandOnTop("pause-resume", pixelOf("ResumeButton"));
    expectHandOnTop("pause-title", pixelOf("Pause Background"));
    Key(Platform::VK_ESCAPE);
    ASSERT_FALSE(Paused());

    // The end screen.
    SampleState::GetInstance()->world.phase.lost = true;
    Frames(3);
    ASSERT_TRUE(Shown("Lose Text"));
    expectHandOnTop("end-restart", pixelOf("RestartButton"));
    expectHandOnTop("end-card", pixelOf("WinBackground"));
}

// The fingertip of the game's hand is where a click lands, as in the menu:
// the top-left-most pixel of the drawn hand is the pointer's pixel (the hand
// was once centred on the pointer, its fingertip 15 pixels up and left).
TEST_F(GameScreensCursor, TheFingertipIsTheClickPointInTheGameAsInTheMenu)
{
    auto fingertip = [](const CursorLook& look) {
        std::pair<int, int> tip{1000, 1000};
        for (const auto& [dx, dy] : look.footprint) {
            if (dx + dy < tip.first + tip.second) {
                tip = {dx, dy};
            }
        }
        return tip;
    };
    LoadGame();
    harness->SettlePointer();
    const CursorLook game = Look(700, 230);
    ASSERT_FALSE(game.footprint.empty());
    const auto [gameX, gameY] = fingertip(game);
    EXPECT_LE(std::abs(gameX), 2) << "the game's fingertip is " << gameX << "," << gameY << " from the pointer";
    EXPECT_LE(std::abs(gameY), 2) << "the game's fingertip is " << gameX << "," << gameY << " from the pointer";

    LoadScene(*harness, "MainMenu.json");
    Frames(40);
    const CursorLook menu = Look(700, 230);
    ASSERT_FALSE(menu.footprint.empty());
    const auto [menuX, menuY] = fingertip(menu);
    EXPECT_LE(std::abs(menuX), 2) << "the menu's fingertip is " << menuX << "," << menuY << " from the pointer";
    EXPECT_LE(std::abs(menuY), 2) << "the menu's fingertip is " << menuX << "," << menuY << " from the pointer";
}

// The meter's hover text tells the numbers the infection follows: a band's
// rate of 3.5 against a cleaning of 2.0 leaves the infection at its top,
// and the text says so (it once read "Infection rate: 1.5" for the net and
// left the player wondering why a cleaning of 2.0 did nothing).
TEST_F(GameScreensWithoutTutorial, TheMeterHoverTellsTheRatesTheInfectionFollows)
{
    LoadGame();
    PotHealth& health = GameWorld::Played()->health;
    PotEconomy& economy = GameWorld::Played()->economy;
    GameLogicScript* hover = GameLogicScript::Peek();
    ASSERT_FLOAT_EQ(health.infectionRate, 3.5f);
    economy.cleaningTotal = 2.0f;
    const GameEngine* engine = GameEngine::GetInstance();
    const glm::vec3 meter = Find("MeterBar")->GetComponent<Transform>()->position;
    harness->Post(Platform::WM_MOUSEMOVE, 0,
                  Testing::MousePosition(static_cast<int>((meter.x + 0.5f) * static_cast<float>(engine->screenWidth)),
                                         static_cast<int>((0.5f - meter.y) * static_cast<float>(engine->screenHeight))));
    Frames(40);
    EXPECT_FLOAT_EQ(health.infection, health.maxInfection) << "a net rise leaves the infection at its top";
    const std::string text = hover->Text();
    EXPECT_NE(text.find("Infection rate: 3.5"), std::string::npos) << text;
    EXPECT_NE(text.find("Cleaning rate: 2.0"), std::string::npos) << text;
    EXPECT_NE(text.find("Net change: +1.5 per turn (at the top)"), std::string::npos) << text;
    EXPECT_NE(text.find("Current infection: 20.0"), std::string::npos) << text;

    // Cleaning past the band's rate: the infection falls by what the text says.
    economy.cleaningTotal = 5.5f;
    const float before = health.infection;
    Frames(20);  // one second, a tenth of a turn
    EXPECT_NEAR(before - health.infection, 2.0f * 0.1f, 1e-3f);
    EXPECT_NE(hover->Text().find("Net change: -2.0 per turn"), std::string::npos) << hover->Text();
}

// A restart warns that the pot's Frulets will be lost only while a game has
// some: not on the end screens. Quitting keeps the game saved and warns of
// nothing.
TEST_F(GameScreensWithoutTutorial, TheConfirmationWarnsOfLostFruletsOnlyWhileThereAreSome)
{
    LoadGame();
    Press(*harness, "Pause Button");
    ASSERT_TRUE(Paused());
    Press(*harness, "Quit");
    EXPECT_TRUE(Shown("Really Quit"));
    EXPECT_FALSE(Shown("QuitTexture")) << "the game is saved, nothing is lost";
    Press(*harness, "No Button");
    Press(*harness, "RestartButton");
    EXPECT_TRUE(Shown("Really Restart"));
    EXPECT_TRUE(Shown("QuitTexture")) << "five Frulets would be lost";
    EXPECT_TRUE(Shown("QuitTexture2"));
    Press(*harness, "No Button");
    Key(Platform::VK_ESCAPE);
    ASSERT_FALSE(Paused());

    // A dying Frulet leaves the list at once.
    const auto living = FruletManager::Peek()->frulets;
    for (const auto& entity : living) {
        entity->GetComponent<FruletScript>()->SetState(FruletScript::Dying, FruletScript::Removed);
    }
    Frames(5);
    ASSERT_TRUE(SampleState::GetInstance()->world.phase.lost);
    ASSERT_TRUE(Shown("Lose Text"));
    Press(*harness, "Quit");
    EXPECT_TRUE(Shown("Really Quit"));
    EXPECT_FALSE(Shown("QuitTexture")) << "no Frulet is left to lose";
    EXPECT_FALSE(Shown("QuitTexture2"));
    Screenshot("lose-quit");
    Press(*harness, "No Button");
    Press(*harness, "RestartButton");
    EXPECT_TRUE(Shown("Really Restart"));
    EXPECT_FALSE(Shown("QuitTexture"));
}

// Hover texts are written in letters about 20 pixels high on a 900-pixel
// window, in a box that holds them with a small margin, right of the hand
// cursor, and inside the window wherever the pointer is.
TEST_F(GameScreensPictures, HoverTextsStandBesideTheHandInsideTheWindow)
{
    LoadGame();
    GameLogicScript* hover = GameLogicScript::Peek();
    const FtFont* font = Find("popUpText")->GetComponent<FtFont>();
    EXPECT_GE(font->LineStep() / font->lineSpacing * 900.0f, 24.0f) << "a line's height on a 900-pixel window";
    const std::string text = "Spore Cleaning Room\nFree places: 1\nOutput per turn: 1.50\nAdjacency bonus: 0";
    auto* boxFollower = Find("popUpBackdrop")->GetComponent<TrackMouseScript>();
    const Transform* box = Find("popUpBackdrop")->GetComponent<Transform>();
    for (const auto& [x, y] : {std::pair{400, 225}, {795, 225}, {400, 447}, {795, 447}, {5, 5}, {200, 40}}) {
        harness->Post(Platform::WM_MOUSEMOVE, 0, Testing::MousePosition(x, y));
        Frames(2);
        hover->uiHovered = true;
        hover->SetText(text);
        hover->FollowPointer();
        const float u = static_cast<float>(x) / static_cast<float>(width) - 0.5f;
        const float v = 0.5f - static_cast<float>(y) / static_cast<float>(height);
        const float centreX = u + boxFollower->offsetX;
        const float centreY = v + boxFollower->offsetY;
        const float halfW = box->scale.x * 0.5f;
        const float halfH = box->scale.y * 0.5f;
        EXPECT_GE(centreX - halfW, -0.5f) << x << "," << y;
        EXPECT_LE(centreX + halfW, 0.5f) << x << "," << y;
        EXPECT_GE(centreY - halfH, -0.5f) << x << "," << y;
        EXPECT_LE(centreY + halfH, 0.5f) << x << "," << y;
        EXPECT_FALSE(std::fabs(u - centreX) < halfW && std::fabs(v - centreY) < halfH)
            << "the box covers the fingertip at " << x << "," << y;
        EXPECT_NEAR(box->scale.x, font->TextWidth(text) + 2 * GameLogicScript::marginX, 1e-5f);
    }
}

// The card of a floor opening after the ten Frulets have unlocked the Juicer
// does not announce the Juicer as still to come.
TEST(ProgressionRules, TheDeeperDownCardKnowsWhetherTheJuicerIsUnlocked)
{
    EXPECT_EQ(ProgressionManager::CardPicture(6, true), "Tut6.dds");
    EXPECT_EQ(ProgressionManager::CardPicture(6, false), "Tut6b.dds");
    EXPECT_EQ(ProgressionManager::CardPicture(7, false), "Tut7.dds");
    EXPECT_EQ(ProgressionManager::CardPicture(9, false), "Tut8.dds") << "eight cards";
}
