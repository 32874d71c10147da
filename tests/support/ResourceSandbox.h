#pragma once
// A throw-away resource tree for tests that read or write files through the
// engine's folders: <temp>/Resources/ holds a copy of tests/fixtures/Resources
// and is the data folder ($MIREWICK_DATA) while the sandbox lives, the
// player's folders are <temp>/config, state and data ($XDG_*_HOME), and the
// working directory is <temp>/run, so nothing the engine writes lands
// elsewhere.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/GameEngine.h"
#include "core/Log.h"
#include "core/SingletonMem.h"
#include "platform/Paths.h"

namespace Vantric::Testing {

class ResourceSandbox {
public:
    explicit ResourceSandbox(const std::string& title = "Mirewick")
        : previous(std::filesystem::current_path()),
          root(std::filesystem::temp_directory_path() / ("vantric_sandbox_" + std::to_string(::getpid())))
    {
        namespace fs = std::filesystem;
        fs::remove_all(root);
        fs::create_directories(root / "run");
        fs::copy(fs::path(VANTRIC_SOURCE_DIR) / "tests" / "fixtures" / "Resources", root / "Resources",
                 fs::copy_options::recursive);
        fs::current_path(root / "run");
        // The data and the player's folders (settings, logs, saves).
        for (const auto& [variable, folder] : Variables()) {
            if (const char* value = std::getenv(variable)) {
                previousValues[variable] = value;
            }
            ::setenv(variable, (root / folder).c_str(), 1);
        }
        GameEngine::gameTitle = title;
        Log::Enable(true);
        Log::ClearText();
    }

    ~ResourceSandbox()
    {
        DestroySingletons();
        Log::Enable(false);
        for (const auto& [variable, folder] : Variables()) {
            auto it = previousValues.find(variable);
            it != previousValues.end() ? void(::setenv(variable, it->second.c_str(), 1)) : void(::unsetenv(variable));
        }
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }

    // Links every folder of the game's own Resources that the sandbox lacks
    // (shaders, pictures, models, fonts), for tests that start the engine.
    void LinkGameFolders() const
    {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(fs::path(VANTRIC_SOURCE_DIR) / "Resources")) {
            const fs::path link = root / "Resources" / entry.path().filename();
            if (!fs::exists(link)) {
                fs::create_directory_symlink(entry.path(), link);
            }
        }
    }

    // The game's own tree instead of the fixtures: scenes, pictures, models
    // and sounds linked, the configuration copied so that the game's writes
    // stay in the sandbox.
    void UseGameTree() const
    {
        namespace fs = std::filesystem;
        for (const char* folder : {"Levels", "Objects", "Prefabs", "Data"}) {
            fs::remove_all(root / "Resources" / folder);
        }
        fs::copy(fs::path(VANTRIC_SOURCE_DIR) / "Resources" / "Data", root / "Resources" / "Data",
                 fs::copy_options::recursive);
        LinkGameFolders();
    }

    // The player's settings file of the sandbox.
    std::filesystem::path SettingsFile() const { return root / "config" / "mirewick" / "settings.json"; }

    // A writable copy of one of the game's scenes (its scene file, object
    // and prefab folders) and of its data folder; the other game folders are
    // linked. A width and height replace the copied configuration's window
    // size.
    void CopyGameScene(const std::string& scene, int width = 0, int height = 0) const
    {
        namespace fs = std::filesystem;
        const fs::path game = fs::path(VANTRIC_SOURCE_DIR) / "Resources";
        const auto copy = [&](const std::string& relative) {
            if (fs::exists(game / relative)) {
                fs::create_directories((root / "Resources" / relative).parent_path());
                fs::copy(game / relative, root / "Resources" / relative,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            }
        };
        copy("Levels/Mirewick/" + scene + ".json");
        copy("Objects/Mirewick/" + scene);
        copy("Prefabs/Mirewick/" + scene);
        copy("Data");
        if (width > 0 && height > 0) {
            UseWindowSize(width, height);
        }
        LinkGameFolders();
    }

    // The configuration of the sandbox's game: a window of that size, not
    // fullscreen, on the game's 1600 x 900 reference.
    void UseWindowSize(int width, int height) const { WriteWindowSize(root / "Resources", width, height); }
    // The same configuration in the data folder `resources`.
    static void WriteWindowSize(const std::filesystem::path& resources, int width, int height)
    {
        Write(resources / "Data/config.json",
              R"({"Width":)" + std::to_string(width) + R"(,"Height":)" + std::to_string(height) +
                  R"(,"RefWidth":1600,"RefHeight":900,"Fullscreen":false,"TargetFPS":60,)"
              R"("LoadPackagedData":false,"Title":"Mirewick"})");
    }

    // A path under the sandbox's Resources folder.
    std::filesystem::path Resources(const std::string& relative = {}) const { return root / "Resources" / relative; }

    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static void Write(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    static std::map<const char*, const char*> Variables()
    {
        return {{Paths::dataVariable, "Resources"},
                {"XDG_CONFIG_HOME", "config"},
                {"XDG_STATE_HOME", "state"},
                {"XDG_DATA_HOME", "data"}};
    }

    std::filesystem::path previous;
    std::filesystem::path root;
    std::map<const char*, std::string> previousValues;
};

}  // namespace Vantric::Testing
