/*
 * Checks how window messages and real X events turn into calls on the input system's subscriber
 * lists. A test builds an engine harness, fetches the shared InputSystem, and subscribes lambdas
 * that write into local variables. Posted messages wait until a harness pass delivers them, so the
 * expectations come after a pass, except where an input method is called directly. The last test
 * sends events through xdotool instead, and pumps passes until the result shows up or time runs
 * out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "EngineHarness.h"
#include "core/GameEngine.h"
#include "input/InputSystem.h"

using namespace Vantric;
using namespace Vantric::Platform;
using Vantric::Testing::EngineHarness;
using Vantric::Testing::MousePosition;

namespace {

// One delivered move, previous position first. The defaulted equality lets a whole move be
// compared in one expectation.
struct Move {
    int prevX, prevY, x, y;
    bool operator==(const Move&) const = default;
};

}  // namespace

TEST(InputSystem, FirstMoveAndMoveAfterWrapReportZeroMotion)
{
    EngineHarness harness;
    InputSystem* input = InputSystem::GetInstance();
    std::vector<Move> moves;
    int id = -1;
    input->MouseMove.Subscribe([&](unsigned, int px, int py, int x, int y) { moves.push_back({px, py, x, y}); }, id);
    // The real pointer may rest over the new window and report itself; start
    // from a state where no move has been seen yet.
    harness.Pass(16);
    // Drops whatever that pass delivered and clears the flag, so the next message is treated as
    // the first move.
    moves.clear();
    input->mouseSeen = false;

    harness.Post(WM_MOUSEMOVE, 0, MousePosition(300, 200));
    harness.Post(WM_MOUSEMOVE, 0, MousePosition(310, 190));
    harness.Pass(16);
    ASSERT_EQ(moves.size(), 2u);
    // With no earlier position known, the previous position is given as the current one: 300,200
    // twice, which is zero motion.
    EXPECT_EQ(moves[0], (Move{300, 200, 300, 200})) << "the first move has no valid previous position";
    EXPECT_EQ(moves[1], (Move{300, 200, 310, 190}));
    EXPECT_EQ(input->mouseX, 310);

    // The wrap clears mouseSeen, so the message at x 1550 counts as a first move again. Measured
    // from the stored x of 310 it would otherwise report a motion of 1240 pixels.
    input->WrapCursor(20, 400);  // past the left margin
    EXPECT_FALSE(input->mouseSeen);
    harness.Post(WM_MOUSEMOVE, 0, MousePosition(1550, 400));
    harness.Pass(16);
    // At least three, not exactly three, because the real pointer may add moves of its own. For
    // the same reason the last move is checked for zero motion and not for its place.
    ASSERT_GE(moves.size(), 3u);
    const Move last = moves.back();
    EXPECT_EQ(last.prevX, last.x) << "no jump after a wrap";
    EXPECT_EQ(last.prevY, last.y);
}

TEST(InputSystem, KeyMessagesCarryFirstPressAndCodes)
{
    EngineHarness harness;
    InputSystem* input = InputSystem::GetInstance();
    struct Down {
        unsigned info, key;
        bool first;
    };
    std::vector<Down> downs;
    std::vector<unsigned> ups;
    std::vector<unsigned> chars;
    int a = -1, b = -1, c = -1;
    input->KeyDown.Subscribe([&](unsigned info, unsigned key, bool first) { downs.push_back({info, key, first}); }, a);
    input->KeyUp.Subscribe([&](unsigned, unsigned key) { ups.push_back(key); }, b);
    input->Char.Subscribe([&](unsigned ch) { chars.push_back(ch); }, c);

    // The last two rows pin the border between first press and repeat. It lies at the decimal
    // value 1000000000, which is 0x3B9ACA00 and still has bit 30 clear, so the flag is not a plain
    // test of that bit.
    const struct {
        unsigned info;
        bool first;
    } cases[] = {
        {0x001E0001u, true},   // a plain key-down
        {0x401E0001u, false},  // auto-repeat: previous-state bit set
        {999999999u, true},
        {1000000000u, false},
    };
    for (const auto& k : cases) {
        harness.Post(WM_KEYDOWN, 'A', static_cast<LPARAM>(k.info));
    }
    // Goes to the same list as the four plain key-downs, which makes five entries in all.
    harness.Post(WM_SYSKEYDOWN, VK_MENU, 0x20380001);
    harness.Post(WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001u));
    harness.Post(WM_CHAR, 'a', 0x001E0001);
    harness.Pass(16);

    // Fatal on a mismatch, since the lines below index up to downs[4]. Delivery keeps the posting
    // order, so downs[i] belongs to cases[i].
    ASSERT_EQ(downs.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(downs[i].key, unsigned('A'));
        EXPECT_EQ(downs[i].info, cases[i].info);
        EXPECT_EQ(downs[i].first, cases[i].first) << cases[i].info;
    }
    EXPECT_EQ(downs[4].key, VK_MENU) << "system keys arrive as key-downs";
    EXPECT_EQ(ups, std::vector<unsigned>{'A'});
    EXPECT_EQ(chars, std::vector<unsigned>{'a'});
}

TEST(InputSystem, MouseButtonsWheelAndDoubleClicksMapToTheirLists)
{
    EngineHarness harness;
    InputSystem* input = InputSystem::GetInstance();
    std::vector<std::string> log;
    // Builds a subscriber that logs its list's name, the flags and the position. Sharing one log
    // between the nine lists also records the order of delivery across them.
    auto record = [&](const char* name) {
        return [&log, name](unsigned flags, int x, int y) {
            log.push_back(std::string(name) + " " + std::to_string(flags) + " " + std::to_string(x) + "," +
                          std::to_string(y));
        };
    };
    int ids[9];
    input->LMouseDown.Subscribe(record("LDown"), ids[0]);
    input->LMouseUp.Subscribe(record("LUp"), ids[1]);
    input->RMouseDown.Subscribe(record("RDown"), ids[2]);
    input->RMouseUp.Subscribe(record("RUp"), ids[3]);
    input->MMouseDown.Subscribe(record("MDown"), ids[4]);
    input->MMouseUp.Subscribe(record("MUp"), ids[5]);
    input->LMouseDoubleClick.Subscribe(record("LDbl"), ids[6]);
    input->RMouseDoubleClick.Subscribe(record("RDbl"), ids[7]);
    input->MMouseDoubleClick.Subscribe(record("MDbl"), ids[8]);
    short delta = 0;
    int wheelId = -1;
    input->MouseWheel.Subscribe([&](unsigned, short d, int, int) { delta = d; }, wheelId);

    // The positions differ from message to message, so an event that reached the wrong list or
    // carried another's data would show in the log.
    harness.Post(WM_LBUTTONDOWN, MK_LBUTTON, MousePosition(10, 20));
    harness.Post(WM_LBUTTONUP, 0, MousePosition(11, 21));
    harness.Post(WM_RBUTTONDOWN, MK_RBUTTON, MousePosition(12, 22));
    harness.Post(WM_RBUTTONUP, 0, MousePosition(13, 23));
    harness.Post(WM_MBUTTONDOWN, MK_MBUTTON, MousePosition(14, 24));
    harness.Post(WM_MBUTTONUP, 0, MousePosition(15, 25));
    harness.Post(WM_LBUTTONDBLCLK, MK_LBUTTON, MousePosition(16, 26));
    harness.Post(WM_RBUTTONDBLCLK, MK_RBUTTON, MousePosition(17, 27));
    harness.Post(WM_MBUTTONDBLCLK, MK_MBUTTON, MousePosition(18, 28));
    // A notch towards the user: -120 in the high word of wParam.
    harness.Post(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::uint16_t>(-120)) << 16, MousePosition(5, 5));
    harness.Pass(16);

    // Comparing the whole log also proves that nothing extra arrived: a double-click message
    // reaches its own list and does not add a second button-down entry.
    EXPECT_EQ(log, (std::vector<std::string>{"LDown 1 10,20", "LUp 0 11,21", "RDown 2 12,22", "RUp 0 13,23",
                                             "MDown 16 14,24", "MUp 0 15,25", "LDbl 1 16,26", "RDbl 2 17,27",
                                             "MDbl 16 18,28"}));
    // As an unsigned word -120 is 0xFF88, or 65416. The subscriber must get it back with its sign.
    EXPECT_EQ(delta, -120);
}

TEST(InputSystem, SubscriberCanRemoveAnotherDuringDelivery)
{
    EngineHarness harness;
    InputSystem* input = InputSystem::GetInstance();
    // The engine may hold key-down subscriptions of its own, so the size check at the end counts
    // from here.
    const std::size_t engineSubscribers = input->KeyDown.Size();
    int first = -1, second = -1, third = -1;
    std::vector<int> calls;
    // The lambda reads `second` by reference at the time of the call. When it is created the id is
    // still -1; the next Subscribe fills it in.
    input->KeyDown.Subscribe(
        [&](unsigned, unsigned, bool) {
            calls.push_back(1);
            input->KeyDown.Unsubscribe(second);
        },
        first);
    input->KeyDown.Subscribe([&](unsigned, unsigned, bool) { calls.push_back(2); }, second);
    input->KeyDown.Subscribe([&](unsigned, unsigned, bool) { calls.push_back(3); }, third);
    EXPECT_LT(first, second);
    // Delivers at once, without a pass. The first subscriber removes the second in the middle of
    // the delivery, and the third must still be reached although the list has shrunk.
    input->RaiseKeyDown(0, VK_ESCAPE);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    input->KeyDown.Unsubscribe(second);  // already gone: nothing happens
    EXPECT_EQ(input->KeyDown.Size(), engineSubscribers + 2);
}

TEST(InputSystem, ClientToCenteredPutsTheOriginAtTheWindowCentre)
{
    EngineHarness harness;
    InputSystem* input = InputSystem::GetInstance();
    // The window is 1600 by 900, so its centre is 800,450. x becomes 401 - 800 = -399, and y is
    // flipped to point up: 450 - 301 = 149.
    const auto [x, y] = input->ClientToCentered(401, 301);
    EXPECT_FLOAT_EQ(x, 401.0f - 800.0f);
    EXPECT_FLOAT_EQ(y, 450.0f - 301.0f);
}

TEST(InputSystem, SetCursorVisibleBalancesTheCounter)
{
    EngineHarness harness;
    InputSystem* input = InputSystem::GetInstance();
    // Pushes the system's show counter down three steps, so a single ShowCursor(true) would not be
    // enough to bring the cursor back.
    for (int i = 0; i < 3; ++i) {
        ShowCursor(false);
    }
    input->SetCursorVisible(true);
    // ShowCursor returns the counter after its change, so reading it also moves it. The 0 here
    // shows that the call before had left it at 1.
    EXPECT_EQ(ShowCursor(false), 0) << "one step below the shown counter of 1";
    // Raises the counter from 0 to 4, so hiding has to step down several times to reach -1.
    for (int i = 0; i < 4; ++i) {
        ShowCursor(true);
    }
    input->SetCursorVisible(false);
    EXPECT_EQ(ShowCursor(true), 0) << "one step above the hidden counter of -1";
}

namespace {

// Runs one xdotool command with its output discarded and reports whether it exited with status 0.
// The arguments pass through the shell as written.
bool Xdotool(const std::string& args)
{
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

// Pumps passes until `done` holds or about three seconds have passed.
template <typename Done>
bool PumpUntil(EngineHarness& harness, Done done)
{
    // The condition is tested before each pass, so one that already holds costs no wait, and once
    // more after the last pass. The sleep gives the X server time to deliver the event.
    for (int i = 0; i < 300 && !done(); ++i) {
        harness.Pass(10);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

}  // namespace

TEST(InputSystem, RealXEventsReachTheListsAndTheKeyLatch)
{
    if (std::system("command -v xdotool >/dev/null") != 0) {
        GTEST_SKIP() << "xdotool is not installed";
    }
    EngineHarness harness;
    InputSystem* input = InputSystem::GetInstance();
    int moveX = -1, moveY = -1, clickX = -1, clickY = -1;
    std::vector<unsigned> keys;
    int ids[3];
    input->MouseMove.Subscribe([&](unsigned, int, int, int x, int y) { moveX = x; moveY = y; }, ids[0]);
    input->LMouseDown.Subscribe([&](unsigned, int x, int y) { clickX = x; clickY = y; }, ids[1]);
    input->KeyDown.Subscribe([&](unsigned, unsigned key, bool) { keys.push_back(key); }, ids[2]);
    harness.Pass(16);

    // xdotool moves the pointer in screen coordinates while subscribers get window coordinates, so
    // the window's corner is added to reach 123,45 inside it.
    const Rect frame = GetWindowRect(harness.Window());
    ASSERT_TRUE(Xdotool("mousemove --sync " + std::to_string(frame.left + 123) + " " + std::to_string(frame.top + 45)));
    ASSERT_TRUE(PumpUntil(harness, [&] { return moveX == 123 && moveY == 45; }))
        << "last move at " << moveX << "," << moveY;
    ASSERT_TRUE(Xdotool("click 1"));
    ASSERT_TRUE(PumpUntil(harness, [&] { return clickX == 123 && clickY == 45; }));

    ASSERT_TRUE(Xdotool("keydown a"));
    ASSERT_TRUE(PumpUntil(harness, [&] { return !keys.empty(); }));
    EXPECT_EQ(keys.front(), unsigned('A'));
    EXPECT_TRUE(input->IsKeyHeld('A'));
    // Asked twice in a row because a query must not use up the held state.
    EXPECT_TRUE(input->IsKeyHeld('A')) << "held on every query while down";
    ASSERT_TRUE(Xdotool("keyup a"));
    EXPECT_TRUE(PumpUntil(harness, [&] { return !input->IsKeyHeld('A'); }));
    EXPECT_FALSE(input->IsKeyHeld('Z'));
    // Z was not pressed in this test, yet asking about it inserts an entry into the latch map.
    // Code that counts or walks the latch will meet such keys too.
    EXPECT_EQ(input->keyLatch.count('Z'), 1u) << "a query creates the latch entry";
}
