// The player's settings over the shipped defaults, the player's folders
// (XDG base directories) and the run logs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ResourceSandbox.h"
#include "core/JSONFile.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;
using namespace Vantric;
using Vantric::Testing::ResourceSandbox;

namespace {

// Sets environment variables for one test and puts them back afterwards.
class Environment {
public:
    // Passing nullopt unsets the variable, which is not the same as setting it to an empty string.
    void Set(const char* name, const std::optional<std::string>& value)
    {
        // Only the first call for a name records the old value. A test may set the same variable
        // twice, as XDG_CONFIG_HOME is below, and a second recording would put the test's own
        // value back instead of the real one.
        if (!saved.contains(name)) {
            const char* old = std::getenv(name);
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? void(::setenv(name, value->c_str(), 1)) : void(::unsetenv(name));
    }
    // Runs on every way out of the test, including the early return of a failed ASSERT, so later
    // tests in the process see the environment they started with.
    ~Environment()
    {
        for (const auto& [name, value] : saved) {
            value ? void(::setenv(name.c_str(), value->c_str(), 1)) : void(::unsetenv(name.c_str()));
        }
    }

private:
    // The value each touched variable had before the test; nullopt means it was not set, so the
    // destructor unsets it again.
    std::map<std::string, std::optional<std::string>> saved;
};

// Has no EffectVolume and no FrameCap, so those two keys have no default to fall back on. The
// saving test also compares the file with this text byte for byte.
constexpr const char* shipped =
    R"({"Width":1600,"Height":900,"Fullscreen":false,"Title":"Mirewick","MasterVolume":1.0,"MusicVolume":1.0})";

}  // namespace

TEST(PlayerFolders, FollowTheXdgVariablesOrTheirDefaultsUnderHome)
{
    ResourceSandbox sandbox;
    const fs::path home = fs::current_path().parent_path() / "home";
    Environment environment;
    environment.Set("HOME", home.string());
    // The three variables take one case each: an absolute path is used, an unset one gives the
    // default under HOME, and a relative one is treated as if it were unset.
    environment.Set("XDG_CONFIG_HOME", (home / "cfg").string());
    environment.Set("XDG_STATE_HOME", std::nullopt);
    environment.Set("XDG_DATA_HOME", "relative/ignored");
    // The folders end in a slash so that a file name can be appended directly, as the run log test
    // does.
    EXPECT_EQ(Paths::ConfigDir(), (home / "cfg" / "mirewick").string() + "/");
    EXPECT_EQ(Paths::StateDir(), (home / ".local" / "state" / "mirewick").string() + "/");
    EXPECT_EQ(Paths::UserDataDir(), (home / ".local" / "share" / "mirewick").string() + "/")
        << "a relative XDG folder is ignored";
    for (const std::string& folder : {Paths::ConfigDir(), Paths::StateDir(), Paths::UserDataDir()}) {
        EXPECT_TRUE(fs::is_directory(folder)) << folder << " is made on first use";
    }
    // ConfigDir was already asked for with the variable set, so this also fails if the first
    // answer were remembered instead of the environment being read again.
    environment.Set("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(Settings::FilePath(), (home / ".config" / "mirewick" / "settings.json").string());
}

TEST(PlayerSettings, AreLaidOverTheShippedDefaults)
{
    ResourceSandbox sandbox;
    ResourceSandbox::Write(sandbox.Resources("Data/config.json"), shipped);
    auto settings = Settings::Read();
    EXPECT_DOUBLE_EQ(Json::GetDouble(settings->Root(), Settings::musicVolume), 1.0) << "no settings file yet";

    // Holds only two of the keys, so the checks below can tell a merge from a replacement: Width
    // and Title must still come from the shipped file.
    ResourceSandbox::Write(sandbox.SettingsFile(), R"({"MusicVolume":0.3,"Fullscreen":true})");
    settings = Settings::Read();
    EXPECT_DOUBLE_EQ(Json::GetDouble(settings->Root(), Settings::musicVolume), 0.3);
    EXPECT_TRUE(Json::GetBool(settings->Root(), Settings::fullscreen));
    EXPECT_EQ(Json::GetInt(settings->Root(), Settings::width), 1600) << "the defaults stay under them";
    EXPECT_EQ(Json::GetString(settings->Root(), "Title"), "Mirewick");
}

TEST(PlayerSettings, BadValuesTakeTheDefaultAndAreReportedOnce)
{
    ResourceSandbox sandbox;
    // What has been reported is remembered between reads, so reports from an earlier test could
    // otherwise silence the ones expected here.
    Settings::ForgetReports();
    ResourceSandbox::Write(sandbox.Resources("Data/config.json"), shipped);
    // Each bad value fails in its own way: text for a number, a volume of 7, a number for a
    // boolean, a frame cap of 45 and a fractional width. EffectVolume is good and shows that one
    // bad key does not discard the rest.
    ResourceSandbox::Write(sandbox.SettingsFile(),
                           R"({"MasterVolume":"loud","MusicVolume":7,"Fullscreen":1,"FrameCap":45,"Width":0.5,)"
                           R"("EffectVolume":0.4})");
    ::testing::internal::CaptureStderr();
    auto settings = Settings::Read();
    const std::string first = ::testing::internal::GetCapturedStderr();
    EXPECT_DOUBLE_EQ(Json::GetDouble(settings->Root(), Settings::masterVolume), 1.0);
    EXPECT_DOUBLE_EQ(Json::GetDouble(settings->Root(), Settings::musicVolume), 1.0);
    EXPECT_FALSE(Json::GetBool(settings->Root(), Settings::fullscreen));
    EXPECT_EQ(Json::GetInt(settings->Root(), Settings::width), 1600);
    // There is no shipped FrameCap to fall back on, so the refused 45 leaves the member null.
    EXPECT_TRUE(Json::Member(settings->Root(), Settings::frameCap).IsNull());
    EXPECT_DOUBLE_EQ(Json::GetDouble(settings->Root(), Settings::effectVolume), 0.4) << "good values are used";
    for (const char* key : {"MasterVolume", "MusicVolume", "Fullscreen", "FrameCap", "Width"}) {
        EXPECT_NE(first.find(std::string("\"") + key + "\" cannot be"), std::string::npos) << key << "\n" << first;
    }
    // The report quotes the refused value as JSON and names the default that took its place.
    EXPECT_NE(first.find("\"MasterVolume\" cannot be \"loud\"; the default (1.0) is used."), std::string::npos)
        << first;
    EXPECT_EQ(first.find("EffectVolume"), std::string::npos) << first;

    ::testing::internal::CaptureStderr();
    // The file is unchanged and the reports are not forgotten in between, so the same five bad
    // values are met again in silence.
    Settings::Read();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "each is told once";

    // A file that is no JSON object is told once too, and the defaults hold.
    ResourceSandbox::Write(sandbox.SettingsFile(), "{\"MasterVolume\": 0.2,");
    ::testing::internal::CaptureStderr();
    // Both reads fall under one capture, so a repeated report would show up twice in the text.
    settings = Settings::Read();
    Settings::Read();
    const std::string broken = ::testing::internal::GetCapturedStderr();
    // The 0.2 stands before the point where the text breaks off, yet it is not used: a broken file
    // counts as a whole.
    EXPECT_DOUBLE_EQ(Json::GetDouble(settings->Root(), Settings::masterVolume), 1.0);
    EXPECT_NE(broken.find("is not a JSON object"), std::string::npos) << broken;
    // The first and the last match are at the same place only if there is a single one. The check
    // above rules out that both are npos.
    EXPECT_EQ(broken.find("is not a JSON object"), broken.rfind("is not a JSON object")) << broken;
}

TEST(PlayerSettings, SavingReplacesTheFileWholeAndNeverTouchesTheDefaults)
{
    ResourceSandbox sandbox;
    Settings::ForgetReports();
    ResourceSandbox::Write(sandbox.Resources("Data/config.json"), shipped);
    ResourceSandbox::Write(sandbox.SettingsFile(), R"({"MusicVolume":0.3,"MasterVolume":"loud"})");
    // Taken before saving, because equal contents alone would not reveal a rewrite with the same
    // bytes.
    const auto shippedTime = fs::last_write_time(sandbox.Resources("Data/config.json"));

    ::testing::internal::CaptureStderr();
    // The file already holds a bad MasterVolume, which may be reported while saving; the capture
    // keeps that out of the test's output and its text is not checked.
    ASSERT_TRUE(Settings::Save({{Settings::effectVolume, 0.7}, {Settings::fullscreen, true}, {Settings::width, 1280}}));
    ::testing::internal::GetCapturedStderr();
    // Reads the file directly. Settings::Read would lay it over the defaults and hide which keys
    // were really written.
    const auto written = ReadJSONFile(sandbox.SettingsFile().string());
    EXPECT_DOUBLE_EQ(Json::GetDouble(written->Root(), Settings::effectVolume), 0.7);
    EXPECT_TRUE(Json::GetBool(written->Root(), Settings::fullscreen));
    EXPECT_EQ(Json::GetInt(written->Root(), Settings::width), 1280);
    EXPECT_DOUBLE_EQ(Json::GetDouble(written->Root(), Settings::musicVolume), 0.3) << "the others are kept";
    EXPECT_FALSE(written->Root().HasMember(Settings::masterVolume)) << "a bad value is not written back";
    EXPECT_EQ(ResourceSandbox::Read(sandbox.Resources("Data/config.json")), shipped);
    EXPECT_EQ(fs::last_write_time(sandbox.Resources("Data/config.json")), shippedTime);
    for (const auto& entry : fs::directory_iterator(sandbox.SettingsFile().parent_path())) {
        EXPECT_EQ(entry.path().filename(), "settings.json") << "no temporary file is left behind";
    }

    // A folder that cannot take the file: false, told once.
    fs::remove(sandbox.SettingsFile());
    // A directory under the file's own name blocks the write even for a user whom file permissions
    // would not stop.
    fs::create_directory(sandbox.SettingsFile());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Settings::Save({{Settings::fullscreen, false}}));
    EXPECT_FALSE(Settings::Save({{Settings::fullscreen, false}}));
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("could not be written"), std::string::npos) << told;
    EXPECT_EQ(told.find("could not be written"), told.rfind("could not be written")) << told;
}

