// The keyboard table: one row per physical key with its SDL scancode, its
// virtual-key code (and, for keypad keys, the code it has with NumLock off),
// its set-1 scan code and whether it is an extended key.
#include "platform/window/KeyMap.h"

#include <SDL.h>

#include <array>

#include "platform/window/Messages.h"

namespace platform {

namespace {

// Translates keys between SDL's codes and Windows virtual-key codes, in both directions and from
// one constant table. FromSdl finds a row by its SDL scancode and ToSdl by its virtual-key code,
// while letters and the digit row are computed from their ranges before the table is searched.
// Several rows share a virtual-key code, and ToSdl takes the first that fits, so the order of the
// rows decides which physical key stands for such a code. No state is kept, so the calls may come
// in any order. A key that is not known leaves the result as it was constructed.
struct KeyRow {
    SDL_Scancode scancode;
    // For a keypad key whose code depends on NumLock, this is the code with NumLock on.
    std::uint32_t virtualKey;
    std::uint32_t virtualKeyNoNumLock;  // 0: the same as virtualKey
    std::uint8_t scanCode;
    // Tells apart keys that share a scan code: Enter and keypad Enter are both 0x1C, and only the
    // keypad one is extended.
    bool extended;
};

// The virtual-key codes of letters and digits equal their ASCII codes, so VK('A') is 0x41. Only
// capitals and digits may be passed for that to hold.
constexpr std::uint32_t VK(char c) { return static_cast<std::uint32_t>(c); }

// Letters and digits are handled by their ranges; this lists every other key.
constexpr KeyRow kRows[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, 0, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0, 0x0F, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0, 0x39, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5, 0, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0, 0x29, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0, 0x3A, false},
    {SDL_SCANCODE_F1, VK_F1 + 0, 0, 0x3B, false},
    {SDL_SCANCODE_F2, VK_F1 + 1, 0, 0x3C, false},
    {SDL_SCANCODE_F3, VK_F1 + 2, 0, 0x3D, false},
    {SDL_SCANCODE_F4, VK_F1 + 3, 0, 0x3E, false},
    {SDL_SCANCODE_F5, VK_F1 + 4, 0, 0x3F, false},
    {SDL_SCANCODE_F6, VK_F1 + 5, 0, 0x40, false},
    {SDL_SCANCODE_F7, VK_F1 + 6, 0, 0x41, false},
    {SDL_SCANCODE_F8, VK_F1 + 7, 0, 0x42, false},
    {SDL_SCANCODE_F9, VK_F1 + 8, 0, 0x43, false},
    {SDL_SCANCODE_F10, VK_F1 + 9, 0, 0x44, false},
    {SDL_SCANCODE_F11, VK_F1 + 10, 0, 0x57, false},
    {SDL_SCANCODE_F12, VK_F1 + 11, 0, 0x58, false},
    {SDL_SCANCODE_F13, VK_F1 + 12, 0, 0x64, false},
    {SDL_SCANCODE_F14, VK_F1 + 13, 0, 0x65, false},
    {SDL_SCANCODE_F15, VK_F1 + 14, 0, 0x66, false},
    {SDL_SCANCODE_F16, VK_F1 + 15, 0, 0x67, false},
    {SDL_SCANCODE_F17, VK_F1 + 16, 0, 0x68, false},
    {SDL_SCANCODE_F18, VK_F1 + 17, 0, 0x69, false},
    {SDL_SCANCODE_F19, VK_F1 + 18, 0, 0x6A, false},
    {SDL_SCANCODE_F20, VK_F1 + 19, 0, 0x6B, false},
    {SDL_SCANCODE_F21, VK_F1 + 20, 0, 0x6C, false},
    {SDL_SCANCODE_F22, VK_F1 + 21, 0, 0x6D, false},
    {SDL_SCANCODE_F23, VK_F1 + 22, 0, 0x6E, false},
    {SDL_SCANCODE_F24, VK_F1 + 23, 0, 0x76, false},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0, 0x46, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0, 0x45, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0, 0x52, true},
    {SDL_SCANCODE_HOME, VK_HOME, 0, 0x47, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0, 0x49, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0, 0x53, true},
    {SDL_SCANCODE_END, VK_END, 0, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0, 0x51, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0, 0x4D, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0, 0x4B, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0, 0x50, true},
    {SDL_SCANCODE_UP, VK_UP, 0, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0, 0x1C, true},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END, 0x4F, false},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN, 0x50, false},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT, 0x51, false},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT, 0x4B, false},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, VK_CLEAR, 0x4C, false},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT, 0x4D, false},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME, 0x47, false},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP, 0x48, false},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_PRIOR, 0x49, false},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE, 0x53, false},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0, 0x5D, true},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0, 0x1D, false},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0, 0x2A, false},
    {SDL_SCANCODE_LALT, VK_MENU, 0, 0x38, false},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0, 0x5B, true},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, 0, 0x1D, true},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0, 0x36, false},
    {SDL_SCANCODE_RALT, VK_MENU, 0, 0x38, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0, 0x5C, true},
};

