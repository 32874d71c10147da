/*
 * Provides a desktop-style window and message interface on top of SDL. PeekMessage drains SDL's
 * events, translates them into messages on one queue and hands out the oldest; DispatchMessage
 * records key state and message time, then calls the procedure of the window's class. SendMessage
 * reaches that procedure at once, while PostMessage and PostQuitMessage go through the queue.
 * Classes, windows, queue, focus and clock live in one shared Layer, and handles are raw pointers
 * that IsWindow checks against its window list. A class must be registered before a window of it
 * can be created.
 */
#include "platform/PlatformWindow.h"
#include "platform/Paths.h"
#include "platform/WindowState.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vantric::Platform {

// The object behind a WindowHandle, owned by Layer::windows. The two style words hold what the
// caller last set, not what SDL reports, so later changes can be compared with them.
struct NativeWindow {
    SDL_Window* sdl = nullptr;
    // Points into Layer::classes, whose elements keep their address when further classes are
    // added.
    const WindowClass* windowClass = nullptr;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    bool destroying = false;
    // Raised when SDL reports an exposure, cleared by TakeExposure.
    bool exposed = false;
};

namespace {

constexpr const char* kHandleKey = "Vantric.Window";
// A window with any of these bits gets a border; one with none is borderless.
constexpr std::uint32_t kFrameStyles = WS_CAPTION | WS_THICKFRAME;
// The top bit of a 16-bit key state, so a held key reads as a negative number.
constexpr short kKeyDown = static_cast<short>(0x8000);

// Key lParam bits.
constexpr std::uint32_t kExtendedBit = 1u << 24;
constexpr std::uint32_t kContextBit = 1u << 29;
constexpr std::uint32_t kPreviousStateBit = 1u << 30;
constexpr std::uint32_t kTransitionBit = 1u << 31;
// Neither shift key is extended, so this scan code is what tells the right one from the left.
constexpr unsigned kRightShiftScan = 0x36;
constexpr unsigned kF10 = VK_F1 + 9;
constexpr unsigned kOem102 = 0xE2;  // the extra key left of Z on ISO keyboards

// One entry of KeyTable. A virtualKey of 0 marks a scancode without a mapping, and TranslateKey
// drops such keys.
struct KeyInfo {
    unsigned virtualKey = 0;  // left/right specific for modifiers
    std::uint8_t scanCode = 0;
    bool extended = false;
};

struct KeyRow {
    SDL_Scancode scancode;
    unsigned virtualKey;
    std::uint8_t scanCode;
    bool extended;
};

// Positional virtual keys with the PC scan codes the desktop reports.
constexpr KeyRow kKeyRows[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, kOem102, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A, false},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},
    {SDL_SCANCODE_HOME, VK_HOME, 0x47, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
    {SDL_SCANCODE_END, VK_END, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},
    {SDL_SCANCODE_UP, VK_UP, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53, false},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52, false},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, 0x4F, false},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, 0x50, false},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, 0x51, false},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 0x4B, false},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0x4C, false},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, 0x4D, false},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0x47, false},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 0x48, false},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, 0x49, false},
    {SDL_SCANCODE_LCTRL, VK_LCONTROL, 0x1D, false},
    {SDL_SCANCODE_LSHIFT, VK_LSHIFT, 0x2A, false},
    {SDL_SCANCODE_LALT, VK_LMENU, 0x38, false},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true},
    {SDL_SCANCODE_RCTRL, VK_RCONTROL, 0x1D, true},
    {SDL_SCANCODE_RSHIFT, VK_RSHIFT, kRightShiftScan, false},
    {SDL_SCANCODE_RALT, VK_RMENU, 0x38, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true},
};

// Indexed by letter from A. The codes follow the physical key rows, so they do not rise
// alphabetically.
constexpr std::uint8_t kLetterScanCodes[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// F1 to F10 run from 0x3B to 0x44; F11 and F12 sit apart at 0x57 and 0x58.
constexpr std::uint8_t kFunctionScanCodes[12] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40,
                                                 0x41, 0x42, 0x43, 0x44, 0x57, 0x58};

