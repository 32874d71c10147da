// The start-up screens: the splash skipped to the menu, the menu's
// difficulty toggle, page books and options panel driven through the same
// button events a click raises, and the options' configuration write.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "EngineHarness.h"
#include "ResourceSandbox.h"
#include "SampleState.h"
#include "ScreenQueries.h"
#include "core/DisplayOptions.h"
#include "core/GameEngine.h"
#include "core/GameStateManager.h"
#include "core/JSONFile.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "menus/MainMenuController.h"
#include "menus/OptionsPanel.h"
#include "menus/PageManager.h"
#include "menus/SplashHandler.h"
#include "platform/Paths.h"
#include "platform/PlatformWindow.h"
#include "render/FtFont.h"
#include "render/GraphicsEngine.h"
#include "save/SaveSlot.h"
#include "script/ScreenFader.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "scene/ScriptsHandler.h"
#include "ui/Button.h"
#include "ui/UIManager.h"
#include "world/WorldSave.h"

using namespace Vantric;
using Testing::Find;
using Testing::LoadScene;
using Testing::Picture;
using Testing::Press;
using Testing::Shown;
using Testing::TextOf;

namespace {

// Each test gets its own sandbox and its own engine, but SampleState is a shared instance that
// outlives them. Flags a test changes there have to be put back by hand.
class MenuScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The options write the settings file: into the sandbox, not the
        // player's.
        sandbox = std::make_unique<Testing::ResourceSandbox>();
        // The sandbox is filled before the harness is built, so the engine starts with these files
        // and this window size. The display options test reads the size back as 320 x 180.
        sandbox->UseGameTree();
        // A small window renders quickly; every position is relative.
        sandbox->UseWindowSize(320, 180);
        // An earlier test may have left the difficulty on Hard, and the menu tests expect to open
        // on Normal.
        SampleState::GetInstance()->world.settings.hardMode = false;
        GameStateManager::initialState = SampleState::GetInstance();
        harness = std::make_unique<Testing::EngineHarness>();
        // A fatal failure in SetUp skips the test body, so no test runs on an engine that did not
        // start. TearDown still runs.
        ASSERT_TRUE(harness->initResult);
    }

    void TearDown() override
    {
        // Pressing Continue sets this flag, and the shared state would carry it into the next
        // test.
        SampleState::GetInstance()->world.settings.continuing = false;
        // The reverse of SetUp: the engine goes first, while the initial state and the sandbox
        // files are still there.
        harness.reset();
        GameStateManager::initialState = nullptr;
        sandbox.reset();
    }

    // A hard game 12:34 in, saved.
    static std::string SavedGame()
    {
        GameWorld world;
        world.health.Begin();
        world.settings.hardMode = true;
        world.phase.hardMode = true;
        // 754 seconds are 12 * 60 + 34, which the menu shows as 12:34.
        world.playSeconds = 754.0f;
        return WorldSave::Write(world);
    }
    static void PutSaveFile(const char* name, const std::string& text)
    {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before a scene is loaded. The name is appended directly, so UserDataDir has to
        // end with a separator.
        std::ofstream(Paths::UserDataDir() + name, std::ios::binary) << text;
    }
    // The scene a fade leads to, or an empty string while none was asked for. Tests check it right
    // after a press and need not run the fade itself.
    static std::string FadeTarget() { return GameEngine::GetInstance()->fader->target; }

    std::unique_ptr<Testing::ResourceSandbox> sandbox;
    std::unique_ptr<Testing::EngineHarness> harness;
};

}  // namespace

