// Writing generated content files.
#include "tools/contentgen/ContentWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/system/Text.h"

namespace fs = std::filesystem;

namespace contentgen {

// Builds file contents as byte buffers and puts them on disk. The Put functions append numbers low
// byte first, and Utf16LeBytes is built on them. WriteContentFile uses its relative path as given,
// so a path in the game's notation goes through DiskPath first.
std::string DiskPath(std::string_view gamePath) {
    std::string path(gamePath);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool WriteContentFile(const std::string& root, const std::string& relative, const Bytes& bytes) {
    const fs::path path = fs::path(root) / relative;
    std::error_code ec;
    // A failure here shows when the temporary file cannot be opened; the rename below sets ec
    // afresh.
    fs::create_directories(path.parent_path(), ec);
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) return true;
        }
    }
    // The new bytes go to a neighbouring file first, so a failed write leaves the old content in
    // place.
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    fs::rename(temp, path, ec);
    return !ec;
}

Bytes Utf16LeBytes(std::string_view utf8, bool withBom) {
    Bytes out;
    // Low byte first, the mark is stored as FF FE.
    if (withBom) PutU16(out, 0xFEFF);
    for (char16_t c : platform::FromUtf8(utf8)) PutU16(out, static_cast<std::uint16_t>(c));
    return out;
}

void PutU16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// The cast keeps the bit pattern, so -1 is stored as four FF bytes.
void PutI32(Bytes& out, std::int32_t v) { PutU32(out, static_cast<std::uint32_t>(v)); }

}  // namespace contentgen
