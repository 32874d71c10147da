#pragma once
// The gamepad layer: fills a controller state record (button mask, two 8-bit
// triggers, four signed 16-bit stick axes, y up) for one of four user
// indices from SDL's game controllers.

#include <cstdint>
#include <functional>

namespace Vantric::Platform {

struct GamepadState {
    std::uint32_t packetNumber = 0;
    std::uint16_t buttons = 0;
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
    std::int16_t thumbLX = 0;
    std::int16_t thumbLY = 0;
    std::int16_t thumbRX = 0;
    std::int16_t thumbRY = 0;
};

constexpr std::uint16_t GAMEPAD_DPAD_UP = 0x0001;
constexpr std::uint16_t GAMEPAD_DPAD_DOWN = 0x0002;
constexpr std::uint16_t GAMEPAD_DPAD_LEFT = 0x0004;
constexpr std::uint16_t GAMEPAD_DPAD_RIGHT = 0x0008;
constexpr std::uint16_t GAMEPAD_START = 0x0010;
constexpr std::uint16_t GAMEPAD_BACK = 0x0020;
constexpr std::uint16_t GAMEPAD_LEFT_THUMB = 0x0040;
constexpr std::uint16_t GAMEPAD_RIGHT_THUMB = 0x0080;
constexpr std::uint16_t GAMEPAD_LEFT_SHOULDER = 0x0100;
constexpr std::uint16_t GAMEPAD_RIGHT_SHOULDER = 0x0200;
constexpr std::uint16_t GAMEPAD_A = 0x1000;
constexpr std::uint16_t GAMEPAD_B = 0x2000;
constexpr std::uint16_t GAMEPAD_X = 0x4000;
constexpr std::uint16_t GAMEPAD_Y = 0x8000;

constexpr unsigned ERROR_SUCCESS = 0;
constexpr unsigned ERROR_DEVICE_NOT_CONNECTED = 1167;

// Reads the controller of `userIndex` (0..3) into `state`. Returns
// ERROR_SUCCESS, or ERROR_DEVICE_NOT_CONNECTED when there is none.
unsigned GetGamepadState(unsigned userIndex, GamepadState& state);

// Replaces the controllers with a scripted source (tests); an empty function
// restores the real ones.
using GamepadSource = std::function<unsigned(unsigned userIndex, GamepadState& state)>;
void SetGamepadSource(GamepadSource source);

}  // namespace Vantric::Platform
