#pragma once
// Starts the real engine in-process with a real window (tests run under a
// virtual X server), drives its clock, injects window messages and runs
// main-loop passes.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/PlatformWindow.h"

namespace Vantric::Testing {

class EngineHarness {
public:
    // Constructs the engine root, creates the game window and runs Init
    // unless `init` is false (then call Init() yourself).
    explicit EngineHarness(bool init = true);
    ~EngineHarness();

    bool Init();

    // Current value of the replaced millisecond clock.
    std::uint32_t Now() const { return now; }
    void AdvanceClock(std::uint32_t milliseconds) { now += milliseconds; }

    // One main-loop pass: pump the queued messages, then GameEngine::Update.
    void Pass();
    // Advances the clock by `milliseconds` and runs one pass.
    void Pass(std::uint32_t milliseconds);

    // Passes of 50 game milliseconds, each followed by a few real
    // milliseconds for real input to arrive, until `done` holds (at most
    // `passes`); whether it holds.
    bool PumpUntil(const std::function<bool()>& done, int passes = 400);

    // Moves the real pointer to the screen's corner, away from the window,
    // and lets the events that caused pass, so posted pointer messages are
    // the only ones the engine sees.
    void SettlePointer();

    // Queues a message for the game window; it is dispatched on the next pass.
    void Post(unsigned message, Platform::WPARAM wParam, Platform::LPARAM lParam);

    Platform::WindowHandle Window() const;
    bool initResult = false;
    Platform::WPARAM exitCode = 0;

private:
    std::uint32_t now = 1000;
};

// lParam of a mouse message at client position (x, y).
inline Platform::LPARAM MousePosition(int x, int y)
{
    return static_cast<Platform::LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) | (x & 0xFFFF));
}

}  // namespace Vantric::Testing
