// The application base and the process-wide quit request.
#include "engine/core/GameApp.h"

namespace {
QuitHandlerFn g_lpQuitHandler = nullptr;
}  // namespace

CGameApp::CGameApp() : m_hWnd(nullptr), m_hInstance(nullptr), m_nAppState(kStateStarting) {}

void CGameApp::StartGame(LevelRequest*) {}

void CGameApp::UnusedSlot5() {}

void CGameApp::UnusedSlot6(std::intptr_t) {}

void SetQuitHandler(QuitHandlerFn handler) { g_lpQuitHandler = handler; }

void RequestQuit() {
    // An installed handler replaces the default entirely: no quit message is posted here in that
    // case, so the handler itself has to bring the message loop to an end.
    if (g_lpQuitHandler) {
        g_lpQuitHandler();
    } else {
        platform::PostQuitMessage(0);
    }
}
