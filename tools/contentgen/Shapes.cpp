// Distance-field shapes for the generated pictures.
#include "tools/contentgen/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace contentgen {

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

Shape Polygon(std::vector<Point> points) {
    return [points = std::move(points)](float px, float py) {
        float best = std::numeric_limits<float>::max();
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            const float ex = b.x - a.x, ey = b.y - a.y;
            const float wx = px - a.x, wy = py - a.y;
            const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            const float dx = wx - ex * t, dy = wy - ey * t;
            best = std::min(best, dx * dx + dy * dy);
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        const float d = std::sqrt(best);
        return inside ? -d : d;
    };
}

Shape Circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return Length(x - cx, y - cy) - radius; };
}

// A box centred at (cx, cy) with half sizes hw and hh and corners rounded by r.
Shape RoundedBox(float cx, float cy, float hw, float hh, float r) {
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - (hw - r);
        const float qy = std::abs(y - cy) - (hh - r);
        return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

// A line from a to b with round ends, radius r.
Shape Capsule(Point a, Point b, float r) {
    return [=](float x, float y) {
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float wx = x - a.x, wy = y - a.y;
        const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        return Length(wx - ex * t, wy - ey * t) - r;
    };
}

Shape Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](float x, float y) {
        float d = std::numeric_limits<float>::max();
        for (const Shape& s : shapes) d = std::min(d, s(x, y));
        return d;
    };
}

Shape Intersect(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

// The shape grown outwards by width pixels (shrunk for a negative width).
Shape Grow(Shape s, float width) {
    return [=](float x, float y) { return s(x, y) - width; };
}

Shape Move(Shape s, float dx, float dy) {
    return [=](float x, float y) { return s(x - dx, y - dy); };
}

// The shape turned by degrees (clockwise on screen) about (cx, cy).
Shape Turn(Shape s, float degrees, float cx, float cy) {
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians), sn = std::sin(radians);
    return [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        return s(cx + dx * c + dy * sn, cy - dx * sn + dy * c);
    };
}

// Everything below (inside) or above a horizontal line.
// The shape scaled by factor about (cx, cy).
Shape Scale(Shape s, float factor, float cx, float cy) {
    return [=](float x, float y) { return s(cx + (x - cx) / factor, cy + (y - cy) / factor) * factor; };
}

Shape HalfPlaneBelow(float level) {
    return [=](float, float y) { return level - y; };
}

Shape HalfPlaneAbove(float level) {
    return [=](float, float y) { return y - level; };
}

Shape InsetLine(Shape s, float inset, float hw) {
    return [=](float x, float y) { return std::abs(s(x, y) + inset) - hw; };
}

Shape Diamond(float cx, float cy, float r) {
    return [=](float x, float y) { return (std::abs(x - cx) + std::abs(y - cy) - r) * 0.70710678f; };
}

}  // namespace contentgen
