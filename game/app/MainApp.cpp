// The game's application object: start-up, main loop, frame, window
// procedure and shutdown.
#include "game/app/MainApp.h"

#include "engine/core/CSingleton.h"
#include "engine/core/DataFolders.h"
#include "engine/core/Exception.h"
#include "engine/core/StringTable.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSpriteManager.h"
#include "engine/particles/ParticleManager.h"
#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundManager.h"
#include "engine/ui/UIManager.h"
#include "game/level/CommonSounds.h"
#include "game/level/GameUI.h"
#include "game/screens/ExtraInfoRenderer.h"
#include "game/screens/GameMenu.h"
#include "game/screens/GameScreen.h"
#include "platform/system/Format.h"
#include "platform/system/Resources.h"
#include "platform/system/Text.h"

namespace {

// Points at the one application while it lives, for the window procedure.
CMainApp* g_lpApp = nullptr;

// The level's paused state remembered when the window lost its activation.
bool g_bPausedBeforeDeactivation = false;

}  // namespace

CMainApp::CMainApp() {
    g_lpApp = this;
    SetQuitHandler(&QuitApplication);
}

CMainApp::~CMainApp() {
    // The level controller goes first; the screens point into the UI
    // manager's pages: they go before it.
    m_lpGame.reset();
    m_lpGameMenu.reset();
    SetQuitHandler(nullptr);
    if (g_lpApp == this) g_lpApp = nullptr;
}

void QuitApplication() { platform::PostQuitMessage(0); }

int CMainApp::Run(platform::InstanceHandle instance, platform::InstanceHandle /*previousInstance*/,
                  const char16_t* /*commandLine*/) {
    m_hInstance = instance;
    LoadStringResources();

    RegisterWindowClass();
    if (!CreateMainWindow()) return 0;

    InitDataFolders();
    Init();
    MainLoop();
    Shutdown();
    return 0;
}

void CMainApp::LoadStringResources() {
    platform::LoadString(IDS_TITLE, m_szTitle, 100);
    platform::LoadString(IDS_WINDOW_CLASS, m_szClassName, 100);
    platform::LoadString(IDS_LOADING, m_szLoading, 100);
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
    m_Profiles.Load();
    m_Input.LoadKeys();
    GetStringTable()->Load(m_Options.m_szLanguage);
    m_Profiles.NameSpareProfile();
    m_CharSet.Load(m_Options.m_szLanguage);

    m_lpRender = std::make_unique<CRenderer>();
    BV_ASSERT(m_lpRender != nullptr, "m_lpRender != NULL");
    m_lpSpriteManager = std::make_unique<CSpriteManager>();
    BV_ASSERT(m_lpSpriteManager != nullptr, "m_lpSpriteManager != NULL");
    // The device is always full screen; this also makes the camera and the
    // particle manager.
    m_lpRender->Init(m_hWnd, m_Options.m_nScrWidth, m_Options.m_nScrHeight, m_Options.m_nBitDepth, true);
    m_lpRender->GetDevice()->m_nClearColor = 0xFF646464u;
    // Smoothing on means linear filtering.
    m_lpRender->SetPointFiltering(!m_Options.m_bSmoothImage);
    m_lpRender->LoadCursors(u"Cursors.cif");
    m_lpRender->SetCursor(0);

    m_lpUIManager = std::make_unique<UIManager>();
    BV_ASSERT(m_lpUIManager != nullptr, "m_lpUIManager != NULL");
    m_lpSoundPlayer = std::make_unique<SoundManager>(m_hWnd);
    BV_ASSERT(m_lpSoundPlayer != nullptr, "m_lpSoundPlayer != NULL");
    m_lpMusicPlayer = std::make_unique<MusicPlayer>();
    BV_ASSERT(m_lpMusicPlayer != nullptr, "m_lpMusicPlayer != NULL");
    m_lpCommonSoundList = std::make_unique<CommonSounds>();
    BV_ASSERT(m_lpCommonSoundList != nullptr, "m_lpCommonSoundList != NULL");
    m_lpExtraRenderer = std::make_unique<ExtraInfoRenderer>();
    BV_ASSERT(m_lpExtraRenderer != nullptr, "m_lpExtraRenderer != NULL");
    LoadFonts();
    m_lpGame = std::make_unique<GameUI>();
    BV_ASSERT(m_lpGame != nullptr, "m_lpGame != NULL");
    m_lpGameMenu = std::make_unique<GameMenu>();
    BV_ASSERT(m_lpGameMenu != nullptr, "m_lpGameMenu != NULL");
    m_lpGameMenu->CreateScreens();
    m_lpGameMenu->ShowMainMenu();
    m_lpGameMenu->GetScreen(SCREEN_SPLASH)->Show(true);
    m_bInitialised = true;
}

void CMainApp::LoadFonts() {
    // The first three letters of the language file name ("eng" of "eng.lang").
    const std::u16string language(m_Options.m_szLanguage, platform::StrLen(m_Options.m_szLanguage));
    const std::u16string prefix = language.substr(0, 3);
    char16_t path[512];
    platform::CopyTruncated(path, 512, platform::Format(u"Font\\normal_%s.font", prefix));
    m_lpRender->AddFont(path, 12);
    platform::CopyTruncated(path, 512, platform::Format(u"Font\\big_%s.font", prefix));
    m_lpRender->AddFont(path, 12);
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
        m_MessageQueue.AdvanceStamp();
    }
}

