// Mirewick: creates the window and the engine, runs the main loop and shuts
// everything down in order. `Mirewick --editor [scene file]` starts in the
// level editor on that scene, or on an empty one.

#include <cstring>
#include <optional>
#include <string>

#include "SampleState.h"
#include "core/GameEngine.h"
#include "core/GameStateManager.h"
#include "core/SingletonMem.h"
#include "editor/ImguiManager.h"
#include "editor/LevelEditor.h"
#include "input/GameWindow.h"

namespace {

// The scene to edit (possibly empty) when the editor was asked for.
std::optional<std::string> EditorRequest(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--editor") != 0) {
        return std::nullopt;
    }
    return argc > 2 ? std::string(argv[2]) : std::string();
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace Vantric;

    const std::optional<std::string> editScene = EditorRequest(argc, argv);
    GameEngine* engine = GameEngine::GetInstance();
    if (!GameWindow::Create()) {
        return 0;
    }

    GameStateManager::initialState = SampleState::GetInstance();
    engine->Init();
    if (editScene) {
        ImguiManager::GetInstance()->levelEditor->StartEditing(*editScene);
    }

    Platform::WPARAM lastWParam = 0;
    while (engine->running) {
        GameWindow::PumpMessages(lastWParam);
        engine->Update();
    }

    ImguiManager::ShutdownBackend();
    engine->Shutdown();
    DestroySingletons();
    return static_cast<int>(lastWParam);
}
