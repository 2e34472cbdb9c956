// Drawing through Cairo on an ARGB32 image surface. Cairo keeps its pixels
// premultiplied, one native-endian 32-bit word each (alpha in the top byte);
// the read-out divides the colour back out.
#include "tools/draw/Drawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <string>

namespace draw {
namespace {

// Keeps one Cairo image surface and one context per drawing and turns Cairo's error codes into
// exceptions. Path methods append to the context's current path; paint methods set a source
// through SetSource and then fill, stroke, paint or mask with it. Soften, PaintCoverage and Pixels
// work on raw pixel memory instead, so they flush a surface before touching its bytes and mark it
// dirty after writing them. Cairo objects are held by smart pointers with the deleters below, so a
// throw part-way releases them.
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

// A channel as Cairo should get it: rounded to the nearest 8-bit value, so
// that an opaque colour lands on exactly that byte (Cairo truncates its
// 16-bit colours to 8 bits).
double Channel(double value) { return std::round(std::clamp(value, 0.0, 1.0) * 255.0) / 255.0; }

void Throw(cairo_status_t status, const char* what) {
    throw std::runtime_error(std::string("drawing: ") + what + ": " + cairo_status_to_string(status));
}

// Only the first four geometry values count for a linear gradient; a radial one uses all six. The
// caller owns the returned pattern.
PatternPtr MakePattern(const Gradient& gradient) {
    const auto& g = gradient.Geometry();
    PatternPtr pattern(gradient.GetKind() == Gradient::Kind::Linear
                           ? cairo_pattern_create_linear(g[0], g[1], g[2], g[3])
                           : cairo_pattern_create_radial(g[0], g[1], g[2], g[3], g[4], g[5]));
    for (const ColourStop& stop : gradient.Stops()) {
        const Colour& c = stop.colour;
        cairo_pattern_add_color_stop_rgba(pattern.get(), stop.offset, Channel(c.r), Channel(c.g), Channel(c.b),
                                          Channel(c.a));
    }
    // Points beyond the first or last stop take that stop's colour; without padding they could
    // come out transparent.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    // A Cairo pattern remembers its first error and ignores later calls, so one check here covers
    // its creation and each added stop.
    if (const cairo_status_t status = cairo_pattern_status(pattern.get()); status != CAIRO_STATUS_SUCCESS)
        Throw(status, "gradient");
    return pattern;
}

// Butt leaves the switch for the final return, which also gives a value outside the enum a defined
// result. The Join overload works the same way with Miter.
cairo_line_cap_t ToCairo(Cap cap) {
    switch (cap) {
    case Cap::Round: return CAIRO_LINE_CAP_ROUND;
    case Cap::Square: return CAIRO_LINE_CAP_SQUARE;
    case Cap::Butt: break;
    }
    return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t ToCairo(Join join) {
    switch (join) {
    case Join::Round: return CAIRO_LINE_JOIN_ROUND;
    case Join::Bevel: return CAIRO_LINE_JOIN_BEVEL;
    case Join::Miter: break;
    }
    return CAIRO_LINE_JOIN_MITER;
}

// One pass of a box filter of the given width along rows (step 1) or
// columns (step = row length) of premultiplied channels held as floats.
void BoxPass(std::vector<float>& channels, int count, int lines, int step, int lineStep, double width) {
    // Distances are counted in pixels, not floats: step lies between neighbours on a line,
    // lineStep between the starts of two lines, and each index is multiplied by 4 for the
    // channels.
    const double half = width / 2.0;
    // The farthest neighbour whose one-pixel cell still overlaps the box. For width 4, half is 2
    // and reach is ceil(1.5) = 2, so five pixels take part.
    const int reach = static_cast<int>(std::ceil(half - 0.5));
    std::vector<float> weights;
    for (int i = -reach; i <= reach; ++i) {
        // The part of the neighbour's cell inside the box, which lets fractional and even widths
        // work. For width 4 the overlaps are 0.5, 1, 1, 1, 0.5 and the weights 0.125, 0.25, 0.25,
        // 0.25, 0.125, adding up to 1.
        const double overlap = std::min(i + 0.5, half) - std::max(i - 0.5, -half);
        weights.push_back(static_cast<float>(std::max(overlap, 0.0) / width));
    }
    // Results collect here because the following pixels on the line still need the unfiltered
    // values of those before them.
    std::vector<float> line(static_cast<std::size_t>(count) * 4);
    for (int l = 0; l < lines; ++l) {
        const std::size_t base = static_cast<std::size_t>(l) * static_cast<std::size_t>(lineStep) * 4;
        for (int i = 0; i < count; ++i) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int k = -reach; k <= reach; ++k) {
                const int j = i + k;
                // Neighbours outside the drawing add nothing and the weights are not rescaled, so
                // they count as transparent. With width 3, the first pixel of an opaque row gets
                // 2/3 of 255, which is 170.
                if (j < 0 || j >= count) continue;
                const float w = weights[static_cast<std::size_t>(k + reach)];
                const float* p = &channels[base + static_cast<std::size_t>(j) * static_cast<std::size_t>(step) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += w * p[c];
            }
            std::copy_n(sum, 4, &line[static_cast<std::size_t>(i) * 4]);
        }
        for (int i = 0; i < count; ++i)
            std::copy_n(&line[static_cast<std::size_t>(i) * 4], 4,
                        &channels[base + static_cast<std::size_t>(i) * static_cast<std::size_t>(step) * 4]);
    }
}

}  // namespace

// Defined here so that the header needs no Cairo types. Members are destroyed in reverse order, so
// the context goes before the surface it draws on.
struct Drawing::State {
    SurfacePtr surface;
    ContextPtr context;
};

Drawing::Drawing(int width, int height) : m_nWidth(width), m_nHeight(height) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize)
        throw std::invalid_argument("drawing: a size of " + std::to_string(width) + " by " + std::to_string(height) +
                                    " pixels is outside 1 to " + std::to_string(kMaxSize));
    m_lpState = std::make_unique<State>();
    // Cairo reports failure through an error surface, not a null pointer, hence the status check.
    // A new image surface starts with all bytes zero, which is the transparent start.
    m_lpState->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (const cairo_status_t status = cairo_surface_status(m_lpState->surface.get()); status != CAIRO_STATUS_SUCCESS)
        Throw(status, "surface");
    m_lpState->context.reset(cairo_create(m_lpState->surface.get()));
    Check("context");
    cairo_set_antialias(m_lpState->context.get(), CAIRO_ANTIALIAS_GOOD);
    // Under the winding rule, a hole needs an inner sub-path running opposite to the outer one,
    // for example one made with ArcNegative.
    cairo_set_fill_rule(m_lpState->context.get(), CAIRO_FILL_RULE_WINDING);
}

