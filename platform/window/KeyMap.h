// The keyboard table of the window layer: SDL scancodes and keycodes to the
// system's virtual-key codes and keyboard scan codes, and back again for
// synthetic input. SDL values travel as plain integers so this header stays
// free of SDL.
#pragma once

#include <cstdint>

namespace platform {

/// What a key message says about a physical key.
struct KeyInfo {
    std::uint32_t virtualKey = 0;  ///< 0 when the key has no virtual-key code
    std::uint8_t scanCode = 0;     ///< the keyboard's scan code (set 1, without the E0 prefix)
    bool extended = false;         ///< the key is one of the extended (E0-prefixed) keys
};

/// The SDL key that produces a virtual-key code.
struct SdlKey {
    bool found = false;
    int scancode = 0;      ///< an SDL_Scancode
    int keycode = 0;       ///< an SDL_Keycode as the US layout gives it
    bool keypad = false;   ///< a keypad key whose code depends on NumLock
    bool numLock = false;  ///< for a keypad key: the NumLock state that gives this code
};

/// The two-way keyboard table.
class KeyMap {
public:
    /// The virtual key and scan code of an SDL key. Letters follow the layout
    /// (the keycode) when it names a Latin letter; every other key goes by
    /// its position (the scancode), punctuation as on a US keyboard. Keypad
    /// digits and the decimal point give VK_NUMPAD0..9 and VK_DECIMAL while
    /// NumLock is on and the cursor keys otherwise.
    static KeyInfo FromSdl(int scancode, int keycode, bool numLock);
    /// The SDL key for a virtual-key code; the generic VK_SHIFT, VK_CONTROL
    /// and VK_MENU name the left keys, VK_RETURN the main Enter key.
    static SdlKey ToSdl(std::uint32_t virtualKey);
};

}  // namespace platform
