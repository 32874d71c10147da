// The level editor on the game's own scene, in a sandbox copy: play and
// return (F5) with every game script running, and what Save writes before
// and after. Run in the sanitizer build, a use of freed memory ends the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "EngineHarness.h"
#include "ResourceSandbox.h"
#include "SampleState.h"
#include "core/GameStateManager.h"
#include "editor/ImguiManager.h"
#include "editor/LevelEditor.h"
#include "platform/PlatformWindow.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "render/Mesh2D.h"
#include "render/Model.h"
#include "scene/Entity.h"
#include "scene/PlayMode.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace fs = std::filesystem;

namespace {

constexpr unsigned vkF5 = 116;

// Every file under `folder` by its path relative to it, with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = ResourceSandbox::Read(entry.path());
        }
    }
    return files;
}

// The keys of the files whose bytes differ, or that only one side has.
std::vector<std::string> Differences(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b)
{
    std::vector<std::string> differ;
    for (const auto& [name, bytes] : a) {
        auto other = b.find(name);
        if (other == b.end() || other->second != bytes) {
            differ.push_back(name);
        }
    }
    for (const auto& [name, bytes] : b) {
        if (!a.contains(name)) {
            differ.push_back(name);
        }
    }
    return differ;
}

std::vector<std::string> EntityNames()
{
    std::vector<std::string> names;
    for (const auto& entity : SceneManager::GetInstance()->entities) {
        names.push_back(entity->name);
    }
    return names;
}

class EditorGameScene : public ::testing::Test {
protected:
    void Start(int width, int height)
    {
        sandbox.CopyGameScene("sceneGamenew", width, height);
        SampleState::GetInstance()->world.settings.tutorial = true;
        SampleState::GetInstance()->world.settings.hardMode = false;
        GameStateManager::initialState = SampleState::GetInstance();
        harness = std::make_unique<EngineHarness>();
        ASSERT_TRUE(harness->initResult);
        editor = ImguiManager::GetInstance()->levelEditor.get();
        editor->StartEditing(Scene("sceneGamenew").string());
        Frames(3);
        ASSERT_TRUE(PlayMode::GetInstance()->editMode);
        ASSERT_TRUE(SceneManager::GetInstance()->FindEntity("Game Manager"));
    }

    void TearDown() override
    {
        harness.reset();
        GameStateManager::initialState = nullptr;
    }

    fs::path Scene(const std::string& name) const { return sandbox.Resources("Levels/Mirewick/" + name + ".json"); }

    // The scene file, its object files and its prefab files.
    std::map<std::string, std::string> Saved(const std::string& name) const
    {
        std::map<std::string, std::string> files;
        files["scene"] = ResourceSandbox::Read(Scene(name));
        for (const auto& [file, bytes] : Files(sandbox.Resources("Objects/Mirewick/" + name))) {
            files["Objects/" + file] = bytes;
        }
        for (const auto& [file, bytes] : Files(sandbox.Resources("Prefabs/Mirewick/" + name))) {
            files["Prefabs/" + file] = bytes;
        }
        return files;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            harness->Pass(50);
        }
    }

    void PressF5()
    {
        harness->Post(Platform::WM_KEYDOWN, vkF5, 0);
        harness->Post(Platform::WM_KEYUP, vkF5, 0xC0000000);
        harness->Pass(50);
    }

    ResourceSandbox sandbox;
    std::unique_ptr<EngineHarness> harness;
    LevelEditor* editor = nullptr;
};

}  // namespace

// Game Manager's scripts hold handles to it and to entities whose scripts
// hold it: the play scene must be gone, not kept alive, once F5 returns.
TEST_F(EditorGameScene, TenPlayAndReturnRoundTripsFreeEveryPlaySceneEntity)
{
    Start(320, 180);
    SceneManager* scenes = SceneManager::GetInstance();
    const std::vector<std::string> names = EntityNames();
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        editor->Play();
        ASSERT_FALSE(PlayMode::GetInstance()->editMode);
        Frames(12 + round);
        if (round == 4) {
            // Paused scripts still run their Exit.
            ScriptsHandler::GetInstance()->pauseRequested = true;
            Frames(2);
        }
        std::vector<std::weak_ptr<Entity>> playScene(scenes->entities.begin(), scenes->entities.end());
        const std::weak_ptr<Entity> gameManager = scenes->FindEntity("Game Manager");
        ASSERT_FALSE(gameManager.expired());

        PressF5();
        ASSERT_TRUE(PlayMode::GetInstance()->editMode);
        EXPECT_TRUE(gameManager.expired()) << "the play scene's Game Manager outlived F5";
        std::size_t alive = 0;
        for (const auto& entity : playScene) {
            alive += entity.expired() ? 0 : 1;
        }
        EXPECT_EQ(alive, 0u) << "entities of the play scene outlived F5";
        EXPECT_EQ(EntityNames(), names);
        Frames(2);
    }
}

