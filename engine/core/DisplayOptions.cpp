/*
 * Checks the player's display choices against the allowed values and turns them into the main
 * loop's pace. PassPeriod picks the shortest pass time, and FramePacer sleeps until that time has
 * gone by.
 */
#include "core/DisplayOptions.h"

#include <algorithm>
#include <thread>

#include "core/JSONFile.h"

namespace Vantric {

namespace {

void Note(std::string& missing, const char* key)
{
    if (!missing.empty()) {
        missing += ' ';
    }
    missing += key;
}

template <std::size_t N>
void Choice(const rapidjson::Value& root, const char* key, const std::array<int, N>& allowed, int& out,
            std::string& missing)
{
    const rapidjson::Value& value = Json::Member(root, key);
    // A value outside the list leaves `out` as it was and is noted; an absent key is not noted.
    if (value.IsInt() && std::find(allowed.begin(), allowed.end(), value.GetInt()) != allowed.end()) {
        out = value.GetInt();
    } else if (!value.IsNull()) {
        Note(missing, key);
    }
}

}  // namespace

void DisplayOptions::Read(const rapidjson::Value& root, std::string& missing)
{
    const rapidjson::Value& sync = Json::Member(root, "VSync");
    if (sync.IsBool()) {
        vsync = sync.IsTrue();
    } else if (!sync.IsNull()) {
        Note(missing, "VSync");
    }
    Choice(root, "FrameCap", frameCaps, frameCap, missing);
    Choice(root, "TextScale", textScales, textScale, missing);
}

double DisplayOptions::PassPeriod(int cap, bool lightLoad, bool background)
{
    double period = cap > 0 ? 1.0 / cap : 0.0;
    // The longest period wins: a cap of 60 gives about 16.7 ms, a light load raises it to 33.3 ms
    // and a background window to 250 ms.
    if (lightLoad) {
        period = std::max(period, 1.0 / lightLoadRate);
    }
    if (background) {
        period = std::max(period, 1.0 / backgroundRate);
    }
    return period;
}

void FramePacer::Wait(double period)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    if (period <= 0.0) {
        next = now;
        return;
    }
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    // Late by more than a period (a long pass, a stop in a debugger): the
    // next pass starts now rather than racing to catch up.
    if (next + step < now) {
        next = now;
    }
    // Counts from the planned start, not from now, so small delays do not add up: with a 100 ms
    // period, a plan of 0 and a call at 40 ms, it sleeps 60 ms.
    next += step;
    std::this_thread::sleep_until(next);
}

}  // namespace Vantric
