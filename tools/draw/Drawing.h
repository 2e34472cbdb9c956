// A picture drawn with vector paths through Cairo: an RGBA surface of a given
// size, transparent at first, with Bezier paths, fills and strokes in solid
// colours or gradients, clipping, transforms, translucent layers, soft edges
// and glyph images, always anti-aliased. The pixels read out as straight
// (not premultiplied) RGBA8 for the image writers.
//
// As in Cairo, the path being built is kept in device pixels: a transform
// applies to the points as they are added, and Save/Restore leave the path
// alone. Stroke widths and gradients apply in the user space in force when
// they are painted.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <variant>
#include <vector>

#include "tools/draw/Colour.h"
#include "tools/draw/Gradient.h"

namespace draw {

/// A point of a path, in user space.
struct Point {
    double x = 0.0;
    double y = 0.0;
};

/// How the ends of an open stroke look.
enum class Cap { Butt, Round, Square };
/// How a stroke turns a corner.
enum class Join { Miter, Round, Bevel };

/// The shape of a stroke: its width in user space, caps and joins.
struct Pen {
    double width = 1.0;
    Cap cap = Cap::Butt;
    Join join = Join::Miter;
};

/// What a fill or a stroke lays down: one colour or a gradient.
using Paint = std::variant<Colour, Gradient>;

/// Straight (not premultiplied) RGBA bytes, row by row from the top, four
/// bytes per pixel in the order red, green, blue, alpha; fully transparent
/// pixels are all zero.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class Drawing {
public:
    /// The largest width or height a drawing may have.
    static constexpr int kMaxSize = 32767;

    /// A transparent drawing of width by height pixels; throws
    /// std::invalid_argument for a size outside 1 to kMaxSize. Cairo's own
    /// failures throw std::runtime_error with its reason, here and in every
    /// method; a moved-from drawing may only be destroyed or assigned to.
    Drawing(int width, int height);
    ~Drawing();
    Drawing(Drawing&& other) noexcept;
    Drawing& operator=(Drawing&& other) noexcept;
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // --- Paths: points in the current user space ------------------------

    /// Drops the current path.
    void NewPath();
    /// Starts a new sub-path at (x, y).
    void MoveTo(double x, double y);
    /// A straight line to (x, y).
    void LineTo(double x, double y);
    /// A cubic Bezier curve through the control points to (x3, y3).
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    /// Closes the current sub-path with a line back to its start.
    void ClosePath();
    /// A circular arc around (cx, cy) from angle `from` to `to` (radians,
    /// increasing clockwise on screen), joined to the current point by a line.
    void Arc(double cx, double cy, double radius, double from, double to);
    /// The same arc run the other way (counter-clockwise on screen).
    void ArcNegative(double cx, double cy, double radius, double from, double to);
    /// A closed rectangle sub-path, clockwise on screen.
    void Rectangle(double x, double y, double width, double height);
    /// A closed rectangle sub-path with corners rounded by radius (at most
    /// half the shorter side), clockwise on screen.
    void RoundedRectangle(double x, double y, double width, double height, double radius);
    /// A closed ellipse sub-path centred at (cx, cy), clockwise on screen.
    void Ellipse(double cx, double cy, double rx, double ry);
    /// A closed polygon sub-path through the points (nothing for fewer than two).
    void Polygon(std::span<const Point> points);

    // --- Painting --------------------------------------------------------
    // Shapes are filled by the non-zero winding rule: sub-paths running the
    // same way add up to their union.

    /// Fills the current path, then drops it.
    void Fill(const Paint& paint);
    /// Fills the current path and keeps it.
    void FillPreserve(const Paint& paint);
    /// Strokes the current path with the pen, then drops it.
    void Stroke(const Paint& paint, const Pen& pen);
    /// Strokes the current path and keeps it.
    void StrokePreserve(const Paint& paint, const Pen& pen);
    /// Paints everywhere inside the clip.
    void PaintAll(const Paint& paint);
    /// Draws another drawing over this one with its top-left corner at
    /// (x, y) of the user space, at an opacity from 0 to 1; throws
    /// std::invalid_argument for the drawing itself.
    void Composite(const Drawing& other, double x, double y, double opacity = 1.0);
    /// Paints a colour through an 8-bit coverage bitmap of width by rows
    /// bytes (a glyph image, rows from the top) with its top-left corner at
    /// (x, y); throws std::invalid_argument when the bytes do not match the size.
    void PaintCoverage(std::span<const std::uint8_t> coverage, int width, int rows, double x, double y,
                       const Colour& colour);
    /// Softens every edge drawn so far: each pixel becomes the average of
    /// the pixels within width / 2 of it across and down (a box blur; outside
    /// the drawing counts as transparent), so a sharp edge fades out linearly
    /// over width pixels. A width of 1 or less changes nothing.
    void Soften(double width);

    // --- Clip and transform ---------------------------------------------

    /// Restricts all later drawing to the inside of the current path (with
    /// anti-aliased edges, within any clip already set), then drops the path.
    void Clip();
    void Translate(double dx, double dy);
    /// Scales the user space; throws std::invalid_argument for a zero factor.
    void Scale(double sx, double sy);
    /// Turns the user space by radians, clockwise on screen.
    void Rotate(double radians);
    /// Saves the transform and the clip.
    void Save();
    /// Brings back what the matching Save saved; throws std::logic_error
    /// when there is none.
    void Restore();

    // --- Read-out --------------------------------------------------------

    /// The pixels as straight RGBA bytes.
    Image Pixels() const;

private:
    struct State;
    void Check(const char* what) const;
    void SetSource(const Paint& paint);

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nSaved = 0;
    std::unique_ptr<State> m_lpState;
};

}  // namespace draw
