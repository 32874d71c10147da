// A designer's day in the level editor, on small scenes in a sandbox: only
// scenes open, unsaved changes are marked and asked about, prefab edits keep
// their data or say why not, text fields own their keys, and clicks count
// however slow the frames are.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "EngineHarness.h"
#include "ResourceSandbox.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "core/GameEngine.h"
#include "core/Log.h"
#include "core/JSONFile.h"
#include "editor/EditorRows.h"
#include "editor/EntityCommand.h"
#include "editor/ImguiManager.h"
#include "editor/LevelEditor.h"
#include "editor/ModelPicker.h"
#include "editor/Snapping.h"
#include "editor/TransformCommand.h"
#include "editor/UndoHistory.h"
#include "editor/ValueCommand.h"
#include "input/InputSystem.h"
#include "platform/PlatformWindow.h"
#include "render/FtFont.h"
#include "render/Mesh2D.h"
#include "render/Texture2D.h"
#include "scene/EditorLists.h"
#include "scene/Entity.h"
#include "scene/PlayMode.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "script/SimpleDetectScript.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace fs = std::filesystem;

namespace {

// Runs a whole editor per test on a sandbox of resource files. Tests drive it through posted
// window messages, the real pointer, direct editor calls and the shortcut poll, then step frames
// with a chosen length and look at the scene, the history or the files.
class EditorWorkday : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shipped editor layout in a window that fits the screen.
        ResourceSandbox::Write(sandbox.Resources("Data/config.json"),
                               R"({"Width":1280,"Height":720,"RefWidth":1600,"RefHeight":900,"Fullscreen":false,)"
                               R"("TargetFPS":60,"LoadPackagedData":false,"Title":"Mirewick"})");
        // The sandbox has to be complete before the harness is built, because the engine starts
        // inside the harness. copy_file throws if the target already exists, so this counts on a
        // fresh sandbox.
        fs::copy_file(fs::path(VANTRIC_SOURCE_DIR) / "Resources/Data/config_editor.json",
                      sandbox.Resources("Data/config_editor.json"));
        sandbox.LinkGameFolders();
        harness = std::make_unique<EngineHarness>();
        ASSERT_TRUE(harness->initResult);
        editor = ImguiManager::GetInstance()->levelEditor.get();
        PlayMode::GetInstance()->StopPlay(true);
        harness->SettlePointer();
        // A quit message left by an earlier harness in this process.
        GameEngine::GetInstance()->running = true;
    }

    void TearDown() override
    {
        // PointAt moves the real pointer, which outlives the engine; parking it keeps the next
        // test from starting with something hovered.
        Platform::SetCursorPos(0, 0);
        harness.reset();
    }

    fs::path Level(const std::string& name) const { return sandbox.Resources("Levels/Mirewick/" + name); }

    void Open(const std::string& name)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test runs
        // on with the failure recorded.
        ASSERT_TRUE(editor->OpenSceneFile(Level(name).string(), false));
        Frames(2);
    }

    // One pass per frame, with the time that the frame is to take. The default of 50 ms is twenty
    // frames a second; tests about slow frames pass 200.
    void Frames(int count, std::uint32_t milliseconds = 50)
    {
        for (int i = 0; i < count; ++i) {
            harness->Pass(milliseconds);
        }
    }

    void Key(unsigned virtualKey, bool down)
    {
        // Posted to the window, so it takes effect when a later frame handles the messages. Chord
        // takes the other way in and calls the editor's poll directly.
        harness->Post(down ? Platform::WM_KEYDOWN : Platform::WM_KEYUP, virtualKey, down ? 0 : 0xC0000000);
    }

    // Ctrl+`letter` as the editor's shortcut poll sees it (the device's key
    // state, which posted messages do not change): held for two polls, then
    // let go, with a frame between.
    void Chord(unsigned letter)
    {
        const auto held = [letter](unsigned key) { return key == Platform::VK_CONTROL || key == letter; };
        editor->OnKeyPoll(held);
        // The second poll with the same keys would show an action that repeats while held, such as
        // a double undo or paste.
        editor->OnKeyPoll(held);
        // Without a poll that sees no keys, the next Chord of the same letter would look like the
        // same press.
        editor->OnKeyPoll([](unsigned) { return false; });
        Frames(1);
    }

    // The real pointer at client (x, y), where ImGui looks for it.
    void PointAt(int x, int y)
    {
        // SetCursorPos wants screen coordinates while the tests think in client ones, so the
        // window's corner is added.
        const Platform::Point corner = Platform::ClientToScreen(harness->Window(), {0, 0});
        Platform::SetCursorPos(corner.x + x, corner.y + y);
        Frames(2);
    }

    // A press and a release that arrive together, before one frame.
    void QuickClick(int x, int y)
    {
        // No frame runs here: both messages wait in the queue until the caller calls Frames, which
        // is what makes the click quick.
        harness->Post(Platform::WM_LBUTTONDOWN, Platform::MK_LBUTTON, MousePosition(x, y));
        harness->Post(Platform::WM_LBUTTONUP, 0, MousePosition(x, y));
    }

    std::string Title() const { return Platform::GetWindowText(harness->Window()); }

    // One text shared by the whole editor. A test that looks for a new message clears it first.
    static std::string& Status() { return EditorLists::GetInstance()->statusText; }

    ResourceSandbox sandbox;
    // Behind a pointer so that a test can close the engine and start it again within one sandbox;
    // TearDown ends it before the sandbox goes.
    std::unique_ptr<EngineHarness> harness;
    // Borrowed from ImguiManager and dead once the harness is reset; fetch it again after building
    // a new one.
    LevelEditor* editor = nullptr;
    // Taken before SetUp builds the harness, so it relies on the singleton being the same object
    // once the engine runs.
    SceneManager* scenes = SceneManager::GetInstance();
};

}  // namespace

// --- Only scenes open --------------------------------------------------------

