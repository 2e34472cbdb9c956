// Helpers for the content generator's tests: reading back PNG pictures with
// libpng and little-endian fields of the written files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cgtest {

/// A PNG file read back as straight RGBA bytes.
struct DecodedPng {
    bool ok = false;
    int width = 0;
    int height = 0;
    int colorType = -1;                 // the IHDR colour type (2 RGB, 3 palette, 6 RGBA, ...)
    std::vector<std::string> chunks;    // chunk names in file order
    std::vector<std::uint8_t> rgba;     // width * height * 4

    /// Pointer to the four bytes of pixel (x, y).
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    }
};

/// Decodes PNG bytes; ok is false for anything libpng rejects.
DecodedPng DecodePng(const std::vector<std::uint8_t>& bytes);
/// Reads and decodes a PNG file.
DecodedPng ReadPng(const std::string& path);

/// Little-endian 32-bit signed value at offset.
std::int32_t I32At(const std::vector<std::uint8_t>& bytes, std::size_t offset);

/// The UTF-16LE units of a file's bytes (an odd last byte is ignored).
std::u16string Utf16Units(const std::vector<std::uint8_t>& bytes);

/// A game path (backslashes) as a path below root on disk.
std::string OnDisk(const std::string& root, const std::string& gamePath);

/// Every regular file below root, as sorted root-relative paths.
std::vector<std::string> FilesBelow(const std::string& root);

}  // namespace cgtest
