// Window message ids, virtual-key codes and the flags that travel with them,
// with the numbers the system's messages have (they are stored in files such
// as keys.dat and compared by the code).
#pragma once

#include <cstdint>

namespace platform {

// Messages.
constexpr std::uint32_t WM_NULL = 0x0000;
constexpr std::uint32_t WM_CREATE = 0x0001;
constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_MOVE = 0x0003;
constexpr std::uint32_t WM_SIZE = 0x0005;
constexpr std::uint32_t WM_ACTIVATE = 0x0006;
constexpr std::uint32_t WM_SETFOCUS = 0x0007;
constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_CLOSE = 0x0010;
// Never placed in the queue by PostQuitMessage: PeekMessage builds it from a flag once nothing
// else waits, with a null window and the exit code in wParam. GetMessage answers false when it
// takes one.
constexpr std::uint32_t WM_QUIT = 0x0012;
constexpr std::uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr std::uint32_t WM_SETCURSOR = 0x0020;
// TranslateMessage makes a WM_CHAR from this message for Backspace, Tab, Enter and Escape;
// WM_SYSKEYDOWN gives no character there.
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_CHAR = 0x0102;
constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
constexpr std::uint32_t WM_SYSCHAR = 0x0106;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
// Ids from here up are for an application's own messages; the system's window messages listed
// above lie below it.
constexpr std::uint32_t WM_USER = 0x0400;

// WM_ACTIVATE's low word.
constexpr std::uint32_t WA_INACTIVE = 0;
constexpr std::uint32_t WA_ACTIVE = 1;
constexpr std::uint32_t WA_CLICKACTIVE = 2;

// Mouse-message wParam flags.
constexpr std::uint32_t MK_LBUTTON = 0x0001;
constexpr std::uint32_t MK_RBUTTON = 0x0002;
constexpr std::uint32_t MK_SHIFT = 0x0004;
constexpr std::uint32_t MK_CONTROL = 0x0008;
constexpr std::uint32_t MK_MBUTTON = 0x0010;
// One notch of the wheel. In a WM_MOUSEWHEEL the distance is a signed high word of wParam, while
// HiWord returns it unsigned: one notch towards the user (-120) reads as 65416 until it is cast to
// a signed 16-bit value.
constexpr int WHEEL_DELTA = 120;

// Virtual-key codes.
constexpr std::uint32_t VK_LBUTTON = 0x01;
constexpr std::uint32_t VK_RBUTTON = 0x02;
constexpr std::uint32_t VK_MBUTTON = 0x04;
constexpr std::uint32_t VK_BACK = 0x08;
constexpr std::uint32_t VK_TAB = 0x09;
constexpr std::uint32_t VK_CLEAR = 0x0C;
constexpr std::uint32_t VK_RETURN = 0x0D;
// The generic codes name either side's key; VK_LSHIFT to VK_RMENU below name one side. Code that
// follows a modifier has to accept both forms, as FollowModifiers in MessageLoop.cpp does.
constexpr std::uint32_t VK_SHIFT = 0x10;
constexpr std::uint32_t VK_CONTROL = 0x11;
constexpr std::uint32_t VK_MENU = 0x12;
constexpr std::uint32_t VK_PAUSE = 0x13;
constexpr std::uint32_t VK_CAPITAL = 0x14;
constexpr std::uint32_t VK_ESCAPE = 0x1B;
constexpr std::uint32_t VK_SPACE = 0x20;
constexpr std::uint32_t VK_PRIOR = 0x21;
constexpr std::uint32_t VK_NEXT = 0x22;
constexpr std::uint32_t VK_END = 0x23;
constexpr std::uint32_t VK_HOME = 0x24;
constexpr std::uint32_t VK_LEFT = 0x25;
constexpr std::uint32_t VK_UP = 0x26;
constexpr std::uint32_t VK_RIGHT = 0x27;
constexpr std::uint32_t VK_DOWN = 0x28;
constexpr std::uint32_t VK_SNAPSHOT = 0x2C;
constexpr std::uint32_t VK_INSERT = 0x2D;
constexpr std::uint32_t VK_DELETE = 0x2E;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
constexpr std::uint32_t VK_LWIN = 0x5B;
constexpr std::uint32_t VK_RWIN = 0x5C;
constexpr std::uint32_t VK_APPS = 0x5D;
// The digits are consecutive, so keypad digit n is VK_NUMPAD0 + n: 5 gives 0x65.
constexpr std::uint32_t VK_NUMPAD0 = 0x60;  // ..VK_NUMPAD9 = 0x69
constexpr std::uint32_t VK_MULTIPLY = 0x6A;
constexpr std::uint32_t VK_ADD = 0x6B;
constexpr std::uint32_t VK_SEPARATOR = 0x6C;
constexpr std::uint32_t VK_SUBTRACT = 0x6D;
constexpr std::uint32_t VK_DECIMAL = 0x6E;
constexpr std::uint32_t VK_DIVIDE = 0x6F;
// Consecutive as well: Fn is VK_F1 + n - 1, which for F4 gives 0x73, the value of VK_F4 below.
constexpr std::uint32_t VK_F1 = 0x70;  // ..VK_F24 = 0x87
constexpr std::uint32_t VK_F4 = 0x73;
constexpr std::uint32_t VK_NUMLOCK = 0x90;
constexpr std::uint32_t VK_SCROLL = 0x91;
constexpr std::uint32_t VK_LSHIFT = 0xA0;
constexpr std::uint32_t VK_RSHIFT = 0xA1;
constexpr std::uint32_t VK_LCONTROL = 0xA2;
constexpr std::uint32_t VK_RCONTROL = 0xA3;
constexpr std::uint32_t VK_LMENU = 0xA4;
constexpr std::uint32_t VK_RMENU = 0xA5;
constexpr std::uint32_t VK_OEM_1 = 0xBA;       // ';:'
constexpr std::uint32_t VK_OEM_PLUS = 0xBB;
constexpr std::uint32_t VK_OEM_COMMA = 0xBC;
constexpr std::uint32_t VK_OEM_MINUS = 0xBD;
constexpr std::uint32_t VK_OEM_PERIOD = 0xBE;
constexpr std::uint32_t VK_OEM_2 = 0xBF;       // '/?'
constexpr std::uint32_t VK_OEM_3 = 0xC0;       // '`~'
constexpr std::uint32_t VK_OEM_4 = 0xDB;       // '[{'
constexpr std::uint32_t VK_OEM_5 = 0xDC;       // '\|'
constexpr std::uint32_t VK_OEM_6 = 0xDD;       // ']}'
constexpr std::uint32_t VK_OEM_7 = 0xDE;       // quote
constexpr std::uint32_t VK_OEM_102 = 0xE2;     // '<>' on non-US keyboards

// Packing helpers for wParam and lParam.
constexpr std::uint16_t LoWord(std::uintptr_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
// Bits above the low 32 are dropped, and the result is unsigned. A WM_COMMAND wParam of 0x00010064
// gives 1 here (an accelerator) and command 0x64 from LoWord.
constexpr std::uint16_t HiWord(std::uintptr_t v) { return static_cast<std::uint16_t>((v >> 16) & 0xFFFF); }
// Both halves are cut to 16 bits before they are joined, so a negative lo can't spill into hi:
// MakeLParam(-5, 10) is 0x000AFFFB. Values outside the 16-bit range lose their upper bits.
constexpr std::intptr_t MakeLParam(int lo, int hi) {
    // Going through uint32_t zero-extends the result where intptr_t has 64 bits, so even a
    // negative hi leaves the upper half clear.
    return static_cast<std::intptr_t>(static_cast<std::uint32_t>((static_cast<std::uint32_t>(lo) & 0xFFFF) |
                                                                ((static_cast<std::uint32_t>(hi) & 0xFFFF) << 16)));
}
/// Signed coordinates of a mouse message's lParam.
constexpr int GetXLParam(std::intptr_t l) { return static_cast<std::int16_t>(l & 0xFFFF); }
// The mask removes the sign bits the shift may bring in, and the int16_t cast restores the
// coordinate's own sign: 0xFFFB becomes -5. LoWord and HiWord would give 65531, wrong for a
// position left of or above the client area.
constexpr int GetYLParam(std::intptr_t l) { return static_cast<std::int16_t>((l >> 16) & 0xFFFF); }

}  // namespace platform
