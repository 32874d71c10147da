/*
 * Shows a modal open or save dialog by running a frame loop inside the caller's call, and gives
 * back the path that was chosen. The text in the path field is the one source of truth: picking a
 * file in the listing only fills it, and Accept reads it to decide between entering a folder,
 * reporting a problem, asking about an overwrite and choosing. Enter rebuilds the listing from
 * disk, so a change of folder or filter has to go through it. The loop goes on until the state
 * leaves Open or the engine stops, and the folder of a choice is kept for the next dialog.
 */
#include "editor/FileBrowser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

#include "imgui.h"
#include "backends/imgui_impl_opengl3.h"

#include "core/GameEngine.h"
#include "input/GameWindow.h"
#include "core/ResourceManager.h"
#include "render/GraphicsEngine.h"

namespace Vantric {

namespace fs = std::filesystem;

namespace {

constexpr float dialogWidth = 760.0f;
constexpr float dialogHeight = 500.0f;

fs::path StartFolder()
{
    // The error_code overloads report failure by value instead of throwing. The remembered folder
    // is tested again because it may have been deleted or unmounted since the last choice; then
    // the levels folder is tried, and last the working directory.
    std::error_code error;
    if (!FileBrowser::lastFolder.empty() && fs::is_directory(FileBrowser::lastFolder, error)) {
        return FileBrowser::lastFolder;
    }
    const fs::path levels = fs::absolute(ResourceManager::GetFolder(ResourceFolder::Levels), error);
    return fs::is_directory(levels, error) ? levels.lexically_normal() : fs::current_path(error);
}

// Draws a text field bound to a string; true when Enter was pressed in it.
bool PathField(const char* id, std::string& text, bool focus)
{
    // The string's copy writes no terminator, so the zero-filled buffer and the one byte held back
    // supply it. At most 1023 bytes of a path can be edited.
    std::array<char, 1024> buffer{};
    text.copy(buffer.data(), buffer.size() - 1);
    if (focus) {
        ImGui::SetKeyboardFocusHere();
    }
    const bool entered = ImGui::InputText(id, buffer.data(), buffer.size(), ImGuiInputTextFlags_EnterReturnsTrue);
    // Copied back on every frame, not just on Enter, so that the Open and Save buttons act on what
    // is in the field now.
    text = buffer.data();
    return entered;
}

}  // namespace

FileBrowser::FileBrowser(Platform::FileDialogKind kind, std::string defaultExtension, fs::path start)
    : kind(kind), extension(std::move(defaultExtension))
{
    // Set before Enter, which filters with it while reading the folder.
    showAllFiles = kind == Platform::FileDialogKind::Open && extension.empty();
    Enter(start);
}

std::string FileBrowser::LowerExtension(const fs::path& file)
{
    std::string text = file.extension().string();
    // The unsigned char matters: std::tolower is undefined for negative values, which bytes beyond
    // ASCII have where char is signed.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool FileBrowser::Passes(const fs::path& file) const
{
    // The wanted extension is put on a dummy name so that both sides go through the same lowering
    // and carry their dot: with "JSON", the file "Map.Json" compares ".json" with ".json" and
    // passes.
    return showAllFiles || extension.empty() || LowerExtension(file) == LowerExtension("file." + extension);
}

void FileBrowser::Enter(const fs::path& target)
{
    std::error_code error;
    // A copy is made before any member changes, because the caller may pass this object's own
    // folder. A target that is no folder leaves the old folder and listing in place, with a
    // message.
    const fs::path absolute = fs::absolute(target, error).lexically_normal();
    if (!fs::is_directory(absolute, error)) {
        message = "Not a folder: " + target.string();
        return;
    }
    folder = absolute;
    folders.clear();
    files.clear();
    // Stepping with increment(error) keeps a read failure from throwing; the listing then ends
    // with the entries read so far.
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        // A separate error code, so one entry whose kind can't be read doesn't end the loop. Such
        // an entry is treated as a file.
        std::error_code kindError;
        if (it->is_directory(kindError)) {
            folders.push_back(it->path());
        } else if (Passes(it->path())) {
            files.push_back(it->path());
        }
    }
    // Directory iteration has no defined order.
    std::ranges::sort(folders);
    std::ranges::sort(files);
    message.clear();
}

void FileBrowser::Choose(const fs::path& file)
{
    chosen = file.string();
    lastFolder = file.parent_path();
    state = State::Chosen;
}

void FileBrowser::Accept()
{
    if (pathField.empty()) {
        return;
    }
    fs::path path(pathField);
    if (path.is_relative()) {
        // A relative path counts from the folder on show, not the working directory: "a/../b.json"
        // in "/levels" becomes "/levels/b.json".
        path = folder / path;
    }
    path = path.lexically_normal();
    std::error_code error;
    // Tested before the extension is added, so when saving, typing the name of an existing folder
    // opens it.
    if (fs::is_directory(path, error)) {
        Enter(path);
        pathField.clear();
        return;
    }
    if (kind == Platform::FileDialogKind::Open) {
        if (!fs::is_regular_file(path, error)) {
            message = "No such file: " + path.string();
            return;
        }
        Choose(path);
        return;
    }
    if (!extension.empty() && path.extension().empty()) {
        // The += joins without a separator, so "level1" with "json" becomes "level1.json". A name
        // that has an extension already, such as "level1.txt", keeps it.
        path += "." + extension;
    }
    if (!fs::is_directory(path.parent_path(), error)) {
        message = "No such folder: " + path.parent_path().string();
        return;
    }
    // Saving over a file takes two calls: the first stores the completed path and raises the flag,
    // which swaps the buttons for the prompt, and the second passes this test.
    if (fs::exists(path, error) && !confirmOverwrite) {
        pathField = path.string();
        confirmOverwrite = true;
        return;
    }
    Choose(path);
}

void FileBrowser::DrawListing()
{
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::BeginChild("Listing", ImVec2(0.0f, -ImGui::GetFrameHeightWithSpacing() * 3.0f), true);
    // The folder change waits until the loops are done, since Enter clears the very list being
    // walked.
    std::optional<fs::path> enter;
    // A root's parent path is the root itself, so having a parent isn't enough to tell that there
    // is a way up.
    if (folder.has_parent_path() && folder != folder.root_path() && ImGui::Selectable("[..]")) {
        enter = folder.parent_path();
    }
    for (const fs::path& sub : folders) {
        if (ImGui::Selectable(("[" + sub.filename().string() + "]").c_str())) {
            enter = sub;
        }
    }
    for (const fs::path& file : files) {
        const std::string label = file.filename().string();
        const bool selected = pathField == file.string();
        if (ImGui::Selectable(label.c_str(), selected, ImGuiSelectableFlags_AllowDoubleClick)) {
            pathField = file.string();
            // A newly picked file withdraws the question put for the former path, so Accept asks
            // afresh.
            confirmOverwrite = false;
            if (io.MouseDoubleClicked[0]) {
                Accept();
            }
        }
    }
    ImGui::EndChild();
    if (enter) {
        Enter(*enter);
    }
}

void FileBrowser::DrawOverwritePrompt()
{
    ImGui::TextColored(ImVec4(0.7f, 0.1f, 0.1f, 1.0f), "%s already exists. Overwrite it?",
                       fs::path(pathField).filename().string().c_str());
    if (ImGui::Button("Overwrite", ImVec2(100.0f, 0.0f))) {
        Accept();
    }
    ImGui::SameLine();
    if (ImGui::Button("Keep", ImVec2(100.0f, 0.0f))) {
        // Only the question goes; the dialog stays open with the path still in the field.
        confirmOverwrite = false;
    }
}

void FileBrowser::Draw()
{
    const bool saving = kind == Platform::FileDialogKind::Save;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The pivot of one half puts the window's middle on this point: in a 1280 by 720 viewport the
    // centre is (640, 360) and the corner lands at (260, 110).
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + viewport->Size.x * 0.5f, viewport->Pos.y + viewport->Size.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(dialogWidth, dialogHeight), ImGuiCond_Always);
    ImGui::Begin(saving ? "Save File" : "Open File", nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings);
    if (ImGui::Button("Up") && folder.has_parent_path()) {
        Enter(folder.parent_path());
    }
    ImGui::SameLine();
    ImGui::TextUnformatted(folder.string().c_str());
    DrawListing();

