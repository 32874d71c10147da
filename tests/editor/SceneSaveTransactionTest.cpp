/*
 * Recreates on disk the states an interrupted scene save can leave, then loads the scene and
 * checks that it is wholly the old or wholly the new one. A save stages the object files, commits
 * the scene file and then swaps the object folders, and the tests stop between these steps by
 * calling only some of them or by placing files by hand. Loading is what finishes or discards an
 * interrupted save, so LoadedSave has to run before ExpectNoLeftovers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ResourceSandbox.h"
#include "core/JSONFile.h"
#include "core/JSONWriter.h"
#include "core/ResourceManager.h"
#include "scene/SceneManager.h"
#include "scene/SceneSaveTransaction.h"
#include "scene/Transform.h"

using namespace Vantric;
using Vantric::Testing::ResourceSandbox;
namespace fs = std::filesystem;

namespace {

// A save cut short after each of its steps, as a killed process leaves it,
// must load as the old scene or the new one, never a mix.
class SceneSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResourceManager::GetInstance();
        scenes = SceneManager::GetInstance();
        scenes->Init();
        scenePath = ResourceManager::GetFolder(11) + "Forest.json";
        objectFolder = ResourceManager::GetFolder(13) + "Forest";
        scenes->LoadScene(scenePath);
        // Saving once puts the scene into the writer's own number format, which NewScene relies on
        // when it searches the text.
        ASSERT_TRUE(scenes->SaveCurrentScene());
        oldScene = ResourceSandbox::Read(scenePath);
    }

    static std::shared_ptr<JSONWriter> Text(const std::string& text)
    {
        auto writer = CreateJSONWriter();
        ParseJSONString(text)->document.Accept(**writer);
        return writer;
    }

    // The new save: Tree_2 moves to x = 20 and gets a detection key.
    std::shared_ptr<JSONWriter> NewScene() const
    {
        std::string scene = oldScene;
        // Replaces the first "[2.0," in the saved text, which must be the x of Tree_2. If the text
        // is not found, replace throws std::out_of_range.
        scene.replace(scene.find("[2.0,"), 5, "[20.0,");
        return Text(scene);
    }
    static std::vector<SceneSaveTransaction::ObjectFile> NewObjects()
    {
        return {{"Tree_2.json", Text(R"({"Components":[{"Name":"SimpleDetectScript","DetectionKey":99}]})")}};
    }

    // Loads the scene and tells which save it shows.
    std::string LoadedSave()
    {
        scenes->LoadScene(scenePath);
        const float x = scenes->FindEntity("Tree_2")->GetComponent<Transform>()->position.x;
        // Read after the load, because loading may have just put another object folder in place.
        const std::string object = ResourceSandbox::Read(objectFolder + "/Tree_2.json");
        const bool newObject = object.find("99") != std::string::npos;
        // Comparing floats exactly works here because 2 and 20 have exact float values.
        if (x == 20.0f && newObject) {
            return "new";
        }
        if (x == 2.0f && !newObject) {
            return "old";
        }
        // Reached when the scene file and the object file disagree, for example x = 20 without the
        // new key.
        return "mix";
    }

    void ExpectNoLeftovers() const
    {
        EXPECT_FALSE(fs::exists(objectFolder + ".new"));
        EXPECT_FALSE(fs::exists(objectFolder + ".old"));
        EXPECT_FALSE(fs::exists(scenePath + ".tmp"));
        for (const auto& entry : fs::directory_iterator(objectFolder)) {
            // "Tree.json.tmp" has the extension ".tmp" and is caught here, as is a name starting
            // with a dot.
            EXPECT_EQ(entry.path().filename().string().front() == '.' || entry.path().extension() == ".tmp", false)
                << entry.path();
        }
    }

    ResourceSandbox sandbox;
    SceneManager* scenes = nullptr;
    std::string scenePath;
    std::string objectFolder;
    std::string oldScene;
};

}  // namespace

TEST_F(SceneSave, CutAfterStagingLeavesTheOldScene)
{
    SceneSaveTransaction save(scenePath, objectFolder);
    // Without a Commit the scene file is still the old one, so the load must drop the staged
    // objects.
    ASSERT_TRUE(save.Stage(NewScene(), NewObjects()));
    ResourceSandbox::Write(objectFolder + "/Tree.json.tmp", "half");
    ResourceSandbox::Write(scenePath + ".tmp", "half");
    EXPECT_EQ(LoadedSave(), "old");
    ExpectNoLeftovers();
}

TEST_F(SceneSave, CutAfterTheSceneFileLeavesTheNewScene)
{
    SceneSaveTransaction save(scenePath, objectFolder);
    ASSERT_TRUE(save.Stage(NewScene(), NewObjects()));
    // Commit leaves the object folder unswapped, so the load has to bring in the staged
    // Tree_2.json.
    ASSERT_TRUE(save.Commit(NewScene()));
    EXPECT_EQ(LoadedSave(), "new");
    ExpectNoLeftovers();
    EXPECT_TRUE(fs::exists(objectFolder + "/Tree.json")) << "files the save did not write are kept";
    EXPECT_TRUE(fs::exists(objectFolder + "/Tree_3.json"));
}

TEST_F(SceneSave, CutBetweenTheFolderSwapsLeavesTheNewScene)
{
    SceneSaveTransaction save(scenePath, objectFolder);
    ASSERT_TRUE(save.Stage(NewScene(), NewObjects()));
    ASSERT_TRUE(save.Commit(NewScene()));
    // Now no folder has the real name: the old objects are in the retired folder and the new ones
    // still in the staged one.
    fs::rename(objectFolder, save.RetiredFolder());
    EXPECT_EQ(LoadedSave(), "new");
    ExpectNoLeftovers();
}

TEST_F(SceneSave, CutWhileStagingLeavesTheOldSceneAndTheNextSaveIsWhole)
{
    SceneSaveTransaction save(scenePath, objectFolder);
    fs::create_directories(save.StagedFolder());
    // The JSON breaks off in the middle, as if the process had stopped while writing this file.
    ResourceSandbox::Write(save.StagedFolder() + "/Tree_2.json", R"({"Components":[)");
    EXPECT_EQ(LoadedSave(), "old");
    ExpectNoLeftovers();
    // A complete save must work after the recovery, with nothing of the broken staging left in its
    // result.
    ASSERT_TRUE(SceneSaveTransaction(scenePath, objectFolder).Save(NewScene(), NewObjects()));
    EXPECT_EQ(LoadedSave(), "new");
    ExpectNoLeftovers();
}
