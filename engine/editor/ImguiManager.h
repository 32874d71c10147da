#pragma once
// Hosts Dear ImGui inside the game window: the context, the editor settings
// and style, ImGui fed from the engine's own input events, one ImGui frame
// per main-loop pass and its drawing over the finished game frame.

#include <memory>
#include <string>

#include "core/ISystem.h"
#include "platform/Paths.h"
#include "platform/PlatformWindow.h"

namespace Vantric {

class LevelEditor;

// Values of the editor settings file. The three flag sets are raw Dear ImGui
// flag values, each the OR of its array; missing keys read as 0.
struct EditorSettings {
    int ioConfigFlags = 0;
    float hierarchyRatio = 0.0f;
    float inspectorRatio = 0.0f;
    float consoleRatio = 0.0f;
    float windowAlpha = 0.0f;
    int editorFlags = 0;
    int dockspaceFlags = 0;
};

EditorSettings ReadEditorSettings(const std::string& path);

class ImguiManager : public ISystem<ImguiManager> {
public:
    static std::string SettingsPath() { return Paths::DataPath("Data/config_editor.json"); }
    // The editor's window layout, in the player's configuration folder.
    static std::string LayoutPath() { return Paths::ConfigDir() + "imgui_editor.ini"; }

    ImguiManager();
    ~ImguiManager() override;

    // Creates the context and applies the settings file, the style and the
    // key map. The OpenGL back-end starts with the first frame after the
    // renderer has made its context.
    bool Init() override;
    void Update() override {}
    void FixedUpdate(float) override {}
    void Free() override { ShutdownBackend(); }

    // Shuts the OpenGL back-end down and destroys the ImGui context, if they
    // exist. Needs the renderer's context to be current.
    static void ShutdownBackend();

    // ORs the IO flags into ImGui and hands the values to the editor windows.
    void ApplySettings(const EditorSettings& values);

    // Engine pre-update: starts the ImGui frame and runs the editor draw list.
    void BeginFrame();
    // Renderer FrameBegin: ImGui's render step.
    void BuildDrawData();
    // Renderer Overlay: draws ImGui's draw data over the frame.
    void DrawOverlay();
    // Engine post-update: ends the ImGui frame.
    void FinishFrame();

    void SetWindow(Platform::WindowHandle* handle) { windowHandle = handle; }

    std::string glslVersion = "#version 150";
    Platform::WindowHandle* windowHandle = nullptr;
    bool showDemoWindow = false;
    EditorSettings settings;
    std::unique_ptr<LevelEditor> levelEditor;

private:
    bool StartBackend();
    void SubscribeInput();
    void UnsubscribeInput();

    bool backendAttempted = false;
    bool frameOpen = false;

    int preUpdateId = -1;
    int postUpdateId = -1;
    int frameBeginId = -1;
    int overlayId = -1;
    int windowId = -1;
    struct InputIds {
        int lDown = -1, lUp = -1, rDown = -1, rUp = -1;
        int keyDown = -1, keyUp = -1, character = -1, wheel = -1;
    } inputIds;
};

}  // namespace Vantric
