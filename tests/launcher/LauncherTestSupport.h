// Helpers of the launcher tests: image fixtures written as PNG through the
// platform's image helpers, console.ini files, recording stand-ins for the
// launcher's outside services, registry reading, and test windows whose
// procedure records what each WM_PAINT had to repaint.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "launcher/LanguageSkin.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherServices.h"
#include "launcher/LauncherWindow.h"
#include "launcher/SkinPanel.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/image/Image.h"
#include "platform/system/Files.h"
#include "platform/system/Registry.h"
#include "platform/system/Text.h"
#include "platform/window/PaintRegion.h"
#include "tests/support/TestSupport.h"

namespace launchertest {

/// Writes a width by height PNG of one colour (0xAARRGGBB) at path.
inline void WriteSolidPng(const std::string& path, int width, int height, std::uint32_t argb) {
    platform::GfxSurface* surface = platform::GfxCreateMemorySurface(
        static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), platform::FMT_A8R8G8B8,
        platform::POOL_SCRATCH);
    ASSERT_NE(surface, nullptr);
    platform::GfxLockedRect locked;
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), platform::GFX_OK);
    auto* row = static_cast<std::uint8_t*>(locked.bits);
    for (int y = 0; y < height; ++y, row += locked.pitch) {
        for (int x = 0; x < width; ++x) platform::GfxWritePixel(row + x * 4, platform::FMT_A8R8G8B8, argb);
    }
    surface->UnlockRect();
    bvtest::MakeDirs(platform::ToUtf8(platform::FolderOf(platform::FromUtf8(path))));
    EXPECT_EQ(platform::GfxSaveSurfaceToPng(surface, platform::FromUtf8(path)), platform::GFX_OK);
    surface->Release();
}

/// Writes console.ini text (UTF-8 here) as UTF-16LE with a byte-order mark.
inline void WriteIni(const std::string& path, const std::string& utf8) {
    bvtest::WriteBytes(path, bvtest::Utf16Le(utf8, true));
}

/// What the recording services saw.
struct ServiceLog {
    std::vector<std::u16string> started;
    std::vector<std::u16string> opened;
    std::vector<std::u16string> messages;
    bool startSucceeds = true;
    /// Called from inside the fake start (for re-entrancy tests).
    void (*onStart)() = nullptr;
};

inline ServiceLog& Log() {
    static ServiceLog log;
    return log;
}

inline bool FakeStart(std::u16string_view path, const std::vector<std::u16string>& arguments, std::u16string* error) {
    EXPECT_TRUE(arguments.empty());
    Log().started.emplace_back(path);
    if (Log().onStart != nullptr) Log().onStart();
    if (!Log().startSucceeds && error != nullptr) *error = u"no such program";
    return Log().startSucceeds;
}

inline bool FakeOpen(std::u16string_view target, std::u16string* /*error*/) {
    Log().opened.emplace_back(target);
    return true;
}

inline int FakeMessageBox(platform::WindowHandle, std::u16string_view text, std::u16string_view, std::uint32_t) {
    Log().messages.emplace_back(text);
    return platform::IDOK;
}

/// Puts the recording services in place for its lifetime.
class FakeServices {
public:
    FakeServices() {
        Log() = ServiceLog{};
        GetLauncherServices() = LauncherServices{&FakeStart, &FakeOpen, &FakeMessageBox};
    }
    ~FakeServices() { ResetLauncherServices(); }
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;
};

/// One stored registry value.
struct StoredValue {
    bool found = false;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

inline StoredValue QueryValue(const std::u16string& keyPath, const std::u16string& name) {
    StoredValue value;
    platform::KeyHandle key = nullptr;
    if (platform::RegOpenKey(keyPath, false, key) != platform::kRegOk) return value;
    std::uint32_t size = 0;
    if (platform::RegQueryValue(key, name, &value.type, nullptr, &size) == platform::kRegOk) {
        value.data.resize(size);
        value.found = platform::RegQueryValue(key, name, &value.type, value.data.data(), &size) == platform::kRegOk;
    }
    platform::RegCloseKey(key);
    return value;
}

inline std::u16string QueryString(const std::u16string& keyPath, const std::u16string& name) {
    const StoredValue value = QueryValue(keyPath, name);
    std::u16string text;
    for (std::size_t i = 0; i + 1 < value.data.size(); i += 2) {
        text.push_back(static_cast<char16_t>(value.data[i] | (value.data[i + 1] << 8)));
    }
    return text;
}

inline std::uint32_t QueryDword(const std::u16string& keyPath, const std::u16string& name) {
    const StoredValue value = QueryValue(keyPath, name);
    if (value.data.size() != 4) return 0xDEADBEEFu;
    return value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
           (static_cast<std::uint32_t>(value.data[3]) << 24);
}

inline bool KeyExists(const std::u16string& keyPath) {
    platform::KeyHandle key = nullptr;
    if (platform::RegOpenKey(keyPath, false, key) != platform::kRegOk) return false;
    platform::RegCloseKey(key);
    return true;
}

/// Every WM_PAINT a test window received: the rectangles it had to repaint.
inline std::vector<std::vector<platform::Rect>>& Paints() {
    static std::vector<std::vector<platform::Rect>> paints;
    return paints;
}

/// The language the launcher showed at each WM_PAINT of RecordingLauncherProc.
inline std::vector<std::u16string>& PaintedLanguages() {
    static std::vector<std::u16string> languages;
    return languages;
}

/// The panel a plain test window paints (no launcher involved).
inline CSkinPanel*& PaintedPanel() {
    static CSkinPanel* panel = nullptr;
    return panel;
}

/// A window procedure that records each paint, then lets the panel paint.
inline std::intptr_t PanelTestProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                   std::intptr_t lParam) {
    if (message == platform::WM_PAINT) {
        Paints().push_back(platform::GetInvalidRects(window));
        if (PaintedPanel() != nullptr) {
            PaintedPanel()->Paint(window);
        } else {
            platform::BeginPaint(window);
        }
        return 0;
    }
    return platform::DefWindowProc(window, message, wParam, lParam);
}

/// The launcher's own procedure, recording each paint first.
inline std::intptr_t RecordingLauncherProc(platform::WindowHandle window, std::uint32_t message,
                                           std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == platform::WM_PAINT) {
        Paints().push_back(platform::GetInvalidRects(window));
        const CLanguageSkin* current = g_lpLauncher != nullptr ? g_lpLauncher->GetCurrentLanguage() : nullptr;
        PaintedLanguages().push_back(current != nullptr ? current->m_szName : u"<none>");
    }
    return LauncherWndProc(window, message, wParam, lParam);
}

inline constexpr char16_t kPanelClass[] = u"LauncherTestPanel";
inline constexpr char16_t kLauncherClass[] = u"LauncherTestRecording";

/// A 640 by 480 borderless test window of the given procedure's class.
inline platform::WindowHandle MakeWindow(const char16_t* className, platform::WindowProc proc) {
    platform::RegisterWindowClass(platform::WindowClass{0, proc, 0, className});
    return platform::CreateWindow(className, u"test", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0, 640, 480);
}

inline std::intptr_t MouseLParam(int x, int y) { return platform::MakeLParam(x, y); }

/// Drops every message waiting (and the quit request, when one is asked for); true when WM_QUIT was among them.
inline bool DrainMessages() {
    bool quit = false;
    platform::Message message;
    while (platform::PeekMessage(message, true)) {
        if (message.message == platform::WM_QUIT) {
            quit = true;
            break;
        }
    }
    return quit;
}

}  // namespace launchertest
