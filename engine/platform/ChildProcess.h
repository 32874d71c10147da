#pragma once
// Runs a piece of work in a short-lived child process, so that a library
// that aborts, or asks for more memory than there is, on a bad input ends
// only the child. The engine uses it to try unknown model files before
// importing them.

#include <cstddef>
#include <functional>
#include <string>

namespace Vantric::Platform {

struct ChildOutcome {
    bool started = false;
    bool timedOut = false;
    // The child's exit status when it exited, -1 otherwise.
    int exitCode = -1;
    // The signal that ended it, 0 when none did.
    int signal = 0;

    bool Succeeded() const { return started && !timedOut && signal == 0 && exitCode == 0; }
    // "exit code 3", "signal 6 (aborted)", "no answer within 30 s", ...
    std::string Describe() const;
};

// Forks. The child silences its output, limits its address space to what it
// uses now plus `memoryBudget` bytes, runs `work` and exits with its result
// at once (no exit handlers run). The parent waits at most `timeoutMs` and
// kills a child that has not ended by then.
ChildOutcome RunInChild(const std::function<int()>& work, std::size_t memoryBudget, unsigned timeoutMs);

}  // namespace Vantric::Platform
