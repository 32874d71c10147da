#pragma once
// The game window: class registration and creation at the configured client
// size, the window procedure, and the message pump of the main loop.

#include "platform/PlatformWindow.h"

namespace Vantric {

class GameWindow {
public:
    // Window style of the framed game window.
    static constexpr std::uint32_t style = Platform::WS_CLIPSIBLINGS | Platform::WS_CLIPCHILDREN |
                                           Platform::WS_CAPTION | Platform::WS_SYSMENU | Platform::WS_MINIMIZEBOX;

    // Registers the class and creates and shows the window at the engine
    // root's window size; stores the handle in GameEngine::gameWindow.
    // Returns false when the window cannot be created.
    static bool Create();

    static Platform::LRESULT Procedure(Platform::WindowHandle window, unsigned message, Platform::WPARAM wParam,
                                       Platform::LPARAM lParam);

    // Dispatches every queued message; WM_QUIT ends the engine's loop and
    // puts its exit code into `exitCode`.
    static void PumpMessages(Platform::WPARAM& exitCode);
};

}  // namespace Vantric