void CMainApp::Update() {
    Singleton<ParticleManager>::Instance()->Update();
    m_lpSpriteManager->Update();
    m_lpUIManager->Update();
    m_lpGameMenu->Update();
    if (m_lpGame && m_nAppState == kStateLevel) m_lpGame->Update();
    m_EnvSounds.Update();
    m_lpCommonSoundList->UpdateMusic();
}

void CMainApp::Render() {
    CDevice* device = CSingleton::GetDevice();
    device->BeginFrame();
    const bool inLevel = m_lpGame && m_nAppState == kStateLevel;
    if (inLevel) m_lpGame->Draw(0);
    m_lpUIManager->Render(0);
    if (m_nAppState == kStateLevel) m_lpExtraRenderer->Draw(0);
    m_lpUIManager->Render(2);
    if (inLevel) m_lpGame->Draw(1);
    m_lpRender->DrawCursor();
    device->EndFrame();
}

void CMainApp::OnKeyDown(std::uintptr_t key) {
    if (m_lpGame && m_nAppState == kStateLevel) m_lpGame->OnChar(key);
    if ((key & 0xFF) == platform::VK_F4) platform::PostQuitMessage(0);
}

void CMainApp::StartGame(LevelRequest* request) {
    if (m_nAppState != kStateLevel) {
        m_lpGameMenu->StartGame();
        m_nAppState = kStateLevel;
    }
    if (m_lpGame && request) m_lpGame->LoadLevel(*request);
}

void CMainApp::UnusedSlot5() {}

void CMainApp::UnusedSlot6(std::intptr_t /*argument*/) {}

void CMainApp::Shutdown() {
    // The level controller goes first, then the screens, which point into
    // the UI manager's pages, then the manager.
    m_lpGame.reset();
    m_lpGameMenu.reset();
    m_lpUIManager.reset();
    if (m_lpRender) {
        m_lpRender->Shutdown();
        m_lpRender.reset();
    }
    m_lpSpriteManager.reset();
    m_lpMusicPlayer.reset();
    m_lpSoundPlayer.reset();
    m_lpCommonSoundList.reset();
    m_lpExtraRenderer.reset();
    // Nothing is saved here.
}

std::intptr_t CMainApp::HandleWindowMessage(platform::WindowHandle window, std::uint32_t message,
                                            std::uintptr_t wParam, std::intptr_t lParam) {
    using namespace platform;
    // The tutorial's filter first: a click it swallows gets the default
    // processing only, and neither the level nor the UI sees it.
    if (m_InputFilter.FilterMessage(message, wParam, lParam)) return DefWindowProc(window, message, wParam, lParam);
    std::intptr_t result = 0;
    switch (message) {
        case WM_DESTROY:
            QuitApplication();
            break;
        case WM_ACTIVATE:
            // Only once Init is complete. In a level, deactivation also
            // remembers the level's paused flag and pauses it, and
            // activation restores the remembered flag.
            if (m_bInitialised) {
                const bool active = (wParam & 0xFFFF) != 0;
                const bool inLevel = m_lpGame && m_nAppState == kStateLevel;
                m_lpCommonSoundList->SetMuted(!active);
                if (active) {
                    if (inLevel) m_lpGame->SetPaused(g_bPausedBeforeDeactivation);
                } else if (inLevel) {
                    g_bPausedBeforeDeactivation = m_lpGame->IsPaused();
                    m_lpGame->SetPaused(true);
                }
            }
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
            OfferMouse(0);
            break;
        case WM_LBUTTONUP:
            m_Input.KeyUp(Input::kLeftButton);
            OfferMouse(3);
            break;
        case WM_LBUTTONDBLCLK:
            OfferMouse(6);
            break;
        case WM_RBUTTONDOWN:
            m_Input.KeyDown(Input::kRightButton);
            OfferMouse(1);
            break;
        case WM_RBUTTONUP:
            m_Input.KeyUp(Input::kRightButton);
            OfferMouse(4);
            break;
        case WM_RBUTTONDBLCLK:
            OfferMouse(7);
            break;
        case WM_MBUTTONDOWN:
            OfferMouse(2);
            break;
        case WM_MBUTTONUP:
            OfferMouse(5);
            break;
        case WM_MBUTTONDBLCLK:
            OfferMouse(8);
            break;
        case WM_MOUSEWHEEL:
            // Away from the user (a positive delta) is 9; towards, or none, 10.
            OfferMouse(static_cast<std::int16_t>((wParam >> 16) & 0xFFFF) > 0 ? 9 : 10);
            break;
        default:
            result = DefWindowProc(window, message, wParam, lParam);
            break;
    }
    // Every message the input filter lets through goes on to the UI manager.
    if (m_lpUIManager) m_lpUIManager->HandleMessage(window, message, wParam, lParam);
    return result;
}

void CMainApp::OfferMouse(int code) {
    if (m_lpGame && m_nAppState == kStateLevel) m_lpGame->OnMouse(code);
}

std::intptr_t WndProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                      std::intptr_t lParam) {
    // The application's handling asks its input filter first.
    if (!g_lpApp) return platform::DefWindowProc(window, message, wParam, lParam);
    return g_lpApp->HandleWindowMessage(window, message, wParam, lParam);
}
