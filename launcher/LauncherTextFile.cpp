// Reading console.ini's UTF-16 text through the platform's files.
#include "launcher/LauncherTextFile.h"

#include <cstdint>
#include <vector>

#include "platform/system/Files.h"

std::optional<std::u16string> ReadLauncherTextFile(std::u16string_view path) {
    platform::FileHandle file = platform::OpenFile(path, platform::kFileRead, platform::FileDisposition::OpenExisting);
    if (file == nullptr) {
        return std::nullopt;
    }
    // The size is checked before anything is held, and again while reading
    // (the file may grow meanwhile): a larger file is not console.ini.
    if (platform::FileSize(file) > kMaxLauncherTextBytes) {
        platform::CloseFile(file);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[8192];
    for (;;) {
        const std::size_t got = platform::ReadFile(file, chunk, sizeof(chunk));
        if (got == 0) break;
        if (got > kMaxLauncherTextBytes - bytes.size()) {
            platform::CloseFile(file);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    platform::CloseFile(file);

    const std::size_t units = bytes.size() / 2;
    std::u16string text;
    text.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        text.push_back(static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    }
    if (!text.empty() && text.front() == u'\xFEFF') {
        text.erase(0, 1);
    }
    return text;
}
