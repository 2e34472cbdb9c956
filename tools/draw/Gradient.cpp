// Colour gradients: their geometry and stops, turned into Cairo patterns by
// the drawing that paints them.
#include "tools/draw/Gradient.h"

#include <algorithm>

namespace draw {

Gradient::Gradient(Kind kind, const std::array<double, 6>& geometry) : m_nKind(kind), m_Geometry(geometry) {}

Gradient Gradient::Linear(double x0, double y0, double x1, double y1) {
    return Gradient(Kind::Linear, {x0, y0, x1, y1, 0.0, 0.0});
}

Gradient Gradient::Radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1) {
    return Gradient(Kind::Radial, {cx0, cy0, r0, cx1, cy1, r1});
}

Gradient& Gradient::AddStop(double offset, const Colour& colour) {
    m_Stops.push_back({std::clamp(offset, 0.0, 1.0), colour});
    return *this;
}

}  // namespace draw
