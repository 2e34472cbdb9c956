// The menu pictures, drawn with the drawing helper.
//
// The menus draw their captions and labels in white, with a rose hover
// colour (0xFFF994D8) on the main menu, and the lists their selection in
// cyan. So every face and field that text lies on is a deep plum, trimmed
// with gold like the dialog panel, and the background keeps the menu's
// button column and its lines of text on dark velvet and a dark floor.
//
// The controls' states follow one pattern: normal is plum with a gold rim
// lit from above; hover a lighter berry with a bright rim and a rose ring
// inside it; pressed the darkest, shaded from below and pushed down;
// disabled flat grey. Frames lie side by side in the order the controls cut
// them, each keeping a clear border so no frame shows its neighbour.
#include "tools/contentgen/MenuPictures.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string_view>

#include "tools/contentgen/ContentWriter.h"
#include "tools/contentgen/ImageWriter.h"
#include "tools/contentgen/MenuLayout.h"
#include "tools/contentgen/PictureText.h"
#include "tools/contentgen/Shapes.h"
#include "tools/contentgen/ShopArt.h"
#include "tools/draw/Drawing.h"

namespace contentgen {
namespace {

using namespace layout;
using art::Mix;
using art::Shade;

constexpr double kPi = std::numbers::pi;
constexpr Colour kBlack{0.0, 0.0, 0.0, 1.0};
constexpr Colour kGold{0.90, 0.72, 0.45, 1.0};

draw::Gradient Downwards(const Colour& top, const Colour& bottom, double y0, double y1) {
    return draw::Gradient::Linear(0.0, y0, 0.0, y1).AddStop(0.0, top).AddStop(1.0, bottom);
}

// --- Control states --------------------------------------------------------

enum State { kNormal, kHover, kPressed, kDisabled, kStates };

struct StateLook {
    Colour faceTop;
    Colour faceBottom;
    Colour rimTop;
    Colour rimBottom;
    Colour outline;
    Colour glyph;   // arrows on the face
    Colour ring;    // a ring of light inside the rim (alpha 0: none)
    double drop;    // pushed down by this many pixels
    double shadow;  // the drop shadow's strength
};

const StateLook kLooks[kStates] = {
    // normal: deep plum, a gold rim lit from above
    {{0.34, 0.10, 0.23, 1.0}, {0.20, 0.05, 0.13, 1.0}, {0.97, 0.84, 0.57, 1.0}, {0.70, 0.49, 0.26, 1.0},
     {0.12, 0.03, 0.07, 1.0}, {1.00, 0.93, 0.82, 1.0}, {0.0, 0.0, 0.0, 0.0}, 0.0, 0.55},
    // hover: a lighter berry, a bright rim with a rose ring inside
    {{0.46, 0.15, 0.33, 1.0}, {0.30, 0.08, 0.21, 1.0}, {1.00, 0.95, 0.76, 1.0}, {0.92, 0.72, 0.44, 1.0},
     {0.16, 0.04, 0.10, 1.0}, {1.00, 1.00, 1.00, 1.0}, {0.98, 0.58, 0.85, 0.90}, 0.0, 0.60},
    // pressed: the darkest, shaded from below, pushed down
    {{0.09, 0.02, 0.05, 1.0}, {0.21, 0.06, 0.14, 1.0}, {0.64, 0.44, 0.23, 1.0}, {0.88, 0.70, 0.44, 1.0},
     {0.07, 0.02, 0.04, 1.0}, {0.98, 0.80, 0.92, 1.0}, {0.0, 0.0, 0.0, 0.0}, 2.0, 0.15},
    // disabled: flat grey
    {{0.27, 0.25, 0.26, 1.0}, {0.20, 0.19, 0.195, 1.0}, {0.52, 0.50, 0.50, 1.0}, {0.42, 0.40, 0.40, 1.0},
     {0.14, 0.13, 0.13, 1.0}, {0.52, 0.50, 0.51, 1.0}, {0.0, 0.0, 0.0, 0.0}, 0.0, 0.25},
};

// A rounded plaque centred at (cx, cy) with half sizes hw, hh, corner radius
// r and a rim of the given width, in a state's look; a small one sinks by
// part of the look's drop when pressed.
struct Plaque {
    double cx, cy, hw, hh, r, rim;
    double dropScale = 1.0;
    bool ring = true;  // small plaques have no room for the hover ring

    void Box(draw::Drawing& d, double grow, double dy) const {
        RoundedBox(d, cx, cy + dy, hw + grow, hh + grow, std::max(r + grow, 0.5));
    }

    double Drop(const StateLook& look) const { return look.drop * dropScale; }

