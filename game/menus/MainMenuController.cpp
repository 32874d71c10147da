/*
 * Runs the title menu from the scene entities Init looks up by name. A button press goes through
 * OnButton to HandleButton, which offers it to the options panel first and then matches the event
 * id itself. Difficulty and tutorial choices are written straight into the run settings that
 * Chosen returns, and both a new and a continued game end in StartGame, which fades to the game
 * scene. OfferSave sets saveOffered and ShowMenu reads it, so the save is looked up before the
 * menu is shown.
 */
#include "menus/MainMenuController.h"

#include "audio/AudioSource.h"
#include "core/GameEngine.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "hover/DragUIScript.h"
#include "hover/TrackMouseScript.h"
#include "input/InputSystem.h"
#include "menus/PageManager.h"
#include "menus/QuitConfirmationManager.h"
#include "utility/UiControls.h"
#include "render/Mesh2D.h"
#include "save/PlayTime.h"
#include "save/SaveSlot.h"
#include "scene/Transform.h"
#include "script/ScreenFader.h"
#include "ui/Button.h"
#include "utility/AudioGroups.h"
#include "world/GameWorld.h"

using namespace UiControls;

namespace {

// The played world's run settings; a menu shown with no world played (a
// scene tried alone) keeps its choice here.
RunSettings& Chosen()
{
    // Static, so the returned reference stays valid and the choice survives between calls.
    static RunSettings unplayed;
    GameWorld* world = GameWorld::Played();
    return world != nullptr ? world->settings : unplayed;
}

constexpr const char* cursorDefault = "Gamecursor/CursorDefault.dds";
constexpr const char* cursorPressed = "Gamecursor/CursorPickup.dds";

}  // namespace

void MainMenuController::Init()
{
    if (auto* source = owner->GetComponent<Vantric::AudioSource>()) {
        source->PlayLoop("bgm_title.ogg", false, glm::vec3(0.0f), musicVolume, 1.0f);
    }
    startButton = Find("Start button");
    startHard = Find("Start Hard");
    difficultyNormal = Find("Difficulty Change");
    difficultyNormal2 = Find("Difficulty Change 2");
    difficultyHard = Find("Difficulty Change_2");
    difficultyHard2 = Find("Difficulty Change 2_2");
    difficultyText = Find("Difficulty Text");
    exitButton = Find("Exit button");
    howToPlayButton = Find("HowToPlay");
    creditsButton = Find("Credits");
    closeButton = Find("CloseButton");
    tutorialButton = Find("Tutorial");
    checkmark = Find("Checkmark");
    controlsButton = Find("Controls");
    controlsPage = Find("ControlsPage");
    controlsClose = Find("ControlsCloseButton");
    optionButton = Find("OptionButton");
    cursor = Find("DragScript");
    continueButton = Find("Continue button");
    continueText = Find("Continue Text");
    saveProblem = Find("Save Problem");
    credits = owner->GetComponent<CreditsManager>();
    howToPlay = owner->GetComponent<HowToPlayManager>();
    quitConfirmation = owner->GetComponent<QuitConfirmationManager>();

    // The controls close button is only reachable from the controls page.
    SetButtonActive(controlsClose, false);
    // The menu draws its own pointer, so the system one is hidden until Exit brings it back.
    Vantric::InputSystem::GetInstance()->SetCursorVisible(false);
    cursorPlaced = false;
    locked = false;
    askingNewGame = false;
    // The order matters: ShowMenu reads saveOffered, which is set here, and ShowDifficulty further
    // down reads the render flags of the start buttons.
    OfferSave();
    ShowMenu(true);
    options.Init();
    // Also switches off the buttons of the difficulty not chosen, which ShowMenu does not touch.
    ShowDifficulty();
    ShowPicture(checkmark, Chosen().tutorial);
}

void MainMenuController::Update()
{
    // Runs once, on the first update after Init.
    if (!cursorPlaced && cursor) {
        DragUIScript::ShowAsCursor(cursor);
        SetCursor(cursorDefault);
        cursorPlaced = true;
    }
    options.Update();
}

void MainMenuController::Exit() { Vantric::InputSystem::GetInstance()->SetCursorVisible(true); }

void MainMenuController::OnLeftMouseDown(unsigned, int, int) { SetCursor(cursorPressed); }
void MainMenuController::OnLeftMouseUp(unsigned, int, int) { SetCursor(cursorDefault); }
// Pausing unbinds scripts, so the release of a held button may not arrive; the picture is put back
// here.
void MainMenuController::OnPause() { SetCursor(cursorDefault); }

