// The window layer on a real SDL window under the virtual X server: message
// numbering, the close path, geometry, focus, and real X input sent with
// xdotool.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PlatformWindow.h"

namespace P = Vantric::Platform;

namespace {

// The two classes share one procedure and differ only in CS_DBLCLKS, which decides whether a
// second quick click arrives as a double click or as another button press.
constexpr const char* kPlainClass = "PlatformWindowTest";
constexpr const char* kDoubleClickClass = "PlatformWindowTestDblClk";
// Four different values, so that swapped axes or a position mistaken for a size show up in the
// comparisons.
constexpr int kLeft = 200, kTop = 150, kWidth = 640, kHeight = 480;
// Has a caption but no WS_THICKFRAME and no WS_VISIBLE: the window cannot be resized by its border
// and starts hidden until ShowWindow.
constexpr std::uint32_t kGameStyle =
    P::WS_CLIPSIBLINGS | P::WS_CLIPCHILDREN | P::WS_CAPTION | P::WS_SYSMENU | P::WS_MINIMIZEBOX;

// Log of what reached the window procedure, in order of arrival. It is global because the
// procedure is a plain function that gets no pointer to the fixture. SetUp and TearDown empty it,
// so a test sees only its own messages.
std::vector<P::Message> received;

// Behaves like the game's procedure: input returns 0, the rest goes to the
// default handling, WM_DESTROY quits.
P::LRESULT RecordingProcedure(P::WindowHandle window, unsigned id, P::WPARAM wParam, P::LPARAM lParam) {
    // Recorded before handling, so a message raised while this one is being processed lands after
    // it in the log. The close tests rely on that to see WM_CLOSE ahead of WM_DESTROY.
    received.push_back({window, id, wParam, lParam});
    switch (id) {
    case P::WM_DESTROY: P::PostQuitMessage(0); return 0;
    case P::WM_KEYDOWN: case P::WM_KEYUP: case P::WM_SYSKEYDOWN: case P::WM_SYSKEYUP:
    case P::WM_CHAR: case P::WM_MOUSEMOVE: case P::WM_MOUSEWHEEL: return 0;
    default: return P::DefWindowProc(window, id, wParam, lParam);
    }
}

// The function-local static makes this run once per process, however many tests call it.
// Registering a name a second time is refused, and the classes stay registered from one test to
// the next.
void RegisterTestClasses() {
    static const bool registered = [] {
        P::RegisterWindowClass({P::CS_HREDRAW | P::CS_VREDRAW, RecordingProcedure, kPlainClass, 0});
        P::RegisterWindowClass({P::CS_HREDRAW | P::CS_VREDRAW | P::CS_DBLCLKS, RecordingProcedure,
                                kDoubleClickClass, 0});
        return true;
    }();
    (void)registered;
}

// Puts x in the low 16 bits and y in the high 16, as mouse messages and WM_SIZE do. Pack(12, 34)
// is 0x0022000C. Each value is narrowed to 16 bits first, so a negative x cannot spill its sign
// bits into y.
P::LPARAM Pack(int x, int y) {
    return P::LPARAM(std::uint32_t(std::uint16_t(x)) | (std::uint32_t(std::uint16_t(y)) << 16));
}

std::string Describe(const std::vector<P::Message>& messages, size_t from = 0) {
    std::string text;
    char line[96];
    for (size_t i = from; i < messages.size(); ++i) {
        // The longest possible line is 68 characters, with an 8-digit id and two 16-digit values,
        // so the 96-byte buffer never truncates it.
        std::snprintf(line, sizeof line, "  id 0x%04x wParam 0x%llx lParam 0x%llx\n", messages[i].id,
                      static_cast<unsigned long long>(messages[i].wParam),
                      static_cast<unsigned long long>(std::uint64_t(messages[i].lParam)));
        text += line;
    }
    return text;
}

// Blocks until xdotool has exited and returns the status from std::system, where 0 means success.
// The X events it caused may still be on their way then, so callers pump messages before they
// check anything.
int Xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
}

class PlatformWindow : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        received.clear();
    }

    void TearDown() override {
        // The procedure answers WM_DESTROY with PostQuitMessage, so destroying windows can leave a
        // WM_QUIT in the queue. The queue is drained afterwards, without dispatching, so that it
        // does not leak into the next test.
        for (P::WindowHandle window : windows) P::DestroyWindow(window);
        P::Message message;
        while (P::PeekMessage(message)) {}
        received.clear();
        // An empty function brings back the real clock, also for a test that stopped early.
        P::SetClock({});
    }

    P::WindowHandle Create(const char* className = kPlainClass, int x = kLeft, int y = kTop) {
        P::WindowHandle window = P::CreateWindowEx(0, className, P::LoadStringResource(P::IDS_APP_TITLE),
                                                   kGameStyle, x, y, kWidth, kHeight);
        // Remembered so that TearDown can destroy it even when an assertion ends the test early. A
        // failed creation returns null and is not stored, so callers must check the result.
        if (window) windows.push_back(window);
        return window;
    }

    // Pumps and dispatches until `done` holds; bounded so a lost event fails
    // the test instead of hanging it.
    static bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000) {
        // Uses the standard steady clock and not TimeGetTime, so the timeout still works while a
        // test has replaced the platform clock.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (true) {
            P::Message message;
            // The queue is emptied before the condition is looked at, so `done` sees the effect of
            // everything that has arrived so far.
            while (P::PeekMessage(message)) {
                P::TranslateMessage(message);
                P::DispatchMessage(message);
            }
            // Tested before the deadline, so the condition is checked at least once and a message
            // from the last pass still counts.
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The condition never holds, so this pumps for the full time. It serves tests that let late
    // events settle, or that must show that nothing more arrives.
    static void PumpFor(int milliseconds) { PumpUntil([] { return false; }, milliseconds); }

    // Looks through the whole log and ignores lParam, window and order. A match from earlier in
    // the test counts too, so callers clear the log or wait for a message that could not have come
    // before.
    static bool Received(unsigned id, P::WPARAM wParam) {
        for (const P::Message& message : received)
            if (message.id == id && message.wParam == wParam) return true;
        return false;
    }

    std::vector<P::WindowHandle> windows;
};

