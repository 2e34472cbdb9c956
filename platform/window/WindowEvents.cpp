// SDL events turned into window messages (keys with virtual-key codes and the
// system's lParam bits, typed text as UTF-16 WM_CHAR units, mouse messages
// with client coordinates and MK_* flags, double clicks, the wheel,
// activation, size, paint and close), and the synthetic input that feeds SDL
// events of the same kinds.
#include <SDL.h>

#include <algorithm>
#include <set>

#include "platform/system/Text.h"
#include "platform/window/KeyMap.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

namespace platform {

namespace {

// What the translator remembers between events, because no single SDL event carries it all: button
// and wheel events have no modifiers, and key events have no buttons. Key events write m_nMod and
// mouse events write m_nButtons, and MouseFlags combines the two for each mouse message.
struct TranslatorState {
    Uint16 m_nMod = KMOD_NONE;  ///< modifiers as the last key event reported them
    Uint32 m_nButtons = 0;      ///< SDL button mask as the last mouse event left it
    WindowHandle m_lpMouseWindow = nullptr;
    Point m_mouse;  ///< last mouse position, in m_lpMouseWindow's client pixels
};

// One instance, created on the first call and kept until the process ends, so every handler and
// the windowsystem functions below see the same state.
TranslatorState& Translator() {
    static TranslatorState state;
    return state;
}

// The window an event is for: the one SDL names, when it still lives; for
// events that name no window of ours, the active window or else the first.
// Events for a destroyed window are dropped.
WindowHandle Target(Uint32 sdlId) {
    WindowHandle window = windowsystem::FindBySdlId(sdlId);
    if (window != nullptr) {
        return window->m_bAlive ? window : nullptr;
    }
    WindowHandle active = windowsystem::ActiveWindow();
    return active != nullptr ? active : windowsystem::FirstWindow();
}

// Every message the translator makes goes through here to the input side of the queue, so messages
// keep the order of the SDL events they came from.
void Queue(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    windowsystem::QueueInput(Message{window, message, wParam, lParam});
}

// KMOD_SHIFT and KMOD_CTRL each cover the left and the right key, so either one sets the flag. Alt
// has no flag here.
std::uintptr_t MouseFlags(Uint32 buttons, Uint16 mod) {
    std::uintptr_t flags = 0;
    if ((buttons & SDL_BUTTON_LMASK) != 0) flags |= MK_LBUTTON;
    if ((buttons & SDL_BUTTON_RMASK) != 0) flags |= MK_RBUTTON;
    if ((buttons & SDL_BUTTON_MMASK) != 0) flags |= MK_MBUTTON;
    if ((mod & KMOD_SHIFT) != 0) flags |= MK_SHIFT;
    if ((mod & KMOD_CTRL) != 0) flags |= MK_CONTROL;
    return flags;
}

// Callers pass the event's own window coordinates, before WindowToClient is applied to them.
void NoteMouse(WindowHandle window, int x, int y) {
    TranslatorState& state = Translator();
    state.m_lpMouseWindow = window;
    state.m_mouse = Point{x, y};
}

void TranslateKey(const SDL_KeyboardEvent& key) {
    WindowHandle window = Target(key.windowID);
    TranslatorState& state = Translator();
    // Recorded before the early return below, so that later mouse messages carry the right
    // modifiers even when this key has no virtual-key code or no window to go to.
    state.m_nMod = key.keysym.mod;
    const KeyInfo info = KeyMap::FromSdl(key.keysym.scancode, key.keysym.sym, (key.keysym.mod & KMOD_NUM) != 0);
    if (window == nullptr || info.virtualKey == 0) {
        return;
    }
    const bool up = key.type == SDL_KEYUP;
    const bool altHeld = (key.keysym.mod & KMOD_ALT) != 0;
    // Alt combinations and F10 are system keys, and so is the release of Alt itself.
    const bool system = altHeld || info.virtualKey == VK_F1 + 9 || (up && info.virtualKey == VK_MENU);
    // Built as the high word of lParam: the scan code in its low byte, the KF_* flags above it.
    // For scan code 0x1C, a first press gives lParam 0x001C0001 and the release 0xC01C0001.
    std::uint32_t high = info.scanCode;
    if (info.extended) high |= KF_EXTENDED;
    if (altHeld) high |= KF_ALTDOWN;
    // A release also sets this bit, since it tells whether the key was down before the message.
    if (up || key.repeat != 0) high |= KF_REPEAT;
    if (up) high |= KF_UP;
    const std::uint32_t lParam = 1u | (high << 16);
    const std::uint32_t message = up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    Queue(window, message, info.virtualKey, static_cast<std::intptr_t>(lParam));
}

void TranslateText(const SDL_TextInputEvent& text) {
    WindowHandle window = Target(text.windowID);
    if (window == nullptr) {
        return;
    }
    // A character outside the basic plane becomes two WM_CHAR messages, high surrogate first. The
    // lParam of 1 is a repeat count of one with no scan code.
    for (char16_t unit : FromUtf8(text.text)) {
        Queue(window, WM_CHAR, unit, 1);
    }
}

void TranslateMotion(const SDL_MouseMotionEvent& motion) {
    WindowHandle window = Target(motion.windowID);
    TranslatorState& state = Translator();
    // A motion event carries the whole button mask, so it replaces the one TranslateButton keeps
    // bit by bit and corrects it if a button event never arrived.
    state.m_nButtons = motion.state;
    if (window == nullptr) {
        return;
    }
    NoteMouse(window, motion.x, motion.y);
    const Point client = WindowToClient(window, Point{motion.x, motion.y});
    Queue(window, WM_MOUSEMOVE, MouseFlags(state.m_nButtons, state.m_nMod), MakeLParam(client.x, client.y));
}

void TranslateButton(const SDL_MouseButtonEvent& button) {
    std::uint32_t down = 0;
    std::uint32_t up = 0;
    std::uint32_t doubleClick = 0;
    // Buttons other than these three leave here, before the stored mask or mouse position is
    // touched.
    switch (button.button) {
    case SDL_BUTTON_LEFT: down = WM_LBUTTONDOWN; up = WM_LBUTTONUP; doubleClick = WM_LBUTTONDBLCLK; break;
    case SDL_BUTTON_RIGHT: down = WM_RBUTTONDOWN; up = WM_RBUTTONUP; doubleClick = WM_RBUTTONDBLCLK; break;
    case SDL_BUTTON_MIDDLE: down = WM_MBUTTONDOWN; up = WM_MBUTTONUP; doubleClick = WM_MBUTTONDBLCLK; break;
    default: return;
    }
    TranslatorState& state = Translator();
    const bool pressed = button.type == SDL_MOUSEBUTTONDOWN;
    // The mask changes before MouseFlags reads it, so a press message includes its own button and
    // a release message does not. It also changes before the window is looked up, so a release
    // that reaches no window still clears its bit.
    if (pressed) {
        state.m_nButtons |= SDL_BUTTON(button.button);
    } else {
        state.m_nButtons &= ~static_cast<Uint32>(SDL_BUTTON(button.button));
    }
    WindowHandle window = Target(button.windowID);
    if (window == nullptr) {
        return;
    }
    NoteMouse(window, button.x, button.y);
    std::uint32_t message = up;
    if (pressed) {
        // Every second click of a run is the double click (a triple click reads
        // down, up, dblclk, up, down, up), in classes that ask for them.
        const bool isDouble = (window->m_nClassStyle & CS_DBLCLKS) != 0 && button.clicks >= 2 && button.clicks % 2 == 0;
        message = isDouble ? doubleClick : down;
    }
    const Point client = WindowToClient(window, Point{button.x, button.y});
    Queue(window, message, MouseFlags(state.m_nButtons, state.m_nMod), MakeLParam(client.x, client.y));
}

void TranslateWheel(const SDL_MouseWheelEvent& wheel) {
    WindowHandle window = Target(wheel.windowID);
    if (window == nullptr) {
        return;
    }
    // The position is noted even when the event turns out to be sideways only and queues nothing.
    NoteMouse(window, wheel.mouseX, wheel.mouseY);
    // Wider than the event's int, so neither the negation nor the multiplication by WHEEL_DELTA
    // can overflow.
    long long steps = wheel.y;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        steps = -steps;
    }
    if (steps == 0) {
        return;  // a sideways turn only
    }
    // The largest multiple of a notch that still fits the signed high word.
    constexpr long long kLimit = (32767 / WHEEL_DELTA) * WHEEL_DELTA;
    // With a notch of 120 the limit is 273 notches, 32760: 300 steps would be 36000 and come out
    // as 32760, still a whole number of notches.
    const long long delta = std::clamp(steps * WHEEL_DELTA, -kLimit, kLimit);
    TranslatorState& state = Translator();
    // Going through 16 bits keeps a negative delta inside the high word: -120 becomes 0xFF88 and
    // then 0xFF880000, with nothing spilling into the bits above. The low word holds the MK_*
    // flags.
    const std::uintptr_t wParam =
        (static_cast<std::uintptr_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(delta))) << 16) |
        MouseFlags(state.m_nButtons, state.m_nMod);
    int left = 0;
    int top = 0;
    // The event's mouse position is relative to the window, so the window's own position is added
    // to get the screen pixels this message carries.
    SDL_GetWindowPosition(window->m_lpSdlWindow, &left, &top);
    Queue(window, WM_MOUSEWHEEL, wParam, MakeLParam(left + wheel.mouseX, top + wheel.mouseY));
}

