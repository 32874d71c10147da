/*
 * Runs the level editor inside a live engine and checks what it does to the scene: switching
 * between edit and play, copying, deleting, showing the selection, and saving prefabs. Most tests
 * build entities in the scene manager, set the editor's selection by hand, and then call the
 * editor or raise the event that a frame or key would raise. They share the engine's singletons,
 * so a change made through one of them is visible through the others. The last test works on files
 * and needs its sandbox in place before the engine starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "EngineHarness.h"
#include "imgui_internal.h"
#include "ResourceSandbox.h"
#include "audio/AudioSource.h"
#include "scene/PlayMode.h"
#include "editor/ImguiManager.h"
#include "editor/LevelEditor.h"
#include "input/InputSystem.h"
#include "nav/Graph.h"
#include "nav/Node.h"
#include "physics/PhysicsSystem.h"
#include "physics/SphereCollider.h"
#include "platform/PhysicsWorld.h"
#include "render/Light.h"
#include "render/Model.h"
#include "scene/EditorLists.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "script/SimpleDetectScript.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace fs = std::filesystem;

namespace {

class EditorScene : public ::testing::Test {
protected:
    // The editor belongs to ImguiManager and is borrowed here as a raw pointer, so it is fetched
    // only after the harness has reported a successful start.
    void SetUp() override
    {
        ASSERT_TRUE(harness.initResult);
        editor = ImguiManager::GetInstance()->levelEditor.get();
    }

    // Gives the entity a Transform before the listed components, so callers name only what they
    // need beyond it.
    std::shared_ptr<Entity> Make(const std::string& name, std::initializer_list<const char*> types)
    {
        auto entity = scenes->CreateEntity(name, false);
        scenes->AddComponent("Transform", entity);
        for (const char* type : types) {
            scenes->AddComponent(type, entity);
        }
        return entity;
    }

    // Sets the id and the handle together, since the editor keeps both and the tests expect them
    // to be cleared together.
    void Select(const std::shared_ptr<Entity>& entity)
    {
        editor->selectedId = entity->id;
        editor->selected = entity;
    }

    EngineHarness harness;
    LevelEditor* editor = nullptr;
    SceneManager* scenes = SceneManager::GetInstance();
};

}  // namespace

TEST_F(EditorScene, EditModeDrawsEveryEditorWindowAndPlayHidesThem)
{
    PlayMode::GetInstance()->StopPlay(true);
    harness.Pass(16);
    // WasActive describes the frame before the current one, as ImGui copies it from Active when a
    // frame begins. The second pass is what makes it report on the first pass drawn in the new
    // mode; the same holds after StartPlay below.
    harness.Pass(16);
    for (const char* name : {"Hierarchy", "Inspector", "Scene", "Console", "Assets"}) {
        const ImGuiWindow* window = ImGui::FindWindowByName(name);
        ASSERT_NE(window, nullptr) << name;
        EXPECT_TRUE(window->WasActive) << name << " is drawn in the last frame";
        EXPECT_GT(window->DrawList->VtxBuffer.Size, 0) << name;
    }
    PlayMode::GetInstance()->StartPlay();
    harness.Pass(16);
    harness.Pass(16);
    EXPECT_FALSE(ImGui::FindWindowByName("Hierarchy")->WasActive) << "play shows the game alone";
}

// The counts are taken before edit mode is entered. Two stops in a row may add one handler to each
// event, not two, because a second subscription would remain after StartPlay and the counts would
// not return to their start.
TEST_F(EditorScene, StoppingPlayTwiceLeavesNoHandlerActiveInPlay)
{
    InputSystem* input = InputSystem::GetInstance();
    const std::size_t polls = input->KeyPoll.Size();
    const std::size_t moves = input->MouseMove.Size();
    PlayMode::GetInstance()->StopPlay(true);
    PlayMode::GetInstance()->StopPlay(true);
    EXPECT_EQ(input->KeyPoll.Size(), polls + 1);
    EXPECT_EQ(input->MouseMove.Size(), moves + 1);
    PlayMode::GetInstance()->StartPlay();
    EXPECT_EQ(input->KeyPoll.Size(), polls);
    EXPECT_EQ(input->MouseMove.Size(), moves);
}

TEST_F(EditorScene, CopiesAreIndependentWithUniqueNames)
{
    PlayMode::GetInstance()->editMode = true;
    auto frulet = Make("Frulet", {"SimpleDetectScript", "AudioSource", "SphereCollider", "Light", "Model"});
    auto child = Make("Leaf", {"SimpleDetectScript"});
    // The link is kept on both sides, parent in the child and child in the parent's list, so both
    // calls are needed.
    child->SetParent(frulet);
    frulet->AddChild(child);
    frulet->GetComponent<SimpleDetectScript>()->detectionKey = 3;
    auto prefab = scenes->CreateEntity("Pot", true);
    scenes->AddComponent("Transform", prefab);
    scenes->AddComponent("SimpleDetectScript", prefab);

    Select(frulet);
    editor->CopySelected();
    editor->Paste();
    EXPECT_NE(editor->selectedId, frulet->id) << "the pasted copy is selected";
    // Paste moved the selection to the new copy. Without selecting the original again, the
    // duplicate would be made from the copy.
    Select(frulet);
    editor->DuplicateSelected();
    Select(prefab);
    editor->CopySelected();
    editor->Paste();

    std::set<std::string> names;
    for (const auto& entity : scenes->entities) {
        // A repeated name makes insert return false, which is accepted for prefab entities alone.
        EXPECT_TRUE(names.insert(entity->name).second || entity->isPrefab) << entity->name;
    }
    // The numbers follow the order of the operations: the paste took _2, the duplicate _3. Pot
    // counts separately and starts at _2.
    auto pasted = scenes->FindEntity("Frulet_2");
    auto duplicate = scenes->FindEntity("Frulet_3");
    auto pastedPot = scenes->FindEntity("Pot_2");
    ASSERT_TRUE(pasted && duplicate && pastedPot);
    EXPECT_FALSE(pastedPot->isPrefab);
    for (const auto& copy : {pasted, duplicate}) {
        EXPECT_EQ(copy->ownedComponents.size(), frulet->ownedComponents.size());
        ASSERT_EQ(copy->children.size(), 1u);
        EXPECT_NE(copy->children[0].get(), child.get());
        // The copied child must point to the copied parent; a plain copy of the link would still
        // lead to the original Frulet.
        EXPECT_EQ(copy->children[0]->Parent().get(), copy.get());
        SimpleDetectScript* detect = copy->GetComponent<SimpleDetectScript>();
        ASSERT_NE(detect, frulet->GetComponent<SimpleDetectScript>());
        EXPECT_EQ(detect->detectionKey, 3);
        // These writes test for sharing. If the copies shared a script, the second round would
        // find 7 instead of 3; if they shared with the original, the checks after the loop would
        // fail.
        detect->detectionKey = 7;
        copy->GetComponent<Model>()->color[0] = 0.25f;
    }
    EXPECT_EQ(frulet->GetComponent<SimpleDetectScript>()->detectionKey, 3);
    EXPECT_FLOAT_EQ(frulet->GetComponent<Model>()->color[0], 1.0f);
    EXPECT_EQ(frulet->children.size(), 1u);
}

TEST_F(EditorScene, DeletingTheSelectionWhileDrawnLeavesNothingBehind)
{
    PlayMode::GetInstance()->StopPlay(true);
    auto doomed = Make("Doomed", {"SphereCollider", "Node"});
    Select(doomed);
    const int id = doomed->id;
    harness.Pass(16);
    harness.Pass(16);
    // Drops the test's own handle, so it does not keep the entity alive through the delete. The
    // frames that follow would then run into anything still registered for it.
    doomed.reset();
    editor->DeleteSelected();
    EXPECT_EQ(editor->selectedId, -1);
    EXPECT_FALSE(editor->selected);
    EXPECT_FALSE(scenes->FindEntity("Doomed"));
    harness.Pass(16);
    harness.Pass(16);

    // A scene switch under a selection: the next frame drops it.
    auto other = Make("Other", {"SphereCollider"});
    Select(other);
    harness.Pass(16);
    other.reset();
    // Clears the scene behind the editor's back: its selection is stale until the next frame
    // notices and resets the id to -1.
    scenes->ClearScene();
    harness.Pass(16);
    EXPECT_EQ(editor->selectedId, -1);
    EXPECT_NE(id, -1);
}

TEST_F(EditorScene, SelectedColliderFollowsItsTransformInEditMode)
{
    PlayMode::GetInstance()->StopPlay(true);
    auto ball = Make("Ball", {"SphereCollider"});
    auto* body = ball->GetComponent<SphereCollider>();
    PhysicsSystem::GetInstance()->CreateActors();
    ASSERT_NE(body->actor, nullptr);
    ball->GetComponent<Transform>()->position = {4.0f, 5.0f, 6.0f};
    int id = ball->id;
    // Raises the selection tick by hand instead of running a frame. Only the Transform was moved,
    // so a pose of (4, 5, 6) shows that the tick carried the position over to the physics actor.
    EditorLists::GetInstance()->SelectedEntityTick.Invoke(id);
    const Platform::Pose pose = Platform::PhysicsWorld::GetGlobalPose(*body->actor);
    EXPECT_FLOAT_EQ(pose.position.x, 4.0f);
    EXPECT_FLOAT_EQ(pose.position.y, 5.0f);
    EXPECT_FLOAT_EQ(pose.position.z, 6.0f);
}

TEST_F(EditorScene, NodeMarkersHideInPlayAndHighlightBySelection)
{
    auto a = Make("A", {"Node", "Model"});
    auto b = Make("B", {"Node", "Model"});
    auto c = Make("C", {"Node", "Model"});
    Node* na = a->GetComponent<Node>();
    // A and B are joined while C has no edge, so C serves as the marker that must stay unlit.
    ASSERT_TRUE(na->AddEdge(b->GetComponent<Node>()));
    PlayMode* play = PlayMode::GetInstance();
    play->StopPlay(true);
    // Shown so, never saved so: the models keep the colour of their files.
    for (const auto& e : {a, b, c}) {
        EXPECT_FLOAT_EQ(e->GetComponent<Model>()->ShownColor()[3], 0.5f);
        EXPECT_FLOAT_EQ(e->GetComponent<Model>()->color[3], 1.0f);
    }
    EditorLists* lists = EditorLists::GetInstance();
    int selected = a->id;
    lists->SelectedEntityTick.Invoke(selected);
    const auto colour = [](const std::shared_ptr<Entity>& e) { return e->GetComponent<Model>()->ShownColor(); };
    // The selected node shows blue and its neighbour green, both at the half alpha of edit mode.
    EXPECT_EQ(colour(a), (std::array<float, 4>{0.0f, 0.0f, 1.0f, 0.5f}));
    EXPECT_EQ(colour(b), (std::array<float, 4>{0.0f, 1.0f, 0.0f, 0.5f}));
    // Both highlight colours have red at 0, so red at 1 is enough to tell that C is not
    // highlighted.
    EXPECT_EQ(colour(c)[0], 1.0f);
    // Raised with the id that was selected until now; both lit markers go back to white and keep
    // their alpha of 0.5.
    lists->SelectionChanged.Invoke(selected);
    EXPECT_EQ(colour(a), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 0.5f}));
    EXPECT_EQ(colour(b), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 0.5f}));
    play->StartPlay();
    for (const auto& e : {a, b, c}) {
        EXPECT_FLOAT_EQ(e->GetComponent<Model>()->ShownColor()[3], 0.0f);
    }
}

TEST_F(EditorScene, ReturningFromPlayRestoresTheSceneAsItWas)
{
    PlayMode::GetInstance()->StopPlay(true);
    auto rock = Make("Rock", {"SimpleDetectScript"});
    auto pebble = Make("Pebble", {});
    pebble->SetParent(rock);
    rock->AddChild(pebble);
    rock->GetComponent<Transform>()->position = {1.0f, 2.0f, 3.0f};
    scenes->scenePath = "somewhere/Quarry.json";
    // Play has to keep the scene as it stands at this moment. The position and the child exist
    // only in memory, and the test writes no file at scenePath, so the return cannot rely on
    // reading them from there.
    editor->Play();
    EXPECT_FALSE(PlayMode::GetInstance()->editMode);
    rock->GetComponent<Transform>()->position = {9.0f, 9.0f, 9.0f};
    scenes->RemoveEntity(pebble);
    // The return replaces the play scene, so the old handles are released and the entities are
    // looked up again by name afterwards.
    rock.reset();
    pebble.reset();
    scenes->CreateEntity("Spawned", false);

    // Delivers the key straight to the input handlers, so the return happens within this call and
    // no frame is needed before the checks.
    InputSystem::GetInstance()->RaiseKeyDown(0, LevelEditor::returnToEditorKey);
    EXPECT_TRUE(PlayMode::GetInstance()->editMode);
    EXPECT_EQ(scenes->scenePath, "somewhere/Quarry.json");
    EXPECT_FALSE(scenes->FindEntity("Spawned"));
    auto restored = scenes->FindEntity("Rock");
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetComponent<Transform>()->position, glm::vec3(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(restored->children.size(), 1u);
    EXPECT_EQ(restored->children[0]->name, "Pebble");
    EXPECT_TRUE(restored->HasComponent<SimpleDetectScript>());
}

TEST(EditorPrefabs, SaveAsAndLoadPrefabCarryPrefabFilesToTheNewScene)
{
    // Created before the harness so that the folders are in place when the engine starts; being
    // destroyed in reverse order, it also outlasts the engine.
    ResourceSandbox sandbox;
    sandbox.LinkGameFolders();
    EngineHarness harness;
    ASSERT_TRUE(harness.initResult);
    LevelEditor* editor = ImguiManager::GetInstance()->levelEditor.get();
    SceneManager* scenes = SceneManager::GetInstance();
    const auto detection = [](const std::shared_ptr<Entity>& entity) {
        const SimpleDetectScript* detect = entity->GetComponent<SimpleDetectScript>();
        // -1 stands for a missing script, so an entity that lost its prefab data fails the
        // comparison with 3 instead of dereferencing null.
        return detect != nullptr ? detect->detectionKey : -1;
    };

    // Save As under another name: the prefab entries still find their file.
    editor->OpenSceneFile(sandbox.Resources("Levels/Mirewick/Orchard.json").string(), false);
    ASSERT_EQ(scenes->entities.size(), 2u);
    editor->SaveSceneTo(sandbox.Resources("Levels/Mirewick/Grove.json").string());
    EXPECT_TRUE(fs::exists(sandbox.Resources("Prefabs/Mirewick/Grove/Tree.json")));
    // Opening the new file replaces the entities in memory, so the checks below see what was
    // written and not what was there before the save.
    editor->OpenSceneFile(sandbox.Resources("Levels/Mirewick/Grove.json").string(), false);
    ASSERT_EQ(scenes->entities.size(), 2u);
    for (const auto& entity : scenes->entities) {
        EXPECT_TRUE(entity->isPrefab);
        EXPECT_EQ(detection(entity), 3);
    }

    // A prefab loaded from another scene's folder into a new scene.
    editor->NewScene();
    editor->LoadPrefabFile(sandbox.Resources("Prefabs/Mirewick/Orchard/Tree.json").string());
    // Glade starts with no prefab folder of its own entries; reading the key 3 back shows that the
    // data of the Orchard prefab came along with the save.
    editor->SaveSceneTo(sandbox.Resources("Levels/Mirewick/Glade.json").string());
    editor->OpenSceneFile(sandbox.Resources("Levels/Mirewick/Glade.json").string(), false);
    ASSERT_EQ(scenes->entities.size(), 1u);
    EXPECT_EQ(scenes->entities[0]->name, "Tree");
    EXPECT_EQ(detection(scenes->entities[0]), 3);
}