// Set-1 scan codes of the letter keys A..Z and of the digit row 1..9, 0.
constexpr std::array<std::uint8_t, 26> kLetterScan = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                      0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// SDL orders the digit row 1..9 then 0; set 1 numbers it 0x02..0x0B in the same order.
constexpr std::uint8_t DigitRowScan(int index) { return static_cast<std::uint8_t>(0x02 + index); }

// The US layout's keycode of a row's key, for synthetic events.
int UsKeycode(SDL_Scancode scancode) {
    // SDL gives keys that type a character, and a few such as Escape and Delete, the character's
    // code as keycode, so each of these needs a case.
    switch (scancode) {
    case SDL_SCANCODE_RETURN: return SDLK_RETURN;
    case SDL_SCANCODE_ESCAPE: return SDLK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return SDLK_BACKSPACE;
    case SDL_SCANCODE_TAB: return SDLK_TAB;
    case SDL_SCANCODE_SPACE: return SDLK_SPACE;
    case SDL_SCANCODE_MINUS: return SDLK_MINUS;
    case SDL_SCANCODE_EQUALS: return SDLK_EQUALS;
    case SDL_SCANCODE_LEFTBRACKET: return SDLK_LEFTBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET: return SDLK_RIGHTBRACKET;
    case SDL_SCANCODE_BACKSLASH: return SDLK_BACKSLASH;
    case SDL_SCANCODE_SEMICOLON: return SDLK_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE: return SDLK_QUOTE;
    case SDL_SCANCODE_GRAVE: return SDLK_BACKQUOTE;
    case SDL_SCANCODE_COMMA: return SDLK_COMMA;
    case SDL_SCANCODE_PERIOD: return SDLK_PERIOD;
    case SDL_SCANCODE_SLASH: return SDLK_SLASH;
    case SDL_SCANCODE_NONUSBACKSLASH: return SDLK_LESS;
    case SDL_SCANCODE_DELETE: return SDLK_DELETE;
    // Other keys have a keycode made of the scancode with a high marker bit set: F1, scancode 58
    // (0x3A), becomes 0x4000003A.
    default: return static_cast<int>(SDL_SCANCODE_TO_KEYCODE(scancode));
    }
}

}  // namespace

// The scan code and the extended flag follow from the physical position alone. The virtual key
// starts from the position too, but the keycode may replace it at the end.
KeyInfo KeyMap::FromSdl(int scancode, int keycode, bool numLock) {
    KeyInfo info;
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        const int position = scancode - SDL_SCANCODE_A;
        // The table is indexed by letter because set-1 codes follow the rows of the keyboard, not
        // the alphabet: A is 0x1E and B is 0x30.
        info.scanCode = kLetterScan[static_cast<std::size_t>(position)];
        info.virtualKey = VK('A') + static_cast<std::uint32_t>(position);
    } else if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        const int position = scancode - SDL_SCANCODE_1;
        info.scanCode = DigitRowScan(position);
        // SDL places 0 after 9, so it needs a case of its own; VK('1') + 9 would not be a digit.
        // The key 3 is at position 2 and gets scan code 0x04 and VK('3').
        info.virtualKey = scancode == SDL_SCANCODE_0 ? VK('0') : VK('1') + static_cast<std::uint32_t>(position);
    } else {
        // Each scancode appears in one row at most, so the order of the rows does not matter in
        // this direction.
        for (const KeyRow& row : kRows) {
            if (row.scancode == scancode) {
                info.scanCode = row.scanCode;
                info.extended = row.extended;
                // With NumLock off, keypad 7 gives VK_HOME but keeps extended false, which still
                // tells it from the separate Home key. A 0 in the second code means that NumLock
                // makes no difference.
                info.virtualKey = (!numLock && row.virtualKeyNoNumLock != 0) ? row.virtualKeyNoNumLock : row.virtualKey;
                break;
            }
        }
    }
    // The layout decides which letter a key types, wherever it sits.
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        // On a French layout the key in the US Q position types a, so it reports VK('A') while its
        // scan code stays 0x10. A keycode outside a to z leaves the code found from the position.
        info.virtualKey = VK('A') + static_cast<std::uint32_t>(keycode - SDLK_a);
    }
    return info;
}

