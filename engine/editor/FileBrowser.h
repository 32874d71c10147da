#pragma once
// The program's own file dialog, drawn with ImGui: a folder listing (folders
// first, files filtered by extension), a path field, an overwrite prompt when
// saving, and cancel. `Run` shows it modally over the game window and
// returns only when the user has chosen or cancelled.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileDialog.h"

namespace Vantric {

class FileBrowser {
public:
    enum class State { Open, Chosen, Cancelled };

    FileBrowser(Platform::FileDialogKind kind, std::string defaultExtension, std::filesystem::path folder);

    // Shows the dialog in a nested frame loop of its own ImGui context until
    // the user chooses or cancels; nothing when there is no window to draw on.
    static std::optional<std::string> Run(Platform::FileDialogKind kind, const std::string& defaultExtension);

    // One frame of the dialog window.
    void Draw();
    // Lists `folder` (folders first, then files passing the filter).
    void Enter(const std::filesystem::path& folder);
    // Acts on the path field: enters a folder, or chooses a file (asking
    // before overwriting one when saving).
    void Accept();

    Platform::FileDialogKind kind;
    std::string extension;
    bool showAllFiles = false;
    std::filesystem::path folder;
    std::vector<std::filesystem::path> folders;
    std::vector<std::filesystem::path> files;
    std::string pathField;
    std::string message;
    bool confirmOverwrite = false;
    State state = State::Open;
    std::string chosen;

    // A file's extension in lower case, with its dot.
    static std::string LowerExtension(const std::filesystem::path& file);

    // Where the next dialog starts: the folder of the last choice.
    static inline std::filesystem::path lastFolder;
    // True while Run shows a dialog; the editor's viewport input rests.
    static inline bool running = false;

private:
    bool Passes(const std::filesystem::path& file) const;
    void Choose(const std::filesystem::path& file);
    void DrawListing();
    void DrawOverwritePrompt();

    bool focusPath = true;
};

}  // namespace Vantric
