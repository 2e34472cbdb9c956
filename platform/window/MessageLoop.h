// The waiting side of the message loop and keyboard accelerators: GetMessage
// blocks until a message is there (posted, input, quit, then the paint of
// an invalid window), and an accelerator table turns key presses into
// WM_COMMAND messages before they are translated and dispatched.
#pragma once

#include <cstdint>
#include <span>

#include "platform/window/Window.h"

namespace platform {

/// A menu or accelerator command: the low word of wParam is the command, the
/// high word 1 for an accelerator.
constexpr std::uint32_t WM_COMMAND = 0x0111;

// Accelerator flags, with the system's numbers.
constexpr std::uint8_t FVIRTKEY = 0x01;  ///< key is a virtual-key code (otherwise a character)
constexpr std::uint8_t FSHIFT = 0x04;
constexpr std::uint8_t FCONTROL = 0x08;
constexpr std::uint8_t FALT = 0x10;

/// One entry of an accelerator table.
struct Accelerator {
    std::uint8_t flags = 0;
    std::uint16_t key = 0;
    std::uint16_t command = 0;
};

/// Checks a message against the table. A virtual-key entry matches a
/// WM_KEYDOWN or WM_SYSKEYDOWN of its key with exactly its Shift, Ctrl and Alt
/// state; a character entry matches a WM_CHAR or WM_SYSCHAR of its character
/// (with Alt for FALT, which a WM_SYSCHAR's lParam reports). On a match the
/// window receives WM_COMMAND (command, 1) at once and the result is true: the
/// message must then not be translated or dispatched. Every message should
/// pass through here, so that the Shift and Ctrl state can be followed.
bool TranslateAccelerator(WindowHandle window, std::span<const Accelerator> table, const Message& message);

/// Takes the next message, waiting for one: posted and input messages, then the
/// quit message, then a WM_PAINT for a window with an invalid region. False
/// when the message taken is WM_QUIT (its wParam holds the exit code).
bool GetMessage(Message& out);

}  // namespace platform
