/*
 * Builds the splash scene and the main menu scene in code and writes each out as a JSON level. A
 * build clears the scene held by the SceneManager singleton, fills it through Make and MakeUI,
 * then saves it, so one scene has to be finished before the next is begun. Entities are made back
 * to front, which makes the order of the calls part of the layout. The page books, options panel
 * and confirmation are shared with the game scene's screens, so moving anything in them changes
 * both places.
 */
#include "MenuScenes.h"

#include <stdexcept>
#include <string>

#include "SceneBuilder.h"
#include "core/ResourceManager.h"
#include "scene/SceneManager.h"

using namespace Vantric;

namespace SceneGen {

namespace {

// Must run before anything is made, since it clears the scene and sets the name and path that
// SaveScene later reads back from the singleton.
void StartScene(const std::string& name)
{
    SceneManager* scenes = SceneManager::GetInstance();
    scenes->ClearScene();
    scenes->sceneName = name;
    // Folder and name are joined without a separator, so the folder string has to end in one.
    // "MainMenu" gives MainMenu.json in the levels folder.
    scenes->scenePath = ResourceManager::GetFolder(ResourceFolder::Levels) + name + ".json";
}

// Takes no name: it saves to the path left by the last StartScene. A failed save throws, so a
// build cannot end quietly with an incomplete level file.
void SaveScene()
{
    SceneManager* scenes = SceneManager::GetInstance();
    if (!scenes->SaveScene(scenes->scenePath)) {
        throw std::runtime_error(scenes->sceneName + " was not saved completely");
    }
}

// Big menu buttons are 320 x 96 pixels.
constexpr float buttonWidth = 0.16f;
const float buttonHeight = HeightFor(buttonWidth, 320, 96);
// The columns lie evenly about x = -0.29, where the Start button stands. They are 0.18 apart and
// the buttons 0.16 wide, which leaves a gap of 0.02; a wider button needs the columns moved too.
constexpr float leftColumn = -0.38f;
constexpr float rightColumn = -0.2f;

// The saved game's button above Start, its words laid over a paper button,
// and what the player is told when the save could not be read.
void AddContinue()
{
    // Width and height are both given by hand, because the 448 x 280 paper is flattened into a
    // button strip and HeightFor would keep its own shape.
    MakeUI("Continue button", {ButtonOf("Continue", "QuitBackground.dds")}, -0.29f, 0.19f, 0.22f, 0.07f);
    MakeUI("Continue Text", {Text("Continue", false, 0.6f, darkText)}, -0.38f, 0.178f, 1.0f, 1.0f);
    // On the soil under the buttons, in the cream of the hover texts.
    MakeUI("Save Problem", {Text("", false, 0.5f, {1.0f, 0.95f, 0.84f, 1.0f})}, -0.31f, -0.4f, 1.0f, 1.0f);
}

void AddMenuButtons()
{
    // The normal and hard versions share one place and send the same event, so the event alone
    // does not tell which of the two was pressed.
    MakeUI("Start button", {ButtonOf("Start", "BtnStart.dds")}, -0.29f, 0.1f, buttonWidth, buttonHeight);
    MakeUI("Start Hard", {ButtonOf("Start", "BtnStartHard.dds")}, -0.29f, 0.1f, buttonWidth, buttonHeight);
    const float arrow = 0.03f;
    const float arrowHeight = HeightFor(arrow, 128, 128);
    // All four arrows send the same toggle event, so left and right do the same thing. The pair
    // with the Hard pictures lies exactly over the normal pair; move them together.
    MakeUI("Difficulty Change", {ButtonOf("Toggle Difficulty", "BtnArrowL.dds")}, -0.39f, 0.0f, arrow, arrowHeight);
    MakeUI("Difficulty Change 2", {ButtonOf("Toggle Difficulty", "BtnArrowR.dds")}, -0.19f, 0.0f, arrow, arrowHeight);
    MakeUI("Difficulty Change_2", {ButtonOf("Toggle Difficulty", "BtnArrowLHard.dds")}, -0.39f, 0.0f, arrow,
           arrowHeight);
    MakeUI("Difficulty Change 2_2", {ButtonOf("Toggle Difficulty", "BtnArrowRHard.dds")}, -0.19f, 0.0f, arrow,
           arrowHeight);
    MakeUI("Difficulty Text", {Text("Normal", true, 0.7f, darkText)}, -0.33f, -0.015f, 1.0f, 1.0f);

    MakeUI("Tutorial", {ButtonOf("Tutorial", "BtnTutorial.dds")}, leftColumn, -0.1f, buttonWidth, buttonHeight);
    // Sits inside the left end of the Tutorial button: the button runs from -0.46 to -0.30, the
    // mark from about -0.453 to -0.429. It is made after the button so that it lies on top.
    MakeUI("Checkmark", {Picture("Checkmark.dds", true)}, leftColumn - 0.061f, -0.1f, 0.024f,
           HeightFor(0.024f, 96, 96));
    MakeUI("Controls", {ButtonOf("Controls", "BtnControls.dds")}, rightColumn, -0.1f, buttonWidth, buttonHeight);
    MakeUI("HowToPlay", {ButtonOf("HTP", "BtnHowToPlay.dds")}, leftColumn, -0.2f, buttonWidth, buttonHeight);
    MakeUI("Credits", {ButtonOf("CreditsButton", "BtnCredits.dds")}, rightColumn, -0.2f, buttonWidth, buttonHeight);
    MakeUI("OptionButton", {ButtonOf("Option_Button", "BtnOptions.dds")}, leftColumn, -0.3f, buttonWidth, buttonHeight);
    MakeUI("Exit button", {ButtonOf("Exit", "BtnExit.dds")}, rightColumn, -0.3f, buttonWidth, buttonHeight);
}

// Full pictures in the middle of the screen: the controls page and the two
// page books share one frame.
constexpr float pageWidth = 0.6f;
const float pageHeight = HeightFor(pageWidth, 614, 384);
constexpr float closeWidth = 0.07f;
const float closeHeight = HeightFor(closeWidth, 256, 88);
constexpr float closeX = pageWidth * 0.5f - 0.03f;
// Uses pageHeight, so it must stay below it: these constants are initialised from top to bottom.
const float closeY = pageHeight * 0.5f + 0.03f;

void AddControlsPage()
{
    MakeUI("ControlsPage", {Picture("ControlsPage.dds", false)}, 0.0f, 0.0f, pageWidth, pageHeight);
    MakeUI("ControlsCloseButton", {ButtonOf("Controls_Close", "BtnClose.dds")}, closeX, closeY, closeWidth,
           closeHeight);
}

}  // namespace

// Both books lie in the same place and share one close button. Its event is passed in because the
// scenes differ: the main menu gives "HTP_Close", the game scene "Pause_HTP_Close".
void AddPageBooks(const std::string& closeEvent)
{
    const float turnWidth = 0.08f;
    const float turnHeight = HeightFor(turnWidth, 224, 88);
    // Puts the centres of the turn buttons 0.04 below the page's bottom edge, so they follow if
    // the page is resized.
    const float turnY = -pageHeight * 0.5f - 0.04f;
    MakeUI("Credits1", {Picture("Credits1.dds", false)}, 0.0f, 0.0f, pageWidth, pageHeight);
    MakeUI("CreditsNext", {ButtonOf("CreditsNext", "BtnNext.dds")}, 0.2f, turnY, turnWidth, turnHeight);
    MakeUI("CreditsPrev", {ButtonOf("CreditsPrev", "BtnPrev.dds")}, -0.2f, turnY, turnWidth, turnHeight);
    MakeUI("HTP1", {Picture("HTP1.dds", false)}, 0.0f, 0.0f, pageWidth, pageHeight);
    MakeUI("NextButton", {ButtonOf("HTP_Next", "BtnNext.dds")}, 0.2f, turnY, turnWidth, turnHeight);
    MakeUI("PrevButton", {ButtonOf("HTP_Prev", "BtnPrev.dds")}, -0.2f, turnY, turnWidth, turnHeight);
    MakeUI("CloseButton", {ButtonOf(closeEvent, "BtnClose.dds")}, closeX, closeY, closeWidth, closeHeight);
}

// The options panel of the main menu and the pause menu, laid over the
// panel picture's value fields.
void AddOptionsPanel()
{
    const float panelWidth = 0.35f;
    const float panelHeight = HeightFor(panelWidth, 384, 384);
    MakeUI("OptionBKG", {Picture("OptionsPanel.dds", false)}, 0.0f, 0.0f, panelWidth, panelHeight);
    // Centred on the panel's top edge, so half of it stands above the panel.
    MakeUI("OptionCloseButton", {ButtonOf("Option_CloseButton", "BtnClose.dds")}, 0.13f, panelHeight * 0.5f, 0.06f,
           HeightFor(0.06f, 256, 88));
    const float arrow = 0.022f;
    const float arrowHeight = HeightFor(arrow, 128, 128);
    // The painted rows lie at y = 140 + 70 i of the picture's 512 pixels.
    auto rowY = [panelHeight](int i) {
        // Turns a pixel row counted from the picture's top into a height measured upwards from the
        // panel's centre, then lowers it by 0.008. Row 0 is at 140 pixels, giving 0.227 of the
        // panel height above the centre; row 4 is at 420, giving 0.320 below it.
        return panelHeight * 0.5f - panelHeight * (140.0f + 70.0f * static_cast<float>(i)) / 512.0f - 0.008f;
    };
    // Each row yields three entities and two events built from these strings: "OptionMS" makes
    // OptionMSValue, OptionMSLeft and OptionMSRight, and "Option_MS" makes the events
    // Option_MSLeft and Option_MSRight. Changing a prefix renames all of them.
    const struct {
        const char* prefix;
        const char* event;
        int row;
    } rows[] = {{"OptionMS", "Option_MS", 0},
                {"OptionBGM", "Option_BGM", 1},
                {"OptionSFX", "Option_SFX", 2},
                {"OptionRS", "Option_RS", 3}};
    for (const auto& row : rows) {
        const float y = rowY(row.row);
        MakeUI(std::string(row.prefix) + "Value", {Text("", false, 0.55f, darkText)}, 0.062f, y - 0.014f, 1.0f, 1.0f);
        MakeUI(std::string(row.prefix) + "Left", {ButtonOf(std::string(row.event) + "Left", "BtnVolLeft.dds")}, 0.025f,
               y, arrow, arrowHeight);
        MakeUI(std::string(row.prefix) + "Right", {ButtonOf(std::string(row.event) + "Right", "BtnVolRight.dds")},
               0.137f, y, arrow, arrowHeight);
    }
    // The 3D detail row's label is painted with the others; the entity stays
    // for the options script, without words of its own.
    MakeUI("OptionRSLabel", {Text("", false, 0.55f, darkText)}, -0.15f, rowY(3) - 0.014f, 1.0f, 1.0f);
    const float box = 0.026f;
    // Row 4 has no value or arrows, so it stays out of the table. The box stands about midway
    // between the arrows' columns, and the check mark is made after it at the same place and size.
    MakeUI("OptionBox", {ButtonOf("FullscreenBox", "CheckBox.dds")}, 0.08f, rowY(4), box, HeightFor(box, 96, 96));
    MakeUI("OptionCheckmark", {Picture("Checkmark.dds", false)}, 0.08f, rowY(4), box, HeightFor(box, 96, 96));
    // The note on fullscreen, under its row.
    MakeUI("OptionFSText", {Text("", false, 0.36f, darkText)}, -0.15f, rowY(4) - 0.055f, 1.0f, 1.0f);
}

// The exit (and restart) confirmation.
void AddQuitConfirmation()
{
    MakeUI("Exit Background", {Picture("QuitBackground.dds", false)}, 0.0f, 0.0f, 0.4f, HeightFor(0.4f, 448, 280));
    // The two questions occupy the same spot and share the Yes and No buttons below. Both are made
    // here, with nothing in this function choosing between them.
    MakeUI("Really Quit", {Picture("ReallyQuit.dds", false)}, 0.03f, 0.12f, 0.28f, HeightFor(0.28f, 512, 128));
    MakeUI("Really Restart", {Picture("ReallyRestart.dds", false)}, 0.03f, 0.12f, 0.28f, HeightFor(0.28f, 512, 128));
    MakeUI("QuitTexture", {Picture("QuitTexture.dds", false)}, 0.03f, 0.03f, 0.28f, HeightFor(0.28f, 512, 128));
    MakeUI("QuitTexture2", {Picture("QuitTexture2.dds", false)}, -0.14f, 0.07f, 0.07f, HeightFor(0.07f, 256, 256));
    const float width = 0.09f;
    MakeUI("Yes Button", {ButtonOf("Yes", "BtnYes.dds")}, -0.07f, -0.12f, width, HeightFor(width, 224, 88));
    MakeUI("No Button", {ButtonOf("No", "BtnNo.dds")}, 0.07f, -0.12f, width, HeightFor(width, 224, 88));
}

void BuildSplashScene()
{
    StartScene("splashscreen");
    Make("Splash Manager", {Script("SplashHandler"), AudioSource({"bgm_splash.ogg"}, false)}, glm::vec3(0.0f));
    MakeUI("Splash Background", {Picture("SplashBlack.dds", true)}, 0.0f, 0.0f, 1.0f, 1.0f);
    const float logoHeight = 0.4f;
    // Gives 0.45, which on a 16:9 screen is a picture twice as wide as it is high: 0.45 x 16 = 7.2
    // against 0.4 x 9 = 3.6.
    const float logoWidth = logoHeight * 2.0f * 9.0f / 16.0f;
    const struct {
        const char* name;
        const char* file;
    } logos[] = {{"Brackmoor Logo", "BrackmoorLogo.dds"},
                 {"FMOD Logo", "FMODLogo.dds"},
                 {"Tallowen", "Tallowen.dds"},
                 {"Vantric", "VantricLogo.dds"}};
    // The logos are stacked at the centre, all the same size, so a new one needs a picture of the
    // same 2:1 shape.
    for (const auto& logo : logos) {
        MakeUI(logo.name, {Picture(logo.file, true)}, 0.0f, 0.0f, logoWidth, logoHeight);
    }
    SaveScene();
}

void BuildMainMenuScene()
{
    StartScene("MainMenu");
    // One entity carries the menu's controller, the scripts for the pages and the confirmation,
    // and the sounds.
    Make("Main Menu Manager",
         {Script("MainMenuController"), Script("CreditsManager"), Script("HowToPlayManager"),
          Script("QuitConfirmationManager"), AudioSource({"bgm_title.ogg", "click_v1.ogg", "paper.ogg"}, false)},
         glm::vec3(0.0f));
    MakeUI("MainMenuBG", {Picture("MainMenuBG.dds", true)}, 0.0f, 0.0f, 1.0f, 1.0f);
    // The title stands high enough for the continue button under it.
    MakeUI("MainMenu", {Picture("MainMenuTitle.dds", true)}, -0.25f, 0.34f, 0.4f, HeightFor(0.4f, 768, 256));
    AddMenuButtons();
    AddContinue();
    // The pages and panels come after the buttons because they open at the centre and reach over
    // the button columns.
    AddControlsPage();
    AddPageBooks("HTP_Close");
    AddOptionsPanel();
    AddQuitConfirmation();
    // The confirmation's question in words: a new game over the saved one.
    MakeUI("Question Text", {Text("", false, 0.7f, darkText)}, -0.14f, 0.06f, 1.0f, 1.0f);
    // Made last so that it lies in front of everything else, as in the game scene.
    MakeUI("DragScript", {Script("DragUIScript")}, 0.0f, 0.0f, 0.025f, 0.05f);
    SaveScene();
}

}  // namespace SceneGen