TEST_F(EditorWorkday, AFileWithoutObjectsIsRefusedAndNeverOverwritten)
{
    Open("Orchard.json");
    const fs::path values = Level("System Values Easy.json");
    // Valid JSON, so the refusal has to come from the missing objects and not from a parse error.
    ResourceSandbox::Write(values, R"({"Spawn Rate":3,"Infection":[1,2,3]})");
    // Empties the log so that the message found below comes from this attempt.
    Log::ClearText();

    EXPECT_FALSE(editor->OpenSceneFile(values.string(), false));
    EXPECT_EQ(scenes->scenePath, Level("Orchard.json").string()) << "the open scene stays";
    EXPECT_EQ(scenes->entities.size(), 2u);
    EXPECT_NE(Log::Text().find("is not a scene"), std::string::npos) << Log::Text();
    EXPECT_FALSE(Status().empty()) << "the Error pop-up tells";
    Frames(2);
    EXPECT_NE(ImGui::FindWindowByName("Error!"), nullptr);

    // Ctrl+S writes to the current scene path. Had the refused file become that path, this would
    // overwrite the values with a scene.
    Chord('S');
    EXPECT_EQ(ResourceSandbox::Read(values), R"({"Spawn Rate":3,"Infection":[1,2,3]})");
}

// --- Unsaved changes ---------------------------------------------------------

TEST_F(EditorWorkday, UnsavedChangesShowAStarAndAreAskedAboutBeforeTheyAreLost)
{
    Open("Orchard.json");
    // Twelve frames of 50 ms, 600 ms in all, pass before each look at the title, so the checks do
    // not ask for an update within a single frame.
    Frames(12);
    EXPECT_EQ(Title().find('*'), std::string::npos) << Title();
    EXPECT_NE(Title().find("Orchard"), std::string::npos) << Title();

    scenes->entities[0]->GetComponent<Transform>()->position.x = 7.0f;
    // The position was changed directly with no command recorded, so the star cannot depend on the
    // undo history alone.
    Frames(12);
    EXPECT_NE(Title().find("Orchard*"), std::string::npos) << Title();

    // New, Open and quitting wait for the answer; Cancel keeps everything.
    editor->AskBeforeLosingChanges([this] { editor->NewScene(); });
    Frames(2);
    EXPECT_TRUE(editor->AskingAboutChanges());
    const ImGuiWindow* popup = ImGui::FindWindowByName("Unsaved changes");
    ASSERT_NE(popup, nullptr);
    // FindWindowByName also finds windows that are no longer drawn; WasActive tells that this one
    // was really on screen.
    EXPECT_TRUE(popup->WasActive);
    EXPECT_EQ(scenes->entities.size(), 2u);
    // Cancel drops the waiting action as well: NewScene has not run, so both entities are still
    // there.
    editor->Respond(LevelEditor::Answer::Cancel);
    EXPECT_EQ(scenes->entities.size(), 2u);

    // Closing the window asks too, and Cancel keeps the program running.
    ASSERT_TRUE(PlayMode::GetInstance()->editMode);
    ASSERT_TRUE(editor->HasUnsavedChanges());
    // A close request answers false when the editor objects. Invoking it directly checks that
    // objection before the whole path through WM_CLOSE is tried, and it also opens the question,
    // which is cancelled before going on.
    ASSERT_FALSE(GameEngine::GetInstance()->closeRequests.InvokeAll());
    editor->Respond(LevelEditor::Answer::Cancel);
    harness->Post(Platform::WM_CLOSE, 0, 0);
    harness->Pass(50);
    EXPECT_TRUE(GameEngine::GetInstance()->running) << "after the close: asking " << editor->AskingAboutChanges()
                                                    << " window " << Platform::IsWindow(harness->Window());
    // One more frame, in case the close only takes effect in the pass after its message.
    Frames(1);
    EXPECT_TRUE(GameEngine::GetInstance()->running);
    EXPECT_TRUE(Platform::IsWindow(harness->Window()));
    EXPECT_TRUE(editor->AskingAboutChanges());
    editor->Respond(LevelEditor::Answer::Cancel);

    // Save, then the action: the file has the change and the star is gone.
    editor->AskBeforeLosingChanges([this] { editor->NewScene(); });
    // The save has to come before the action, because NewScene empties the very scene that is to
    // be written.
    editor->Respond(LevelEditor::Answer::Save);
    EXPECT_TRUE(scenes->entities.empty()) << "the new scene after the save";
    // Read back from disk, since the scene in memory was emptied: the 7 can only come from the
    // saved file.
    editor->OpenSceneFile(Level("Orchard.json").string(), false);
    EXPECT_FLOAT_EQ(scenes->entities[0]->GetComponent<Transform>()->position.x, 7.0f);
    Frames(12);
    EXPECT_EQ(Title().find('*'), std::string::npos) << Title();

    // Discard runs the action without saving.
    scenes->entities[0]->GetComponent<Transform>()->position.x = 9.0f;
    editor->AskBeforeLosingChanges([this] { editor->NewScene(); });
    editor->Respond(LevelEditor::Answer::Discard);
    EXPECT_TRUE(scenes->entities.empty());
    editor->OpenSceneFile(Level("Orchard.json").string(), false);
    // The 9 was discarded, so the file still holds the 7 of the earlier save.
    EXPECT_FLOAT_EQ(scenes->entities[0]->GetComponent<Transform>()->position.x, 7.0f);
}

// --- Prefabs keep their data -------------------------------------------------

TEST_F(EditorWorkday, TickingPrefabWritesThePrefabFileAndTheEntityKeepsItsComponents)
{
    Open("Forest.json");
    const auto tree = scenes->entities[0];
    ASSERT_TRUE(tree->HasComponent<SimpleDetectScript>());
    // Remembered before the prefab is made, to compare with what comes back through the files.
    const int key = tree->GetComponent<SimpleDetectScript>()->detectionKey;
    ASSERT_TRUE(EditorRows::MakePrefab(*tree, true));
    // The prefab's folder follows the scene, Levels/Mirewick/Forest.json giving
    // Prefabs/Mirewick/Forest, and its file follows the entity's name.
    EXPECT_TRUE(fs::exists(sandbox.Resources("Prefabs/Mirewick/Forest/" + tree->name + ".json")));
    const std::string name = tree->name;
    // The prefab file alone is not enough: the scene must be saved too, so that the reload sees
    // the entity as a prefab instance.
    ASSERT_TRUE(editor->SaveSceneTo(Level("Forest.json").string()));

    Open("Forest.json");
    // Opening the scene makes new entities, so the tree is looked up by name instead of through
    // the old pointer.
    const auto reloaded = scenes->FindEntity(name);
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->isPrefab);
    // An instance that lost its data on the way would still be found by name, so the component is
    // checked as well as the entity.
    ASSERT_TRUE(reloaded->HasComponent<SimpleDetectScript>()) << "not a bare transform";
    EXPECT_EQ(reloaded->GetComponent<SimpleDetectScript>()->detectionKey, key);
}

