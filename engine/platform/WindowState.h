#pragma once
// Whether the player can see the game window at all.

#include "platform/PlatformWindow.h"

namespace Vantric::Platform {

// True while the window is minimised or hidden.
bool IsMinimized(WindowHandle window);

}  // namespace Vantric::Platform
