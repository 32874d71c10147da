// Generates the game's scenes, object and prefab files and data files into
// the data folder (Resources/ beside the build folder, or $MIREWICK_DATA;
// under a display: models load through the renderer). Running it again gives identical files.

#include <cstdio>
#include <exception>
#include <filesystem>

#include "EngineHarness.h"
#include "GameScene.h"
#include "MenuScenes.h"
#include "SampleState.h"
#include "core/GameStateManager.h"
#include "core/ResourceManager.h"
#include "platform/Paths.h"

int main()
{
    if (Vantric::Paths::DataRoot().empty()) {
        std::fprintf(stderr, "scenegen: %s\n", Vantric::Paths::MissingDataMessage().c_str());
        return 1;
    }
    Vantric::GameStateManager::initialState = SampleState::GetInstance();
    Vantric::Testing::EngineHarness harness;
    if (!harness.initResult) {
        std::fprintf(stderr, "scenegen: the engine did not start (is there a display?)\n");
        return 1;
    }
    try {
        for (Vantric::ResourceFolder folder : {Vantric::ResourceFolder::Prefabs, Vantric::ResourceFolder::Objects}) {
            for (const char* scene : {"splashscreen", "MainMenu", "sceneGamenew"}) {
                std::filesystem::remove_all(Vantric::ResourceManager::GetFolder(folder) + scene);
            }
        }
        std::filesystem::create_directories(Vantric::ResourceManager::GetFolder(Vantric::ResourceFolder::Levels));
        SceneGen::BuildSplashScene();
        SceneGen::BuildMainMenuScene();
        SceneGen::BuildGameScene();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "scenegen: %s\n", error.what());
        return 1;
    }
    std::printf("scenegen: scenes and data files written\n");
    return 0;
}