TEST_F(EditorWorkday, RenamingAPrefabInstanceWritesItsFileUnderTheNewName)
{
    Open("Orchard.json");
    const auto tree = scenes->entities[0];
    ASSERT_TRUE(tree->isPrefab);
    // Renaming moves the instance to another file name, so Oak.json must exist before the scene
    // that refers to "Oak" is saved and loaded.
    ASSERT_TRUE(EditorRows::RenameEntity(*tree, "Oak"));
    EXPECT_TRUE(fs::exists(sandbox.Resources("Prefabs/Mirewick/Orchard/Oak.json")));
    ASSERT_TRUE(editor->SaveSceneTo(Level("Orchard.json").string()));

    Open("Orchard.json");
    const auto oak = scenes->FindEntity("Oak");
    ASSERT_TRUE(oak);
    EXPECT_TRUE(oak->isPrefab);
    ASSERT_TRUE(oak->HasComponent<SimpleDetectScript>());
    // The value must survive both the rename and the reload; a file written without the components
    // would lose it.
    EXPECT_EQ(oak->GetComponent<SimpleDetectScript>()->detectionKey, 3);
}

TEST_F(EditorWorkday, APrefabEditThatCannotWriteItsFileIsTakenBackVisibly)
{
    editor->NewScene();
    editor->NewGameObject();
    const auto entity = scenes->entities[0];
    Status().clear();
    // With no scene file there is no scene name to build the folder from. The call must report
    // false, and the tick must not stay on the entity.
    EXPECT_FALSE(EditorRows::MakePrefab(*entity, true)) << "an unsaved scene has no prefab folder";
    EXPECT_FALSE(entity->isPrefab);
    EXPECT_FALSE(Status().empty());
}

TEST_F(EditorWorkday, ASaveThatCannotWriteEverythingSaysSoAndKeepsTheOldFiles)
{
    Open("Orchard.json");
    const std::string before = ResourceSandbox::Read(Level("Orchard.json"));
    // A prefab instance whose prefab file is nowhere.
    scenes->entities[0]->name = "Ghost";
    Status().clear();
    Log::ClearText();
    // One entity that cannot be written fails the whole save, and the status names it so that the
    // user can find it.
    EXPECT_FALSE(editor->SaveSceneTo(Level("Orchard.json").string()));
    EXPECT_NE(Status().find("Ghost"), std::string::npos) << Status();
    EXPECT_NE(Log::Text().find("was not saved"), std::string::npos) << Log::Text();
    // Compared byte for byte: a save that started writing before it met the failure would leave a
    // changed or shortened file.
    EXPECT_EQ(ResourceSandbox::Read(Level("Orchard.json")), before);
    EXPECT_EQ(scenes->scenePath, Level("Orchard.json").string());

    // Save As to a new name that fails keeps the old name too.
    EXPECT_FALSE(editor->SaveSceneTo(Level("Elsewhere.json").string()));
    EXPECT_FALSE(fs::exists(Level("Elsewhere.json")));
    EXPECT_EQ(scenes->sceneName, "Orchard");
}

// --- Text fields own their keys ----------------------------------------------

TEST_F(EditorWorkday, ShortcutsDoNotFireWhileTheNameFieldHasTheKeyboard)
{
    Open("Forest.json");
    const auto tree = scenes->entities[0];
    // The inspector shows the selected entity, so the name field exists only after a selection and
    // some frames.
    editor->selectedId = tree->id;
    Frames(3);
    Transform* transform = tree->GetComponent<Transform>();
    transform->position.y = 5.0f;
    // One step from 1 to 5 serves as the probe: y stays 5 while the field takes the keys and
    // becomes 1 once Ctrl+Z reaches the editor.
    UndoHistory::GetInstance()->RecordCommand(std::make_shared<FloatCommand>(*transform, transform->position.y, 1.0f));
    const std::size_t entities = scenes->entities.size();

    // Click into the name field at the top of the inspector.
    const ImGuiWindow* inspector = ImGui::FindWindowByName("Inspector");
    ASSERT_NE(inspector, nullptr);
    // The input box follows its label, so the click point is the content's left edge plus the
    // label's width and 40 pixels, and 8 pixels down to land in the first row.
    const ImVec2 field(inspector->ContentRegionRect.Min.x + ImGui::CalcTextSize("Game Object Name: ").x + 40.0f,
                       inspector->ContentRegionRect.Min.y + 8.0f);
    PointAt(static_cast<int>(field.x), static_cast<int>(field.y));
    // Press and release fall in separate frames here, unlike QuickClick, as this test is about the
    // keyboard and not about fast clicks.
    harness->Post(Platform::WM_LBUTTONDOWN, Platform::MK_LBUTTON, MousePosition(int(field.x), int(field.y)));
    Frames(1);
    harness->Post(Platform::WM_LBUTTONUP, 0, MousePosition(int(field.x), int(field.y)));
    Frames(2);
    // The checks below mean something only while the field has the keyboard. The long message
    // gives the layout and pointer, as a miss is most likely a matter of position.
    ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "the name field has the keyboard; status \"" << Status() << "\" clicked at " << field.x << ","
                                              << field.y << " in " << inspector->Pos.x << "," << inspector->Pos.y
                                              << " " << inspector->Size.x << "x" << inspector->Size.y << " active "
                                              << ImGui::GetCurrentContext()->ActiveId << " hovered window "
                                              << (ImGui::GetCurrentContext()->HoveredWindow
                                                      ? ImGui::GetCurrentContext()->HoveredWindow->Name
                                                      : "none")
                                              << " mouse " << ImGui::GetIO().MousePos.x << ","
                                              << ImGui::GetIO().MousePos.y;

    Chord('Z');
    EXPECT_FLOAT_EQ(transform->position.y, 5.0f) << "Ctrl+Z undid an inspector edit while typing";
    // Called directly so that there is something to paste; with nothing copied, Ctrl+V would add
    // no entity whether it was blocked or not.
    editor->CopySelected();
    Chord('V');
    EXPECT_EQ(scenes->entities.size(), entities) << "Ctrl+V pasted an entity while typing";
    Chord('D');
    EXPECT_EQ(scenes->entities.size(), entities) << "Ctrl+D duplicated while typing";

    // Out of the field the same keys act.
    Key(Platform::VK_ESCAPE, true);
    Frames(1);
    Key(Platform::VK_ESCAPE, false);
    const ImGuiWindow* hierarchy = ImGui::FindWindowByName("Hierarchy");
    ASSERT_NE(hierarchy, nullptr);
    const int outX = static_cast<int>(hierarchy->Pos.x + hierarchy->Size.x / 2.0f);
    // Near the bottom of the Hierarchy, 20 pixels above its edge and below the few rows, so that
    // the click takes the focus without hitting an entity.
    const int outY = static_cast<int>(hierarchy->Pos.y + hierarchy->Size.y - 20.0f);
    PointAt(outX, outY);
    QuickClick(outX, outY);
    Frames(3);
    // If the field still had the keyboard, the undo below would be blocked for the reason tested
    // above.
    ASSERT_FALSE(ImGui::GetIO().WantTextInput);
    // Still the one probe step: the blocked shortcuts neither undid it nor recorded steps of their
    // own.
    ASSERT_EQ(UndoHistory::GetInstance()->undoStack.size(), 1u);
    ASSERT_TRUE(UndoHistory::GetInstance()->undoStack.back()->TargetAlive());
    Chord('Z');
    EXPECT_FLOAT_EQ(transform->position.y, 1.0f) << UndoHistory::GetInstance()->undoStack.size() << " "
                                                 << UndoHistory::GetInstance()->redoStack.size();
}

