// Painting shapes given as signed distance functions onto an RGBA surface.
#include "tools/contentgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace contentgen {
namespace {

// Builds a picture up in floats and rounds it to bytes only at the end. Paint blends layer after
// layer into one zeroed buffer, so the order of its calls decides what lies on top. ToImage then
// divides the colours by their alpha and rounds them through ToByte. CopyInto works apart from
// that surface, on finished byte images.
std::uint8_t ToByte(float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

}  // namespace

Canvas::Canvas(int width, int height)
    : m_nWidth(width),
      m_nHeight(height),
      m_Premultiplied(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0.0f) {}

void Canvas::Paint(const Shape& shape, const Colour& colour, float softness) {
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            const float d = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // With softness 1, a distance of -0.5 gives full coverage, 0 gives half and 0.5 none;
            // softness 4 stretches that ramp from -2 to 2. Softness must be above zero because it
            // divides.
            const float coverage = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
            const float a = colour.a * coverage;
            if (a <= 0.0f) continue;
            float* p = &m_Premultiplied[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
                                         static_cast<std::size_t>(x)) * 4];
            p[0] = colour.r * a + p[0] * (1.0f - a);
            p[1] = colour.g * a + p[1] * (1.0f - a);
            p[2] = colour.b * a + p[2] * (1.0f - a);
            p[3] = a + p[3] * (1.0f - a);
        }
    }
}

RgbaImage Canvas::ToImage() const {
    RgbaImage image = MakeRgbaImage(m_nWidth, m_nHeight);
    for (std::size_t i = 0; i < m_Premultiplied.size(); i += 4) {
        const std::uint8_t alpha = ToByte(m_Premultiplied[i + 3]);
        // Skipping here also keeps a zero alpha out of the divisions below.
        if (alpha == 0) continue;
        // The unrounded alpha is the divisor because the stored colours were multiplied by exactly
        // that value.
        const float a = m_Premultiplied[i + 3];
        image.pixels[i] = ToByte(m_Premultiplied[i] / a);
        image.pixels[i + 1] = ToByte(m_Premultiplied[i + 1] / a);
        image.pixels[i + 2] = ToByte(m_Premultiplied[i + 2] / a);
        image.pixels[i + 3] = alpha;
    }
    return image;
}

void CopyInto(RgbaImage& dest, const RgbaImage& src, int x, int y) {
    for (int row = 0; row < src.height; ++row) {
        const int dy = y + row;
        // The position may be negative: with y = -2 the first two source rows are dropped and row
        // 2 lands on row 0.
        if (dy < 0 || dy >= dest.height) continue;
        for (int col = 0; col < src.width; ++col) {
            const int dx = x + col;
            if (dx < 0 || dx >= dest.width) continue;
            const std::size_t from = (static_cast<std::size_t>(row) * static_cast<std::size_t>(src.width) +
                                      static_cast<std::size_t>(col)) * 4;
            const std::size_t to = (static_cast<std::size_t>(dy) * static_cast<std::size_t>(dest.width) +
                                    static_cast<std::size_t>(dx)) * 4;
            std::copy_n(&src.pixels[from], 4, &dest.pixels[to]);
        }
    }
}

}  // namespace contentgen
