/*
 * Runs shell commands and child processes for the tests. Commands needed for their effect go
 * through std::system, while those whose text matters are read through a pipe, as the window
 * search does for ids and then each id's geometry. A child's pid is positive only until it is
 * reaped, and both the exit poll and the destructor go by that.
 */
#include "XdotoolDriver.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace Vantric::Testing {

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

int Xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()); }

std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            text += buffer;
        }
        pclose(pipe);
    }
    return text;
}

std::string WidestWindow(pid_t pid, const std::string& title)
{
    std::string best;
    int bestWidth = 0;
    std::istringstream ids(Output("xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name '^" +
                                  title + "$' 2>/dev/null"));
    for (std::string id; std::getline(ids, id);) {
        const std::string shell = Output("xdotool getwindowgeometry --shell " + id);
        const std::size_t at = shell.find("WIDTH=");
        // Skips the six characters of "WIDTH=", so "WIDTH=1600" gives 1600; a window without
        // geometry counts as 0 and is never chosen.
        const int width = at == std::string::npos ? 0 : std::atoi(shell.c_str() + at + 6);
        if (width > bestWidth) {
            bestWidth = width;
            best = id;
        }
    }
    return best;
}

void Screenshot(const std::string& name)
{
    if (const char* folder = std::getenv("VANTRIC_SHOTS")) {
        std::system(("import -window root " + std::string(folder) + "/" + name + ".png").c_str());
    }
}

ChildProgram::ChildProgram(std::vector<std::string> commandLine)
{
    std::vector<char*> argv;
    for (std::string& argument : commandLine) {
        argv.push_back(argument.data());
    }
    // posix_spawn finds the end of the arguments by this null.
    argv.push_back(nullptr);
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
}

ChildProgram::~ChildProgram()
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        // Reaps the killed child so that no zombie stays behind.
        waitpid(pid, nullptr, 0);
    }
}

bool ChildProgram::Exited(int waitMilliseconds)
{
    // A wait of 250 polls at 0, 100, 200 and 300; a wait of 0 polls once.
    for (int waited = 0;; waited += 100) {
        int status = 0;
        if (pid <= 0) {
            return true;
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // Keeps the destructor from killing a reused pid.
            pid = -1;
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return true;
        }
        if (waited >= waitMilliseconds) {
            return false;
        }
        Pause(100);
    }
}

}  // namespace Vantric::Testing
