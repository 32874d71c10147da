// Drives the real program in the level editor with real X input (xdotool),
// as a level designer would: open a scene through the in-program file dialog,
// select an entity, drag it onto another, type a position, undo and redo it,
// move it with the gizmo, save with Ctrl+S, and reload. Set VANTRIC_SHOTS to
// a folder to keep a screenshot of each step.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ResourceSandbox.h"
#include "XdotoolDriver.h"
#include "core/JSONFile.h"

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

}  // namespace

TEST(EditorXdotool, OpenSelectReparentEditUndoRedoGizmoSaveAndReload)
{
    if (Xdotool("version") != 0) {
        GTEST_SKIP() << "xdotool is not installed";
    }
    const fs::path binary = fs::absolute("Mirewick");
    ASSERT_TRUE(fs::exists(binary));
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
