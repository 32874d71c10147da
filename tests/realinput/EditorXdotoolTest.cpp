// Drives the real program in the level editor with real X input (xdotool),
// as a level designer would: open a scene through the in-program file dialog,
// select an entity, drag it onto another, type a position, undo and redo it,
// move it with the gizmo, save with Ctrl+S, and reload. Set VANTRIC_SHOTS to
// a folder to keep a screenshot of each step.

#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ResourceSandbox.h"
#include "XdotoolDriver.h"
#include "core/JSONFile.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "editor/Snapping.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace fs = std::filesystem;

namespace {

// Client positions in the 1600 by 900 window with the shipped editor layout.
struct At {
    int x, y;
};
constexpr At crateRow{60, 110};
constexpr At barrelRow{60, 127};
// The inspector's first position field.
constexpr At positionX{1400, 187};
// The crate at (2.5, 0, 0) seen from (0, 0, 7): the y arrow rises from
// (1188, 450); 155 pixels are one unit at that depth.
constexpr At yArrow{1188, 405};
constexpr At yArrowDragged{1188, 250};

// The game scene in the same window: Hierarchy rows at the top of the list,
// rock models (no colliders) in three rooms of the top floor, the first
// rock's move arrow, and the menu bar's "Play".
constexpr At potRow{60, 195};
constexpr At backdropRow{80, 213};
constexpr At firstModel{489, 176};
constexpr At secondModel{695, 176};
constexpr At thirdModel{905, 176};
constexpr At gizmoArrow{487, 150};
constexpr At gizmoArrowDragged{487, 80};
constexpr At playButton{771, 11};

// Software rendering under a loaded machine can take half a second a frame:
// every press is held long enough for a frame to see it.
constexpr int hold = 700;

class Program {
public:
    Program(const fs::path& binary, const std::vector<std::string>& arguments) : child(CommandLine(binary, arguments))
    {
        Output("timeout 30 xdotool search --sync --onlyvisible --pid " + std::to_string(child.Pid()) +
               " --name '^Mirewick'");
        Pause(1000);
        // "Mirewick Editor - <scene>", with "*" while changes are unsaved.
        window = WidestWindow(child.Pid(), "Mirewick.*");
        Pause(3000);
    }
    bool Exited(int waitMilliseconds) { return child.Exited(waitMilliseconds); }

    void Move(At at) { Xdotool("mousemove --window " + window + " " + std::to_string(at.x) + " " + std::to_string(at.y)); }
    void Click(At at)
    {
        Move(at);
        Pause(hold);
        Xdotool("mousedown 1");
        Pause(hold);
        Xdotool("mouseup 1");
        Pause(hold);
    }
    void CtrlClick(At at)
    {
        Xdotool("keydown ctrl");
        Click(at);
        Xdotool("keyup ctrl");
        Pause(hold);
    }
    // Presses, moves in steps (one per frame or more) and releases.
    void Drag(At from, At to)
    {
        Move(from);
        Pause(hold);
        Xdotool("mousedown 1");
        Pause(hold);
        for (int step = 1; step <= 10; ++step) {
            Move({from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10});
            Pause(300);
        }
        Pause(hold);
        Xdotool("mouseup 1");
        Pause(1000);
    }
    // Holds the keys long enough for a frame to see them together.
    void Keys(const std::vector<std::string>& keys)
    {
        std::string down, up;
        for (const std::string& key : keys) {
            down += " keydown " + key;
            up = " keyup " + key + up;
        }
        Xdotool(down.substr(1));
        Pause(hold);
        Xdotool(up.substr(1));
        Pause(1000);
    }
    void Type(const std::string& text)
    {
        Xdotool("type --delay 60 '" + text + "'");
        Pause(hold);
    }
    void Shot(const std::string& name) const { Screenshot(name); }
    // Turns the wheel by `clicks` notches (down when positive) at `at`.
    void Wheel(At at, int clicks)
    {
        Move(at);
        Pause(hold);
        for (int i = 0; i < std::abs(clicks); ++i) {
            Xdotool(std::string("click ") + (clicks > 0 ? "5" : "4"));
            Pause(250);
        }
        Pause(1500);
    }
    // A digest of the window's pixels in the rectangle.
    std::string Pixels(At corner, At size) const
    {
        return Output("import -window " + window + " -crop " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                      "+" + std::to_string(corner.x) + "+" + std::to_string(corner.y) + " +repage rgb:- | md5sum");
    }