// Built once on first use and indexed by SDL scancode. Entries that no step below fills stay zero,
// which means unmapped.
const std::array<KeyInfo, SDL_NUM_SCANCODES>& KeyTable() {
    static const auto table = [] {
        std::array<KeyInfo, SDL_NUM_SCANCODES> keys{};
        // Letters, digits and F1 to F12 each form a consecutive run in SDL's scancodes, so an
        // offset fills them; the irregular keys come from kKeyRows.
        for (int i = 0; i < 26; ++i)
            keys[SDL_SCANCODE_A + i] = {unsigned('A' + i), kLetterScanCodes[i], false};
        // SDL orders the digit row 1..9, 0.
        for (int i = 0; i < 10; ++i)
            keys[SDL_SCANCODE_1 + i] = {unsigned(i == 9 ? '0' : '1' + i), std::uint8_t(0x02 + i), false};
        for (int i = 0; i < 12; ++i)
            keys[SDL_SCANCODE_F1 + i] = {VK_F1 + i, kFunctionScanCodes[i], false};
        for (const KeyRow& row : kKeyRows)
            keys[row.scancode] = {row.virtualKey, row.scanCode, row.extended};
        return keys;
    }();
    return table;
}

// Letters follow the keyboard layout, as desktop virtual keys do; the other
// keys are positional.
unsigned SpecificVirtualKey(SDL_Scancode scancode, SDL_Keycode keycode) {
    // SDL's letter keycodes are lowercase ASCII. On a French layout the key in the Q position
    // yields 'A' here, while TranslateKey still reports that position's scan code, 0x10.
    if (keycode >= 'a' && keycode <= 'z') return unsigned(keycode - 'a' + 'A');
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return KeyTable()[scancode].virtualKey;
}

// Key messages carry the side-neutral modifier code; the side can be recovered from the lParam by
// SpecificFromMessage.
unsigned GenericVirtualKey(unsigned virtualKey) {
    switch (virtualKey) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return virtualKey;
    }
}

// Which side a generic modifier came from, read from its key lParam.
unsigned SpecificFromMessage(unsigned virtualKey, std::uint32_t keyInfo) {
    const bool extended = keyInfo & kExtendedBit;
    // The two shifts differ by scan code, whereas left and right Ctrl, and left and right Alt,
    // share a scan code and differ by the extended bit.
    switch (virtualKey) {
    case VK_SHIFT: return ((keyInfo >> 16) & 0xFF) == kRightShiftScan ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL: return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return extended ? VK_RMENU : VK_LMENU;
    default: return virtualKey;
    }
}

// For these keys the virtual key code equals the control character, for example 13 for Return, so
// the code itself is returned. 0 means the key yields no character here.
unsigned CharacterOfKey(unsigned virtualKey) {
    switch (virtualKey) {
    case VK_RETURN: case VK_BACK: case VK_TAB: case VK_ESCAPE: return virtualKey;
    default: return 0;
    }
}

// All the state of the layer, kept in the single instance that State() returns.
struct Layer {
    bool sdlReady = false;
    // Keeps EnsureSdl from trying again after a failed start.
    bool sdlFailed = false;
    std::unordered_map<std::string, WindowClass> classes;
    std::vector<std::unique_ptr<NativeWindow>> windows;
    std::deque<Message> queue;
    // Set by SDL's focus events and by Activate. It answers for both the active window and the
    // focus window.
    WindowHandle activeWindow = nullptr;
    std::uint32_t mouseButtons = 0;  // SDL button mask as of the last translated event
    bool altText = false;            // the last key-down was an Alt combination
    std::array<bool, 256> keyDown{};  // as of the dispatched key messages
    // The cursor is shown while this is zero or more.
    int cursorCounter = 0;
    // When empty, time comes from SDL's tick count.
    std::function<std::uint32_t()> clock;
    std::uint32_t messageTime = 0;  // of the message being dispatched
};

Layer& State() {
    static Layer layer;
    return layer;
}

bool EnsureSdl() {
    Layer& layer = State();
    if (layer.sdlReady) return true;
    if (layer.sdlFailed) return false;
    // The game decides when to quit; SDL must neither grab the pointer while a
    // button is held nor minimise on focus loss, and a click that activates
    // the window still counts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        layer.sdlFailed = true;
        return false;
    }
    layer.sdlReady = true;
    return true;
}

// Reads back the pointer CreateWindowEx stored under the same key. An SDL window without that
// entry gives null.
WindowHandle HandleOf(SDL_Window* sdl) {
    return sdl ? static_cast<WindowHandle>(SDL_GetWindowData(sdl, kHandleKey)) : nullptr;
}

WindowHandle HandleOfId(Uint32 windowId) { return HandleOf(SDL_GetWindowFromID(windowId)); }

// Puts x in the low and y in the high 16 bits, each cut to 16 bits in two's complement so that
// negative values survive: (-1, 2) becomes 0x0002FFFF.
std::uint32_t PackPoint(int x, int y) {
    return std::uint32_t(std::uint16_t(x)) | (std::uint32_t(std::uint16_t(y)) << 16);
}

