// The game's application object: start-up, main loop, frame, window
// procedure and shutdown.
#include "game/app/MainApp.h"

#include "engine/core/DataFolders.h"
#include "engine/core/StringTable.h"
#include "platform/Resources.h"

namespace {

// Points at the one application while it lives, for the window procedure.
CMainApp* g_lpApp = nullptr;

}  // namespace

CMainApp::CMainApp() {
    g_lpApp = this;
    SetQuitHandler(&QuitApplication);
}

CMainApp::~CMainApp() {
    SetQuitHandler(nullptr);
    if (g_lpApp == this) g_lpApp = nullptr;
}

void QuitApplication() { platform::PostQuitMessage(0); }

int CMainApp::Run(platform::InstanceHandle instance, platform::InstanceHandle /*previousInstance*/,
                  const char16_t* /*commandLine*/) {
    m_hInstance = instance;
    platform::LoadString(IDS_TITLE, m_szTitle, 100);
    platform::LoadString(IDS_WINDOW_CLASS, m_szClassName, 100);
    platform::LoadString(IDS_LOADING, m_szLoading, 100);

    RegisterWindowClass();
    if (!CreateMainWindow()) return 0;

    InitDataFolders();
    Init();
    MainLoop();
    Shutdown();
    return 0;
}

bool CMainApp::RegisterWindowClass() {
    platform::WindowClass windowClass;
    windowClass.style = platform::CS_HREDRAW | platform::CS_VREDRAW | platform::CS_DBLCLKS;
    windowClass.proc = &WndProc;
    windowClass.iconId = static_cast<int>(IDI_PROGRAM);
    windowClass.name = m_szClassName;
    return platform::RegisterWindowClass(windowClass);
}

bool CMainApp::CreateMainWindow() {
    const platform::Rect work = platform::GetWorkArea();
    const int x = (work.right - kStartWindowWidth) / 2;
    const int y = (work.bottom - kStartWindowHeight) / 2;
    m_hWnd = platform::CreateWindow(m_szClassName, m_szTitle, platform::WS_POPUP | platform::WS_VISIBLE, x, y,
                                    kStartWindowWidth, kStartWindowHeight);
    if (!m_hWnd) return false;
    platform::ShowWindow(m_hWnd, platform::SW_SHOWNORMAL);
    platform::UpdateWindow(m_hWnd);
    return true;
}

void CMainApp::Init() {
    // Settings first: they name the language file, and make sure one exists.
    m_Options.Load();
    // Player profiles are loaded here once they exist.
    m_Input.LoadKeys();
    GetStringTable()->Load(m_Options.m_szLanguage);
    // Then, in order: the glyph list; the renderer and sprite manager; the
    // device (always full screen), camera and particle manager; image
    // smoothing; the cursors; the UI manager; the sound manager; the music
    // player; the game's sound list; the extra-information renderer; the
    // fonts (LoadFonts); the level controller; the screen container with all
    // its screens, the main menu and over it the splash screen.
    m_bInitialised = true;
}

void CMainApp::LoadFonts() {
    // The language's two fonts arrive with the renderer.
}

bool CMainApp::MainLoop() {
    for (;;) {
        platform::Message msg;
        if (platform::PeekMessage(msg)) {
            if (msg.message == platform::WM_QUIT) return false;
            if (msg.message == kModalEndMessage) return true;
            platform::TranslateMessage(msg);
            platform::DispatchMessage(msg);
        } else {
            Update();
            Render();
        }
        // The tutorial's event queue advances its stamp here once it exists.
    }
}

void CMainApp::Update() {
    // The frame's update order: particles, sprites, the UI manager, the
    // visible screens, the level controller (in a level), ambient sound and
    // the music keep-alive. None of them exists yet.
}

void CMainApp::Render() {
    // The frame's drawing order: begin the frame, the shop layer (in a
    // level), UI layers 0 and 2, the tutorial layer (in a level), the cursor,
    // end the frame and present. The device and renderer come later.
}

void CMainApp::OnKeyDown(std::uintptr_t key) {
    // In a level the key also goes to the level controller's typed codes.
    if ((key & 0xFF) == platform::VK_F4) platform::PostQuitMessage(0);
}

void CMainApp::StartGame(LevelRequest* /*request*/) {
    // Starting a level needs the screen container and the level controller.
    if (m_nAppState != kStateLevel) m_nAppState = kStateLevel;
}

void CMainApp::UnusedSlot5() {}

void CMainApp::UnusedSlot6(std::intptr_t /*argument*/) {}

void CMainApp::Shutdown() {
    // Destroyed in this order once they exist: the level controller, the UI
    // manager, the renderer (after its Shutdown), the sprite manager, the
    // music player, the sound manager, the game's sound list and the
    // extra-information renderer. Nothing is saved here.
}

std::intptr_t CMainApp::HandleWindowMessage(platform::WindowHandle window, std::uint32_t message,
                                            std::uintptr_t wParam, std::intptr_t lParam) {
    using namespace platform;
    std::intptr_t result = 0;
    switch (message) {
        case WM_DESTROY:
            QuitApplication();
            break;
        case WM_ACTIVATE:
            // Muting the sound and pausing a running level on deactivation
            // (and undoing both on activation) happen here once the sound list
            // and the level controller exist; only after Init in any case.
            break;
        case WM_CHAR:
            break;
        case WM_KEYDOWN:
            OnKeyDown(wParam);
            m_Input.KeyDown(static_cast<int>(wParam));
            break;
        case WM_KEYUP:
            m_Input.KeyUp(static_cast<int>(wParam));
            break;
        case WM_LBUTTONDOWN:
            m_Input.KeyDown(Input::kLeftButton);
            break;
        case WM_LBUTTONUP:
            m_Input.KeyUp(Input::kLeftButton);
            break;
        case WM_RBUTTONDOWN:
            m_Input.KeyDown(Input::kRightButton);
            break;
        case WM_RBUTTONUP:
            m_Input.KeyUp(Input::kRightButton);
            break;
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
        case WM_MOUSEWHEEL:
            // These reach the level controller's mouse handling in a level.
            break;
        default:
            result = DefWindowProc(window, message, wParam, lParam);
            break;
    }
    // Every message the input filter lets through goes on to the UI manager
    // here once it exists.
    return result;
}

std::intptr_t WndProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                      std::intptr_t lParam) {
    // The input filter sees every message first once the tutorial exists.
    if (!g_lpApp) return platform::DefWindowProc(window, message, wParam, lParam);
    return g_lpApp->HandleWindowMessage(window, message, wParam, lParam);
}
