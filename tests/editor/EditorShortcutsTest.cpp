/*
 * Turns sets of held keys into shortcut polls and checks which editor actions fire, first on a
 * bare ShortcutTable and then on a LevelEditor inside a running engine. The keyboard is replaced
 * by a lambda that looks a key code up in a set, so a test plays presses and releases by changing
 * the set between polls. The fixture tests work on the engine's singletons, so SetUp turns edit
 * mode on, and TearDown removes the file dialog hook that a test may have set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "EngineHarness.h"
#include "scene/PlayMode.h"
#include "editor/ImguiManager.h"
#include "editor/LevelEditor.h"
#include "editor/ShortcutTable.h"
#include "editor/UndoHistory.h"
#include "editor/ValueCommand.h"
#include "platform/FileDialog.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace P = Vantric::Platform;

namespace {

// Key codes as the poll lambda receives them; letter keys go by their capital character, such as
// 'S'.
constexpr unsigned ctrl = 17, shift = 16;

// Polls the table with a set of held keys, once per "frame".
struct Keys {
    std::set<unsigned> held;
    void Poll(ShortcutTable& table, int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            table.Poll([this](unsigned key) { return held.contains(key); });
        }
    }
};

}  // namespace

TEST(ShortcutTable, FiresOncePerPressAndOnlyTheLargestHeldCombination)
{
    ShortcutTable table;
    std::vector<std::string> fired;
    table.Add({ctrl, 'S'}, [&] { fired.push_back("save"); });
    table.Add({ctrl, shift, 'S'}, [&] { fired.push_back("save as"); });
    table.Add({ctrl, 'Z'}, [&] { fired.push_back("undo"); });
    Keys keys;

    keys.held = {ctrl, 'Z'};
    // Five polls with the same keys down give one "undo": holding does not repeat the action.
    keys.Poll(table, 5);
    EXPECT_EQ(fired, std::vector<std::string>{"undo"});
    // Letting Z go while Ctrl stays down is enough to end the press, so the next Ctrl+Z fires
    // again.
    keys.held = {ctrl};
    keys.Poll(table);
    keys.held = {ctrl, 'Z'};
    keys.Poll(table, 2);
    EXPECT_EQ(fired, (std::vector<std::string>{"undo", "undo"}));

    fired.clear();
    keys.held = {ctrl, shift, 'S'};
    // Ctrl+Shift+S also contains Ctrl+S, yet "save" must stay out of the list: the larger
    // combination wins.
    keys.Poll(table, 3);
    // Letting Shift go while Ctrl+S stays held does not save either.
    keys.held = {ctrl, 'S'};
    keys.Poll(table);
    EXPECT_EQ(fired, std::vector<std::string>{"save as"});
}

class EditorShortcuts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(harness.initResult);
        editor = ImguiManager::GetInstance()->levelEditor.get();
        PlayMode::GetInstance()->editMode = true;
    }
    // An empty hook replaces a test's lambda, which refers to that test's local variables and must
    // not outlive them.
    void TearDown() override { P::SetFileDialogHook({}); }

    // The keys stay in the set after the last poll, so a release needs a Hold of its own with
    // fewer keys.
    void Hold(std::set<unsigned> held, int frames)
    {
        keys.held = std::move(held);
        for (int i = 0; i < frames; ++i) {
            editor->OnKeyPoll([this](unsigned key) { return keys.held.contains(key); });
        }
    }

    EngineHarness harness;
    LevelEditor* editor = nullptr;
    Keys keys;
};

TEST_F(EditorShortcuts, CtrlZHeldOverSeveralFramesUndoesOnce)
{
    SceneManager* scenes = SceneManager::GetInstance();
    auto entity = scenes->CreateEntity("probe", false);
    scenes->AddComponent("Transform", entity);
    Transform* transform = entity->GetComponent<Transform>();
    UndoHistory* history = UndoHistory::GetInstance();
    transform->position.x = 2.0f;
    // The field is set first and the command is then given the old value, so the two steps are 1
    // to 2 and 2 to 3.
    history->RecordCommand(std::make_shared<FloatCommand>(*transform, transform->position.x, 1.0f));
    transform->position.x = 3.0f;
    history->RecordCommand(std::make_shared<FloatCommand>(*transform, transform->position.x, 2.0f));

    Hold({ctrl, 'Z'}, 4);
    EXPECT_FLOAT_EQ(transform->position.x, 2.0f);
    // Without this release the second Ctrl+Z would count as the first one still held, and x would
    // stay at 2.
    Hold({ctrl}, 1);
    Hold({ctrl, 'Z'}, 3);
    EXPECT_FLOAT_EQ(transform->position.x, 1.0f);
    Hold({}, 1);
    Hold({ctrl, 'Y'}, 3);
    EXPECT_FLOAT_EQ(transform->position.x, 2.0f);
}

TEST_F(EditorShortcuts, CtrlShiftSOpensTheSaveDialogAndDoesNotSave)
{
    const std::filesystem::path scene = std::filesystem::temp_directory_path() / "vantric_never_written.json";
    // A file left by an earlier run would make the last check fail for the wrong reason.
    std::filesystem::remove(scene);
    SceneManager::GetInstance()->scenePath = scene.string();
    std::vector<P::FileDialogKind> asked;
    P::SetFileDialogHook([&](P::FileDialogKind kind, const std::string&) {
        asked.push_back(kind);
        // An empty answer gives the editor no path to save to.
        return std::nullopt;
    });
    Hold({ctrl, shift, 'S'}, 3);
    // Three polls with the keys held open one dialog.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], P::FileDialogKind::Save);
    EXPECT_FALSE(std::filesystem::exists(scene));
}

TEST_F(EditorShortcuts, GizmoKeysActOnlyWhileTheViewportIsHovered)
{
    struct Case {
        unsigned key;
        bool hovered;
        int expected;
    };
    // The rows run in order on one editor, so a row without hovering expects what the row before
    // left: W unhovered keeps the 2 that R set.
    const Case cases[] = {{'E', false, 0}, {'E', true, 1}, {'R', true, 2}, {'W', false, 2}, {'W', true, 0}};
    for (const Case& c : cases) {
        editor->editorController->sceneHovered = c.hovered;
        editor->OnKeyDown(c.key, true);
        EXPECT_EQ(editor->gizmoOperation, c.expected) << static_cast<char>(c.key) << " hovered " << c.hovered;
    }
    // A held key's repeats do not count.
    editor->editorController->sceneHovered = true;
    // The last row left 0, so a repeat of R that counted would show as 2.
    editor->OnKeyDown('R', false);
    EXPECT_EQ(editor->gizmoOperation, 0);
}

TEST_F(EditorShortcuts, ShortcutsRestInPlayMode)
{
    PlayMode::GetInstance()->editMode = false;
    const std::size_t before = SceneManager::GetInstance()->entities.size();
    Hold({ctrl, 'N'}, 2);
    EXPECT_EQ(SceneManager::GetInstance()->entities.size(), before);
    PlayMode::GetInstance()->editMode = true;
    // Ends the press made in play mode, so that the next Ctrl+N is a new one.
    Hold({}, 1);
    Hold({ctrl, 'N'}, 2);
    EXPECT_EQ(SceneManager::GetInstance()->entities.size(), before + 1);
}
