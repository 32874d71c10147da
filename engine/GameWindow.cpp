/*
 * Opens the game's window and carries its messages to the engine. Create registers Procedure with
 * the window class, so what PumpMessages dispatches ends up there. Shutdown takes two steps:
 * destroying the window posts a quit message, and the pump turns that into GameEngine::Quit.
 */
#include "GameWindow.h"

#include "GameEngine.h"

namespace Vantric {

using namespace Platform;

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
    // Grows the rectangle from the drawing area to the outer window, the size CreateWindowEx
    // expects, so that borders and caption take nothing from the engine's width and height.
    AdjustWindowRectEx(frame, style, false, WS_EX_APPWINDOW);

    WindowHandle window = CreateWindowEx(0, className, caption, style, CW_USEDEFAULT, 0, frame.Width(), frame.Height());
    if (window == nullptr) {
        return false;
    }
    // Stored before the window is shown, so code that runs in response can already find the
    // handle.
    GameEngine::gameWindow = window;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return true;
}

LRESULT GameWindow::Procedure(WindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
        // No default processing: system keys (menu activation, Alt+F4) never
        // act on the game window.
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        SetActiveWindow(window);
        // Breaks instead of returning, so the click still gets default processing.
        break;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void GameWindow::PumpMessages(WPARAM& lastWParam)
{
    Message message;
    // Empties the whole queue; lastWParam keeps the last message's value, or stays unchanged if
    // there was none.
    while (PeekMessage(message)) {
        lastWParam = message.wParam;
        if (message.id == WM_QUIT) {
            GameEngine::GetInstance()->Quit();
        }
        TranslateMessage(message);
        DispatchMessage(message);
    }
}

}  // namespace Vantric
