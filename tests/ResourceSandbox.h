#pragma once
// A throw-away resource tree for tests that read or write files through the
// engine's folders: <temp>/Resources/ holds a copy of tests/fixtures/Resources
// and the working directory is <temp>/run, so "../Resources/" resolves there.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/GameEngine.h"
#include "core/Log.h"
#include "core/SingletonMem.h"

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
        GameEngine::gameTitle = title;
        Log::Enable(true);
        Log::ClearText();
    }

    ~ResourceSandbox()
    {
        DestroySingletons();
        Log::Enable(false);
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
            Write(root / "Resources/Data/config.json",
                  R"({"Width":)" + std::to_string(width) + R"(,"Height":)" + std::to_string(height) +
                      R"(,"RefWidth":1600,"RefHeight":900,"Fullscreen":false,"TargetFPS":60,)"
                  R"("LoadPackagedData":false,"Title":"Mirewick"})");
        }
        LinkGameFolders();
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
    std::filesystem::path previous;
    std::filesystem::path root;
};

}  // namespace Vantric::Testing