TEST_F(MenuScreens, ASavedGameIsContinuedFromAboveStart)
{
    LoadScene(*harness, "MainMenu.json");
    EXPECT_FALSE(Shown("Continue button")) << "no saved game";
    EXPECT_FALSE(Shown("Continue Text"));

    PutSaveFile("save.json", SavedGame());
    // The scene is loaded again because the menu looks for a saved game as it loads; the file was
    // not there the first time.
    LoadScene(*harness, "MainMenu.json");
    ASSERT_TRUE(Shown("Continue button"));
    EXPECT_TRUE(Shown("Start button")) << "the difficulty chosen for a new game stays Normal";
    EXPECT_EQ(TextOf("Continue Text"), "Continue - Hard, 12:34");
    // A larger y is higher on the screen.
    EXPECT_GT(Find("Continue button")->GetComponent<Transform>()->position.y,
              Find("Start button")->GetComponent<Transform>()->position.y);
    EXPECT_EQ(TextOf("Save Problem"), "");

    GameWorld& world = SampleState::GetInstance()->world;
    Press(*harness, "Continue button");
    // The settings were Normal before the press, so Hard here comes from the saved game.
    EXPECT_TRUE(world.settings.continuing);
    EXPECT_TRUE(world.settings.hardMode);
    EXPECT_FLOAT_EQ(world.playSeconds, 754.0f) << "read before the game scene loads";
    EXPECT_EQ(FadeTarget(), "sceneGamenew.json");
}

TEST_F(MenuScreens, StartOverASavedGameAsksFirst)
{
    PutSaveFile("save.json", SavedGame());
    LoadScene(*harness, "MainMenu.json");
    Press(*harness, "Start button");
    EXPECT_EQ(FadeTarget(), "") << "not before the player agreed";
    EXPECT_TRUE(Shown("Yes Button"));
    EXPECT_TRUE(Shown("Exit Background"));
    // Both questions use the same Yes and No buttons and background. What tells them apart is
    // "Really Quit" for leaving and "Question Text" for starting over.
    EXPECT_FALSE(Shown("Really Quit"));
    EXPECT_EQ(TextOf("Question Text"), "Start a new game?\nThe saved game will be lost.");
    EXPECT_FALSE(Shown("Continue button"));

    Press(*harness, "No Button");
    EXPECT_FALSE(Shown("Question Text"));
    EXPECT_TRUE(Shown("Continue button"));
    // No closes the question and leaves the file alone, so the next press of Start has to ask
    // again.
    EXPECT_TRUE(SaveSlot().Exists());

    Press(*harness, "Start button");
    Press(*harness, "Yes Button");
    EXPECT_EQ(FadeTarget(), "sceneGamenew.json");
    EXPECT_FALSE(SampleState::GetInstance()->world.settings.continuing);
    // The save is gone as soon as Yes is pressed, while the fade to the game has merely been
    // requested.
    EXPECT_FALSE(SaveSlot().Exists()) << "the player agreed to lose it";

    // Exit still asks its own question.
    LoadScene(*harness, "MainMenu.json");
    Press(*harness, "Exit button");
    EXPECT_TRUE(Shown("Really Quit"));
    EXPECT_FALSE(Shown("Question Text"));
}

TEST_F(MenuScreens, ASaveThatDoesNotReadIsReportedAndItsBackupOffered)
{
    const struct {
        const char* what;
        bool backup;
        const char* message;
    } cases[] = {
        {"alone", false, "The saved game could not be read."},
        {"with a backup", true, "The saved game could not be read.\nThe game saved before it can be continued."},
    };
    for (const auto& c : cases) {
        // Both cases share one engine and one sandbox. Without this clearing, the second could
        // pass on the save.bad.json left by the first.
        SaveSlot().Remove();
        std::filesystem::remove(Paths::UserDataDir() + "save.bad.json");
        // The first 20 characters break off inside the JSON, so the file exists but cannot be
        // parsed.
        PutSaveFile("save.json", SavedGame().substr(0, 20));
        if (c.backup) {
            PutSaveFile("save.bak.json", SavedGame());
        }
        // The log is emptied and switched on just around the load, so the text found below was
        // written by this load.
        Log::ClearText();
        Log::Enable(true);
        LoadScene(*harness, "MainMenu.json");
        Log::Enable(false);
        EXPECT_TRUE(Shown("Save Problem")) << c.what;
        EXPECT_EQ(TextOf("Save Problem"), c.message) << c.what;
        EXPECT_NE(Log::Text().find("could not be read"), std::string::npos) << c.what << ": the reason is logged";
        // The unreadable save is kept under another name and not thrown away.
        EXPECT_TRUE(std::filesystem::exists(Paths::UserDataDir() + "save.bad.json")) << c.what;
        EXPECT_EQ(Shown("Continue button"), c.backup) << c.what;
        if (c.backup) {
            EXPECT_EQ(TextOf("Continue Text"), "Continue - Hard, 12:34");
            Press(*harness, "Continue button");
            // save.json was cut short, so the 754 seconds are those stored in the backup.
            EXPECT_FLOAT_EQ(SampleState::GetInstance()->world.playSeconds, 754.0f);
            EXPECT_EQ(FadeTarget(), "sceneGamenew.json");
        } else {
            Press(*harness, "Start button");
            EXPECT_FALSE(Shown("Question Text")) << "nothing to lose: no question";
        }
        // The engine goes on to the next case, so a target left by this one must not start a fade
        // there or be taken for its result.
        GameEngine::GetInstance()->fader->target.clear();
    }
}

