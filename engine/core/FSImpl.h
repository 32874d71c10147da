#pragma once
// Switches the game window between its framed state and borderless
// fullscreen over the whole monitor, restoring the exact previous frame.

#include <cstdint>

#include "core/Singleton.h"
#include "platform/PlatformWindow.h"

namespace Vantric {

class FSImpl : public Singleton<FSImpl> {
public:
    // Does nothing when `fullscreen` is the current state.
    void SetFullscreen(bool fullscreen, Platform::WindowHandle* window);

    bool isFullscreen = false;
    bool wasMaximized = false;
    std::uint32_t savedStyle = 0;
    std::uint32_t savedExStyle = 0;
    Platform::Rect savedRect;
};

}  // namespace Vantric
