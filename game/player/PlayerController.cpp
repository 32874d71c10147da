/*
 * Runs the pause menu, the end screen and the welcome card of the game being played, and starts
 * and stops its saving. Keys, buttons, an inactive window and the game's end set the state and ask
 * the ScriptsHandler for a pause or a resume; OnPause and OnResume then draw or clear the screen
 * that fits that state. During a pause HandleButton swaps the menu for the options, a book or the
 * question and back again, and `pauseMenuShown` tells whether the menu itself is up.
 */
#include "player/PlayerController.h"

#include "audio/AudioEngine.h"
#include "audio/AudioManagerScript.h"
#include "audio/AudioSource.h"
#include "camera/GameCameraScript.h"
#include "core/GameEngine.h"
#include "frulets/FruletManager.h"
#include "input/InputSystem.h"
#include "menus/PageManager.h"
#include "menus/QuitConfirmationManager.h"
#include "utility/UiControls.h"
#include "render/FtFont.h"
#include "render/GraphicsEngine.h"
#include "save/PlayTime.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "script/ScreenFader.h"
#include "ui/Button.h"
#include "utility/AudioGroups.h"
#include "world/GameWorld.h"

using namespace UiControls;
using Vantric::ScriptsHandler;

namespace {

constexpr unsigned keyEscape = 27;
constexpr unsigned keyR = 82;
constexpr int uiMusicGroup = 3;
constexpr float endButtonShift = 0.05f;

// Every button of the pause, options, page and confirmation screens.
constexpr const char* screenButtonNames[] = {"ResumeButton",  "Quit",           "RestartButton", "HTPButton",
                                             "Credits",       "OptionButton",   "CloseButton",   "OptionCloseButton",
                                             "OptionMSLeft",  "OptionMSRight",  "OptionBGMLeft", "OptionBGMRight",
                                             "OptionSFXLeft", "OptionSFXRight", "OptionRSLeft",  "OptionRSRight",
                                             "OptionBox",     "Yes Button",     "No Button",     "NextButton",
                                             "PrevButton",    "CreditsNext",    "CreditsPrev",   "Welcome Close"};

// A cinematic blocks Escape and the pause for an inactive window, and OnPause leaves the dark
// overlay out. Without a played game the answer is false.
bool CinematicRunning()
{
    const GamePhase* phase = GameWorld::PlayedPhase();
    return phase != nullptr && phase->cinematic;
}

// Goes with pauses and resumes of the player's and the welcome card's. RequestPause does not call
// it, so the end screen comes up without this event.
void RaisePauseChanged(bool pausedNow)
{
    if (Vantric::GraphicsEngine* graphics = Vantric::GraphicsEngine::Peek()) {
        graphics->PauseChanged.Invoke(pausedNow);
    }
}

}  // namespace

