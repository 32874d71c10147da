/*
 * Carries one ImGui frame through the engine's callbacks. Before the update a frame is opened and
 * the editor's windows are drawn into it, the renderer's callbacks turn it into draw data and put
 * that on screen, and after the update it is closed; `frameOpen` tells the later steps whether
 * there is a frame at all. Keys, characters and wheel go to ImGui as they arrive, but mouse
 * buttons wait in a queue that is applied just before a frame opens. The context is made in Init,
 * while the OpenGL back-end starts later, on the first frame that finds a graphics context.
 */
#include "editor/ImguiManager.h"

#include <algorithm>
#include <cstdint>
#include <deque>

#include "backends/imgui_impl_opengl3.h"
#include "imgui.h"

#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "core/Log.h"
#include "editor/LevelEditor.h"
#include "input/InputSystem.h"
#include "render/GraphicsEngine.h"
#include "scene/EditorLists.h"

namespace Vantric {

using namespace Platform;

namespace {

// Combines a JSON list of numbers into one bit mask: [1, 4] gives 5. Anything but an array gives
// 0.
int OrFlags(const rapidjson::Value& root, const char* key)
{
    const rapidjson::Value& values = Json::Member(root, key);
    int flags = 0;
    if (values.IsArray()) {
        for (const rapidjson::Value& value : values.GetArray()) {
            flags |= Json::AsInt(value);
        }
    }
    return flags;
}

void ApplyStyle()
{
    ImGuiStyle& style = ImGui::GetStyle();
    // The light theme fills in every colour first, so those not set below keep its values; called
    // later, it would overwrite them.
    ImGui::StyleColorsLight(&style);
    style.WindowRounding = 0.0f;
    style.ChildRounding = 2.0f;
    style.FramePadding = ImVec2(6.0f, 4.0f);
    style.FrameRounding = 3.0f;
    style.ItemSpacing = ImVec2(10.0f, 4.0f);
    style.IndentSpacing = 22.0f;
    style.ScrollbarSize = 16.0f;
    style.ScrollbarRounding = 3.0f;
    style.GrabRounding = 2.0f;
    style.Alpha = 1.0f;
    style.AntiAliasedLines = true;
    style.AntiAliasedFill = true;

    ImVec4* colors = style.Colors;
    colors[ImGuiCol_Text] = ImVec4(0.0f, 0.0f, 0.0f, 1.0f);
    // Alpha 0 here and 1 for child areas: a window shows what lies behind it wherever no child
    // covers it.
    colors[ImGuiCol_WindowBg] = ImVec4(0.86f, 0.86f, 0.86f, 0.0f);
    colors[ImGuiCol_ChildBg] = ImVec4(0.86f, 0.86f, 0.86f, 1.0f);
    colors[ImGuiCol_MenuBarBg] = ImVec4(0.86f, 0.86f, 0.86f, 1.0f);
    colors[ImGuiCol_FrameBg] = ImVec4(0.71f, 0.78f, 0.69f, 0.55f);
    colors[ImGuiCol_FrameBgHovered] = ImVec4(0.5f, 0.805f, 0.45f, 0.6f);
    colors[ImGuiCol_FrameBgActive] = ImVec4(0.5f, 0.805f, 0.45f, 1.0f);
    colors[ImGuiCol_TitleBg] = ImVec4(0.7f, 0.8f, 0.7f, 1.0f);
    colors[ImGuiCol_TitleBgActive] = ImVec4(0.55f, 0.75f, 0.55f, 1.0f);
    colors[ImGuiCol_TitleBgCollapsed] = ImVec4(0.7f, 0.8f, 0.7f, 0.5f);
    colors[ImGuiCol_CheckMark] = ImVec4(0.184f, 0.407f, 0.193f, 1.0f);
    colors[ImGuiCol_SliderGrab] = ImVec4(0.35f, 0.6f, 0.35f, 0.8f);
    colors[ImGuiCol_SliderGrabActive] = ImVec4(0.25f, 0.5f, 0.25f, 1.0f);
    colors[ImGuiCol_Button] = ImVec4(0.71f, 0.78f, 0.69f, 0.4f);
    colors[ImGuiCol_ButtonHovered] = ImVec4(0.5f, 0.805f, 0.45f, 1.0f);
    colors[ImGuiCol_ButtonActive] = ImVec4(0.4f, 0.7f, 0.35f, 1.0f);
    colors[ImGuiCol_Header] = ImVec4(0.5f, 0.805f, 0.65f, 0.8f);
    colors[ImGuiCol_HeaderHovered] = ImVec4(0.5f, 0.805f, 0.65f, 0.9f);
    colors[ImGuiCol_HeaderActive] = ImVec4(0.4f, 0.7f, 0.55f, 1.0f);
    colors[ImGuiCol_Tab] = ImVec4(0.55f, 0.78f, 0.55f, 0.55f);
    colors[ImGuiCol_TabHovered] = ImVec4(0.5f, 0.805f, 0.45f, 0.8f);
    colors[ImGuiCol_TabActive] = ImVec4(0.45f, 0.72f, 0.45f, 1.0f);
    colors[ImGuiCol_TabUnfocused] = ImVec4(0.6f, 0.78f, 0.6f, 0.4f);
    colors[ImGuiCol_TabUnfocusedActive] = ImVec4(0.55f, 0.75f, 0.55f, 0.7f);
}

// ImGui reads keys by the desktop virtual-key codes the input events carry.
void ApplyKeyMap()
{
    // Each entry is an index into KeysDown, which SetKey fills by the same codes. The two must
    // agree, or ImGui looks at the wrong key.
    int* map = ImGui::GetIO().KeyMap;
    map[ImGuiKey_Tab] = VK_TAB;
    map[ImGuiKey_LeftArrow] = VK_LEFT;
    map[ImGuiKey_RightArrow] = VK_RIGHT;
    map[ImGuiKey_UpArrow] = VK_UP;
    map[ImGuiKey_DownArrow] = VK_DOWN;
    map[ImGuiKey_PageUp] = VK_PRIOR;
    map[ImGuiKey_PageDown] = VK_NEXT;
    map[ImGuiKey_Home] = VK_HOME;
    map[ImGuiKey_End] = VK_END;
    map[ImGuiKey_Insert] = VK_INSERT;
    map[ImGuiKey_Delete] = VK_DELETE;
    map[ImGuiKey_Backspace] = VK_BACK;
    map[ImGuiKey_Space] = VK_SPACE;
    map[ImGuiKey_Enter] = VK_RETURN;
    map[ImGuiKey_Escape] = VK_ESCAPE;
    // Shares its code with the main Enter key, so ImGui sees both go down together.
    map[ImGuiKey_KeyPadEnter] = VK_RETURN;
    // The letters are those of the text field shortcuts: select all, copy, paste, cut, redo and
    // undo.
    map[ImGuiKey_A] = 'A';
    map[ImGuiKey_C] = 'C';
    map[ImGuiKey_V] = 'V';
    map[ImGuiKey_X] = 'X';
    map[ImGuiKey_Y] = 'Y';
    map[ImGuiKey_Z] = 'Z';
}

// ImGui's IO while a context exists; input can arrive before Init and after
// the context is gone.
ImGuiIO* CurrentIO() { return ImGui::GetCurrentContext() != nullptr ? &ImGui::GetIO() : nullptr; }

void SetKey(unsigned virtualKey, bool down)
{
    ImGuiIO* io = CurrentIO();
    // The code is used as an array index, so one beyond the array is dropped; being unsigned, it
    // needs no lower check.
    if (io != nullptr && virtualKey < IM_ARRAYSIZE(io->KeysDown)) {
        io->KeysDown[virtualKey] = down;
        // Shortcuts inside widgets (Ctrl+click, Ctrl+A, Shift+arrows) read these.
        io->KeyCtrl = io->KeysDown[VK_CONTROL];
        io->KeyShift = io->KeysDown[VK_SHIFT];
        io->KeyAlt = io->KeysDown[VK_MENU];
    }
}

// Button presses and releases with their event times, applied to ImGui at
// the start of its frames: at most one change per button and frame, so a
// press and a release that arrive between two frames are still a click.
struct ButtonChange {
    int button;
    bool down;
    std::uint32_t time;
    ImVec2 position;
};

// Changes that one frame can't take stay here for the next. The queue is made on first use and
// shared by the input handlers and BeginFrame.
std::deque<ButtonChange>& PendingButtons()
{
    static std::deque<ButtonChange> pending;
    return pending;
}

// The last left press that could start a double-click.
struct LeftPress {
    std::uint32_t time = 0;
    ImVec2 position;
    // False before the first press and after a double-click, so neither state can pair with the
    // next press.
    bool valid = false;
};

void SetMouseButton(int button, bool down, int x, int y)
{
    // Nothing is queued without a context. The time stamp is the event's own, which lets
    // double-clicks be judged apart from the frame rate.
    if (CurrentIO() != nullptr) {
        PendingButtons().push_back(
            {button, down, GetMessageTime(), ImVec2(static_cast<float>(x), static_cast<float>(y))});
    }
}

// Applies the waiting changes up to the second change of any one button; true
// when a left press in them is a double-click by the event times.
bool ApplyButtonChanges(ImGuiIO& io)
{
    static LeftPress lastPress;
    std::deque<ButtonChange>& pending = PendingButtons();
    // One entry for each of ImGui's five mouse buttons; a button number in the queue must be below
    // that.
    bool changed[5]{};
    bool doubleClick = false;
    while (!pending.empty()) {
        const ButtonChange change = pending.front();
        // Stops instead of skipping, so events keep their order across buttons. Left down, up,
        // down takes three frames, and a right press queued behind the second of these waits with
        // it.
        if (changed[change.button]) {
            break;
        }
        pending.pop_front();
        changed[change.button] = true;
        io.MouseDown[change.button] = change.down;
        // Releases and other buttons are passed on but play no part in double-clicks.
        if (change.button != 0 || !change.down) {
            continue;
        }
        const float dx = change.position.x - lastPress.position.x;
        const float dy = change.position.y - lastPress.position.y;
        // ImGui's limit is in seconds and event times are in milliseconds. With its defaults of
        // 0.30 s and 6 pixels, presses at 1000 and 1250 that lie 3 pixels apart count as a
        // double-click: 250 is within 300, and 9 within 36. The subtraction is unsigned, so it
        // stays right when the clock wraps.
        const auto limit = static_cast<std::uint32_t>(io.MouseDoubleClickTime * 1000.0f);
        if (lastPress.valid && change.time - lastPress.time <= limit &&
            dx * dx + dy * dy <= io.MouseDoubleClickMaxDist * io.MouseDoubleClickMaxDist) {
            doubleClick = true;
            lastPress.valid = false;  // a third press starts again
        } else {
            // A press that came too late or too far away becomes the first of a possible new pair.
            lastPress = {change.time, change.position, true};
        }
    }
    return doubleClick;
}

}  // namespace

EditorSettings ReadEditorSettings(const std::string& path)
{
    auto file = ReadJSONFile(path);
    const rapidjson::Value& root = file->Root();
    EditorSettings values;
    values.ioConfigFlags = OrFlags(root, "IOConfigFlags");
    values.hierarchyRatio = Json::GetFloat(root, "HierarchyRatio");
    values.inspectorRatio = Json::GetFloat(root, "InspectorRatio");
    values.consoleRatio = Json::GetFloat(root, "ConsoleRatio");
    values.windowAlpha = Json::GetFloat(root, "WindowAlpha");
    values.editorFlags = OrFlags(root, "EditorFlags");
    values.dockspaceFlags = OrFlags(root, "DockspaceFlags");
    return values;
}

// The callbacks capture `this`, so each subscription made here has to be taken back in the
// destructor under the id it was stored with.
ImguiManager::ImguiManager() : ISystem({.init = 0, .free = 0})
{
    GameEngine* engine = GameEngine::GetInstance();
    engine->preUpdateCallbacks.Subscribe([this] { BeginFrame(); }, preUpdateId, 0);
    engine->postUpdateCallbacks.Subscribe([this] { FinishFrame(); }, postUpdateId);
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    graphics->FrameBegin.Subscribe([this] { BuildDrawData(); }, frameBeginId);
    graphics->Overlay.Subscribe([this] { DrawOverlay(); }, overlayId);
    engine->windowCallbacks.Subscribe([this](WindowHandle* handle) { SetWindow(handle); }, windowId);
    SubscribeInput();
    levelEditor = std::make_unique<LevelEditor>();
}

ImguiManager::~ImguiManager()
{
    // The level editor goes first, while the manager's own subscriptions still stand.
    levelEditor.reset();
    // The engine, like the renderer and the input system, may be gone by now; then there is
    // nothing to unsubscribe from.
    if (GameEngine* engine = GameEngine::Peek()) {
        engine->preUpdateCallbacks.Unsubscribe(preUpdateId, 0);
        engine->postUpdateCallbacks.Unsubscribe(postUpdateId);
        engine->windowCallbacks.Unsubscribe(windowId);
    }
    if (GraphicsEngine* graphics = GraphicsEngine::Peek()) {
        graphics->FrameBegin.Unsubscribe(frameBeginId);
        graphics->Overlay.Unsubscribe(overlayId);
    }
    UnsubscribeInput();
}

void ImguiManager::SubscribeInput()
{
    InputSystem* input = InputSystem::GetInstance();
    input->LMouseDown.Subscribe([](unsigned, int x, int y) { SetMouseButton(0, true, x, y); }, inputIds.lDown);
    input->LMouseUp.Subscribe([](unsigned, int x, int y) { SetMouseButton(0, false, x, y); }, inputIds.lUp);
    input->RMouseDown.Subscribe([](unsigned, int x, int y) { SetMouseButton(1, true, x, y); }, inputIds.rDown);
    input->RMouseUp.Subscribe([](unsigned, int x, int y) { SetMouseButton(1, false, x, y); }, inputIds.rUp);
    input->KeyDown.Subscribe([](unsigned, unsigned virtualKey, bool) { SetKey(virtualKey, true); }, inputIds.keyDown);
    input->KeyUp.Subscribe([](unsigned, unsigned virtualKey) { SetKey(virtualKey, false); }, inputIds.keyUp);
    input->Char.Subscribe(
        [](unsigned character) {
            ImGuiIO* io = CurrentIO();
            if (io != nullptr && character != 0) {
                // Code points from 0x10000 up don't fit ImGui's 16-bit characters, so the Unicode
                // replacement character stands in: 0x1F600 arrives as 0xFFFD.
                io->AddInputCharacter(character >= 0x10000 ? 0xFFFD : character);
            }
        },
        inputIds.character);
    input->MouseWheel.Subscribe(
        [](unsigned, short delta, int, int) {
            if (ImGuiIO* io = CurrentIO()) {
                // Adds up, because several wheel events can arrive between two frames. One full
                // notch counts as 1, and the float division keeps the part steps of finer wheels:
                // half a notch is 0.5.
                io->MouseWheel += static_cast<float>(delta) / static_cast<float>(WHEEL_DELTA);
            }
        },
        inputIds.wheel);
}

void ImguiManager::UnsubscribeInput()
{
    InputSystem* input = InputSystem::Peek();
    if (input == nullptr) {
        return;
    }
    input->LMouseDown.Unsubscribe(inputIds.lDown);
    input->LMouseUp.Unsubscribe(inputIds.lUp);
    input->RMouseDown.Unsubscribe(inputIds.rDown);
    input->RMouseUp.Unsubscribe(inputIds.rUp);
    input->KeyDown.Unsubscribe(inputIds.keyDown);
    input->KeyUp.Unsubscribe(inputIds.keyUp);
    input->Char.Unsubscribe(inputIds.character);
    input->MouseWheel.Unsubscribe(inputIds.wheel);
}

bool ImguiManager::Init()
{
    // A context that exists already is kept. Settings, style and key map are stored in the
    // context, so they can only be applied after this.
    if (ImGui::GetCurrentContext() == nullptr) {
        ImGui::CreateContext();
    }
    ImGuiIO& io = ImGui::GetIO();
    // The window layout is the player's, beside the settings; ImGui keeps
    // the pointers, so the strings live as long as the program.
    static std::string layout;
    static std::string imguiLog;
    layout = LayoutPath();
    imguiLog = Paths::StateDir() + "imgui_log.txt";
    io.IniFilename = layout.c_str();
    io.LogFilename = imguiLog.c_str();
    ApplySettings(ReadEditorSettings(SettingsPath()));
    ApplyStyle();
    ApplyKeyMap();
    Log::Engine().info("ImGui successfully initialised.");
    return true;
}

void ImguiManager::ApplySettings(const EditorSettings& values)
{
    // Flags are added to those already set; none is cleared here.
    ImGui::GetIO().ConfigFlags |= values.ioConfigFlags;
    settings = values;
    // Can be called without a level editor; the values are kept in `settings` either way.
    if (levelEditor) {
        levelEditor->ApplySettings(values);
    }
}

// The renderer makes its OpenGL context after this system's Init, and the
// back-end needs one: it starts on the first frame that finds it.
bool ImguiManager::StartBackend()
{
    // The back-end fills this pointer when it starts, so it doubles as the sign that it is
    // running.
    if (ImGui::GetIO().BackendRendererUserData != nullptr) {
        return true;
    }
    const GraphicsEngine* graphics = GraphicsEngine::Peek();
    if (backendAttempted || graphics == nullptr || graphics->context == nullptr) {
        return false;
    }
    // Set before the attempt, so a failure is logged once and not tried again on each frame. No
    // ImGui frame is opened after that.
    backendAttempted = true;
    if (!ImGui_ImplOpenGL3_Init(glslVersion.c_str())) {
        Log::Engine().error("ImGui OpenGL back-end initialisation failed.");
        return false;
    }
    return true;
}

void ImguiManager::BeginFrame()
{
    // The handle is reached through a pointer, and both may be null. The context is tested first
    // because StartBackend reads its IO.
    if (ImGui::GetCurrentContext() == nullptr || windowHandle == nullptr || *windowHandle == nullptr ||
        !StartBackend()) {
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    const GameEngine* engine = GameEngine::GetInstance();
    const double last = std::min(engine->deltaTime, GameEngine::maxIntegratedTime);
    // ImGui needs a time step above zero, so a frame without measured time uses the fixed step.
    // The cap keeps a long stall from reaching ImGui as one huge step.
    io.DeltaTime = last > 0.0 ? static_cast<float>(last) : engine->fixedDeltaTimeF;
    const Rect client = GetClientRect(*windowHandle);
    io.DisplaySize = ImVec2(static_cast<float>(client.Width()), static_cast<float>(client.Height()));
    const Point cursor = ScreenToClient(*windowHandle, GetCursorPos());
    io.MousePos = ImVec2(static_cast<float>(cursor.x), static_cast<float>(cursor.y));

    // Has to come before NewFrame, which works out clicks and releases by comparing the button
    // states with those of the frame before.
    const bool doubleClick = ApplyButtonChanges(io);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    frameOpen = true;

    // Double-clicks are timed by the events, not by frames: at a few frames
    // a second ImGui's own timing misses them, or pairs slow clicks.
    if (io.MouseClicked[0]) {
        // NewFrame has just written its own click counts, so they are replaced after it and before
        // any window reads them.
        io.MouseClickedCount[0] = io.MouseClickedLastCount[0] = doubleClick ? 2 : 1;
        io.MouseDoubleClicked[0] = doubleClick;
    }
    if (doubleClick) {
        // Raised on the same test as ImGui's flag, so both agree on what a double-click is.
        InputSystem::GetInstance()->RaiseLMouseDoubleClick(0, 0, 0);
    }
    // Listeners draw their windows here, inside the open frame.
    EditorLists::GetInstance()->EditorDraw.Invoke();
    if (showDemoWindow) {
        ImGui::ShowDemoWindow(&showDemoWindow);
    }
}

void ImguiManager::BuildDrawData()
{
    // Render also ends the ImGui frame. `frameOpen` stays true, since DrawOverlay still has to
    // know that there is something to draw.
    if (frameOpen) {
        ImGui::Render();
    }
}

void ImguiManager::DrawOverlay()
{
    if (!frameOpen) {
        return;
    }
    // Null when Render has not run for this frame.
    if (ImDrawData* data = ImGui::GetDrawData()) {
        ImGui_ImplOpenGL3_RenderDrawData(data);
    }
}

void ImguiManager::FinishFrame()
{
    if (!frameOpen) {
        return;
    }
    // After Render this does nothing. If the renderer drew no frame, it closes the one left open,
    // so the next NewFrame is allowed.
    ImGui::EndFrame();
    frameOpen = false;
}

void ImguiManager::ShutdownBackend()
{
    // With no context left there is nothing to do, so a second call is harmless.
    if (ImGui::GetCurrentContext() == nullptr) {
        return;
    }
    // The back-end goes before the context, because its state hangs on the context's IO. It is
    // skipped when no frame ever started it.
    if (ImGui::GetIO().BackendRendererUserData != nullptr) {
        ImGui_ImplOpenGL3_Shutdown();
    }
    // From here on CurrentIO gives null, and input that still arrives is ignored.
    ImGui::DestroyContext();
}

}  // namespace Vantric
