#pragma once
// Synchronous file dialogs: each call returns the chosen path, or nothing
// when the user cancels or no dialog is available. The program's own dialog,
// when one is provided, answers; with VANTRIC_ZENITY set in the environment,
// or without a provided dialog, the desktop helper (zenity) is used when it
// is installed. Tests script the answers instead.

#include <functional>
#include <optional>
#include <string>

namespace Vantric::Platform {

enum class FileDialogKind { Open, Save };

// Answers every dialog while set; an empty function restores the real one.
using FileDialogHook = std::function<std::optional<std::string>(FileDialogKind kind, const std::string& defaultExtension)>;
void SetFileDialogHook(FileDialogHook hook);
// The program's own dialog; an empty function removes it.
void SetFileDialogProvider(FileDialogHook provider);

std::optional<std::string> OpenFileDialog();
// A chosen name without an extension gets `defaultExtension` (given without
// the dot), and the user confirms overwriting an existing file.
std::optional<std::string> SaveFileDialog(const std::string& defaultExtension);

}  // namespace Vantric::Platform