void PlayerController::Init()
{
    phase = GameWorld::PlayedPhase();
    if (phase != nullptr) {
        phase->ClearPlay();
    }
    restartRequested = pauseMenuShown = restartMode = optionsOpen = false;
    endButtonsPlaced = loseMusicPlayed = false;
    Vantric::InputSystem::GetInstance()->SetCursorVisible(false);

    camera = Find("Camera");
    darkOverlay = Find("DarkOverlay");
    pauseBackground = Find("Pause Background");
    brakeTime = Find("BrakeTime");
    endBackground = Find("WinBackground");
    resumeButton = Find("ResumeButton");
    quitButton = Find("Quit");
    restartButton = Find("RestartButton");
    howToPlayButton = Find("HTPButton");
    creditsButton = Find("Credits");
    optionButton = Find("OptionButton");
    pauseButton = Find("Pause Button");
    timerText = Find("Timer");
    difficultyText = Find("Normal Hard");
    winText = Find("Win Text");
    loseText = Find("Lose Text");
    closeButton = Find("CloseButton");
    welcomeBackground = Find("Welcome Background");
    welcomeTitle = Find("Welcome Title");
    welcomeTime = Find("Welcome Time");
    welcomeClose = Find("Welcome Close");
    // Rebuilt on each Init from the names this scene really has, so ListenWhilePaused can use the
    // entries without a null check.
    screenButtons.clear();
    for (const char* name : screenButtonNames) {
        if (EntityPtr button = Find(name)) {
            screenButtons.push_back(button);
        }
    }
    quitConfirmation = owner ? owner->GetComponent<QuitConfirmationManager>() : nullptr;
    howToPlay = owner ? owner->GetComponent<HowToPlayManager>() : nullptr;
    credits = owner ? owner->GetComponent<CreditsManager>() : nullptr;

    for (const EntityPtr& button :
         {resumeButton, quitButton, restartButton, howToPlayButton, creditsButton, optionButton, closeButton}) {
        SetButtonActive(button, false);
    }
    options.Init();
    ShowText(timerText, false);
    ShowText(difficultyText, false);
    SetText(difficultyText, phase != nullptr && phase->hardMode ? "Hard" : "Normal");
    welcomeOpen = false;
    ShowWelcomeCard(false);
    GameWorld* world = GameWorld::Played();
    // A continued game greets the player with the welcome card, but not yet: Update holds it back
    // until PlayBegun is true.
    welcomePending = world != nullptr && world->settings.continuing;
    if (world != nullptr) {
        saver.Start(*world);
    }
}

void PlayerController::Exit()
{
    // Stopping releases the saver's subscriptions but does not save, so whoever leaves the game
    // has to save before this point.
    saver.Stop();
    if (phase != nullptr) {
        phase->ClearPlay();
    }
    Vantric::InputSystem::GetInstance()->SetCursorVisible(true);
    ResetButton(closeButton);
}

void PlayerController::Update()
{
    ScriptsHandler* handler = ScriptsHandler::GetInstance();
    saver.Update(static_cast<float>(Vantric::GameEngine::GetInstance()->deltaTime));
    if (welcomePending && PlayBegun()) {
        OpenWelcomeCard();
    }
    // The request is taken once, and on that pass it goes before the end screen.
    if (restartRequested) {
        restartRequested = false;
        StartAnew();
    } else if (EndOfGame() && !handler->paused && handler->pendingScene.empty()) {
        // The end screen comes up through OnPause.
        RequestPause();
    }
    // An inactive window pauses the game as Escape would. Without the Paused() test a later pass
    // would call TogglePause again with the menu up, and that would resume the game.
    if (!CinematicRunning() && !EndOfGame() && !Paused() && !Vantric::GameEngine::GetInstance()->windowActive) {
        TogglePause();
    }
    options.Update();
}

void PlayerController::OnKeyDown(unsigned, unsigned virtualKey, bool firstPress)
{
    // Key repeats are dropped, or holding Escape would flip between pause and play.
    if (!firstPress) {
        return;
    }
    // R starts anew without the question that the Restart button asks, and it also works during a
    // cinematic and on the end screen.
    if (virtualKey == keyR) {
        StartAnew();
    } else if (virtualKey == keyEscape && !CinematicRunning() && !EndOfGame()) {
        // Escape steps back out of an open sub-screen first.
        if (welcomeOpen) {
            HandleButton("Welcome_Close");
        } else if (optionsOpen) {
            HandleButton("Option_CloseButton");
        } else if ((howToPlay != nullptr && howToPlay->open) || (credits != nullptr && credits->open)) {
            // One event serves both books, because CloseBooks closes whichever is open.
            HandleButton("Pause_HTP_Close");
        } else if (quitConfirmation != nullptr && quitConfirmation->open) {
            HandleButton("No");
        } else {
            TogglePause();
        }
    }
}

