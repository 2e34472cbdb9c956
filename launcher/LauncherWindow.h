// The launcher program's shell: its resources, the window class and the
// borderless 640 by 480 window centred on the work area, the window procedure
// and the message loop with its accelerator table.
#pragma once

#include <cstdint>
#include <span>

#include "platform/window/MessageLoop.h"
#include "platform/window/Window.h"

// Resource numbers.
constexpr std::uint32_t IDS_LAUNCHER_TITLE = 103;  ///< the window's initial title
constexpr std::uint32_t IDS_LAUNCHER_CLASS = 109;  ///< the window class name
constexpr int IDI_LAUNCHER = 107;                  ///< the window's icon
constexpr int IDC_LAUNCHER_ACCELERATORS = 109;     ///< the accelerator table
constexpr std::uint16_t IDM_LAUNCHER_ABOUT = 104;  ///< Alt+? and Alt+/ (passed to the default procedure)
constexpr std::uint16_t IDM_LAUNCHER_EXIT = 105;   ///< destroys the window

constexpr int kLauncherWidth = 640;
constexpr int kLauncherHeight = 480;

/// Registers the launcher's string table (103, 109).
void RegisterLauncherResources();
/// The accelerator table 109.
std::span<const platform::Accelerator> GetLauncherAccelerators();

/// Registers the window class named by string 109 (redraw on resize, the
/// launcher's procedure, icon 107). False when it cannot be registered (for
/// instance because it already is).
bool RegisterLauncherClass(platform::InstanceHandle instance);
/// Creates the window centred on the work area and the launcher, reads
/// console.ini, shows the window with showCommand and paints it. False when
/// the window cannot be created.
bool InitInstance(platform::InstanceHandle instance, int showCommand);
/// The launcher window's procedure: the panel's mouse handling first (and
/// then a language switch a "Lang" button asked for), then WM_DESTROY quits,
/// WM_PAINT paints, WM_COMMAND 105 destroys the window, and everything else
/// goes to the default procedure.
std::intptr_t LauncherWndProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam);
/// Start-up in the current directory, the message loop and teardown; returns
/// the quit message's exit code (0 when the window cannot be created).
int RunLauncher(platform::InstanceHandle instance, int showCommand);
/// The program's entry: makes the program's folder the current directory and
/// runs the launcher. The command line is ignored.
int wWinMain(platform::InstanceHandle instance, platform::InstanceHandle previousInstance,
             const char16_t* commandLine, int showCommand);