// Destructor and moves are defaulted here, where State is complete; in the header the unique_ptr
// could not delete it. A move leaves m_lpState null in the source.
Drawing::~Drawing() = default;
Drawing::Drawing(Drawing&& other) noexcept = default;
Drawing& Drawing::operator=(Drawing&& other) noexcept = default;

// A context keeps its first error and ignores later drawing calls, so after one failure each
// further checked call throws too. Methods without a check, such as NewPath and Save, leave an
// error for the next checked call to report.
void Drawing::Check(const char* what) const {
    const cairo_status_t status = cairo_status(m_lpState->context.get());
    if (status != CAIRO_STATUS_SUCCESS) Throw(status, what);
}

// Must run after any transform meant for the paint: Cairo ties a gradient to the user space in
// force when the source is set.
void Drawing::SetSource(const Paint& paint) {
    cairo_t* cr = m_lpState->context.get();
    if (const Colour* c = std::get_if<Colour>(&paint)) {
        cairo_set_source_rgba(cr, Channel(c->r), Channel(c->g), Channel(c->b), Channel(c->a));
    } else {
        const PatternPtr pattern = MakePattern(std::get<Gradient>(paint));
        // The context takes its own reference, so the local pattern can be released at the end of
        // this block.
        cairo_set_source(cr, pattern.get());
    }
}

