// A picture the launcher's skin is drawn in: 32-bit RGBA pixels with the few
// drawing operations the skin needs (gradients, anti-aliased rounded
// rectangles and polygons, blending), and its PNG encoding.
#pragma once

#include <cstdint>
#include <vector>

namespace launchergen {

/// A colour with straight (not premultiplied) alpha.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

/// A point of a polygon, in pixels.
struct PointF {
    double x = 0.0;
    double y = 0.0;
};

class SkinImage {
public:
    /// A transparent picture of width by height pixels.
    SkinImage(int width, int height);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    Rgba Get(int x, int y) const;
    void Set(int x, int y, Rgba colour);
    /// Draws colour over the pixel with the given coverage (0 to 1) times its alpha.
    void Blend(int x, int y, Rgba colour, double coverage);

    /// Fills everything with a vertical gradient from top to bottom.
    void VerticalGradient(Rgba top, Rgba bottom);
    /// A rounded rectangle with anti-aliased edges; the border (when width > 0)
    /// lies inside the rectangle.
    void RoundedRect(double left, double top, double right, double bottom, double radius, Rgba fill, Rgba border,
                     double borderWidth);
    /// A filled polygon (even-odd rule), anti-aliased by 4 by 4 supersampling.
    void Polygon(const std::vector<PointF>& points, Rgba fill);
    /// A filled ellipse, anti-aliased.
    void Ellipse(double cx, double cy, double rx, double ry, Rgba fill);
    /// Draws another picture over this one with its top-left corner at (x, y).
    void Draw(const SkinImage& other, int x, int y);
    /// The part at (x, y) of width by height pixels.
    SkinImage Crop(int x, int y, int width, int height) const;

    /// The picture as PNG file bytes (8-bit RGBA, or RGB when every pixel is opaque).
    std::vector<std::uint8_t> EncodePng() const;

private:
    int m_nWidth;
    int m_nHeight;
    std::vector<Rgba> m_Pixels;
};

}  // namespace launchergen
