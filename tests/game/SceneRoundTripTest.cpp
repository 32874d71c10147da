/*
 * Copies the game's levels, objects and prefabs into a sandbox, loads each scene through the
 * engine, saves it over itself and compares the folders before and after. Snapshot reads the files
 * into a map keyed by relative path, and ScenesUnder finds the levels to visit. The first snapshot
 * must be taken after the sandbox is filled and before the first save. The game's own resource
 * folders are a source for copying, while the saves go to paths inside the sandbox.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "ResourceSandbox.h"
#include "ScriptRegistry.h"
#include "scene/SceneManager.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace fs = std::filesystem;

namespace {

const char* const savedFolders[] = {"Levels", "Objects", "Prefabs"};

// Every file under the sandbox's scene, object and prefab folders, by path.
std::map<fs::path, std::string> Snapshot(const ResourceSandbox& sandbox)
{
    std::map<fs::path, std::string> files;
    for (const char* folder : savedFolders) {
        const fs::path root = sandbox.Resources(folder);
        // A game may not have all three folders yet, and the directory iterator throws on a
        // missing one.
        if (!fs::exists(root)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) {
                files[fs::relative(entry.path(), sandbox.Resources())] = ResourceSandbox::Read(entry.path());
            }
        }
    }
    return files;
}

std::vector<fs::path> ScenesUnder(const fs::path& folder)
{
    std::vector<fs::path> scenes;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            scenes.push_back(entry.path());
        }
    }
    return scenes;
}

}  // namespace

// Loading and saving a scene without edits writes back every scene, object
// and prefab file byte for byte.
TEST(SceneRoundTrip, EveryLevelSavesBackUnchanged)
{
    ResourceSandbox sandbox;
    const fs::path game = fs::path(VANTRIC_SOURCE_DIR) / "Resources";
    for (const char* folder : savedFolders) {
        // Emptying the folder first avoids a clash, since fs::copy without an overwrite option
        // fails on a file that already exists.
        fs::remove_all(sandbox.Resources(folder));
        if (fs::exists(game / folder)) {
            fs::copy(game / folder, sandbox.Resources(folder), fs::copy_options::recursive);
        }
    }
    // A small scene in the engine's own format, so the test has a scene to
    // check before the game's levels exist.
    const fs::path yard = fs::path(VANTRIC_SOURCE_DIR) / "tests" / "fixtures" / "EditorYard";
    // This has to follow the loop above, which would delete the fixture files along with the
    // folders.
    fs::create_directories(sandbox.Resources("Levels/EditorTest"));
    fs::create_directories(sandbox.Resources("Objects/Mirewick/Yard"));
    fs::copy(yard / "Yard.json", sandbox.Resources("Levels/EditorTest/Yard.json"));
    for (const char* object : {"Crate.json", "Barrel.json"}) {
        fs::copy(yard / object, sandbox.Resources("Objects/Mirewick/Yard") / object);
    }
    sandbox.LinkGameFolders();
    EngineHarness harness;
    ASSERT_TRUE(harness.initResult);
    SceneManager* scenes = SceneManager::GetInstance();
    for (const ScriptType& type : GameScriptTypes()) {
        type.registerWith(*scenes, type.name);
    }

    const std::vector<fs::path> levels = ScenesUnder(sandbox.Resources("Levels"));
    // An empty list would let the loop below pass without checking a single scene.
    ASSERT_FALSE(levels.empty());
    // One snapshot serves all levels, so a file shared by several scenes is also caught when a
    // later level's save changes it.
    const std::map<fs::path, std::string> before = Snapshot(sandbox);
    for (const fs::path& level : levels) {
        SCOPED_TRACE(level.string());
        scenes->LoadScene(level.string());
        ASSERT_TRUE(scenes->SaveScene(level.string()));
        // Prefabs are saved through a call of their own, so their files are rewritten too.
        for (const auto& entity : scenes->entities) {
            if (entity->isPrefab) {
                EXPECT_TRUE(scenes->SavePrefab(entity));
            }
        }
    }
    const std::map<fs::path, std::string> after = Snapshot(sandbox);
    for (const auto& [path, text] : after) {
        auto old = before.find(path);
        ASSERT_NE(old, before.end()) << "new file " << path;
        EXPECT_EQ(text, old->second) << path;
    }
    // The loop finds changed and new files but can't see a missing one. Once each path in after is
    // known to be in before, equal sizes mean that none was lost.
    EXPECT_EQ(after.size(), before.size());
}