void Drawing::NewPath() { cairo_new_path(m_lpState->context.get()); }

void Drawing::MoveTo(double x, double y) {
    cairo_move_to(m_lpState->context.get(), x, y);
    Check("move");
}

// With no current point this acts as MoveTo, so a path may begin with a line.
void Drawing::LineTo(double x, double y) {
    cairo_line_to(m_lpState->context.get(), x, y);
    Check("line");
}

void Drawing::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_curve_to(m_lpState->context.get(), x1, y1, x2, y2, x3, y3);
    Check("curve");
}

// Afterwards the current point is the start of the closed sub-path, and a following LineTo begins
// there.
void Drawing::ClosePath() { cairo_close_path(m_lpState->context.get()); }

// If to is less than from, Cairo adds full turns to it: from 0 to -pi/2 sweeps three quarters of a
// circle, not one. ArcNegative subtracts full turns in the mirrored case.
void Drawing::Arc(double cx, double cy, double radius, double from, double to) {
    cairo_arc(m_lpState->context.get(), cx, cy, radius, from, to);
    Check("arc");
}

void Drawing::ArcNegative(double cx, double cy, double radius, double from, double to) {
    cairo_arc_negative(m_lpState->context.get(), cx, cy, radius, from, to);
    Check("arc");
}

void Drawing::Rectangle(double x, double y, double width, double height) {
    cairo_rectangle(m_lpState->context.get(), x, y, width, height);
    Check("rectangle");
}

void Drawing::RoundedRectangle(double x, double y, double width, double height, double radius) {
    constexpr double kQuarter = std::numbers::pi / 2.0;
    // Negative sizes are flipped to the same area: x 20 with width -10 becomes x 10 with width 10.
    // This keeps the corner order clockwise and the upper bound of the clamp below from being
    // negative.
    if (width < 0.0) {
        x += width;
        width = -width;
    }
    if (height < 0.0) {
        y += height;
        height = -height;
    }
    // A radius too large for the shorter side would make the corner arcs overlap. For 240 by 58
    // with radius 40, r becomes 29 and the short sides are half circles.
    const double r = std::clamp(radius, 0.0, std::min(width, height) / 2.0);
    cairo_t* cr = m_lpState->context.get();
    // Without a new sub-path, Cairo would draw a line from the previous current point to the first
    // arc.
    cairo_new_sub_path(cr);
    // The corners run top right, bottom right, bottom left, top left. Cairo joins each arc to the
    // one before with a line, and those lines are the straight sides.
    cairo_arc(cr, x + width - r, y + r, r, -kQuarter, 0.0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0.0, kQuarter);
    cairo_arc(cr, x + r, y + height - r, r, kQuarter, 2.0 * kQuarter);
    cairo_arc(cr, x + r, y + r, r, 2.0 * kQuarter, 3.0 * kQuarter);
    cairo_close_path(cr);
    Check("rounded rectangle");
}