void MainMenuController::SetCursor(const char* file)
{
    if (auto* quad = cursor ? cursor->GetComponent<Vantric::Mesh2D>() : nullptr) {
        quad->SetTexture(Vantric::ResourceManager::GetFolder(Vantric::ResourceFolder::GameTextures) + file);
    }
}

void MainMenuController::OnButton(std::shared_ptr<Vantric::Entity> button)
{
    const auto* pressed = button ? button->GetComponent<Vantric::Button>() : nullptr;
    // Once leaving is confirmed, further presses are dropped.
    if (locked || pressed == nullptr) {
        return;
    }
    HandleButton(pressed->eventId);
}

void MainMenuController::HandleButton(const std::string& eventId)
{
    RunSettings& settings = Chosen();
    // True means the panel dealt with the press. Its own open and close ids are not handled there,
    // so they fall through to the branches below.
    if (options.OnButton(eventId)) {
        PlayClick(1.0f);
        return;
    }
    PlayClick(clickVolume);
    // A new game over a save asks first; askingNewGame tells the later "Yes" and "No" which
    // question was open.
    if (eventId == "Start" && saveOffered && quitConfirmation != nullptr) {
        askingNewGame = true;
        quitConfirmation->Ask("Start a new game?\nThe saved game will be lost.");
        ShowMenu(false);
        // ShowMenu(false) has just switched the shared close button on, so it must go off after
        // that call, not before.
        SetButtonActive(closeButton, false);
    } else if (eventId == "Start") {
        StartGame(false);
    } else if (eventId == "Continue") {
        Continue();
    } else if (eventId == "Tutorial") {
        settings.tutorial = !settings.tutorial;
        ShowPicture(checkmark, settings.tutorial);
    } else if (eventId == "Toggle Difficulty") {
        // The flag flips first because ShowDifficulty picks texts and buttons from it.
        settings.hardMode = !settings.hardMode;
        ShowDifficulty();
    } else if (eventId == "Exit") {
        if (quitConfirmation != nullptr) {
            quitConfirmation->Open(true, false);  // no pot, no Frulets to lose
        }
        ShowMenu(false);
        SetButtonActive(closeButton, false);
    } else if (eventId == "Yes" && askingNewGame) {
        // Tested ahead of the plain "Yes", which means leaving the game. The old save goes only
        // here, after the player agreed.
        SaveSlot().Remove();
        StartGame(false);
    } else if (eventId == "Yes") {
        // Set before the fade starts, so no other button can act while the screen goes dark.
        locked = true;
        Vantric::GameEngine::GetInstance()->fader->StartFade(Vantric::ScreenFader::exitTarget, 0, 1.0f);
    } else if (eventId == "No") {
        // Forgotten here, or a later "Yes" to the exit question would start a new game.
        askingNewGame = false;
        if (quitConfirmation != nullptr) {
            quitConfirmation->Close();
        }
        ShowMenu(true);
    } else if (eventId == "HTP" && howToPlay != nullptr) {
        howToPlay->Open();
        ShowMenu(false);
    } else if (eventId == "CreditsButton" && credits != nullptr) {
        credits->Open();
        ShowMenu(false);
    } else if (eventId == "HTP_Close" || eventId == "CreditsClose") {
        // Both books share this branch, so each is closed only if it is open.
        if (howToPlay != nullptr && howToPlay->open) {
            howToPlay->Close();
        }
        if (credits != nullptr && credits->open) {
            credits->Close();
        }
        ShowMenu(true);
    } else if (eventId == "Controls") {
        // The page is shown without calling ShowMenu, so the menu's buttons are left as they are.
        ShowPicture(controlsPage, true);
        SetButtonActive(controlsClose, true);
    } else if (eventId == "Controls_Close") {
        ShowPicture(controlsPage, false);
        SetButtonActive(controlsClose, false);
    } else if (eventId == "Option_Button") {
        options.Open(false);
        ShowMenu(false);
        // As with the questions, the shared close button goes off after ShowMenu(false) turned it
        // on.
        SetButtonActive(closeButton, false);
    } else if (eventId == "Option_CloseButton") {
        options.Close();
        ShowMenu(true);
    }
}

std::string MainMenuController::ContinueLabel(bool hardMode, float playSeconds)
{
    return std::string("Continue - ") + (hardMode ? "Hard" : "Normal") + ", " + PlayTime::Format(playSeconds);
}

