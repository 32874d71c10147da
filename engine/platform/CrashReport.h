#pragma once
// A crash report on a fatal signal (segmentation fault, bus error,
// arithmetic fault, illegal instruction, abort): the signal, the program's
// version, the stack and the last lines of the run's log go into a file of
// the state folder, the standard error says where, and the signal then ends
// the process as it would have without the report.

#include <string>

namespace Vantric::CrashReport {

// Installs the handlers (on a stack of their own, so a stack overflow is
// reported too). The report will be `folder`/crash-<date>-<time>-<pid>.txt;
// `logFile` (may be empty) is the log whose last lines it quotes. Returns
// the report's path.
std::string Install(const std::string& folder, const std::string& version, const std::string& logFile);

// The path Install chose, or empty.
std::string ReportPath();

}  // namespace Vantric::CrashReport