// --- Input at low frame rates ------------------------------------------------

TEST_F(EditorWorkday, APressAndReleaseBetweenTwoFramesClickPlay)
{
    Open("Forest.json");
    Frames(2);
    // The Play button is found from the layout: the middle of the scene view plus 14 pixels
    // across, and half the menu bar's height down.
    const int x = static_cast<int>(editor->hierarchyWidth + editor->sceneWidth / 2.0f) + 14;
    const int y = static_cast<int>(editor->menuBarSize[1] / 2.0f);
    PointAt(x, y);
    QuickClick(x, y);
    // Both messages are handled in the first of these slow frames, so code that only compares the
    // button's state from frame to frame would see no click.
    Frames(3, 200);
    EXPECT_FALSE(PlayMode::GetInstance()->editMode) << "the quick click on Play was lost";
    // Returns to the editor through the input system's key event, so that the test does not end in
    // play mode.
    InputSystem::GetInstance()->RaiseKeyDown(0, LevelEditor::returnToEditorKey);
    EXPECT_TRUE(PlayMode::GetInstance()->editMode);
}

TEST_F(EditorWorkday, DoubleClicksAreTimedByTheEventsNotByTheFrames)
{
    int doubles = 0;
    int id = -1;
    // Subscribe fills in the id that Unsubscribe needs at the end; the handler refers to the local
    // counter and must be gone before the test returns.
    InputSystem::GetInstance()->LMouseDoubleClick.Subscribe([&](unsigned, int, int) { ++doubles; }, id);
    PointAt(300, 300);

    // Two clicks 120 ms apart, seen at five frames a second.
    QuickClick(300, 300);
    // The clock moves between the posts while no frame runs, so the 120 ms exist only in the times
    // of the events. Timing by frames would see no gap, or one of 200 ms.
    harness->AdvanceClock(120);
    QuickClick(300, 300);
    Frames(5, 200);
    EXPECT_EQ(doubles, 1) << "a double-click between slow frames";

    // Two clicks 700 ms apart, seen in consecutive fast frames.
    doubles = 0;
    // Puts two seconds between the pairs, so that the first click here cannot pair up with the
    // last one above.
    harness->AdvanceClock(2000);
    QuickClick(300, 300);
    harness->AdvanceClock(700);
    QuickClick(300, 300);
    // The opposite trap: the frames are 10 ms apart, so timing by frames would take clicks that
    // are 700 ms apart for a double-click.
    Frames(5, 10);
    EXPECT_EQ(doubles, 0) << "two slow clicks are not a double-click";
    InputSystem::GetInstance()->LMouseDoubleClick.Unsubscribe(id);
}

// --- One undo history for every edit ----------------------------------------

TEST_F(EditorWorkday, UndoCoversCreateDeleteDuplicatePasteReparentRenameAndComponents)
{
    Open("Forest.json");
    UndoHistory* history = UndoHistory::GetInstance();
    // The scene as text. Comparing it at the end covers order, parents, components and values at
    // once.
    const std::string saved = scenes->SavedForm();
    const auto names = [this] {
        std::vector<std::string> list;
        for (const auto& entity : scenes->entities) {
            list.push_back(entity->name);
        }
        return list;
    };
    // The order counts too: an entity restored at the end of the list instead of in its old place
    // makes this comparison fail.
    const std::vector<std::string> before = names();
    ASSERT_EQ(before.size(), 3u);

    editor->NewGameObject();
    EXPECT_EQ(scenes->entities.size(), 4u);
    history->UndoLast();
    EXPECT_EQ(names(), before);
    history->RedoLast();
    EXPECT_EQ(scenes->entities.size(), 4u);
    // Back to three entities, so that the indices used below stay as they were on opening.
    history->UndoLast();

    // Delete the middle tree: undo puts it back in its place with its values.
    editor->Select(scenes->entities[1]);
    editor->DeleteSelected();
    EXPECT_EQ(scenes->entities.size(), 2u);
    history->UndoLast();
    EXPECT_EQ(names(), before);
    ASSERT_TRUE(scenes->entities[1]->HasComponent<SimpleDetectScript>());
    EXPECT_EQ(scenes->entities[1]->GetComponent<SimpleDetectScript>()->detectionKey, 7);
    EXPECT_EQ(scenes->SavedForm(), saved);

    // A duplicate lands beside the original and is selected.
    const auto first = scenes->entities[0];
    editor->Select(first);
    editor->DuplicateSelected();
    ASSERT_EQ(scenes->entities.size(), 4u);
    // The copy is appended, so with three entities before it sits at index 3.
    const auto copy = scenes->entities[3];
    EXPECT_EQ(editor->selectedId, copy->id) << "the copy is selected";
    const glm::vec3 offset = copy->GetComponent<Transform>()->position - first->GetComponent<Transform>()->position;
    // Asks for a distance of about one unit, with a little room for rounding, and leaves the
    // direction open.
    EXPECT_GE(glm::length(offset), 0.99f) << "not on top of the original";
    history->UndoLast();
    EXPECT_EQ(names(), before);

    // Paste, also beside, also selected; undone.
    editor->Select(first);
    editor->CopySelected();
    editor->Paste();
    ASSERT_EQ(scenes->entities.size(), 4u);
    EXPECT_EQ(editor->selectedId, scenes->entities[3]->id);
    EXPECT_GE(glm::length(scenes->entities[3]->GetComponent<Transform>()->position -
                          first->GetComponent<Transform>()->position),
              0.99f);
    history->UndoLast();
    EXPECT_EQ(names(), before);

    // Re-parent and rename, as the Hierarchy and the inspector record them.
    const auto second = scenes->entities[1];
    first->AcceptDrop(second);
    // The drop has already happened when the command is recorded with the old parent, here none,
    // and the new one.
    history->RecordCommand(std::make_shared<ParentCommand>(second, nullptr, first));
    history->UndoLast();
    EXPECT_FALSE(second->Parent());
    history->RedoLast();
    EXPECT_EQ(second->Parent(), first);
    // Takes the parent away again, because the final comparison expects a scene with every step
    // undone.
    history->UndoLast();
    ASSERT_TRUE(EditorRows::RenameEntity(*first, "Oak"));
    // Old name first, then the new one; the rename itself was done on the line above.
    history->RecordCommand(std::make_shared<RenameCommand>(first, "Tree", "Oak"));
    history->UndoLast();
    EXPECT_EQ(first->name, "Tree");

    // A removed component comes back with its values.
    history->RecordCommand(std::make_shared<ComponentCommand>(first, "SimpleDetectScript", false));
    scenes->RemoveComponent("SimpleDetectScript", first);
    history->UndoLast();
    ASSERT_TRUE(first->HasComponent<SimpleDetectScript>());
    EXPECT_EQ(first->GetComponent<SimpleDetectScript>()->detectionKey, 7);
    EXPECT_EQ(scenes->SavedForm(), saved) << "every step undone, the scene saves as it was";
}

