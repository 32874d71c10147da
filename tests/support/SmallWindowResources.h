#pragma once
// Runs the game on a temporary data folder ($MIREWICK_DATA) holding a copy
// of the repository's scenes and data and links to its other Resources/
// folders (pictures, models, sounds, shaders), with a small window so a
// long game renders quickly; the working directory is a folder beside it,
// and the player's saved games go into a data folder beside it too
// ($XDG_DATA_HOME).

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ResourceSandbox.h"

class SmallWindowResources {
public:
    explicit SmallWindowResources(int width = 320, int height = 180) : previous(std::filesystem::current_path())
    {
        namespace fs = std::filesystem;
        const fs::path source = fs::path(VANTRIC_SOURCE_DIR) / "Resources";
        root = fs::temp_directory_path() / ("mirewick_game_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "run");
        for (const auto& entry : fs::directory_iterator(source)) {
            const fs::path target = root / "Resources" / entry.path().filename();
            if (Writable(entry.path().filename())) {
                fs::copy(entry.path(), target, fs::copy_options::recursive);
            } else {
                fs::create_directories(target.parent_path());
                fs::create_directory_symlink(entry.path(), target);
            }
        }
        Vantric::Testing::ResourceSandbox::WriteWindowSize(root / "Resources", width, height);
        fs::current_path(root / "run");
        ::setenv("MIREWICK_DATA", (root / "Resources").c_str(), 1);
        if (const char* data = std::getenv("XDG_DATA_HOME")) {
            previousData = data;
        }
        ::setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
    }
    ~SmallWindowResources()
    {
        ::unsetenv("MIREWICK_DATA");
        previousData.empty() ? void(::unsetenv("XDG_DATA_HOME"))
                             : void(::setenv("XDG_DATA_HOME", previousData.c_str(), 1));
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }

    // The player's data folder the game is run with.
    std::filesystem::path DataHome() const { return root / "data"; }

private:
    // The folders a game run or an editor save may write: copied, so the
    // repository's scenes stay as they are while other tests read them.
    static bool Writable(const std::filesystem::path& folder)
    {
        return folder == "Data" || folder == "Levels" || folder == "Objects" || folder == "Prefabs";
    }

    std::filesystem::path previous;
    std::string previousData;
    std::filesystem::path root;
};