    std::string window;

private:
    static std::vector<std::string> CommandLine(const fs::path& binary, const std::vector<std::string>& arguments)
    {
        std::vector<std::string> all{binary.string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return all;
    }

    ChildProgram child;
};

const rapidjson::Value& Entry(const rapidjson::Value& list, const std::string& file)
{
    for (const rapidjson::Value& entry : list.GetArray()) {
        if (Json::GetString(entry, "File") == file) {
            return entry;
        }
    }
    static const rapidjson::Value none;
    return none;
}

// Every entry of a scene's "Objects" tree by its file, as JSON text without
// its "Children", with the file of its parent ("" for a root).
struct Listed {
    std::string values;
    std::string parent;
    bool operator==(const Listed&) const = default;
};

void ListEntries(const rapidjson::Value& list, const std::string& parent, std::map<std::string, Listed>& out)
{
    for (const rapidjson::Value& entry : list.GetArray()) {
        rapidjson::Document copy;
        copy.CopyFrom(entry, copy.GetAllocator());
        copy.RemoveMember("Children");
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        copy.Accept(writer);
        const std::string file = Json::GetString(entry, "File");
        out[file] = {text.GetString(), parent};
        const rapidjson::Value& children = Json::Member(entry, "Children");
        if (children.IsArray()) {
            ListEntries(children, file, out);
        }
    }
}

std::map<std::string, Listed> SceneEntries(const fs::path& scene)
{
    auto file = ReadJSONFile(scene.string());
    std::map<std::string, Listed> entries;
    const rapidjson::Value& objects = Json::Member(file->Root(), "Objects");
    if (objects.IsArray()) {
        ListEntries(objects, "", entries);
    }
    return entries;
}

// The files whose entries differ between two listings, or that only one has.
std::vector<std::string> Changed(const std::map<std::string, Listed>& before,
                                 const std::map<std::string, Listed>& after)
{
    std::vector<std::string> changed;
    for (const auto& [file, listed] : before) {
        if (!after.contains(file) || !(after.at(file) == listed)) {
            changed.push_back(file);
        }
    }
    for (const auto& [file, listed] : after) {
        if (!before.contains(file)) {
            changed.push_back(file);
        }
    }
    return changed;
}

std::map<std::string, std::string> FolderFiles(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = ResourceSandbox::Read(entry.path());
    }
    return files;
}

std::string WithoutPosition(const std::string& entry)
{
    auto parsed = ParseJSONString(entry);
    parsed->document.RemoveMember("Position");
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    parsed->document.Accept(writer);
    return text.GetString();
}

glm::vec3 PositionIn(const std::string& entry)
{
    auto parsed = ParseJSONString(entry);
    glm::vec3 position(0.0f);
    Json::GetFloats(parsed->Root(), "Position", &position.x, 3);
    return position;
}

// The program beside the test binary, when xdotool can drive it.
class EditorXdotool : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Xdotool("version") != 0) {
            GTEST_SKIP() << "xdotool is not installed";
        }
        binary = fs::absolute("Mirewick");
        ASSERT_TRUE(fs::exists(binary));
    }

    fs::path binary;
};

}  // namespace

