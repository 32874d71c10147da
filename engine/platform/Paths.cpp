/*
 * Builds the folder paths the program reads from and writes to. Data lookups run from
 * DataCandidates through DataRoot to DataPath, and the candidates come from the environment or the
 * executable's location. The per-user folders share UserFolder, which differs only in the variable
 * and fallback given. Folder results go through WithSlash, so callers can append a relative name
 * directly.
 */
#include "platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace Vantric::Paths {

namespace fs = std::filesystem;

namespace {

std::string WithSlash(const fs::path& path)
{
    // Resolves ".." by text, without following links: "/opt/bin/../share" becomes "/opt/share/".
    std::string text = path.lexically_normal().string();
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    return text;
}

std::string Home()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return home;
    }
    // Without an absolute HOME the user database is asked, and the temporary folder is the last
    // resort.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return fs::temp_directory_path().string();
}

// $variable/mirewick/ when the variable holds an absolute path (XDG base
// directories must be absolute; relative ones are ignored), else
// ~/fallback/mirewick/; created
// when missing.
std::string UserFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    const fs::path base = value != nullptr && value[0] == '/' ? fs::path(value) : fs::path(Home()) / fallback;
    const fs::path folder = base / appFolder;
    std::error_code error;
    // A failure does not throw; the path is returned regardless, and the caller notices when it
    // opens a file there.
    fs::create_directories(folder, error);
    return WithSlash(folder);
}

}  // namespace

std::string ExecutableDir()
{
    std::error_code error;
    // The kernel's link names the running executable whatever the working directory or argv[0] is.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) {
        return WithSlash(fs::current_path(error));
    }
    return WithSlash(self.parent_path());
}

std::vector<std::string> DataCandidates()
{
    if (const char* chosen = std::getenv(dataVariable); chosen != nullptr && chosen[0] != '\0') {
        // A relative folder is taken from the working directory the first
        // time it is seen, so a later change of directory does not move it.
        static std::mutex guard;
        static std::string seen;
        static std::string absolute;
        // Guards both strings; the returned vector copies `absolute` before the lock is released.
        // A changed variable is resolved afresh.
        const std::lock_guard lock(guard);
        if (seen != chosen) {
            std::error_code error;
            seen = chosen;
            absolute = WithSlash(fs::absolute(chosen, error));
        }
        return {absolute};
    }
    const fs::path exe = ExecutableDir();
    // For an executable in /opt/bin/ these are /opt/Resources/ and /opt/share/mirewick/.
    return {WithSlash(exe / ".." / "Resources"), WithSlash(exe / ".." / "share" / appFolder)};
}

std::string DataRoot()
{
    // Searched again at each call, so a folder that appears later is found; a folder that cannot
    // be examined counts as not holding Data/.
    for (const std::string& folder : DataCandidates()) {
        std::error_code error;
        if (fs::is_directory(fs::path(folder) / "Data", error)) {
            return folder;
        }
    }
    return {};
}

std::string DataPath(const std::string& relative) { return DataRoot() + relative; }

std::string MissingDataMessage()
{
    std::string message = "the game data (a folder holding Data/) was not found. Folders tried:";
    for (const std::string& folder : DataCandidates()) {
        message += "\n  " + folder;
    }
    message += "\nSet ";
    message += dataVariable;
    message += " to the folder that holds Data/, Levels/, Textures/ and the rest.";
    return message;
}

std::string ConfigDir() { return UserFolder("XDG_CONFIG_HOME", ".config"); }

std::string StateDir() { return UserFolder("XDG_STATE_HOME", ".local/state"); }

std::string UserDataDir() { return UserFolder("XDG_DATA_HOME", ".local/share"); }

}  // namespace Vantric::Paths