WPARAM MouseFlags(std::uint32_t buttons) {
    WPARAM flags = 0;
    if (buttons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
    // Shift and Ctrl are read at translation time, because mouse events do not carry them.
    const SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT) flags |= MK_SHIFT;
    if (mods & KMOD_CTRL) flags |= MK_CONTROL;
    return flags;
}

// An SDL event's time on the layer's clock: a replaced clock (tests) stamps
// the moment the event is queued.
std::uint32_t EventTime(Uint32 timestamp) {
    const auto& clock = State().clock;
    return clock ? clock() : std::uint32_t(timestamp);
}

void Queue(WindowHandle window, unsigned id, WPARAM wParam, LPARAM lParam, std::uint32_t time) {
    State().queue.push_back({window, id, wParam, lParam, time});
}

// Stamps the message with the current time, for messages that have no event time passed along.
void Queue(WindowHandle window, unsigned id, WPARAM wParam, LPARAM lParam) {
    Queue(window, id, wParam, lParam, TimeGetTime());
}

void TranslateKey(const SDL_KeyboardEvent& key) {
    const bool down = key.type == SDL_KEYDOWN;
    // The desktop turns Alt+key into a system character, never WM_CHAR; AltGr
    // (reported with Ctrl) still types.
    if (down) State().altText = (key.keysym.mod & KMOD_LALT) && !(key.keysym.mod & KMOD_CTRL);

    // Key events without a focus window go to the window we activated.
    WindowHandle window = HandleOfId(key.windowID);
    if (!window) window = State().activeWindow;
    const unsigned specific = SpecificVirtualKey(key.keysym.scancode, key.keysym.sym);
    // Unmapped keys stop here, after altText has been updated, so that flag follows every
    // key-down.
    if (!window || specific == 0) return;
    const unsigned virtualKey = GenericVirtualKey(specific);
    const KeyInfo& info = KeyTable()[key.keysym.scancode];
    const bool alt = key.keysym.mod & KMOD_ALT;

    // The low word is a repeat count of 1 and bits 16 to 23 hold the scan code. Pressing right
    // Ctrl (0x1D, extended) gives 0x011D0001; releasing it adds bits 30 and 31, giving 0xC11D0001.
    std::uint32_t keyInfo = 1 | (std::uint32_t(info.scanCode) << 16);
    if (info.extended) keyInfo |= kExtendedBit;
    if (alt) keyInfo |= kContextBit;
    // On an auto-repeat or a release the key was already down before this message.
    if (!down || key.repeat) keyInfo |= kPreviousStateBit;
    if (!down) keyInfo |= kTransitionBit;

    // Alt itself and F10 count as system keys even when the modifier state shows no Alt.
    const bool system = alt || virtualKey == VK_MENU || virtualKey == kF10;
    const unsigned id = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Queue(window, id, virtualKey, LPARAM(keyInfo));

    // SDL sends no text for these keys; the desktop sends control characters.
    if (const unsigned character = CharacterOfKey(virtualKey); down && character != 0)
        Queue(window, WM_CHAR, character, LPARAM(keyInfo));
}

// One WM_CHAR per UTF-16 code unit; malformed bytes become U+FFFD.
void TranslateText(const SDL_TextInputEvent& text) {
    WindowHandle window = HandleOfId(text.windowID);
    if (!window) window = State().activeWindow;
    // SDL can still send text for an Alt combination; the flag set by the last key-down suppresses
    // it.
    if (!window || State().altText) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.text);
    while (*bytes) {
        std::uint32_t codePoint = 0xFFFD;
        int length = 1;
        const unsigned char lead = bytes[0];
        // The lead byte gives the sequence length and the top bits, and each further byte adds six
        // bits. E2 82 AC starts at 0x02, becomes 0x82 and ends as 0x20AC. A length of 0 marks a
        // malformed sequence.
        if (lead < 0x80) { codePoint = lead; }
        else if ((lead & 0xE0) == 0xC0) { codePoint = lead & 0x1F; length = 2; }
        else if ((lead & 0xF0) == 0xE0) { codePoint = lead & 0x0F; length = 3; }
        else if ((lead & 0xF8) == 0xF0) { codePoint = lead & 0x07; length = 4; }
        else { length = 0; }
        for (int i = 1; i < length; ++i) {
            // The terminating zero fails this test too, so a sequence cut short is not read past
            // the end of the text.
            if ((bytes[i] & 0xC0) != 0x80) { length = 0; break; }
            codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
        }
        // Consumes just the lead byte, so decoding resumes at the very next byte.
        if (length == 0) { codePoint = 0xFFFD; length = 1; }
        bytes += length;

        if (codePoint > 0xFFFF) {
            // Code points above 0xFFFF need a surrogate pair: U+1F600 leaves 0xF600, which splits
            // into 0xD83D and 0xDE00.
            codePoint -= 0x10000;
            Queue(window, WM_CHAR, 0xD800 + (codePoint >> 10), 1);
            Queue(window, WM_CHAR, 0xDC00 + (codePoint & 0x3FF), 1);
        } else {
            Queue(window, WM_CHAR, codePoint, 1);
        }
    }
}

