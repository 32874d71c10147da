/*
 * Serves controller reads either from a replaceable function or from SDL. Without a replacement, a
 * read starts SDL's controller support on first use, updates SDL, drops detached controllers,
 * opens new ones, and then builds a fresh record from the slot the caller asked for. The source,
 * the four slots and the packet counter are function-local statics that persist between calls.
 */
#include "PlatformGamepad.h"

#include <algorithm>
#include <array>

#include <SDL2/SDL.h>

namespace Vantric::Platform {

namespace {

GamepadSource& Source()
{
    static GamepadSource source;
    return source;
}

// Open controllers in the order they were found; the position is the user index.
std::array<SDL_GameController*, 4>& Controllers()
{
    static std::array<SDL_GameController*, 4> controllers{};
    return controllers;
}

bool EnsureSubsystem()
{
    // The initialiser runs once, so a failed start is remembered and not retried.
    static const bool ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return ready;
}

// Closing comes first, so a slot freed by an unplugged controller can take a new one in the same
// pass. The other controllers keep their slots and so their user indices.
void RefreshControllers()
{
    auto& controllers = Controllers();
    for (auto& controller : controllers) {
        if (controller != nullptr && !SDL_GameControllerGetAttached(controller)) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
    }
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (!SDL_IsGameController(device)) {
            continue;
        }
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        // Compared by instance id, because device indices shift as joysticks come and go while an
        // open controller keeps its id.
        const bool open = std::any_of(controllers.begin(), controllers.end(), [id](SDL_GameController* c) {
            return c != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
        });
        auto slot = std::find(controllers.begin(), controllers.end(), nullptr);
        // When all four slots are taken, a further controller is passed over until a later read
        // finds a free slot.
        if (!open && slot != controllers.end()) {
            *slot = SDL_GameControllerOpen(device);
        }
    }
}

std::int16_t Axis(SDL_GameController* controller, SDL_GameControllerAxis axis, bool flip)
{
    const int value = SDL_GameControllerGetAxis(controller, axis);
    // Negating -32768 gives 32768, one more than 16 bits can hold, so it is clamped to 32767.
    return static_cast<std::int16_t>(flip ? std::clamp(-value, -32768, 32767) : value);
}

std::uint8_t Trigger(SDL_GameController* controller, SDL_GameControllerAxis axis)
{
    const int value = std::max(0, static_cast<int>(SDL_GameControllerGetAxis(controller, axis)));
    // Scales 0..32767 to 0..255, rounding down: 16384 gives 127, and 255 needs the full 32767.
    return static_cast<std::uint8_t>(value * 255 / 32767);
}

}  // namespace

void SetGamepadSource(GamepadSource source) { Source() = std::move(source); }

unsigned GetGamepadState(unsigned userIndex, GamepadState& state)
{
    // A scripted source receives the index unchecked, and its result is returned as it is.
    if (Source()) {
        return Source()(userIndex, state);
    }
    if (userIndex >= 4 || !EnsureSubsystem()) {
        return ERROR_DEVICE_NOT_CONNECTED;
    }
    SDL_GameControllerUpdate();
    RefreshControllers();
    SDL_GameController* controller = Controllers()[userIndex];
    if (controller == nullptr) {
        return ERROR_DEVICE_NOT_CONNECTED;
    }

    static constexpr std::pair<SDL_GameControllerButton, std::uint16_t> buttonMap[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, GAMEPAD_DPAD_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GAMEPAD_DPAD_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GAMEPAD_DPAD_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GAMEPAD_DPAD_RIGHT},
        {SDL_CONTROLLER_BUTTON_START, GAMEPAD_START},
        {SDL_CONTROLLER_BUTTON_BACK, GAMEPAD_BACK},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, GAMEPAD_LEFT_THUMB},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GAMEPAD_RIGHT_THUMB},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GAMEPAD_LEFT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GAMEPAD_RIGHT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_A, GAMEPAD_A},
        {SDL_CONTROLLER_BUTTON_B, GAMEPAD_B},
        {SDL_CONTROLLER_BUTTON_X, GAMEPAD_X},
        {SDL_CONTROLLER_BUTTON_Y, GAMEPAD_Y},
    };
    // Starts from zeroes, so nothing the caller left in `state` survives a successful read.
    GamepadState read;
    for (const auto& [button, mask] : buttonMap) {
        if (SDL_GameControllerGetButton(controller, button) != 0) {
            read.buttons |= mask;
        }
    }
    read.leftTrigger = Trigger(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    read.rightTrigger = Trigger(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    // SDL's stick y grows downwards; the record's grows upwards.
    read.thumbLX = Axis(controller, SDL_CONTROLLER_AXIS_LEFTX, false);
    read.thumbLY = Axis(controller, SDL_CONTROLLER_AXIS_LEFTY, true);
    read.thumbRX = Axis(controller, SDL_CONTROLLER_AXIS_RIGHTX, false);
    read.thumbRY = Axis(controller, SDL_CONTROLLER_AXIS_RIGHTY, true);
    // One counter serves all user indices and rises with each successful SDL read, whether or not
    // a control moved.
    static std::uint32_t packet = 0;
    read.packetNumber = ++packet;
    state = read;
    return ERROR_SUCCESS;
}

}  // namespace Vantric::Platform
