#pragma once
// Runs the game on a temporary data folder ($MIREWICK_DATA) whose folders
// link to the repository's Resources/, with a small window so a long game
// renders quickly; the working directory is a folder beside it, and the
// player's saved games go into a data folder beside it too ($XDG_DATA_HOME).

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
        fs::create_directories(root / "Resources" / "Data");
        for (const auto& entry : fs::directory_iterator(source)) {
            if (entry.path().filename() != "Data") {
                fs::create_directory_symlink(entry.path(), root / "Resources" / entry.path().filename());
            }
        }
        for (const auto& entry : fs::directory_iterator(source / "Data")) {
            fs::copy(entry.path(), root / "Resources" / "Data" / entry.path().filename());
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
    std::filesystem::path previous;
    std::string previousData;
    std::filesystem::path root;
};