void TranslateButton(const SDL_MouseButtonEvent& button) {
    WindowHandle window = HandleOfId(button.windowID);
    unsigned downId = 0;
    switch (button.button) {
    case SDL_BUTTON_LEFT: downId = WM_LBUTTONDOWN; break;
    case SDL_BUTTON_RIGHT: downId = WM_RBUTTONDOWN; break;
    case SDL_BUTTON_MIDDLE: downId = WM_MBUTTONDOWN; break;
    default: return;
    }
    Layer& layer = State();
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    // The mask is updated before the window check, so it stays right for clicks that belong to no
    // known window.
    if (down) layer.mouseButtons |= SDL_BUTTON(button.button);
    else layer.mouseButtons &= ~SDL_BUTTON(button.button);
    if (!window) return;

    // DOWN, UP and DBLCLK are consecutive ids for each button.
    unsigned id = down ? downId : downId + 1;
    // A double click needs CS_DBLCLKS in the class style; without it the second press arrives as
    // an ordinary DOWN.
    if (down && button.clicks >= 2 && (window->windowClass->style & CS_DBLCLKS)) id = downId + 2;
    Queue(window, id, MouseFlags(layer.mouseButtons), LPARAM(PackPoint(button.x, button.y)), EventTime(button.timestamp));
}

