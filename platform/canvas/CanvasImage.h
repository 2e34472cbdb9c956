// A picture loaded from an image file for drawing on a Canvas: the file is
// decoded by the image helpers (BMP, PNG, JPEG, TGA or DDS, sniffed from the
// content) and kept as 32-bit 0xAARRGGBB pixels, rows top to bottom.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class CanvasImage {
public:
    CanvasImage() = default;

    /// Loads the file at path (relative to the current directory unless
    /// absolute), replacing what the image held. False, leaving the image
    /// empty, when the file is missing, damaged or not an image.
    bool Load(std::u16string_view path);
    /// Empties the image.
    void Destroy();

    /// True while the image holds no picture.
    bool IsNull() const { return m_Pixels.empty(); }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    /// The pixel at (x, y) as 0xAARRGGBB; 0 outside the picture.
    std::uint32_t GetPixel(int x, int y) const;
    /// The pixels, GetWidth() per row.
    const std::uint32_t* GetBits() const { return m_Pixels.data(); }

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<std::uint32_t> m_Pixels;
};

}  // namespace platform
