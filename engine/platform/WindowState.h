#pragma once
// Whether the player can see the game window at all.

#include "platform/PlatformWindow.h"

namespace Vantric::Platform {

// True while the window is minimised or hidden.
bool IsMinimized(WindowHandle window);
// True once after each time part of the window was uncovered and needs
// drawing again.
bool TakeExposure(WindowHandle window);

}  // namespace Vantric::Platform
