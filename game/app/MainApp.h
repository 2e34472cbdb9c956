// The game's application object: its window, the start-up sequence that
// creates every subsystem in a fixed order, the message loop that runs one
// frame whenever no message waits, the frame's update and render orders, the
// window procedure that routes input, and the shutdown.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/GameApp.h"
#include "engine/core/Input.h"
#include "engine/core/SystemOptions.h"
#include "engine/graphics/CharSet.h"
#include "game/level/EnvSounds.h"
#include "game/level/InputFilter.h"
#include "game/level/MessageQueue.h"
#include "game/level/PlayerProfiles.h"
#include "platform/window/Window.h"

class CRenderer;
class CSpriteManager;
class CommonSounds;
class ExtraInfoRenderer;
class GameMenu;
class GameUI;
class MusicPlayer;
class SoundManager;
class UIManager;

/// String resources of the program.
constexpr std::uint32_t IDS_TITLE = 103;
constexpr std::uint32_t IDS_LOADING = 104;
constexpr std::uint32_t IDS_DATA_FOLDER = 105;
constexpr std::uint32_t IDI_PROGRAM = 108;
constexpr std::uint32_t IDS_WINDOW_CLASS = 109;

/// The size of the start-up window before the device takes it over.
constexpr int kStartWindowWidth = 350;
constexpr int kStartWindowHeight = 250;

/// The thread message that ends a modal dialog's run of the main loop.
constexpr std::uint32_t kModalEndMessage = platform::WM_USER + 10;

class CMainApp final : public CGameApp {
public:
    /// Constructs the value members in order (each registers itself).
    CMainApp();
    /// Destroys what Init created and Shutdown left (the screen container
    /// when the program stops before Shutdown), then the value members.
    ~CMainApp();

    bool MainLoop() override;
    void OnKeyDown(std::uintptr_t key) override;
    void Update() override;
    void Render() override;
    void StartGame(LevelRequest* request) override;
    void UnusedSlot5() override;
    void UnusedSlot6(std::intptr_t argument) override;
    int Run(platform::InstanceHandle instance, platform::InstanceHandle previousInstance,
            const char16_t* commandLine) override;

    /// Loads the title, the window class name and the loading text from the
    /// program's string resources (100 characters each).
    void LoadStringResources();
    /// Registers the game window's class; the result is not examined.
    bool RegisterWindowClass();
    /// Creates, shows and paints the centred start-up window.
    bool CreateMainWindow();
    /// Creates every subsystem object, in order.
    void Init();
    /// Destroys what Init created, in order.
    void Shutdown();
    /// Adds the language's normal and big font.
    void LoadFonts();

    /// The window procedure's handling of one message (see WndProc).
    std::intptr_t HandleWindowMessage(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                      std::intptr_t lParam);

    /// Offers a mouse code to the level controller while a level is played.
    void OfferMouse(int code);

    /// Whether the last step of Init has run.
    bool IsInitialised() const { return m_bInitialised; }
    SystemOptions& Options() { return m_Options; }
    Input& InputState() { return m_Input; }
    CRenderer* Renderer() const { return m_lpRender.get(); }
    GameMenu* Menu() const { return m_lpGameMenu.get(); }
    GameUI* Game() const { return m_lpGame.get(); }
    PlayerProfiles& Profiles() { return m_Profiles; }
    CMessageQueue& MessageQueue() { return m_MessageQueue; }
    InputFilter& Filter() { return m_InputFilter; }

private:
    char16_t m_szTitle[100] = {};
    char16_t m_szLoading[100] = {};
    char16_t m_szClassName[100] = {};
    SystemOptions m_Options;
    Input m_Input;
    std::unique_ptr<CRenderer> m_lpRender;
    std::unique_ptr<GameUI> m_lpGame;
    std::unique_ptr<GameMenu> m_lpGameMenu;
    std::unique_ptr<UIManager> m_lpUIManager;
    std::unique_ptr<CSpriteManager> m_lpSpriteManager;
    std::unique_ptr<MusicPlayer> m_lpMusicPlayer;
    std::unique_ptr<SoundManager> m_lpSoundPlayer;
    std::unique_ptr<CommonSounds> m_lpCommonSoundList;
    CharSet m_CharSet;
    std::unique_ptr<ExtraInfoRenderer> m_lpExtraRenderer;
    CMessageQueue m_MessageQueue;  ///< the tutorial's events, stamped once per loop pass
    InputFilter m_InputFilter;     ///< asked first about every window message
    EnvSounds m_EnvSounds;
    PlayerProfiles m_Profiles;
    bool m_bInitialised = false;
};

/// The game window's procedure.
std::intptr_t WndProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                      std::intptr_t lParam);

/// Posts the quit message with exit code 0.
void QuitApplication();

/// The program entry: makes the program's folder current, runs the
/// application and writes the error log when an exception escapes. Returns 0,
/// or 1 after an exception.
int wWinMain(platform::InstanceHandle instance, platform::InstanceHandle previousInstance,
             const char16_t* commandLine, int showCommand);
