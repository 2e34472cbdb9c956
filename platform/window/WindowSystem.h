// The window layer's own state, shared by its sources: the window object
// behind a handle, the message queue's input side, and the SDL event
// translator that feeds it. Not for use outside platform/.
#pragma once

#include <cstdint>

#include "platform/window/Window.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

/// A window: its SDL window, its class's style and procedure, and the state
/// the event translation keeps per window. A destroyed window's object is
/// kept (dead) until the process ends, so that a stale handle is recognised
/// and never reused.
struct WindowObject {
    SDL_Window* m_lpSdlWindow = nullptr;
    std::uint32_t m_nSdlId = 0;
    std::uint32_t m_nClassStyle = 0;
    WindowProc m_lpProc = nullptr;
    bool m_bAlive = true;
    bool m_bDestroying = false;
    bool m_bActive = false;        ///< activation as last reported by WM_ACTIVATE
    bool m_bPaintPending = false;  ///< a WM_PAINT waits in the queue
    std::uint64_t m_nExposures = 0;  ///< times SDL reported the window exposed (its picture must be shown again)
    std::int32_t m_nReportedWidth = -1;  ///< client size last reported by WM_SIZE
    std::int32_t m_nReportedHeight = -1;
    std::uint32_t m_nReportedSizeKind = 0xFFFFFFFFu;
};

namespace windowsystem {

/// Initialises SDL's video (and events) once; false when that fails.
bool EnsureVideo();
/// True when SDL runs without a display (the "offscreen" or "dummy" driver).
bool IsHeadless();

/// The live window behind an SDL window id, or null.
WindowHandle FindBySdlId(std::uint32_t sdlId);
/// The first live window in creation order, or null.
WindowHandle FirstWindow();
/// The window with the activation, or null.
WindowHandle ActiveWindow();

/// Appends a translated input message.
void QueueInput(const Message& message);

/// Turns one SDL event into messages appended to the input queue.
void TranslateEvent(const SDL_Event& event);
/// Forgets the translator's state about a window that is being destroyed.
void ForgetWindow(WindowHandle window);
/// The last mouse position seen in events: the window and its client point.
bool LastMousePosition(WindowHandle& window, Point& client);

}  // namespace windowsystem

}  // namespace platform