TEST_F(PlatformWindow, StringResourcesAndClassRegistration) {
    EXPECT_EQ(P::LoadStringResource(P::IDS_APP_TITLE), "Mirewick");
    EXPECT_EQ(P::LoadStringResource(P::IDC_APPLICATION), "APPLICATION");
    EXPECT_EQ(P::LoadStringResource(12345), "");

    // An empty name is refused, and so is a name that is already taken, here the one registered by
    // SetUp. An unknown class makes creation fail with null.
    EXPECT_FALSE(P::RegisterWindowClass({0, RecordingProcedure, "", 0}));
    EXPECT_FALSE(P::RegisterWindowClass({0, RecordingProcedure, kPlainClass, 0}));
    EXPECT_EQ(P::CreateWindowEx(0, "NoSuchClass", "x", kGameStyle, 0, 0, 100, 100), nullptr);
}

TEST_F(PlatformWindow, CreatesHiddenWindowWithRequestedClientAreaAndCaption) {
    P::WindowHandle window = Create();
    ASSERT_NE(window, nullptr) << "needs an X display (run under xvfb-run)";
    EXPECT_TRUE(P::IsWindow(window));
    EXPECT_EQ(P::GetWindowText(window), "Mirewick");
    EXPECT_EQ(P::GetWindowLong(window, P::GWL_STYLE), kGameStyle);

    const P::Rect client = P::GetClientRect(window);
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.Width(), kWidth);
    EXPECT_EQ(client.Height(), kHeight);
    // The window rectangle covers the client area only. Although the style has a caption, the size
    // is the requested 640 x 480 with nothing added for decorations, and other tests rely on the
    // two rectangles matching.
    const P::Rect frame = P::GetWindowRect(window);
    EXPECT_EQ(frame.left, kLeft);
    EXPECT_EQ(frame.top, kTop);
    EXPECT_EQ(frame.Width(), kWidth);
    EXPECT_EQ(frame.Height(), kHeight);

    // ShowWindow reports whether the window was visible before.
    EXPECT_FALSE(P::ShowWindow(window, P::SW_SHOWNORMAL));
    EXPECT_TRUE(P::ShowWindow(window, P::SW_SHOWNORMAL));
    EXPECT_EQ(P::GetActiveWindow(), window);
}

TEST_F(PlatformWindow, DefaultPositionPlacesWindowOnTheMonitor) {
    // With CW_USEDEFAULT the layer picks the place, so the test asks only that the whole window
    // lies inside the monitor.
    P::WindowHandle window = Create(kPlainClass, P::CW_USEDEFAULT, 0);
    ASSERT_NE(window, nullptr);
    const P::Rect frame = P::GetWindowRect(window);
    const P::Rect monitor = P::GetMonitorRect(window);
    EXPECT_GT(monitor.Width(), 0);
    EXPECT_GE(frame.left, monitor.left);
    EXPECT_GE(frame.top, monitor.top);
    EXPECT_LE(frame.right, monitor.right);
    EXPECT_LE(frame.bottom, monitor.bottom);
}

TEST_F(PlatformWindow, PostedMessagesReachTheProcedureUnchanged) {
    P::WindowHandle window = Create();
    ASSERT_NE(window, nullptr);
    // The values reach into the upper bits on purpose. 0xC01E0001 has the sign bit of a 32-bit
    // number set, minus WHEEL_DELTA is packed as 0xFF88 in the high word, and an x of 65535 fills
    // the low word. Sign extension or narrowing on the way through the queue would change them.
    const std::vector<P::Message> posted = {
        {window, P::WM_KEYDOWN, 'A', 0x001E0001},
        {window, P::WM_KEYDOWN, 'A', 0x401E0001},  // auto-repeat
        {window, P::WM_KEYUP, 'A', P::LPARAM(0xC01E0001u)},
        {window, P::WM_CHAR, 0xE9, 1},
        {window, P::WM_SYSKEYDOWN, P::VK_F1 + 3, 0x203E0001},
        {window, P::WM_MOUSEMOVE, P::MK_SHIFT, Pack(639, 479)},
        {window, P::WM_LBUTTONDOWN, P::MK_LBUTTON | P::MK_CONTROL, Pack(12, 34)},
        {window, P::WM_RBUTTONUP, 0, Pack(0, 0)},
        {window, P::WM_MOUSEWHEEL, P::WPARAM(std::uint16_t(-P::WHEEL_DELTA)) << 16, Pack(1500, 900)},
        {window, P::WM_MOUSEWHEEL, (P::WPARAM(P::WHEEL_DELTA) << 16) | P::MK_MBUTTON, Pack(65535, 0)},
    };
    for (const P::Message& message : posted)
        ASSERT_TRUE(P::PostMessage(window, message.id, message.wParam, message.lParam));
    PumpFor(50);

    std::vector<P::Message> delivered;
    for (const P::Message& message : received) {
        // The window system may add these by itself at any moment, and the test posted neither of
        // them.
        if (message.id == P::WM_PAINT || message.id == P::WM_SIZE) continue;
        delivered.push_back(message);
    }
    // Equal counts also require that pumping through TranslateMessage adds no WM_CHAR for the
    // posted key presses.
    ASSERT_EQ(delivered.size(), posted.size()) << Describe(delivered);
    for (size_t i = 0; i < posted.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(delivered[i].window, window);
        EXPECT_EQ(delivered[i].id, posted[i].id);
        EXPECT_EQ(delivered[i].wParam, posted[i].wParam);
        EXPECT_EQ(delivered[i].lParam, posted[i].lParam);
    }
}

