// Window classes, windows and the process's message queue on SDL2: posted and
// thread messages first, then input translated from SDL events, then the
// quit message once nothing else waits; the default window procedure; the
// cursor position.
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/system/Text.h"
#include "platform/window/WindowSystem.h"

namespace platform {

namespace {

// Handles are plain pointers to the objects owned here. Since a dead object is kept, its address
// can't be given to a later window, and an old handle can't come to mean a new one.
struct WindowRegistry {
    std::vector<WindowClass> m_classes;
    /// Every window ever created, in creation order; destroyed ones stay, dead.
    std::vector<std::unique_ptr<WindowObject>> m_windows;
};

/// A window's client mapping and picture origin (see SetClientMapping).
struct ClientMapping {
    // True only while the picture and the back buffer both have a positive size; WindowToClient
    // divides by the picture's size and relies on this.
    bool m_bScaled = false;
    Rect m_Picture;
    int m_nBackBufferWidth = 0;
    int m_nBackBufferHeight = 0;
    int m_nPictureX = 0;
    int m_nPictureY = 0;
};

// A window without an entry has window pixels and client pixels that are the same. DestroyWindow
// removes the entry.
std::map<WindowHandle, ClientMapping>& Mappings() {
    static std::map<WindowHandle, ClientMapping> mappings;
    return mappings;
}

struct MessageQueue {
    std::deque<Message> m_posted;  ///< posted and thread messages
    std::deque<Message> m_input;   ///< messages translated from SDL events
    bool m_bQuitRequested = false;
    int m_nQuitCode = 0;
    void (*m_lpIdleHook)(void*) = nullptr;
    void* m_lpIdleContext = nullptr;
    // Set while the hook runs, so a hook that itself calls PeekMessage isn't entered a second
    // time.
    bool m_bInIdleHook = false;
};

WindowRegistry& Registry() {
    static WindowRegistry registry;
    return registry;
}

MessageQueue& Queue() {
    static MessageQueue queue;
    return queue;
}

// Names compare without regard to case. The pointer leads into the class vector and holds only
// until the next RegisterWindowClass, which may move the elements.
const WindowClass* FindClass(std::u16string_view name) {
    for (const WindowClass& windowClass : Registry().m_classes) {
        if (EqualsNoCase(windowClass.name, name)) {
            return &windowClass;
        }
    }
    return nullptr;
}

// The handle is compared and not dereferenced until it is found in the registry, so a null, stale
// or foreign pointer simply gives false.
bool IsLive(WindowHandle window) {
    if (window == nullptr) {
        return false;
    }
    for (const auto& object : Registry().m_windows) {
        if (object.get() == window) {
            return object->m_bAlive;
        }
    }
    return false;
}

// Thread messages carry a null window and therefore stay in the queue when a window's messages are
// removed.
void PurgeWindowMessages(std::deque<Message>& queue, WindowHandle window) {
    queue.erase(std::remove_if(queue.begin(), queue.end(), [window](const Message& m) { return m.window == window; }),
                queue.end());
}

bool TakeFront(std::deque<Message>& queue, Message& out, bool remove) {
    if (queue.empty()) {
        return false;
    }
    out = queue.front();
    if (remove) {
        queue.pop_front();
        // Taking a WM_PAINT out clears the window's pending mark; a peek that leaves the message
        // in the queue leaves the mark too.
        if (out.message == WM_PAINT && IsLive(out.window)) {
            out.window->m_bPaintPending = false;
        }
    }
    return true;
}

void PumpInput() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return;
    }
    SDL_PumpEvents();
    SDL_Event event;
    // Events are fetched one by one until SDL has none left, so those added while an earlier one
    // is translated are handled in the same call.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        windowsystem::TranslateEvent(event);
    }
}

// SDL's events are collected only when no posted message waits, which is what puts posted messages
// ahead of input. It runs twice in PeekMessage, before and after the idle hook.
bool TakeWaiting(Message& out, bool remove) {
    MessageQueue& queue = Queue();
    if (TakeFront(queue.m_posted, out, remove)) {
        return true;
    }
    PumpInput();
    return TakeFront(queue.m_input, out, remove);
}

