/*
 * Sets the engine up from its configuration and runs each pass of the main loop. The constructor
 * reads the settings, Init creates and starts the systems, Update does one pass, and Shutdown
 * frees the systems. Within a pass, time is measured first, then the due fixed steps run, then the
 * variable update and the end-of-frame callbacks. A quit, from a signal or a caller, only clears
 * `running`, so the current pass still completes.
 */
#include "core/GameEngine.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include <malloc.h>

#include "core/DisplayOptions.h"
#include "core/FSImpl.h"
#include "core/JSONFile.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/SystemsHandler.h"

namespace Vantric {

namespace {

// The handler does no more than set this flag, since little else is allowed inside a signal
// handler; Update polls it and does the real work.
volatile std::sig_atomic_t quitSignalled = 0;

void RequestQuit(int) { quitSignalled = 1; }

// The GL driver allocates and frees large buffers between draws; with
// glibc's defaults each free trims or unmaps and the next draw maps again.
// Keeping freed memory in the heap makes those allocations cheap.
void KeepFreedMemory()
{
    // Requests below 32 MiB come from the heap instead of their own mapping, and the heap's top is
    // given back only once more than 256 MiB of it is free.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

void NoteMissing(std::string& missing, const char* key)
{
    if (!missing.empty()) {
        missing += ' ';
    }
    missing += key;
}

}  // namespace

EngineConfig ReadEngineConfig(const std::string& path, std::string& missing)
{
    // The file object stays in scope during the read because the root value belongs to it.
    auto file = ReadJSONFile(path);
    return ReadEngineConfig(file->Root(), missing);
}

EngineConfig ReadEngineConfig(const rapidjson::Value& root, std::string& missing)
{
    EngineConfig config;
    // Clears what the caller had collected, so other readers that add to the same list must run
    // after this one.
    missing.clear();

    // The three helpers share one rule: a usable value replaces the default, anything else keeps
    // it and notes the key. Zero and negative numbers count as unusable.
    auto positiveInt = [&](const char* key, int& out) {
        const int value = Json::GetInt(root, key);
        value > 0 ? void(out = value) : NoteMissing(missing, key);
    };
    auto positiveNumber = [&](const char* key, auto& out) {
        const double value = Json::GetDouble(root, key);
        value > 0.0 ? void(out = static_cast<std::remove_reference_t<decltype(out)>>(value))
                    : NoteMissing(missing, key);
    };
    auto boolean = [&](const char* key, bool& out) {
        const rapidjson::Value& value = Json::Member(root, key);
        value.IsBool() ? void(out = value.IsTrue()) : NoteMissing(missing, key);
    };

    positiveInt("Width", config.width);
    positiveInt("Height", config.height);
    positiveNumber("RefWidth", config.refWidth);
    positiveNumber("RefHeight", config.refHeight);
    boolean("Fullscreen", config.fullscreen);
    positiveNumber("TargetFPS", config.targetFPS);
    boolean("LoadPackagedData", config.loadPackagedData);
    const rapidjson::Value& scale = Json::Member(root, "RenderScale");
    if (scale.IsNumber() && scale.GetDouble() > 0.0) {
        // Limited to a quarter up to full size: 0.1 becomes 0.25 and 2.0 becomes 1.0. Unlike the
        // other keys, this one may be absent without being noted.
        config.renderScale = static_cast<float>(std::clamp(scale.GetDouble(), 0.25, 1.0));
    } else if (!scale.IsNull()) {
        NoteMissing(missing, "RenderScale");
    }
    if (Json::Member(root, "Title").IsString()) {
        config.title = Json::GetString(root, "Title");
    } else {
        NoteMissing(missing, "Title");
    }
    return config;
}

GameEngine::GameEngine()
    : startTime(Platform::TimeGetTime())
{
    KeepFreedMemory();
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    std::string missing;
    // The shipped defaults with the player's settings over them.
    const auto settings = Settings::Read();
    const EngineConfig config = ReadEngineConfig(settings->Root(), missing);
    // Runs second because ReadEngineConfig empties `missing`, while this call adds to it.
    DisplayOptions::Read(settings->Root(), missing);
    if (!missing.empty()) {
        std::cerr << "config.json: missing or invalid keys, using defaults for: " << missing << '\n';
    }
    width = config.width;
    height = config.height;
    refWidth = config.refWidth;
    refHeight = config.refHeight;
    fullscreen = config.fullscreen;
    // The target rate sets the length of a fixed step, not of a drawn frame: 50 gives steps of
    // 0.02 s.
    fixedDeltaTime = 1.0 / config.targetFPS;
    fixedDeltaTimeF = static_cast<float>(fixedDeltaTime);
    referenceAspectRatio = refWidth / refHeight;
    loadPackagedData = config.loadPackagedData;
    gameTitle = config.title;
    renderScale = config.renderScale;

    windowWidth = width;
    windowHeight = height;
    aspectRatio = static_cast<float>(width) / static_cast<float>(height);
    inverseAspectRatio = 1.0f / aspectRatio;
}

GameEngine::~GameEngine() = default;

void GameEngine::InstallSignalHandlers()
{
    // An interrupt or termination request ends the game like closing the
    // window does; the fatal signals are left to the crash report, when the
    // program installed it (platform/CrashReport.h).
    std::signal(SIGINT, RequestQuit);
    std::signal(SIGTERM, RequestQuit);
}

void GameEngine::EnterConfiguredFullscreen()
{
    // Needs `windowHandle` to be set and the window to exist; the sizes are read afterwards so
    // that they describe the fullscreen window and not the configured one.
    FSImpl::GetInstance()->SetFullscreen(true, windowHandle);
    const Platform::Rect frame = Platform::GetWindowRect(*windowHandle);
    windowWidth = frame.Width();
    windowHeight = frame.Height();
    aspectRatio = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    inverseAspectRatio = 1.0f / aspectRatio;
    const Platform::Rect again = Platform::GetWindowRect(*windowHandle);
    screenWidth = again.Width();
    screenHeight = again.Height();
}

bool GameEngine::Init()
{
    Log::SetUp();
    InstallSignalHandlers();
    // Points at the member rather than copying it, so a window created later is seen through the
    // same pointer.
    windowHandle = &gameWindow;

    CreateEngineSystems();
    Log::Engine().info("All systems successfully loaded.");
    windowCallbacks.Invoke(windowHandle);

    if (fullscreen) {
        EnterConfiguredFullscreen();
    } else {
        screenWidth = width;
        screenHeight = height;
    }

    // A failed start does not return early: the fader and the clock are still set up, and the
    // caller learns of it from the returned `running`.
    if (!SystemsHandler::GetInstance()->RunInit()) {
        running = false;
    }
    StartScreenFader(*this);

    // Taken last, so that the time spent loading does not count in the first pass' `deltaTime`.
    lastElapsed = Platform::TimeGetTime() - startTime;
    return running;
}

void GameEngine::Update()
{
    if (quitSignalled != 0) {
        // Reset so that one signal leads to one Quit.
        quitSignalled = 0;
        Quit();
    }
    windowActive = gameWindow != nullptr && Platform::GetActiveWindow() == gameWindow;

    preUpdateCallbacks.Invoke();

    const std::uint32_t now = Platform::TimeGetTime() - startTime;
    // The clock counts milliseconds; the factor turns them into seconds.
    deltaTime = static_cast<double>(now - lastElapsed) * 0.001;
    lastElapsed = now;

    frameCount += 1;
    fpsTimer += deltaTime;
    // Publishes the number of passes counted over a little more than one second, then starts a new
    // count.
    if (fpsTimer > 1.0) {
        fps = frameCount;
        fpsTimer = 0.0;
        frameCount = 0;
    }

    accumulator += deltaTime;
    // Splits the elapsed time into whole fixed steps and carries the rest over: with steps of 0.02
    // s, a pass of 0.05 s gives two steps and leaves about 0.01 s for the next pass. A short pass
    // may give none.
    while (accumulator >= fixedDeltaTime) {
        accumulator -= fixedDeltaTime;
        fixedSteps += 1;
    }
    SystemsHandler* systems = SystemsHandler::GetInstance();
    for (int step = 0; step < fixedSteps; ++step) {
        systems->RunFixedUpdate(fixedDeltaTimeF);
    }
    fixedSteps = 0;

    systems->RunUpdate();
    frameEndCallbacks.Invoke();

    postUpdateCallbacks.Invoke();
}

void GameEngine::Quit()
{
    // Brings the taskbar back in case HideTaskbar had hidden it.
    Platform::ShowTaskbar(true);
    if (gameWindow != nullptr) {
        Platform::SetActiveWindow(gameWindow);
    }
    running = false;
}

void GameEngine::HideTaskbar(bool hide)
{
    Platform::ShowTaskbar(!hide);
    if (gameWindow != nullptr) {
        Platform::SetActiveWindow(gameWindow);
    }
}

void GameEngine::Shutdown()
{
    // Peek may give null, in which case there are no systems to free.
    if (SystemsHandler* systems = SystemsHandler::Peek()) {
        systems->RunFree();
    }
}

}  // namespace Vantric