TEST_F(EditorXdotool, OpenSelectReparentEditUndoRedoGizmoSaveAndReload)
{
    ResourceSandbox sandbox;
    // The game's own settings and layout, so the positions above hold.
    fs::remove_all(sandbox.Resources("Data"));
    sandbox.LinkGameFolders();
    const fs::path fixture = fs::path(VANTRIC_SOURCE_DIR) / "tests" / "fixtures" / "EditorYard";
    fs::copy(fixture / "Yard.json", sandbox.Resources("Levels/Mirewick/Yard.json"));
    fs::create_directories(sandbox.Resources("Objects/Mirewick/Yard"));
    for (const char* object : {"Crate.json", "Barrel.json"}) {
        fs::copy(fixture / object, sandbox.Resources("Objects/Mirewick/Yard") / object);
    }
    const fs::path scene = fs::canonical(sandbox.Resources("Levels/Mirewick/Yard.json"));
    const std::string crateObject = ResourceSandbox::Read(sandbox.Resources("Objects/Mirewick/Yard/Crate.json"));

    {
        Program editor(binary, {"--editor"});
        ASSERT_FALSE(editor.window.empty()) << "the editor window did not appear";
        editor.Move({800, 450});
        editor.Shot("0-empty-editor");
        editor.Keys({"ctrl", "o"});
        editor.Shot("1-open-dialog");
        editor.Type(scene.string());
        editor.Keys({"Return"});
        editor.Shot("2-scene-open");
        editor.Click(crateRow);
        editor.Shot("3-crate-selected");
        editor.Drag(crateRow, barrelRow);
        editor.Shot("4-crate-under-barrel");
        // Ctrl+click turns the drag field into a text field, its text selected.
        editor.CtrlClick(positionX);
        editor.Type("2.5");
        editor.Keys({"Return"});
        editor.Shot("5-x-typed");
        editor.Keys({"ctrl", "z"});
        editor.Shot("6-undone");
        editor.Keys({"ctrl", "y"});
        editor.Shot("7-redone");
        // W over the viewport picks the move arrows.
        editor.Move({700, 300});
        Pause(hold);
        editor.Keys({"w"});
        editor.Drag(yArrow, yArrowDragged);
        editor.Shot("8-gizmo-moved");
        editor.Move({700, 300});
        editor.Keys({"ctrl", "s"});
        editor.Keys({"alt", "F4"});
        EXPECT_TRUE(editor.Exited(10000));
    }

    auto saved = ReadJSONFile(scene.string());
    const rapidjson::Value& objects = Json::Member(saved->Root(), "Objects");
    ASSERT_TRUE(objects.IsArray());
    ASSERT_EQ(objects.Size(), 1u) << "the crate is no longer a root";
    const rapidjson::Value& barrel = Entry(objects, "Barrel.json");
    ASSERT_TRUE(barrel.IsObject());
    const rapidjson::Value& children = Json::Member(barrel, "Children");
    ASSERT_TRUE(children.IsArray());
    ASSERT_EQ(children.Size(), 1u);
    const rapidjson::Value& crate = Entry(children, "Crate.json");
    ASSERT_TRUE(crate.IsObject());
    float position[3] = {};
    Json::GetFloats(crate, "Position", position, 3);
    EXPECT_FLOAT_EQ(position[0], 2.5f);
    EXPECT_NEAR(position[1], 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(position[2], 0.0f);
    EXPECT_EQ(ResourceSandbox::Read(sandbox.Resources("Objects/Mirewick/Yard/Crate.json")), crateObject);

    // Reloading shows the same scene, and saving it again changes no byte.
    const std::string first = ResourceSandbox::Read(scene);
    {
        Program editor(binary, {"--editor", scene.string()});
        ASSERT_FALSE(editor.window.empty());
        editor.Move({800, 450});
        // The barrel, now the only root, sits on the first row.
        editor.Click(crateRow);
        editor.Shot("9-reloaded");
        editor.Keys({"ctrl", "s"});
        editor.Keys({"alt", "F4"});
        EXPECT_TRUE(editor.Exited(10000));
    }
    EXPECT_EQ(ResourceSandbox::Read(scene), first);
}

// A designer's working session on the game's own scene (a sandbox copy), at
// the editor's real frame rate: two models without colliders picked in the
// view, moved together with snapping; a re-parent, a delete and a duplicate;
// each step undone and redone, the scene saved between steps to see each
// take effect; play and F5; save. The saved files are the files as they were
// but for the move and the copy.
TEST_F(EditorXdotool, ADesignersSessionOnTheGameSceneSavesOnlyTheIntendedEdits)
{
    ResourceSandbox sandbox;
    sandbox.CopyGameScene("sceneGamenew");
    const fs::path scene = fs::canonical(sandbox.Resources("Levels/Mirewick/sceneGamenew.json"));
    const fs::path objects = sandbox.Resources("Objects/Mirewick/sceneGamenew");
    const std::map<std::string, Listed> entriesBefore = SceneEntries(scene);
    const std::map<std::string, std::string> objectsBefore = FolderFiles(objects);
    ASSERT_GT(entriesBefore.size(), 400u);

    {
        Program editor(binary, {"--editor", scene.string()});
        ASSERT_FALSE(editor.window.empty()) << "the editor window did not appear";
        Pause(4000);
        editor.Shot("g0-edit-mode");
        // Ctrl+S with the pointer over the view; what the scene file lists then.
        const auto save = [&editor, &scene] {
            editor.Move({700, 600});
            editor.Keys({"ctrl", "s"});
            // Writing some 440 files takes a few frames' time.
            Pause(4000);
            return SceneEntries(scene);
        };

        // The Hierarchy scrolls with the wheel, and back (its rows are
        // compared with the pointer away, so no row is lit).
        const At hierarchyCorner{0, 100}, hierarchySize{230, 700}, away{700, 600};
        const auto rows = [&editor, &away, &hierarchyCorner, &hierarchySize] {
            editor.Move(away);
            Pause(1500);
            return editor.Pixels(hierarchyCorner, hierarchySize);
        };
        const std::string top = rows();
        editor.Wheel({120, 500}, 6);
        EXPECT_NE(rows(), top) << "the wheel did not scroll the Hierarchy";
        editor.Wheel({120, 500}, -30);
        EXPECT_EQ(rows(), top) << "the wheel did not scroll back";

        // Re-parent Backdrop onto Pot in the Hierarchy; undo, redo, undo.
        editor.Click(backdropRow);
        editor.Drag(backdropRow, potRow);
        editor.Shot("g1-reparented");
        Pause(1500);
        editor.Keys({"ctrl", "z"});
        editor.Shot("g2-reparent-undone");
        editor.Keys({"ctrl", "y"});
        EXPECT_EQ(save()["Backdrop.json"].parent, "Pot.json") << "the re-parent, redone";
        editor.Keys({"ctrl", "z"});
        EXPECT_TRUE(save() == entriesBefore) << "the re-parent undone";

        // Two models without colliders, picked in the view.
        editor.Click(firstModel);
        editor.CtrlClick(secondModel);
        editor.Shot("g3-two-selected");
        // Ctrl held while dragging switches snapping on.
        editor.Move({700, 600});
        Xdotool("keydown ctrl");
        editor.Drag(gizmoArrow, gizmoArrowDragged);
        Xdotool("keyup ctrl");
        Pause(hold);
        editor.Shot("g4-moved");
        editor.Move({700, 600});
        editor.Keys({"ctrl", "z"});
        editor.Shot("g5-move-undone");
        EXPECT_TRUE(save() == entriesBefore) << "the move undone";
        editor.Keys({"ctrl", "y"});
        editor.Shot("g6-move-redone");
        const std::map<std::string, Listed> moved = save();
        EXPECT_EQ(Changed(entriesBefore, moved).size(), 2u) << "the move, redone";

        // Delete a third model; undo, redo, undo.
        editor.Click(thirdModel);
        editor.Move({700, 600});
        editor.Keys({"Delete"});
        editor.Shot("g7-deleted");
        const std::map<std::string, Listed> deleted = save();
        const std::vector<std::string> gone = Changed(moved, deleted);
        ASSERT_EQ(gone.size(), 1u) << "one model deleted";
        EXPECT_FALSE(deleted.contains(gone.front()));
        editor.Keys({"ctrl", "z"});
        editor.Keys({"ctrl", "y"});
        EXPECT_FALSE(save().contains(gone.front())) << "the delete, redone";
        editor.Keys({"ctrl", "z"});
        editor.Shot("g8-delete-undone");
        EXPECT_TRUE(save() == moved) << "the delete undone";

        // Duplicate it; undo, redo.
        editor.Click(thirdModel);
        editor.Move({700, 600});
        editor.Keys({"ctrl", "d"});
        editor.Shot("g9-duplicated");
        editor.Keys({"ctrl", "z"});
        EXPECT_TRUE(save() == moved) << "the duplicate undone";
        editor.Keys({"ctrl", "y"});
        EXPECT_EQ(save().size(), moved.size() + 1) << "the duplicate, redone";

        // Play, then F5 back to the editor.
        editor.Click(playButton);
        Pause(8000);
        editor.Shot("g10-playing");
        editor.Keys({"F5"});
        Pause(6000);
        editor.Shot("g11-back");
        save();
        editor.Keys({"alt", "F4"});
        EXPECT_TRUE(editor.Exited(20000));
    }

    // Every object file as it was, and one more: the copy's, the same as its
    // original's.
    const std::map<std::string, std::string> objectsAfter = FolderFiles(objects);
    const std::map<std::string, Listed> entriesAfter = SceneEntries(scene);
    std::vector<std::string> added;
    for (const auto& [file, listed] : entriesAfter) {
        if (!entriesBefore.contains(file)) {
            added.push_back(file);
        }
    }
    ASSERT_EQ(added.size(), 1u) << "one copy";
    for (const auto& [file, bytes] : objectsBefore) {
        ASSERT_TRUE(objectsAfter.contains(file)) << file;
        EXPECT_EQ(objectsAfter.at(file), bytes) << file;
    }
    EXPECT_EQ(objectsAfter.size(), objectsBefore.size() + 1);
    const std::string copyFile = added.front();
    const std::string originalFile = copyFile.substr(0, copyFile.rfind('_')) + ".json";
    ASSERT_TRUE(objectsBefore.contains(originalFile)) << copyFile;
    EXPECT_EQ(objectsAfter.at(copyFile), objectsBefore.at(originalFile));
    EXPECT_EQ(entriesAfter.at(copyFile).parent, entriesBefore.at(originalFile).parent);
    EXPECT_GT(glm::distance(PositionIn(entriesAfter.at(copyFile).values),
                            PositionIn(entriesBefore.at(originalFile).values)),
              0.5f)
        << "the copy lies beside its original";

    // The two moved models: only their positions changed, by the same step,
    // the main one onto the snapping grid.
    std::vector<std::string> changed;
    for (const auto& [file, listed] : entriesBefore) {
        ASSERT_TRUE(entriesAfter.contains(file)) << file << " is gone";
        EXPECT_EQ(entriesAfter.at(file).parent, listed.parent) << file;
        if (entriesAfter.at(file).values != listed.values) {
            changed.push_back(file);
        }
    }
    ASSERT_EQ(changed.size(), 2u) << "the two selected models moved, nothing else changed";
    std::vector<glm::vec3> moves;
    bool onGrid = false;
    for (const std::string& file : changed) {
        EXPECT_EQ(file.rfind("Rock ", 0), 0u) << file;
        EXPECT_EQ(WithoutPosition(entriesAfter.at(file).values), WithoutPosition(entriesBefore.at(file).values))
            << file;
        const glm::vec3 after = PositionIn(entriesAfter.at(file).values);
        const glm::vec3 before = PositionIn(entriesBefore.at(file).values);
        moves.push_back(after - before);
        EXPECT_GT(glm::length(after - before), 0.2f) << file;
        const glm::vec3 steps = after / Snapping{}.move;
        onGrid = onGrid || glm::length(steps - glm::round(steps)) < 1e-3f;
    }
    EXPECT_LT(glm::distance(moves[0], moves[1]), 1e-3f) << "moved together";
    EXPECT_TRUE(onGrid) << "the dragged model lies on the snapping grid";
}
