/*
 * Writes a crash report from inside a signal handler, using static buffers filled beforehand.
 * Install builds the paths, loads the unwinder and sets up the alternate stack before it arms the
 * handlers, so OnFatalSignal finds everything ready. The handler writes the report through Put,
 * PutNumber and PutLogTail, then raises the signal again under its default action.
 */
#include "platform/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

namespace Vantric::CrashReport {

namespace {

// Everything the handler needs is prepared here at install time: in the
// handler only async-signal-safe calls are made (open, write, read, lseek,
// close, backtrace_symbols_fd once loaded), no allocation.
char reportPath[4096] = {};
char logPath[4096] = {};
char version[128] = {};
char tail[4096] = {};
// Set by the first signal that reaches the handler. A different fatal signal raised while the
// report is being written finds it set, skips the report and goes on to the default action.
volatile sig_atomic_t entered = 0;

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void Copy(char* to, std::size_t size, const std::string& from)
{
    // strncpy adds no terminator when the text fills the space, hence the explicit one; a version
    // longer than 127 characters is cut to 127.
    std::strncpy(to, from.c_str(), size - 1);
    to[size - 1] = '\0';
}

void Put(int fd, const char* text)
{
    std::size_t left = std::strlen(text);
    // write may take only part of the text, so the rest is offered again; on an error the
    // remainder is dropped.
    while (left > 0) {
        const ssize_t wrote = ::write(fd, text, left);
        if (wrote <= 0) {
            return;
        }
        text += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
}

void PutNumber(int fd, unsigned long long value, unsigned base)
{
    char digits[32];
    int at = 31;
    digits[at] = '\0';
    // Fills the buffer from its end, as the lowest digit comes out first: 255 in base 16 puts "f"
    // at 30, then at 29, and prints "ff". Testing after the first digit makes 0 print as "0".
    do {
        digits[--at] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && at > 0);
    Put(fd, digits + at);
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV (segmentation fault)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    case SIGFPE:
        return "SIGFPE (arithmetic fault)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGABRT:
        return "SIGABRT (abort)";
    default:
        return "a fatal signal";
    }
}

// The last whole lines of the log (up to the size of `tail`).
void PutLogTail(int out)
{
    const int log = logPath[0] != '\0' ? ::open(logPath, O_RDONLY | O_CLOEXEC) : -1;
    if (log < 0) {
        Put(out, "(no log)\n");
        return;
    }
    const off_t size = ::lseek(log, 0, SEEK_END);
    // For a log of 10000 bytes and the 4096-byte buffer, reading starts at 5904; a shorter log is
    // read from 0.
    const off_t start = size > static_cast<off_t>(sizeof tail) ? size - static_cast<off_t>(sizeof tail) : 0;
    ::lseek(log, start, SEEK_SET);
    const ssize_t got = ::read(log, tail, sizeof tail);
    ::close(log);
    if (got <= 0) {
        Put(out, "(the log is empty)\n");
        return;
    }
    ssize_t from = 0;
    // A start inside the file may fall in the middle of a line, so everything through the first
    // newline is skipped. Without a newline in the buffer, `from` ends past `got` and nothing is
    // written.
    if (start > 0) {
        while (from < got && tail[from] != '\n') {
            ++from;
        }
        ++from;
    }
    while (from < got) {
        const ssize_t wrote = ::write(out, tail + from, static_cast<std::size_t>(got - from));
        if (wrote <= 0) {
            break;
        }
        from += wrote;
    }
}

void OnFatalSignal(int signal, siginfo_t* info, void*)
{
    if (entered == 0) {
        entered = 1;
        const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            Put(fd, "Mirewick ");
            Put(fd, version);
            Put(fd, " crashed: ");
            Put(fd, SignalName(signal));
            // For these two signals si_addr holds the address whose access failed; an abort has no
            // such address.
            if ((signal == SIGSEGV || signal == SIGBUS) && info != nullptr) {
                Put(fd, " at address 0x");
                PutNumber(fd, reinterpret_cast<unsigned long long>(info->si_addr), 16);
            }
            Put(fd, "\nProcess: ");
            PutNumber(fd, static_cast<unsigned long long>(::getpid()), 10);
            Put(fd, "\nTime: ");
            PutNumber(fd, static_cast<unsigned long long>(::time(nullptr)), 10);
            Put(fd, " (seconds since 1970)\n\nStack (innermost first):\n");
            void* frames[64];
            const int count = ::backtrace(frames, 64);
            ::backtrace_symbols_fd(frames, count, fd);
            Put(fd, "\nLast lines of the log ");
            Put(fd, logPath);
            Put(fd, ":\n");
            PutLogTail(fd);
            ::close(fd);
            Put(STDERR_FILENO, "Mirewick crashed (");
            Put(STDERR_FILENO, SignalName(signal));
            Put(STDERR_FILENO, "). The crash report is in ");
            Put(STDERR_FILENO, reportPath);
            Put(STDERR_FILENO, "\n");
        } else {
            Put(STDERR_FILENO, "Mirewick crashed (");
            Put(STDERR_FILENO, SignalName(signal));
            Put(STDERR_FILENO, "); the crash report could not be written to ");
            Put(STDERR_FILENO, reportPath);
            Put(STDERR_FILENO, "\n");
        }
    }
    // The default action ends the process as the signal would have (the
    // handler was reset when it was entered).
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

std::string Install(const std::string& folder, const std::string& versionText, const std::string& logFile)
{
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The folder is joined as it stands, so it must end in "/". The process id keeps two runs
    // started in the same second apart.
    const std::string path = folder + "crash-" + stamp + "-" + std::to_string(::getpid()) + ".txt";
    Copy(reportPath, sizeof reportPath, path);
    Copy(logPath, sizeof logPath, logFile);
    Copy(version, sizeof version, versionText);

    // The first backtrace loads the unwinder, which may allocate: done here.
    void* frames[4];
    ::backtrace(frames, 4);

    // A stack of its own, so that an overflowed stack can still be reported.
    static char* alternate = nullptr;
    constexpr std::size_t alternateSize = 256 * 1024;
    // Allocated once and kept until the process ends, because the handler may need it at any
    // moment; a repeated Install reuses it. sigaltstack applies to the calling thread.
    if (alternate == nullptr) {
        alternate = new char[alternateSize];
        stack_t stack{};
        stack.ss_sp = alternate;
        stack.ss_size = alternateSize;
        ::sigaltstack(&stack, nullptr);
    }

    struct sigaction action{};
    action.sa_sigaction = OnFatalSignal;
    // SA_SIGINFO selects the three-argument handler and SA_ONSTACK the alternate stack.
    // SA_RESETHAND restores the default action on entry, so the same fault inside the handler ends
    // the process. SA_NODEFER leaves the signal unblocked, so the final raise acts at once.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (const int signal : fatalSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    return path;
}

std::string ReportPath() { return reportPath; }

}  // namespace Vantric::CrashReport
