// The data folder is found from the executable, wherever the program is
// started from: beside the build folder (Resources/), under an install
// prefix (share/mirewick/) or where $MIREWICK_DATA says; without data the
// program names the folders it tried and exits with 1.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "platform/Paths.h"

namespace fs = std::filesystem;
using namespace Vantric;

namespace {

std::string Read(const fs::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Outcome {
    int code = -1;
    std::string output;
};

// Runs `binary` without a display from the folder `from`, with
// MIREWICK_DATA set to `data` or unset, and collects its exit code and
// output. With no display the game stops right after finding its data, so
// the message tells which of the two stopped it.
Outcome RunWithoutDisplay(const fs::path& binary, const fs::path& from, const std::optional<std::string>& data)
{
    const fs::path log = fs::temp_directory_path() / ("mirewick_datafolder_" + std::to_string(::getpid()));
    const pid_t child = ::fork();
    if (child == 0) {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        data ? void(::setenv(Paths::dataVariable, data->c_str(), 1)) : void(::unsetenv(Paths::dataVariable));
        if (::chdir(from.c_str()) != 0) {
            ::_exit(126);
        }
        std::freopen(log.c_str(), "w", stdout);
        std::freopen(log.c_str(), "a", stderr);
        ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Outcome outcome;
    for (int i = 0; i < 600; ++i) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (outcome.code == -1) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    outcome.output = Read(log);
    fs::remove(log);
    return outcome;
}

// A folder inside the build folder (the working directory of the tests), so
// that the game binary can be hard-linked into it.
class DataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* chosen = std::getenv(Paths::dataVariable)) {
            previous = chosen;
        }
        ::unsetenv(Paths::dataVariable);
        root = fs::absolute("datafolder_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }

    void TearDown() override
    {
        previous ? void(::setenv(Paths::dataVariable, previous->c_str(), 1)) : void(::unsetenv(Paths::dataVariable));
        fs::remove_all(root);
    }

    // The game binary as <folder>/bin/Mirewick, with nothing else beside it.
    fs::path PlaceBinary(const fs::path& folder) const
    {
        fs::create_directories(folder / "bin");
        const fs::path binary = folder / "bin" / "Mirewick";
        std::error_code error;
        fs::create_hard_link(MIREWICK_BINARY, binary, error);
        if (error) {
            fs::copy_file(MIREWICK_BINARY, binary);
        }
        return binary;
    }

    static std::string Source(const std::string& relative)
    {
        return fs::canonical(fs::path(VANTRIC_SOURCE_DIR) / relative).string() + "/";
    }

    fs::path root;
    std::optional<std::string> previous;
};

constexpr const char* noDisplay = "no display was found";
constexpr const char* noData = "was not found";

}  // namespace

TEST_F(DataFolder, TheBuildTreeFindsTheRepositoryResources)
{
    EXPECT_EQ(Paths::DataRoot(), Source("Resources"));
    EXPECT_EQ(Paths::DataPath("Data/config.json"), Source("Resources") + "Data/config.json");

    const Outcome run = RunWithoutDisplay(MIREWICK_BINARY, "/", std::nullopt);
    EXPECT_NE(run.output.find(noDisplay), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(noData), std::string::npos) << run.output;
}

TEST_F(DataFolder, AnInstallPrefixFindsShareMirewick)
{
    const fs::path prefix = root / "prefix";
    const fs::path binary = PlaceBinary(prefix);
    fs::create_directories(prefix / "share");
    fs::create_directory_symlink(Source("Resources"), prefix / "share" / "mirewick");

    const Outcome run = RunWithoutDisplay(binary, "/", std::nullopt);
    EXPECT_NE(run.output.find(noDisplay), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(noData), std::string::npos) << run.output;
}

TEST_F(DataFolder, TheOverrideIsTheOnlyFolderTried)
{
    const fs::path data = root / "elsewhere";
    fs::create_directories(data / "Data");
    fs::current_path(root);
    ::setenv(Paths::dataVariable, "elsewhere", 1);
    const std::string expected = data.string() + "/";
    EXPECT_EQ(Paths::DataCandidates(), std::vector<std::string>{expected}) << "made absolute";
    EXPECT_EQ(Paths::DataRoot(), expected);
    fs::current_path(root.parent_path());
    EXPECT_EQ(Paths::DataRoot(), expected) << "found once, kept wherever the program goes";

    // A lone binary with nothing beside it runs on the chosen folder.
    const fs::path binary = PlaceBinary(root / "lone");
    const Outcome run = RunWithoutDisplay(binary, "/", Source("Resources"));
    EXPECT_NE(run.output.find(noDisplay), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(noData), std::string::npos) << run.output;
}

TEST_F(DataFolder, WithoutDataTheFoldersTriedAreNamedAndTheExitCodeIsOne)
{
    const fs::path binary = PlaceBinary(root / "lone");
    const Outcome run = RunWithoutDisplay(binary, "/", std::nullopt);
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find(noData), std::string::npos) << run.output;
    EXPECT_NE(run.output.find((root / "lone" / "Resources").string() + "/"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find((root / "lone" / "share" / "mirewick").string() + "/"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("MIREWICK_DATA"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("display"), std::string::npos) << "the display is not to blame\n" << run.output;

    // A wrong override is named too, and nothing else is tried.
    fs::create_directories(root / "empty");
    const Outcome chosen = RunWithoutDisplay(binary, "/", (root / "empty").string());
    EXPECT_EQ(chosen.code, 1) << chosen.output;
    EXPECT_NE(chosen.output.find((root / "empty").string() + "/"), std::string::npos) << chosen.output;
    EXPECT_EQ(chosen.output.find("share/mirewick"), std::string::npos) << chosen.output;
    EXPECT_EQ(chosen.output.find("display"), std::string::npos) << chosen.output;
}
