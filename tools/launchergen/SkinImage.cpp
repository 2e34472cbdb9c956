// Drawing and PNG encoding of the skin's pictures.
#include "tools/launchergen/SkinImage.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace launchergen {

namespace {

// Draws shapes into a row-major pixel buffer and turns the result into PNG bytes. The shape
// methods work out how much of each pixel they cover and pass that to Blend, which composites with
// straight alpha, while VerticalGradient and Crop store pixels outright through Set. Coordinates
// outside the picture are harmless in Get, Set and Blend, so callers may draw or crop across the
// edges. EncodePng packs the pixels into rows and lets RunPng drive libpng, whose output returns
// through AppendPng.
std::uint8_t Mix(std::uint8_t from, std::uint8_t to, double t) {
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
}

/// Coverage of a pixel centre at distance d inside (positive) an edge.
double EdgeCoverage(double d) { return std::clamp(d + 0.5, 0.0, 1.0); }

/// Signed distance from (x, y) into a rounded rectangle (positive inside).
double RoundedInside(double x, double y, double left, double top, double right, double bottom, double radius) {
    // Nearest point of the rectangle shrunk by radius on each side. The radius must not exceed
    // half the shorter side, because clamp needs its low bound not above its high one.
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    const double dx = x - cx;
    const double dy = y - cy;
    // Within the shrunk rectangle no corner arc matters, so the nearest straight edge decides.
    if (dx == 0.0 && dy == 0.0) {
        return std::min({x - left, right - x, y - top, bottom - y});
    }
    // Beside a straight edge one of dx and dy is zero and this is the plain distance to that edge;
    // in a corner it is the distance to the arc. For a 10 by 10 rectangle with radius 3, the point
    // (0.5, 0.5) gives 3 - 3.54 = -0.54, which is outside.
    return radius - std::sqrt(dx * dx + dy * dy);
}

// libpng calls this for each piece of output; the io pointer is the vector that RunPng registered.
void AppendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The vector needs no flushing, but a null callback could make libpng use its stdio flush on a
// pointer that is no FILE.
void FlushPng(png_structp) {}

}  // namespace

SkinImage::SkinImage(int width, int height)
    : m_nWidth(width), m_nHeight(height), m_Pixels(static_cast<std::size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

// Outside the picture the result is transparent black, which Crop relies on when its area passes
// an edge.
Rgba SkinImage::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return Rgba{0, 0, 0, 0};
    return m_Pixels[static_cast<std::size_t>(y) * m_nWidth + x];
}

void SkinImage::Set(int x, int y, Rgba colour) {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
    m_Pixels[static_cast<std::size_t>(y) * m_nWidth + x] = colour;
}

void SkinImage::Blend(int x, int y, Rgba colour, double coverage) {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
    const double a = std::clamp(coverage, 0.0, 1.0) * colour.a / 255.0;
    // Leaving here also keeps outA above zero for the division below.
    if (a <= 0.0) return;
    Rgba& dst = m_Pixels[static_cast<std::size_t>(y) * m_nWidth + x];
    const double dstA = dst.a / 255.0;
    const double outA = a + dstA * (1.0 - a);
    auto channel = [&](std::uint8_t s, std::uint8_t d) {
        // Each colour is weighted by its alpha and divided by the resulting alpha, since pixels
        // are not premultiplied. Opaque red at coverage 0.5 over opaque blue gives r = 128, b =
        // 128, a = 255; over a transparent pixel it stays pure red with a = 128.
        return static_cast<std::uint8_t>(std::lround((s * a + d * dstA * (1.0 - a)) / outA));
    };
    dst = Rgba{channel(colour.r, dst.r), channel(colour.g, dst.g), channel(colour.b, dst.b),
               static_cast<std::uint8_t>(std::lround(outA * 255.0))};
}

void SkinImage::VerticalGradient(Rgba top, Rgba bottom) {
    for (int y = 0; y < m_nHeight; ++y) {
        // Dividing by height - 1 makes the first row exactly top and the last exactly bottom: five
        // rows use 0, 0.25, 0.5, 0.75 and 1. A single row takes top.
        const double t = m_nHeight > 1 ? static_cast<double>(y) / (m_nHeight - 1) : 0.0;
        const Rgba c{Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t), Mix(top.b, bottom.b, t),
                     Mix(top.a, bottom.a, t)};
        for (int x = 0; x < m_nWidth; ++x) Set(x, y, c);
    }
}

void SkinImage::RoundedRect(double left, double top, double right, double bottom, double radius, Rgba fill,
                            Rgba border, double borderWidth) {
    // Rounded outwards so that partly covered pixels are visited, then clipped to the picture.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(m_nWidth, static_cast<int>(std::ceil(right)));
    const int y1 = std::min(m_nHeight, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double d = RoundedInside(x + 0.5, y + 0.5, left, top, right, bottom, radius);
            // An edge through the pixel centre (d = 0) gives 0.5; half a pixel further in or out
            // gives 1 or 0.
            const double outer = EdgeCoverage(d);
            if (outer <= 0.0) continue;
            if (borderWidth > 0.0) {
                // The border colour fills the whole shape and the fill then covers the part inset
                // by borderWidth, so a translucent fill shows the border colour beneath. With d =
                // 0.8 and width 1, outer is 1 and inner 0.3.
                const double inner = EdgeCoverage(d - borderWidth);
                Blend(x, y, border, outer);
                Blend(x, y, fill, inner);
            } else {
                Blend(x, y, fill, outer);
            }
        }
    }
}