void Drawing::Ellipse(double cx, double cy, double rx, double ry) {
    // A zero radius would make the scale below non-invertible and leave the context in a lasting
    // error state.
    if (rx <= 0.0 || ry <= 0.0) return;
    cairo_t* cr = m_lpState->context.get();
    // A unit circle is added under a temporary transform. Its points are stored in device space at
    // once, so the restore keeps the ellipse, and a later stroke has an even width instead of a
    // stretched one. The pair is balanced here and stays out of m_nSaved.
    cairo_save(cr);
    cairo_new_sub_path(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
    Check("ellipse");
}

void Drawing::Polygon(std::span<const Point> points) {
    // Also guards the access to points[0]. Two points make a line there and back, which a stroke
    // shows but a fill does not.
    if (points.size() < 2) return;
    cairo_t* cr = m_lpState->context.get();
    cairo_move_to(cr, points[0].x, points[0].y);
    for (const Point& p : points.subspan(1)) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
    Check("polygon");
}

// A gradient that cannot be built throws in SetSource, before the fill, and the path is then still
// there.
void Drawing::Fill(const Paint& paint) {
    SetSource(paint);
    cairo_fill(m_lpState->context.get());
    Check("fill");
}

void Drawing::FillPreserve(const Paint& paint) {
    SetSource(paint);
    cairo_fill_preserve(m_lpState->context.get());
    Check("fill");
}

// Width, cap and join are set on each call, so nothing carries over from an earlier pen. The width
// is scaled by the transform in force now: 3 under Scale(2, 2) covers 6 pixels.
void Drawing::StrokePreserve(const Paint& paint, const Pen& pen) {
    cairo_t* cr = m_lpState->context.get();
    SetSource(paint);
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_cap(cr, ToCairo(pen.cap));
    cairo_set_line_join(cr, ToCairo(pen.join));
    cairo_stroke_preserve(cr);
    Check("stroke");
}

void Drawing::Stroke(const Paint& paint, const Pen& pen) {
    StrokePreserve(paint, pen);
    cairo_new_path(m_lpState->context.get());
}

// The current path plays no part and is kept.
void Drawing::PaintAll(const Paint& paint) {
    SetSource(paint);
    cairo_paint(m_lpState->context.get());
    Check("paint");
}

void Drawing::Composite(const Drawing& other, double x, double y, double opacity) {
    if (&other == this) throw std::invalid_argument("drawing: a drawing cannot be composited onto itself");
    cairo_t* cr = m_lpState->context.get();
    cairo_surface_flush(other.m_lpState->surface.get());
    // Negative offsets select a part of the other drawing: at (-40, -136) its pixel (40, 136)
    // lands on this one's top-left corner. Where the other drawing does not reach, this one stays
    // as it was.
    cairo_set_source_surface(cr, other.m_lpState->surface.get(), x, y);
    cairo_paint_with_alpha(cr, std::clamp(opacity, 0.0, 1.0));
    Check("composite");
}

void Drawing::PaintCoverage(std::span<const std::uint8_t> coverage, int width, int rows, double x, double y,
                            const Colour& colour) {
    // Signs are tested before the conversion to size_t, since -1 by -1 would wrap round to a
    // product of 1 and match a one-byte bitmap.
    if (width < 0 || rows < 0 || coverage.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(rows))
        throw std::invalid_argument("drawing: a coverage bitmap of " + std::to_string(coverage.size()) +
                                    " bytes is not " + std::to_string(width) + " by " + std::to_string(rows));
    if (width == 0 || rows == 0) return;
    SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, width, rows));
    if (const cairo_status_t status = cairo_surface_status(mask.get()); status != CAIRO_STATUS_SUCCESS)
        Throw(status, "coverage");
    cairo_surface_flush(mask.get());
    unsigned char* data = cairo_image_surface_get_data(mask.get());
    const int stride = cairo_image_surface_get_stride(mask.get());
    // Rows are copied one by one because Cairo pads them to a multiple of four bytes: a width of 5
    // has a stride of 8, while the input is packed.
    for (int row = 0; row < rows; ++row)
        std::memcpy(data + static_cast<std::ptrdiff_t>(row) * stride,
                    coverage.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width));
    cairo_surface_mark_dirty(mask.get());
    SetSource(colour);
    // Coverage multiplies the colour's alpha, so a byte of 0 leaves the pixel alone and 255
    // applies the colour in full.
    cairo_mask_surface(m_lpState->context.get(), mask.get(), x, y);
    Check("coverage");
}