// While the game is paused this resumes only from the pause menu itself. With a sub-screen, a
// tutorial card or the end screen up, or before OnPause has run, `pauseMenuShown` is false and the
// call changes nothing.
void PlayerController::TogglePause()
{
    ScriptsHandler* handler = ScriptsHandler::GetInstance();
    if (handler->paused) {
        if (pauseMenuShown) {
            RaisePauseChanged(false);
            SetPaused(false);
            handler->resumeRequested = true;
        }
        return;
    }
    RaisePauseChanged(true);
    // Set before the pause is requested, because OnPause reads Paused() to tell the player's pause
    // from a tutorial card's.
    SetPaused(true);
    RequestPause();
}

void PlayerController::SetPaused(bool value)
{
    if (phase != nullptr) {
        phase->paused = value;
    }
}

// Play counts as begun once the pause button is drawn. If the button or its component is missing
// the answer stays false, and a pending welcome card keeps waiting.
bool PlayerController::PlayBegun() const
{
    const auto* button = pauseButton ? pauseButton->GetComponent<Vantric::Button>() : nullptr;
    return button != nullptr && button->render;
}

// Only sets the state and asks for the pause; `welcomeOpen` then makes OnPause draw the card in
// place of the pause menu. Clearing `welcomePending` limits the card to once per Init.
void PlayerController::OpenWelcomeCard()
{
    welcomePending = false;
    welcomeOpen = true;
    RaisePauseChanged(true);
    SetPaused(true);
    RequestPause();
}

void PlayerController::ShowWelcomeCard(bool shown)
{
    ShowPicture(welcomeBackground, shown);
    ShowText(welcomeTitle, shown);
    ShowText(welcomeTime, shown);
    SetButtonActive(welcomeClose, shown);
    if (!shown) {
        return;
    }
    const float playTime = GameWorld::Played() != nullptr ? GameWorld::Played()->playSeconds : 0.0f;
    // The text is written before the centring below, which is meant for the new words.
    SetText(welcomeTime, "Time played: " + PlayTime::Format(playTime));
    const auto* cardTransform = welcomeBackground ? welcomeBackground->GetComponent<Vantric::Transform>() : nullptr;
    const float middle = cardTransform != nullptr ? cardTransform->position.x : 0.0f;
    CentreText(welcomeTitle, middle);
    CentreText(welcomeTime, middle);
}

// `paused` is set right here and not when the request is served, so the checks in Update,
// TogglePause and the "Pause" event do not ask a second time in the meantime.
void PlayerController::RequestPause()
{
    ScriptsHandler* handler = ScriptsHandler::GetInstance();
    handler->paused = true;
    handler->pauseRequested = true;
}

void PlayerController::StartAnew() const
{
    if (GameWorld* world = GameWorld::Played()) {
        // The new game must not count as a continued one: Init takes this setting as the sign to
        // show the welcome card.
        world->settings.continuing = false;
    }
    FadeTo(gameScene, 2.0f);
}

// The scene change goes through the fader, so without one the call does nothing.
void PlayerController::FadeTo(const char* scene, float speed) const
{
    if (auto& fader = Vantric::GameEngine::GetInstance()->fader) {
        fader->StartFade(scene, 0, speed);
    }
}

