// console.ini of any bytes, read the way the launcher starts: the launcher
// loads the file, selects its default language (building that skin's
// widgets), paints the panel once, and the mouse then moves over, presses and
// releases at every widget's corners; a language switch asked for by a click
// is then made.
#include <cstddef>
#include <cstdint>

#include "fuzz/launcher/FuzzLauncherSupport.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherSettings.h"
#include "launcher/SkinPanel.h"
#include "launcher/SkinWidget.h"
#include "platform/canvas/Canvas.h"
#include "platform/system/Registry.h"

namespace {

platform::WindowHandle g_window = nullptr;
/// The file of the generated console.ini's settings key, made once.
std::string g_keyFile;

/// A mouse position as the window message packs it (16 bits each).
std::intptr_t Point(std::int64_t x, std::int64_t y) {
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y) & 0xFFFFu) << 16 |
                                      (static_cast<std::uint32_t>(x) & 0xFFFFu));
}

/// Moves, presses and releases just inside the top-left corner of every widget.
void ClickEverything(CSkinPanel& panel) {
    const std::size_t count = panel.GetWidgets().size();
    for (std::size_t i = 0; i < count && i < panel.GetWidgets().size(); ++i) {
        const platform::Rect r = panel.GetWidgets()[i]->m_Rect;
        const std::intptr_t at = Point(std::int64_t{r.left} + 1, std::int64_t{r.top} + 1);
        panel.OnMouse(platform::WM_MOUSEMOVE, 0, at);
        panel.OnMouse(platform::WM_LBUTTONDOWN, 0, at);
        panel.OnMouse(platform::WM_LBUTTONUP, 0, at);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_window = bvfuzz::StartLauncherSandbox();
    bvfuzz::WriteSmallPicture("Console/b.png");
    CLauncherSettings().Reset(u"SOFTWARE\\BrevanaVendaro");
    g_keyFile = platform::RegistryFileFor(u"SOFTWARE\\BrevanaVendaro");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string path = bvfuzz::WriteInput("console.ini", data, size);
    bvfuzz::RunLoader([&] {
        CLauncher launcher(nullptr, g_window);
        launcher.LoadConfig(path);
        if (CSkinPanel* panel = launcher.GetPanel()) {
            platform::Canvas canvas(160, 120);  // small: clearing a picture is most of the work
            panel->Draw(canvas);
            ClickEverything(*panel);
            launcher.ApplyPendingLanguage();
            if (CSkinPanel* next = launcher.GetPanel()) next->Draw(canvas);
        }
    });
    bvfuzz::ClearSettings(g_keyFile);
    return 0;
}
