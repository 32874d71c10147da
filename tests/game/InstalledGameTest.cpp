// The game as a player gets it: `cmake --install` into a prefix made read
// only, started from another folder under the display, driven with real X
// input (the play recorder's gate tells where the buttons are): a volume
// changed in the options is still there after a restart, and no file under
// the prefix changed. And the Debian package lists the game, its data, the
// desktop entry and the icons.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "GatedProgram.h"
#include "XdotoolDriver.h"
#include "core/JSONFile.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace fs = std::filesystem;

namespace {

// Every file and folder under `root` with its size, time and mode.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    // The keys are paths relative to the root, so two snapshots can be compared with a single ==.
    // An entry added, removed, resized, rewritten or given another mode makes the maps differ.
    // Access times are left out, because merely reading a file may change them.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // lstat describes a symbolic link itself, not the file it points to.
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        // std::oct stays in force once set, so it comes last: size and times print in decimal, the
        // mode in octal. A read-only file of 5 bytes gives a line such as "5 1700000000.0 100444".
        std::ostringstream line;
        line << info.st_size << ' ' << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec << ' ' << std::oct
             << info.st_mode;
        entries[fs::relative(entry.path(), root).string()] = line.str();
    }
    return entries;
}

void MakeReadOnly(const fs::path& root, bool readOnly)
{
    // a-w takes the write bit from owner, group and others, while u+w gives it back to the owner
    // alone. With -R the folders change too, and a folder without it refuses new and deleted
    // entries.
    std::system(("chmod -R " + std::string(readOnly ? "a-w " : "u+w ") + root.string()).c_str());
}

// The installed game held by its gate; Click as a player's step.
class InstalledGame : public GatedProgram {
public:
    InstalledGame(const fs::path& binary, const fs::path& gate) : GatedProgram(binary.string(), {}, gate) {}

    // Runs on until the main menu's buttons are up, skipping the logos.
    bool ReachMainMenu()
    {
        // The limit is fixed at the start, 200 passes from now. The loop has no step of its own
        // and relies on RunTo moving pass forward.
        for (long end = pass + 200; pass < end;) {
            RunTo(pass + 5);
            // The scene name alone is not enough: Click needs the button's entry, so the wait goes
            // on until that is there too.
            if (Json::GetString(Root(), "Scene") == "MainMenu" && HasButton("Option_Button")) {
                return true;
            }
            if (Json::GetString(Root(), "Scene") == "splashscreen") {
                Send("key Escape");
            }
        }
        return false;
    }

    void Send(const std::string& command)
    {
        // The two passes after the command let the game take in one input before the next is sent.
        Execute(command);
        RunTo(pass + 2);
    }

    void Click(const std::string& button)
    {
        // ASSERT_TRUE needs a void function and returns from Click alone. The calling test goes on
        // after a missing button.
        ASSERT_TRUE(HasButton(button)) << "no button " << button << " at pass " << pass;
        const rapidjson::Value& at = ButtonEntry(button);
        Send("mousemove --window %W " + std::to_string(Json::GetInt(at, "X")) + " " +
             std::to_string(Json::GetInt(at, "Y")));
        // Press and release are separate steps, so the game runs two passes with the button held.
        // A whole click takes 2 + 2 + 2 + 3 = 9 passes.
        Send("mousedown 1");
        Send("mouseup 1");
        RunTo(pass + 3);
    }

    double MasterVolume() const
    {
        // The master volume is the first element of the array. Without one the result is -1, which
        // matches no volume the test expects.
        const rapidjson::Value& volumes = Json::Member(Root(), "Volumes");
        return volumes.IsArray() && !volumes.Empty() ? volumes[0].GetDouble() : -1.0;
    }
};

class Installed : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time in separate folders.
        root = fs::temp_directory_path() / ("mirewick_installed_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "elsewhere");
        previous = fs::current_path();
        for (const char* name : {"MIREWICK_DATA", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"}) {
            // An unset variable gets no entry, which lets TearDown tell it from one set to an
            // empty string. The value is copied because a later setenv may invalidate the pointer.
            if (const char* value = std::getenv(name)) {
                saved[name] = value;
            }
        }
    }

    void TearDown() override
    {
        // The test may have moved into a folder under root, so the old working directory comes
        // back before root is deleted.
        fs::current_path(previous);
        for (const char* name : {"MIREWICK_DATA", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"}) {
            auto it = saved.find(name);
            it != saved.end() ? void(::setenv(name, it->second.c_str(), 1)) : void(::unsetenv(name));
        }
        if (fs::exists(root)) {
            // Deleting an entry needs write permission on its folder, so the prefix has to be made
            // writable again first.
            MakeReadOnly(root, false);
            fs::remove_all(root);
        }
    }

    static int Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

    fs::path root;
    fs::path previous;
    std::map<std::string, std::string> saved;
};

}  // namespace