TEST_F(MenuScreens, EscapeDuringTheSplashSkipsToTheMenu)
{
    LoadScene(*harness, "splashscreen.json");
    // The key is posted as a window message and so takes the engine's input path, unlike Press,
    // which works on a named button.
    harness->Post(Platform::WM_KEYDOWN, Platform::VK_ESCAPE, 0);
    harness->Pass(50);
    // The one-second delay runs out, then a one-second fade to the menu.
    for (int i = 0; i < 60; ++i) {
        harness->Pass(50);
    }
    EXPECT_EQ(SceneManager::GetInstance()->sceneName, "MainMenu");
}

TEST_F(MenuScreens, TheLastLogoStaysWhileTheMenuFadesIn)
{
    LoadScene(*harness, "splashscreen.json");
    SplashHandler* splash = Find("Splash Manager")->GetComponent<SplashHandler>();
    // One counter limits both loops together to about 400 passes, so a splash that gets stuck
    // cannot hang the test.
    int frames = 0;
    while (splash->logoIndex < 3 && frames++ < 400) {
        harness->Pass(50);
    }
    ASSERT_EQ(splash->logoIndex, 3);
    // The loop stops at the first pass in which the index leaves 3, the last logo. The checks
    // below look at that moment: the logo is still fully opaque and no fade-out has begun.
    while (splash->logoIndex == 3 && frames++ < 400) {
        harness->Pass(50);
    }
    EXPECT_FALSE(splash->fadingOut);
    EXPECT_FLOAT_EQ(splash->opacity[3], 1.0f);
}

TEST_F(MenuScreens, DifficultyToggleSwapsStartButtonsAndText)
{
    LoadScene(*harness, "MainMenu.json");
    EXPECT_TRUE(Shown("Start button"));
    EXPECT_FALSE(Shown("Start Hard"));
    EXPECT_FALSE(Shown("Difficulty Change_2"));
    EXPECT_EQ(TextOf("Difficulty Text"), "Normal");

    // Normal and Hard have separate sets of buttons, and the toggle swaps one set for the other.
    // That is why the way back below is pressed on "Difficulty Change_2", which belongs to the
    // Hard set.
    Press(*harness, "Difficulty Change");
    EXPECT_TRUE(SampleState::GetInstance()->world.settings.hardMode);
    // The two leading spaces are part of the text and are compared too.
    EXPECT_EQ(TextOf("Difficulty Text"), "  Hard");
    EXPECT_TRUE(Shown("Start Hard"));
    EXPECT_FALSE(Shown("Start button"));
    EXPECT_TRUE(Shown("Difficulty Change 2_2"));
    EXPECT_FALSE(Shown("Difficulty Change 2"));

    Press(*harness, "Difficulty Change_2");
    EXPECT_FALSE(SampleState::GetInstance()->world.settings.hardMode);
    EXPECT_EQ(TextOf("Difficulty Text"), "Normal");
    EXPECT_TRUE(Shown("Start button"));
}

