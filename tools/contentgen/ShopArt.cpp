// The boutique's furnishings, drawn as filled paths with soft shading.
#include "tools/contentgen/ShopArt.h"

#include <algorithm>
#include <vector>

#include "tools/contentgen/Shapes.h"

namespace contentgen::art {
namespace {

using draw::Point;

// Fills a polygon with the colour shaded across it: lit on the left, in
// shadow on the right, so cloth reads as round.
void ShadedCloth(draw::Drawing& d, const std::vector<Point>& outline, const Colour& colour, double left, double right) {
    // The fill keeps the path, so the stroke below draws its darker edge around the same outline.
    d.Polygon(outline);
    // left and right are x positions in the drawing's current units, normally the outline's own
    // extremes; points beyond them would lie outside the shaded range.
    d.FillPreserve(draw::Gradient::Linear(left, 0.0, right, 0.0)
                       .AddStop(0.0, Shade(colour, 1.12))
                       .AddStop(0.45, colour)
                       .AddStop(1.0, Shade(colour, 0.62)));
    d.Stroke(Shade(colour, 0.45), draw::Pen{1.2, draw::Cap::Round, draw::Join::Round});
}

// Draws hook, shank and bar downwards from the rail. The bar's shoulders end 19 to 22 units below
// railY, which is why HangGarment starts its cloth at 20.
void Hanger(draw::Drawing& d, double x, double railY) {
    const Colour wood{0.62, 0.42, 0.24, 1.0};
    d.MoveTo(x + 5.0, railY + 2.0);
    d.CurveTo(x + 6.0, railY - 6.0, x - 3.0, railY - 7.0, x - 3.0, railY - 1.0);
    d.Stroke(Colour{0.75, 0.72, 0.70, 1.0}, draw::Pen{1.6, draw::Cap::Round});
    // The shank starts where the hook did and ends one unit inside the bar's peak at railY + 8, so
    // no gap shows between metal and wood.
    d.MoveTo(x + 5.0, railY + 2.0);
    d.LineTo(x, railY + 9.0);
    d.Stroke(Colour{0.75, 0.72, 0.70, 1.0}, draw::Pen{1.6, draw::Cap::Round});
    const Point bar[] = {{x, railY + 8.0},
                         {x + 27.0, railY + 19.0},
                         {x + 26.0, railY + 22.0},
                         {x - 26.0, railY + 22.0},
                         {x - 27.0, railY + 19.0}};
    d.Polygon(bar);
    d.Fill(wood);
}

}  // namespace

// Interpolates each channel in a straight line without clamping: from 0.4 to 1.0 at t = 0.25 gives
// 0.55. A t outside 0 to 1 runs past the end colours.
Colour Mix(const Colour& a, const Colour& b, double t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Up to 1 the channels are multiplied by t; above 1 the excess is the share of white mixed in, so
// 1.4 goes 40 % of the way to white. Alpha is kept in both cases, and t should stay between 0 and
// 2.
Colour Shade(const Colour& c, double t) {
    if (t <= 1.0) return Colour{c.r * t, c.g * t, c.b * t, c.a};
    return Mix(c, Colour{1.0, 1.0, 1.0, c.a}, t - 1.0);
}

void HangGarment(draw::Drawing& d, Garment kind, double x, double railY, const Colour& colour, const Colour& trim,
                 double scale) {
    // From here to Restore the origin is the point on the rail, so the outlines below are plain
    // offsets and scale grows garment and hanger together about that point.
    d.Save();
    d.Translate(x, railY);
    d.Scale(scale, scale);
    const double y = 20.0;  // the shoulders, just below the hanger's bar
    switch (kind) {
        case Garment::Dress: {
            const std::vector<Point> outline = {{-16, y},     {-6, y},        {0, y + 9},     {6, y},
                                                {16, y},      {13, y + 46},   {38, y + 132},  {20, y + 136},
                                                {0, y + 132}, {-20, y + 136}, {-38, y + 132}, {-13, y + 46}};
            ShadedCloth(d, outline, colour, -38, 38);
            // The sash is 28 wide over a waist of 26, so it covers the cloth's edge on both sides.
            d.Rectangle(-14, y + 40, 28, 7);
            d.Fill(trim);
            break;
        }
        case Garment::Top: {
            const std::vector<Point> outline = {{-18, y},      {-6, y},       {0, y + 7},   {6, y},       {18, y},
                                                {32, y + 24},  {24, y + 32},  {17, y + 22}, {19, y + 74}, {-19, y + 74},
                                                {-17, y + 22}, {-24, y + 32}, {-32, y + 24}};
            ShadedCloth(d, outline, colour, -32, 32);
            for (int i = 0; i < 3; ++i) {
                d.Ellipse(0, y + 22 + i * 16, 2.2, 2.2);
                d.Fill(trim);
            }
            break;
        }
        case Garment::Coat: {
            // Sleeves and body are one outline: on the right the path runs down the sleeve to y +
            // 98, back up to y + 40, then down the body to the hem.
            const std::vector<Point> outline = {{-20, y},      {-7, y},       {0, y + 12},    {7, y},
                                                {20, y},       {30, y + 16},  {33, y + 96},   {24, y + 98},
                                                {22, y + 40},  {24, y + 150}, {-24, y + 150}, {-22, y + 40},
                                                {-24, y + 98}, {-33, y + 96}, {-30, y + 16}};
            ShadedCloth(d, outline, colour, -33, 33);
            // The lapel follows the neckline's three points and narrows to y + 44, exactly where
            // the front seam below begins.
            const Point lapel[] = {{-7, y}, {0, y + 12}, {7, y}, {3, y + 40}, {0, y + 44}, {-3, y + 40}};
            d.Polygon(lapel);
            d.Fill(Shade(colour, 0.7));
            d.MoveTo(0, y + 44);
            d.LineTo(0, y + 150);
            d.Stroke(Shade(colour, 0.5), draw::Pen{1.2});
            d.Rectangle(-23, y + 62, 46, 6);
            d.Fill(trim);
            break;
        }
        case Garment::Skirt: {
            const std::vector<Point> outline = {{-15, y + 4}, {15, y + 4}, {32, y + 92}, {-32, y + 92}};
            ShadedCloth(d, outline, colour, -32, 32);
            d.Rectangle(-15, y + 2, 30, 7);
            d.Fill(trim);
            break;
        }
    }
    // Drawn after the cloth so that the hanger lies over the neckline; it sits at 0, 0 because the
    // origin has already been moved to the rail.
    Hanger(d, 0.0, 0.0);
    d.Restore();
}

void Rail(draw::Drawing& d, double left, double right, double railY, double floorY, const Colour& metal) {
    const auto bar = [&](double x0, double y0, double x1, double y1) {
        Capsule(d, Point{x0, y0}, Point{x1, y1}, 2.5);
        d.Fill(metal);
    };
    bar(left + 8.0, railY, left + 8.0, floorY - 4.0);
    bar(right - 8.0, railY, right - 8.0, floorY - 4.0);
    bar(left, floorY - 3.0, left + 22.0, floorY - 3.0);
    bar(right - 22.0, floorY - 3.0, right, floorY - 3.0);
    // The rail comes last to cover the tops of the uprights, and its gradient spans the same 3
    // units above and below railY as the capsule, light on top.
    Capsule(d, Point{left, railY}, Point{right, railY}, 3.0);
    d.Fill(draw::Gradient::Linear(0.0, railY - 3.0, 0.0, railY + 3.0)
               .AddStop(0.0, Shade(metal, 1.4))
               .AddStop(1.0, Shade(metal, 0.6)));
}

void DressForm(draw::Drawing& d, double x, double floorY, const Colour& dress, const Colour& trim, double scale) {
    d.Save();
    // The origin is now on the floor and heights are negative, so the parts are painted from the
    // base upwards, each later part covering the end of the one before.
    d.Translate(x, floorY);
    d.Scale(scale, scale);
    const Colour stand{0.30, 0.20, 0.14, 1.0};
    d.Ellipse(0, -4, 34, 7);
    d.Fill(Shade(stand, 0.8));
    // The pole reaches up to -120, above the dress's hem at -104 to -110, so the cloth painted
    // later hides its upper end.
    d.Rectangle(-3, -120, 6, 116);
    d.Fill(stand);
    // The form: neck knob, shoulders, bust and waist, hips.
    d.Ellipse(0, -318, 9, 6);
    d.Fill(Shade(stand, 1.3));
    d.Rectangle(-6, -318, 12, 16);
    d.Fill(Colour{0.86, 0.76, 0.64, 1.0});
    const std::vector<Point> outline = {{-34, -300}, {34, -300},  {30, -250},  {20, -215},  {30, -190}, {62, -110},
                                        {0, -104},   {-62, -110}, {-30, -190}, {-20, -215}, {-30, -250}};
    ShadedCloth(d, outline, dress, -62, 62);
    d.MoveTo(-24, -300);
    d.CurveTo(-10, -275, 10, -275, 24, -300);
    d.Stroke(trim, draw::Pen{3.0, draw::Cap::Round});
    // The belt runs from -220 to -211 around the narrowest point at -215, and the diamond's centre
    // at -215.5 is the belt's middle.
    d.Rectangle(-21, -220, 42, 9);
    d.Fill(trim);
    Diamond(d, 0, -215.5, 7);
    d.Fill(Shade(trim, 1.3));
    d.Restore();
}

void PendantLamp(draw::Drawing& d, double x, double y, double glow, const Colour& metal) {
    // The glow is painted first so that cord, shade and bulb stand in front of it. Its last stop
    // has alpha 0 at the full radius, which leaves no visible rim.
    d.Ellipse(x, y + 6.0, glow, glow);
    d.Fill(draw::Gradient::Radial(x, y + 6.0, 0.0, x, y + 6.0, glow)
               .AddStop(0.0, Colour{1.0, 0.86, 0.60, 0.42})
               .AddStop(0.35, Colour{1.0, 0.78, 0.50, 0.16})
               .AddStop(1.0, Colour{1.0, 0.70, 0.45, 0.0}));
    // The cord starts at y = 0 of the drawing and ends two units inside the shade, whose top is at
    // y - 16.
    d.MoveTo(x, 0.0);
    d.LineTo(x, y - 14.0);
    d.Stroke(Shade(metal, 0.6), draw::Pen{1.5});
    const Point shade[] = {{x - 7, y - 16}, {x + 7, y - 16}, {x + 22, y + 4}, {x - 22, y + 4}};
    d.Polygon(shade);
    d.Fill(draw::Gradient::Linear(x - 22, 0.0, x + 22, 0.0)
               .AddStop(0.0, Shade(metal, 1.3))
               .AddStop(1.0, Shade(metal, 0.6)));
    d.Ellipse(x, y + 6.0, 8.0, 4.0);
    d.Fill(Colour{1.0, 0.96, 0.82, 1.0});
}

}  // namespace contentgen::art