// Works on the whole surface, whatever the clip or transform, with width in device pixels. The
// negated test also turns away NaN.
void Drawing::Soften(double width) {
    if (!(width > 1.0)) return;
    cairo_surface_t* surface = m_lpState->surface.get();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<float> channels(static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight) * 4);
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            std::uint32_t word;
            std::memcpy(&word, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
            float* p = &channels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
                                  static_cast<std::size_t>(x)) * 4];
            // Channels stay premultiplied, in the order blue, green, red, alpha, so transparent
            // pixels lend no colour to the average.
            for (int c = 0; c < 4; ++c) p[c] = static_cast<float>((word >> (8 * c)) & 0xFFu);
        }
    // Averaging along rows and then along columns gives the full square average at far less cost.
    // For 640 by 480 the second call runs over 640 columns of 480 pixels, with neighbours 640
    // pixels apart.
    BoxPass(channels, m_nWidth, m_nHeight, 1, m_nWidth, width);
    BoxPass(channels, m_nHeight, m_nWidth, m_nWidth, 1, width);
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            const float* p = &channels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
                                        static_cast<std::size_t>(x)) * 4];
            std::uint32_t word = 0;
            // All four channels had the same weights, so no colour exceeds its alpha and the word
            // remains valid premultiplied data.
            for (int c = 0; c < 4; ++c)
                word |= static_cast<std::uint32_t>(std::lround(std::clamp(p[c], 0.0f, 255.0f))) << (8 * c);
            std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, &word, 4);
        }
    cairo_surface_mark_dirty(surface);
}

// A clip can only get smaller. To draw outside it again, call Save before and Restore after.
void Drawing::Clip() {
    cairo_clip(m_lpState->context.get());
    Check("clip");
}

// A new transform acts on points before the earlier ones do: after Translate(10, 0) and Scale(2,
// 2), the point (5, 0) lands at x = 20.
void Drawing::Translate(double dx, double dy) {
    cairo_translate(m_lpState->context.get(), dx, dy);
    Check("translate");
}

void Drawing::Scale(double sx, double sy) {
    // A zero factor would put the context into a lasting error; throwing first keeps the drawing
    // usable. Negative factors mirror.
    if (sx == 0.0 || sy == 0.0) throw std::invalid_argument("drawing: a scale by zero");
    cairo_scale(m_lpState->context.get(), sx, sy);
    Check("scale");
}

void Drawing::Rotate(double radians) {
    cairo_rotate(m_lpState->context.get(), radians);
    Check("rotate");
}

void Drawing::Save() {
    cairo_save(m_lpState->context.get());
    ++m_nSaved;
}

void Drawing::Restore() {
    // Cairo treats an unmatched restore as a lasting error of the context, so the count is tested
    // before the call.
    if (m_nSaved == 0) throw std::logic_error("drawing: Restore without a matching Save");
    cairo_restore(m_lpState->context.get());
    --m_nSaved;
}

Image Drawing::Pixels() const {
    cairo_surface_t* surface = m_lpState->surface.get();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    Image image{m_nWidth, m_nHeight,
                std::vector<std::uint8_t>(static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight) * 4, 0)};
    std::uint8_t* out = image.rgba.data();
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x, out += 4) {
            std::uint32_t word;
            std::memcpy(&word, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
            const std::uint32_t a = word >> 24;
            // Skips a division by zero; the output bytes are already zero from the vector's
            // construction.
            if (a == 0) continue;
            // Divides alpha back out, with a / 2 added to round to nearest. For a = 128 and a
            // stored 64: (64 * 255 + 64) / 128 = 128. The minimum stops a colour above its alpha
            // from wrapping.
            const auto straight = [a](std::uint32_t premultiplied) {
                return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (premultiplied * 255 + a / 2) / a));
            };
            // Shifts work on the word's value, so the output order is red, green, blue, alpha on
            // machines of either byte order.
            out[0] = straight((word >> 16) & 0xFFu);
            out[1] = straight((word >> 8) & 0xFFu);
            out[2] = straight(word & 0xFFu);
            out[3] = static_cast<std::uint8_t>(a);
        }
    return image;
}

}  // namespace draw
