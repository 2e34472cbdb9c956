// Change-only file writing and text encodings of the generator.
#include "tools/launchergen/OutputFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace launchergen {

// Stores generated bytes on disk and converts text into them. The two encoders build byte vectors,
// and WriteIfChanged compares such a vector with the file in place, returning early when they
// match. Otherwise it fills a temporary neighbour and renames it over the target, so the target is
// never seen half written.
void WriteIfChanged(const std::string& root, const std::string& relative, const Bytes& bytes) {
    const std::filesystem::path path = std::filesystem::path(root) / relative;
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const Bytes existing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (existing == bytes) return;
        }
    }
    // The error is not examined here: if the folder is missing, opening the temporary below fails
    // and throws.
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename, as Windows may refuse to move an
        // open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path, error);
    if (error) throw std::runtime_error("cannot write " + path.string());
}

Bytes Utf16LeBytes(std::string_view utf8, bool withBom) {
    Bytes out;
    auto put = [&out](char16_t unit) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    };
    if (withBom) put(0xFEFF);
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // A stray continuation byte, or a lead byte whose sequence would pass the end, keeps these
        // defaults: one U+FFFD, one byte consumed.
        char32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, stored as E9 00.
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            length = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
            length = 3;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < utf8.size()) {
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(utf8[i + 3]) & 0x3Fu);
            length = 4;
        }
        i += length;
        if (cp >= 0x10000) {
            // Code points above U+FFFF need a surrogate pair: U+1F600 leaves 0xF600, giving D83D
            // and DE00.
            cp -= 0x10000;
            put(static_cast<char16_t>(0xD800 + (cp >> 10)));
            put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            put(static_cast<char16_t>(cp));
        }
    }
    return out;
}

Bytes Utf8Bytes(std::string_view utf8) { return Bytes(utf8.begin(), utf8.end()); }

}  // namespace launchergen