// One key as its messages describe it. The messages carry the generic code, such as VK_SHIFT, and
// the side has to be worked out from keyInfo: scan code 0x2A is the left shift, 0x36 the right
// one, and bit 24 marks the right control.
struct KeyStateCase {
    const char* name;
    unsigned downId, upId;
    P::WPARAM virtualKey;
    P::LPARAM keyInfo;
    unsigned specific;    // left/right key that must read as down
    unsigned otherSide;   // must stay up; 0 when the key has no sides
};

void PrintTo(const KeyStateCase& key, std::ostream* out) { *out << key.name; }

class PlatformWindowKeyState : public PlatformWindow, public ::testing::WithParamInterface<KeyStateCase> {};

TEST_P(PlatformWindowKeyState, DispatchedKeyMessagesSetAndClearTheKeyState) {
    const KeyStateCase& key = GetParam();
    P::WindowHandle window = Create();
    ASSERT_NE(window, nullptr);
    const unsigned generic = unsigned(key.virtualKey);
    // A release repeats the press data with bits 30 and 31 set, for previously down and now going
    // up: 0x002A0001 becomes 0xC02A0001.
    const P::LPARAM upInfo = P::LPARAM(std::uint32_t(key.keyInfo) | 0xC0000000u);
    // The key state is process-wide: start from a released key.
    P::PostMessage(window, key.upId, key.virtualKey, upInfo);
    PumpFor(20);

    P::PostMessage(window, key.downId, key.virtualKey, key.keyInfo);
    EXPECT_EQ(P::GetKeyState(generic), 0) << "changes only when the message is dispatched";
    PumpFor(20);
    // The 0x8000 bit means that the key is down. The generic code and the code for the side must
    // both report it.
    EXPECT_NE(P::GetKeyState(generic) & 0x8000, 0);
    EXPECT_NE(P::GetKeyState(key.specific) & 0x8000, 0);
    if (key.otherSide) {
        EXPECT_EQ(P::GetKeyState(key.otherSide), 0);
    }

    P::PostMessage(window, key.upId, key.virtualKey, upInfo);
    PumpFor(20);
    // The whole value must be 0, not just the down bit, so a toggle bit left behind by the press
    // would fail as well.
    EXPECT_EQ(P::GetKeyState(generic), 0);
    EXPECT_EQ(P::GetKeyState(key.specific), 0);
}

