/*
 * Passes input on to subscribers and keeps the little state that needs. Update first offers the
 * key query to the poll subscribers and then lets the gamepad raise its own events, while the
 * Raise methods deliver at once inside the call. Mouse moves and cursor wrapping share mouseSeen,
 * which decides whether the next move may report a distance.
 */
#include "input/InputSystem.h"

#include "core/GameEngine.h"
#include "input/Gamepad.h"

namespace Vantric {

using namespace Platform;

InputSystem::InputSystem()
    : ISystem({.init = 2, .update = 1, .free = 2}),
      keyQuery([this](unsigned virtualKey) { return IsKeyHeld(virtualKey); })
{
}

void InputSystem::Update()
{
    KeyPoll.Raise(keyQuery);
    Gamepad::GetInstance()->Update();
}

void InputSystem::RaiseMouseMove(unsigned flags, int prevX, int prevY, int x, int y)
{
    if (!mouseSeen) {
        prevX = x;
        prevY = y;
        mouseSeen = true;
    }
    mouseX = x;
    mouseY = y;
    MouseMove.Raise(flags, prevX, prevY, x, y);
}

void InputSystem::RaiseMouseWheel(unsigned flags, short delta, int x, int y) { MouseWheel.Raise(flags, delta, x, y); }

void InputSystem::RaiseKeyDown(unsigned keyInfo, unsigned virtualKey)
{
    // Windows sets bit 30 of the key data when the key was already down; that alone adds
    // 1073741824, which puts a repeat over the limit.
    KeyDown.Raise(keyInfo, virtualKey, keyInfo < 1000000000u);
}

void InputSystem::RaiseKeyUp(unsigned keyInfo, unsigned virtualKey) { KeyUp.Raise(keyInfo, virtualKey); }

bool InputSystem::IsKeyHeld(unsigned virtualKey)
{
    // A key queried for the first time gets a new entry that starts as false.
    bool& latch = keyLatch[virtualKey];
    if ((GetAsyncKeyState(virtualKey) & 0x8000) != 0 && !latch) {
        latch = true;
    } else if ((GetKeyState(virtualKey) & 0x8000) == 0) {
        latch = false;
    }
    return latch;
}

std::pair<float, float> InputSystem::ClientToCentered(int x, int y) const
{
    // In an 800 by 600 client area, (0, 0) becomes (-400, 300).
    const Rect client = GetClientRect(GameEngine::gameWindow);
    return {static_cast<float>(x) - static_cast<float>(client.Width()) * 0.5f,
            static_cast<float>(client.Height()) * 0.5f - static_cast<float>(y)};
}

void InputSystem::WrapCursor(int x, int y)
{
    constexpr int margin = 50;
    WindowHandle window = GameEngine::gameWindow;
    const Rect client = GetClientRect(window);
    const int right = client.Width() - margin;
    const int bottom = client.Height() - margin;
    auto moveTo = [&](int cx, int cy) {
        const Point screen = ClientToScreen(window, {cx, cy});
        SetCursorPos(screen.x, screen.y);
        // The next move then takes its own position as the previous one, so the jump is not
        // reported as a drag across the window.
        mouseSeen = false;
    };
    if (x < margin) {
        moveTo(right, y);
    } else if (x > right) {
        moveTo(margin, y);
    }
    if (y < margin) {
        moveTo(x, bottom);
    } else if (y > bottom) {
        moveTo(x, margin);
    }
}

void InputSystem::SetCursorVisible(bool visible)
{
    // ShowCursor changes a counter and returns it; from -3, four calls reach 1 and end the loop.
    if (visible) {
        while (ShowCursor(true) <= 0) {
        }
    } else {
        while (ShowCursor(false) >= 0) {
        }
    }
}

}  // namespace Vantric
