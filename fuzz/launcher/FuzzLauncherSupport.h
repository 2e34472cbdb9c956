// What the launcher's fuzz targets share: outside services that start,
// open and show nothing, a window to paint, a small skin picture, and the
// clearing of the settings the launcher writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "launcher/LauncherServices.h"
#include "platform/window/Window.h"

namespace bvfuzz {

inline bool NoStart(std::u16string_view, const std::vector<std::u16string>&, std::u16string*) { return false; }
inline bool NoOpen(std::u16string_view, std::u16string*) { return true; }
inline int NoMessage(platform::WindowHandle, std::u16string_view, std::u16string_view, std::uint32_t) { return 0; }

/// Makes the sandbox, puts the silent services in place and returns a 640 by
/// 480 window for the launcher.
inline platform::WindowHandle StartLauncherSandbox() {
    Sandbox();
    GetLauncherServices() = LauncherServices{&NoStart, &NoOpen, &NoMessage};
    return MakeWindow(u"BvFuzzLauncherWindow", 640, 480);
}

/// Removes the settings the launcher wrote (its registry below the
/// configuration folder), so that the files do not pile up across inputs;
/// the file of keep (a key's file, when not empty) stays, which spares the
/// launcher writing every default again for the next input.
inline void ClearSettings(const std::string& keep = {}) {
    std::error_code ignored;
    const std::filesystem::path root = Sandbox() + "/home/config/Orvanel";
    if (keep.empty()) {
        std::filesystem::remove_all(root, ignored);
        return;
    }
    std::vector<std::filesystem::path> doomed;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (!it->is_directory(ignored) && it->path() != std::filesystem::path(keep)) doomed.push_back(it->path());
    }
    for (const auto& path : doomed) std::filesystem::remove(path, ignored);
}

}  // namespace bvfuzz