// Goes from the computed ranges to the sided modifiers and then to the table, and returns at the
// first match. The keycode is the US layout's, whatever layout is active.
SdlKey KeyMap::ToSdl(std::uint32_t virtualKey) {
    SdlKey key;
    // Zero has to be turned away here: it marks an unused second code in the table, so the last
    // loop would match it to the first row, the Enter key.
    if (virtualKey == 0) {
        return key;
    }
    auto use = [&key](const KeyRow& row, bool numLock) {
        key.found = true;
        key.scancode = row.scancode;
        key.keycode = UsKeycode(row.scancode);
        // Only rows with a second code count as keypad here, so keypad divide, plus and Enter do
        // not set the flag.
        key.keypad = row.virtualKeyNoNumLock != 0;
        // Tells the caller which NumLock state yields the requested code; it stays false for keys
        // that NumLock does not affect.
        key.numLock = key.keypad && numLock;
    };
    // For keys named directly by scancode; it leaves keypad and numLock as they were constructed.
    auto useKey = [&key](SDL_Scancode scancode) {
        key.found = true;
        key.scancode = scancode;
        key.keycode = UsKeycode(scancode);
    };
    if (virtualKey >= VK('A') && virtualKey <= VK('Z')) {
        const int offset = static_cast<int>(virtualKey - VK('A'));
        key.found = true;
        // SDL numbers both its letter scancodes and its letter keycodes in alphabetical order, so
        // one offset serves both: 'C' has offset 2 and gives the C key and SDLK_c.
        key.scancode = SDL_SCANCODE_A + offset;
        key.keycode = SDLK_a + offset;
        return key;
    }
    if (virtualKey >= VK('0') && virtualKey <= VK('9')) {
        key.found = true;
        // The scancodes run 1 to 9 and then 0, but the keycodes run 0 to 9 as in ASCII, so only
        // the scancode treats 0 apart.
        key.scancode = virtualKey == VK('0') ? SDL_SCANCODE_0 : SDL_SCANCODE_1 + static_cast<int>(virtualKey - VK('1'));
        key.keycode = SDLK_0 + static_cast<int>(virtualKey - VK('0'));
        return key;
    }
    // The table holds just the codes without a side, such as VK_SHIFT, so the left and right codes
    // would not be found by the loops below.
    switch (virtualKey) {
    case VK_LSHIFT: useKey(SDL_SCANCODE_LSHIFT); return key;
    case VK_RSHIFT: useKey(SDL_SCANCODE_RSHIFT); return key;
    case VK_LCONTROL: useKey(SDL_SCANCODE_LCTRL); return key;
    case VK_RCONTROL: useKey(SDL_SCANCODE_RCTRL); return key;
    case VK_LMENU: useKey(SDL_SCANCODE_LALT); return key;
    case VK_RMENU: useKey(SDL_SCANCODE_RALT); return key;
    default: break;
    }
    // The first row that gives the code with NumLock on, else one that gives it with NumLock off.
    for (const KeyRow& row : kRows) {
        // The first match wins: VK_SHIFT gives the left Shift and VK_RETURN the main Enter key,
        // because their rows come before the right Shift and keypad Enter. Moving rows would
        // change these choices.
        if (row.virtualKey == virtualKey) {
            use(row, true);
            return key;
        }
    }
    // This must stay a second pass. VK_HOME and the other navigation codes have rows of their own
    // and are settled above, so they do not turn into keypad keys. With the present rows only
    // VK_CLEAR gets its match here, from keypad 5 with NumLock off.
    for (const KeyRow& row : kRows) {
        if (row.virtualKeyNoNumLock == virtualKey) {
            use(row, false);
            return key;
        }
    }
    return key;
}

}  // namespace platform