// Queues WM_ACTIVATE only on a real change, so a repeated focus event is silent. m_bActive changes
// at translation, before the window procedure receives the message.
void Activate(WindowHandle window, bool active) {
    if (window->m_bActive == active) {
        return;
    }
    window->m_bActive = active;
    Queue(window, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

// One resize can arrive as several SDL events, so a report equal to the last one is dropped. The
// kind is compared too: maximizing is reported even if the size stays the same. The initial values
// in WindowObject match no real size, so the first report always goes out.
void Size(WindowHandle window, std::uint32_t kind, int width, int height) {
    if (window->m_nReportedSizeKind == kind && window->m_nReportedWidth == width &&
        window->m_nReportedHeight == height) {
        return;
    }
    window->m_nReportedSizeKind = kind;
    window->m_nReportedWidth = width;
    window->m_nReportedHeight = height;
    Queue(window, WM_SIZE, kind, MakeLParam(width, height));
}

// Asks SDL for the present size instead of using the event's numbers, so several waiting size
// events collapse into one WM_SIZE through the check in Size.
void SizeFromWindow(WindowHandle window) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->m_lpSdlWindow, &width, &height);
    const Uint32 flags = SDL_GetWindowFlags(window->m_lpSdlWindow);
    // Minimized is tested first and wins when both flags are set.
    const std::uint32_t kind = (flags & SDL_WINDOW_MINIMIZED) != 0   ? SIZE_MINIMIZED
                               : (flags & SDL_WINDOW_MAXIMIZED) != 0 ? SIZE_MAXIMIZED
                                                                     : SIZE_RESTORED;
    // The same 0 by 0 that the SDL_WINDOWEVENT_MINIMIZED case reports, so the two routes count as
    // duplicates of each other.
    if (kind == SIZE_MINIMIZED) {
        Size(window, kind, 0, 0);
    } else {
        Size(window, kind, width, height);
    }
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    // Unlike Target, there is no fallback to another window: a focus, size or paint event that
    // names no live window of ours is dropped.
    WindowHandle window = windowsystem::FindBySdlId(event.windowID);
    if (window == nullptr || !window->m_bAlive) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: Queue(window, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Activate(window, true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Activate(window, false); break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Every exposure is counted, but at most one WM_PAINT waits at a time: while
        // m_bPaintPending stays set, further exposures only raise the counter.
        ++window->m_nExposures;
        if (!window->m_bPaintPending) {
            window->m_bPaintPending = true;
            Queue(window, WM_PAINT, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED: Size(window, SIZE_MINIMIZED, 0, 0); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: SizeFromWindow(window); break;
    default: break;
    }
}

}  // namespace

namespace windowsystem {

void TranslateEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // The desktop (or SIGINT/SIGTERM) asks the program to end: close its window.
        if (WindowHandle window = FirstWindow()) {
            Queue(window, WM_CLOSE, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(event.key); break;
    case SDL_TEXTINPUT: TranslateText(event.text); break;
    case SDL_MOUSEMOTION: TranslateMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: TranslateButton(event.button); break;
    case SDL_MOUSEWHEEL: TranslateWheel(event.wheel); break;
    default: break;
    }
}

// Clearing the window is enough to make LastMousePosition report nothing, although m_mouse keeps
// its old value. Buttons and modifiers stay, since they belong to the devices and not to a window.
void ForgetWindow(WindowHandle window) {
    TranslatorState& state = Translator();
    if (state.m_lpMouseWindow == window) {
        state.m_lpMouseWindow = nullptr;
    }
}

// Returns false, leaving both outputs untouched, until a mouse event has reached a window, and
// again after that window is forgotten.
bool LastMousePosition(WindowHandle& window, Point& client) {
    const TranslatorState& state = Translator();
    if (state.m_lpMouseWindow == nullptr) {
        return false;
    }
    window = state.m_lpMouseWindow;
    client = state.m_mouse;
    return true;
}

}  // namespace windowsystem

// ---------------------------------------------------------------------------
// Synthetic input: the SDL events a real keyboard, mouse and desktop would
// send, with the modifier and button state they would carry.

namespace {

// The pretended devices' state, kept apart from TranslatorState: it is written when an event is
// made, while the translator learns of it only from the events, as with real input.
struct SyntheticState {
    Uint16 m_nMod = KMOD_NUM;  ///< NumLock starts on
    Uint32 m_nButtons = 0;
    int m_nX = 0;
    int m_nY = 0;
    std::set<int> m_keysDown;  ///< scancodes held
};

SyntheticState& Synthetic() {
    static SyntheticState state;
    return state;
}

// Gives 0 when there is no window yet; Target then chooses a window when the event is translated.
Uint32 TargetId() {
    WindowHandle window = windowsystem::ActiveWindow();
    if (window == nullptr) {
        window = windowsystem::FirstWindow();
    }
    return window != nullptr ? window->m_nSdlId : 0;
}

// Left and right keys have separate bits, so releasing one Shift leaves the other held. Lock keys
// give KMOD_NONE, because they toggle and are handled in synthetic::Key.
Uint16 ModifierOf(int scancode) {
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT: return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT: return KMOD_RSHIFT;
    case SDL_SCANCODE_LCTRL: return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL: return KMOD_RCTRL;
    case SDL_SCANCODE_LALT: return KMOD_LALT;
    case SDL_SCANCODE_RALT: return KMOD_RALT;
    case SDL_SCANCODE_LGUI: return KMOD_LGUI;
    case SDL_SCANCODE_RGUI: return KMOD_RGUI;
    default: return KMOD_NONE;
    }
}

// SDL_PushEvent copies the event, so callers may pass a local one. When video cannot be
// initialised the event is dropped.
void Push(SDL_Event& event) {
    if (windowsystem::EnsureVideo()) {
        SDL_PushEvent(&event);
    }
}

}  // namespace

void synthetic::Key(std::uint32_t virtualKey, bool down) {
    const SdlKey key = KeyMap::ToSdl(virtualKey);
    if (!key.found) {
        return;
    }
    SyntheticState& state = Synthetic();
    // Must be worked out before the insert below, after which every press would look like a
    // repeat.
    const bool repeat = down && state.m_keysDown.count(key.scancode) != 0;
    if (down) {
        state.m_keysDown.insert(key.scancode);
    } else {
        state.m_keysDown.erase(key.scancode);
    }
    // Modifiers change before the event, as SDL reports them.
    const Uint16 modifier = ModifierOf(key.scancode);
    // A modifier follows the key, on while held. Num Lock and Caps Lock flip only on a first
    // press, so neither an auto-repeat nor the release flips them back.
    if (modifier != KMOD_NONE) {
        state.m_nMod = down ? Uint16(state.m_nMod | modifier) : Uint16(state.m_nMod & ~modifier);
    } else if (down && !repeat && key.scancode == SDL_SCANCODE_NUMLOCKCLEAR) {
        state.m_nMod ^= KMOD_NUM;
    } else if (down && !repeat && key.scancode == SDL_SCANCODE_CAPSLOCK) {
        state.m_nMod ^= KMOD_CAPS;
    }
    Uint16 mod = state.m_nMod;
    // The same keypad key means a digit or a cursor key depending on Num Lock. The bit is forced
    // in this event's copy only, to get the requested virtual key back from KeyMap::FromSdl, and
    // the simulated lock state stays as it was.
    if (key.keypad) {
        mod = key.numLock ? Uint16(mod | KMOD_NUM) : Uint16(mod & ~KMOD_NUM);
    }
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = TargetId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(key.scancode);
    event.key.keysym.sym = key.keycode;
    event.key.keysym.mod = mod;
    Push(event);
}

void synthetic::MouseButton(int button, bool down, int x, int y, int clicks) {
    if (button < 1 || button > 3) {
        return;
    }
    SyntheticState& state = Synthetic();
    const Uint8 sdlButton = button == 1 ? SDL_BUTTON_LEFT : button == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_RIGHT;
    if (down) {
        // The button event itself carries no mask; this one is kept for the state field of later
        // MouseMove events.
        state.m_nButtons |= SDL_BUTTON(sdlButton);
    } else {
        state.m_nButtons &= ~static_cast<Uint32>(SDL_BUTTON(sdlButton));
    }
    state.m_nX = x;
    state.m_nY = y;
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = TargetId();
    event.button.button = sdlButton;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // The event's field is 8 bits wide, so the count is held to 1 to 255: 0 is sent as 1, and 256
    // does not wrap to 0.
    event.button.clicks = static_cast<Uint8>(std::clamp(clicks, 1, 255));
    event.button.x = x;
    event.button.y = y;
    Push(event);
}

void synthetic::MouseMove(int x, int y) {
    SyntheticState& state = Synthetic();
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = TargetId();
    event.motion.state = state.m_nButtons;
    event.motion.x = x;
    event.motion.y = y;
    // Taken before the stored position is overwritten: a move from (10, 10) to (15, 8) gives 5 and
    // -2.
    event.motion.xrel = x - state.m_nX;
    event.motion.yrel = y - state.m_nY;
    state.m_nX = x;
    state.m_nY = y;
    Push(event);
}

void synthetic::Wheel(int steps) {
    const SyntheticState& state = Synthetic();
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = TargetId();
    event.wheel.y = steps;
    event.wheel.preciseY = static_cast<float>(steps);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    // The wheel has no position of its own, so it turns where the last synthetic move or button
    // left the pointer.
    event.wheel.mouseX = state.m_nX;
    event.wheel.mouseY = state.m_nY;
    Push(event);
}

void synthetic::Text(std::u16string_view text) {
    const std::string utf8 = ToUtf8(text);
    // An SDL text event holds a short piece; cut only between characters.
    constexpr std::size_t kPiece = sizeof(SDL_TextInputEvent::text) - 1;
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = std::min(utf8.size(), start + kPiece);
        // Steps back while the cut would fall on a UTF-8 continuation byte (10xxxxxx). With SDL's
        // 32-byte field a piece is at most 31 bytes: in a run of 3-byte characters byte 31 lies
        // inside the eleventh, so the piece ends at 30.
        while (end < utf8.size() && end > start && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
            --end;
        }
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = TargetId();
        // No terminator is written: the event starts zeroed and a piece is at least one byte
        // shorter than the field.
        std::copy(utf8.begin() + static_cast<std::ptrdiff_t>(start), utf8.begin() + static_cast<std::ptrdiff_t>(end),
                  event.text.text);
        Push(event);
        start = end;
    }
}

void synthetic::Focus(bool gained) {
    // The first window and not TargetId, and nothing is sent without one, because
    // TranslateWindowEvent needs the id of a live window.
    WindowHandle window = windowsystem::FirstWindow();
    if (window == nullptr) {
        return;
    }
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window->m_nSdlId;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(event);
}

// Sent as SDL_QUIT, not as a window event, so it names no window; TranslateEvent turns it into
// WM_CLOSE for the first one, or into nothing when there is none.
void synthetic::CloseRequest() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    Push(event);
}

}  // namespace platform
