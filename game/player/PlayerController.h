#pragma once
// The frame around play on the game screen: pausing and resuming (pause
// button, Escape, losing the window focus), the pause menu with its options
// panel, how-to-play and credits books, the win and lose screens with the
// time played, the quit and restart confirmations, and the "Welcome back"
// card a continued game opens on. Keeps the game saved. Follows and sets the
// played world's phase.

#include <memory>
#include <string>
#include <vector>

#include "menus/OptionsPanel.h"
#include "player/GameSaver.h"
#include "scene/Entity.h"
#include "script/Script.h"
#include "utility/ScriptSingleton.h"
#include "world/GamePhase.h"

class CreditsManager;
class HowToPlayManager;
class PageManager;
class QuitConfirmationManager;

class PlayerController : public Vantric::Script, public ScriptSingleton<PlayerController> {
public:
    static constexpr const char* gameScene = "sceneGamenew.json";
    static constexpr const char* menuScene = "MainMenu.json";

    PlayerController() : Script(false), ScriptSingleton(this) {}

    void Init() override;
    void Exit() override;
    void Update() override;
    void OnKeyDown(unsigned keyInfo, unsigned virtualKey, bool firstPress) override;
    void OnButton(std::shared_ptr<Vantric::Entity> button) override;
    void OnPause() override;
    void OnResume() override;

    // Pauses the game with the pause menu, or resumes it from the menu.
    void TogglePause();
    void HandleButton(const std::string& eventId);

    bool restartRequested = false;
    bool pauseMenuShown = false;
    bool restartMode = false;
    bool optionsOpen = false;
    // A continued game waits for play to begin, then opens on its card.
    bool welcomePending = false;
    bool welcomeOpen = false;
    OptionsPanel options;
    GameSaver saver;

private:
    using EntityPtr = std::shared_ptr<Vantric::Entity>;

    void HidePauseMenu(bool keepCloseButton);
    void ShowPauseMenu();
    void OpenBook(PageManager* book);
    void CloseBooks();
    void RequestPause();
    void FadeTo(const char* scene, float speed) const;
    // The game scene again, for a new game (never the saved one).
    void StartAnew() const;
    // Pause-screen buttons keep taking the pointer while the scripts are paused.
    void ListenWhilePaused();
    // Hides the pause or end card with its title, or shows the one in force
    // again under its buttons.
    void ShowCards(bool shown);
    void PlaceEndScreenButtons();
    bool EndOfGame() const { return phase != nullptr && phase->Ended(); }
    bool Won() const { return phase != nullptr && phase->won; }
    bool Paused() const { return phase != nullptr && phase->paused; }
    void SetPaused(bool value);
    void OpenWelcomeCard();
    void ShowWelcomeCard(bool shown);
    // The intro is over or skipped: the play screen's pause button is up.
    bool PlayBegun() const;

    // The played world's phase, taken at Init.
    GamePhase* phase = nullptr;
    bool endButtonsPlaced = false;
    bool loseMusicPlayed = false;
    EntityPtr camera, darkOverlay, pauseBackground, brakeTime, endBackground;
    EntityPtr resumeButton, quitButton, restartButton, howToPlayButton, creditsButton, optionButton;
    EntityPtr pauseButton, timerText, difficultyText, winText, loseText, closeButton;
    EntityPtr welcomeBackground, welcomeTitle, welcomeTime, welcomeClose;
    std::vector<EntityPtr> screenButtons;
    QuitConfirmationManager* quitConfirmation = nullptr;
    HowToPlayManager* howToPlay = nullptr;
    CreditsManager* credits = nullptr;
};