TEST_F(EditorWorkday, CtrlClickBuildsASelectionThatIsDeletedAndRestoredTogether)
{
    Open("Forest.json");
    editor->Select(scenes->entities[0]);
    EditorRows::ToggleSelected(scenes->entities[2]->id, editor->selectedId);
    // The first selected entity stays in selectedId and the list holds the others, so two selected
    // entities give a size of 1.
    EXPECT_EQ(EditorRows::MoreSelected().size(), 1u);
    Frames(2);
    editor->DeleteSelected();
    ASSERT_EQ(scenes->entities.size(), 1u);
    EXPECT_EQ(scenes->entities[0]->name, "Tree_2");
    // Deleting two entities records two steps, one for each, so it takes two undos to bring both
    // back.
    UndoHistory::GetInstance()->UndoLast();
    UndoHistory::GetInstance()->UndoLast();
    ASSERT_EQ(scenes->entities.size(), 3u);
    // Entities 0 and 2 return on either side of Tree_2, so both their places are restored,
    // whichever was deleted first.
    EXPECT_EQ(scenes->entities[0]->name, "Tree");
    EXPECT_EQ(scenes->entities[2]->name, "Tree_3");

    // A parent and its child deleted together come back together.
    const auto parent = scenes->FindEntity("Tree");
    const auto child = scenes->FindEntity("Tree_3");
    parent->AcceptDrop(child);
    ASSERT_EQ(child->Parent(), parent);
    editor->Select(parent);
    // With the child selected as well as its parent, the deletion must cope with a child that
    // already goes along with the parent.
    EditorRows::ToggleSelected(child->id, editor->selectedId);
    editor->DeleteSelected();
    ASSERT_EQ(scenes->entities.size(), 1u);
    UndoHistory::GetInstance()->UndoLast();
    // Again one step for each entity; the parent link is checked after both undos, since it needs
    // both ends.
    UndoHistory::GetInstance()->UndoLast();
    ASSERT_EQ(scenes->entities.size(), 3u);
    // Undo makes new objects, so the earlier pointers name the deleted ones and both entities are
    // looked up again.
    const auto childAgain = scenes->FindEntity("Tree_3");
    ASSERT_TRUE(childAgain);
    EXPECT_EQ(childAgain->Parent(), scenes->FindEntity("Tree")) << "the child is under its parent again";
}