TEST(RunLogs, TheLastThreeAreKeptInTheStateFolder)
{
    ResourceSandbox sandbox;
    const std::string folder = Paths::StateDir();
    // With the new log these make five, so the two oldest must go. The date in the name gives the
    // age, since all four files are created at the same moment.
    for (const char* old : {"mirewick-20000101-000000-1.log", "mirewick-20000102-000000-1.log",
                            "mirewick-20000103-000000-1.log", "mirewick-20000104-000000-1.log"}) {
        std::ofstream(folder + old) << "old\n";
    }
    std::ofstream(folder + "notes.txt") << "not a log\n";
    const std::string path = Log::StartFile(folder);
    // An empty path means that no log file could be opened.
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(path.starts_with(folder)) << path;
    Log::Engine().info("a line for the file");
    Log::Engine().debug("a detail that is not written");
    // Read while the log is still open, so the line must have reached the file without waiting for
    // a close.
    EXPECT_NE(ResourceSandbox::Read(path).find("a line for the file"), std::string::npos) << "flushed at once";
    EXPECT_EQ(ResourceSandbox::Read(path).find("a detail"), std::string::npos);

    std::vector<std::string> logs;
    for (const auto& entry : fs::directory_iterator(folder)) {
        logs.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order. Sorted by name, the logs run from oldest to newest,
    // the new one after those of 2000, and notes.txt comes last.
    std::sort(logs.begin(), logs.end());
    // Must be an ASSERT, as the lines below index up to logs[3].
    ASSERT_EQ(logs.size(), 4u) << "three logs and the other file";
    EXPECT_EQ(logs[0], "mirewick-20000103-000000-1.log");
    EXPECT_EQ(logs[1], "mirewick-20000104-000000-1.log");
    EXPECT_EQ(folder + logs[2], path);
    EXPECT_EQ(logs[3], "notes.txt");
}