bool IsDriver(const char* driver, const char* name) {
    return driver != nullptr && EqualsNoCaseAscii(driver, name);
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared with the other sources of the window layer.

namespace windowsystem {

// Success is asked of SDL on each call, but a failed start is remembered for the rest of the
// process and not tried again.
bool EnsureVideo() {
    static bool failed = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    if (failed) {
        return false;
    }
    // A closed window is reported as WM_CLOSE only, not a second time as SDL_QUIT.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failed = true;
        return false;
    }
    // Hold the OpenGL library for the life of the process: SDL unloads it when
    // its last OpenGL window goes, and reloading it for every window would
    // cost time and strand what the driver allocated. Where there is no
    // OpenGL (the dummy driver) windows are made without it.
    SDL_GL_LoadLibrary(nullptr);
    return true;
}

bool IsHeadless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Before video is started SDL has no current driver, so the environment variable shows what
    // was requested. With neither present the answer is false.
    if (driver == nullptr) {
        driver = std::getenv("SDL_VIDEODRIVER");
    }
    return IsDriver(driver, "offscreen") || IsDriver(driver, "dummy");
}

// 0 is SDL's invalid window id. The search doesn't look at m_bAlive, so a caller that needs a
// living window has to check the result with IsWindow.
WindowHandle FindBySdlId(std::uint32_t sdlId) {
    if (sdlId == 0) {
        return nullptr;
    }
    for (const auto& object : Registry().m_windows) {
        if (object->m_nSdlId == sdlId) {
            return object.get();
        }
    }
    return nullptr;
}

WindowHandle FirstWindow() {
    for (const auto& object : Registry().m_windows) {
        if (object->m_bAlive) {
            return object.get();
        }
    }
    return nullptr;
}

WindowHandle ActiveWindow() {
    for (const auto& object : Registry().m_windows) {
        if (object->m_bAlive && object->m_bActive) {
            return object.get();
        }
    }
    return nullptr;
}

// The window isn't checked here. DestroyWindow purges what is queued for it, and a message queued
// later for a dead window ends in SendMessage, which returns 0.
void QueueInput(const Message& message) { Queue().m_input.push_back(message); }

}  // namespace windowsystem

// ---------------------------------------------------------------------------
// Classes and windows.

bool RegisterWindowClass(const WindowClass& windowClass) {
    // A class needs a procedure and a name, and a name that differs from a registered one only in
    // case counts as a duplicate.
    if (windowClass.proc == nullptr || windowClass.name.empty() || FindClass(windowClass.name) != nullptr) {
        return false;
    }
    Registry().m_classes.push_back(windowClass);
    return true;
}