void TranslateWheel(const SDL_MouseWheelEvent& wheel) {
    WindowHandle window = HandleOfId(wheel.windowID);
    if (!window) return;
    // The precise value can be a fraction of a notch, as touchpads produce.
    float notches = wheel.preciseY;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    // Rounded to the nearest whole unit; a movement below half a unit gives 0 and queues nothing.
    const int delta = int(std::lround(notches * WHEEL_DELTA));
    if (delta == 0) return;
    int left = 0, top = 0;
    // The wheel message carries screen coordinates, unlike the button and move messages, so the
    // window's origin is added to the pointer position.
    SDL_GetWindowPosition(window->sdl, &left, &top);
    // The high word holds the delta as 16-bit two's complement, so -120 is stored as 0xFF88; the
    // low word holds the button and modifier flags.
    const WPARAM wParam = (WPARAM(std::uint16_t(delta)) << 16) | MouseFlags(State().mouseButtons);
    Queue(window, WM_MOUSEWHEEL, wParam, LPARAM(PackPoint(left + wheel.mouseX, top + wheel.mouseY)));
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    WindowHandle window = HandleOfId(event.windowID);
    if (!window) return;
    Layer& layer = State();
    switch (event.event) {
    // This is a request only: the window lives on until its procedure or DefWindowProc destroys
    // it.
    case SDL_WINDOWEVENT_CLOSE: Queue(window, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        layer.activeWindow = window;
        Queue(window, WM_SETFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Another window may have gained focus already, and its entry must not be wiped by this
        // late loss.
        if (layer.activeWindow == window) layer.activeWindow = nullptr;
        Queue(window, WM_KILLFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Set when the event is translated, so TakeExposure can report it before the WM_PAINT is
        // dispatched.
        window->exposed = true;
        Queue(window, WM_PAINT, 0, 0);
        break;
    // SDL sends this event for size changes made by the program as well as by the user, so both
    // lead to WM_SIZE.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Queue(window, WM_SIZE, 0, LPARAM(PackPoint(event.data1, event.data2)));
        break;
    default: break;
    }
}

// Empties SDL's whole queue in one go; a single event may queue no message, one or several.
void PumpNativeEvents() {
    if (!EnsureSdl()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: TranslateKey(event.key); break;
        case SDL_TEXTINPUT: TranslateText(event.text); break;
        case SDL_MOUSEMOTION: {
            // Motion events carry the complete button mask, so replacing the tracked one also
            // corrects a press or release that was missed.
            State().mouseButtons = event.motion.state;
            if (WindowHandle window = HandleOfId(event.motion.windowID))
                Queue(window, WM_MOUSEMOVE, MouseFlags(event.motion.state),
                      LPARAM(PackPoint(event.motion.x, event.motion.y)));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: TranslateButton(event.button); break;
        case SDL_MOUSEWHEEL: TranslateWheel(event.wheel); break;
        case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
        default: break;  // SDL_QUIT included: closing goes through WM_CLOSE
        }
    }
}

// Updates the side-specific entry and, for a modifier, the generic one derived from both sides.
void RecordKeyState(unsigned virtualKey, std::uint32_t keyInfo, bool down) {
    auto& keys = State().keyDown;
    const unsigned specific = SpecificFromMessage(virtualKey, keyInfo);
    keys[specific & 0xFF] = down;
    const unsigned generic = GenericVirtualKey(specific);
    if (generic == specific) return;
    const unsigned left = generic == VK_SHIFT ? VK_LSHIFT : generic == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
    // Relies on the right-hand code being the left-hand code plus one. Releasing left Shift while
    // right Shift is held therefore leaves VK_SHIFT down.
    keys[generic] = keys[left] || keys[left + 1];
}

// Takes the window the way the user would: raised, with keyboard focus.
void Activate(WindowHandle window) {
    if (SDL_GetKeyboardFocus() != window->sdl) {
        SDL_RaiseWindow(window->sdl);
        SDL_SetWindowInputFocus(window->sdl);
    }
    // Set at once, without waiting for SDL's focus event, so key events that name no window
    // already have a target.
    State().activeWindow = window;
}

}  // namespace

std::string LoadStringResource(int id) {
    switch (id) {
    case IDS_APP_TITLE: return "Mirewick";
    case IDC_APPLICATION: return "APPLICATION";
    default: return {};
    }
}

bool RegisterWindowClass(const WindowClass& windowClass) {
    if (windowClass.className.empty()) return false;
    // A name already in use keeps its first class and the call returns false, so windows pointing
    // at that class are unaffected.
    return State().classes.emplace(windowClass.className, windowClass).second;
}

// Leaves the rectangle as it is, which agrees with GetWindowRect counting the frame as zero
// thickness.
bool AdjustWindowRectEx(Rect&, std::uint32_t, bool, std::uint32_t) { return true; }

// Returns null when the class is not registered, SDL cannot start or SDL cannot create the window.
// The window starts hidden and is owned by the layer until DestroyWindow.
WindowHandle CreateWindowEx(std::uint32_t exStyle, const std::string& className,
                            const std::string& caption, std::uint32_t style,
                            int x, int y, int width, int height) {
    Layer& layer = State();
    const auto found = layer.classes.find(className);
    if (found == layer.classes.end() || !EnsureSdl()) return nullptr;

    // These must be set before the window is created, since SDL picks the window's pixel format
    // from them. CreateGLContext sets the version again for the context itself.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (!(style & kFrameStyles)) flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    if (style & WS_MAXIMIZE) flags |= SDL_WINDOW_MAXIMIZED;
    // As on the desktop, a default x places the window and ignores y.
    if (x == CW_USEDEFAULT) x = y = SDL_WINDOWPOS_UNDEFINED;

    SDL_Window* sdl = SDL_CreateWindow(caption.c_str(), x, y, width, height, flags);
    if (!sdl) return nullptr;

    auto window = std::make_unique<NativeWindow>();
    window->sdl = sdl;
    window->windowClass = &found->second;
    window->style = style;
    window->exStyle = exStyle;
    // Lets HandleOf find the window for SDL's events; without it they would be dropped or sent to
    // the active window.
    SDL_SetWindowData(sdl, kHandleKey, window.get());

    if (found->second.iconResource == IDI_APPLICATION_ICON) {
        // A missing or unreadable icon file is ignored. SDL copies the image, so the surface can
        // be freed straight away.
        if (SDL_Surface* icon = SDL_LoadBMP(Paths::DataPath("Icons/Mirewick.bmp").c_str())) {
            SDL_SetWindowIcon(sdl, icon);
            SDL_FreeSurface(icon);
        }
    }
    // SDL sends SDL_TEXTINPUT events only while text input is on, and TranslateText depends on
    // them.
    SDL_StartTextInput();
    // The list holds pointers, so the NativeWindow stays at its address as the list grows and the
    // handle stays valid.
    layer.windows.push_back(std::move(window));
    return layer.windows.back().get();
}

void DestroyWindow(WindowHandle window) {
    if (!IsWindow(window) || window->destroying) return;
    // Set before WM_DESTROY goes out, so a handler that calls DestroyWindow again returns at once
    // instead of recursing.
    window->destroying = true;
    // Sent while the window still exists, so its procedure can still use the handle.
    SendMessage(window, WM_DESTROY, 0, 0);

    Layer& layer = State();
    // Removes what is still queued for this window, including messages its WM_DESTROY handler
    // posted to it. A WM_QUIT posted there has no window and stays.
    std::erase_if(layer.queue, [window](const Message& message) { return message.window == window; });
    if (layer.activeWindow == window) layer.activeWindow = nullptr;
    SDL_DestroyWindow(window->sdl);
    // Frees the NativeWindow; from here on IsWindow no longer finds the handle.
    std::erase_if(layer.windows, [window](const auto& owned) { return owned.get() == window; });
}

// Returns whether the window was visible before the call, not whether the command succeeded.
bool ShowWindow(WindowHandle window, int command) {
    if (!IsWindow(window)) return false;
    const bool wasVisible = SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN;
    switch (command) {
    case SW_HIDE:
        SDL_HideWindow(window->sdl);
        // Hiding returns without reaching Activate, which would make the hidden window active
        // again.
        if (State().activeWindow == window) State().activeWindow = nullptr;
        return wasVisible;
    case SW_SHOWMAXIMIZED:
        SDL_ShowWindow(window->sdl);
        SDL_MaximizeWindow(window->sdl);
        break;
    case SW_RESTORE:
        SDL_RestoreWindow(window->sdl);
        SDL_ShowWindow(window->sdl);
        break;
    default: SDL_ShowWindow(window->sdl); break;
    }
    Activate(window);
    return wasVisible;
}

// Sends the paint directly, ahead of anything queued. A hidden window gets none.
void UpdateWindow(WindowHandle window) {
    if (IsWindow(window) && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN))
        SendMessage(window, WM_PAINT, 0, 0);
}

// Compares addresses without reading through the handle, so it can be asked about a window that
// has already been destroyed.
bool IsWindow(WindowHandle window) {
    if (!window) return false;
    const auto& windows = State().windows;
    return std::any_of(windows.begin(), windows.end(),
                       [window](const auto& owned) { return owned.get() == window; });
}

std::string GetWindowText(WindowHandle window) {
    return IsWindow(window) ? SDL_GetWindowTitle(window->sdl) : std::string();
}

void SetWindowText(WindowHandle window, const std::string& text) {
    if (IsWindow(window)) SDL_SetWindowTitle(window->sdl, text.c_str());
}

// Takes the message off the queue. When it returns false, `message` is left unchanged.
bool PeekMessage(Message& message) {
    PumpNativeEvents();
    auto& queue = State().queue;
    if (queue.empty()) return false;
    message = queue.front();
    queue.pop_front();
    return true;
}

// Nothing is left to do: TranslateKey and TranslateText have already queued the WM_CHAR messages.
void TranslateMessage(const Message&) {}

LRESULT DispatchMessage(const Message& message) {
    State().messageTime = message.time;
    switch (message.id) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
        // Key state changes at dispatch, not on arrival, so GetKeyState agrees with the message
        // being handled even when later key events are already queued.
        RecordKeyState(unsigned(message.wParam & 0xFF), std::uint32_t(message.lParam), true);
        break;
    case WM_KEYUP: case WM_SYSKEYUP:
        RecordKeyState(unsigned(message.wParam & 0xFF), std::uint32_t(message.lParam), false);
        break;
    default: break;
    }
    return SendMessage(message.window, message.id, message.wParam, message.lParam);
}

