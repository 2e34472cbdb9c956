// The generated pictures' shapes as paths of the drawing helper.
#include "tools/contentgen/Shapes.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace contentgen {

// Builds outlines and paints them. The box, capsule and diamond only add to the drawing's path,
// leaving the caller to fill or stroke it, while InsetPolygon just computes points. FillGrown uses
// up the current path, and PaintLayer paints through a temporary drawing of its own.
void RoundedBox(draw::Drawing& drawing, double cx, double cy, double hw, double hh, double r) {
    drawing.RoundedRectangle(cx - hw, cy - hh, 2.0 * hw, 2.0 * hh, r);
}

void Capsule(draw::Drawing& drawing, Point a, Point b, double r) {
    constexpr double kHalfTurn = std::numbers::pi;
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    // A quarter turn back from the line's direction. For a line running right this is the top of
    // b: the first arc goes round b to the bottom, the second round a back to the top.
    const double side = angle - kHalfTurn / 2.0;
    drawing.MoveTo(b.x + r * std::cos(side), b.y + r * std::sin(side));
    drawing.Arc(b.x, b.y, r, side, side + kHalfTurn);
    drawing.Arc(a.x, a.y, r, side + kHalfTurn, side + 2.0 * kHalfTurn);
    drawing.ClosePath();
}

void Diamond(draw::Drawing& drawing, double cx, double cy, double r) {
    const Point corners[] = {{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}};
    drawing.Polygon(corners);
}

std::vector<Point> InsetPolygon(std::span<const Point> points, double distance) {
    const std::size_t n = points.size();
    if (n < 3) return {points.begin(), points.end()};
    double area = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = points[i];
        const Point& q = points[(i + 1) % n];
        // Sums twice the signed area. With y pointing down, a clockwise polygon comes out
        // positive: the square (0,0), (10,0), (10,10), (0,10) gives 200. The sign lets either
        // winding move inwards.
        area += p.x * q.y - q.x * p.y;
    }
    const double inward = area > 0.0 ? 1.0 : -1.0;
    // The unit normal of the side from p to q, pointing into the polygon.
    const auto normal = [inward](const Point& p, const Point& q) {
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double length = std::hypot(dx, dy);
        // A repeated point makes a side of no length, which would divide by zero.
        if (length == 0.0) return Point{0.0, 0.0};
        return Point{-dy / length * inward, dx / length * inward};
    };
    std::vector<Point> inset;
    inset.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Point& prev = points[(i + n - 1) % n];
        const Point& p = points[i];
        const Point& next = points[(i + 1) % n];
        const Point n1 = normal(prev, p);
        const Point n2 = normal(p, next);
        // Where the two moved sides meet: along the sum of their normals.
        const double cosine = 1.0 + n1.x * n2.x + n1.y * n2.y;
        // At a square corner the normals' dot product is 0, so an inset of 2 moves (10,0) to
        // (8,2). Where a side folds straight back the divisor nears 0, hence the fallback.
        const double scale = cosine > 1e-6 ? distance / cosine : distance;
        inset.push_back({p.x + (n1.x + n2.x) * scale, p.y + (n1.y + n2.y) * scale});
    }
    return inset;
}

void FillGrown(draw::Drawing& drawing, const Colour& colour, double width) {
    drawing.FillPreserve(colour);
    // A stroke is centred on the path, so only half of its width lies outside the fill.
    drawing.Stroke(colour, draw::Pen{2.0 * width, draw::Cap::Round, draw::Join::Round});
}

void PaintLayer(draw::Drawing& drawing, double opacity, double softness,
                const std::function<void(draw::Drawing&)>& drawLayer) {
    draw::Drawing layer(drawing.Width(), drawing.Height());
    drawLayer(layer);
    layer.Soften(softness);
    // The opacity applies once to the finished layer, so overlapping shapes inside it don't show
    // through each other.
    drawing.Composite(layer, 0.0, 0.0, opacity);
}

RgbaImage ToRgbaImage(const draw::Drawing& drawing) {
    draw::Image image = drawing.Pixels();
    return RgbaImage{image.width, image.height, std::move(image.rgba)};
}

}  // namespace contentgen
