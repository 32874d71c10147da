// Mirewick: creates the window and the engine, runs the main loop and shuts
// everything down in order.

#include <iostream>

#include "core/GameEngine.h"
#include "core/GameStateManager.h"
#include "core/GameWindow.h"
#include "editor/ImguiManager.h"
#include "SampleState.h"
#include "core/SingletonMem.h"

int main()
{
    using namespace Vantric;

    GameEngine* engine = GameEngine::GetInstance();
    if (!GameWindow::Create()) {
        std::cerr << "Mirewick: no display was found, so the game window could not be opened.\n";
        return 1;
    }

    GameStateManager::initialState = SampleState::GetInstance();
    engine->Init();

    Platform::WPARAM exitCode = 0;
    while (engine->running) {
        GameWindow::PumpMessages(exitCode);
        engine->Update();
    }

    ImguiManager::ShutdownBackend();
    engine->Shutdown();
    DestroySingletons();
    return static_cast<int>(exitCode);
}
