#include "core/Log.h"

#include <cstdlib>
#include <sstream>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace Vantric::Log {

namespace {

constexpr const char* pattern = "%^[%T] %n: %v%$";

std::shared_ptr<spdlog::logger> MakeLogger(const std::string& name, const std::vector<spdlog::sink_ptr>& sinks)
{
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

    std::ostringstream stream;
    const std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink;
    std::shared_ptr<spdlog::logger> engine;
    std::shared_ptr<spdlog::logger> app;
};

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
    const auto level = on ? spdlog::level::trace : spdlog::level::off;
    Instance().engine->set_level(level);
    Instance().app->set_level(level);
}

bool Enabled() { return Instance().engine->level() != spdlog::level::off; }

void AddSink(const spdlog::sink_ptr& sink)
{
    for (const auto& logger : {Instance().engine, Instance().app}) {
        logger->sinks().push_back(sink);
    }
}

void RemoveSink(const spdlog::sink_ptr& sink)
{
    for (const auto& logger : {Instance().engine, Instance().app}) {
        std::erase(logger->sinks(), sink);
    }
}

}  // namespace Vantric::Log
