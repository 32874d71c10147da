/*
 * Moves a window into borderless fullscreen and back, keeping its styles, rectangle and maximized
 * state between the two calls. What is saved on the way in is the only source for the way out, so
 * both must be given the same window.
 */
#include "core/FSImpl.h"

namespace Vantric {

using namespace Platform;

void FSImpl::SetFullscreen(bool fullscreen, WindowHandle* window)
{
    if (fullscreen == isFullscreen || window == nullptr || *window == nullptr) {
        return;
    }
    WindowHandle handle = *window;
    if (!isFullscreen) {
        // A maximized window is restored first, so that the rectangle saved below is its normal
        // one and not the maximized one.
        wasMaximized = IsZoomed(handle);
        if (wasMaximized) {
            SendMessage(handle, WM_SYSCOMMAND, SC_RESTORE, 0);
        }
        savedStyle = GetWindowLong(handle, GWL_STYLE);
        savedExStyle = GetWindowLong(handle, GWL_EXSTYLE);
        savedRect = GetWindowRect(handle);
    }
    isFullscreen = fullscreen;

    // SWP_FRAMECHANGED makes the changed styles take effect on the frame.
    constexpr unsigned flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    if (fullscreen) {
        SetWindowLong(handle, GWL_STYLE, savedStyle & ~(WS_CAPTION | WS_THICKFRAME));
        SetWindowLong(handle, GWL_EXSTYLE,
                      savedExStyle & ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
        const Rect monitor = GetMonitorRect(handle);
        SetWindowPos(handle, monitor.left, monitor.top, monitor.Width(), monitor.Height(), flags);
    } else {
        SetWindowLong(handle, GWL_STYLE, savedStyle);
        SetWindowLong(handle, GWL_EXSTYLE, savedExStyle);
        SetWindowPos(handle, savedRect.left, savedRect.top, savedRect.Width(), savedRect.Height(), flags);
        // Maximized only after the normal rectangle is back, so a later restore returns to it.
        if (wasMaximized) {
            SendMessage(handle, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        }
    }
}

}  // namespace Vantric