// Picks the screen in a fixed order: the welcome card, a tutorial card's own screen, then the end
// screen or the pause menu. The welcome card has to come first, because it also sets the paused
// state and would otherwise appear as the pause menu.
void PlayerController::OnPause()
{
    if (welcomeOpen) {
        SetButtonActive(pauseButton, false);
        ShowPicture(darkOverlay, true);
        ShowWelcomeCard(true);
        ListenWhilePaused();
        Bind();
        return;
    }
    if (phase != nullptr && phase->tutorialCard && !Paused() && !EndOfGame()) {
        // A tutorial pop-up paused the game: it draws its own screen.
        SetButtonActive(pauseButton, false);
        Bind();
        return;
    }
    SetButtonActive(pauseButton, false);
    if (!CinematicRunning()) {
        ShowPicture(darkOverlay, true);
    }
    // The end of the game wins over a pause: when both hold, only the end screen's card comes up.
    if (Paused() && !EndOfGame()) {
        ShowPicture(pauseBackground, true);
        ShowPicture(brakeTime, true);
    }
    if (EndOfGame()) {
        ShowPicture(endBackground, true);
        if (Won()) {
            ShowPicture(winText, true);
        } else {
            ShowPicture(loseText, true);
            // Keeps a second OnPause in the same scene from starting the track again.
            if (!loseMusicPlayed) {
                loseMusicPlayed = true;
                if (auto* source = owner ? owner->GetComponent<Vantric::AudioSource>() : nullptr) {
                    source->PlayOnce("bgm_lose.ogg", uiMusicGroup, false, glm::vec3(0.0f), 0.38f, 1.0f);
                }
                // The level music and the world's sounds give way to it.
                Vantric::AudioEngine::GetInstance()->StopGameplaySfx();
                Vantric::AudioEngine::GetInstance()->PauseGameplay();
            }
        }
        PlaceEndScreenButtons();
    } else if (Paused()) {
        SetButtonActive(resumeButton, true);
        Vantric::AudioEngine::GetInstance()->PauseGameplay();
        pauseMenuShown = true;
    }
    if (Paused() || EndOfGame()) {
        SetButtonActive(restartButton, true);
        SetButtonActive(quitButton, true);
        if (!EndOfGame()) {
            SetButtonActive(howToPlayButton, true);
            SetButtonActive(optionButton, true);
            SetButtonActive(creditsButton, true);
        }
        const float playTime = GameWorld::Played() != nullptr ? GameWorld::Played()->playSeconds : 0.0f;
        SetText(timerText, std::string(Won() ? "Time Spent: " : "Current Time: ") + PlayTime::Format(playTime));
        // Both lines stand in the middle of the card they are on.
        const EntityPtr& card = EndOfGame() ? endBackground : pauseBackground;
        const auto* cardTransform = card ? card->GetComponent<Vantric::Transform>() : nullptr;
        const float middle = cardTransform != nullptr ? cardTransform->position.x : 0.0f;
        CentreText(timerText, middle);
        CentreText(difficultyText, middle);
        ShowText(timerText, true);
        ShowText(difficultyText, true);
    }
    ListenWhilePaused();
    Bind();
}

// Takes down the pause menu, the welcome card and the sub-screens without asking which one was up,
// since a resume can follow any of them. The end screen's card is not cleared here.
void PlayerController::OnResume()
{
    SetButtonActive(pauseButton, true);
    welcomeOpen = false;
    ShowWelcomeCard(false);
    if (optionsOpen) {
        options.Close();
        optionsOpen = false;
    }
    CloseBooks();
    if (quitConfirmation != nullptr) {
        quitConfirmation->Close();
    }
    for (const EntityPtr& button :
         {resumeButton, quitButton, restartButton, howToPlayButton, creditsButton, optionButton, closeButton}) {
        SetButtonActive(button, false);
    }
    ShowText(timerText, false);
    ShowText(difficultyText, false);
    for (const EntityPtr& picture : {darkOverlay, pauseBackground, brakeTime}) {
        ShowPicture(picture, false);
    }
    Vantric::AudioEngine::GetInstance()->ResumeGameplay();
    // The "Resume" and "Welcome_Close" events only request the resume, so the phase's paused state
    // is cleared here for them.
    SetPaused(false);
    pauseMenuShown = false;
    Unbind();
}

// Subscribes the buttons whether shown or not: OnPause calls this once, and the options, books and
// question opened later in the same pause need their buttons too.
void PlayerController::ListenWhilePaused()
{
    for (const EntityPtr& button : screenButtons) {
        if (auto* component = button->GetComponent<Vantric::Button>()) {
            component->SubscribeInput();
        }
    }
}

