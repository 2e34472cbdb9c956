// An offscreen picture of a window's client size that widgets paint into: 32-bit
// 0x00RRGGBB pixels, rows top to bottom, with a clipping rectangle for every
// drawing operation. Painting is double-buffered: the picture is drawn whole,
// then the rectangles that changed are shown in the window through SDL's
// window surface.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/system/Geometry.h"
#include "platform/window/Window.h"

namespace platform {

class CanvasImage;

class Canvas {
public:
    /// A black picture of width by height pixels (negative sizes count as 0).
    Canvas(int width, int height);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    /// Limits drawing to clip (intersected with the picture).
    void SetClip(const Rect& clip);
    /// Drawing may reach the whole picture again.
    void ResetClip();
    Rect GetClip() const { return m_Clip; }

    /// Sets every pixel of the picture to rgb, whatever the clip.
    void Clear(std::uint32_t rgb = 0);
    /// Fills rect (within the clip) with rgb.
    void Fill(const Rect& rect, std::uint32_t rgb);
    /// Copies the whole image opaquely at its own size with its top-left corner
    /// at (x, y); the image's alpha is ignored. An empty image draws nothing.
    void CopyImage(const CanvasImage& image, int x, int y);
    /// Draws the image at (x, y) over the picture by its alpha (0 leaves the
    /// picture, 255 replaces it).
    void BlendImage(const CanvasImage& image, int x, int y);

    /// The pixel at (x, y) as 0x00RRGGBB; 0 outside the picture.
    std::uint32_t GetPixel(int x, int y) const;
    /// The pixels, GetWidth() per row.
    const std::uint32_t* GetBits() const { return m_Pixels.data(); }

    /// Shows the given rectangles of the picture at the same place in the
    /// window's client area. False when the window has no surface to show it on.
    bool Present(WindowHandle window, std::span<const Rect> rects) const;
    /// Writes the picture as a PNG file (opaque). False on failure.
    bool SaveToPng(std::u16string_view path) const;

private:
    /// The part of the image placed at (x, y) that lies in the clip, as picture
    /// coordinates; false when nothing does.
    bool ClipImage(const CanvasImage& image, int x, int y, Rect& area) const;

    int m_nWidth;
    int m_nHeight;
    Rect m_Clip;
    std::vector<std::uint32_t> m_Pixels;
};

}  // namespace platform