bool PostMessage(WindowHandle window, unsigned id, WPARAM wParam, LPARAM lParam) {
    // A null window is accepted: the message is queued, but dispatching it calls no procedure and
    // returns 0.
    if (window && !IsWindow(window)) return false;
    Queue(window, id, wParam, lParam);
    return true;
}

// Calls the procedure directly and returns its result; a class without a procedure gets
// DefWindowProc. An unknown window gives 0.
LRESULT SendMessage(WindowHandle window, unsigned id, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(window)) return 0;
    const WindowProcedure procedure = window->windowClass->procedure;
    return procedure ? procedure(window, id, wParam, lParam) : DefWindowProc(window, id, wParam, lParam);
}

// Queued behind the messages already waiting, so those are handed out first. The exit code travels
// in wParam.
void PostQuitMessage(int exitCode) { Queue(nullptr, WM_QUIT, WPARAM(exitCode), 0); }

LRESULT DefWindowProc(WindowHandle window, unsigned id, WPARAM wParam, LPARAM) {
    if (!IsWindow(window)) return 0;
    if (id == WM_CLOSE) {
        // WM_CLOSE left to the default handling ends the window; a procedure can keep it open by
        // not passing the message on.
        DestroyWindow(window);
    } else if (id == WM_SYSCOMMAND) {
        // The low four bits are used by the system.
        switch (wParam & 0xFFF0) {
        case SC_RESTORE: SDL_RestoreWindow(window->sdl); break;
        case SC_MAXIMIZE: SDL_MaximizeWindow(window->sdl); break;
        case SC_MINIMIZE: SDL_MinimizeWindow(window->sdl); break;
        // Posted and not handled here, so the window's procedure gets to see WM_CLOSE first.
        case SC_CLOSE: PostMessage(window, WM_CLOSE, 0, 0); break;
        default: break;
        }
    }
    return 0;
}

