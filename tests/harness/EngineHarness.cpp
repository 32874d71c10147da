/*
 * Runs the engine under a clock that moves only when a test advances it. The constructor installs
 * the clock, creates the engine and its window, and supplies an empty start state; each pass then
 * pumps messages before updating, so posted input is seen in that same pass. The destructor undoes
 * this in order, which lets another harness follow in the same process.
 */
#include "EngineHarness.h"

#include <chrono>
#include <thread>

#include "core/GameEngine.h"
#include "core/GameState.h"
#include "core/GameStateManager.h"
#include "core/SingletonMem.h"
#include "input/GameWindow.h"

namespace Vantric::Testing {

namespace {

// A game state with no scene, so engine tests start from an empty world.
class EmptyState : public GameState {
public:
    void Load() override {}
    void Unload() override {}
    void Init() override {}
    void Exit() override {}
};

// Has static lifetime because initialState keeps pointing to it after a harness is gone.
EmptyState emptyState;

}  // namespace

EngineHarness::EngineHarness(bool init)
{
    // Installed before the engine exists, so its construction already reads the test clock. The
    // lambda captures this, which is why the destructor must remove it.
    Platform::SetClock([this] { return now; });
    GameEngine::GetInstance();
    // Pixel tests compare against full-resolution pictures.
    GameEngine::renderScale = 1.0f;
    GameWindow::Create();
    if (GameStateManager::initialState == nullptr) {
        GameStateManager::initialState = &emptyState;
    }
    if (init) {
        Init();
    }
}

EngineHarness::~EngineHarness()
{
    // Peek can return null, so a missing engine is skipped.
    if (GameEngine* engine = GameEngine::Peek()) {
        engine->Shutdown();
    }
    DestroySingletons();
    if (GameEngine::gameWindow != nullptr && Platform::IsWindow(GameEngine::gameWindow)) {
        Platform::DestroyWindow(GameEngine::gameWindow);
    }
    GameEngine::gameWindow = nullptr;
    Platform::SetClock({});
}

bool EngineHarness::Init()
{
    initResult = GameEngine::GetInstance()->Init();
    return initResult;
}

void EngineHarness::Pass()
{
    GameWindow::PumpMessages(exitCode);
    GameEngine::GetInstance()->Update();
}

void EngineHarness::Pass(std::uint32_t milliseconds)
{
    AdvanceClock(milliseconds);
    Pass();
}

bool EngineHarness::PumpUntil(const std::function<bool()>& done, int passes)
{
    for (int i = 0; i < passes && !done(); ++i) {
        Pass(50);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asks again, so a condition met by the last pass counts. With 400 passes the limit is 20,000
    // game milliseconds.
    return done();
}

void EngineHarness::SettlePointer()
{
    Platform::SetCursorPos(0, 0);
    for (int i = 0; i < 3; ++i) {
        Pass(16);
    }
}

void EngineHarness::Post(unsigned message, Platform::WPARAM wParam, Platform::LPARAM lParam)
{
    Platform::PostMessage(GameEngine::gameWindow, message, wParam, lParam);
}

Platform::WindowHandle EngineHarness::Window() const { return GameEngine::gameWindow; }

}  // namespace Vantric::Testing
