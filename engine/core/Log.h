#pragma once
// The engine's two loggers. Both write into one in-memory stream and are
// switched off, as in the shipped game; the VANTRIC_LOG environment variable
// (any value) switches them on and echoes them to the standard error.

#include <memory>
#include <string>

#include <spdlog/spdlog.h>

namespace Vantric::Log {

// Installs the pattern, the shared sink and the "ENGINE" and "APP" loggers
// (off unless VANTRIC_LOG is set). Safe to call more than once.
void SetUp();

// The loggers; they set logging up on first use, so code that runs before
// the engine root's Init can report too.
spdlog::logger& Engine();
spdlog::logger& App();

// Everything written to the in-memory stream so far.
std::string Text();
// Empties the in-memory stream.
void ClearText();
// Turns both loggers on or off (tests read the messages).
void Enable(bool on);
// True while the loggers emit.
bool Enabled();
// Starts this run's log file in `folder` (mirewick-<date>-<time>-<pid>.log):
// both loggers write their information, warnings and errors there, flushed
// line by line, and only the `keep` newest log files of the folder are kept.
// Returns the file's path, or empty when it could not be opened.
std::string StartFile(const std::string& folder, int keep = 3);
// The file StartFile opened, or empty.
std::string FilePath();
// Adds a sink to both loggers, or takes it away again.
void AddSink(const spdlog::sink_ptr& sink);
void RemoveSink(const spdlog::sink_ptr& sink);

}  // namespace Vantric::Log
