// The game scene's screens, in front of the play HUD and back to front: the
// objective notepad and the pause button, the dark overlay, the pause menu,
// the end screen, the options panel, the page books, the quit and restart
// confirmation, the tutorial pop-up, the "Welcome back" card, the hover
// pop-up and the game cursor.
//
// The pause menu is a column: Resume, then two pairs (How to Play and
// Credits, Options and Restart), then Quit. The end screen moves Restart to
// Options' place plus 0.05 and Quit to Restart's place plus 0.05, which puts
// the two side by side under the win or lose text, so the end screen is
// centred 0.05 to the right.

#include "GameScene.h"

#include "MenuScenes.h"
#include "SceneBuilder.h"

namespace SceneGen {

namespace {

constexpr float columnLeft = -0.075f;
constexpr float columnRight = 0.075f;
constexpr float endCentreX = 0.05f;

void AddPlayHud()
{
    MakeUI("Objective Notepad", {Picture("Objective0.dds", false)}, 0.41f, -0.27f, 0.15f, HeightFor(0.15f, 320, 400));
    MakeUI("ObjectiveText", {Text("", false, 0.3f, darkText)}, 0.35f, -0.2f, 1.0f, 1.0f);
    MakeUI("Pause Button", {ButtonOf("Pause", "BtnPause.dds")}, 0.465f, 0.44f, 0.04f, HeightFor(0.04f, 128, 128));
}

void AddPauseMenu()
{
    MakeUI("DarkOverlay", {Picture("DarkOverlay.dds", false)}, 0.0f, 0.0f, 1.0f, 1.0f);
    MakeUI("Pause Background", {Picture("PauseBackground.dds", false)}, 0.0f, 0.0f, 0.32f, HeightFor(0.32f, 448, 640));
    MakeUI("BrakeTime", {Picture("BrakeTime.dds", false)}, 0.0f, 0.32f, 0.26f, HeightFor(0.26f, 512, 128));
    MakeUI("WinBackground", {Picture("WinBackground.dds", false)}, endCentreX, 0.03f, 0.52f,
           HeightFor(0.52f, 768, 480));
    MakeUI("Win Text", {Picture("WinText.dds", false)}, endCentreX, 0.19f, 0.38f, HeightFor(0.38f, 640, 192));
    MakeUI("Lose Text", {Picture("LoseText.dds", false)}, endCentreX, 0.19f, 0.38f, HeightFor(0.38f, 640, 192));
    MakeUI("Timer", {Text("Current Time: 00:00", false, 0.5f, darkText)}, -0.09f, -0.1f, 1.0f, 1.0f);
    MakeUI("Normal Hard", {Text("Normal", false, 0.5f, darkText)}, -0.03f, -0.145f, 1.0f, 1.0f);

    const float width = 0.13f;
    const float height = HeightFor(width, 320, 96);
    MakeUI("ResumeButton", {ButtonOf("Resume", "BtnResume.dds")}, 0.0f, 0.19f, width, height);
    MakeUI("HTPButton", {ButtonOf("HTP", "BtnHowToPlay.dds")}, columnLeft, 0.115f, width, height);
    MakeUI("Credits", {ButtonOf("CreditsButton", "BtnCredits.dds")}, columnRight, 0.115f, width, height);
    MakeUI("OptionButton", {ButtonOf("Option_Button", "BtnOptions.dds")}, columnLeft, 0.04f, width, height);
    MakeUI("RestartButton", {ButtonOf("Restart", "BtnRestart.dds")}, columnRight, 0.04f, width, height);
    MakeUI("Quit", {ButtonOf("Pause_Quit", "BtnQuit.dds")}, 0.0f, -0.035f, width, height);
}

void AddTutorialPopup()
{
    MakeUI("Tutorial Popup", {Picture("Tut1.dds", false)}, 0.0f, 0.03f, 0.5f, HeightFor(0.5f, 640, 400));
    MakeUI("Close Popup", {ButtonOf("Popup_Close", "BtnClosePopup.dds")}, 0.0f, -0.29f, 0.1f, HeightFor(0.1f, 256, 88));
}

// The card a continued game opens on, with the time played so far.
void AddWelcomeCard()
{
    const float width = 0.32f;
    MakeUI("Welcome Background", {Picture("QuitBackground.dds", false)}, 0.0f, 0.0f, width, HeightFor(width, 448, 280));
    MakeUI("Welcome Title", {Text("Welcome back!", false, 0.8f, darkText)}, -0.1f, 0.06f, 1.0f, 1.0f);
    MakeUI("Welcome Time", {Text("Time played: 00:00", false, 0.5f, darkText)}, -0.09f, -0.02f, 1.0f, 1.0f);
    const float buttonWidth = 0.13f;
    MakeUI("Welcome Close", {ButtonOf("Welcome_Close", "BtnResume.dds")}, 0.0f, -0.1f, buttonWidth,
           HeightFor(buttonWidth, 320, 96));
}

void AddHoverPopup()
{
    MakeUI("popUpBackdrop", {Texture("Texture2D", "white.dds", true, 1.0f, 0), Script("TrackMouseScript")}, 0.0f, 0.0f,
           0.0f, 0.0f);
    // Letters about 20 pixels high on a 900-pixel window, cream on the dark box.
    MakeUI("popUpText", {Text("", false, 0.45f, {1.0f, 0.95f, 0.84f, 1.0f}), Script("TrackMouseScript")}, 0.0f, 0.0f,
           1.0f, 1.0f);
}

}  // namespace

void AddGameScreens()
{
    AddPlayHud();
    AddPauseMenu();
    AddOptionsPanel();
    AddPageBooks("Pause_HTP_Close");
    AddQuitConfirmation();
    AddTutorialPopup();
    AddWelcomeCard();
    AddHoverPopup();
    MakeUI("DragScript", {Script("DragUIScript")}, 0.0f, 0.0f, 0.025f, 0.05f);
}

}  // namespace SceneGen
