/*
 * Checks how the engine reads its configuration, steps its systems, reacts to window messages and
 * switches to fullscreen. Two stub systems count the callbacks they get; the tests drive frames
 * through EngineHarness::Pass with a chosen number of milliseconds and then read those counters
 * and the engine's public fields. A test that needs a stub's counts calls its GetInstance before
 * building the harness, because the harness runs Init in its constructor unless told otherwise.
 * CountingSystem::initResult is static and outlives a test, so whoever changes it has to set it
 * back.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "core/FSImpl.h"
#include "core/GameEngine.h"
#include "core/ISystem.h"

using namespace Vantric;
using Vantric::Testing::EngineHarness;
namespace fs = std::filesystem;

namespace {

// Records how often each callback ran and the length of the last fixed step. Its init number, 1,
// is lower than LaterSystem's 5, which puts its Init first.
struct CountingSystem : ISystem<CountingSystem> {
    CountingSystem() : ISystem({.init = 1, .update = 1, .fixedUpdate = 1, .free = 1}) {}
    bool Init() override { ++inits; return initResult; }
    void Update() override { ++updates; }
    void FixedUpdate(float dt) override { ++fixedSteps; lastStep = dt; }
    void Free() override { ++frees; }
    // Static, so a test can choose what Init returns before the harness exists.
    static inline bool initResult = true;
    int inits = 0, updates = 0, fixedSteps = 0, frees = 0;
    float lastStep = 0;
};

// Shows whether Init callbacks behind a failing CountingSystem are still reached; the other
// callbacks stay empty because nothing reads them.
struct LaterSystem : ISystem<LaterSystem> {
    LaterSystem() : ISystem({.init = 5}) {}
    bool Init() override { ++inits; return true; }
    void Update() override {}
    void FixedUpdate(float) override {}
    void Free() override {}
    int inits = 0;
};

}  // namespace

TEST(EngineConfig, MissingAndUnusableKeysFallBackToDefaults)
{
    // The process id keeps this directory apart from that of another test process running at the
    // same time.
    const fs::path dir = fs::temp_directory_path() / ("vantric_cfg_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        std::string text;
        // Compared as one string, so the order of the key names and the single spaces between them
        // count.
        std::string missing;
        int width;
        double fps;
        bool fullscreen;
        float renderScale = 0.0f;  // 0: the renderer chooses
    };
    // The closing brace is left off so that a case can either close the object or append one more
    // key first.
    const std::string complete = R"({"Width":800,"Height":600,"RefWidth":1600,"RefHeight":900,"Fullscreen":true,)"
                                 R"("TargetFPS":30,"LoadPackagedData":false,"Title":"Other")";
    // A key is reported when it is absent or its value cannot be used: in the second case
    // Fullscreen is a number, TargetFPS is 0 and Title is not there, which gives false and 60.
    // Text that is not JSON reports all eight keys. RenderScale is optional, so leaving it out is
    // not reported, but 0 or a string is. Positive values are clamped instead: 4 becomes 1.0 and
    // 0.01 becomes 0.25.
    const std::vector<Case> cases = {
        {complete + "}", "", 800, 30, true},
        {R"({"Width":800,"Height":600,"RefWidth":1600,"RefHeight":900,"Fullscreen":1,"TargetFPS":0,)"
         R"("LoadPackagedData":false})",
         "Fullscreen TargetFPS Title", 800, 60, false},
        {"not json", "Width Height RefWidth RefHeight Fullscreen TargetFPS LoadPackagedData Title", 1600, 60, false},
        {complete + R"(,"RenderScale":0.6})", "", 800, 30, true, 0.6f},
        {complete + R"(,"RenderScale":4})", "", 800, 30, true, 1.0f},
        {complete + R"(,"RenderScale":0.01})", "", 800, 30, true, 0.25f},
        {complete + R"(,"RenderScale":0})", "RenderScale", 800, 30, true, 0.0f},
        {complete + R"(,"RenderScale":"high"})", "RenderScale", 800, 30, true, 0.0f},
    };
    for (const Case& c : cases) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read back.
        std::ofstream(dir / "config.json") << c.text;
        std::string missing;
        const EngineConfig config = ReadEngineConfig((dir / "config.json").string(), missing);
        EXPECT_EQ(missing, c.missing) << c.text;
        EXPECT_EQ(config.width, c.width) << c.text;
        EXPECT_EQ(config.targetFPS, c.fps) << c.text;
        EXPECT_EQ(config.fullscreen, c.fullscreen) << c.text;
        EXPECT_FLOAT_EQ(config.renderScale, c.renderScale) << c.text;
    }
    std::string missing;
    EXPECT_EQ(ReadEngineConfig((dir / "absent.json").string(), missing).title, "Mirewick");
    fs::remove_all(dir);
}

TEST(GameEngine, ReadsTheShippedConfiguration)
{
    // No harness and no Init here: the constructor alone has to load the configuration.
    GameEngine engine;
    EXPECT_EQ(engine.width, 1600);
    EXPECT_EQ(engine.height, 900);
    EXPECT_FLOAT_EQ(engine.referenceAspectRatio, 1600.0f / 900.0f);
    EXPECT_DOUBLE_EQ(engine.fixedDeltaTime, 1.0 / 60.0);
    EXPECT_EQ(GameEngine::gameTitle, "Mirewick");
    EXPECT_FALSE(GameEngine::loadPackagedData);
}

TEST(GameEngine, FixedStepsFollowTheAccumulator)
{
    CountingSystem* system = CountingSystem::GetInstance();
    EngineHarness harness;
    ASSERT_TRUE(harness.initResult);
    GameEngine* engine = GameEngine::GetInstance();

    // 40 ms divided by 16.67 ms is 2.4, so two steps run and about 6.67 ms stay in the accumulator
    // for the next frame.
    harness.Pass(40);
    EXPECT_EQ(system->fixedSteps, 2) << "40 ms at 60 Hz holds two steps";
    EXPECT_FLOAT_EQ(system->lastStep, 1.0f / 60.0f);
    EXPECT_NEAR(engine->accumulator, 0.040 - 2.0 / 60.0, 1e-9);
    EXPECT_EQ(system->updates, 1);

    // The 6.67 ms left over plus 5 ms make 11.67 ms, still short of one step of 16.67 ms.
    harness.Pass(5);
    EXPECT_EQ(system->fixedSteps, 2) << "a short frame runs no fixed step";
    EXPECT_EQ(system->updates, 2) << "but still one update";
    EXPECT_DOUBLE_EQ(engine->deltaTime, 0.005);
}

TEST(GameEngine, FpsIsPublishedOnlyWhenTheWindowExceedsOneSecond)
{
    EngineHarness harness;
    GameEngine* engine = GameEngine::GetInstance();
    // 0.25 has an exact binary form, so four frames add up to exactly 1.0 and the test can tell
    // "greater than" from "at least". The fifth frame brings the timer to 1.25, publishes 5 and
    // restarts the count.
    for (int i = 0; i < 4; ++i) {
        harness.Pass(250);
    }
    EXPECT_DOUBLE_EQ(engine->fpsTimer, 1.0);
    EXPECT_EQ(engine->fps, 0) << "exactly one second is not yet published";
    harness.Pass(250);
    EXPECT_EQ(engine->fps, 5);
    EXPECT_EQ(engine->frameCount, 0);
}

TEST(GameEngine, FailedInitRunsEveryInitAndSkipsTheLoop)
{
    // Has to be set before the harness is built, since its constructor already runs Init.
    CountingSystem::initResult = false;
    CountingSystem* first = CountingSystem::GetInstance();
    LaterSystem* later = LaterSystem::GetInstance();
    {
        EngineHarness harness;
        EXPECT_FALSE(harness.initResult);
        EXPECT_FALSE(GameEngine::GetInstance()->running);
        EXPECT_EQ(first->inits, 1);
        EXPECT_EQ(later->inits, 1) << "a failure does not stop later Init callbacks";
        GameEngine::GetInstance()->Shutdown();
        // Free also reaches a system whose own Init returned false.
        EXPECT_EQ(first->frees, 1);
    }
    // The checks above are EXPECTs, which do not leave the test, so this line is reached even when
    // one of them fails.
    CountingSystem::initResult = true;
}

TEST(GameEngine, ClosingTheWindowEndsTheLoopAfterTheCurrentPass)
{
    CountingSystem* system = CountingSystem::GetInstance();
    EngineHarness harness;
    GameEngine* engine = GameEngine::GetInstance();
    const Platform::Rect client = Platform::GetClientRect(harness.Window());
    EXPECT_EQ(client.Width(), 1600);
    EXPECT_EQ(client.Height(), 900);
    EXPECT_EQ(Platform::GetWindowText(harness.Window()), "Mirewick");

    harness.Post(Platform::WM_CLOSE, 0, 0);
    harness.Pass(16);
    EXPECT_FALSE(engine->running);
    EXPECT_EQ(system->updates, 1) << "the pass in which Quit is called still completes";
    EXPECT_EQ(harness.exitCode, 0u) << "the exit code carried by WM_QUIT";

    // The Free phase runs at shutdown and again when the root is destroyed.
    engine->Shutdown();
    engine->Shutdown();
    EXPECT_EQ(system->frees, 2);
}

TEST(GameEngine, KeyMessagesNeverCloseTheWindow)
{
    EngineHarness harness;
    // Alt+F4 arrives as system key messages, which get no default processing.
    harness.Post(Platform::WM_SYSKEYDOWN, Platform::VK_MENU, 0x20380001);
    // Function key codes are consecutive, so F1 + 3 is F4.
    harness.Post(Platform::WM_SYSKEYDOWN, Platform::VK_F1 + 3, 0x203E0001);
    harness.Post(Platform::WM_SYSKEYUP, Platform::VK_F1 + 3, static_cast<Platform::LPARAM>(0xE03E0001u));
    // Two passes, so that a close message queued during the first would still take effect in the
    // second.
    harness.Pass(16);
    harness.Pass(16);
    EXPECT_TRUE(GameEngine::GetInstance()->running);
    EXPECT_TRUE(Platform::IsWindow(harness.Window()));
}

TEST(Fullscreen, ConfiguredFullscreenCoversTheMonitorAndRestoresTheFrame)
{
    // False leaves Init to the test, so the window can be placed and the fullscreen flag set
    // before Init acts on them.
    EngineHarness harness(false);
    GameEngine* engine = GameEngine::GetInstance();
    Platform::SetWindowPos(harness.Window(), 100, 80, 1600, 900, Platform::SWP_NOZORDER);
    // Position, size and style are noted while the window still has its frame; the end of the test
    // compares against them.
    const Platform::Rect before = Platform::GetWindowRect(harness.Window());
    const std::uint32_t styleBefore = Platform::GetWindowLong(harness.Window(), Platform::GWL_STYLE);
    engine->fullscreen = true;
    ASSERT_TRUE(harness.Init());

    const Platform::Rect monitor = Platform::GetMonitorRect(harness.Window());
    const Platform::Rect frame = Platform::GetWindowRect(harness.Window());
    EXPECT_EQ(frame.left, monitor.left);
    EXPECT_EQ(frame.top, monitor.top);
    EXPECT_EQ(engine->windowWidth, monitor.Width());
    EXPECT_EQ(engine->windowHeight, monitor.Height());
    EXPECT_EQ(engine->screenWidth, monitor.Width());
    EXPECT_EQ(engine->screenHeight, monitor.Height());
    EXPECT_FLOAT_EQ(engine->aspectRatio, float(monitor.Width()) / float(monitor.Height()));
    EXPECT_EQ(Platform::GetWindowLong(harness.Window(), Platform::GWL_STYLE) & Platform::WS_CAPTION, 0u);

    FSImpl* fs = FSImpl::GetInstance();
    Platform::WindowHandle window = harness.Window();
    // Saving again here would overwrite the stored window placement with the monitor's rectangle,
    // and the next call would then restore the wrong one.
    fs->SetFullscreen(true, &window);  // same state: nothing saved again
    fs->SetFullscreen(false, &window);
    const Platform::Rect after = Platform::GetWindowRect(window);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_EQ(after.Height(), before.Height());
    EXPECT_EQ(Platform::GetWindowLong(window, Platform::GWL_STYLE), styleBefore);
}

TEST(Fullscreen, WindowedStartKeepsTheConfiguredSize)
{
    EngineHarness harness;
    GameEngine* engine = GameEngine::GetInstance();
    EXPECT_EQ(engine->windowWidth, 1600);
    EXPECT_EQ(engine->screenWidth, 1600);
    EXPECT_EQ(engine->screenHeight, 900);
    // Peek looks without creating; GetInstance would make the object and spoil the check.
    EXPECT_EQ(FSImpl::Peek(), nullptr) << "created only when fullscreen is asked for";
}

TEST(GameEngine, FocusLossMakesTheWindowInactiveUntilItReturns)
{
    EngineHarness harness;
    ASSERT_TRUE(harness.initResult);
    GameEngine* engine = GameEngine::GetInstance();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    // Queues one window event and runs a frame to handle it. The ASSERT inside leaves only this
    // lambda, not the test.
    const auto send = [&](SDL_WindowEventID kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window);
        event.window.event = static_cast<Uint8>(kind);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        harness.Pass(16);
    };
    // Starting with a gained focus makes the result independent of the state the window was
    // created in.
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(engine->windowActive);
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(engine->windowActive) << "another window took the focus";
    // A frame without any focus event must keep the last known state.
    harness.Pass(16);
    EXPECT_FALSE(engine->windowActive) << "and keeps it";
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(engine->windowActive);
}
