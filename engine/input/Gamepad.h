#pragma once
// Lets the game be played with a controller: once per frame it polls the
// controller and raises the same mouse and key events as the window. The left
// stick moves a virtual cursor, A and the right trigger click, B right-clicks,
// the left trigger toggles the wheel, the d-pad types W/A/S/D and Start is
// Escape.

#include <memory>

#include "core/Singleton.h"
#include "platform/PlatformGamepad.h"
#include "platform/PlatformWindow.h"

namespace Vantric {

class Gamepad : public Singleton<Gamepad> {
public:
    Gamepad();

    // Polls and translates; false when no controller is connected.
    bool Update();

    int controllerIndex = 0;
    Platform::GamepadState state;
    float deadzoneX = 0.05f;
    float deadzoneY = 0.02f;
    int moveSubscriptionId = -1;
    int cursorX = 0;
    int cursorY = 0;
    bool movingCursor = false;
    float cursorSpeed = 20.0f;
    float leftStick[2] = {0.0f, 0.0f};
    float leftTrigger = 0.0f;
    float rightTrigger = 0.0f;
    // While it points to true, Start does not raise Escape.
    // Held weakly: the owning script may go with its scene.
    std::weak_ptr<const bool> escapeBlock;

    // Normalises a stick axis and applies its dead zone.
    static float ApplyDeadzone(short raw, float deadzone);

private:
    bool FindController();
    void MoveCursor();
    void TranslateButtons();
    bool EscapeAllowed() const;
};

}  // namespace Vantric
