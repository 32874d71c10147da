/*
 * Polls one controller and turns its state into InputSystem mouse and key events, so it can stand
 * in for mouse and keyboard. Update looks for a controller if none is known, reads it, moves the
 * cursor and then translates the buttons, so clicks are raised at the new position. The cursor
 * also follows the real mouse through a MouseMove subscription. Presses and releases are found by
 * comparing the state with flags shared by all Gamepad objects.
 */
#include "input/Gamepad.h"

#include <algorithm>
#include <cmath>

#include "input/InputSystem.h"
#include "scene/ScriptsHandler.h"

namespace Vantric {

using namespace Platform;

namespace {

// Edge memory shared by the whole program.
struct Edges {
    bool rightTrigger = false;
    bool buttonA = false;
    bool buttonB = false;
    bool leftTrigger = false;
    bool wheelToggle = false;
    bool dpad[4] = {false, false, false, false};
};
Edges edges;

// Raises `down` on the press and `up` on the release of a held control.
template <typename Down, typename Up>
void Edge(bool held, bool& flag, Down down, Up up)
{
    // The flag remembers the last state, so a control held over five polls raises `down` once, and
    // `up` once when let go.
    if (held && !flag) {
        flag = true;
        down();
    } else if (!held && flag) {
        flag = false;
        up();
    }
}

}  // namespace

Gamepad::Gamepad()
{
    // The callback holds a plain `this`, so the object must stay at its address while subscribed.
    InputSystem::GetInstance()->MouseMove.Subscribe(
        [this](unsigned, int, int, int x, int y) {
            // Skips the moves that MoveCursor raises itself, since cursorX and cursorY already
            // hold that position.
            if (!movingCursor) {
                cursorX = x;
                cursorY = y;
            }
        },
        moveSubscriptionId);
}

float Gamepad::ApplyDeadzone(short raw, float deadzone)
{
    // A raw value of -32768 would come out slightly below -1, hence the lower limit.
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    // Removes the deadzone from the magnitude, then rescales so that full deflection still gives
    // 1. With deadzone 0.2, an input of 0.6 becomes 0.4 and then 0.4 / 0.8 = 0.5. The deadzone
    // must stay below 1, or the divisor reaches zero.
    float result = deadzone > std::fabs(v) ? 0.0f : std::copysign(std::fabs(v) - deadzone, v);
    if (deadzone > 0.0f) {
        result /= 1.0f - deadzone;
    }
    return result;
}

bool Gamepad::FindController()
{
    // Takes the first of the four slots that answers; it is kept until a read fails.
    for (int index = 0; index < 4; ++index) {
        GamepadState probe;
        if (GetGamepadState(static_cast<unsigned>(index), probe) == ERROR_SUCCESS) {
            controllerIndex = index;
            return true;
        }
    }
    return false;
}

bool Gamepad::Update()
{
    if (controllerIndex == -1 && !FindController()) {
        return false;
    }
    state = GamepadState{};
    if (GetGamepadState(static_cast<unsigned>(controllerIndex), state) != ERROR_SUCCESS) {
        // Forgetting the index makes the next Update search all slots again.
        controllerIndex = -1;
        return false;
    }

    leftStick[0] = ApplyDeadzone(state.thumbLX, deadzoneX);
    leftStick[1] = ApplyDeadzone(state.thumbLY, deadzoneY);
    leftTrigger = static_cast<float>(state.leftTrigger) / 255.0f;
    rightTrigger = static_cast<float>(state.rightTrigger) / 255.0f;

    MoveCursor();
    TranslateButtons();
    return true;
}

void Gamepad::MoveCursor()
{
    if (leftStick[0] * leftStick[0] + leftStick[1] * leftStick[1] <= 0.0f) {
        return;
    }
    const int prevX = cursorX;
    const int prevY = cursorY;
    if (std::fabs(leftStick[0]) > 0.1f) {
        // The cast drops the fraction: with a speed of 10, a deflection of 0.25 moves 2 pixels.
        cursorX += static_cast<int>(leftStick[0] * cursorSpeed);
    }
    if (std::fabs(leftStick[1]) > 0.1f) {
        // Subtracted because stick up is positive while window y grows downwards.
        cursorY -= static_cast<int>(leftStick[1] * cursorSpeed);
    }
    movingCursor = true;
    InputSystem::GetInstance()->RaiseMouseMove(0, prevX, prevY, cursorX, cursorY);
    movingCursor = false;
}

void Gamepad::TranslateButtons()
{
    InputSystem* input = InputSystem::GetInstance();
    auto leftDown = [&] { input->RaiseLMouseDown(0, cursorX, cursorY); };
    auto leftUp = [&] { input->RaiseLMouseUp(0, cursorX, cursorY); };

    Edge(rightTrigger != 0.0f, edges.rightTrigger, leftDown, leftUp);
    // A and the right trigger have separate flags, so holding both raises two left presses.
    Edge((state.buttons & GAMEPAD_A) != 0, edges.buttonA, leftDown, leftUp);
    Edge((state.buttons & GAMEPAD_B) != 0, edges.buttonB, [&] { input->RaiseRMouseDown(0, cursorX, cursorY); },
         [&] { input->RaiseRMouseUp(0, cursorX, cursorY); });

    // Each pull of the left trigger alternates wheel deltas 1, 0, 1, ...
    Edge(leftTrigger != 0.0f, edges.leftTrigger, [] {}, [&] {
        // Passed as the release action, so the wheel event comes when the trigger is let go.
        input->RaiseMouseWheel(0, edges.wheelToggle ? 0 : 1, cursorX, cursorY);
        edges.wheelToggle = !edges.wheelToggle;
    });

    static constexpr std::pair<std::uint16_t, unsigned> dpadKeys[4] = {
        {GAMEPAD_DPAD_RIGHT, 'D'}, {GAMEPAD_DPAD_LEFT, 'A'}, {GAMEPAD_DPAD_UP, 'W'}, {GAMEPAD_DPAD_DOWN, 'S'}};
    for (int i = 0; i < 4; ++i) {
        const unsigned key = dpadKeys[i].second;
        // The key-down event is likewise raised when the direction is released.
        Edge((state.buttons & dpadKeys[i].first) != 0, edges.dpad[i], [] {}, [&] { input->RaiseKeyDown(0, key); });
    }

    // No edge flag is used here, so Escape is raised on each Update while START is held and
    // EscapeAllowed agrees.
    if ((state.buttons & GAMEPAD_START) != 0 && EscapeAllowed()) {
        input->RaiseKeyDown(0, VK_ESCAPE);
    }
}

bool Gamepad::EscapeAllowed() const
{
    // Blocks only while the shared flag still exists and is true; an expired pointer does not
    // block.
    if (auto block = escapeBlock.lock(); block && *block) {
        return false;
    }
    const ScriptsHandler* scripts = ScriptsHandler::Peek();
    return scripts == nullptr || !scripts->paused;
}

}  // namespace Vantric