Rect GetClientRect(WindowHandle window) {
    if (!IsWindow(window)) return {};
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    return {0, 0, width, height};
}

bool IsMinimized(WindowHandle window) {
    if (!IsWindow(window)) return false;
    // A hidden window counts as minimised as well.
    return (SDL_GetWindowFlags(window->sdl) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool TakeExposure(WindowHandle window) {
    if (!IsWindow(window)) return false;
    // Reads and clears in one step, so several exposures since the last call are reported once.
    return std::exchange(window->exposed, false);
}

// The frame counts as zero thickness, so a saved rectangle restores exactly.
Rect GetWindowRect(WindowHandle window) {
    if (!IsWindow(window)) return {};
    int left = 0, top = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window->sdl, &left, &top);
    SDL_GetWindowSize(window->sdl, &width, &height);
    return {left, top, left + width, top + height};
}

bool SetWindowPos(WindowHandle window, int x, int y, int width, int height, unsigned flags) {
    if (!IsWindow(window)) return false;
    // Position and size are set independently, each skipped by its own flag, and the values passed
    // for a skipped part are ignored.
    if (!(flags & SWP_NOMOVE)) SDL_SetWindowPosition(window->sdl, x, y);
    if (!(flags & SWP_NOSIZE)) SDL_SetWindowSize(window->sdl, width, height);
    return true;
}

std::uint32_t GetWindowLong(WindowHandle window, int index) {
    if (!IsWindow(window)) return 0;
    switch (index) {
    case GWL_STYLE: return window->style;
    case GWL_EXSTYLE: return window->exStyle;
    default: return 0;
    }
}

std::uint32_t SetWindowLong(WindowHandle window, int index, std::uint32_t value) {
    if (!IsWindow(window)) return 0;
    // Extended styles are only stored and reported back; no SDL call follows.
    if (index == GWL_EXSTYLE) return std::exchange(window->exStyle, value);
    if (index != GWL_STYLE) return 0;
    const std::uint32_t previous = std::exchange(window->style, value);
    // The exclusive or leaves the bits that changed, so SDL is called just when a frame style
    // differs from before.
    if ((previous ^ value) & kFrameStyles)
        SDL_SetWindowBordered(window->sdl, (value & kFrameStyles) ? SDL_TRUE : SDL_FALSE);
    if ((previous ^ value) & WS_THICKFRAME)
        SDL_SetWindowResizable(window->sdl, (value & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    return previous;
}

bool IsZoomed(WindowHandle window) {
    return IsWindow(window) && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MAXIMIZED);
}

Rect GetMonitorRect(WindowHandle window) {
    if (!IsWindow(window)) return {};
    // SDL returns a negative index on failure, in which case display 0 is used.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window->sdl));
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return {};
    return {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

Point ClientToScreen(WindowHandle window, Point point) {
    // An unknown window yields an empty rectangle at the origin, so the point comes back
    // unchanged.
    const Rect frame = GetWindowRect(window);
    return {point.x + frame.left, point.y + frame.top};
}

Point ScreenToClient(WindowHandle window, Point point) {
    const Rect frame = GetWindowRect(window);
    return {point.x - frame.left, point.y - frame.top};
}

WindowHandle GetActiveWindow() { return State().activeWindow; }

// Returns the window that was active before, also when the given handle is unknown and nothing
// changes.
WindowHandle SetActiveWindow(WindowHandle window) {
    const WindowHandle previous = State().activeWindow;
    if (IsWindow(window)) Activate(window);
    return previous;
}

WindowHandle SetFocus(WindowHandle window) { return SetActiveWindow(window); }

WindowHandle GetFocus() { return State().activeWindow; }

// Calls nest: from 0, two hides reach -2, one show leaves -1 and the cursor stays hidden, and a
// second show brings it back.
int ShowCursor(bool show) {
    int& counter = State().cursorCounter;
    counter += show ? 1 : -1;
    SDL_ShowCursor(counter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return counter;
}

bool SetCursorPos(int x, int y) {
    Layer& layer = State();
    if (!EnsureSdl()) return false;
    WindowHandle window = layer.activeWindow;
    // With no active window, the oldest one still open is used instead.
    if (!window && !layer.windows.empty()) window = layer.windows.front().get();
    // With no window at all, the pointer is moved directly in screen coordinates.
    if (!window) return SDL_WarpMouseGlobal(x, y) == 0;
    const Point client = ScreenToClient(window, {x, y});
    SDL_WarpMouseInWindow(window->sdl, client.x, client.y);
    return true;
}

// SDL's global position is cached and refreshed only by some events, so over
// our own window the position comes from the window's pointer events.
Point GetCursorPos() {
    Point point;
    if (!EnsureSdl()) return point;
    // Brings SDL's mouse state up to date but leaves the events in SDL's queue, so PeekMessage
    // still receives them.
    SDL_PumpEvents();
    if (SDL_Window* focus = SDL_GetMouseFocus()) {
        int left = 0, top = 0;
        SDL_GetWindowPosition(focus, &left, &top);
        SDL_GetMouseState(&point.x, &point.y);
        return {left + point.x, top + point.y};
    }
    SDL_GetGlobalMouseState(&point.x, &point.y);
    return point;
}

short GetAsyncKeyState(unsigned virtualKey) {
    switch (virtualKey) {
    case VK_LBUTTON: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) ? kKeyDown : 0;
    case VK_RBUTTON: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK) ? kKeyDown : 0;
    case VK_MBUTTON: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_MMASK) ? kKeyDown : 0;
    default: break;
    }
    int count = 0;
    // This is SDL's own keyboard state, independent of which messages have been dispatched;
    // GetKeyState answers from those instead.
    const Uint8* keys = SDL_GetKeyboardState(&count);
    // Searches the held keys because a letter's virtual key depends on the layout, so there is no
    // fixed way back from code to scancode.
    for (int index = 0; index < count; ++index) {
        if (!keys[index]) continue;
        const auto scancode = SDL_Scancode(index);
        const unsigned specific = SpecificVirtualKey(scancode, SDL_GetKeyFromScancode(scancode));
        // Accepts either form of a modifier: with right Shift held, both VK_RSHIFT and VK_SHIFT
        // match.
        if (specific == virtualKey || GenericVirtualKey(specific) == virtualKey) return kKeyDown;
    }
    return 0;
}

short GetKeyState(unsigned virtualKey) {
    // Codes of 256 and above lie outside the table and read as not pressed.
    return virtualKey < 256 && State().keyDown[virtualKey] ? kKeyDown : 0;
}

void ShowTaskbar(bool) {}

std::uint32_t TimeGetTime() {
    const auto& clock = State().clock;
    return clock ? clock() : std::uint32_t(SDL_GetTicks());
}

// An empty function brings back SDL's tick count.
void SetClock(std::function<std::uint32_t()> clock) { State().clock = std::move(clock); }

// Between dispatches this keeps the time of the last dispatched message; SendMessage on its own
// does not change it.
std::uint32_t GetMessageTime() { return State().messageTime; }

// Null for an unknown window or when SDL cannot create the context. The caller releases the result
// with DeleteGLContext.
GLContext CreateGLContext(WindowHandle window, int major, int minor) {
    if (!IsWindow(window)) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    return SDL_GL_CreateContext(window->sdl);
}

void DeleteGLContext(GLContext context) {
    if (context) SDL_GL_DeleteContext(context);
}

bool MakeCurrent(WindowHandle window, GLContext context) {
    // An unknown window is passed on as null; null for both window and context detaches the
    // current context.
    return SDL_GL_MakeCurrent(IsWindow(window) ? window->sdl : nullptr, context) == 0;
}

void SwapBuffers(WindowHandle window) {
    if (IsWindow(window)) SDL_GL_SwapWindow(window->sdl);
}

// SDL applies this to the current context, so MakeCurrent has to come first.
void SetSwapInterval(int interval) { SDL_GL_SetSwapInterval(interval); }

void* GetGLProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace Vantric::Platform
