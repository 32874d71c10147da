#pragma once
// Synchronous file dialogs: each call returns the chosen path, or nothing
// when the user cancels or no dialog is available. A desktop helper (zenity)
// is used when it is installed; tests script the answers instead.

#include <functional>
#include <optional>
#include <string>

namespace Vantric::Platform {

enum class FileDialogKind { Open, Save };

// Answers every dialog while set; an empty function restores the real one.
using FileDialogHook = std::function<std::optional<std::string>(FileDialogKind kind, const std::string& defaultExtension)>;
void SetFileDialogHook(FileDialogHook hook);

std::optional<std::string> OpenFileDialog();
// A chosen name without an extension gets `defaultExtension` (given without
// the dot), and the user confirms overwriting an existing file.
std::optional<std::string> SaveFileDialog(const std::string& defaultExtension);

}  // namespace Vantric::Platform
