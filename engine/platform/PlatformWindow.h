#pragma once
// The window and message layer. It speaks the classic desktop numbering
// (message ids, virtual-key codes, key lParam bits, mouse button flags,
// wheel deltas of 120) so that the engine's input, editor and game code read
// the same on every platform. This is the only code that talks to SDL's
// window, event, cursor, display and timer functions.

#include <cstdint>
#include <functional>
#include <string>

namespace Vantric::Platform {

struct NativeWindow;
using WindowHandle = NativeWindow*;

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct Point {
    int x = 0, y = 0;
};

struct Message {
    WindowHandle window = nullptr;
    unsigned id = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // When the event happened, on the TimeGetTime clock.
    std::uint32_t time = 0;
};

using WindowProcedure = LRESULT (*)(WindowHandle, unsigned, WPARAM, LPARAM);

// Message ids.
constexpr unsigned WM_NULL = 0x0000;
constexpr unsigned WM_DESTROY = 0x0002;
constexpr unsigned WM_SIZE = 0x0005;
constexpr unsigned WM_ACTIVATE = 0x0006;
constexpr unsigned WM_SETFOCUS = 0x0007;
constexpr unsigned WM_KILLFOCUS = 0x0008;
constexpr unsigned WM_PAINT = 0x000F;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_QUIT = 0x0012;
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_KEYUP = 0x0101;
constexpr unsigned WM_CHAR = 0x0102;
constexpr unsigned WM_SYSKEYDOWN = 0x0104;
constexpr unsigned WM_SYSKEYUP = 0x0105;
constexpr unsigned WM_SYSCOMMAND = 0x0112;
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;
constexpr unsigned WM_MBUTTONUP = 0x0208;
constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;
constexpr unsigned WM_MOUSEWHEEL = 0x020A;

// WM_SYSCOMMAND wParam values.
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_RESTORE = 0xF120;

// Mouse message wParam flags.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr int WHEEL_DELTA = 120;

// Window styles (GetWindowLong / SetWindowLong).
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
constexpr std::uint32_t WS_SYSMENU = 0x00080000;
constexpr std::uint32_t WS_CAPTION = 0x00C00000;
constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
constexpr std::uint32_t WS_MAXIMIZE = 0x01000000;
constexpr std::uint32_t WS_EX_DLGMODALFRAME = 0x00000001;
constexpr std::uint32_t WS_EX_WINDOWEDGE = 0x00000100;
constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200;
constexpr std::uint32_t WS_EX_STATICEDGE = 0x00020000;
constexpr std::uint32_t WS_EX_APPWINDOW = 0x00040000;

// Class styles.
constexpr std::uint32_t CS_VREDRAW = 0x0001;
constexpr std::uint32_t CS_HREDRAW = 0x0002;
constexpr std::uint32_t CS_DBLCLKS = 0x0008;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_RESTORE = 9;

// SetWindowPos flags.
constexpr unsigned SWP_NOSIZE = 0x0001;
constexpr unsigned SWP_NOMOVE = 0x0002;
constexpr unsigned SWP_NOZORDER = 0x0004;
constexpr unsigned SWP_NOACTIVATE = 0x0010;
constexpr unsigned SWP_FRAMECHANGED = 0x0020;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// Virtual-key codes. Letters are 'A'..'Z' and digits '0'..'9'.
constexpr unsigned VK_LBUTTON = 0x01;
constexpr unsigned VK_RBUTTON = 0x02;
constexpr unsigned VK_MBUTTON = 0x04;
constexpr unsigned VK_BACK = 0x08;
constexpr unsigned VK_TAB = 0x09;
constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_SHIFT = 0x10;
constexpr unsigned VK_CONTROL = 0x11;
constexpr unsigned VK_MENU = 0x12;
constexpr unsigned VK_PAUSE = 0x13;
constexpr unsigned VK_CAPITAL = 0x14;
constexpr unsigned VK_ESCAPE = 0x1B;
constexpr unsigned VK_SPACE = 0x20;
constexpr unsigned VK_PRIOR = 0x21;
constexpr unsigned VK_NEXT = 0x22;
constexpr unsigned VK_END = 0x23;
constexpr unsigned VK_HOME = 0x24;
constexpr unsigned VK_LEFT = 0x25;
constexpr unsigned VK_UP = 0x26;
constexpr unsigned VK_RIGHT = 0x27;
constexpr unsigned VK_DOWN = 0x28;
constexpr unsigned VK_INSERT = 0x2D;
constexpr unsigned VK_DELETE = 0x2E;
constexpr unsigned VK_LWIN = 0x5B;
constexpr unsigned VK_RWIN = 0x5C;
constexpr unsigned VK_NUMPAD0 = 0x60;  // ..VK_NUMPAD9 = 0x69
constexpr unsigned VK_MULTIPLY = 0x6A;
constexpr unsigned VK_ADD = 0x6B;
constexpr unsigned VK_SUBTRACT = 0x6D;
constexpr unsigned VK_DECIMAL = 0x6E;
constexpr unsigned VK_DIVIDE = 0x6F;
constexpr unsigned VK_F1 = 0x70;  // ..VK_F12 = 0x7B
constexpr unsigned VK_NUMLOCK = 0x90;
constexpr unsigned VK_SCROLL = 0x91;
constexpr unsigned VK_LSHIFT = 0xA0;
constexpr unsigned VK_RSHIFT = 0xA1;
constexpr unsigned VK_LCONTROL = 0xA2;
constexpr unsigned VK_RCONTROL = 0xA3;
constexpr unsigned VK_LMENU = 0xA4;
constexpr unsigned VK_RMENU = 0xA5;
constexpr unsigned VK_OEM_1 = 0xBA;       // ;:
constexpr unsigned VK_OEM_PLUS = 0xBB;    // =+
constexpr unsigned VK_OEM_COMMA = 0xBC;
constexpr unsigned VK_OEM_MINUS = 0xBD;
constexpr unsigned VK_OEM_PERIOD = 0xBE;
constexpr unsigned VK_OEM_2 = 0xBF;       // /?
constexpr unsigned VK_OEM_3 = 0xC0;       // `~
constexpr unsigned VK_OEM_4 = 0xDB;       // [{
constexpr unsigned VK_OEM_5 = 0xDC;       // \|
constexpr unsigned VK_OEM_6 = 0xDD;       // ]}
constexpr unsigned VK_OEM_7 = 0xDE;       // '"

// String and icon resources of the executable.
constexpr int IDS_APP_TITLE = 103;   // "Mirewick"
constexpr int IDC_APPLICATION = 109; // "APPLICATION"
constexpr int IDI_APPLICATION_ICON = 108;

// Loads a string resource; empty for an unknown id.
std::string LoadStringResource(int id);

struct WindowClass {
    std::uint32_t style = 0;
    WindowProcedure procedure = nullptr;
    std::string className;
    int iconResource = 0;  // icon image; 0 for none
};

// Registers a window class; false when the name is empty or already taken.
bool RegisterWindowClass(const WindowClass& windowClass);

// Outer window rectangle for a client rectangle. The layer's windows are
// sized by their client area, so the rectangle comes back unchanged.
bool AdjustWindowRectEx(Rect& rect, std::uint32_t style, bool hasMenu, std::uint32_t exStyle);

// Creates a hidden OpenGL-capable window of a registered class. x may be
// CW_USEDEFAULT. Returns null on failure.
WindowHandle CreateWindowEx(std::uint32_t exStyle, const std::string& className,
                            const std::string& caption, std::uint32_t style,
                            int x, int y, int width, int height);
// Sends WM_DESTROY to the window procedure, then destroys the window.
void DestroyWindow(WindowHandle window);
bool ShowWindow(WindowHandle window, int command);
void UpdateWindow(WindowHandle window);
bool IsWindow(WindowHandle window);
std::string GetWindowText(WindowHandle window);
void SetWindowText(WindowHandle window, const std::string& text);

// Message pump. PeekMessage first translates pending native events into
// messages (key, char, mouse, wheel, close, focus, paint), then removes and
// returns the oldest queued message. WM_CHAR messages are produced directly
// from text input, so TranslateMessage has nothing left to do.
bool PeekMessage(Message& message);
void TranslateMessage(const Message& message);
LRESULT DispatchMessage(const Message& message);
// Queues a message; tests inject input through it.
bool PostMessage(WindowHandle window, unsigned id, WPARAM wParam, LPARAM lParam);
// Calls the window procedure directly.
LRESULT SendMessage(WindowHandle window, unsigned id, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Default handling: WM_CLOSE destroys the window, WM_SYSCOMMAND restores,
// maximises, minimises or closes; everything else returns 0.
LRESULT DefWindowProc(WindowHandle window, unsigned id, WPARAM wParam, LPARAM lParam);

// Geometry (screen coordinates for window rectangles).
Rect GetClientRect(WindowHandle window);
Rect GetWindowRect(WindowHandle window);
bool SetWindowPos(WindowHandle window, int x, int y, int width, int height, unsigned flags);
std::uint32_t GetWindowLong(WindowHandle window, int index);
std::uint32_t SetWindowLong(WindowHandle window, int index, std::uint32_t value);
bool IsZoomed(WindowHandle window);
// Rectangle of the monitor nearest to the window.
Rect GetMonitorRect(WindowHandle window);
Point ClientToScreen(WindowHandle window, Point point);
Point ScreenToClient(WindowHandle window, Point point);

// Focus and activation.
WindowHandle GetActiveWindow();
WindowHandle SetActiveWindow(WindowHandle window);
WindowHandle SetFocus(WindowHandle window);
WindowHandle GetFocus();

// Cursor: a display counter as on the desktop platforms; the cursor shows
// while it is >= 0. Returns the new counter.
int ShowCursor(bool show);
bool SetCursorPos(int x, int y);  // screen coordinates
Point GetCursorPos();             // screen coordinates

// Key state: top bit (0x8000) set while the key is down. The async state is
// the device state now; the key state is the state as of the messages
// dispatched so far.
short GetAsyncKeyState(unsigned virtualKey);
short GetKeyState(unsigned virtualKey);

// The desktop taskbar has no counterpart here: both are harmless no-ops.
void ShowTaskbar(bool show);

// Millisecond clock. Tests replace it; an empty function restores the real one.
std::uint32_t TimeGetTime();
void SetClock(std::function<std::uint32_t()> clock);
// The time of the message being dispatched (the desktop's GetMessageTime):
// when its event happened, however late the main loop gets to it.
std::uint32_t GetMessageTime();

// OpenGL context on a window (3.3 core requested).
using GLContext = void*;
GLContext CreateGLContext(WindowHandle window, int major, int minor);
void DeleteGLContext(GLContext context);
bool MakeCurrent(WindowHandle window, GLContext context);
void SwapBuffers(WindowHandle window);
void SetSwapInterval(int interval);
// Process address lookup for GL entry points.
void* GetGLProcAddress(const char* name);

}  // namespace Vantric::Platform
