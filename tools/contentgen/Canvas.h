// A small painting surface for the generated pictures: shapes are given as
// signed distance functions (negative inside, in pixels) and painted with
// anti-aliased edges, one layer over the other.
#pragma once

#include <functional>
#include <vector>

#include "tools/contentgen/ImageWriter.h"

namespace contentgen {

/// A straight (not premultiplied) colour, each channel from 0 to 1.
struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

/// Signed distance in pixels from a point of the canvas to a shape's edge:
/// negative inside, positive outside. Pixel (x, y) is sampled at its centre
/// (x + 0.5, y + 0.5).
using Shape = std::function<float(float x, float y)>;

/// An RGBA painting surface, transparent at first.
class Canvas {
public:
    Canvas(int width, int height);

    /// Paints a shape in a colour over what is there ("over" compositing).
    /// softness widens the anti-aliased edge: 1 is a crisp one-pixel edge,
    /// larger values give a soft edge (shadows).
    void Paint(const Shape& shape, const Colour& colour, float softness = 1.0f);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    /// The picture as 8-bit straight RGBA; fully transparent pixels are black.
    RgbaImage ToImage() const;

private:
    int m_nWidth;
    int m_nHeight;
    std::vector<float> m_Premultiplied;  // four floats per pixel
};

/// Copies a picture into a larger one with its top-left corner at (x, y),
/// replacing the pixels there; parts outside the destination are dropped.
void CopyInto(RgbaImage& dest, const RgbaImage& src, int x, int y);

}  // namespace contentgen
