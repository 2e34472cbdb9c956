// The hit-test mask of an image: one opacity byte per pixel, used to pick the
// shop's objects by their visible pixels rather than their rectangles.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/system/Geometry.h"

struct ImgInfo;

/// An image's opacity mask: one byte per pixel, row by row (pixel (x, y) at
/// y * width + x); 0 where the image is clear enough to click through,
/// otherwise the opacity, 20 to 255. Owned by the image's record.
class HitTestBuffer {
public:
    /// Opacities below this value are click-through.
    static constexpr std::uint8_t kMinOpacity = 20;

    HitTestBuffer() = default;
    HitTestBuffer(const HitTestBuffer&) = delete;
    HitTestBuffer& operator=(const HitTestBuffer&) = delete;

    /// Builds the mask from the image's pixels: its own 32-bit texture when
    /// that holds the image at the image's size; otherwise (another format, a
    /// split sheet, companion alpha, a texture of another size) a temporary
    /// copy of the image file (or of its companion alpha file, the name with
    /// "a" appended) read at the image's own size. The mask value is the alpha
    /// byte, or the companion's grey (R + G + B) / 3; below 20 it is 0.
    /// Throws an Exception when the copy cannot be loaded, and "Unsupported
    /// texture format for hit-test buffering." for a format other than
    /// A8R8G8B8 and X8R8G8B8.
    void Create(const ImgInfo* image);

    /// Whether (px, py) lies strictly inside the source rectangle of the image
    /// drawn at its own size with its top-left corner at (x0, y0), on a pixel
    /// whose mask value is not 0. All values share one pixel space.
    bool HitTest(std::int32_t x0, std::int32_t y0, std::int32_t px, std::int32_t py,
                 const platform::Rect& source) const;

    /// The mask's width and height (the image's).
    std::int32_t GetWidth() const { return m_nWidth; }
    std::int32_t GetHeight() const { return m_nHeight; }
    /// The mask value of pixel (x, y), which must lie inside the mask.
    std::uint8_t GetValue(std::int32_t x, std::int32_t y) const {
        return m_lpBuffer[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
                          static_cast<std::size_t>(x)];
    }

private:
    std::int32_t m_nWidth = 0;                ///< the image's width in pixels
    std::int32_t m_nHeight = 0;               ///< the image's height in pixels
    std::unique_ptr<std::uint8_t[]> m_lpBuffer;  ///< width x height opacities
};