TEST_F(MenuScreens, PageBooksHideTheirButtonsAtTheEnds)
{
    LoadScene(*harness, "MainMenu.json");
    Press(*harness, "HowToPlay");
    EXPECT_TRUE(Shown("HTP1"));
    EXPECT_TRUE(Shown("CloseButton"));
    EXPECT_FALSE(Shown("Start button")) << "the menu steps back while the pages are open";
    EXPECT_FALSE(Shown("PrevButton"));
    // Opening the book shows page 1, so seven presses lead to page 8. The object keeps the name
    // HTP1 throughout; what changes is its picture, HTP2.dds after the first press and HTP8.dds
    // after the last.
    for (int page = 2; page <= 8; ++page) {
        Press(*harness, "NextButton");
        EXPECT_EQ(Picture("HTP1"), "HTP" + std::to_string(page) + ".dds");
    }
    EXPECT_FALSE(Shown("NextButton"));
    EXPECT_TRUE(Shown("PrevButton"));
    // One step back from page 8 is enough to bring the next button back.
    Press(*harness, "PrevButton");
    EXPECT_TRUE(Shown("NextButton"));
    Press(*harness, "CloseButton");
    EXPECT_FALSE(Shown("HTP1"));
    EXPECT_TRUE(Shown("Start button"));

    Press(*harness, "Credits");
    EXPECT_FALSE(Shown("CreditsPrev"));
    // With two pages a single press reaches the end, so the two buttons change places at once.
    Press(*harness, "CreditsNext");
    EXPECT_FALSE(Shown("CreditsNext")) << "two credit pages";
    EXPECT_TRUE(Shown("CreditsPrev"));
}

TEST_F(MenuScreens, OptionsStepTheMasterVolumeByATenth)
{
    LoadScene(*harness, "MainMenu.json");
    Press(*harness, "OptionButton");
    EXPECT_TRUE(Shown("OptionBKG"));
    EXPECT_EQ(TextOf("OptionMSValue"), "100%");
    Press(*harness, "OptionMSRight");
    EXPECT_EQ(TextOf("OptionMSValue"), "100%") << "the maximum holds";
    Press(*harness, "OptionMSLeft");
    EXPECT_EQ(TextOf("OptionMSValue"), "90%");
    // The file is read while the panel is still open, so the step itself has to save; closing the
    // panel is not what writes it.
    const auto config = ReadJSONFile(sandbox->SettingsFile().string());
    EXPECT_DOUBLE_EQ(Json::GetDouble(config->Root(), OptionsPanel::masterKey), 0.9) << "kept for the next start";
    // Stepping the master volume leaves the music volume at its full value.
    EXPECT_DOUBLE_EQ(Json::GetDouble(config->Root(), OptionsPanel::musicKey), 1.0);
    Press(*harness, "OptionCloseButton");
    EXPECT_FALSE(Shown("OptionBKG"));
    EXPECT_TRUE(Shown("OptionButton"));
}