// A delete undone makes the entity anew: the steps recorded before the
// delete, and those waiting to be redone, act on the new objects, also when
// play and F5 came between; a component removed and given back likewise.
TEST_F(EditorWorkday, StepsBeforeADeleteActOnTheEntityItsUndoMakesAgain)
{
    UndoHistory* history = UndoHistory::GetInstance();
    // Moves an entity the way a gizmo drag does: pose before, change, matrices brought up to date,
    // then a command with both poses. RecordCommand does not make the change itself.
    const auto move = [history](const std::shared_ptr<Entity>& entity, glm::vec3 to) {
        Transform* transform = entity->GetComponent<Transform>();
        const TransformCommand::Pose start = TransformCommand::PoseOf(*transform);
        transform->position = to;
        transform->RecomputeMatrices();
        history->RecordCommand(std::make_shared<TransformCommand>(*transform, start, TransformCommand::PoseOf(*transform)));
    };
    const auto edit = [history](const std::shared_ptr<Entity>& entity, int key) {
        SimpleDetectScript* script = entity->GetComponent<SimpleDetectScript>();
        // Unlike RecordCommand, this call also sets the field: nothing else here writes the 9 that
        // is read back later.
        history->RecordIntChange(*script, script->detectionKey, key);
    };
    // Looks the tree up on each call. A pointer kept from before the delete would go on showing
    // the old object.
    const auto position = [this] { return scenes->FindEntity("Tree")->GetComponent<Transform>()->position; };
    const auto key = [this] { return scenes->FindEntity("Tree")->GetComponent<SimpleDetectScript>()->detectionKey; };
    const auto deleteTree = [this] {
        editor->Select(scenes->FindEntity("Tree"));
        editor->DeleteSelected();
        // An ASSERT in a lambda ends only the lambda; the test goes on with the failure recorded.
        ASSERT_FALSE(scenes->FindEntity("Tree"));
    };
    const auto playAndReturn = [this] {
        editor->Play();
        Frames(2);
        editor->ReturnToEditor();
        ASSERT_TRUE(PlayMode::GetInstance()->editMode);
    };

    // The same steps and the same expected values apply with and without play, so a round that
    // fails tells whether the rebuild by play is to blame.
    for (const bool playBetween : {false, true}) {
        SCOPED_TRACE(playBetween ? "play and F5 after the delete" : "no play");
        Open("Forest.json");
        const std::string asOpened = scenes->SavedForm();
        move(scenes->FindEntity("Tree"), {4.0f, 2.0f, 0.0f});
        edit(scenes->FindEntity("Tree"), 9);
        const std::string edited = scenes->SavedForm();
        // The history now holds move, edit and delete, in that order, and the first two were
        // recorded on an object that is about to go.
        deleteTree();
        if (playBetween) {
            playAndReturn();
        }
        // First undo: the delete. The tree returns as it was when deleted, with key 9 and at (4,
        // 2, 0).
        history->UndoLast();
        ASSERT_TRUE(scenes->FindEntity("Tree")) << "the delete is undone";
        EXPECT_EQ(key(), 9);
        // Second undo: the edit. Were the step still tied to the old object, the new one would
        // keep its 9.
        history->UndoLast();
        EXPECT_EQ(key(), 7) << "the edit is undone on the new entity";
        EXPECT_EQ(position(), glm::vec3(4.0f, 2.0f, 0.0f));
        // Third undo: the move, back to the (1, 0, 0) that the scene file gives.
        history->UndoLast();
        EXPECT_EQ(position(), glm::vec3(1.0f, 0.0f, 0.0f)) << "the move is undone on the new entity";
        EXPECT_EQ(scenes->SavedForm(), asOpened);

        // Redo walks forward: move, edit, delete; and back once more.
        history->RedoLast();
        EXPECT_EQ(position(), glm::vec3(4.0f, 2.0f, 0.0f));
        history->RedoLast();
        EXPECT_EQ(key(), 9);
        EXPECT_EQ(scenes->SavedForm(), edited);
        // The delete is redone on the tree that its own undo had made, not on the one deleted
        // first.
        history->RedoLast();
        EXPECT_FALSE(scenes->FindEntity("Tree"));
        // Undoes delete, edit and move again, so the steps must follow a tree that has now been
        // made anew a second time.
        for (int step = 0; step < 3; ++step) {
            history->UndoLast();
        }
        EXPECT_EQ(scenes->SavedForm(), asOpened) << "a second delete and undo are followed too";
    }

    // An edit of a component that is removed and given back.
    Open("Forest.json");
    const auto tree = scenes->FindEntity("Tree");
    edit(tree, 9);
    history->RecordCommand(std::make_shared<ComponentCommand>(tree, "SimpleDetectScript", false));
    // The removal destroys the script that the edit above was recorded on.
    scenes->RemoveComponent("SimpleDetectScript", tree);
    // Undoing the removal gives the script back with 9, the value it had when removed and not the
    // one from the file.
    history->UndoLast();
    ASSERT_EQ(key(), 9);
    history->UndoLast();
    EXPECT_EQ(key(), 7) << "the edit is undone on the component given back";
}

// --- The undo history across play ---------------------------------------------

// F5 rebuilds the scene as it was before play: the edits made before play
// stay in the history, act on the rebuilt entities, and keep their names.
TEST_F(EditorWorkday, TheUndoHistorySurvivesPlayAndF5AndIsClearedOnOpenAndNew)
{
    Open("Forest.json");
    UndoHistory* history = UndoHistory::GetInstance();
    const std::string asOpened = scenes->SavedForm();
    // These pointers serve only for the edits before play; after F5 everything is looked up by
    // name or index in the rebuilt scene.
    const auto first = scenes->entities[0];
    const auto second = scenes->entities[1];
    const auto third = scenes->entities[2];

    // A field edit, a gizmo drag, a re-parent, a rename, and a duplicate
    // that is undone, so one step waits to be redone.
    SimpleDetectScript* script = first->GetComponent<SimpleDetectScript>();
    history->RecordIntChange(*script, script->detectionKey, 9);
    Transform* dragged = second->GetComponent<Transform>();
    const TransformCommand::Pose start = TransformCommand::PoseOf(*dragged);
    dragged->position = {5.0f, 1.0f, 0.0f};
    dragged->RecomputeMatrices();
    history->RecordCommand(std::make_shared<TransformCommand>(*dragged, start, TransformCommand::PoseOf(*dragged)));
    first->AcceptDrop(third);
    history->RecordCommand(std::make_shared<ParentCommand>(third, nullptr, first));
    ASSERT_TRUE(EditorRows::RenameEntity(*second, "Birch"));
    history->RecordCommand(std::make_shared<RenameCommand>(second, "Tree_2", "Birch"));
    editor->Select(third);
    editor->DuplicateSelected();
    // The duplicate moves to the redo stack, leaving four steps to undo and one to redo. Any
    // command recorded after this would put the waiting step at risk.
    history->UndoLast();
    const std::string edited = scenes->SavedForm();
    // If the edits had changed nothing, the comparisons after play would also pass with a scene
    // that was simply reloaded from its file.
    ASSERT_NE(edited, asOpened);

    // The second round starts from entities that the first one rebuilt, so a history that can be
    // carried over only once fails here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        editor->Play();
        ASSERT_FALSE(PlayMode::GetInstance()->editMode);
        Frames(5);
        // The return key goes through the window's messages, with a frame between press and
        // release, as a user would press it.
        Key(LevelEditor::returnToEditorKey, true);
        Frames(1);
        Key(LevelEditor::returnToEditorKey, false);
        Frames(2);
        ASSERT_TRUE(PlayMode::GetInstance()->editMode);
        EXPECT_EQ(scenes->SavedForm(), edited);
        // Four steps to undo: the key, the drag, the re-parent and the rename. The count and the
        // names must be the same in both rounds.
        ASSERT_EQ(history->undoStack.size(), 4u);
        ASSERT_EQ(history->redoStack.size(), 1u);
        EXPECT_STREQ(history->undoStack.back()->Name(), "Rename");
        EXPECT_STREQ(history->redoStack.back()->Name(), "Duplicate");
    }

    // The waiting duplicate now copies a rebuilt entity, as the one it was recorded on went away
    // with play.
    history->RedoLast();
    EXPECT_EQ(scenes->entities.size(), 4u) << "the duplicate is made again";
    history->UndoLast();
    ASSERT_EQ(scenes->entities.size(), 3u);
    // From here the steps go back in reverse order: rename, re-parent, drag, key. Each is checked
    // by a name that is valid at that moment, so Tree_2 can be found again only after the rename
    // is undone.
    history->UndoLast();
    EXPECT_TRUE(scenes->FindEntity("Tree_2")) << "the rename is undone";
    history->UndoLast();
    const auto child = scenes->FindEntity("Tree_3");
    ASSERT_TRUE(child);
    EXPECT_FALSE(child->Parent()) << "the re-parent is undone";
    history->UndoLast();
    EXPECT_EQ(scenes->FindEntity("Tree_2")->GetComponent<Transform>()->position, glm::vec3(2.0f, 0.0f, 0.0f));
    history->UndoLast();
    EXPECT_EQ(scenes->FindEntity("Tree")->GetComponent<SimpleDetectScript>()->detectionKey, 7);
    EXPECT_EQ(scenes->SavedForm(), asOpened) << "every step undone, the scene is as it was opened";
    // Four and not five: the duplicate is still on the redo stack after these, and the edited
    // scene was saved without it.
    for (int step = 0; step < 4; ++step) {
        history->RedoLast();
    }
    EXPECT_EQ(scenes->SavedForm(), edited) << "and redone, as it was edited";

    // Another scene, or a new one, starts a history of its own.
    Open("Forest.json");
    // Even the same file opened again starts empty; the old steps describe edits that the freshly
    // loaded scene does not have.
    EXPECT_TRUE(history->undoStack.empty());
    EXPECT_TRUE(history->redoStack.empty());
    editor->NewGameObject();
    // Makes sure that there is a step to clear, or the check after NewScene would show nothing.
    ASSERT_FALSE(history->undoStack.empty());
    editor->NewScene();
    EXPECT_TRUE(history->undoStack.empty());
}

