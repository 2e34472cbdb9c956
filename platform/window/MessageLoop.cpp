// GetMessage over the window layer's queue (with SDL's event wait while
// nothing is there) and the accelerator translation.
#include "platform/window/MessageLoop.h"

#include <SDL.h>

#include "platform/window/PaintRegion.h"

namespace platform {

namespace {

/// Shift and Ctrl as the key messages passing through TranslateAccelerator
/// left them (the lParam of a key message says only whether Alt is held).
struct ModifierState {
    bool shift = false;
    bool control = false;
};

ModifierState& Modifiers() {
    static ModifierState state;
    return state;
}

void FollowModifiers(const Message& message) {
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    if (!down && !up) {
        return;
    }
    switch (message.wParam) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT: Modifiers().shift = down; break;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: Modifiers().control = down; break;
    default: break;
    }
}

bool AltHeld(const Message& message) {
    return (HiWord(static_cast<std::uintptr_t>(message.lParam)) & KF_ALTDOWN) != 0;
}

bool Matches(const Accelerator& entry, const Message& message) {
    const bool wantAlt = (entry.flags & FALT) != 0;
    if ((entry.flags & FVIRTKEY) != 0) {
        if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
        if (message.wParam != entry.key) return false;
        return AltHeld(message) == wantAlt && Modifiers().shift == ((entry.flags & FSHIFT) != 0) &&
               Modifiers().control == ((entry.flags & FCONTROL) != 0);
    }
    if (message.message != WM_CHAR && message.message != WM_SYSCHAR) return false;
    if (message.wParam != entry.key) return false;
    return (message.message == WM_SYSCHAR && AltHeld(message)) == wantAlt;
}

}  // namespace

bool TranslateAccelerator(WindowHandle window, std::span<const Accelerator> table, const Message& message) {
    FollowModifiers(message);
    if (window == nullptr || !IsWindow(window)) {
        return false;
    }
    for (const Accelerator& entry : table) {
        if (Matches(entry, message)) {
            SendMessage(window, WM_COMMAND, (std::uintptr_t{1} << 16) | entry.command, 0);
            return true;
        }
    }
    return false;
}

bool GetMessage(Message& out) {
    for (;;) {
        if (PeekMessage(out, true)) {
            return out.message != WM_QUIT;
        }
        if (TakePaintMessage(out)) {
            return true;
        }
        if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
            // Wakes for the next SDL event without taking it; the timeout
            // bounds the wait for messages posted from elsewhere.
            SDL_WaitEventTimeout(nullptr, 50);
        } else {
            SDL_Delay(5);
        }
    }
}

}  // namespace platform
