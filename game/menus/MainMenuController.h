#pragma once
// The title menu: continue the saved game (when there is one), start (on the
// chosen difficulty; over a saved game only once the player agreed to lose
// it), the difficulty and tutorial toggles, the controls page, the how-to-play and credits books,
// the options panel and the exit confirmation, with the menu's own cursor.

#include <memory>
#include <string>

#include "menus/OptionsPanel.h"
#include "scene/Entity.h"
#include "script/Script.h"

class CreditsManager;
class HowToPlayManager;
class QuitConfirmationManager;

class MainMenuController : public Vantric::Script {
public:
    MainMenuController() : Script(false) {}

    void Init() override;
    void Update() override;
    void Exit() override;
    void OnButton(std::shared_ptr<Vantric::Entity> button) override;
    void OnLeftMouseDown(unsigned flags, int x, int y) override;
    void OnLeftMouseUp(unsigned flags, int x, int y) override;
    void OnPause() override;

    float musicVolume = 1.0f;
    float clickVolume = 1.0f;
    // Set once the player confirmed leaving: no more buttons.
    bool locked = false;
    // A saved game can be continued.
    bool saveOffered = false;
    // "Continue - Hard, 12:34".
    static std::string ContinueLabel(bool hardMode, float playSeconds);
    OptionsPanel options;

private:
    using EntityPtr = std::shared_ptr<Vantric::Entity>;

    void HandleButton(const std::string& eventId);
    // Looks for a saved game and words the continue button or the problem.
    void OfferSave();
    void Continue();
    void StartGame(bool continuing);
    void ShowMenu(bool shown);
    void ShowDifficulty();
    void SetCursor(const char* file);
    void PlayClick(float volume);

    bool cursorPlaced = false;
    EntityPtr startButton, startHard, difficultyNormal, difficultyNormal2, difficultyHard, difficultyHard2;
    EntityPtr difficultyText, exitButton, howToPlayButton, creditsButton, closeButton, tutorialButton, checkmark;
    EntityPtr controlsButton, controlsPage, controlsClose, optionButton, cursor;
    EntityPtr continueButton, continueText, saveProblem;
    // The question open is the new game's, not the exit's.
    bool askingNewGame = false;
    CreditsManager* credits = nullptr;
    HowToPlayManager* howToPlay = nullptr;
    QuitConfirmationManager* quitConfirmation = nullptr;
};