// A command follows only what it can find again: a field outside its
// component is dropped from the history when play rebuilds the scene.
TEST_F(EditorWorkday, AnEditOfAFieldOutsideItsComponentIsDroppedAtF5)
{
    Open("Forest.json");
    UndoHistory* history = UndoHistory::GetInstance();
    SimpleDetectScript* script = scenes->entities[0]->GetComponent<SimpleDetectScript>();
    // A local variable, so it lies outside the script's memory and cannot be found again from a
    // rebuilt script.
    int outside = 1;
    history->RecordIntChange(*script, script->detectionKey, 9);
    history->RecordIntChange(*script, outside, 2);
    editor->Play();
    Frames(2);
    editor->ReturnToEditor();
    // Two steps were recorded and one is left, the edit of detectionKey.
    ASSERT_EQ(history->undoStack.size(), 1u);
    history->UndoLast();
    // The dropped step was the newer one. Had it stayed, this undo would have set the variable
    // back to 1 and left the key at 9.
    EXPECT_EQ(outside, 2);
    EXPECT_EQ(scenes->entities[0]->GetComponent<SimpleDetectScript>()->detectionKey, 7);
}

// --- Snapping ----------------------------------------------------------------

TEST_F(EditorWorkday, SnappingStepsAreKeptForTheNextStart)
{
    const std::string path = Snapping::FilePath();
    fs::remove(path);
    EXPECT_EQ(editor->snap, Snapping{}) << "no file: the defaults";
    // Differs from the defaults, so reading the defaults back cannot pass for reading the file.
    const Snapping chosen{.enabled = true, .move = 0.5f, .turnDegrees = 30.0f, .scale = 0.2f};
    editor->snap = chosen;
    // Ends the whole engine, since the steps are written when the editor closes. The editor
    // pointer is dead until it is fetched again below.
    harness.reset();
    EXPECT_EQ(Snapping::Read(path), chosen) << "written when the editor closes";

    harness = std::make_unique<EngineHarness>();
    ASSERT_TRUE(harness->initResult);
    editor = ImguiManager::GetInstance()->levelEditor.get();
    EXPECT_EQ(editor->snap, chosen) << "read when it starts";
    fs::remove(path);
}

TEST(Snapping, UnusableValuesReadAsTheDefaultsAndOtherKeysAreKept)
{
    // The process id in the name keeps test runs at the same time from writing to one another's
    // file.
    const fs::path path = fs::temp_directory_path() / ("snapping-" + std::to_string(::getpid()) + ".json");
    struct Case {
        const char* file;
        Snapping expected;
    };
    // The first row is usable throughout. The second has a number for the switch, a zero step, 720
    // degrees and a text for the scale; the third has a negative step, half a degree and a scale
    // step of 11. The last two are an array and no JSON at all, which must give the defaults and
    // not an error.
    const Case cases[] = {
        {R"({"Snap": true, "SnapMoveStep": 2, "SnapTurnDegrees": 45, "SnapScaleStep": 0.5})", {true, 2.0f, 45.0f, 0.5f}},
        {R"({"Snap": 1, "SnapMoveStep": 0, "SnapTurnDegrees": 720, "SnapScaleStep": "big"})", {}},
        {R"({"SnapMoveStep": -1, "SnapTurnDegrees": 0.5, "SnapScaleStep": 11})", {}},
        {R"([1, 2])", {}},
        {"not json", {}},
    };
    for (const Case& c : cases) {
        ResourceSandbox::Write(path, c.file);
        EXPECT_EQ(Snapping::Read(path), c.expected) << c.file;
    }
    ResourceSandbox::Write(path, R"({"Other": "kept"})");
    // Writes over a file that holds another key, which must still be there afterwards; the
    // settings share their file with other data.
    ASSERT_TRUE((Snapping{true, 1.0f, 90.0f, 2.0f}).Write(path));
    EXPECT_EQ(Snapping::Read(path), (Snapping{true, 1.0f, 90.0f, 2.0f}));
    auto written = ReadJSONFile(path.string());
    EXPECT_EQ(Json::GetString(written->Root(), "Other"), "kept");
    fs::remove(path);
}

// --- Picking quads and texts -------------------------------------------------

