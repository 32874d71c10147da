// Model files that end the whole process inside the importer (an assertion
// that aborts, an allocation of gigabytes) are tried in a child process
// first: the editor reports them and goes on, and the entity keeps its other
// components. The shipped models are known by their content hashes.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "EngineHarness.h"
#include "ResourceSandbox.h"
#include "core/Log.h"
#include "platform/ChildProcess.h"
#include "render/Model.h"
#include "render/ModelManager.h"
#include "scene/EditorLists.h"
#include "scene/SceneManager.h"
#include "script/SimpleDetectScript.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace fs = std::filesystem;

namespace {

const fs::path damaged = fs::path(VANTRIC_SOURCE_DIR) / "tests" / "fixtures" / "damaged-models";

class DamagedModels : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        sandbox.LinkGameFolders();
        harness = std::make_unique<EngineHarness>();
        ASSERT_TRUE(harness->initResult);
    }

    ResourceSandbox sandbox;
    std::unique_ptr<EngineHarness> harness;
};

}  // namespace

TEST_P(DamagedModels, AreRefusedWithAMessageAndTheEntityKeepsItsOtherComponents)
{
    const fs::path file = sandbox.Resources("Imported") / GetParam();
    fs::create_directories(file.parent_path());
    fs::copy_file(damaged / GetParam(), file);
    SceneManager* scenes = SceneManager::GetInstance();
    auto entity = scenes->CreateEntity("Crate", false);
    scenes->AddComponent("Transform", entity);
    scenes->AddComponent("SimpleDetectScript", entity);
    scenes->AddComponent("Model", entity);
    Log::ClearText();
    EditorLists::GetInstance()->statusText.clear();

    entity->GetComponent<Model>()->LoadModelType(file.string(), false);

    // The assertion ends any process that imports the file. The huge
    // allocation only ends one whose allocator refuses it (a sanitizer
    // build); elsewhere it fails inside the importer's trial and the file
    // may import: either way this process goes on.
    const bool loaded = entity->GetComponent<Model>()->loaded;
    if (std::string(GetParam()) == "importer-assertion.FBX") {
        EXPECT_FALSE(loaded);
    }
    EXPECT_TRUE(entity->HasComponent<SimpleDetectScript>());
    if (!loaded) {
        EXPECT_NE(Log::Text().find("was not imported"), std::string::npos) << Log::Text();
        EXPECT_NE(EditorLists::GetInstance()->statusText.find(GetParam()), std::string::npos)
            << EditorLists::GetInstance()->statusText;
    }
    harness->Pass(16);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DamagedModels,
                         ::testing::Values("importer-assertion.FBX", "importer-3gb-allocation.FBX"));

// An unknown but sound model passes the trial and is imported.
TEST(ModelProbe, AnUnknownSoundModelIsImportedAfterItsTrial)
{
    ResourceSandbox sandbox;
    sandbox.LinkGameFolders();
    EngineHarness harness;
    ASSERT_TRUE(harness.initResult);
    const fs::path file = sandbox.Resources("Imported/ball.obj");
    fs::create_directories(file.parent_path());
    fs::copy_file(fs::path(VANTRIC_SOURCE_DIR) / "Resources/Models/_Engine/sphere.obj", file);
    std::ofstream(file, std::ios::app) << "# a copy, so unknown\n";
    ModelManager* models = ModelManager::GetInstance();
    EXPECT_NE(models->ImportModel(file.string(), sandbox.Resources("Imported/").string()), nullptr);
}

// Every model the game ships is listed (tools/model_hashes.py), so the game
// never waits for a trial.
TEST(ModelProbe, TheShippedModelsListIsCurrent)
{
    std::set<std::string> listed;
    std::ifstream list(fs::path(VANTRIC_SOURCE_DIR) / "Resources/Models/shipped-models.txt");
    std::string line;
    while (std::getline(list, line)) {
        listed.insert(line);
    }
    const fs::path models = fs::path(VANTRIC_SOURCE_DIR) / "Resources/Models";
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(models)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (extension != ".fbx" && extension != ".obj") {
            continue;
        }
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx",
                      static_cast<unsigned long long>(ModelManager::ContentHash(ResourceSandbox::Read(entry.path()))));
        const std::string expected = std::string(hash) + " " + fs::relative(entry.path(), models).string();
        EXPECT_TRUE(listed.contains(expected)) << expected << ": run tools/model_hashes.py";
        ++count;
    }
    EXPECT_EQ(static_cast<std::size_t>(count), listed.size());
}

TEST(ChildProcess, ReportsExitCodesSignalsAndMemoryLimits)
{
    EXPECT_TRUE(Platform::RunInChild([] { return 0; }, 64 << 20, 5000).Succeeded());
    EXPECT_EQ(Platform::RunInChild([] { return 3; }, 64 << 20, 5000).exitCode, 3);
    EXPECT_EQ(Platform::RunInChild([] { std::abort(); return 0; }, 64 << 20, 5000).signal, SIGABRT);
    const Platform::ChildOutcome greedy = Platform::RunInChild(
        [] {
            volatile char* block = new char[std::size_t(3) << 30];
            block[0] = 1;
            return 0;
        },
        64 << 20, 10000);
    EXPECT_FALSE(greedy.Succeeded()) << greedy.Describe();
}
