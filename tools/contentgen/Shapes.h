// The shapes of the generated pictures as paths of the drawing helper:
// boxes given by their centre and half sizes, capsules, diamonds, inset
// polygons; fills grown by an outline, layers with an opacity and a soft
// edge; and a drawing's pixels as the image writers take them.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "tools/contentgen/ImageWriter.h"
#include "tools/draw/Drawing.h"

namespace contentgen {

using draw::Colour;
using draw::Point;

/// Adds a box centred at (cx, cy) with half sizes hw and hh and corners
/// rounded by r, clockwise on screen.
void RoundedBox(draw::Drawing& drawing, double cx, double cy, double hw, double hh, double r);

/// Adds a line from a to b with round ends, radius r, as a closed outline
/// running clockwise on screen.
void Capsule(draw::Drawing& drawing, Point a, Point b, double r);

/// Adds a square standing on its corner, centred at (cx, cy), reaching r
/// from it, clockwise on screen.
void Diamond(draw::Drawing& drawing, double cx, double cy, double r);

/// The polygon with every side moved inwards by distance (corners mitred).
std::vector<Point> InsetPolygon(std::span<const Point> points, double distance);

/// Fills the current path grown outwards by width pixels all round (its
/// outline stroked with round joins), then drops the path. The fill and the
/// stroke overlap, so the colour should be opaque (or drawn in a layer).
void FillGrown(draw::Drawing& drawing, const Colour& colour, double width);

/// Runs drawLayer on a transparent layer the size of the drawing (with no
/// transform), softens the layer's edges over softness pixels and draws it
/// at the opacity over the drawing, at the origin of its user space: for
/// translucent shapes that overlap themselves, and soft shadows.
void PaintLayer(draw::Drawing& drawing, double opacity, double softness,
                const std::function<void(draw::Drawing&)>& drawLayer);

/// The drawing's pixels as an RGBA picture.
RgbaImage ToRgbaImage(const draw::Drawing& drawing);

}  // namespace contentgen
