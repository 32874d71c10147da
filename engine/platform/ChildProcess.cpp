/*
 * Forks so that a callable can abort or run out of memory without taking the caller down.
 * RunInChild polls for the child and turns its wait status into a ChildOutcome, while RunAsChild
 * is the child's side and does not return. The callable's result comes back as an exit status;
 * changes it makes to ordinary memory stay in the child.
 */
#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

namespace Vantric::Platform {

namespace {

// The process's address space in bytes, from /proc/self/statm.
std::size_t AddressSpaceInUse()
{
    // The first field of statm is the total size in pages: 5000 pages of 4096 bytes give 20480000.
    // If the read fails, the result is 0.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

[[noreturn]] void RunAsChild(const std::function<int()>& work, std::size_t memoryBudget)
{
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        close(quiet);
    }
    // Relative to what is mapped already: a sanitizer build maps terabytes
    // of shadow memory before any work starts.
    const rlim_t limit = static_cast<rlim_t>(AddressSpaceInUse() + memoryBudget);
    const rlimit memory{limit, limit};
    setrlimit(RLIMIT_AS, &memory);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    int result = 1;
    try {
        result = work();
    } catch (...) {
        // Marks an escaped exception; `work` may also return 2 itself.
        result = 2;
    }
    _exit(result);
}

}  // namespace

std::string ChildOutcome::Describe() const
{
    // A failed start and a timeout are tested first, because both leave `signal` and `exitCode` at
    // their defaults.
    if (!started) {
        return "the test process could not be started";
    }
    if (timedOut) {
        return "no answer in time";
    }
    if (signal != 0) {
        return "ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
    return "exit code " + std::to_string(exitCode);
}

ChildOutcome RunInChild(const std::function<int()>& work, std::size_t memoryBudget, unsigned timeoutMs)
{
    ChildOutcome outcome;
    // fork copies unwritten stdio buffers, and a flush in the child would then write the same text
    // a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        return outcome;
    }
    if (child == 0) {
        RunAsChild(work, memoryBudget);
    }
    outcome.started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            break;
        }
        if (ended < 0 || std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            // Waits without WNOHANG, so the killed child is reaped and leaves no zombie.
            waitpid(child, &status, 0);
            outcome.timedOut = true;
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) {
        outcome.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

}  // namespace Vantric::Platform