// Takes the card away while the question is up and brings it back after a "No". Hiding covers the
// pictures of both screens, while showing picks those that fit the state, as OnPause did.
void PlayerController::ShowCards(bool shown)
{
    if (!shown) {
        for (const EntityPtr& picture : {pauseBackground, brakeTime, endBackground, winText, loseText}) {
            ShowPicture(picture, false);
        }
        return;
    }
    if (EndOfGame()) {
        ShowPicture(endBackground, true);
        ShowPicture(Won() ? winText : loseText, true);
    } else if (Paused()) {
        ShowPicture(pauseBackground, true);
        ShowPicture(brakeTime, true);
    }
    // The card came back on top of its buttons: they go over it again.
    for (const EntityPtr& button :
         {resumeButton, quitButton, restartButton, howToPlayButton, creditsButton, optionButton}) {
        // Only a button whose `render` is still set is shown again, so redrawing the card does not
        // bring up a hidden one.
        if (auto* component = button ? button->GetComponent<Vantric::Button>() : nullptr;
            component && component->render) {
            ShowButton(button, true);
        }
    }
}

void PlayerController::PlaceEndScreenButtons()
{
    if (endButtonsPlaced) {
        return;
    }
    auto* restart = restartButton ? restartButton->GetComponent<Vantric::Transform>() : nullptr;
    auto* quit = quitButton ? quitButton->GetComponent<Vantric::Transform>() : nullptr;
    auto* option = optionButton ? optionButton->GetComponent<Vantric::Transform>() : nullptr;
    // Nothing moves unless all three are there, and the flag stays false, so a later call tries
    // again.
    if (restart == nullptr || quit == nullptr || option == nullptr) {
        return;
    }
    // Copied before restart moves, because quit needs the place restart is leaving.
    const glm::vec3 formerRestart = restart->position;
    restart->position = {option->position.x + endButtonShift, option->position.y, quit->position.z};
    quit->position = {formerRestart.x + endButtonShift, formerRestart.y, quit->position.z};
    endButtonsPlaced = true;
}

void PlayerController::OnButton(std::shared_ptr<Vantric::Entity> button)
{
    if (const auto* pressed = button ? button->GetComponent<Vantric::Button>() : nullptr) {
        HandleButton(pressed->eventId);
    }
}