void SkinImage::Polygon(const std::vector<PointF>& points, Rgba fill) {
    if (points.size() < 3) return;
    double minY = points[0].y;
    double maxY = points[0].y;
    for (const PointF& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(m_nHeight, static_cast<int>(std::ceil(maxY)));
    constexpr int kSamples = 4;
    std::vector<double> coverage(static_cast<std::size_t>(m_nWidth));
    for (int y = y0; y < y1; ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0);
        for (int sy = 0; sy < kSamples; ++sy) {
            // The four sample rows sit in the middle of their quarters: y + 0.125, 0.375, 0.625
            // and 0.875.
            const double py = y + (sy + 0.5) / kSamples;
            std::vector<double> crossings;
            for (std::size_t i = 0; i < points.size(); ++i) {
                const PointF& a = points[i];
                // The modulo closes the outline from the last point back to the first.
                const PointF& b = points[(i + 1) % points.size()];
                // An edge includes its smaller y but not its larger one. A vertex where two edges
                // meet is therefore not counted twice when the outline passes through it, and
                // horizontal edges never match, so the division cannot be by zero.
                if ((a.y <= py && b.y > py) || (b.y <= py && a.y > py)) {
                    crossings.push_back(a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y));
                }
            }
            std::sort(crossings.begin(), crossings.end());
            // Even-odd filling: after sorting, the inside lies between crossings 0 and 1, 2 and 3,
            // and so on.
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                // Sub-samples whose centre lies in [crossings[i], crossings[i + 1]).
                const int s0 = std::max(0, static_cast<int>(std::ceil(crossings[i] * kSamples - 0.5)));
                const int s1 = std::min(m_nWidth * kSamples,
                                        static_cast<int>(std::ceil(crossings[i + 1] * kSamples - 0.5)));
                for (int sx = s0; sx < s1; ++sx) {
                    // Crossings at 1.0 and 2.5 give sub-samples 4 to 9: four fall in pixel 1 and
                    // two in pixel 2. If all four sample rows agree, the coverages become 1 and
                    // 0.5.
                    coverage[static_cast<std::size_t>(sx / kSamples)] += 1.0 / (kSamples * kSamples);
                }
            }
        }
        // Blended once per pixel after all sample rows are summed; blending each row separately
        // would leave fully covered pixels short of full opacity.
        for (int x = 0; x < m_nWidth; ++x) {
            if (coverage[static_cast<std::size_t>(x)] > 0.0) Blend(x, y, fill, coverage[static_cast<std::size_t>(x)]);
        }
    }
}

void SkinImage::Ellipse(double cx, double cy, double rx, double ry, Rgba fill) {
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - rx - 1)));
    const int x1 = std::min(m_nWidth, static_cast<int>(std::ceil(cx + rx + 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - ry - 1)));
    const int y1 = std::min(m_nHeight, static_cast<int>(std::ceil(cy + ry + 1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            // The normalised distance is scaled by the shorter radius, which is exact for circles
            // and approximate otherwise. With radii 8 and 4, a point 10% beyond the outline gets d
            // = -0.4 and coverage 0.1. Both radii must be above zero.
            const double d = (1.0 - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry);
            Blend(x, y, fill, EdgeCoverage(d));
        }
    }
}

void SkinImage::Draw(const SkinImage& other, int x, int y) {
    for (int py = 0; py < other.Height(); ++py) {
        for (int px = 0; px < other.Width(); ++px) {
            // Blend drops whatever falls outside this picture.
            Blend(x + px, y + py, other.Get(px, py), 1.0);
        }
    }
}

SkinImage SkinImage::Crop(int x, int y, int width, int height) const {
    SkinImage part(width, height);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) part.Set(px, py, Get(x + px, y + py));
    }
    return part;
}

namespace {

/// What one PNG encoding writes.
struct PngJob {
    // Rows are packed without padding, and neither pointer is owned: both buffers must outlive
    // RunPng.
    const std::uint8_t* rows;
    std::uint32_t width;
    std::uint32_t height;
    int channels;
    std::vector<std::uint8_t>* out;
};

/// Runs libpng on a prepared job; false when libpng reports an error.
bool RunPng(png_structp png, png_infop info, const PngJob& job) {
    // libpng reports errors by jumping back here. The vectors live in the caller, so the jump
    // skips no destructor in this function.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, job.out, &AppendPng, &FlushPng);
    png_set_IHDR(png, info, job.width, job.height, 8, job.channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < job.height; ++y) {
        png_write_row(png, job.rows + static_cast<std::size_t>(y) * job.width * job.channels);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> SkinImage::EncodePng() const {
    // One pixel that is not fully opaque is enough to keep the alpha channel for the whole
    // picture.
    const bool opaque = std::all_of(m_Pixels.begin(), m_Pixels.end(), [](const Rgba& p) { return p.a == 255; });
    const int channels = opaque ? 3 : 4;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(m_nWidth) * m_nHeight * channels);
    std::size_t i = 0;
    for (const Rgba& p : m_Pixels) {
        rows[i++] = p.r;
        rows[i++] = p.g;
        rows[i++] = p.b;
        if (!opaque) rows[i++] = p.a;
    }
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    const PngJob job{rows.data(), static_cast<std::uint32_t>(m_nWidth), static_cast<std::uint32_t>(m_nHeight), channels,
                     &out};
    const bool written = png != nullptr && info != nullptr && RunPng(png, info, job);
    // Runs before the throw so that both outcomes free the structs; libpng accepts null pointers
    // here.
    png_destroy_write_struct(&png, &info);
    if (!written) {
        throw std::runtime_error("libpng failed to encode a picture");
    }
    return out;
}

}  // namespace launchergen
