#pragma once
// The display options the player chooses in the options panel (v-sync, the
// frame cap, the size of the game's small texts, the window size) and the
// pacing of the main loop that follows from them: a pass never takes less
// than the cap's period, menus and pause run at most 30 passes a second, and
// an unfocused or minimised window at most 4, so none of them spins a core.

#include <array>
#include <chrono>
#include <string>
#include <utility>

#include <rapidjson/document.h>

namespace Vantric {

struct DisplayOptions {
    // Read from the configuration with the player's settings over it.
    static inline bool vsync = true;
    // Passes a second at most: 30, 60 or 0 (no cap).
    static inline int frameCap = 60;
    // The size of the hover texts, the Frulet rows and the tutorial cards,
    // in percent: 100, 125 or 150.
    static inline int textScale = 100;

    static float TextScaleFactor() { return static_cast<float>(textScale) / 100.0f; }

    static constexpr std::array<int, 3> frameCaps{30, 60, 0};
    static constexpr std::array<int, 3> textScales{100, 125, 150};
    static constexpr std::array<std::pair<int, int>, 5> windowSizes{
        {{1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}}};

    // Takes "VSync", "FrameCap" and "TextScale" from `root`; a missing key
    // keeps its default, an unusable one is also named in `missing`
    // (separated by spaces).
    static void Read(const rapidjson::Value& root, std::string& missing);

    // The shortest a main-loop pass may take, in seconds (0: no wait).
    static double PassPeriod(int frameCap, bool lightLoad, bool background);
    static constexpr int lightLoadRate = 30;
    static constexpr int backgroundRate = 4;
};

// Sleeps away what is left of each pass' period, so that passes start at
// most once a period; a pass that ran late starts the count anew.
class FramePacer {
public:
    void Wait(double period);

private:
    std::chrono::steady_clock::time_point next{};
};

}  // namespace Vantric