// Screen pictures and texts are picked by the rectangles they are drawn in,
// the smallest first; a hidden or fully transparent one is never picked, so
// what shows behind it is.
TEST_F(EditorWorkday, ScreenQuadsAndTextsArePickedByTheirRectanglesAndOnlyWhenShown)
{
    editor->NewScene();
    // Makes one screen picture. Depth is kept from the new transform, and the matrices are
    // recomputed after the direct writes, because picking needs the rectangle where the picture
    // now is.
    const auto picture = [this](const std::string& name, glm::vec2 centre, float size) {
        const auto entity = scenes->CreateEntity(name, false);
        scenes->AddComponent("Texture2D", entity);
        Transform* transform = entity->GetComponent<Transform>();
        transform->position = glm::vec3(centre, transform->position.z);
        transform->scale = glm::vec3(size, size, 1.0f);
        transform->RecomputeMatrices();
        entity->GetComponent<Texture2D>()->SetRender(true);
        return entity;
    };
    // The largest picture, lying under all the others, so wherever one of them must not be picked
    // the answer is Backdrop and not nothing.
    picture("Backdrop", {0.0f, 0.0f}, 0.3f);
    picture("Button", {0.05f, 0.0f}, 0.06f);
    // Three ways of not being there: fully transparent, hidden in the editor, and without any
    // area. Ghost and Shut are smaller than Backdrop, so without the rule for shown pictures they
    // would be picked first.
    picture("Ghost", {-0.05f, 0.0f}, 0.04f)->GetComponent<Mesh2D>()->SetAlpha(0.0f);
    picture("Shut", {-0.1f, 0.08f}, 0.04f)->editorHidden = true;
    picture("Collapsed", {0.1f, 0.1f}, 0.0f);
    const auto caption = scenes->CreateEntity("Caption", false);
    scenes->AddComponent("Transform", caption);
    scenes->AddComponent("Font", caption);
    FtFont* font = caption->GetComponent<FtFont>();
    font->text = "Hello";
    font->positionOffset[0] = -0.12f;
    font->positionOffset[1] = -0.1f;
    // The glyphs are loaded after the text is set and before its width is asked for.
    font->LoadGlyphs();
    font->SetRender(true);
    // The caption starts at x -0.12 and is tested at -0.11, so it has to be wider than 0.01;
    // asking for more than 0.02 leaves a margin.
    ASSERT_GT(font->TextWidth(font->text), 0.02f);
    Frames(2);

    struct Case {
        glm::vec2 at;
        const char* expected;
    };
    const Case cases[] = {
        {{0.05f, 0.0f}, "Button"},
        {{0.1f, 0.1f}, "Backdrop"},     // on the point of the zero-sized Collapsed
        {{-0.05f, 0.0f}, "Backdrop"},   // under the transparent Ghost
        {{-0.1f, 0.08f}, "Backdrop"},   // under the eye-hidden Shut
        {{-0.11f, -0.095f}, "Caption"},  // on the text, inside the backdrop
        {{0.4f, 0.4f}, ""},
    };
    const Platform::Rect client = Platform::GetClientRect(harness->Window());
    for (const Case& c : cases) {
        const auto found = ModelPicker::PickOnScreen(*scenes, c.at);
        // Nothing found is compared as an empty name, which is what the last row, outside every
        // picture, expects.
        EXPECT_EQ(found ? found->name : std::string(), c.expected) << c.at.x << ", " << c.at.y;
    }
    // The editor's pointer finds the same.
    const auto pixel = [&client](glm::vec2 at) {
        // Screen positions run from -0.5 to 0.5 with y upwards, client pixels from the top left
        // with y downwards. In a client area of 1280 by 720, (0.05, 0) becomes (704, 360).
        return glm::ivec2(static_cast<int>((at.x + 0.5f) * static_cast<float>(client.Width())),
                          static_cast<int>((0.5f - at.y) * static_cast<float>(client.Height())));
    };
    for (const glm::vec2 at : {glm::vec2(0.05f, 0.0f), glm::vec2(-0.05f, 0.0f)}) {
        const glm::ivec2 point = pixel(at);
        // PointAt runs two frames, in which the editor looks up what is under the pointer.
        PointAt(point.x, point.y);
        ASSERT_TRUE(editor->hovered) << at.x << ", " << at.y;
        EXPECT_EQ(editor->hovered->name, at.x > 0.0f ? "Button" : "Backdrop");
    }
}

// --- The Hierarchy -------------------------------------------------------------

// A search lists the matches with the rows above them, so a match deep in
// the tree shows where it sits; a click on either row selects it.
TEST_F(EditorWorkday, ASearchShowsEachMatchUnderItsParents)
{
    Open("Forest.json");
    const auto second = scenes->entities[1];
    const auto third = scenes->entities[2];
    // Gives the hierarchy a child, leaving Tree and Tree_2 as roots.
    second->AcceptDrop(third);
    ASSERT_TRUE(EditorRows::RenameEntity(*third, "Oak"));
    Frames(2);
    const auto rows = [] {
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            // The rows are in an ImGui child window, whose full name is the parent's name, its own
            // and a generated ending, so only the beginning is compared.
            if (std::string(window->Name).rfind("Hierarchy/HierarchyRows", 0) == 0) {
                return window;
            }
        }
        return static_cast<ImGuiWindow*>(nullptr);
    };
    ASSERT_NE(rows(), nullptr);
    // Two roots, the second closed.
    const float rowHeight = rows()->ContentSize.y / 2.0f;
    ASSERT_GT(rowHeight, 8.0f);

    EditorRows::SearchText() = "oak";
    Frames(2);
    // Still two rows, but different ones: Tree is filtered out, and Tree_2 is shown open with its
    // match Oak below it. The search "oak" also shows that case does not matter.
    EXPECT_NEAR(rows()->ContentSize.y, 2.0f * rowHeight, 1.0f) << "the parent and the match";
    const ImVec2 start = rows()->DC.CursorStartPos;
    // 80 pixels in, to land past the arrow and the child's indent.
    const int x = static_cast<int>(start.x + 80.0f);
    for (const auto& [row, expected] : {std::pair{0, second}, std::pair{1, third}}) {
        // The middle of the row: 0.5 row heights below the start for the parent and 1.5 for the
        // match.
        const int y = static_cast<int>(start.y + rowHeight * (static_cast<float>(row) + 0.5f));
        PointAt(x, y);
        QuickClick(x, y);
        Frames(2);
        EXPECT_EQ(editor->selectedId, expected->id) << "row " << row;
    }
    EditorRows::SearchText() = "no such name";
    Frames(2);
    EXPECT_LT(rows()->ContentSize.y, rowHeight / 2.0f) << "nothing listed";
    // The search text is shared by the editor's rows and outlives this test, so leaving it filled
    // would filter the Hierarchy in the next one.
    EditorRows::SearchText().clear();
}