// Play changes the scene as the game runs (the intro, the tutorial card, the
// hidden screens); F5 gives back the scene as it was, in the editor and in
// what Save writes.
TEST_F(EditorGameScene, TheSceneAfterF5SavesAsTheSceneBeforePlay)
{
    Start(320, 180);
    editor->SaveSceneTo(Scene("Before").string());
    const std::vector<std::string> names = EntityNames();

    editor->Play();
    Frames(40);
    PressF5();
    ASSERT_TRUE(PlayMode::GetInstance()->editMode);
    Frames(3);
    EXPECT_EQ(SceneManager::GetInstance()->scenePath, Scene("Before").string());
    EXPECT_EQ(EntityNames(), names) << "the Hierarchy lists the same entities in the same order";

    editor->SaveSceneTo(Scene("After").string());
    const auto before = Saved("Before");
    const auto after = Saved("After");
    EXPECT_GT(before.size(), 300u);
    const std::vector<std::string> differ = Differences(before, after);
    EXPECT_TRUE(differ.empty()) << differ.size() << " files differ, the first: " << differ.front();
}

// Editor-only looks never reach a file: with the pointer over a model (the
// hover tint), a node marker selected (the highlight) and every node marker
// shown half-transparent, saving the untouched scene changes no byte.
TEST_F(EditorGameScene, SavingTheUntouchedSceneUnderTheHoverTintChangesNoByte)
{
    Start(800, 450);
    const fs::path game = fs::path(VANTRIC_SOURCE_DIR) / "Resources";
    std::map<std::string, std::string> original;
    original["scene"] = ResourceSandbox::Read(game / "Levels/Mirewick/sceneGamenew.json");
    for (const auto& [file, bytes] : Files(game / "Objects/Mirewick/sceneGamenew")) {
        original["Objects/" + file] = bytes;
    }
    for (const auto& [file, bytes] : Files(game / "Prefabs/Mirewick/sceneGamenew")) {
        original["Prefabs/" + file] = bytes;
    }

    SceneManager* scenes = SceneManager::GetInstance();
    const auto marker = scenes->FindEntity("Node 0");
    ASSERT_TRUE(marker);
    editor->selectedId = marker->id;
    Frames(2);

    // The pointer over the viewport until a model lights up under it.
    const Platform::Point corner = Platform::ClientToScreen(harness->Window(), {0, 0});
    std::shared_ptr<Entity> lit;
    for (int y = 120; y < 330 && !lit; y += 30) {
        for (int x = 200; x < 600 && !lit; x += 40) {
            Platform::SetCursorPos(corner.x + x, corner.y + y);
            Frames(2);
            if (editor->hovered && editor->hovered->GetComponent<Model>() != nullptr) {
                lit = editor->hovered;
            }
        }
    }
    ASSERT_TRUE(lit) << "no model under any point of the viewport";

    editor->SaveScene();
    const auto saved = Saved("sceneGamenew");
    const std::vector<std::string> differ = Differences(original, saved);
    EXPECT_TRUE(differ.empty()) << differ.size() << " files differ, the first: " << differ.front() << " (hovered: "
                                << lit->name << ")";
    Platform::SetCursorPos(0, 0);
}

// The pointer-following cursor quad has no picture until play makes it the
// hand: the editor's view does not draw it (it was a black square over the
// pot), play shows it with its picture, and F5 hides it again.
TEST_F(EditorGameScene, TheCursorQuadIsDrawnOnlyInPlayWithItsPicture)
{
    Start(320, 180);
    SceneManager* scenes = SceneManager::GetInstance();
    const auto cursor = [scenes] {
        const auto entity = scenes->FindEntity("DragScript");
        EXPECT_TRUE(entity && entity->GetComponent<Mesh2D>());
        return entity;
    };
    const auto drawn = [](const std::shared_ptr<Entity>& entity) {
        return entity->GetComponent<Mesh2D>()->subscribed && !entity->Hidden();
    };
    EXPECT_FALSE(drawn(cursor())) << "edit mode at the start";

    editor->Play();
    Frames(12);
    const auto hand = cursor();
    EXPECT_FALSE(hand->Hidden()) << "in play";
    EXPECT_TRUE(hand->GetComponent<Mesh2D>()->hasTexture) << "in play";

    PressF5();
    ASSERT_TRUE(PlayMode::GetInstance()->editMode);
    Frames(2);
    EXPECT_FALSE(drawn(cursor())) << "edit mode after F5";
}
