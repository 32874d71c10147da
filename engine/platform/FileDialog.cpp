/*
 * Answers open and save requests from one of three sources: the test hook, the provided dialog or
 * the zenity helper. Answerer picks between the first two, and a null result sends the request to
 * RunHelper, which blocks until the helper exits. Save answers from each source pass through
 * WithDefaultExtension.
 */
#include "platform/FileDialog.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace Vantric::Platform {

namespace {

FileDialogHook& Hook()
{
    // Built at the first call, so it can be set even during static initialization; the setter
    // assigns through the returned reference.
    static FileDialogHook hook;
    return hook;
}

FileDialogHook& Provider()
{
    static FileDialogHook provider;
    return provider;
}

// The test hook, else the provided dialog unless the desktop helper is asked for.
const FileDialogHook* Answerer()
{
    if (Hook()) {
        return &Hook();
    }
    // Presence alone counts: a variable set to an empty value also selects the helper.
    if (Provider() && std::getenv("VANTRIC_ZENITY") == nullptr) {
        return &Provider();
    }
    return nullptr;
}

// Runs the helper with a fixed argument vector and returns the first line of
// its output when it exits successfully.
std::optional<std::string> RunHelper(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        // These pointers refer into `arguments`, which must stay unchanged until the spawn has
        // returned.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order added, so the write end becomes standard output
    // before the pipe's own descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, read would not report the end of the output and the loop
    // below would not finish.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }

    std::string output;
    char buffer[512];
    // Drains the pipe before waiting for the child: a helper blocked on a full pipe could not
    // exit. An interrupted read is retried.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // zenity exits with a non-zero status when the user cancels, so cancelling and failing both
    // give no path.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    output = output.substr(0, output.find('\n'));
    if (output.empty()) {
        return std::nullopt;
    }
    return output;
}

std::string WithDefaultExtension(std::string path, const std::string& defaultExtension)
{
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.find_last_of('.');
    // A dot counts only after the last separator: with "txt" as default, "/maps.old/level" becomes
    // "/maps.old/level.txt", while "/maps/level.v2" stays as it is.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (!defaultExtension.empty() && !hasExtension) {
        path += "." + defaultExtension;
    }
    return path;
}

}  // namespace

void SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

void SetFileDialogProvider(FileDialogHook provider) { Provider() = std::move(provider); }

std::optional<std::string> OpenFileDialog()
{
    if (const FileDialogHook* answer = Answerer()) {
        return (*answer)(FileDialogKind::Open, {});
    }
    return RunHelper({"zenity", "--file-selection"});
}

std::optional<std::string> SaveFileDialog(const std::string& defaultExtension)
{
    const FileDialogHook* answer = Answerer();
    std::optional<std::string> chosen = answer != nullptr ? (*answer)(FileDialogKind::Save, defaultExtension)
                                                          : RunHelper({"zenity", "--file-selection", "--save",
                                                                       "--confirm-overwrite"});
    if (!chosen) {
        return std::nullopt;
    }
    return WithDefaultExtension(*chosen, defaultExtension);
}

}  // namespace Vantric::Platform
