// The engine's application base: the one object that owns the game window and
// runs the message loop, reached through Singleton<CGameApp>; and the
// process-wide quit request the engine uses to end the program.
#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "platform/window/Window.h"

struct LevelRequest;

/// The application base. Exactly one object per process (a static global of
/// the derived class); a second one fails with the one-instance error. The
/// virtual operations keep this slot order: MainLoop, OnKeyDown, Update,
/// Render, StartGame, two empty operations, Run. There is no virtual
/// destructor: the object is never deleted through this class (the destructor
/// is protected), so the derived class should be final.
class CGameApp : public Singleton<CGameApp> {
public:
    /// Application states kept in m_nAppState.
    static constexpr std::int32_t kStateStarting = 0;
    static constexpr std::int32_t kStateMenus = 1;
    static constexpr std::int32_t kStateLevel = 2;

    /// Registers the object; window and instance null, state 0.
    CGameApp();

    /// Runs the message loop with a frame whenever no message waits. Returns
    /// false when the quit message is taken, true when the modal-end thread
    /// message 1034 (WM_USER + 10) is taken. A modal dialog re-enters it.
    virtual bool MainLoop() = 0;
    /// A key went down (virtual-key code).
    virtual void OnKeyDown(std::uintptr_t key) = 0;
    /// One frame's update.
    virtual void Update() = 0;
    /// One frame's drawing.
    virtual void Render() = 0;
    /// Begins the requested level. The base does nothing.
    virtual void StartGame(LevelRequest* request);
    /// Does nothing; nothing calls it.
    virtual void UnusedSlot5();
    /// Does nothing; nothing calls it.
    virtual void UnusedSlot6(std::intptr_t argument);
    /// The whole life of the application: start-up, main loop, shutdown.
    virtual int Run(platform::InstanceHandle instance, platform::InstanceHandle previousInstance,
                    const char16_t* commandLine) = 0;

    /// The game window; null until the application creates it.
    platform::WindowHandle m_hWnd;
    /// The module instance; null until Run stores it.
    platform::InstanceHandle m_hInstance;
    /// 0 while starting, 1 in the menus, 2 while a level is played; read and
    /// written directly by its users.
    std::int32_t m_nAppState;

protected:
    /// Clears the registration.
    ~CGameApp() = default;
};

/// A handler that ends the application (the game's QuitApplication).
using QuitHandlerFn = void (*)();
/// Installs the handler RequestQuit calls; null restores the default, which
/// posts the quit message with exit code 0.
void SetQuitHandler(QuitHandlerFn handler);
/// Asks the application to quit through the installed handler.
void RequestQuit();
