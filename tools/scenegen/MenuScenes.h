#pragma once
// The start-up scenes: "splashscreen.json" (the four logos) and
// "MainMenu.json" (the title menu with its pages, options and exit
// confirmation).

#include <string>

namespace SceneGen {

// The options panel and the exit/restart confirmation, shared by the main
// menu and the game's pause menu.
void AddOptionsPanel();
void AddQuitConfirmation();
// The how-to-play and credits books with their shared close button.
void AddPageBooks(const std::string& closeEvent);

void BuildSplashScene();
void BuildMainMenuScene();

}  // namespace SceneGen