INSTANTIATE_TEST_SUITE_P(
    PlatformWindowKeys, PlatformWindowKeyState,
    ::testing::Values(
        KeyStateCase{"letter", P::WM_KEYDOWN, P::WM_KEYUP, 'W', 0x00110001, 'W', 0},
        KeyStateCase{"left_shift", P::WM_KEYDOWN, P::WM_KEYUP, P::VK_SHIFT, 0x002A0001, P::VK_LSHIFT, P::VK_RSHIFT},
        KeyStateCase{"right_shift", P::WM_KEYDOWN, P::WM_KEYUP, P::VK_SHIFT, 0x00360001, P::VK_RSHIFT, P::VK_LSHIFT},
        KeyStateCase{"right_control", P::WM_KEYDOWN, P::WM_KEYUP, P::VK_CONTROL, 0x011D0001, P::VK_RCONTROL,
                     P::VK_LCONTROL},
        KeyStateCase{"left_alt", P::WM_SYSKEYDOWN, P::WM_SYSKEYUP, P::VK_MENU, 0x20380001, P::VK_LMENU, P::VK_RMENU}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformWindow, GenericModifierStaysDownWhileEitherSideIsHeld) {
    P::WindowHandle window = Create();
    ASSERT_NE(window, nullptr);
    // Left shift down, right shift down, then left shift up, told apart by scan codes 0x2A and
    // 0x36. The generic state must be the combination of both sides, since clearing it on any
    // release would report no shift while the right one is still held.
    P::PostMessage(window, P::WM_KEYDOWN, P::VK_SHIFT, 0x002A0001);
    P::PostMessage(window, P::WM_KEYDOWN, P::VK_SHIFT, 0x00360001);
    P::PostMessage(window, P::WM_KEYUP, P::VK_SHIFT, P::LPARAM(0xC02A0001u));
    PumpFor(20);
    EXPECT_EQ(P::GetKeyState(P::VK_LSHIFT), 0);
    EXPECT_NE(P::GetKeyState(P::VK_RSHIFT) & 0x8000, 0);
    EXPECT_NE(P::GetKeyState(P::VK_SHIFT) & 0x8000, 0);

    P::PostMessage(window, P::WM_KEYUP, P::VK_SHIFT, P::LPARAM(0xC0360001u));
    PumpFor(20);
    EXPECT_EQ(P::GetKeyState(P::VK_SHIFT), 0);
}

// Closing: WM_CLOSE -> default processing destroys -> WM_DESTROY -> WM_QUIT.
struct CloseCase {
    const char* name;
    // The ways to close differ in timing: a posted message waits in the queue, while a sent one
    // runs the procedure before the call returns.
    std::function<void(P::WindowHandle)> close;
};

void PrintTo(const CloseCase& close, std::ostream* out) { *out << close.name; }

class PlatformWindowClose : public PlatformWindow, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(PlatformWindowClose, EndsInQuitMessageAndDropsMessagesForTheDeadWindow) {
    P::WindowHandle window = Create();
    ASSERT_NE(window, nullptr);
    P::ShowWindow(window, P::SW_SHOW);

    GetParam().close(window);
    // The result is not checked. Whether the post is refused now or dropped later, the key press
    // must not reach the procedure.
    P::PostMessage(window, P::WM_KEYDOWN, 'Q', 0x00100001);  // queued behind the close

    P::Message quit;
    bool gotQuit = false;
    // A loop of its own, because PumpUntil would pass WM_QUIT on to DispatchMessage without
    // telling the test. It sleeps 2 ms per idle round, so a quit that never comes fails after
    // about two seconds or a little more.
    for (int i = 0; i < 1000 && !gotQuit; ++i) {
        P::Message message;
        while (!gotQuit && P::PeekMessage(message)) {
            if (message.id == P::WM_QUIT) {
                quit = message;
                gotQuit = true;
            } else {
                P::DispatchMessage(message);
            }
        }
        if (!gotQuit) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(gotQuit) << Describe(received);
    // WM_QUIT belongs to the queue and not to a window. Its wParam is the exit code given to
    // PostQuitMessage, here 0.
    EXPECT_EQ(quit.window, nullptr);
    EXPECT_EQ(quit.wParam, 0u);
    EXPECT_FALSE(P::IsWindow(window));
    EXPECT_NE(P::GetActiveWindow(), window);
    EXPECT_FALSE(P::PostMessage(window, P::WM_CLOSE, 0, 0));

    std::vector<unsigned> ids;
    for (const P::Message& message : received)
        if (message.id == P::WM_CLOSE || message.id == P::WM_DESTROY || message.id == P::WM_KEYDOWN)
            ids.push_back(message.id);
    // Exactly one close followed by one destroy. A second WM_DESTROY, or the key press queued
    // behind the close, would make the lists differ.
    EXPECT_EQ(ids, (std::vector<unsigned>{P::WM_CLOSE, P::WM_DESTROY}));
    // The window is already gone, so TearDown has nothing left to destroy.
    windows.clear();
}

INSTANTIATE_TEST_SUITE_P(
    PlatformWindowCloses, PlatformWindowClose,
    ::testing::Values(
        CloseCase{"posted_close", [](P::WindowHandle w) { P::PostMessage(w, P::WM_CLOSE, 0, 0); }},
        CloseCase{"system_command_close",
                  [](P::WindowHandle w) { P::SendMessage(w, P::WM_SYSCOMMAND, P::SC_CLOSE, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformWindow, BorderlessMonitorSizeAndBackRestoresStyleAndRectangleExactly) {
    P::WindowHandle window = Create();
    ASSERT_NE(window, nullptr);
    P::ShowWindow(window, P::SW_SHOW);
    const std::uint32_t exStyle = P::WS_EX_APPWINDOW | P::WS_EX_WINDOWEDGE;
    P::SetWindowLong(window, P::GWL_EXSTYLE, exStyle);
    // Taken after the window is shown and before its style changes, since this is the rectangle
    // that has to come back.
    const P::Rect saved = P::GetWindowRect(window);

    // kGameStyle has no WS_THICKFRAME, so in effect only the caption bits go.
    const std::uint32_t borderless = kGameStyle & ~(P::WS_CAPTION | P::WS_THICKFRAME);
    // SetWindowLong returns the value it replaces, which lets one call check both the old and the
    // new style.
    EXPECT_EQ(P::SetWindowLong(window, P::GWL_STYLE, borderless), kGameStyle);
    EXPECT_EQ(P::SetWindowLong(window, P::GWL_EXSTYLE, exStyle & ~P::WS_EX_WINDOWEDGE), exStyle);
    EXPECT_EQ(P::GetWindowLong(window, P::GWL_STYLE), borderless);
    const P::Rect monitor = P::GetMonitorRect(window);
    // The monitor must be wider than the window, otherwise going to monitor size would not be a
    // real change.
    ASSERT_GT(monitor.Width(), kWidth);
    P::SetWindowPos(window, monitor.left, monitor.top, monitor.Width(), monitor.Height(),
                    P::SWP_NOZORDER | P::SWP_NOACTIVATE | P::SWP_FRAMECHANGED);

    const P::Rect full = P::GetWindowRect(window);
    EXPECT_EQ(full.left, monitor.left);
    EXPECT_EQ(full.top, monitor.top);
    EXPECT_EQ(full.right, monitor.right);
    EXPECT_EQ(full.bottom, monitor.bottom);
    EXPECT_EQ(P::GetClientRect(window).Width(), monitor.Width());
    // The rectangle is correct as soon as SetWindowPos returns, but WM_SIZE reaches the procedure
    // only through pumping. It carries the new client size packed like a point.
    EXPECT_TRUE(PumpUntil([&] {
        for (const P::Message& message : received)
            if (message.id == P::WM_SIZE && message.lParam == Pack(monitor.Width(), monitor.Height())) return true;
        return false;
    }, 3000)) << Describe(received);

    P::SetWindowLong(window, P::GWL_STYLE, kGameStyle);
    P::SetWindowLong(window, P::GWL_EXSTYLE, exStyle);
    P::SetWindowPos(window, saved.left, saved.top, saved.Width(), saved.Height(),
                    P::SWP_NOZORDER | P::SWP_NOACTIVATE | P::SWP_FRAMECHANGED);
    // Gives late reports about the large size time to arrive, so the checks below would catch one
    // that overwrites the restored rectangle.
    PumpFor(100);
    const P::Rect restored = P::GetWindowRect(window);
    EXPECT_EQ(restored.left, saved.left);
    EXPECT_EQ(restored.top, saved.top);
    EXPECT_EQ(restored.right, saved.right);
    EXPECT_EQ(restored.bottom, saved.bottom);
    EXPECT_EQ(P::GetWindowLong(window, P::GWL_STYLE), kGameStyle);
    EXPECT_EQ(P::GetWindowLong(window, P::GWL_EXSTYLE), exStyle);
    EXPECT_FALSE(P::IsZoomed(window));
}

TEST_F(PlatformWindow, SetWindowPosHonoursNoMoveAndNoSize) {
    struct Case {
        unsigned flags;
        P::Rect expected;
    };
    // Each row asks for position (50, 60) and size 300 x 200, and a flag keeps the matching part
    // as it was. With no flag the result is 50 + 300 = 350 and 60 + 200 = 260. With SWP_NOMOVE the
    // window stays at (200, 150) and ends at (500, 350).
    const Case cases[] = {
        {P::SWP_NOMOVE, {kLeft, kTop, kLeft + 300, kTop + 200}},
        {P::SWP_NOSIZE, {50, 60, 50 + kWidth, 60 + kHeight}},
        {P::SWP_NOMOVE | P::SWP_NOSIZE, {kLeft, kTop, kLeft + kWidth, kTop + kHeight}},
        {0, {50, 60, 350, 260}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // A fresh window for each row, so that a move or resize from one row is not the starting
        // point of the next.
        P::WindowHandle window = Create();
        ASSERT_NE(window, nullptr);
        P::ShowWindow(window, P::SW_SHOW);
        EXPECT_TRUE(P::SetWindowPos(window, 50, 60, 300, 200, c.flags | P::SWP_NOZORDER));
        const P::Rect rect = P::GetWindowRect(window);
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
        P::DestroyWindow(window);
    }
}

TEST_F(PlatformWindow, CursorPositionRoundTripsThroughScreenCoordinates) {
    P::WindowHandle window = Create();
    ASSERT_NE(window, nullptr);
    P::ShowWindow(window, P::SW_SHOW);
    // The client area starts at the window's own corner, so (10, 20) maps to (210, 170) with no
    // border or caption in between.
    const P::Point screen = P::ClientToScreen(window, {10, 20});
    EXPECT_EQ(screen.x, kLeft + 10);
    EXPECT_EQ(screen.y, kTop + 20);
    const P::Point client = P::ScreenToClient(window, screen);
    EXPECT_EQ(client.x, 10);
    EXPECT_EQ(client.y, 20);

    // Both functions work in screen coordinates, so the converted point goes in and must come out
    // unchanged.
    ASSERT_TRUE(P::SetCursorPos(screen.x, screen.y));
    const P::Point cursor = P::GetCursorPos();
    EXPECT_EQ(cursor.x, screen.x);
    EXPECT_EQ(cursor.y, screen.y);
}

TEST_F(PlatformWindow, ShowCursorKeepsADisplayCounter) {
    // The counter starts at 0 (shown); it may go either way and must be
    // walked back step by step, as the input system does.
    EXPECT_EQ(P::ShowCursor(false), -1);
    // ShowCursor returns the counter after the change. Hiding twice needs two calls to undo, so it
    // cannot be treated as a simple switch.
    EXPECT_EQ(P::ShowCursor(false), -2);
    EXPECT_EQ(P::ShowCursor(true), -1);
    EXPECT_EQ(P::ShowCursor(true), 0);
    EXPECT_EQ(P::ShowCursor(true), 1);
    // Ends at 0, so the counter is left as it was found.
    EXPECT_EQ(P::ShowCursor(false), 0);
}

TEST_F(PlatformWindow, ClockCanBeReplacedAndRestored) {
    std::uint32_t now = 0xFFFFFFF0u;
    // The clock holds a reference to the local `now`, so it has to be replaced before this
    // function returns. The empty function further down does that.
    P::SetClock([&now] { return now; });
    EXPECT_EQ(P::TimeGetTime(), 0xFFFFFFF0u);
    // 0xFFFFFFF0 + 0x20 exceeds 32 bits and leaves 0x10.
    now += 0x20;  // wraps like the real millisecond counter
    EXPECT_EQ(P::TimeGetTime(), 0x10u);

    P::SetClock({});
    const std::uint32_t before = P::TimeGetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::uint32_t after = P::TimeGetTime();
    // Subtracting unsigned values gives the elapsed time even if the counter wraps between the two
    // readings. The lower limit is under the 30 ms slept to allow for coarse timers, and the upper
    // one is wide enough for a heavily loaded machine.
    EXPECT_GE(after - before, 20u);
    EXPECT_LT(after - before, 10000u);
}

TEST_F(PlatformWindow, ActivationFollowsTheLastActivatedWindow) {
    P::WindowHandle first = Create();
    P::WindowHandle second = Create(kPlainClass, kLeft + 700, kTop);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    P::ShowWindow(first, P::SW_SHOW);
    EXPECT_EQ(P::GetActiveWindow(), first);
    P::ShowWindow(second, P::SW_SHOW);
    EXPECT_EQ(P::GetActiveWindow(), second);

    // Returns the window that was active before, which is the second one. SetFocus then finds the
    // first window already focused and returns that one.
    EXPECT_EQ(P::SetActiveWindow(first), second);
    EXPECT_EQ(P::SetFocus(first), first);
    EXPECT_EQ(P::GetActiveWindow(), first);
    EXPECT_EQ(P::GetFocus(), first);
    // Late focus reports for the earlier switches must not undo the last one.
    PumpFor(600);
    EXPECT_EQ(P::GetActiveWindow(), first);

    P::DestroyWindow(first);
    // Right after the destruction no window is active. Once events are pumped, activation may pass
    // to the second window, so the later check only rules out the destroyed one.
    EXPECT_EQ(P::GetActiveWindow(), nullptr);
    PumpFor(300);
    EXPECT_NE(P::GetActiveWindow(), first);
}

TEST_F(PlatformWindow, CreatesACoreProfileGLContext) {
    P::WindowHandle window = Create();
    ASSERT_NE(window, nullptr);
    P::GLContext context = P::CreateGLContext(window, 3, 3);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(P::MakeCurrent(window, context));

    using GetIntegerv = void (*)(unsigned, int*);
    // The function is looked up at run time, so the test needs no GL headers or loader library.
    // The lookup comes after MakeCurrent, and the queries below need the current context to
    // answer.
    auto getIntegerv = reinterpret_cast<GetIntegerv>(P::GetGLProcAddress("glGetIntegerv"));
    ASSERT_NE(getIntegerv, nullptr);
    constexpr unsigned kMajorVersion = 0x821B, kMinorVersion = 0x821C, kProfileMask = 0x9126;
    constexpr int kCoreProfileBit = 0x1;
    int major = 0, minor = 0, profile = 0;
    getIntegerv(kMajorVersion, &major);
    getIntegerv(kMinorVersion, &minor);
    getIntegerv(kProfileMask, &profile);
    // Folds the version into one number, so 3.3 gives 33 and 4.6 gives 46. A driver may return a
    // newer context than the one asked for.
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_NE(profile & kCoreProfileBit, 0);

    // An interval of 0 keeps the swap from waiting for the display's refresh.
    P::SetSwapInterval(0);
    P::SwapBuffers(window);
    // The context is released from the thread before it is deleted, so it is not current while
    // being destroyed.
    EXPECT_TRUE(P::MakeCurrent(nullptr, nullptr));
    P::DeleteGLContext(context);
}

// Real X input. Each step is an xdotool command line; %d %d receive the
// screen position of the case's client point.
enum class LParamIs { Ignored, ClientPoint, ScreenPoint, KeyBits };

// One message to wait for. The id and wParam must always match, and lParamIs selects how lParam is
// compared. keyBits is used only with LParamIs::KeyBits, and must stay within kKeyBitsMask or it
// can never match.
struct Expected {
    unsigned id;
    P::WPARAM wParam;
    LParamIs lParamIs = LParamIs::Ignored;
    std::uint32_t keyBits = 0;  // repeat count, extended, context, previous, transition
};

// Keeps the repeat count in bits 0 to 15 and the flags in bits 24, 29, 30 and 31. It leaves out
// the scan code in bits 16 to 23, so the real-input cases do not pin that value.
constexpr std::uint32_t kKeyBitsMask = 0xE100FFFF;

struct RealInputCase {
    const char* name;
    // A printf format, not a finished command. Mouse cases have two %d for the screen x and y,
    // while key cases have none and the extra arguments are ignored.
    const char* command;
    P::Point client;
    std::vector<Expected> expected;  // in this order, other messages may come between
    unsigned absent = 0;             // must not arrive before the last expected message
    const char* className = kPlainClass;
};

class PlatformWindowXInput : public PlatformWindow {
protected:
    void SetUp() override {
        PlatformWindow::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a missing tool shows up as
        // this one message and not as a series of timeouts.
        ASSERT_EQ(Xdotool("version"), 0) << "xdotool is missing";
    }

    // Shows a window, puts the pointer over it and waits until the X server
    // delivers to it.
    P::WindowHandle ShowUnderPointer(const char* className) {
        P::WindowHandle window = Create(className);
        if (!window) return nullptr;
        P::ShowWindow(window, P::SW_SHOW);
        // mousemove --sync waits for a motion, so step aside first in case
        // the pointer already rests on the centre.
        const P::Point centre = P::ClientToScreen(window, {kWidth / 2, kHeight / 2});
        // For a window at (200, 150) the centre is (520, 390). The pointer first goes to (521,
        // 390) and then back by one pixel, which guarantees the motion that --sync waits for.
        Xdotool("mousemove " + std::to_string(centre.x + 1) + " " + std::to_string(centre.y) + " mousemove --sync " +
                std::to_string(centre.x) + " " + std::to_string(centre.y));
        // A wParam of 0 means that no button or modifier key is held during the move. The result
        // is ignored: if nothing arrives, the caller's own wait fails and prints the log.
        PumpUntil([] { return Received(P::WM_MOUSEMOVE, 0); }, 3000);
        // Drops the messages caused by this setup, so the pointer move above cannot satisfy a test
        // that waits for WM_MOUSEMOVE.
        received.clear();
        return window;
    }

    static bool Matches(const P::Message& message, const Expected& expected, P::Point client, P::Point screen) {
        if (message.id != expected.id || message.wParam != expected.wParam) return false;
        switch (expected.lParamIs) {
        case LParamIs::Ignored: return true;
        // Button and move messages carry the point relative to the client area, while the wheel
        // message carries it relative to the screen. For client point (50, 60) these are (50, 60)
        // and (250, 210).
        case LParamIs::ClientPoint: return message.lParam == Pack(client.x, client.y);
        case LParamIs::ScreenPoint: return message.lParam == Pack(screen.x, screen.y);
        case LParamIs::KeyBits: return (std::uint32_t(message.lParam) & kKeyBitsMask) == expected.keyBits;
        }
        return false;
    }
};

TEST_F(PlatformWindowXInput, CursorPositionFollowsTheRealPointer) {
    P::WindowHandle window = ShowUnderPointer(kPlainClass);
    ASSERT_NE(window, nullptr);
    const P::Point target = P::ClientToScreen(window, {33, 44});
    ASSERT_EQ(Xdotool("mousemove --sync " + std::to_string(target.x) + " " + std::to_string(target.y)), 0);
    P::Point cursor;
    // The position is polled while messages are pumped, because the new place may not be known yet
    // when xdotool returns. The last value read goes into the failure text.
    EXPECT_TRUE(PumpUntil([&] {
        cursor = P::GetCursorPos();
        return cursor.x == target.x && cursor.y == target.y;
    }, 3000)) << cursor.x << "," << cursor.y;
}

void PrintTo(const RealInputCase& input, std::ostream* out) { *out << input.name; }

class PlatformWindowRealInput : public PlatformWindowXInput,
                                public ::testing::WithParamInterface<RealInputCase> {};

TEST_P(PlatformWindowRealInput, ArrivesWithDesktopNumbering) {
    const RealInputCase& input = GetParam();
    P::WindowHandle window = ShowUnderPointer(input.className);
    ASSERT_NE(window, nullptr);
    const P::Point screen = P::ClientToScreen(window, input.client);

    char command[160];
    std::snprintf(command, sizeof command, input.command, screen.x, screen.y);
    ASSERT_EQ(Xdotool(command), 0) << command;

    // `matched` counts the expected messages found so far, and `lastMatch` is the log index just
    // after the latest one. Both live outside the lambda, so each poll carries on where the
    // previous one stopped.
    size_t matched = 0, lastMatch = 0;
    const bool complete = PumpUntil([&] {
        // Finds the expected messages as an ordered subsequence. For a left click, a WM_MOUSEMOVE
        // between press and release is skipped, but a release logged before the press does not
        // count. Each log entry can satisfy only one expectation, which the double-click cases
        // need for their two equal releases.
        for (size_t i = lastMatch; i < received.size() && matched < input.expected.size(); ++i) {
            if (received[i].window == window && Matches(received[i], input.expected[matched], input.client, screen)) {
                ++matched;
                lastMatch = i + 1;
            }
        }
        return matched == input.expected.size();
    });
    ASSERT_TRUE(complete) << "matched " << matched << " of " << input.expected.size() << "; received:\n"
                          << Describe(received);
    if (input.absent) {
        // Looks only as far as the last match, since the wait ended there and later messages were
        // never waited for.
        for (size_t i = 0; i < lastMatch; ++i) EXPECT_NE(received[i].id, input.absent) << Describe(received);
    }
}

// Key flags for lParam. A first press has repeat count 1 and no flags. A release also sets bit 30,
// was down before, and bit 31, is going up. Bit 24 marks an extended key and bit 29 says that Alt
// is held.
constexpr std::uint32_t kDown = 0x00000001;
constexpr std::uint32_t kUp = 0xC0000001;
constexpr std::uint32_t kExtended = 0x01000000;
constexpr std::uint32_t kAlt = 0x20000000;

// X numbers its buttons 1 left, 2 middle and 3 right, with 4 and 5 for the wheel. Scrolling toward
// the user gives 0xFF88 in the high word, which is -120 as a signed 16-bit number. With the
// double-click style the second press is replaced by WM_LBUTTONDBLCLK, not followed by it. VK_F1 +
// 9 is F10. Alt's own release has no Alt bit, since the key is no longer held by then, and an Alt
// combination must not produce WM_CHAR.
INSTANTIATE_TEST_SUITE_P(
    PlatformWindowXdotool, PlatformWindowRealInput,
    ::testing::Values(
        RealInputCase{"mouse_move", "mousemove --sync %d %d", {37, 81},
                      {{P::WM_MOUSEMOVE, 0, LParamIs::ClientPoint}}},
        RealInputCase{"left_click", "mousemove --sync %d %d click 1", {120, 200},
                      {{P::WM_LBUTTONDOWN, P::MK_LBUTTON, LParamIs::ClientPoint},
                       {P::WM_LBUTTONUP, 0, LParamIs::ClientPoint}}},
        RealInputCase{"right_click", "mousemove --sync %d %d click 3", {600, 5},
                      {{P::WM_RBUTTONDOWN, P::MK_RBUTTON, LParamIs::ClientPoint},
                       {P::WM_RBUTTONUP, 0, LParamIs::ClientPoint}}},
        RealInputCase{"middle_click", "mousemove --sync %d %d click 2", {3, 470},
                      {{P::WM_MBUTTONDOWN, P::MK_MBUTTON, LParamIs::ClientPoint},
                       {P::WM_MBUTTONUP, 0, LParamIs::ClientPoint}}},
        RealInputCase{"wheel_toward_user", "mousemove --sync %d %d click 5", {50, 60},
                      {{P::WM_MOUSEWHEEL, P::WPARAM(0xFF88) << 16, LParamIs::ScreenPoint}}},
        RealInputCase{"wheel_away_from_user", "mousemove --sync %d %d click 4", {400, 300},
                      {{P::WM_MOUSEWHEEL, P::WPARAM(P::WHEEL_DELTA) << 16, LParamIs::ScreenPoint}}},
        RealInputCase{"double_click_without_class_style", "mousemove --sync %d %d click --repeat 2 --delay 60 1",
                      {100, 100},
                      {{P::WM_LBUTTONDOWN, P::MK_LBUTTON, LParamIs::ClientPoint}, {P::WM_LBUTTONUP, 0},
                       {P::WM_LBUTTONDOWN, P::MK_LBUTTON, LParamIs::ClientPoint}, {P::WM_LBUTTONUP, 0}},
                      P::WM_LBUTTONDBLCLK},
        RealInputCase{"double_click_with_class_style", "mousemove --sync %d %d click --repeat 2 --delay 60 1",
                      {500, 100},
                      {{P::WM_LBUTTONDOWN, P::MK_LBUTTON, LParamIs::ClientPoint}, {P::WM_LBUTTONUP, 0},
                       {P::WM_LBUTTONDBLCLK, P::MK_LBUTTON, LParamIs::ClientPoint}, {P::WM_LBUTTONUP, 0}},
                      0, kDoubleClickClass},
        RealInputCase{"letter", "key a", {},
                      {{P::WM_KEYDOWN, 'A', LParamIs::KeyBits, kDown}, {P::WM_CHAR, 'a'},
                       {P::WM_KEYUP, 'A', LParamIs::KeyBits, kUp}}},
        RealInputCase{"shifted_letter", "key shift+a", {},
                      {{P::WM_KEYDOWN, P::VK_SHIFT, LParamIs::KeyBits, kDown},
                       {P::WM_KEYDOWN, 'A', LParamIs::KeyBits, kDown}, {P::WM_CHAR, 'A'},
                       {P::WM_KEYUP, P::VK_SHIFT, LParamIs::KeyBits, kUp}}},
        RealInputCase{"digit", "key 7", {},
                      {{P::WM_KEYDOWN, '7', LParamIs::KeyBits, kDown}, {P::WM_CHAR, '7'}}},
        RealInputCase{"escape", "key Escape", {},
                      {{P::WM_KEYDOWN, P::VK_ESCAPE, LParamIs::KeyBits, kDown}, {P::WM_CHAR, 27},
                       {P::WM_KEYUP, P::VK_ESCAPE, LParamIs::KeyBits, kUp}}},
        RealInputCase{"enter", "key Return", {},
                      {{P::WM_KEYDOWN, P::VK_RETURN, LParamIs::KeyBits, kDown}, {P::WM_CHAR, 13}}},
        RealInputCase{"backspace", "key BackSpace", {},
                      {{P::WM_KEYDOWN, P::VK_BACK, LParamIs::KeyBits, kDown}, {P::WM_CHAR, 8}}},
        RealInputCase{"arrow_is_extended", "key Up", {},
                      {{P::WM_KEYDOWN, P::VK_UP, LParamIs::KeyBits, kDown | kExtended},
                       {P::WM_KEYUP, P::VK_UP, LParamIs::KeyBits, kUp | kExtended}}},
        RealInputCase{"function_key", "key F1", {},
                      {{P::WM_KEYDOWN, P::VK_F1, LParamIs::KeyBits, kDown}}},
        RealInputCase{"f10_is_a_system_key", "key F10", {},
                      {{P::WM_SYSKEYDOWN, P::VK_F1 + 9, LParamIs::KeyBits, kDown},
                       {P::WM_SYSKEYUP, P::VK_F1 + 9, LParamIs::KeyBits, kUp}}},
        RealInputCase{"alt_letter_is_a_system_key", "key alt+x", {},
                      {{P::WM_SYSKEYDOWN, P::VK_MENU, LParamIs::KeyBits, kDown | kAlt},
                       {P::WM_SYSKEYDOWN, 'X', LParamIs::KeyBits, kDown | kAlt},
                       {P::WM_SYSKEYUP, P::VK_MENU, LParamIs::KeyBits, kUp}},
                      P::WM_CHAR},
        RealInputCase{"right_control_is_extended", "key Control_R", {},
                      {{P::WM_KEYDOWN, P::VK_CONTROL, LParamIs::KeyBits, kDown | kExtended},
                       {P::WM_KEYUP, P::VK_CONTROL, LParamIs::KeyBits, kUp | kExtended}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Physical state (async) versus the state as of the dispatched messages.
struct HeldCase {
    const char* name;
    const char* press;
    const char* release;
    // The messages that show the press and the release have arrived. Only their id and wParam are
    // used here.
    Expected pressed, released;
    std::vector<unsigned> down;  // read as held while pressed
    unsigned up;                 // read as not held while pressed; 0 for none
    bool keyboard;               // the message key state follows keys only
};

void PrintTo(const HeldCase& held, std::ostream* out) { *out << held.name; }

class PlatformWindowHeld : public PlatformWindowXInput, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(PlatformWindowHeld, AsyncAndMessageKeyStateFollowRealInput) {
    const HeldCase& held = GetParam();
    P::WindowHandle window = ShowUnderPointer(kPlainClass);
    ASSERT_NE(window, nullptr);

    // The release object below is created only after the press has succeeded, so a failed press
    // returns without sending a release.
    ASSERT_EQ(Xdotool(held.press), 0);
    struct Release {
        const char* command;
        // Runs on every way out, including the early return of a failed ASSERT. A passing test has
        // by then released the key itself, so the command is sent a second time.
        ~Release() { Xdotool(command); }  // never leave a key held on the shared X server
    } release{held.release};

    // Waiting for the press to be dispatched comes first, because the message key state changes
    // only on dispatch. Reading it straight after xdotool returns could still show the key as up.
    ASSERT_TRUE(PumpUntil([&] { return Received(held.pressed.id, held.pressed.wParam); })) << Describe(received);
    for (unsigned key : held.down) {
        SCOPED_TRACE(key);
        EXPECT_NE(P::GetAsyncKeyState(key) & 0x8000, 0);
        if (held.keyboard) {
            EXPECT_NE(P::GetKeyState(key) & 0x8000, 0);
        }
    }
    // Guards against a press that marks too much, such as a left shift that also reads as the
    // right one. A 0 here means that the case names no such key.
    if (held.up) {
        EXPECT_EQ(P::GetAsyncKeyState(held.up), 0);
        EXPECT_EQ(P::GetKeyState(held.up), 0);
    }

    ASSERT_EQ(Xdotool(held.release), 0);
    // The log still holds the press, but the release has a different message id, so the old entry
    // cannot end this wait.
    ASSERT_TRUE(PumpUntil([&] { return Received(held.released.id, held.released.wParam); })) << Describe(received);
    // Mouse buttons are included here: their message key state was not checked while held, but it
    // must read 0 now.
    for (unsigned key : held.down) {
        SCOPED_TRACE(key);
        EXPECT_EQ(P::GetAsyncKeyState(key), 0);
        EXPECT_EQ(P::GetKeyState(key), 0);
    }
}

// The right control case leaves `up` at 0, because the left control reads as held too and cannot
// serve as the untouched key. The mouse case sets keyboard to false, so while the button is held
// only the async state has to show it.
INSTANTIATE_TEST_SUITE_P(
    PlatformWindowXdotool, PlatformWindowHeld,
    ::testing::Values(
        HeldCase{"letter", "keydown w", "keyup w", {P::WM_KEYDOWN, 'W'}, {P::WM_KEYUP, 'W'}, {'W'}, 'S', true},
        HeldCase{"left_shift", "keydown Shift_L", "keyup Shift_L", {P::WM_KEYDOWN, P::VK_SHIFT},
                 {P::WM_KEYUP, P::VK_SHIFT}, {P::VK_SHIFT, P::VK_LSHIFT}, P::VK_RSHIFT, true},
        // xdotool also presses the left Control along with Control_R.
        HeldCase{"right_control", "keydown Control_R", "keyup Control_R", {P::WM_KEYDOWN, P::VK_CONTROL},
                 {P::WM_KEYUP, P::VK_CONTROL}, {P::VK_CONTROL, P::VK_RCONTROL}, 0, true},
        HeldCase{"left_button", "mousedown 1", "mouseup 1", {P::WM_LBUTTONDOWN, P::MK_LBUTTON},
                 {P::WM_LBUTTONUP, 0}, {P::VK_LBUTTON}, P::VK_RBUTTON, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
