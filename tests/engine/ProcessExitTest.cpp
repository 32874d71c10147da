#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Starts the game binary from the build folder (beside Resources/) with the
// given display, its output going to `log`.
pid_t StartGame(const char* display, const fs::path& log)
{
    const pid_t child = fork();
    if (child == 0) {
        if (display == nullptr) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        } else {
            setenv("DISPLAY", display, 1);
        }
        std::freopen(log.c_str(), "w", stdout);
        std::freopen(log.c_str(), "a", stderr);
        execl(MIREWICK_BINARY, MIREWICK_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Waits for the child; -1 when it is still running after `seconds`.
int WaitFor(pid_t child, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(GameProcess, WithoutADisplayItSaysSoAndFails)
{
    const fs::path log = fs::temp_directory_path() / ("mirewick_nodisplay_" + std::to_string(getpid()));
    const int code = WaitFor(StartGame(nullptr, log), 60);
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1) << "it ends by itself";
    EXPECT_NE(Read(log).find("no display was found"), std::string::npos) << Read(log);
    fs::remove(log);
}

// Ctrl+C and a termination request end the game like closing its window:
// exit status 0, whatever key was pressed last.
TEST(GameProcess, InterruptAndTerminationExitWithZero)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "run under a display (xvfb-run)";
    for (const int signal : {SIGINT, SIGTERM}) {
        const fs::path log = fs::temp_directory_path() / ("mirewick_signal_" + std::to_string(getpid()));
        const pid_t game = StartGame(display, log);
        // Wait for the game's window, then press Escape in it (its code, 27,
        // was once the exit status).
        const std::string pid = std::to_string(game);
        std::system(("timeout 60 xdotool search --sync --pid " + pid + " >/dev/null 2>&1").c_str());
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::system(("xdotool search --pid " + pid + " windowactivate --sync key Escape >/dev/null 2>&1").c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(game, signal);
        EXPECT_EQ(WaitFor(game, 60), 0) << "signal " << signal << "\n" << Read(log);
        fs::remove(log);
    }
}
