// A colour gradient for fills and strokes: linear between two points or
// radial between two circles, with colour stops; beyond its ends it keeps the
// end colours.
#pragma once

#include <array>
#include <vector>

#include "tools/draw/Colour.h"

namespace draw {

/// One colour stop of a gradient: offset from 0 (the start) to 1 (the end).
struct ColourStop {
    double offset;
    Colour colour;
};

class Gradient {
public:
    enum class Kind { Linear, Radial };

    /// A gradient along the line from (x0, y0) to (x1, y1), in the user
    /// space in force when it is painted.
    static Gradient Linear(double x0, double y0, double x1, double y1);
    /// A gradient from the circle at (cx0, cy0) with radius r0 to the circle
    /// at (cx1, cy1) with radius r1.
    static Gradient Radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1);

    /// Adds a colour stop (an offset outside 0 to 1 is clamped); stops at one
    /// offset apply in the order added, giving a sharp step.
    Gradient& AddStop(double offset, const Colour& colour);

    Kind GetKind() const { return m_nKind; }
    /// x0, y0, x1, y1 (and two zeros) for a linear gradient; cx0, cy0, r0,
    /// cx1, cy1, r1 for a radial one.
    const std::array<double, 6>& Geometry() const { return m_Geometry; }
    const std::vector<ColourStop>& Stops() const { return m_Stops; }

private:
    Gradient(Kind kind, const std::array<double, 6>& geometry);

    Kind m_nKind;
    std::array<double, 6> m_Geometry;
    std::vector<ColourStop> m_Stops;
};

}  // namespace draw
