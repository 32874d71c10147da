#pragma once
// Real X input for the tests that drive a program as a user would: xdotool
// commands, their output, the program's window, and a child program that is
// killed when the test ends.

#include <sys/types.h>

#include <string>
#include <vector>

namespace Vantric::Testing {

void Pause(int milliseconds);

// Runs "xdotool <arguments>" quietly; its exit status.
int Xdotool(const std::string& arguments);

// What a shell command writes to its standard output.
std::string Output(const std::string& command);

// The widest visible window of the process with exactly that title (the
// platform layer also keeps a small hidden-size one); empty when none.
std::string WidestWindow(pid_t pid, const std::string& title);

// With VANTRIC_SHOTS set to a folder, keeps the screen as <folder>/<name>.png.
void Screenshot(const std::string& name);

// A program started with arguments; killed at the end unless it exited.
class ChildProgram {
public:
    explicit ChildProgram(std::vector<std::string> commandLine);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Whether it has ended within the wait; its exit code is then kept.
    bool Exited(int waitMilliseconds);
    int ExitCode() const { return exitCode; }
    pid_t Pid() const { return pid; }

private:
    pid_t pid = -1;
    int exitCode = -1;
};

}  // namespace Vantric::Testing