    void Draw(draw::Drawing& d, const StateLook& look) const {
        const double drop = Drop(look);
        const double top = cy - hh + drop;
        const double bottom = cy + hh + drop;
        PaintLayer(d, look.shadow, 2.0, [&](draw::Drawing& layer) {
            Box(layer, 0.0, 1.5 * dropScale);
            layer.Fill(kBlack);
        });
        Box(d, 1.0, drop);
        d.Fill(look.outline);
        Box(d, 0.0, drop);
        d.Fill(Downwards(look.rimTop, look.rimBottom, top, bottom));
        Box(d, -rim, drop);
        d.Fill(Downwards(look.faceTop, look.faceBottom, top + rim, bottom - rim));
        if (drop > 0.0) {
            // Sunk in: a shadow under the top of the rim.
            Box(d, -rim, drop);
            d.Fill(Downwards(Colour{0.0, 0.0, 0.0, 0.45}, Colour{0.0, 0.0, 0.0, 0.0}, top + rim, top + rim + 7.0));
        } else {
            // Raised: a faint sheen on the upper half.
            Box(d, -rim, drop);
            d.Fill(Downwards(Colour{1.0, 0.9, 0.95, 0.10}, Colour{1.0, 0.9, 0.95, 0.0}, top + rim, cy));
        }
        if (ring && look.ring.a > 0.0) {
            Box(d, -rim - 1.0, drop);
            d.Stroke(look.ring, draw::Pen{1.8});
        }
    }
};

// A solid triangle with rounded corners pointing along angle (radians,
// clockwise from pointing right), balanced on (cx, cy); length is its
// extent along the direction.
void Arrowhead(draw::Drawing& d, double cx, double cy, double angle, double length, double halfWidth,
               const Colour& colour, bool shadow) {
    const double tip = length * 2.0 / 3.0;
    const double back = length / 3.0;
    const auto path = [&](double dy) {
        d.Save();
        d.Translate(cx, cy + dy);
        d.Rotate(angle);
        const Point corners[] = {{tip, 0.0}, {-back, halfWidth}, {-back, -halfWidth}};
        d.Polygon(corners);
        d.Restore();
    };
    if (shadow) {
        path(1.0);
        FillGrown(d, Colour{0.05, 0.01, 0.03, 0.55}, 1.3);
    }
    path(0.0);
    FillGrown(d, colour, 1.3);
}

// --- The big buttons ---------------------------------------------------------

draw::Drawing DrawBigButtonFrame(const StateLook& look) {
    const Plaque plaque{kBigButtonWidth * 0.5, 31.0, kBigButtonWidth * 0.5 - 4.0, 27.0, 15.0, 3.0};
    draw::Drawing d(kBigButtonWidth, kBigButtonHeight);
    plaque.Draw(d, look);
    // A fine line round the face and a small diamond at either end, in the
    // rim's colour, inside the clear room beside the caption.
    const double cy = plaque.cy + look.drop;
    PaintLayer(d, 0.55, 1.0, [&](draw::Drawing& layer) {
        RoundedBox(layer, plaque.cx, cy, plaque.hw - 7.0, plaque.hh - 6.0, plaque.r - 6.0);
        layer.Stroke(look.rimBottom, draw::Pen{1.0});
    });
    for (const double x : {12.5, kBigButtonWidth - 12.5}) {
        Diamond(d, x, cy, 3.6);
        d.Fill(look.rimTop);
    }
    return d;
}

// --- Arrows ------------------------------------------------------------------

// A round arrow button of size by size pointing along angle.
draw::Drawing DrawRoundArrow(int size, const StateLook& look, double angle) {
    const double c = size * 0.5;
    const Plaque plaque{c, c - 1.0, c - 3.0, c - 3.0, c - 3.0, 2.5, 0.75};
    draw::Drawing d(size, size);
    plaque.Draw(d, look);
    Arrowhead(d, c, plaque.cy + plaque.Drop(look), angle, size * 0.36, size * 0.22, look.glyph, true);
    return d;
}

// A small square arrow button of size by size pointing along angle.
draw::Drawing DrawSmallArrow(int size, const StateLook& look, double angle) {
    const double c = size * 0.5;
    const Plaque plaque{c, c, c - 3.25, c - 3.25, 4.5, 1.5, 0.5, false};
    draw::Drawing d(size, size);
    plaque.Draw(d, look);
    Arrowhead(d, c, plaque.cy + plaque.Drop(look), angle, size * 0.32, size * 0.20, look.glyph, false);
    return d;
}

constexpr double kLeft = kPi;
constexpr double kRight = 0.0;
constexpr double kUp = -kPi / 2.0;
constexpr double kDown = kPi / 2.0;

// Four state frames side by side.
draw::Drawing StateStrip(int frameWidth, int height, const std::function<draw::Drawing(const StateLook&)>& frame) {
    draw::Drawing sheet(frameWidth * kStates, height);
    for (int s = 0; s < kStates; ++s) sheet.Composite(frame(kLooks[s]), s * frameWidth, 0);
    return sheet;
}

// Four columns of an arrow pair: the first arrow above the second.
draw::Drawing ArrowPairs(int size, double first, double second) {
    draw::Drawing sheet(size * kStates, 2 * size);
    for (int s = 0; s < kStates; ++s) {
        sheet.Composite(DrawSmallArrow(size, kLooks[s], first), s * size, 0);
        sheet.Composite(DrawSmallArrow(size, kLooks[s], second), s * size, size);
    }
    return sheet;
}

// --- The check box
// -------------------------------------------------------------

struct CheckLook {
    Colour fieldTop;
    Colour fieldBottom;
    Colour rimTop;
    Colour rimBottom;
    Colour ring;  // alpha 0: none
    bool checked;
    Colour mark;
};

constexpr Colour kFieldTop{0.10, 0.02, 0.06, 1.0};
constexpr Colour kFieldBottom{0.22, 0.07, 0.15, 1.0};
constexpr Colour kHoverFieldTop{0.30, 0.09, 0.22, 1.0};
constexpr Colour kHoverFieldBottom{0.44, 0.15, 0.33, 1.0};
constexpr Colour kGoldTop{0.97, 0.84, 0.57, 1.0};
constexpr Colour kGoldBottom{0.70, 0.49, 0.26, 1.0};
constexpr Colour kBrightTop{1.00, 0.95, 0.76, 1.0};
constexpr Colour kBrightBottom{0.92, 0.72, 0.44, 1.0};
constexpr Colour kRose{0.98, 0.58, 0.85, 0.95};
constexpr Colour kNone{0.0, 0.0, 0.0, 0.0};
constexpr Colour kMark{1.00, 0.96, 0.88, 1.0};

// Unchecked, checked, each again under the mouse, and disabled.
const CheckLook kCheckLooks[kCheckFrames] = {
    {kFieldTop, kFieldBottom, kGoldTop, kGoldBottom, kNone, false, kMark},
    {kFieldTop, kFieldBottom, kGoldTop, kGoldBottom, kNone, true, kMark},
    {kHoverFieldTop, kHoverFieldBottom, kBrightTop, kBrightBottom, kRose, false, kMark},
    {kHoverFieldTop, kHoverFieldBottom, kBrightTop, kBrightBottom, kRose, true, Colour{1.0, 1.0, 1.0, 1.0}},
    {{0.22, 0.21, 0.21, 1.0}, {0.30, 0.29, 0.29, 1.0}, {0.55, 0.53, 0.53, 1.0}, {0.42, 0.40, 0.40, 1.0}, kNone,
     false, kMark},
};

draw::Drawing DrawCheckFrame(const CheckLook& look) {
    constexpr double c = kCheckSize * 0.5;
    constexpr double half = c - 2.5;
    draw::Drawing d(kCheckSize, kCheckSize);
    PaintLayer(d, 0.5, 2.0, [&](draw::Drawing& layer) {
        RoundedBox(layer, c, c + 0.5, half, half, 5.0);
        layer.Fill(kBlack);
    });
    RoundedBox(d, c, c, half + 1.0, half + 1.0, 6.0);
    d.Fill(Colour{0.10, 0.02, 0.06, 1.0});
    RoundedBox(d, c, c, half, half, 5.0);
    d.Fill(Downwards(look.rimTop, look.rimBottom, c - half, c + half));
    RoundedBox(d, c, c, half - 2.0, half - 2.0, 3.5);
    d.Fill(Downwards(look.fieldTop, look.fieldBottom, c - half + 2.0, c + half - 2.0));
    if (look.ring.a > 0.0) {
        RoundedBox(d, c, c, half - 2.8, half - 2.8, 3.0);
        d.Stroke(look.ring, draw::Pen{1.4});
    }
    if (look.checked) {
        const auto tick = [&]() {
            d.MoveTo(7.5, 14.5);
            d.LineTo(12.0, 19.5);
            d.LineTo(21.0, 8.0);
        };
        tick();
        d.Stroke(Colour{0.08, 0.01, 0.05, 0.75}, draw::Pen{6.0, draw::Cap::Round, draw::Join::Round});
        tick();
        d.Stroke(look.mark, draw::Pen{3.6, draw::Cap::Round, draw::Join::Round});
    }
    return d;
}

// --- Tracks and thumbs
// -----------------------------------------------------------

// A groove of width by height, recessed: dark, shaded from its upper (or
// left) side, with a thin gold edge.
draw::Drawing DrawGroove(int width, int height, bool horizontal) {
    const double cx = width * 0.5, cy = height * 0.5;
    const double hw = cx - 1.5, hh = cy - 1.5;
    const double r = std::min(hw, hh);
    draw::Drawing d(width, height);
    RoundedBox(d, cx, cy, hw + 0.5, hh + 0.5, r + 0.5);
    d.Fill(Colour{0.08, 0.02, 0.05, 1.0});
    RoundedBox(d, cx, cy, hw - 0.5, hh - 0.5, r - 0.5);
    d.Stroke(Colour{0.86, 0.66, 0.40, 0.85}, draw::Pen{1.2});
    const draw::Gradient shade =
        horizontal
            ? Downwards(kFieldTop, kFieldBottom, cy - hh, cy + hh)
            : draw::Gradient::Linear(cx - hw, 0.0, cx + hw, 0.0).AddStop(0.0, kFieldTop).AddStop(1.0, kFieldBottom);
    RoundedBox(d, cx, cy, hw - 1.5, hh - 1.5, r - 1.5);
    d.Fill(shade);
    return d;
}

draw::Drawing DrawVolumeTrack() {
    draw::Drawing d = DrawGroove(kHTrackWidth, kHTrackHeight, true);
    // A wedge that rises to the right: louder that way.
    const double bottom = kHTrackHeight - 6.0;
    const Point wedge[] = {{14.0, bottom}, {kHTrackWidth - 14.0, 6.5}, {kHTrackWidth - 14.0, bottom}};
    d.Polygon(wedge);
    d.Fill(draw::Gradient::Linear(14.0, 0.0, kHTrackWidth - 14.0, 0.0)
               .AddStop(0.0, Colour{0.80, 0.35, 0.62, 0.25})
               .AddStop(1.0, Colour{0.98, 0.58, 0.85, 0.60}));
    return d;
}

draw::Drawing DrawListTrack() {
    draw::Drawing d = DrawGroove(kVTrackWidth, kVTrackHeight, false);
    for (double y = 14.0; y < kVTrackHeight - 10.0; y += 12.0) {
        d.Ellipse(kVTrackWidth * 0.5, y, 1.2, 1.2);
        d.Fill(Colour{0.90, 0.72, 0.45, 0.30});
    }
    return d;
}

// A thumb knob of width by height; gold when enabled, grey when not; grip
// lines across the direction it moves.
draw::Drawing DrawThumb(int width, int height, bool enabled, bool horizontal) {
    const double cx = width * 0.5, cy = height * 0.5;
    const double hw = cx - 2.0, hh = cy - 2.0;
    const Colour top = enabled ? Colour{1.00, 0.92, 0.70, 1.0} : Colour{0.62, 0.60, 0.60, 1.0};
    const Colour bottom = enabled ? Colour{0.76, 0.54, 0.29, 1.0} : Colour{0.40, 0.39, 0.39, 1.0};
    const Colour grip = enabled ? Colour{0.42, 0.25, 0.10, 0.85} : Colour{0.26, 0.25, 0.25, 0.85};
    draw::Drawing d(width, height);
    RoundedBox(d, cx, cy, hw + 1.0, hh + 1.0, 6.0);
    d.Fill(Colour{0.10, 0.03, 0.05, 1.0});
    RoundedBox(d, cx, cy, hw, hh, 5.0);
    d.Fill(Downwards(top, bottom, cy - hh, cy + hh));
    RoundedBox(d, cx, cy, hw - 1.0, hh - 1.0, 4.0);
    d.Stroke(Colour{1.0, 1.0, 0.95, enabled ? 0.55 : 0.30}, draw::Pen{1.0});
    for (const double offset : {-4.0, 0.0, 4.0}) {
        if (horizontal) {
            d.MoveTo(cx + offset, cy - hh + 5.0);
            d.LineTo(cx + offset, cy + hh - 5.0);
        } else {
            d.MoveTo(cx - hw + 5.0, cy + offset);
            d.LineTo(cx + hw - 5.0, cy + offset);
        }
        d.Stroke(grip, draw::Pen{1.4, draw::Cap::Round});
    }
    return d;
}

// --- The name box and the list
// --------------------------------------------------

// A dark field with a gold frame, for white text and a cyan selection.
draw::Drawing DrawField(int width, int height, double radius) {
    const double cx = width * 0.5, cy = height * 0.5;
    const double hw = cx - 1.0, hh = cy - 1.0;
    draw::Drawing d(width, height);
    RoundedBox(d, cx, cy, hw, hh, radius);
    d.Fill(Colour{0.08, 0.02, 0.05, 1.0});
    RoundedBox(d, cx, cy, hw - 1.0, hh - 1.0, radius - 1.0);
    d.Fill(Downwards(kGoldTop, kGoldBottom, cy - hh, cy + hh));
    RoundedBox(d, cx, cy, hw - 2.5, hh - 2.5, std::max(radius - 2.5, 1.0));
    d.Fill(Colour{0.10, 0.03, 0.07, 1.0});
    // Sunk in: shadowed under the top edge.
    RoundedBox(d, cx, cy, hw - 2.5, hh - 2.5, std::max(radius - 2.5, 1.0));
    d.Fill(Downwards(Colour{0.0, 0.0, 0.0, 0.5}, Colour{0.0, 0.0, 0.0, 0.0}, cy - hh + 2.5, cy - hh + 9.0));
    return d;
}

// --- The main menu's background ----------------------------------------------

// A velvet drape behind the buttons' column; below it, the welcome line and
// the profile links lie on the floor in shadow.
constexpr double kDrapeLeft = 24.0;
constexpr double kDrapeRight = 392.0;
constexpr double kDrapeBottom = 604.0;
constexpr double kFloorTop = 566.0;

void Wall(draw::Drawing& d) {
    d.Rectangle(0, 0, kScreenWidth, kFloorTop);
    d.Fill(Downwards(Colour{0.27, 0.09, 0.18, 1.0}, Colour{0.44, 0.17, 0.27, 1.0}, 0.0, kFloorTop));
    // Wallpaper: soft stripes with a small diamond in each.
    for (double x = 0.0; x < kScreenWidth; x += 56.0) {
        d.Rectangle(x, 0, 28.0, kFloorTop);
        d.Fill(Colour{1.0, 0.80, 0.88, 0.045});
        for (double y = 60.0; y < kFloorTop - 40.0; y += 64.0) {
            Diamond(d, x + 42.0, y, 5.0);
            d.Fill(Colour{0.95, 0.75, 0.50, 0.10});
        }
    }
    // The ceiling's moulding.
    d.Rectangle(0, 0, kScreenWidth, 16.0);
    d.Fill(Downwards(Colour{0.20, 0.06, 0.12, 1.0}, Colour{0.32, 0.11, 0.20, 1.0}, 0.0, 16.0));
    d.Rectangle(0, 16.0, kScreenWidth, 2.0);
    d.Fill(kGold.WithAlpha(0.7));
}

void Floor(draw::Drawing& d) {
    d.Rectangle(0, kFloorTop, kScreenWidth, kScreenHeight - kFloorTop);
    d.Fill(Downwards(Colour{0.30, 0.17, 0.11, 1.0}, Colour{0.13, 0.07, 0.05, 1.0}, kFloorTop, kScreenHeight));
    // Boards running away towards the middle of the shop.
    constexpr double vanishX = 640.0, vanishY = 300.0;
    for (double x = -1600.0; x <= 2800.0; x += 120.0) {
        const double t = (kFloorTop - vanishY) / (kScreenHeight - vanishY);
        d.MoveTo(vanishX + (x - vanishX) * t, kFloorTop);
        d.LineTo(x, kScreenHeight);
        d.Stroke(Colour{0.06, 0.03, 0.02, 0.55}, draw::Pen{1.2});
    }
    // The skirting board.
    d.Rectangle(0, kFloorTop - 14.0, kScreenWidth, 14.0);
    d.Fill(Downwards(Colour{0.24, 0.10, 0.12, 1.0}, Colour{0.16, 0.06, 0.08, 1.0}, kFloorTop - 14.0, kFloorTop));
    d.Rectangle(0, kFloorTop - 14.0, kScreenWidth, 1.5);
    d.Fill(kGold.WithAlpha(0.6));
}

void Mirror(draw::Drawing& d) {
    constexpr double cx = 905.0, cy = 300.0, rx = 78.0, ry = 170.0;
    PaintLayer(d, 0.5, 10.0, [&](draw::Drawing& layer) {
        layer.Ellipse(cx + 4.0, cy + 8.0, rx + 10.0, ry + 10.0);
        layer.Fill(kBlack);
    });
    d.Ellipse(cx, cy, rx + 10.0, ry + 10.0);
    d.Fill(draw::Gradient::Linear(0.0, cy - ry, 0.0, cy + ry)
               .AddStop(0.0, Colour{0.98, 0.86, 0.58, 1.0})
               .AddStop(1.0, Colour{0.66, 0.45, 0.22, 1.0}));
    d.Ellipse(cx, cy, rx, ry);
    d.Fill(draw::Gradient::Linear(cx - rx, cy - ry, cx + rx, cy + ry)
               .AddStop(0.0, Colour{0.62, 0.50, 0.60, 1.0})
               .AddStop(1.0, Colour{0.30, 0.20, 0.30, 1.0}));
    // Light across the glass.
    d.Save();
    d.Ellipse(cx, cy, rx, ry);
    d.Clip();
    for (const double x : {cx - 60.0, cx - 30.0}) {
        const Point streak[] = {{x, cy + ry}, {x + 22.0, cy + ry}, {x + 112.0, cy - ry}, {x + 90.0, cy - ry}};
        d.Polygon(streak);
        d.Fill(Colour{1.0, 1.0, 1.0, 0.10});
    }
    d.Restore();
}

void HatBoxes(draw::Drawing& d) {
    const struct {
        double cx, bottom, rx, height;
        Colour colour;
    } boxes[] = {{470.0, kFloorTop + 30.0, 44.0, 52.0, {0.93, 0.80, 0.66, 1.0}},
                 {478.0, kFloorTop - 22.0, 34.0, 40.0, {0.78, 0.30, 0.45, 1.0}}};
    for (const auto& b : boxes) {
        const double top = b.bottom - b.height;
        d.Rectangle(b.cx - b.rx, top, 2.0 * b.rx, b.height);
        d.Ellipse(b.cx, b.bottom, b.rx, b.rx * 0.28);
        d.Fill(draw::Gradient::Linear(b.cx - b.rx, 0.0, b.cx + b.rx, 0.0)
                   .AddStop(0.0, Shade(b.colour, 1.05))
                   .AddStop(1.0, Shade(b.colour, 0.55)));
        // Stripes round the side.
        d.Save();
        d.Rectangle(b.cx - b.rx, top, 2.0 * b.rx, b.height);
        d.Ellipse(b.cx, b.bottom, b.rx, b.rx * 0.28);
        d.Clip();
        for (double x = b.cx - b.rx + 6.0; x < b.cx + b.rx; x += 14.0) {
            d.Rectangle(x, top, 5.0, b.height + b.rx);
            d.Fill(Shade(b.colour, 0.7).WithAlpha(0.5));
        }
        d.Restore();
        d.Ellipse(b.cx, top, b.rx, b.rx * 0.28);
        d.Fill(Shade(b.colour, 1.15));
        d.Rectangle(b.cx - b.rx, top, 2.0 * b.rx, 6.0);
        d.Fill(Shade(b.colour, 0.8));
    }
}

void Drape(draw::Drawing& d) {
    constexpr double width = kDrapeRight - kDrapeLeft;
    // It stands a little in front of the wall and ends above the menu's
    // lines of text, its shadow on the floor.
    PaintLayer(d, 0.6, 24.0, [&](draw::Drawing& layer) {
        layer.Rectangle(kDrapeLeft - 6.0, 0, width + 12.0, kDrapeBottom + 10.0);
        layer.Fill(kBlack);
    });
    // Velvet in soft folds.
    draw::Gradient folds = draw::Gradient::Linear(kDrapeLeft, 0.0, kDrapeRight, 0.0);
    constexpr int kFolds = 7;
    for (int i = 0; i <= 2 * kFolds; ++i) {
        const double t = static_cast<double>(i) / (2 * kFolds);
        folds.AddStop(t, i % 2 == 0 ? Colour{0.13, 0.03, 0.08, 1.0} : Colour{0.20, 0.05, 0.12, 1.0});
    }
    d.Rectangle(kDrapeLeft, 0, width, kDrapeBottom);
    d.Fill(folds);
    // Gold edges, a gold hem with a fringe, and a pelmet with a scalloped hem.
    const draw::Gradient goldBar = draw::Gradient::Linear(0.0, 0.0, 4.0, 0.0)
                                       .AddStop(0.0, Colour{0.70, 0.49, 0.26, 1.0})
                                       .AddStop(0.5, Colour{0.98, 0.86, 0.60, 1.0})
                                       .AddStop(1.0, Colour{0.62, 0.42, 0.22, 1.0});
    for (const double x : {kDrapeLeft, kDrapeRight - 4.0}) {
        d.Save();
        d.Translate(x, 0.0);
        d.Rectangle(0.0, 0, 4.0, kDrapeBottom);
        d.Fill(goldBar);
        d.Restore();
    }
    d.Rectangle(kDrapeLeft, kDrapeBottom - 6.0, width, 6.0);
    d.Fill(Downwards(Colour{0.98, 0.86, 0.60, 1.0}, Colour{0.66, 0.45, 0.22, 1.0}, kDrapeBottom - 6.0, kDrapeBottom));
    for (double x = kDrapeLeft + 3.0; x < kDrapeRight - 2.0; x += 6.0) {
        d.Rectangle(x, kDrapeBottom, 2.0, 9.0);
        d.Fill(Colour{0.86, 0.66, 0.40, 0.9});
    }
    constexpr double pelmet = 40.0;
    d.Rectangle(kDrapeLeft - 8.0, 0, width + 16.0, pelmet);
    constexpr int kScallops = 8;
    const double step = (width + 16.0) / kScallops;
    for (int i = 0; i < kScallops; ++i) d.Ellipse(kDrapeLeft - 8.0 + (i + 0.5) * step, pelmet, step * 0.5, 9.0);
    d.Fill(Downwards(Colour{0.36, 0.10, 0.22, 1.0}, Colour{0.24, 0.06, 0.14, 1.0}, 0.0, pelmet + 9.0));
    d.Rectangle(kDrapeLeft - 8.0, pelmet - 12.0, width + 16.0, 2.0);
    d.Fill(kGold);
    for (int i = 0; i < kScallops; ++i) {
        Diamond(d, kDrapeLeft - 8.0 + (i + 0.5) * step, pelmet + 3.0, 3.5);
        d.Fill(kGold);
    }
}

bool DrawMainBackground(RgbaImage& image) {
    PictureText sign;
    if (!sign.Open("DejaVuSerif-BoldItalic.ttf", 34)) return false;

    draw::Drawing d(kScreenWidth, kScreenHeight);
    Wall(d);
    Floor(d);
    // A rug under the rail and the dress form.
    d.Ellipse(690.0, 650.0, 300.0, 52.0);
    d.Fill(Colour{0.42, 0.12, 0.24, 0.85});
    d.Ellipse(690.0, 650.0, 282.0, 44.0);
    d.Stroke(kGold.WithAlpha(0.45), draw::Pen{2.0});

    Mirror(d);
    art::PendantLamp(d, 470.0, 168.0, 190.0, kGold);
    art::PendantLamp(d, 760.0, 168.0, 190.0, kGold);

    // The shop's sign, hung in front of the lamps' cords.
    constexpr double signX = 615.0, signY = 70.0, signHalfHeight = 30.0;
    const double signHalfWidth = sign.Width("Brevana Vendaro") * 0.5 + 24.0;
    for (const double x : {signX - signHalfWidth + 40.0, signX + signHalfWidth - 40.0}) {
        d.MoveTo(x, 18.0);
        d.LineTo(x, signY - signHalfHeight);
        d.Stroke(Shade(kGold, 0.7), draw::Pen{1.5});
    }
    PaintLayer(d, 0.5, 6.0, [&](draw::Drawing& layer) {
        RoundedBox(layer, signX + 3.0, signY + 5.0, signHalfWidth, signHalfHeight, 10.0);
        layer.Fill(kBlack);
    });
    RoundedBox(d, signX, signY, signHalfWidth, signHalfHeight, 10.0);
    d.Fill(Downwards(Colour{0.98, 0.86, 0.60, 1.0}, Colour{0.70, 0.49, 0.26, 1.0}, signY - signHalfHeight,
                     signY + signHalfHeight));
    RoundedBox(d, signX, signY, signHalfWidth - 4.0, signHalfHeight - 4.0, 8.0);
    d.Fill(Colour{0.16, 0.04, 0.10, 1.0});
    sign.DrawCentred(d, "Brevana Vendaro", signX + 1.0, signY + 12.0, Colour{0.0, 0.0, 0.0, 0.6});
    sign.DrawCentred(d, "Brevana Vendaro", signX, signY + 11.0, Colour{0.98, 0.86, 0.62, 1.0});

    // The rail of garments.
    constexpr double railY = 232.0;
    art::Rail(d, 500.0, 820.0, railY, kFloorTop + 40.0, Colour{0.80, 0.66, 0.46, 1.0});
    const struct {
        art::Garment kind;
        Colour colour;
        Colour trim;
    } garments[] = {
        {art::Garment::Coat, {0.16, 0.46, 0.50, 1.0}, {0.92, 0.78, 0.50, 1.0}},
        {art::Garment::Dress, {0.93, 0.44, 0.40, 1.0}, {0.98, 0.90, 0.78, 1.0}},
        {art::Garment::Top, {0.95, 0.86, 0.70, 1.0}, {0.75, 0.30, 0.40, 1.0}},
        {art::Garment::Dress, {0.86, 0.64, 0.22, 1.0}, {0.40, 0.16, 0.24, 1.0}},
        {art::Garment::Skirt, {0.50, 0.30, 0.64, 1.0}, {0.95, 0.80, 0.55, 1.0}},
        {art::Garment::Coat, {0.74, 0.16, 0.22, 1.0}, {0.20, 0.06, 0.10, 1.0}},
    };
    double x = 545.0;
    for (const auto& g : garments) {
        art::HangGarment(d, g.kind, x, railY, g.colour, g.trim);
        x += 46.0;
    }
    HatBoxes(d);
    art::DressForm(d, 905.0, kFloorTop + 64.0, Colour{0.85, 0.34, 0.55, 1.0}, kGold, 1.05);

    Drape(d);
    // The floor below the menu's lines of text lies in shadow.
    PaintLayer(d, 0.75, 60.0, [&](draw::Drawing& layer) {
        layer.Rectangle(-40.0, 620.0, 600.0, 220.0);
        layer.Fill(kBlack);
    });
    image = ToRgbaImage(d);
    return true;
}

// --- The black cover
// ----------------------------------------------------------

RgbaImage DrawBlack() {
    draw::Drawing d(kScreenWidth, kScreenHeight);
    d.PaintAll(kBlack);
    return ToRgbaImage(d);
}

// --- Files
// ------------------------------------------------------------------------


}  // namespace

bool WriteMenuPictures(const std::string& root) {
    RgbaImage background;
    if (!DrawMainBackground(background)) return false;
    bool ok = WritePicture(root, "Resource\\UI\\MainBk.pic", background);
    ok = WritePicture(root, "Resource\\UI\\black.pic", DrawBlack()) && ok;

    const auto write = [&](std::string_view file, const draw::Drawing& drawing) {
        ok = WritePicture(root, file, ToRgbaImage(drawing)) && ok;
    };
    write("Resource\\UI\\big_button.pic", StateStrip(kBigButtonWidth, kBigButtonHeight, DrawBigButtonFrame));
    write("Resource\\UI\\LeftArrow.pic", StateStrip(kArrowWidth, kArrowHeight, [](const StateLook& look) {
              return DrawRoundArrow(kArrowWidth, look, kLeft);
          }));
    write("Resource\\UI\\RightArrow.pic", StateStrip(kArrowWidth, kArrowHeight, [](const StateLook& look) {
              return DrawRoundArrow(kArrowWidth, look, kRight);
          }));

    draw::Drawing check(kCheckFrames * kCheckSize, kCheckSize);
    for (int f = 0; f < kCheckFrames; ++f) check.Composite(DrawCheckFrame(kCheckLooks[f]), f * kCheckSize, 0);
    write("Resource\\UI\\check.pic", check);

    // The volume bars: the thumb's frames one above the other.
    write("Resource\\UI\\hbig_scrollbk.pic", DrawVolumeTrack());
    draw::Drawing hThumb(kHThumbWidth, 2 * kHTrackHeight);
    hThumb.Composite(DrawThumb(kHThumbWidth, kHTrackHeight, true, true), 0, 0);
    hThumb.Composite(DrawThumb(kHThumbWidth, kHTrackHeight, false, true), 0, kHTrackHeight);
    write("Resource\\UI\\hbig_scroll.pic", hThumb);
    write("Resource\\UI\\hScrollArrow.pic", ArrowPairs(kHArrowSize, kLeft, kRight));

    // The profile list's bar: the thumb's frames side by side.
    write("Resource\\UI\\sml_scrollbk.pic", DrawListTrack());
    draw::Drawing vThumb(2 * kVTrackWidth, kVThumbHeight);
    vThumb.Composite(DrawThumb(kVTrackWidth, kVThumbHeight, true, false), 0, 0);
    vThumb.Composite(DrawThumb(kVTrackWidth, kVThumbHeight, false, false), kVTrackWidth, 0);
    write("Resource\\UI\\sml_scroll.pic", vThumb);
    write("Resource\\UI\\ScrollArrow.pic", ArrowPairs(kVArrowSize, kUp, kDown));

    // Small corners: the text starts a few pixels inside the frame.
    write("Resource\\UI\\textbox.pic", DrawField(kTextBoxWidth, kTextBoxHeight, 4.0));
    write("Resource\\UI\\ListBox.pic", DrawField(kListBoxWidth, kListBoxHeight, 4.0));
    return ok;
}

}  // namespace contentgen