// The display panel beside the options: the window size for the next start,
// v-sync, the frame cap and the text size at once, each saved.
TEST_F(MenuScreens, DisplayOptionsStepApplyAndAreSaved)
{
    // These are static values that outlive a test, so they are set to a known start here and put
    // back at the end.
    DisplayOptions::frameCap = 60;
    DisplayOptions::textScale = 100;
    DisplayOptions::vsync = true;
    LoadScene(*harness, "MainMenu.json");
    EXPECT_FALSE(Shown("DisplayBKG"));
    Press(*harness, "OptionButton");
    EXPECT_TRUE(Shown("DisplayBKG"));
    EXPECT_TRUE(Shown("DisplayFCLeft"));
    EXPECT_EQ(TextOf("DisplayWinValue"), "320 x 180") << "the size in force, even off the list";
    EXPECT_EQ(TextOf("DisplayVSValue"), "On");
    EXPECT_EQ(TextOf("DisplayFCValue"), "60 / s");
    EXPECT_EQ(TextOf("DisplayTSValue"), "100%");

    Press(*harness, "DisplayWinRight");
    // 320 x 180 is not among the sizes offered, so the first step to the right goes to 1280 x 720
    // and the next to 1366 x 768.
    EXPECT_EQ(TextOf("DisplayWinValue"), "1280 x 720");
    Press(*harness, "DisplayWinRight");
    EXPECT_EQ(TextOf("DisplayWinValue"), "1366 x 768");
    Press(*harness, "DisplayVSLeft");
    EXPECT_EQ(TextOf("DisplayVSValue"), "Off");
    EXPECT_FALSE(DisplayOptions::vsync);
    Press(*harness, "DisplayFCRight");
    EXPECT_EQ(TextOf("DisplayFCValue"), "Unlimited");
    // A cap of 0 stands for no limit. The steps here run from 60 to 0, and one more comes round to
    // 30.
    EXPECT_EQ(DisplayOptions::frameCap, 0);
    Press(*harness, "DisplayFCRight");
    EXPECT_EQ(TextOf("DisplayFCValue"), "30 / s") << "round again";
    Press(*harness, "DisplayTSRight");
    Press(*harness, "DisplayTSRight");
    EXPECT_EQ(TextOf("DisplayTSValue"), "150%");
    EXPECT_EQ(DisplayOptions::textScale, 150);
    // Each value, short or long, stands centred between its arrows.
    for (const char* row : {"Win", "VS", "FC", "TS"}) {
        const std::string prefix = std::string("Display") + row;
        const auto* value = Find(prefix + "Value")->GetComponent<FtFont>();
        const float width = value->TextWidth(value->text);
        // An empty or unmeasured text has width 0 and could count as centred without showing
        // anything.
        ASSERT_GT(width, 0.0f) << row;
        // The text starts at its position plus its offset, so half its width further is its
        // middle. With arrows at 0.4 and 0.6 the middle is 0.5, and a text 0.06 wide has to start
        // at 0.47.
        const float middle = Find(prefix + "Value")->GetComponent<Transform>()->position.x +
                             value->positionOffset[0] + width / 2.0f;
        const float arrows = (Find(prefix + "Left")->GetComponent<Transform>()->position.x +
                              Find(prefix + "Right")->GetComponent<Transform>()->position.x) /
                             2.0f;
        EXPECT_NEAR(middle, arrows, 1e-4f) << row << ": " << value->text;
    }

    const auto saved = ReadJSONFile(sandbox->SettingsFile().string());
    EXPECT_EQ(Json::GetInt(saved->Root(), "Width"), 1366);
    EXPECT_EQ(Json::GetInt(saved->Root(), "Height"), 768);
    EXPECT_FALSE(Json::GetBool(saved->Root(), "VSync"));
    // Reading false does not show that the key was written; its type does.
    EXPECT_TRUE(Json::Member(saved->Root(), "VSync").IsBool());
    EXPECT_EQ(Json::GetInt(saved->Root(), "FrameCap"), 30);
    EXPECT_EQ(Json::GetInt(saved->Root(), "TextScale"), 150);

    Press(*harness, "OptionCloseButton");
    // The display panel has no close button in this test: it goes away together with the options.
    EXPECT_FALSE(Shown("DisplayBKG"));
    EXPECT_FALSE(Shown("DisplayFCLeft"));
    DisplayOptions::frameCap = 60;
    DisplayOptions::textScale = 100;
    DisplayOptions::vsync = true;
}

TEST_F(MenuScreens, NothingAnswersAfterTheExitIsConfirmed)
{
    LoadScene(*harness, "MainMenu.json");
    Press(*harness, "Exit button");
    EXPECT_TRUE(Shown("Really Quit"));
    EXPECT_FALSE(Shown("Start button"));
    // Answering No brings the menu back unlocked enough for Exit to ask again.
    Press(*harness, "No Button");
    EXPECT_FALSE(Shown("Really Quit"));
    EXPECT_TRUE(Shown("Start button"));
    Press(*harness, "Exit button");
    Press(*harness, "Yes Button");
    MainMenuController* menu = Find("Main Menu Manager")->GetComponent<MainMenuController>();
    EXPECT_TRUE(menu->locked);
    auto tutorial = Find("Tutorial");
    // The event is raised directly, so it reaches its listeners whether or not the menu still
    // shows the button. A menu that was not locked would have switched the tutorial off.
    UIManager::GetInstance()->ButtonPressed.Invoke(tutorial);
    EXPECT_TRUE(SampleState::GetInstance()->world.settings.tutorial) << "the tutorial toggle was ignored";
}

TEST(OptionsPanelRules, VolumeTextRoundsUpToATenth)
{
    struct Case {
        float current, maximum;
        const char* text;
    };
    // The text is the share of the maximum in tenths, rounded up: 0.89 is 8.9 tenths and becomes
    // 90%, and 4 of 8 gives 50%. An exact tenth such as 0.9 must stay at 90% and not be pushed to
    // 100% by float error.
    for (const Case& c : {Case{1.0f, 1.0f, "100%"}, Case{0.9f, 1.0f, "90%"}, Case{0.89f, 1.0f, "90%"},
                          Case{0.55f, 1.0f, "60%"}, Case{0.0f, 1.0f, "0%"}, Case{4.0f, 8.0f, "50%"}}) {
        EXPECT_EQ(OptionsPanel::VolumeText(c.current, c.maximum), c.text) << c.current << " of " << c.maximum;
    }
}

