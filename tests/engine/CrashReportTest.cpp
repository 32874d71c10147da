// A fatal signal leaves a crash report (signal, version, stack, last log
// lines) in the state folder and the standard error says where; the process
// still ends by that signal.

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

#include "platform/CrashReport.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so the expectations on the text fail
// instead of an exception ending the test.
std::string Read(const fs::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The signal that ended the child, or -1.
int WaitForSignal(pid_t child, int seconds)
{
    // Polls ten times a second without blocking, so 60 seconds means 600 tries. A child still
    // running after that is killed and reaped, which keeps a hanging crash handler from hanging
    // the test run. A normal exit and a timeout both give -1.
    for (int i = 0; i < seconds * 10; ++i) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}

// Gives each test an empty folder with a state subfolder. The process id in its name keeps
// parallel runs apart, and clearing it first removes what an earlier process with the same id may
// have left.
class CrashFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("mirewick_crash_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "state");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

// noinline keeps the function a frame of its own, and volatile keeps the compiler from dropping a
// write whose result nobody reads.
__attribute__((noinline)) void FaultingFunction(volatile int* where) { *where = 1; }

}  // namespace

TEST_F(CrashFolder, ASegmentationFaultIsReportedAndStillEndsTheProcess)
{
    const fs::path log = root / "state" / "mirewick-run.log";
    {
        // The inner scope closes the file before the fork, so the whole log is on disk when the
        // child reads it. At 202 lines it is long enough to show that only its end is copied.
        std::ofstream out(log);
        out << "the first line, long gone\n";
        for (int i = 0; i < 200; ++i) {
            out << "[12:00:00] ENGINE info: line " << i << " of the run\n";
        }
        out << "[12:00:01] APP info: the last line before the crash\n";
    }
    const fs::path errors = root / "stderr.txt";
    const pid_t child = ::fork();
    // The handler is installed in the child alone, so the test program's own signal handling stays
    // as it was. Should the fault not end the child, _exit leaves without running the parent's
    // exit handlers, and WaitForSignal then gives -1.
    if (child == 0) {
        std::freopen(errors.c_str(), "w", stderr);
        Vantric::CrashReport::Install((root / "state").string() + "/", "9.8.7", log.string());
        FaultingFunction(nullptr);
        ::_exit(0);
    }
    EXPECT_EQ(WaitForSignal(child, 60), SIGSEGV) << "the signal still ends the process";

    fs::path report;
    // The report is looked up by its prefix because only the end of its name, the child's process
    // id, is known here.
    for (const auto& entry : fs::directory_iterator(root / "state")) {
        if (entry.path().filename().string().starts_with("crash-")) {
            report = entry.path();
        }
    }
    ASSERT_FALSE(report.empty()) << "a crash-*.txt in the state folder";
    EXPECT_TRUE(report.filename().string().ends_with("-" + std::to_string(child) + ".txt")) << report;
    const std::string text = Read(report);
    EXPECT_TRUE(text.starts_with("Mirewick 9.8.7 crashed: SIGSEGV (segmentation fault) at address 0x0\n")) << text;
    const auto stack = text.find("Stack (innermost first):\n");
    ASSERT_NE(stack, std::string::npos) << text;
    // The search starts at the stack heading, so a match earlier in the report does not count.
    EXPECT_NE(text.find("vantric_tests(", stack), std::string::npos) << "the frames, one a line\n" << text;
    EXPECT_NE(text.find("the last line before the crash\n"), std::string::npos) << text;
    EXPECT_NE(text.find("line 199 of the run"), std::string::npos) << text;
    EXPECT_EQ(text.find("the first line, long gone"), std::string::npos) << "only the log's tail\n" << text;
    EXPECT_NE(Read(errors).find("The crash report is in " + report.string() + "\n"), std::string::npos)
        << Read(errors);
}

TEST_F(CrashFolder, AnAbortIsReportedWithoutALog)
{
    const fs::path errors = root / "stderr.txt";
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen(errors.c_str(), "w", stderr);
        Vantric::CrashReport::Install((root / "state").string() + "/", "9.8.7", "");
        std::abort();
    }
    EXPECT_EQ(WaitForSignal(child, 60), SIGABRT);
    const std::string said = Read(errors);
    const auto at = said.find("The crash report is in ");
    ASSERT_NE(at, std::string::npos) << said;
    // 23 is the length of "The crash report is in "; the path runs from there to the end of that
    // line.
    const std::string path = said.substr(at + 23, said.find('\n', at) - at - 23);
    const std::string text = Read(path);
    EXPECT_TRUE(text.starts_with("Mirewick 9.8.7 crashed: SIGABRT (abort)\n")) << text;
    EXPECT_NE(text.find("(no log)"), std::string::npos) << text;
}

// The game itself: a fatal signal while the menu runs leaves the report in
// $XDG_STATE_HOME/mirewick/ with the program's version and its log lines.
TEST_F(CrashFolder, TheGameReportsAFatalSignal)
{
    const char* display = std::getenv("DISPLAY");
    // Checked before the fork, since without a display no window would appear to wait for.
    ASSERT_NE(display, nullptr) << "run under a display (xvfb-run)";
    const fs::path errors = root / "stderr.txt";
    const pid_t game = ::fork();
    if (game == 0) {
        ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        // The redirected descriptors stay open across execl, so the game's own messages reach the
        // file.
        std::freopen(errors.c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        ::execl(MIREWICK_BINARY, MIREWICK_BINARY, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const std::string pid = std::to_string(game);
    // Waits for up to 60 seconds until the process has a window. A signal sent straight after the
    // fork could arrive before the game has installed its handler.
    std::system(("timeout 60 xdotool search --sync --pid " + pid + " >/dev/null 2>&1").c_str());
    ::kill(game, SIGSEGV);
    EXPECT_EQ(WaitForSignal(game, 60), SIGSEGV);

    const fs::path folder = root / "state" / "mirewick";
    fs::path report;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("crash-")) {
            report = entry.path();
        }
    }
    ASSERT_FALSE(report.empty()) << Read(errors);
    const std::string text = Read(report);
    EXPECT_TRUE(text.starts_with(std::string("Mirewick ") + MIREWICK_VERSION + " crashed: SIGSEGV")) << text;
    EXPECT_NE(text.find("Mirewick("), std::string::npos) << "the game's own frames\n" << text;
    EXPECT_NE(text.find("started; data in"), std::string::npos) << "the log's lines\n" << text;
    EXPECT_NE(Read(errors).find("The crash report is in " + report.string()), std::string::npos) << Read(errors);
}
