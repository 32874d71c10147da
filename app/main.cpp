// Mirewick: creates the window and the engine, runs the main loop and shuts
// everything down in order. `Mirewick --editor [scene file]` starts in the
// level editor on that scene, or on an empty one. `--seed`, `--frame-time`
// and `--gate` make a run repeatable for tests (debug/PlayRecorder.h).

#include <cstring>
#include <optional>
#include <string>

#include <iostream>

#include "SampleState.h"
#include "debug/PlayRecorder.h"
#include "core/DisplayOptions.h"
#include "core/GameEngine.h"
#include "core/GameStateManager.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/SingletonMem.h"
#include "editor/ImguiManager.h"
#include "editor/LevelEditor.h"
#include "input/GameWindow.h"
#include "platform/CrashReport.h"
#include "platform/Paths.h"
#include "platform/WindowState.h"
#include "render/GraphicsEngine.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"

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

    // Without its data the game cannot run, whatever the display offers.
    if (Paths::DataRoot().empty()) {
        std::cerr << "Mirewick: " << Paths::MissingDataMessage() << '\n';
        return 1;
    }

    // This run's log, beside the last ones, in the player's state folder.
    const std::string logFile = Log::StartFile(Paths::StateDir());
    Log::Engine().info("Mirewick {} started; data in {}, settings in {}.", MIREWICK_VERSION, Paths::DataRoot(),
                       Settings::FilePath());
    // A fatal signal leaves a report beside the log and says where.
    CrashReport::Install(Paths::StateDir(), MIREWICK_VERSION, logFile);

    const std::optional<std::string> editScene = EditorRequest(argc, argv);
    // The game state owns the world a replay's seed goes to.
    GameStateManager::initialState = SampleState::GetInstance();
    PlayRecorder recorder(argc, argv);
    recorder.Install();
    GameEngine* engine = GameEngine::GetInstance();
    if (!GameWindow::Create()) {
        std::cerr << "Mirewick: no display was found, so the game window could not be opened.\n";
        return 1;
    }

    // Without a reachable display the window may still be made (by a
    // fallback video driver) while its GL context is not.
    const bool started = engine->Init();
    recorder.AfterEngineInit();
    if (started && editScene) {
        ImguiManager::GetInstance()->levelEditor->StartEditing(*editScene);
    }

    Platform::WPARAM exitCode = started ? 0 : 1;
    if (!started) {
        std::cerr << "Mirewick: no display was found, or it offers no OpenGL 3.3; the game cannot start.\n";
    }
    // A run with a fixed frame time (the recorded tests) goes as fast as it can;
    // otherwise each pass is paced by the frame cap, and menus, pause and a
    // window the player is not looking at idle.
    const bool paced = !recorder.frameMilliseconds;
    FramePacer pacer;
    double lastPeriod = -1.0;
    while (engine->running) {
        recorder.BeforePass();
        GameWindow::PumpMessages(exitCode);
        engine->Update();
        recorder.AfterPass();
        if (paced) {
            const ScriptsHandler* scripts = ScriptsHandler::Peek();
            const std::string& scene = SceneManager::GetInstance()->sceneName;
            const bool lightLoad = (scripts != nullptr && scripts->paused) || scene == "MainMenu" ||
                                   scene == "splashscreen";
            const bool background = !engine->windowActive || Platform::IsMinimized(GameEngine::gameWindow);
            GraphicsEngine::windowUnseen = background;
            const double period = DisplayOptions::PassPeriod(DisplayOptions::frameCap, lightLoad, background);
            if (period != lastPeriod) {
                Log::Engine().info("Main loop: {}{}.", period > 0.0 ? "at most " : "no cap",
                                   period > 0.0 ? std::to_string(static_cast<int>(1.0 / period + 0.5)) +
                                                      " passes a second" + (background ? " (window unseen)" :
                                                                            lightLoad ? " (menus or pause)" : "")
                                                : std::string());
                lastPeriod = period;
            }
            pacer.Wait(period);
        }
    }

    ImguiManager::ShutdownBackend();
    engine->Shutdown();
    DestroySingletons();
    return static_cast<int>(exitCode);
}
