/*
 * Feeds scripted controller states to the gamepad code and compares the mouse and key events it
 * raises through InputSystem. SetGamepadSource puts a lambda in place of the device, and
 * subscribers turn each event into a line of text such as "ldown 0 0". Each call to Frame plays
 * one frame, so a row of calls makes up presses, holds and releases. Button state and cursor
 * position carry over from one call to the next, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SingletonMem.h"
#include "input/Gamepad.h"
#include "input/InputSystem.h"
#include "scene/ScriptsHandler.h"

using namespace Vantric;
using namespace Vantric::Platform;

namespace {

// A scripted controller at one user index, and a log of every raised event.
class GamepadFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGamepadSource([this](unsigned index, GamepadState& out) {
            // Failed probes are counted too, which lets a test tell a scan over the indices from a
            // direct read.
            ++reads[index];
            // The cast lets a connectedIndex of -1 mean that no controller is plugged in, as no
            // index from 0 to 3 equals it.
            if (static_cast<int>(index) != connectedIndex) {
                return ERROR_DEVICE_NOT_CONNECTED;
            }
            out = pad;
            return ERROR_SUCCESS;
        });
        InputSystem* input = InputSystem::GetInstance();
        input->MouseMove.Subscribe(
            [this](unsigned, int px, int py, int x, int y) { Log("move", px, py, x, y); }, ids[0]);
        input->LMouseDown.Subscribe([this](unsigned, int x, int y) { Log("ldown", x, y); }, ids[1]);
        input->LMouseUp.Subscribe([this](unsigned, int x, int y) { Log("lup", x, y); }, ids[2]);
        input->RMouseDown.Subscribe([this](unsigned, int x, int y) { Log("rdown", x, y); }, ids[3]);
        input->RMouseUp.Subscribe([this](unsigned, int x, int y) { Log("rup", x, y); }, ids[4]);
        input->MouseWheel.Subscribe([this](unsigned, short d, int, int) { Log("wheel", d); }, ids[5]);
        // The flag is written as a number, so W with the flag set gives "key 87 1".
        input->KeyDown.Subscribe([this](unsigned, unsigned key, bool first) { Log("key", int(key), first); }, ids[6]);
        gamepad = Gamepad::GetInstance();
    }
    void TearDown() override
    {
        // The source and the subscribers all capture this fixture, so they must not outlive it.
        SetGamepadSource({});
        DestroySingletons();
    }

    template <typename... Values>
    void Log(const char* name, Values... values)
    {
        std::string line = name;
        ((line += " " + std::to_string(values)), ...);
        events.push_back(line);
    }

    // Runs one frame with the given controller state and returns its events.
    std::vector<std::string> Frame(GamepadState state)
    {
        pad = state;
        // Clearing first keeps out events raised between frames, for example by a direct
        // RaiseMouseMove.
        events.clear();
        gamepad->Update();
        return events;
    }

    GamepadState pad;
    int connectedIndex = 0;
    int reads[4] = {0, 0, 0, 0};
    int ids[7];
    std::vector<std::string> events;
    Gamepad* gamepad = nullptr;
};

// Only the buttons are set, so Buttons(0) also stands for released triggers and centred sticks.
GamepadState Buttons(std::uint16_t mask)
{
    GamepadState state;
    state.buttons = mask;
    return state;
}

using Events = std::vector<std::string>;

}  // namespace

TEST(GamepadDeadzone, NormalisesAndRescales)
{
    // Past the dead zone the remaining range is stretched back to 0..1: a deflection of 0.525 with
    // a dead zone of 0.05 gives (0.525 - 0.05) / 0.95 = 0.5. A value at the edge of the zone gives
    // 0.
    const struct {
        short raw;
        float deadzone;
        float expected;
    } cases[] = {
        {static_cast<short>(0.05f * 32767), 0.05f, 0.0f},
        {static_cast<short>(0.525f * 32767 + 0.5f), 0.05f, 0.5f},
        {32767, 0.05f, 1.0f},
        {-32768, 0.05f, -1.0f},
        {-32768, 0.0f, -1.0f},
        {16384, 0.0f, 16384.0f / 32767.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Gamepad::ApplyDeadzone(c.raw, c.deadzone), c.expected, 1e-4) << c.raw << " dz " << c.deadzone;
    }
}

TEST_F(GamepadFixture, NoControllerRaisesNothing)
{
    connectedIndex = -1;
    EXPECT_TRUE(Frame(Buttons(GAMEPAD_A)).empty());
    EXPECT_FALSE(gamepad->Update());
    EXPECT_EQ(gamepad->controllerIndex, -1);
}

TEST_F(GamepadFixture, FindsAndKeepsTheControllerAtIndexTwo)
{
    connectedIndex = 2;
    // The whole first Update goes to the failing index 0, so it returns false although a
    // controller sits at index 2; the second one finds it.
    EXPECT_FALSE(gamepad->Update()) << "index 0 fails first and is dropped";
    EXPECT_TRUE(gamepad->Update());
    EXPECT_EQ(gamepad->controllerIndex, 2);
    const int probesOfZero = reads[0];
    EXPECT_TRUE(gamepad->Update());
    EXPECT_EQ(reads[0], probesOfZero) << "a kept controller is read directly";
}

TEST_F(GamepadFixture, HeldButtonsRaiseOneDownAndOneUp)
{
    // A acts as the left mouse button and B as the right one. Events come from changes between
    // frames, so the held frames in between raise nothing.
    EXPECT_EQ(Frame(Buttons(GAMEPAD_A)), (Events{"ldown 0 0"}));
    EXPECT_EQ(Frame(Buttons(GAMEPAD_A)), Events{});
    EXPECT_EQ(Frame(Buttons(GAMEPAD_A)), Events{});
    EXPECT_EQ(Frame(Buttons(0)), (Events{"lup 0 0"}));
    EXPECT_EQ(Frame(Buttons(GAMEPAD_B)), (Events{"rdown 0 0"}));
    EXPECT_EQ(Frame(Buttons(0)), (Events{"rup 0 0"}));
    GamepadState trigger;
    // The right trigger doubles as the left mouse button, with the same single down and up.
    trigger.rightTrigger = 200;
    EXPECT_EQ(Frame(trigger), (Events{"ldown 0 0"}));
    EXPECT_EQ(Frame(Buttons(0)), (Events{"lup 0 0"}));
}

TEST_F(GamepadFixture, DpadTypesOnReleaseAndLeftTriggerAlternatesTheWheel)
{
    EXPECT_EQ(Frame(Buttons(GAMEPAD_DPAD_UP)), Events{});
    EXPECT_EQ(Frame(Buttons(GAMEPAD_DPAD_UP)), Events{});
    EXPECT_EQ(Frame(Buttons(0)), (Events{"key 87 1"}));
    EXPECT_EQ(Frame(Buttons(GAMEPAD_DPAD_RIGHT | GAMEPAD_DPAD_DOWN)), Events{});
    // Two directions let go in the same frame give two keys in a fixed order, here D (68) before S
    // (83).
    EXPECT_EQ(Frame(Buttons(0)), (Events{"key 68 1", "key 83 1"}));

    GamepadState pull;
    pull.leftTrigger = 255;
    Events wheel;
    for (int i = 0; i < 3; ++i) {
        Frame(pull);
        // The wheel event comes with the release. Its value flips on each pull, which shows that
        // the state lives on across frames.
        const Events released = Frame(Buttons(0));
        wheel.insert(wheel.end(), released.begin(), released.end());
    }
    EXPECT_EQ(wheel, (Events{"wheel 1", "wheel 0", "wheel 1"}));
}

TEST_F(GamepadFixture, StartIsEscapeUnlessBlocked)
{
    EXPECT_EQ(Frame(Buttons(GAMEPAD_START)), (Events{"key 27 1"}));
    EXPECT_EQ(Frame(Buttons(GAMEPAD_START)), (Events{"key 27 1"})) << "every frame while held";
    auto cinematic = std::make_shared<bool>(true);
    // The gamepad does not keep this flag alive: below, the flag is true when its last owner lets
    // go, and Start still goes through.
    gamepad->escapeBlock = cinematic;
    EXPECT_EQ(Frame(Buttons(GAMEPAD_START)), Events{});
    *cinematic = false;
    EXPECT_EQ(Frame(Buttons(GAMEPAD_START)), (Events{"key 27 1"}));
    *cinematic = true;
    cinematic.reset();  // the owning script went with its scene
    EXPECT_EQ(Frame(Buttons(GAMEPAD_START)), (Events{"key 27 1"})) << "a flag that is gone blocks nothing";
    ScriptsHandler::GetInstance()->paused = true;
    EXPECT_EQ(Frame(Buttons(GAMEPAD_START)), Events{}) << "no Escape while the game is paused";
}

TEST_F(GamepadFixture, VirtualCursorFollowsTheMouseThenTheStick)
{
    // The virtual cursor takes over the real mouse position, so the stick moves on from 300, 200.
    // Full deflection moves it 20 pixels per frame, and y grows downwards, so stick up lowers it
    // from 200 to 180.
    InputSystem::GetInstance()->RaiseMouseMove(0, 0, 0, 300, 200);
    GamepadState right;
    right.thumbLX = 32767;
    EXPECT_EQ(Frame(right), (Events{"move 300 200 320 200"}));
    GamepadState up;
    up.thumbLY = 32767;
    EXPECT_EQ(Frame(up), (Events{"move 320 200 320 180"})) << "stick up moves the cursor up";
    GamepadState slight;
    slight.thumbLX = static_cast<short>(0.12f * 32767);  // (0, 0.1] after the dead zone
    // A small deflection still raises a move event even though the position stays the same.
    EXPECT_EQ(Frame(slight), (Events{"move 320 180 320 180"}));
    // Button events carry the virtual cursor's position, not the last one of the real mouse.
    EXPECT_EQ(Frame(Buttons(GAMEPAD_A)).back(), "ldown 320 180");
}