TEST_F(Installed, TheGameRunsFromAReadOnlyPrefixAndKeepsTheVolume)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "run under a display (xvfb-run)";
    if (Xdotool("version") != 0) {
        GTEST_SKIP() << "xdotool is not installed";
    }
    const fs::path prefix = root / "prefix";
    ASSERT_EQ(Run(std::string(VANTRIC_CMAKE) + " --install " + VANTRIC_BUILD_DIR + " --prefix " + prefix.string()),
              0);
    for (const char* file : {"bin/mirewick", "share/mirewick/Data/config.json", "share/applications/org.mirewick.Mirewick.desktop",
                             "share/metainfo/org.mirewick.Mirewick.metainfo.xml", "share/icons/hicolor/48x48/apps/org.mirewick.Mirewick.png",
                             "share/icons/hicolor/128x128/apps/org.mirewick.Mirewick.png",
                             "share/icons/hicolor/256x256/apps/org.mirewick.Mirewick.png"}) {
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    }
    EXPECT_FALSE(fs::exists(prefix / "share/mirewick/Icons/hicolor")) << "the icons go to the icon theme only";
    // The mode is part of a snapshot, so write permission goes before the first one is taken. In
    // the other order the comparison at the end would fail.
    MakeReadOnly(prefix, true);
    const auto before = Snapshot(prefix);

    // The player's folders, and a working directory with nothing beside it.
    ::unsetenv("MIREWICK_DATA");
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    fs::current_path(root / "elsewhere");
    const fs::path binary = prefix / "bin" / "mirewick";
    const fs::path settings = root / "config" / "mirewick" / "settings.json";

    {
        // The block destroys this instance before the second one uses the same gate path.
        InstalledGame game(binary, root / "gate");
        ASSERT_TRUE(game.ReachMainMenu()) << "the main menu at pass " << game.pass;
        EXPECT_DOUBLE_EQ(game.MasterVolume(), 1.0);
        game.Click("Option_Button");
        game.Click("Option_MSLeft");
        EXPECT_NEAR(game.MasterVolume(), 0.9, 1e-6);
        game.Click("Option_CloseButton");
        game.Click("Exit");
        game.Click("Yes");
        // Starting at -1 means the 0 expected below has to come from Ends.
        int code = -1;
        ASSERT_TRUE(game.Ends(code)) << "Exit and Yes end the game";
        EXPECT_EQ(code, 0);
    }
    EXPECT_NEAR(Json::GetDouble(ReadJSONFile(settings.string())->Root(), "MasterVolume"), 0.9, 1e-6);

    {
        InstalledGame game(binary, root / "gate");
        ASSERT_TRUE(game.ReachMainMenu());
        EXPECT_NEAR(game.MasterVolume(), 0.9, 1e-6) << "the volume chosen last time";
    }

    // Taken after both runs, so starting, saving and restarting are covered together.
    EXPECT_EQ(Snapshot(prefix), before) << "no file under the prefix changed";
    int logs = 0;
    for (const auto& entry : fs::directory_iterator(root / "state" / "mirewick")) {
        logs += entry.path().extension() == ".log" ? 1 : 0;
    }
    EXPECT_EQ(logs, 2) << "each run's log in the state folder";
    EXPECT_TRUE(fs::is_empty(root / "elsewhere")) << "nothing is written into the working directory";
}

TEST_F(Installed, TheDebianPackageHoldsTheGameItsDataTheDesktopEntryAndTheIcons)
{
    const fs::path out = root / "deb";
    ::setenv("MIREWICK_DEB_COMPRESSION", "gzip", 1);
    // cpack looks for its configuration in the working directory, hence the cd into the build
    // folder.
    const int packed = Run("cd " + std::string(VANTRIC_BUILD_DIR) + " && " + VANTRIC_CPACK + " -G DEB -B " +
                           out.string());
    ::unsetenv("MIREWICK_DEB_COMPRESSION");
    // Checked after the variable is unset: a failed ASSERT leaves the test here, and TearDown does
    // not restore that one.
    ASSERT_EQ(packed, 0);
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() == ".deb") {
            deb = entry.path();
        }
    }
    ASSERT_FALSE(deb.empty());
    EXPECT_TRUE(deb.filename().string().starts_with("mirewick_")) << deb;

    const std::string contents = Output("dpkg-deb --contents " + deb.string());
    for (const char* file : {"./usr/bin/mirewick", "./usr/share/mirewick/Data/config.json",
                             "./usr/share/mirewick/Levels/Mirewick/MainMenu.json",
                             "./usr/share/applications/org.mirewick.Mirewick.desktop", "./usr/share/metainfo/org.mirewick.Mirewick.metainfo.xml",
                             "./usr/share/icons/hicolor/48x48/apps/org.mirewick.Mirewick.png",
                             "./usr/share/icons/hicolor/128x128/apps/org.mirewick.Mirewick.png",
                             "./usr/share/icons/hicolor/256x256/apps/org.mirewick.Mirewick.png"}) {
        // The space before and the line end after the name make the whole path match, so a longer
        // path that merely contains it does not count.
        EXPECT_NE(contents.find(std::string(" ") + file + "\n"), std::string::npos) << file;
    }
    const std::string depends = Output("dpkg-deb --field " + deb.string() + " Depends");
    for (const char* package : {"libsdl2", "libopenal", "libassimp", "libgl1-mesa-dri"}) {
        // A part of the name is enough: "libsdl2" is also found in "libsdl2-2.0-0".
        EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;
    }
}
