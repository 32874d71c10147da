#pragma once
// The game scene "sceneGamenew.json", built section by section in scene
// order. Other sections add their own functions and calls in BuildGameScene.

namespace SceneGen {

void AddGameCamera();
void AddGameManagers();
void AddGameWorld();
void AddGameCinematic();
void AddFruletPool();
void AddGameHud();
void AddCinemaBars();
// Pause, options, page, confirmation, end, tutorial and hover screens, and
// the game cursor last.
void AddGameScreens();

// Builds, saves and writes the data files of the game scene.
void BuildGameScene();
void WriteGameInfoFiles();

}  // namespace SceneGen
