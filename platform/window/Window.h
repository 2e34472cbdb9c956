// Windows and the message queue on SDL2, with the system's semantics the
// program relies on: a window class with a window procedure; the process's
// queue in which posted messages come before input, the quit message comes
// only when nothing else waits (and can be posted again), and thread messages
// (no window) such as 1034 reach the loop itself; SDL events turned into WM_*
// messages with the system's ids and lParam packing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/Geometry.h"
#include "platform/window/Messages.h"

namespace platform {

struct WindowObject;
using WindowHandle = WindowObject*;
/// The program's module instance (only passed around).
using InstanceHandle = void*;

using WindowProc = std::intptr_t (*)(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam);

// Class styles.
constexpr std::uint32_t CS_VREDRAW = 0x0001;
constexpr std::uint32_t CS_HREDRAW = 0x0002;
constexpr std::uint32_t CS_DBLCLKS = 0x0008;

// Window styles.
constexpr std::uint32_t WS_POPUP = 0x80000000u;
constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
constexpr std::uint32_t WS_CAPTION = 0x00C00000u;
constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000u;

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// WM_SIZE's wParam.
constexpr std::uintptr_t SIZE_RESTORED = 0;
constexpr std::uintptr_t SIZE_MINIMIZED = 1;
constexpr std::uintptr_t SIZE_MAXIMIZED = 2;

// Flags in the high word of a key message's lParam (whose low word is the
// repeat count and whose bits 16-23 are the scan code).
constexpr std::uint16_t KF_EXTENDED = 0x0100;  ///< an extended (right-hand or cursor block) key
constexpr std::uint16_t KF_ALTDOWN = 0x2000;   ///< Alt is held
constexpr std::uint16_t KF_REPEAT = 0x4000;    ///< the key was already down
constexpr std::uint16_t KF_UP = 0x8000;        ///< the key is being released

struct WindowClass {
    std::uint32_t style = 0;
    WindowProc proc = nullptr;
    int iconId = 0;  ///< resource number of the program icon (informational)
    std::u16string name;
};

/// Registers a class; false when the name is taken (letter case does not
/// count) or the class has no name or no procedure.
bool RegisterWindowClass(const WindowClass& windowClass);

/// Creates a window of a registered class (initialising SDL's video on first
/// use): WS_POPUP makes it borderless, WS_VISIBLE shows it at once; x, y is
/// its top-left corner on the screen. Sends WM_CREATE to its procedure (a
/// result of -1 destroys it again). Null on failure.
WindowHandle CreateWindow(std::u16string_view className, std::u16string_view title, std::uint32_t style, int x,
                          int y, int width, int height);
/// Shows (SW_SHOW, SW_SHOWNORMAL, which also restores) or hides (SW_HIDE) the
/// window. True when it was visible before.
bool ShowWindow(WindowHandle window, int command);
/// Sends WM_PAINT at once when the window is visible (a pending WM_PAINT is
/// then dropped). False for an invalid handle.
bool UpdateWindow(WindowHandle window);
/// Destroys the window: its procedure receives WM_DESTROY, its messages still
/// waiting are discarded and the handle becomes invalid.
bool DestroyWindow(WindowHandle window);
/// True while the handle names a window that has not been destroyed.
bool IsWindow(WindowHandle window);
bool SetWindowTitle(WindowHandle window, std::u16string_view title);
/// Position and size in screen pixels, and whether the window is borderless.
bool SetWindowPlacement(WindowHandle window, int x, int y, int width, int height, bool popup);
/// {0, 0, width, height} of the client area; all zero for an invalid handle.
Rect GetClientRect(WindowHandle window);
/// The SDL window behind a handle (for the other platform services only).
void* GetNativeWindow(WindowHandle window);
/// The desktop's usable area in screen pixels (1024 x 768 when SDL cannot tell).
Rect GetWorkArea();
/// The window that has the activation (as its last WM_ACTIVATE said), or null.
WindowHandle GetActiveWindow();

struct Message {
    WindowHandle window = nullptr;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

/// Takes the next message without waiting: posted and thread messages first,
/// then input (SDL events translated), then the quit message once nothing else
/// waits. False when there is none. remove=false leaves it in the queue.
bool PeekMessage(Message& out, bool remove = true);
/// For a WM_KEYDOWN of Backspace, Tab, Enter or Escape, queues the WM_CHAR 8,
/// 9, 13 or 27 to the same window as the very next message; true when it did.
/// (Typed text arrives from SDL as WM_CHAR already, one per UTF-16 unit.)
bool TranslateMessage(const Message& message);
/// Calls the window procedure of message.window; 0 for thread messages and
/// for destroyed windows.
std::intptr_t DispatchMessage(const Message& message);
/// Calls a window's procedure at once; 0 for an invalid handle.
std::intptr_t SendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
/// Appends a message to the queue; a null window makes it a thread message.
/// False for a destroyed window.
bool PostMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
/// A message for the loop itself (no window).
bool PostThreadMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
/// Asks for WM_QUIT with this exit code; delivered when nothing else waits.
/// Taking it clears the request, so it may be asked for again.
void PostQuitMessage(int exitCode);
/// The system's default processing: WM_CLOSE destroys the window; Alt+F4
/// (WM_SYSKEYDOWN of F4) closes it; everything else yields 0.
std::intptr_t DefWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

/// Cursor position in screen pixels (without a desktop, such as offscreen, the
/// last mouse position the windows' events reported), and conversion to a
/// window's client pixels (under the client mapping below).
Point GetCursorPos();
Point ScreenToClient(WindowHandle window, Point screen);

/// The client mapping of a window that shows a picture scaled into it (a
/// full-screen graphics device draws its back buffer aspect-fit and centred
/// on a desktop of another size): picture is where the back buffer of
/// backBufferWidth by backBufferHeight pixels is shown, in window pixels, and
/// a window pixel p becomes floor((p - picture.left) * backBufferWidth /
/// picture width) (likewise for y), exactly. The graphics device sets it and
/// removes it when it goes; an empty picture or back buffer removes it (the
/// default: window pixels are client pixels). False for an invalid handle.
bool SetClientMapping(WindowHandle window, Rect picture, int backBufferWidth, int backBufferHeight);
/// Where the program's own picture begins inside the mapped picture (a
/// letterboxed mode draws a 1024 by 768 picture in the middle of a 1280-wide
/// back buffer): client coordinates are taken relative to it, so they are
/// the program's picture pixels. (0, 0) is the default. False for an invalid
/// handle.
bool SetPictureOrigin(WindowHandle window, int x, int y);
/// A window pixel in client coordinates under the client mapping and the
/// picture origin. WM_MOUSEMOVE and the button messages carry these, and
/// ScreenToClient returns them; WM_MOUSEWHEEL keeps screen pixels. Positions
/// on the black borders come out below 0 or beyond the picture.
Point WindowToClient(WindowHandle window, Point windowPixel);
/// Shows or hides the system cursor over the program's windows.
void ShowSystemCursor(bool show);

// Message box flags and results, with the system's numbers.
constexpr std::uint32_t MB_OK = 0x0000;
constexpr std::uint32_t MB_OKCANCEL = 0x0001;
constexpr std::uint32_t MB_YESNO = 0x0004;
constexpr std::uint32_t MB_ICONERROR = 0x0010;
constexpr std::uint32_t MB_ICONWARNING = 0x0030;
constexpr std::uint32_t MB_ICONINFORMATION = 0x0040;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

/// Shows a modal message box (SDL's) with the buttons of MB_OK, MB_OKCANCEL or
/// MB_YESNO and the icon of the MB_ICON* flag. Without a display (or when SDL
/// cannot show it) writes "<caption>: <text>" to stderr and returns the first
/// button (IDOK, IDOK, IDYES). Otherwise the button chosen; closing the box
/// counts as its cancelling button (IDOK, IDCANCEL, IDNO).
int MessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption, std::uint32_t flags);

/// Synthetic input for tests and tools: each call queues an SDL event, so it
/// takes the same translation path as real input. Input goes to the active
/// window, or the first window when none is active; coordinates are window
/// pixels (client pixels unless a client mapping or picture origin is set).
namespace synthetic {
/// A key by virtual-key code (VK_SHIFT, VK_CONTROL and VK_MENU press the left
/// keys; modifiers stay held until released). Pressing a key that is already
/// down is an auto-repeat.
void Key(std::uint32_t virtualKey, bool down);
/// button: 1 left, 2 middle, 3 right; clicks 2 makes the press a double click.
void MouseButton(int button, bool down, int x, int y, int clicks = 1);
void MouseMove(int x, int y);
/// Positive turns the wheel away from the user; 0 turns nothing.
void Wheel(int steps);
/// Typed text, arriving as WM_CHAR per UTF-16 unit.
void Text(std::u16string_view text);
/// The first window gains or loses the input focus.
void Focus(bool gained);
/// The desktop's request to close the program's window.
void CloseRequest();
/// Called whenever PeekMessage finds nothing waiting (before the quit
/// message is considered); null removes it.
void SetIdleHook(void (*hook)(void* context), void* context);
}  // namespace synthetic

}  // namespace platform
