// Mirewick: creates the window and the engine, runs the main loop and shuts
// everything down in order.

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
        return 0;
    }

    GameStateManager::initialState = SampleState::GetInstance();
    engine->Init();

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
