/*
 * Creates the game window, handles its messages and turns keyboard and mouse messages into
 * InputSystem events. PumpMessages dispatches queued messages, which arrive in Procedure; that
 * passes input on to ForwardInput and gives DefWindowProc what needs default handling. Pointer
 * positions are kept in file-wide variables, so a move can be reported with both its old and its
 * new point.
 */
#include "input/GameWindow.h"

#include <cstdint>

#include "core/GameEngine.h"
#include "input/InputSystem.h"

namespace Vantric {

using namespace Platform;

namespace {

// Pointer positions kept by the window procedure.
int currentX = 0, currentY = 0;
// The point from which the next move is measured; set after each move and on a left press.
int previousX = 0, previousY = 0;

// Takes x from the low 16 bits and y from the next 16: 0x00640032 gives x 50 and y 100.
void ReadPosition(LPARAM lParam)
{
    const auto bits = static_cast<std::uint32_t>(lParam);
    currentX = static_cast<int>(bits & 0xFFFF);
    currentY = static_cast<int>((bits >> 16) & 0xFFFF);
}

// Forwards input messages to the input system; true when the message was one.
bool ForwardInput(WindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    InputSystem* input = InputSystem::GetInstance();
    const auto flags = static_cast<unsigned>(wParam);
    // In key messages wParam is the key code and lParam packs the repeat count and scan data, so
    // `flags` carries the key there and the button state in mouse messages.
    const auto keyInfo = static_cast<unsigned>(static_cast<std::uint32_t>(lParam));
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        input->RaiseKeyDown(keyInfo, flags);
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        input->RaiseKeyUp(keyInfo, flags);
        return true;
    case WM_CHAR:
        input->RaiseChar(flags);
        return true;
    case WM_MOUSEMOVE:
        ReadPosition(lParam);
        input->RaiseMouseMove(flags, previousX, previousY, currentX, currentY);
        previousX = currentX;
        previousY = currentY;
        return true;
    case WM_MOUSEWHEEL: {
        // The wheel's point is on the screen (as the desktop API gives it);
        // the wheel is raised at the client point like every other mouse
        // event, and the pointer's tracked position stays as it is.
        const auto bits = static_cast<std::uint32_t>(lParam);
        // The halves are read as signed, because monitors left of or above the primary one have
        // negative screen coordinates: 0xFFF6 means -10.
        const Point client = ScreenToClient(
            window, {static_cast<std::int16_t>(bits & 0xFFFF), static_cast<std::int16_t>((bits >> 16) & 0xFFFF)});
        // The wheel delta is the signed high word of wParam, so 0xFF88 is -120, one notch
        // backwards.
        input->RaiseMouseWheel(flags, static_cast<short>((wParam >> 16) & 0xFFFF), client.x, client.y);
        return true;
    }
    case WM_LBUTTONDOWN:
        SetFocus(window);
        SetActiveWindow(window);
        ReadPosition(lParam);
        // Resets the starting point to the press, so a drag that follows is measured from where
        // the button went down.
        previousX = currentX;
        previousY = currentY;
        input->RaiseLMouseDown(flags, currentX, currentY);
        return true;
    default:
        break;
    }

    using Raise = void (InputSystem::*)(unsigned, int, int);
    // The remaining button events share one signature, so the switch only selects the method, and
    // position reading and the call are written once below. Messages not listed return false
    // before the position is touched.
    Raise raise = nullptr;
    switch (message) {
    case WM_LBUTTONUP: raise = &InputSystem::RaiseLMouseUp; break;
    case WM_RBUTTONDOWN: raise = &InputSystem::RaiseRMouseDown; break;
    case WM_RBUTTONUP: raise = &InputSystem::RaiseRMouseUp; break;
    case WM_MBUTTONDOWN: raise = &InputSystem::RaiseMMouseDown; break;
    case WM_MBUTTONUP: raise = &InputSystem::RaiseMMouseUp; break;
    case WM_LBUTTONDBLCLK: raise = &InputSystem::RaiseLMouseDoubleClick; break;
    case WM_RBUTTONDBLCLK: raise = &InputSystem::RaiseRMouseDoubleClick; break;
    case WM_MBUTTONDBLCLK: raise = &InputSystem::RaiseMMouseDoubleClick; break;
    default: return false;
    }
    // Only the current position changes here; the previous one stays for the next move.
    ReadPosition(lParam);
    (input->*raise)(flags, currentX, currentY);
    return true;
}

}  // namespace

bool GameWindow::Create()
{
    const std::string caption = LoadStringResource(IDS_APP_TITLE);
    const std::string className = LoadStringResource(IDC_APPLICATION);

    WindowClass windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.procedure = &GameWindow::Procedure;
    windowClass.className = className;
    windowClass.iconResource = IDI_APPLICATION_ICON;
    RegisterWindowClass(windowClass);

    GameEngine* engine = GameEngine::GetInstance();
    Rect frame{0, 0, engine->windowWidth, engine->windowHeight};
    // Grows the rectangle from the wanted client size to the outer size with caption and borders,
    // which is what CreateWindowEx expects.
    AdjustWindowRectEx(frame, style, false, WS_EX_APPWINDOW);

    WindowHandle window = CreateWindowEx(0, className, caption, style, CW_USEDEFAULT, 0, frame.Width(), frame.Height());
    if (window == nullptr) {
        return false;
    }
    // Stored before the window is shown, because ShowWindow and UpdateWindow can call Procedure
    // before they return.
    GameEngine::gameWindow = window;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return true;
}

LRESULT GameWindow::Procedure(WindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        // Queues the WM_QUIT that makes PumpMessages stop the engine.
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        return 0;
    case WM_CLOSE:
        // A false result refuses the close and the window stays. Otherwise DefWindowProc destroys
        // the window, which brings WM_DESTROY.
        if (!GameEngine::GetInstance()->closeRequests.InvokeAll()) {
            return 0;
        }
        break;
    default:
        break;
    }
    if (ForwardInput(window, message, wParam, lParam)) {
        switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_MOUSEMOVE:
        case WM_MOUSEWHEEL:
            // No default processing: system keys (menu activation, Alt+F4)
            // never act on the game window.
            return 0;
        // Button messages have been raised as events as well, but still go on to default
        // processing.
        default:
            break;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void GameWindow::PumpMessages(WPARAM& exitCode)
{
    Message message;
    while (PeekMessage(message)) {
        // Keeps the exit code and asks the engine to quit, but does not leave the loop, so
        // messages still queued are dispatched too.
        if (message.id == WM_QUIT) {
            exitCode = message.wParam;
            GameEngine::GetInstance()->Quit();
        }
        TranslateMessage(message);
        DispatchMessage(message);
    }
}

}  // namespace Vantric