void MainMenuController::OfferSave()
{
    SaveSlot slot;
    WorldSave::Summary summary;
    std::string problem;
    // Three outcomes count: no problem; a problem with an earlier save still on offer; and a
    // problem with nothing to continue.
    saveOffered = slot.Offer(summary, problem);
    // Filled in even when nothing is offered; ShowMenu keeps the text hidden then.
    SetText(continueText, ContinueLabel(summary.hardMode, static_cast<float>(summary.playSeconds)));
    // The reason is on the log; the player is told what it means for them.
    if (problem.empty()) {
        SetText(saveProblem, "");
    } else if (saveOffered) {
        SetText(saveProblem, "The saved game could not be read.\nThe game saved before it can be continued.");
    } else {
        SetText(saveProblem, "The saved game could not be read.");
    }
}

void MainMenuController::Continue()
{
    GameWorld* world = GameWorld::Played();
    // With no played world there is nowhere to load into, so the press does nothing more.
    if (world == nullptr) {
        return;
    }
    // The world is read whole before the game scene loads; a save that has
    // gone bad since the menu opened is reported in its place.
    if (const std::string why = SaveSlot().Load(*world); !why.empty()) {
        Vantric::Log::App().error("The saved game could not be continued: {}", why);
        // Looks again because the save on offer may have changed, then redraws the menu so the
        // continue button agrees with the new saveOffered.
        OfferSave();
        ShowMenu(true);
        return;
    }
    StartGame(true);
}

void MainMenuController::StartGame(bool continuing)
{
    // Left in the run settings to tell a continued game from a new one; Continue gets here only
    // after a successful load.
    Chosen().continuing = continuing;
    if (auto* source = owner->GetComponent<Vantric::AudioSource>()) {
        source->Stop();
    }
    Vantric::GameEngine::GetInstance()->fader->StartFade("sceneGamenew.json", 0, 2.0f);
}

void MainMenuController::ShowMenu(bool shown)
{
    const bool hard = Chosen().hardMode;
    // The continue button and its text appear only with a save, while the problem text follows the
    // menu alone, since it may explain why there is none.
    SetButtonActive(continueButton, shown && saveOffered);
    ShowText(continueText, shown && saveOffered);
    ShowText(saveProblem, shown);
    if (shown && saveOffered) {
        const auto* button = continueButton ? continueButton->GetComponent<Vantric::Transform>() : nullptr;
        // Centred under the button's own x, or at 0, the middle of the screen, when the button has
        // no transform.
        CentreText(continueText, button != nullptr ? button->position.x : 0.0f);
    }
    // The start and difficulty buttons exist once per difficulty, and only the chosen set is
    // switched here.
    SetButtonActive(hard ? startHard : startButton, shown);
    SetButtonActive(hard ? difficultyHard : difficultyNormal, shown);
    SetButtonActive(hard ? difficultyHard2 : difficultyNormal2, shown);
    for (const EntityPtr& button :
         {exitButton, howToPlayButton, creditsButton, tutorialButton, optionButton, controlsButton}) {
        SetButtonActive(button, shown);
    }
    ShowText(difficultyText, shown);
    ShowPicture(checkmark, shown && Chosen().tutorial);
    // The opposite of the rest: it is for leaving a page that covers the menu. Callers whose page
    // has its own buttons switch it off afterwards.
    SetButtonActive(closeButton, !shown);
}

void MainMenuController::ShowDifficulty()
{
    const bool hard = Chosen().hardMode;
    // The two spaces bring "Hard" to the six characters of "Normal".
    SetText(difficultyText, hard ? "  Hard" : "Normal");
    // hardMode may have flipped just before this call, so the start button still drawn can belong
    // to the other difficulty. Going from normal to hard, startButton is still rendered, menuOn is
    // true and the hard set takes over. With the menu hidden neither is rendered and all six stay
    // off.
    const bool menuShown = startButton && startButton->GetComponent<Vantric::Button>()->render;
    const bool menuOn = menuShown || (startHard && startHard->GetComponent<Vantric::Button>()->render);
    SetButtonActive(startButton, menuOn && !hard);
    SetButtonActive(startHard, menuOn && hard);
    SetButtonActive(difficultyNormal, menuOn && !hard);
    SetButtonActive(difficultyNormal2, menuOn && !hard);
    SetButtonActive(difficultyHard, menuOn && hard);
    SetButtonActive(difficultyHard2, menuOn && hard);
}

void MainMenuController::PlayClick(float volume)
{
    if (auto* source = owner->GetComponent<Vantric::AudioSource>()) {
        source->PlayOnce("click_v1.ogg", AudioGroups::uiEffects, false, glm::vec3(0.0f), volume, 1.0f);
    }
}