TEST(OptionsPanelRules, FullscreenIsWrittenIndentedOrReported)
{
    Testing::ResourceSandbox sandbox;
    const std::filesystem::path config = GameEngine::ConfigPath();
    const std::string shipped = R"({"Width":1600,"Height":900,"Fullscreen":false,"Title":"Mirewick"})";
    std::ofstream(config) << shipped;
    const std::filesystem::path settings = sandbox.SettingsFile();
    // The player's file holds another key and no Fullscreen, so the panel has to take false from
    // the configuration and keep MusicVolume when it writes.
    Testing::ResourceSandbox::Write(settings, R"({"MusicVolume":0.5})");

    OptionsPanel panel;
    panel.Init();
    ASSERT_FALSE(panel.fullscreen);
    // OnButton returns whether the button was handled; whether the write worked is told by saved.
    ASSERT_TRUE(panel.OnButton("FullscreenBox"));
    EXPECT_TRUE(panel.saved);
    const std::string written = Testing::ResourceSandbox::Read(settings);
    // The line break and two spaces before the key show that the file is indented. JSON written on
    // one line would not match.
    EXPECT_NE(written.find("\n  \"Fullscreen\": true"), std::string::npos) << written;
    EXPECT_DOUBLE_EQ(Json::GetDouble(ReadJSONFile(settings.string())->Root(), "MusicVolume"), 0.5)
        << "the player's other settings are kept";
    EXPECT_EQ(Testing::ResourceSandbox::Read(config), shipped) << "the shipped configuration is never written";

    ::chmod(settings.c_str(), 0444);
    // The file is now read-only: the press is still handled, but saved turns false. The second
    // toggle would have written false, so the true found below is left from the first.
    ASSERT_TRUE(panel.OnButton("FullscreenBox"));
    EXPECT_FALSE(panel.saved);
    EXPECT_TRUE(Json::GetBool(ReadJSONFile(settings.string())->Root(), "Fullscreen")) << "the file is left alone";
}

TEST(OptionsPanelRules, DetailArrowsStepTheRenderScaleInTenthsAndSaveIt)
{
    struct Case {
        float current;
        int direction;
        float next;
    };
    // A step goes to the next tenth in its direction, so 0.55 becomes 0.5 or 0.6 and does not keep
    // its odd half. Stepping stops at 0.3 and 1.0.
    for (const Case& c : {Case{0.5f, 1, 0.6f}, Case{0.5f, -1, 0.4f}, Case{1.0f, 1, 1.0f}, Case{0.3f, -1, 0.3f},
                          Case{0.25f, 1, 0.3f}, Case{0.55f, -1, 0.5f}, Case{0.55f, 1, 0.6f}}) {
        EXPECT_FLOAT_EQ(OptionsPanel::StepRenderScale(c.current, c.direction), c.next)
            << c.current << " by " << c.direction;
    }

    Testing::ResourceSandbox sandbox;
    OptionsPanel panel;
    panel.Init();
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    // The graphics engine is shared, so the scale is set to a known 0.5 after Init; one step up
    // then has to give 0.6.
    graphics->SetRenderScale(0.5f);
    ASSERT_TRUE(panel.OnButton("Option_RSRight"));
    EXPECT_FLOAT_EQ(graphics->RenderScale(), 0.6f) << "applies at once";
    EXPECT_TRUE(panel.saved);
    const auto written = ReadJSONFile(sandbox.SettingsFile().string());
    // 0.6 has no exact binary value and the scale is a float, so the saved number is compared with
    // a small tolerance.
    EXPECT_NEAR(Json::GetDouble(written->Root(), "RenderScale"), 0.6, 1e-6);
    EXPECT_NEAR(Json::GetDouble(Settings::Read()->Root(), "RenderScale"), 0.6, 1e-6) << "read back over the defaults";
}
