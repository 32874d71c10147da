// Mirewick: creates the window and the engine, runs the main loop and shuts
// everything down in order.

#include <iostream>

#include "SampleState.h"
#include "core/GameEngine.h"
#include "core/GameStateManager.h"
#include "core/SingletonMem.h"
#include "editor/ImguiManager.h"
#include "input/GameWindow.h"

int main()
{
    using namespace Vantric;

    GameEngine* engine = GameEngine::GetInstance();
    if (!GameWindow::Create()) {
        std::cerr << "Mirewick: no display was found, so the game window could not be opened.\n";
        return 1;
    }

    GameStateManager::initialState = SampleState::GetInstance();
    // Without a reachable display the window may still be made (by a
    // fallback video driver) while its GL context is not.
    const bool started = engine->Init();

    Platform::WPARAM exitCode = started ? 0 : 1;
    if (!started) {
        std::cerr << "Mirewick: no display was found, or it offers no OpenGL 3.3; the game cannot start.\n";
    }
    while (engine->running) {
        GameWindow::PumpMessages(exitCode);
        engine->Update();
    }

    ImguiManager::ShutdownBackend();
    engine->Shutdown();
    DestroySingletons();
    return static_cast<int>(exitCode);
}
