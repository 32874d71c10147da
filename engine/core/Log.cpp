/*
 * Owns the two loggers and decides where their messages go. One Loggers object, built on first
 * use, holds the in-memory stream, its sink, both loggers and the level they fall back to; the
 * free functions all work on it. A message must pass its logger's level and then the level of each
 * sink, and Enable sets both kinds so that memory and log file can be fed separately. StartFile
 * adds the file sink and raises the fallback level, so turning the loggers off afterwards no
 * longer silences the file.
 */
#include "core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <vector>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace Vantric::Log {

namespace {

constexpr const char* pattern = "%^[%T] %n: %v%$";

std::shared_ptr<spdlog::logger> MakeLogger(const std::string& name, const std::vector<spdlog::sink_ptr>& sinks)
{
    // Registering a name that is already taken throws, so an earlier logger of that name is
    // dropped first.
    spdlog::drop(name);
    auto logger = std::make_shared<spdlog::logger>(name, sinks.begin(), sinks.end());
    spdlog::register_logger(logger);
    return logger;
}

// The sink writes into `stream` by reference, so the two live and die
// together in one object that can be neither copied nor moved.
class Loggers {
public:
    Loggers() : sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(stream))
    {
        spdlog::set_pattern(pattern, spdlog::pattern_time_type::local);
        sink->set_formatter(
            std::make_unique<spdlog::pattern_formatter>(pattern, spdlog::pattern_time_type::local, "\r\n"));
        // Both loggers get the same sink objects, so their lines appear in one stream in the order
        // they were logged.
        std::vector<spdlog::sink_ptr> sinks{sink};
        if (std::getenv("VANTRIC_LOG") != nullptr) {
            auto echo = std::make_shared<spdlog::sinks::stderr_sink_mt>();
            echo->set_formatter(std::make_unique<spdlog::pattern_formatter>(pattern));
            sinks.push_back(echo);
        }
        engine = MakeLogger("ENGINE", sinks);
        app = MakeLogger("APP", sinks);
        const auto level = std::getenv("VANTRIC_LOG") != nullptr ? spdlog::level::trace : spdlog::level::off;
        engine->set_level(level);
        app->set_level(level);
    }
    Loggers(const Loggers&) = delete;
    Loggers& operator=(const Loggers&) = delete;

    // Declared before the sink, which takes a reference to it while being constructed.
    std::ostringstream stream;
    const std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink;
    std::shared_ptr<spdlog::logger> engine;
    std::shared_ptr<spdlog::logger> app;
    // The level the loggers go back to when turned off: off, or information
    // while a log file is written.
    spdlog::level::level_enum baseline = spdlog::level::off;
    // Empty until StartFile succeeds; it also keeps a second file from being opened.
    std::string filePath;
};

// Removes the oldest "mirewick-*.log" files of `folder` until `keep` remain.
void KeepNewest(const std::filesystem::path& folder, int keep)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> logs;
    std::error_code error;
    // The error code overloads do not throw; a folder that cannot be read just ends the loop.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("mirewick-") && name.ends_with(".log")) {
            logs.push_back(it->path());
        }
    }
    // The names start with the date and time, so their order is the age.
    std::sort(logs.begin(), logs.end());
    // With five logs and `keep` 3, indexes 0 and 1 pass the test (3 < 5, 4 < 5) and index 2 does
    // not, so the two oldest go. With two logs nothing is removed.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < logs.size(); ++i) {
        fs::remove(logs[i], error);
    }
}

Loggers& Instance()
{
    static Loggers loggers;
    return loggers;
}

}  // namespace

void SetUp() { Instance(); }

spdlog::logger& Engine() { return *Instance().engine; }

spdlog::logger& App() { return *Instance().app; }

std::string Text()
{
    Loggers& loggers = Instance();
    loggers.sink->flush();
    return loggers.stream.str();
}

void ClearText()
{
    Loggers& loggers = Instance();
    loggers.sink->flush();
    loggers.stream.str({});
}

void Enable(bool on)
{
    Loggers& loggers = Instance();
    // Turning off means going back to the baseline: silent without a log file, information and
    // above with one.
    const auto level = on ? spdlog::level::trace : loggers.baseline;
    loggers.engine->set_level(level);
    loggers.app->set_level(level);
    // While only the log file is written, the in-memory stream does not grow.
    loggers.sink->set_level(on || loggers.baseline == spdlog::level::off ? spdlog::level::trace : spdlog::level::off);
}

std::string StartFile(const std::string& folder, int keep)
{
    Loggers& loggers = Instance();
    // A second call returns the first path and ignores its own arguments.
    if (!loggers.filePath.empty()) {
        return loggers.filePath;
    }
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The process id keeps two runs started in the same second apart. The folder is joined as it
    // is and must end in a separator.
    const std::string path = folder + "mirewick-" + stamp + "-" + std::to_string(::getpid()) + ".log";
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> file;
    try {
        file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
    } catch (const spdlog::spdlog_ex&) {
        // Nothing has been changed yet, so logging goes on as before without a file.
        return {};
    }
    file->set_formatter(std::make_unique<spdlog::pattern_formatter>("[%Y-%m-%d %T.%e] %n %l: %v"));
    file->set_level(spdlog::level::info);
    // Runs once the new file exists, so that file counts too: with `keep` 3 it normally stays
    // beside the two before it.
    KeepNewest(folder, keep);
    const bool wasOn = Enabled();
    loggers.baseline = spdlog::level::info;
    for (const auto& logger : {loggers.engine, loggers.app}) {
        logger->sinks().push_back(file);
        logger->flush_on(spdlog::level::info);
    }
    // Applies the new baseline. Loggers that were on stay at trace; loggers that were off rise to
    // information, and the memory sink is muted.
    Enable(wasOn);
    loggers.filePath = path;
    return path;
}

std::string FilePath() { return Instance().filePath; }

// Stays true after StartFile even when Enable(false) is called, because the baseline is then
// information.
bool Enabled() { return Instance().engine->level() != spdlog::level::off; }

// The loggers read their sink lists without a lock, so change them only while no other thread is
// logging.
void AddSink(const spdlog::sink_ptr& sink)
{
    for (const auto& logger : {Instance().engine, Instance().app}) {
        logger->sinks().push_back(sink);
    }
}

void RemoveSink(const spdlog::sink_ptr& sink)
{
    for (const auto& logger : {Instance().engine, Instance().app}) {
        // Compares pointers, so the same sink object must be passed as was added; an unknown one
        // changes nothing.
        std::erase(logger->sinks(), sink);
    }
}

}  // namespace Vantric::Log
