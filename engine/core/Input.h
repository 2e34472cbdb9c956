// Keyboard and mouse-button state as the game window reports it, the eleven
// key bindings kept in "keys.dat", and the pointer helpers: strict
// point-in-rectangle, window point to virtual screen, cursor on the virtual
// screen.
#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "platform/system/Geometry.h"
#include "platform/window/Window.h"

class Input : public Singleton<Input> {
public:
    /// 256 virtual-key codes, then the mouse buttons.
    static constexpr int kStateCount = 259;
    static constexpr int kLeftButton = 256;
    static constexpr int kMiddleButton = 257;  ///< never set
    static constexpr int kRightButton = 258;
    static constexpr int kBindingCount = 11;

    /// Registers the object; every key and button is up, every binding 0.
    Input();
    ~Input() = default;

    /// Marks code (a virtual-key code, or 256/258 for the left/right button)
    /// down. Codes outside 0..258 are ignored.
    void KeyDown(int code);
    /// Marks code up. Codes outside 0..258 are ignored.
    void KeyUp(int code);
    /// The default bindings: arrows left, right, up, down, keypad plus, minus, 8, 2, 6, 4, 5.
    void SetDefaultKeys();
    /// Reads the bindings from "keys.dat" in the current directory (the
    /// program folder); a shorter file leaves the remaining bindings as they
    /// were. When it cannot be opened, sets the defaults and creates the file
    /// (44 bytes, eleven little-endian 32-bit integers). Failures are silent.
    void LoadKeys();

    /// Whether code is down (false for codes outside 0..258).
    bool IsKeyDown(int code) const;
    /// Binding index (0..10), or 0 for another index.
    std::int32_t GetBinding(int index) const;

private:
    std::uint8_t m_KeyState[kStateCount];
    std::int32_t m_Bindings[kBindingCount];
};

/// True when the point lies strictly inside the rectangle (edges are outside).
bool PointInRect(const platform::Rect& rect, const platform::Point& point);

/// Converts a point in the game window's client pixels to virtual-screen
/// coordinates (through the device-to-virtual converter, on floats) and rounds
/// each coordinate half up (floor, plus 1 when at least floor + 0.5).
void ClientToGamePoint(platform::Point& point);

/// The system cursor in virtual-screen coordinates: screen pixels to the game
/// window's client pixels, then ClientToGamePoint. Without a game window the
/// screen position is taken as the client position.
platform::Point GetCursorGamePos();

/// Converts a point from device (client) pixels to virtual-screen pixels in place.
using DeviceToVirtualFn = void (*)(float& x, float& y);
/// Installs the conversion ClientToGamePoint applies. The renderer installs its
/// own when it knows the device's size; null (the start) is the identity.
void SetDeviceToVirtualConverter(DeviceToVirtualFn converter);
/// Sets the window GetCursorGamePos converts into: the device's window, set
/// when the device is created (null before).
void SetGameWindow(platform::WindowHandle window);
/// The window set by SetGameWindow, or null.
platform::WindowHandle GetGameWindow();