// Serves the buttons and also OnKeyDown, which turns Escape into the matching close event so that
// both ways run the same steps. An id not known here goes on to the options panel.
void PlayerController::HandleButton(const std::string& eventId)
{
    ScriptsHandler* handler = ScriptsHandler::GetInstance();
    if (eventId == "Pause") {
        if (!handler->paused) {
            RaisePauseChanged(true);
            SetPaused(true);
            RequestPause();
        }
        // Stands outside the check above, so the zoom also ends when the game was already paused.
        if (auto* view = camera ? camera->GetComponent<GameCameraScript>() : nullptr) {
            view->zoomed = false;
        }
    } else if (eventId == "Resume") {
        RaisePauseChanged(false);
        handler->resumeRequested = true;
    } else if (eventId == "Pause_Quit" || eventId == "Restart") {
        if (quitConfirmation != nullptr) {
            // Remembered for the "Yes" event, which does not say which question it answers.
            restartMode = eventId == "Restart";
            // Quitting keeps the game saved; only a restart of a game still
            // going has Frulets to lose.
            const FruletManager* frulets = FruletManager::Peek();
            // With three living Frulets, Restart in a running game warns of the loss; Quit, or
            // Restart from the end screen, does not.
            quitConfirmation->Open(!restartMode, restartMode && !EndOfGame() && frulets != nullptr &&
                                                     frulets->LivingCount() > 0);
            HidePauseMenu(true);
            // The question stands alone in the middle, without the card and
            // title it came from showing around it.
            ShowCards(false);
        }
    } else if (eventId == "Yes") {
        if (quitConfirmation != nullptr) {
            quitConfirmation->Close();
        }
        if (restartMode) {
            StartAnew();
        } else {
            // Has to come before the fade, since Exit stops the saver without saving. For an ended
            // game this call removes the save instead.
            saver.SaveNow();
            FadeTo(menuScene, 1.0f);
        }
    } else if (eventId == "Welcome_Close") {
        // Cleared at once, so another Escape before OnResume falls through to TogglePause, which
        // does nothing while the menu is not shown.
        welcomeOpen = false;
        ShowWelcomeCard(false);
        RaisePauseChanged(false);
        handler->resumeRequested = true;
    } else if (eventId == "No") {
        if (quitConfirmation != nullptr) {
            quitConfirmation->Close();
        }
        // The cards come before the menu, because a picture shown later lies on top and would
        // cover the option button.
        ShowCards(true);
        ShowPauseMenu();
    } else if (eventId == "HTP") {
        if (howToPlay != nullptr) {
            if (AudioManagerScript* audio = AudioManagerScript::Peek()) {
                audio->PlayOneShot("click_v1.ogg", 1.0f, 1.0f, AudioGroups::uiEffects);
            }
            OpenBook(howToPlay);
        }
    } else if (eventId == "CreditsButton") {
        if (credits != nullptr) {
            OpenBook(credits);
        }
    } else if (eventId == "Pause_HTP_Close") {
        CloseBooks();
        ShowPauseMenu();
    } else if (eventId == "Option_Button") {
        // The pause title stays behind the panel.
        options.Open(false);
        optionsOpen = true;
        HidePauseMenu(true);
    } else if (eventId == "Option_CloseButton") {
        options.Close();
        optionsOpen = false;
        // Closing the panel also took the pause title away.
        if (Paused() && !EndOfGame()) {
            ShowPicture(brakeTime, true);
        }
        ShowPauseMenu();
    } else {
        options.OnButton(eventId);
    }
}

void PlayerController::OpenBook(PageManager* book)
{
    book->Open();
    // Its next and previous buttons answer while the other scripts are paused.
    book->Bind();
    HidePauseMenu(false);
}

void PlayerController::CloseBooks()
{
    for (PageManager* book : {static_cast<PageManager*>(howToPlay), static_cast<PageManager*>(credits)}) {
        // A book that is not open is passed over, so Unbind answers the Bind made in OpenBook.
        if (book != nullptr && book->open) {
            book->Close();
            book->Unbind();
        }
    }
}

// With `keepCloseButton` true the shared close button is left as it is; with false it is brought
// up. The books pass false, while the options and the question have buttons of their own to leave
// by.
void PlayerController::HidePauseMenu(bool keepCloseButton)
{
    for (const EntityPtr& button :
         {resumeButton, quitButton, restartButton, howToPlayButton, creditsButton, optionButton}) {
        EnableButton(button, false);
    }
    // The option button is hidden as well as disabled, so ShowPauseMenu has to both enable and
    // show it again.
    ShowButton(optionButton, false);
    ShowText(timerText, false);
    ShowText(difficultyText, false);
    if (!keepCloseButton) {
        SetButtonActive(closeButton, true);
    }
    pauseMenuShown = false;
}

void PlayerController::ShowPauseMenu()
{
    // The end screen keeps only its restart and quit buttons.
    EnableButton(restartButton, true);
    EnableButton(quitButton, true);
    if (!EndOfGame()) {
        for (const EntityPtr& button : {resumeButton, howToPlayButton, creditsButton, optionButton}) {
            EnableButton(button, true);
        }
        ShowButton(optionButton, true);
    }
    ShowText(timerText, true);
    ShowText(difficultyText, true);
    SetButtonActive(closeButton, false);
    // Stays false on the end screen, so TogglePause cannot resume a finished game.
    pauseMenuShown = !EndOfGame();
}