WindowHandle CreateWindow(std::u16string_view className, std::u16string_view title, std::uint32_t style, int x,
                          int y, int width, int height) {
    const WindowClass* windowClass = FindClass(className);
    if (windowClass == nullptr || !windowsystem::EnsureVideo()) {
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | ((style & WS_VISIBLE) != 0 ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if ((style & WS_POPUP) != 0) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    // A zero or negative size becomes 1, and the clamped size is also the one recorded as reported
    // below.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const std::string utf8Title = ToUtf8(title);
    SDL_Window* sdlWindow = SDL_CreateWindow(utf8Title.c_str(), x, y, width, height, flags);
    if (sdlWindow == nullptr) {
        // Without OpenGL on this driver the window is still useful for messages.
        sdlWindow = SDL_CreateWindow(utf8Title.c_str(), x, y, width, height, flags & ~Uint32{SDL_WINDOW_OPENGL});
    }
    if (sdlWindow == nullptr) {
        return nullptr;
    }
    auto object = std::make_unique<WindowObject>();
    object->m_lpSdlWindow = sdlWindow;
    object->m_nSdlId = SDL_GetWindowID(sdlWindow);
    // Style and procedure are copied before WM_CREATE is sent, because the procedure may register
    // another class and so invalidate windowClass.
    object->m_nClassStyle = windowClass->style;
    object->m_lpProc = windowClass->proc;
    object->m_nReportedWidth = width;
    object->m_nReportedHeight = height;
    object->m_nReportedSizeKind = SIZE_RESTORED;
    WindowHandle window = object.get();
    // The window is registered before WM_CREATE so that the procedure can already use its handle:
    // IsLive and every call built on it look in the registry. Moving the unique_ptr doesn't move
    // the object, so the raw pointer taken above stays valid.
    Registry().m_windows.push_back(std::move(object));
    SDL_StartTextInput();

    // A result of -1 refuses the window. It is then taken down through DestroyWindow, so the
    // procedure still receives WM_DESTROY.
    if (window->m_lpProc(window, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    // The procedure may have destroyed its window during WM_CREATE without returning -1; the
    // caller then gets null and not a dead handle.
    return IsLive(window) ? window : nullptr;
}

// The result is whether the window was visible before the call, not whether the call worked; a
// dead window also gives false.
bool ShowWindow(WindowHandle window, int command) {
    if (!IsLive(window)) {
        return false;
    }
    const Uint32 flags = SDL_GetWindowFlags(window->m_lpSdlWindow);
    const bool wasVisible = (flags & SDL_WINDOW_SHOWN) != 0;
    if (command == SW_HIDE) {
        SDL_HideWindow(window->m_lpSdlWindow);
    } else {
        SDL_ShowWindow(window->m_lpSdlWindow);
        // The flags were read before the window was shown. SW_SHOWNORMAL also undoes minimizing or
        // maximizing, while the other show commands leave that state alone.
        if (command == SW_SHOWNORMAL && (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) {
            SDL_RestoreWindow(window->m_lpSdlWindow);
        }
    }
    return wasVisible;
}

bool UpdateWindow(WindowHandle window) {
    if (!IsLive(window)) {
        return false;
    }
    if ((SDL_GetWindowFlags(window->m_lpSdlWindow) & SDL_WINDOW_SHOWN) != 0) {
        std::deque<Message>& input = Queue().m_input;
        // The paint sent below replaces those waiting in the input queue, so the window isn't
        // painted twice. A hidden window skips this and keeps its queued paint. Unlike
        // UpdateInvalidWindow, the paint is sent whether or not a region is invalid.
        input.erase(std::remove_if(input.begin(), input.end(),
                                   [window](const Message& m) { return m.window == window && m.message == WM_PAINT; }),
                    input.end());
        window->m_bPaintPending = false;
        SendMessage(window, WM_PAINT, 0, 0);
    }
    return true;
}

bool DestroyWindow(WindowHandle window) {
    if (!IsLive(window) || window->m_bDestroying) {
        return false;
    }
    // Guards against a second DestroyWindow from within WM_DESTROY. The window still counts as
    // live while that message is handled, so the procedure can use its handle and native window
    // for cleanup.
    window->m_bDestroying = true;
    window->m_lpProc(window, WM_DESTROY, 0, 0);
    window->m_bAlive = false;
    window->m_bActive = false;
    window->m_bPaintPending = false;
    SDL_DestroyWindow(window->m_lpSdlWindow);
    window->m_lpSdlWindow = nullptr;
    Mappings().erase(window);
    // Purging comes after WM_DESTROY so that messages the procedure posted to its own window go as
    // well. A PostQuitMessage made there survives, being a flag and not a queue entry.
    PurgeWindowMessages(Queue().m_posted, window);
    PurgeWindowMessages(Queue().m_input, window);
    windowsystem::ForgetWindow(window);
    return true;
}

bool IsWindow(WindowHandle window) { return IsLive(window); }

bool SetWindowTitle(WindowHandle window, std::u16string_view title) {
    if (!IsLive(window)) {
        return false;
    }
    SDL_SetWindowTitle(window->m_lpSdlWindow, ToUtf8(title).c_str());
    return true;
}

bool SetWindowPlacement(WindowHandle window, int x, int y, int width, int height, bool popup) {
    if (!IsLive(window)) {
        return false;
    }
    SDL_SetWindowBordered(window->m_lpSdlWindow, popup ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowSize(window->m_lpSdlWindow, std::max(width, 1), std::max(height, 1));
    SDL_SetWindowPosition(window->m_lpSdlWindow, x, y);
    return true;
}

// This is SDL's window size, without the mapping set by SetClientMapping, so it can differ from
// the range WindowToClient returns.
Rect GetClientRect(WindowHandle window) {
    Rect rect;
    if (IsLive(window)) {
        SDL_GetWindowSize(window->m_lpSdlWindow, &rect.right, &rect.bottom);
    }
    return rect;
}

void* GetNativeWindow(WindowHandle window) { return IsLive(window) ? window->m_lpSdlWindow : nullptr; }

Rect GetWorkArea() {
    SDL_Rect bounds;
    // Only the first display is asked. Position and size become exclusive edges: y 40 with height
    // 1040 gives bottom 1080. Without video or with empty bounds, a fixed 1024 by 768 area is
    // returned.
    if (windowsystem::EnsureVideo() && SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
        return Rect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    }
    return Rect{0, 0, 1024, 768};
}

WindowHandle GetActiveWindow() { return windowsystem::ActiveWindow(); }

// ---------------------------------------------------------------------------
// The queue.

bool PeekMessage(Message& out, bool remove) {
    MessageQueue& queue = Queue();
    if (TakeWaiting(out, remove)) {
        return true;
    }
    // The hook runs only when both queues are empty, and the queues are then looked at once more,
    // so a message it produces is returned by this same call.
    if (queue.m_lpIdleHook != nullptr && !queue.m_bInIdleHook) {
        queue.m_bInIdleHook = true;
        queue.m_lpIdleHook(queue.m_lpIdleContext);
        queue.m_bInIdleHook = false;
        if (TakeWaiting(out, remove)) {
            return true;
        }
    }
    if (queue.m_bQuitRequested) {
        // Widening through intptr_t keeps the sign, so an exit code of -1 is read back as -1 when
        // wParam is cast to int. Without remove, the request stays set and the next peek can
        // report it again.
        out = Message{nullptr, WM_QUIT, static_cast<std::uintptr_t>(static_cast<std::intptr_t>(queue.m_nQuitCode)), 0};
        if (remove) {
            queue.m_bQuitRequested = false;
        }
        return true;
    }
    return false;
}

// For these four keys the character has the same number as the virtual key, such as 13 for
// VK_RETURN. Any other key returns false and produces no WM_CHAR here.
bool TranslateMessage(const Message& message) {
    if (message.message != WM_KEYDOWN) {
        return false;
    }
    std::uintptr_t character = 0;
    switch (message.wParam) {
    case VK_BACK: character = 8; break;
    case VK_TAB: character = 9; break;
    case VK_RETURN: character = 13; break;
    case VK_ESCAPE: character = 27; break;
    default: return false;
    }
    // The character is the very next message, ahead of anything already posted.
    Queue().m_posted.push_front(Message{message.window, WM_CHAR, character, 1});
    return true;
}

// A thread message has a null window and so reaches no procedure; the message loop has to handle
// it before dispatching.
std::intptr_t DispatchMessage(const Message& message) {
    return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

// Calls the procedure directly, ahead of everything queued, and returns its result. A result of 0
// may also mean that the window is dead.
std::intptr_t SendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (!IsLive(window)) {
        return 0;
    }
    return window->m_lpProc(window, message, wParam, lParam);
}

bool PostMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    // Null is accepted and makes a thread message; only a non-null handle that isn't live is
    // refused.
    if (window != nullptr && !IsLive(window)) {
        return false;
    }
    Queue().m_posted.push_back(Message{window, message, wParam, lParam});
    return true;
}

bool PostThreadMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return PostMessage(nullptr, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    MessageQueue& queue = Queue();
    // There is one request, not a queue of them: a second call before WM_QUIT is taken just
    // replaces the exit code.
    queue.m_bQuitRequested = true;
    queue.m_nQuitCode = exitCode;
}

std::intptr_t DefWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (HiWord(static_cast<std::uintptr_t>(lParam)) & KF_ALTDOWN) != 0) {
            // Goes through the window's own procedure and not straight to DestroyWindow, so a
            // window that handles WM_CLOSE itself can ask first or stay open.
            SendMessage(window, WM_CLOSE, 0, 0);
        }
        return 0;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------
// The cursor.

Point GetCursorPos() {
    Point screen;
    if (!windowsystem::EnsureVideo()) {
        return screen;
    }
    // Only X11 knows where the pointer is outside our windows; elsewhere (and
    // for synthetic input, which SDL's own mouse state never sees) the last
    // position reported in the window's events is the cursor.
    if (IsDriver(SDL_GetCurrentVideoDriver(), "x11")) {
        SDL_GetGlobalMouseState(&screen.x, &screen.y);
        return screen;
    }
    WindowHandle window = nullptr;
    Point client;
    // The remembered position is relative to the window, so the window's place is added: (20, 30)
    // in a window at (100, 50) gives (120, 80). With no position or a dead window, the default
    // point is returned.
    if (windowsystem::LastMousePosition(window, client) && IsLive(window)) {
        int left = 0;
        int top = 0;
        SDL_GetWindowPosition(window->m_lpSdlWindow, &left, &top);
        screen.x = left + client.x;
        screen.y = top + client.y;
    }
    return screen;
}

Point ScreenToClient(WindowHandle window, Point screen) {
    if (!IsLive(window)) {
        return screen;
    }
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(window->m_lpSdlWindow, &left, &top);
    // The result includes the window's scaling and picture origin, so it is in client pixels as
    // WindowToClient defines them. For a dead window the screen point comes back unchanged.
    return WindowToClient(window, Point{screen.x - left, screen.y - top});
}

bool SetClientMapping(WindowHandle window, Rect picture, int backBufferWidth, int backBufferHeight) {
    if (!IsLive(window)) {
        return false;
    }
    ClientMapping& mapping = Mappings()[window];
    // An empty picture or back buffer switches scaling off, which keeps a zero divisor out of
    // WindowToClient. A picture origin set earlier is kept.
    mapping.m_bScaled = picture.right > picture.left && picture.bottom > picture.top && backBufferWidth > 0 &&
                        backBufferHeight > 0;
    mapping.m_Picture = picture;
    mapping.m_nBackBufferWidth = backBufferWidth;
    mapping.m_nBackBufferHeight = backBufferHeight;
    return true;
}

bool SetPictureOrigin(WindowHandle window, int x, int y) {
    if (!IsLive(window)) {
        return false;
    }
    // May be called before or after SetClientMapping, since either call creates the entry and
    // neither touches the other's fields.
    ClientMapping& mapping = Mappings()[window];
    mapping.m_nPictureX = x;
    mapping.m_nPictureY = y;
    return true;
}

Point WindowToClient(WindowHandle window, Point windowPixel) {
    const auto found = Mappings().find(window);
    if (found == Mappings().end()) {
        return windowPixel;
    }
    // Scaling comes first and the origin is subtracted afterwards, so the origin is in back-buffer
    // pixels. With a picture from 160 to 1760, a back buffer 800 wide and an origin of 50, x = 560
    // becomes 400 * 800 / 1600 = 200, then 150.
    const ClientMapping& m = found->second;
    // floor(value * size / shown) in whole numbers, for positions on the borders (negative) too.
    const auto map = [](std::int64_t value, std::int64_t start, std::int64_t shown, std::int64_t size) {
        const std::int64_t scaled = (value - start) * size;
        const std::int64_t quotient = scaled / shown;
        // C++ division rounds towards zero, so a negative value with a remainder needs one less.
        // With that picture, x = 159 gives -800 / 1600 = 0 and is corrected to -1; otherwise the
        // border pixel would count as the picture's first column.
        return quotient - ((scaled % shown != 0 && scaled < 0) ? 1 : 0);
    };
    Point client = windowPixel;
    if (m.m_bScaled) {
        client.x = static_cast<std::int32_t>(
            map(windowPixel.x, m.m_Picture.left, m.m_Picture.right - m.m_Picture.left, m.m_nBackBufferWidth));
        client.y = static_cast<std::int32_t>(
            map(windowPixel.y, m.m_Picture.top, m.m_Picture.bottom - m.m_Picture.top, m.m_nBackBufferHeight));
    }
    return Point{client.x - m.m_nPictureX, client.y - m.m_nPictureY};
}

void ShowSystemCursor(bool show) {
    // Sets the state outright: SDL keeps no show count, so repeated calls to hide need only one
    // call to show.
    if (windowsystem::EnsureVideo()) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

// ---------------------------------------------------------------------------

void synthetic::SetIdleHook(void (*hook)(void* context), void* context) {
    MessageQueue& queue = Queue();
    queue.m_lpIdleHook = hook;
    // The context is kept as a bare pointer and must stay valid until the hook is replaced or
    // removed; a null hook removes it and drops the context too.
    queue.m_lpIdleContext = hook != nullptr ? context : nullptr;
}

}  // namespace platform
