#pragma once
// The engine root: configuration, frame timing, the fixed-step main-loop
// pass, the engine-level callback lists and the screen fader.

#include <cstdint>
#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "core/CallbackMap.h"
#include "core/Singleton.h"
#include "platform/Paths.h"
#include "platform/PlatformWindow.h"

namespace Vantric {

class ScreenFader;

// Values read from config.json. Missing keys take these defaults.
struct EngineConfig {
    int width = 1600;
    int height = 900;
    float refWidth = 1600.0f;
    float refHeight = 900.0f;
    bool fullscreen = false;
    double targetFPS = 60.0;
    bool loadPackagedData = false;
    std::string title = "Mirewick";
    // Share of the window's resolution the 3D scene renders at; 0 (the key
    // is optional) lets the renderer choose by how fast the GPU is.
    float renderScale = 0.0f;
};

// Reads the configuration file. Keys that are missing or unusable (a size or
// rate of 0 or less) keep their defaults; their names are listed in `missing`
// separated by spaces.
EngineConfig ReadEngineConfig(const std::string& path, std::string& missing);
// The same for a document already read (the configuration with the player's
// settings laid over it).
EngineConfig ReadEngineConfig(const rapidjson::Value& root, std::string& missing);

class GameEngine;

// Supplied by the engine bootstrap, the one file that knows every layer.
// Creates every engine system in its fixed order.
void CreateEngineSystems();
// Makes the engine's screen fader and runs its update at each frame's end.
void StartScreenFader(GameEngine& engine);

class GameEngine : public Singleton<GameEngine> {
public:
    // Scripts, animations and the fader integrate at most this much time per
    // frame, so a long frame slows the game instead of making it jump.
    static constexpr double maxIntegratedTime = 0.05;
    float CappedDeltaTime() const { return static_cast<float>(deltaTime < maxIntegratedTime ? deltaTime : maxIntegratedTime); }

    // The shipped configuration (read only).
    static std::string ConfigPath() { return Paths::DataPath("Data/config.json"); }

    // Process-wide values set from the configuration.
    static inline std::string gameTitle;
    static inline bool loadPackagedData = false;
    // From "RenderScale"; 0 when the renderer chooses.
    static inline float renderScale = 0.0f;
    // The process-wide window handle variable; `windowHandle` points at it.
    static inline Platform::WindowHandle gameWindow = nullptr;

    GameEngine();
    ~GameEngine() override;

    // Start-up after the window exists; returns `running`.
    bool Init();
    // One main-loop pass.
    void Update();
    // Ends the loop after the current pass.
    void Quit();
    // Asked when the user closes the window; one false answer keeps it open
    // (the editor asks about unsaved changes first and quits itself).
    CallbackMap<bool()> closeRequests;
    void HideTaskbar(bool hide);
    // Runs the Free phase (also when the instance is destroyed).
    void Shutdown() override;

    bool running = true;
    std::uint32_t startTime = 0;
    std::uint32_t lastElapsed = 0;
    double deltaTime = 0.0;
    double fixedDeltaTime = 0.0;
    float fixedDeltaTimeF = 0.0f;
    double accumulator = 0.0;
    int fixedSteps = 0;
    int frameCount = 0;
    int fps = 0;
    double fpsTimer = 0.0;
    float aspectRatio = 0.0f;
    float inverseAspectRatio = 0.0f;
    float referenceAspectRatio = 0.0f;
    float refWidth = 0.0f;
    float refHeight = 0.0f;
    int width = 0;
    int height = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    bool fullscreen = false;
    bool windowActive = true;
    Platform::WindowHandle* windowHandle = nullptr;
    // Made by the engine bootstrap after the systems' Init.
    std::shared_ptr<ScreenFader> fader;

    CallbackMap<void()> preUpdateCallbacks;
    CallbackMap<void()> postUpdateCallbacks;
    CallbackMap<void(Platform::WindowHandle*)> windowCallbacks;
    // Run after the Update phase, before the post-update callbacks: the
    // screen fader.
    CallbackMap<void()> frameEndCallbacks;
    int faderUpdateId = -1;

private:
    void EnterConfiguredFullscreen();
    void InstallSignalHandlers();
};

}  // namespace Vantric
