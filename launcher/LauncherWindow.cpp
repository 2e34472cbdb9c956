// The launcher program's shell: window, window procedure, message loop.
#include "launcher/LauncherWindow.h"

#include <memory>

#include "launcher/Launcher.h"
#include "launcher/SkinPanel.h"
#include "platform/system/Files.h"
#include "platform/system/Resources.h"
#include "platform/window/PaintRegion.h"

namespace {

// Runs the launcher from start-up to exit. wWinMain sets the folder, RunLauncher registers the
// strings before the class that loads its name from them, and InitInstance creates the window,
// then the launcher, then loads the configuration. After that the loop feeds messages to
// LauncherWndProc, which reaches the launcher through g_lpLauncher and offers each message to the
// panel before acting on it. The launcher lives in one function-local pointer, filled by
// InitInstance and released when the loop ends.
constexpr std::size_t kResourceLength = 100;

constexpr platform::StringResource kStrings[] = {
    {IDS_LAUNCHER_TITLE, u"Lumbrisk"},
    {IDS_LAUNCHER_CLASS, u"LAUNCHER"},
};

// Alt with "?" and Alt with "/": the '/' key of the keyboard with and without Shift.
constexpr platform::Accelerator kAccelerators[] = {
    {platform::FVIRTKEY | platform::FALT | platform::FSHIFT, platform::VK_OEM_2, IDM_LAUNCHER_ABOUT},
    {platform::FVIRTKEY | platform::FALT, platform::VK_OEM_2, IDM_LAUNCHER_ABOUT},
};

std::unique_ptr<CLauncher>& TheLauncher() {
    static std::unique_ptr<CLauncher> launcher;
    return launcher;
}

}  // namespace

void RegisterLauncherResources() { platform::SetStringResources(kStrings); }

std::span<const platform::Accelerator> GetLauncherAccelerators() { return kAccelerators; }

bool RegisterLauncherClass(platform::InstanceHandle /*instance*/) {
    char16_t className[kResourceLength];
    platform::LoadString(IDS_LAUNCHER_CLASS, className, static_cast<int>(kResourceLength));
    platform::WindowClass windowClass;
    windowClass.style = platform::CS_HREDRAW | platform::CS_VREDRAW;
    windowClass.proc = &LauncherWndProc;
    windowClass.iconId = IDI_LAUNCHER;
    windowClass.name = className;
    return platform::RegisterWindowClass(windowClass);
}

bool InitInstance(platform::InstanceHandle instance, int showCommand) {
    char16_t title[kResourceLength];
    char16_t className[kResourceLength];
    platform::LoadString(IDS_LAUNCHER_TITLE, title, static_cast<int>(kResourceLength));
    platform::LoadString(IDS_LAUNCHER_CLASS, className, static_cast<int>(kResourceLength));
    const platform::Rect workArea = platform::GetWorkArea();
    // A work area 1920 wide and 1040 high gives x = 640 and, on the next line, y = 280.
    const int x = (workArea.right - kLauncherWidth) / 2;
    const int y = (workArea.bottom - kLauncherHeight) / 2;
    platform::WindowHandle window = platform::CreateWindow(className, title, platform::WS_POPUP | platform::WS_VISIBLE,
                                                           x, y, kLauncherWidth, kLauncherHeight);
    if (window == nullptr) {
        return false;
    }
    // The launcher needs the window handle, so any message handled during CreateWindow finds
    // g_lpLauncher null, which LauncherWndProc allows for.
    TheLauncher() = std::make_unique<CLauncher>(instance, window);
    // Loaded before UpdateWindow so that its paint can find a panel; the result is ignored, so
    // start-up goes on even without a readable file.
    TheLauncher()->LoadConfig(u"console.ini");
    platform::ShowWindow(window, showCommand);
    platform::UpdateWindow(window);
    return true;
}

std::intptr_t LauncherWndProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) {
    // The mouse handling may send a WM_PAINT back into this procedure; a
    // language switch waits for the outermost call, when no panel handler is
    // running any more.
    static int depth = 0;
    struct Nesting {
        Nesting() { ++depth; }
        // Runs on every return path, so depth cannot stay raised and block later language
        // switches.
        ~Nesting() { --depth; }
    } nesting;
    if (g_lpLauncher != nullptr) {
        if (CSkinPanel* panel = g_lpLauncher->GetPanel()) {
            panel->OnMouse(message, wParam, lParam);
        }
        // A switch replaces the panel, so at depth 2 it could delete the one whose OnMouse is
        // still running in the outer call.
        if (depth == 1) {
            g_lpLauncher->ApplyPendingLanguage();
        }
    }
    switch (message) {
    // The posted quit message is what ends the loop in RunLauncher; its 0 becomes the exit code.
    case platform::WM_DESTROY: platform::PostQuitMessage(0); return 0;
    case platform::WM_PAINT:
        if (g_lpLauncher != nullptr) {
            g_lpLauncher->Paint(window);
        } else {
            platform::BeginPaint(window);
        }
        return 0;
    case platform::WM_COMMAND:
        if (platform::LoWord(wParam) == IDM_LAUNCHER_EXIT) {
            platform::DestroyWindow(window);
            return 0;
        }
        break;
    default: break;
    }
    return platform::DefWindowProc(window, message, wParam, lParam);
}

int RunLauncher(platform::InstanceHandle instance, int showCommand) {
    RegisterLauncherResources();
    RegisterLauncherClass(instance);
    if (!InitInstance(instance, showCommand)) {
        return 0;
    }
    const std::span<const platform::Accelerator> accelerators = GetLauncherAccelerators();
    platform::Message message;
    while (platform::GetMessage(message)) {
        // A key message turned into a command by the accelerator table must not be dispatched as a
        // key press as well.
        if (!platform::TranslateAccelerator(message.window, accelerators, message)) {
            platform::TranslateMessage(message);
            platform::DispatchMessage(message);
        }
    }
    // Destroyed here rather than with the statics at program exit.
    TheLauncher().reset();
    return static_cast<int>(static_cast<std::intptr_t>(message.wParam));
}

int wWinMain(platform::InstanceHandle instance, platform::InstanceHandle /*previousInstance*/,
             const char16_t* /*commandLine*/, int showCommand) {
    // console.ini is opened by a relative name, so this must come before RunLauncher.
    platform::SetCurrentDirectory(platform::FolderOf(platform::GetProgramPath()));
    return RunLauncher(instance, showCommand);
}
