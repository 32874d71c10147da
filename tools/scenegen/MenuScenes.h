#pragma once
// The start-up scenes: "splashscreen.json" (the four logos) and
// "MainMenu.json" (the title menu with its pages, options and exit
// confirmation).

namespace SceneGen {

// The options panel and the exit/restart confirmation, shared by the main
// menu and the game's pause menu.
void AddOptionsPanel();
void AddQuitConfirmation();

void BuildSplashScene();
void BuildMainMenuScene();

}  // namespace SceneGen
