// Helpers for the content generator's tests.
#include "tests/tools/contentgen/ContentTestSupport.h"

#include <png.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace cgtest {

DecodedPng DecodePng(const std::vector<std::uint8_t>& bytes) {
    DecodedPng out;
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes are the 8-byte signature plus a whole IHDR chunk (4 length, 4 type, 13 data, 4
    // checksum), so the fixed read of bytes[25] below stays in range. Shorter input returns with
    // ok still false.
    if (bytes.size() < 33 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return out;
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                                     (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
        out.chunks.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
        // The 12 covers the length, type and checksum fields around the data: IHDR's length of 13
        // moves the walk from offset 8 to 33.
        at += 12 + static_cast<std::size_t>(length);
    }
    // Taken from the raw header because the decoding below turns every picture into RGBA. Both
    // this and the chunk names are set even when libpng then fails, so callers must look at ok
    // first.
    out.colorType = bytes[25];

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return out;
    }
    out.ok = true;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return out;
}

DecodedPng ReadPng(const std::string& path) { return DecodePng(bvtest::ReadBytes(path)); }

std::int32_t I32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    // Goes from the highest byte down: 18 01 00 00 gives 0x118, or 280. A field running past the
    // end makes at() throw.
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes.at(offset + static_cast<std::size_t>(i));
    return static_cast<std::int32_t>(v);
}

std::u16string Utf16Units(const std::vector<std::uint8_t>& bytes) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    return units;
}

std::string OnDisk(const std::string& root, const std::string& gamePath) {
    std::string path = gamePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    return root + "/" + path;
}

std::vector<std::string> FilesBelow(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root).string());
    // Directory iteration has no fixed order, so two listings can be compared only after sorting.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace cgtest
