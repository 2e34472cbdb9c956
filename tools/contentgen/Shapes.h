// Distance-field shapes for the generated pictures: each shape gives, for a
// point, its signed distance to the shape's edge (negative inside), so shapes
// combine, grow and move exactly and paint with smooth edges.
#pragma once

#include <vector>

#include "tools/contentgen/Canvas.h"

namespace contentgen {

struct Point {
    float x;
    float y;
};

float Length(float x, float y);
Shape Polygon(std::vector<Point> points);
Shape Circle(float cx, float cy, float radius);
// A box centred at (cx, cy) with half sizes hw and hh and corners rounded by r.
Shape RoundedBox(float cx, float cy, float hw, float hh, float r);
// A line from a to b with round ends, radius r.
Shape Capsule(Point a, Point b, float r);
Shape Union(std::vector<Shape> shapes);
Shape Intersect(Shape a, Shape b);
// The shape grown outwards by width pixels (shrunk for a negative width).
Shape Grow(Shape s, float width);
Shape Move(Shape s, float dx, float dy);
// The shape turned by degrees (clockwise on screen) about (cx, cy).
Shape Turn(Shape s, float degrees, float cx, float cy);
// The shape scaled by factor about (cx, cy).
Shape Scale(Shape s, float factor, float cx, float cy);
// Everything below (inside) or above a horizontal line.
Shape HalfPlaneBelow(float level);
Shape HalfPlaneAbove(float level);
/// A line of half width hw running inside the shape, inset pixels from its edge.
Shape InsetLine(Shape s, float inset, float hw);
/// A square standing on its corner, centred at (cx, cy), reaching r from it.
Shape Diamond(float cx, float cy, float r);

}  // namespace contentgen