    ImGui::TextUnformatted("Path");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-1.0f);
    const bool entered = PathField("##Path", pathField, focusPath);
    // Asked for once; repeated each frame it would pull the focus back from everything else.
    focusPath = false;
    if (entered) {
        Accept();
        // Enter leaves the field; typing goes on in it while the dialog stays.
        focusPath = state == State::Open;
    }
    // While the question stands, Cancel and Escape are not looked at.
    if (confirmOverwrite) {
        DrawOverwritePrompt();
    } else {
        if (ImGui::Button(saving ? "Save" : "Open", ImVec2(100.0f, 0.0f))) {
            Accept();
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel", ImVec2(100.0f, 0.0f)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
            state = State::Cancelled;
        }
        ImGui::SameLine();
        if (!extension.empty() && ImGui::Checkbox("All files", &showAllFiles)) {
            // The filter is applied only while a folder is read, so a change of it needs a new
            // listing.
            Enter(folder);
        }
        if (!message.empty()) {
            ImGui::SameLine();
            ImGui::TextColored(ImVec4(0.7f, 0.1f, 0.1f, 1.0f), "%s", message.c_str());
        }
    }
    ImGui::End();
}

std::optional<std::string> FileBrowser::Run(Platform::FileDialogKind kind, const std::string& defaultExtension)
{
    GameEngine* engine = GameEngine::GetInstance();
    GraphicsEngine* graphics = GraphicsEngine::Peek();
    if (graphics == nullptr || graphics->context == nullptr || engine->windowHandle == nullptr ||
        *engine->windowHandle == nullptr) {
        return std::nullopt;
    }
    // The caller may be in the middle of an ImGui frame, and a context can't begin a second one
    // inside it. The dialog's frames therefore run in a context of their own.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* own = ImGui::CreateContext();
    ImGui::SetCurrentContext(own);
    ImGuiIO& io = ImGui::GetIO();
    // Without file names this short-lived context neither loads nor overwrites the editor's saved
    // layout.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    if (previous != nullptr) {
        // Style and key map are read through the current context, hence the switch there and back;
        // `io` still refers to the dialog's own.
        ImGui::SetCurrentContext(previous);
        const ImGuiStyle style = ImGui::GetStyle();
        std::array<int, ImGuiKey_COUNT> keyMap{};
        std::copy(std::begin(ImGui::GetIO().KeyMap), std::end(ImGui::GetIO().KeyMap), keyMap.begin());
        ImGui::SetCurrentContext(own);
        ImGui::GetStyle() = style;
        std::ranges::copy(keyMap, std::begin(io.KeyMap));
    }
    // The back-end keeps its state in the current context's IO, so the new context needs its own
    // start.
    ImGui_ImplOpenGL3_Init("#version 150");

    FileBrowser browser(kind, defaultExtension, StartFolder());
    running = true;
    Platform::WPARAM lastWParam = 0;
    std::uint32_t lastTime = Platform::TimeGetTime();
    // When the engine stops first, the state is still Open and the result is empty, as after a
    // cancel.
    while (browser.state == State::Open && engine->running) {
        GameWindow::PumpMessages(lastWParam);
        const Platform::Rect client = Platform::GetClientRect(*engine->windowHandle);
        io.DisplaySize = ImVec2(static_cast<float>(client.Width()), static_cast<float>(client.Height()));
        const Platform::Point cursor = Platform::ScreenToClient(*engine->windowHandle, Platform::GetCursorPos());
        io.MousePos = ImVec2(static_cast<float>(cursor.x), static_cast<float>(cursor.y));
        const std::uint32_t now = Platform::TimeGetTime();
        // ImGui needs a time step above zero: two frames in one millisecond count as 0.001 s, and
        // a stall of 200 ms as 0.05 s.
        io.DeltaTime = std::clamp(static_cast<float>(now - lastTime) / 1000.0f, 0.001f, 0.05f);
        lastTime = now;

        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        browser.Draw();
        ImGui::Render();
        graphics->PresentAlone([] { ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData()); });
    }
    running = false;
    // The back-end must go while its context is still current and alive; only then is the context
    // destroyed and the former one restored.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(own);
    ImGui::SetCurrentContext(previous);
    if (previous != nullptr) {
        // Keys and buttons released while the dialog had them stay down otherwise.
        ImGuiIO& restored = ImGui::GetIO();
        std::ranges::fill(restored.KeysDown, false);
        std::ranges::fill(restored.MouseDown, false);
    }
    if (browser.state != State::Chosen) {
        return std::nullopt;
    }
    return browser.chosen;
}

}  // namespace Vantric
