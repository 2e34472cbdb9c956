// The splash pictures, drawn with the drawing helper.
//
// The studio card: the name "Orvanel" in spaced capitals under an emblem of
// a gold ring threaded with a needle and a rose thread, on a dark plum
// glow. The title picture: the boutique's front at dusk, its name in gold on
// the board above a striped awning, two lit display windows with garments
// and a dress form, the door between them, topiaries on the pavement.
#include "tools/contentgen/SplashPictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

#include "tools/contentgen/ContentWriter.h"
#include "tools/contentgen/ImageWriter.h"
#include "tools/contentgen/LanguageFiles.h"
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

constexpr Colour kBlack{0.0, 0.0, 0.0, 1.0};
constexpr Colour kGold{0.90, 0.72, 0.45, 1.0};
constexpr Colour kGoldLight{0.98, 0.86, 0.60, 1.0};
constexpr Colour kGoldDeep{0.66, 0.45, 0.22, 1.0};
constexpr Colour kCream{0.99, 0.93, 0.82, 1.0};

// The screen size as doubles, so that the halves and fractions taken from it below are not cut to
// whole numbers.
constexpr double kWidth = kScreenWidth;
constexpr double kHeight = kScreenHeight;

// The gradient runs in the drawing's coordinates, not the shape's own, so callers pass the y
// values of the shape they fill. Both ends share x = 0, which keeps the colour the same across a
// row.
draw::Gradient Downwards(const Colour& top, const Colour& bottom, double y0, double y1) {
    return draw::Gradient::Linear(0.0, y0, 0.0, y1).AddStop(0.0, top).AddStop(1.0, bottom);
}

// Text with a soft dark shadow under it.
void ShadowedText(draw::Drawing& d, const PictureText& font, std::string_view text, double cx, double baseline,
                  const Colour& colour, int tracking) {
    // The shadow is painted first, 2 to the right and 3 down, so that the text drawn after it
    // covers the middle and leaves a dark edge at the lower right.
    PaintLayer(d, 0.7, 6.0, [&](draw::Drawing& layer) {
        font.DrawCentred(layer, text, cx + 2.0, baseline + 3.0, kBlack, tracking);
    });
    font.DrawCentred(d, text, cx, baseline, colour, tracking);
}

// --- The studio card -----------------------------------------------------------

bool DrawStudio(RgbaImage& image) {
    PictureText name;
    // The font is opened before anything is drawn, and image is set only at the end, so a font
    // that fails to open returns false and leaves image as it came.
    if (!name.Open("DejaVuSerif.ttf", 66)) return false;

    draw::Drawing d(kScreenWidth, kScreenHeight);
    constexpr double cx = kWidth * 0.5, cy = 290.0;
    d.PaintAll(draw::Gradient::Radial(cx, cy + 40.0, 0.0, cx, cy + 40.0, 620.0)
                   .AddStop(0.0, Colour{0.20, 0.07, 0.17, 1.0})
                   .AddStop(0.55, Colour{0.08, 0.03, 0.08, 1.0})
                   .AddStop(1.0, Colour{0.02, 0.01, 0.02, 1.0}));

    // The emblem: a gold ring, a needle through it and a rose thread.
    constexpr double ring = 92.0;
    PaintLayer(d, 0.5, 30.0, [&](draw::Drawing& layer) {
        layer.Ellipse(cx, cy, ring + 20.0, ring + 20.0);
        layer.Fill(Colour{0.95, 0.55, 0.75, 0.5});
    });
    d.Ellipse(cx, cy, ring, ring);
    d.Stroke(draw::Gradient::Linear(cx - ring, cy - ring, cx + ring, cy + ring)
                 .AddStop(0.0, kGoldLight)
                 .AddStop(1.0, kGoldDeep),
             draw::Pen{9.0});
    d.Ellipse(cx, cy, ring - 14.0, ring - 14.0);
    d.Stroke(kGold.WithAlpha(0.55), draw::Pen{1.5});
    // The circle is laid out again because Stroke uses up the path. The disc comes after the thin
    // line and covers the inner half of it at 0.8 alpha, so swapping the two would brighten the
    // line.
    d.Ellipse(cx, cy, ring - 14.0, ring - 14.0);
    d.Fill(Colour{0.10, 0.03, 0.08, 0.8});

    // The thread, looping through the needle's eye and round the middle.
    d.MoveTo(cx - 96.0, cy + 70.0);
    // Each curve starts where the last one ended. The thread begins about 119 from the centre,
    // outside the ring of 92, and ends at (34, -42) from it, beside the needle's eye.
    d.CurveTo(cx - 40.0, cy + 10.0, cx - 70.0, cy - 60.0, cx - 10.0, cy - 50.0);
    d.CurveTo(cx + 50.0, cy - 40.0, cx + 40.0, cy + 40.0, cx - 5.0, cy + 30.0);
    d.CurveTo(cx - 40.0, cy + 22.0, cx - 20.0, cy - 30.0, cx + 34.0, cy - 42.0);
    d.Stroke(Colour{0.95, 0.50, 0.72, 1.0}, draw::Pen{3.5, draw::Cap::Round, draw::Join::Round});

    // The needle, from lower left to upper right, its eye near the top.
    d.Save();
    d.Translate(cx, cy);
    d.Rotate(-0.80);
    const Point needle[] = {{-78.0, 0.0}, {40.0, -5.0}, {62.0, -4.0}, {70.0, 0.0}, {62.0, 4.0}, {40.0, 5.0}};
    d.Polygon(needle);
    // Restore comes between path and fill: the outline keeps its turn, while the gradient's ends
    // are read in unturned coordinates and so run from lower left to upper right along the needle.
    d.Restore();
    d.Fill(draw::Gradient::Linear(cx - 60.0, cy + 60.0, cx + 60.0, cy - 60.0)
               .AddStop(0.0, Colour{0.70, 0.70, 0.76, 1.0})
               .AddStop(0.6, Colour{0.97, 0.97, 1.0, 1.0})
               .AddStop(1.0, Colour{0.78, 0.78, 0.84, 1.0}));
    d.Save();
    d.Translate(cx, cy);
    d.Rotate(-0.80);
    // The eye is drawn under the same move and turn as the needle. It spans 47 to 61 along it,
    // inside the wide part from 40 to 62, and is filled with the dark of the ring's inside so that
    // it looks like a hole.
    d.Ellipse(54.0, 0.0, 7.0, 1.8);
    d.Restore();
    d.Fill(Colour{0.10, 0.03, 0.08, 1.0});

    // The name in spaced capitals, and a gold rule with a diamond below.
    ShadowedText(d, name, "ORVANEL", cx, 488.0, kCream, 18);
    constexpr double rule = 530.0;
    d.Rectangle(cx - 150.0, rule - 0.75, 300.0, 1.5);
    d.Fill(draw::Gradient::Linear(cx - 150.0, 0.0, cx + 150.0, 0.0)
               .AddStop(0.0, kGold.WithAlpha(0.0))
               .AddStop(0.5, kGold)
               .AddStop(1.0, kGold.WithAlpha(0.0)));
    Diamond(d, cx, rule, 6.0);
    d.Fill(kGoldLight);
    image = ToRgbaImage(d);
    return true;
}

// --- The title picture -------------------------------------------------------------

constexpr double kFacadeLeft = 150.0;
constexpr double kFacadeRight = 874.0;
constexpr double kFacadeTop = 130.0;
// The y where the walls meet the ground. Sky, houses, front, door, light pools and topiaries are
// measured from it, but the plinth's top at 600 and the windows' bottom at 590 are fixed numbers
// that must be moved with it.
constexpr double kPavement = 640.0;

// The gradient is tied to the picture and not to a shape, which lets the moon's covering disc be
// filled with the same sky and vanish against it.
draw::Gradient Sky() {
    return draw::Gradient::Linear(0.0, 0.0, 0.0, kPavement)
        .AddStop(0.0, Colour{0.09, 0.06, 0.20, 1.0})
        .AddStop(0.55, Colour{0.42, 0.18, 0.36, 1.0})
        .AddStop(0.9, Colour{0.93, 0.52, 0.40, 1.0});
}

void SkyAndStreet(draw::Drawing& d) {
    d.Rectangle(0, 0, kWidth, kPavement);
    d.Fill(Sky());
    // Stars from a fixed sequence, so every run draws the same sky.
    std::uint32_t seed = 20261219u;
    const auto next = [&]() {
        // The multiplication wraps at 32 bits. The upper 24 bits, divided by 2 to the 24th, give a
        // value from 0 up to but not including 1.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / static_cast<double>(1u << 24);
    };
    for (int i = 0; i < 70; ++i) {
        // A star takes four draws in a fixed order: x, y, radius and then its alpha below. One
        // more or one fewer would shift the stars that follow. Radii run from 0.6 to 1.7.
        const double x = next() * kWidth, y = next() * 200.0, r = 0.6 + next() * 1.1;
        d.Ellipse(x, y, r, r);
        d.Fill(Colour{1.0, 0.97, 0.90, 0.35 + 0.5 * next()});
    }
    // A crescent moon: a disc with a disc of sky over it.
    d.Ellipse(96.0, 86.0, 30.0, 30.0);
    d.Fill(Colour{1.0, 0.95, 0.84, 1.0});
    // Its centre is 14 right and 8 up from the moon's, which leaves the crescent open at the lower
    // left. It would also hide a star that fell under it.
    d.Ellipse(110.0, 78.0, 27.0, 27.0);
    d.Fill(Sky());

    // The neighbours in the dusk, a few windows lit.
    const struct {
        double left, right, top;
    } houses[] = {{-10.0, kFacadeLeft, 210.0}, {kFacadeRight, kWidth + 10.0, 176.0}};
    for (const auto& h : houses) {
        d.Rectangle(h.left, h.top, h.right - h.left, kPavement - h.top);
        d.Fill(Downwards(Colour{0.17, 0.10, 0.22, 1.0}, Colour{0.11, 0.06, 0.14, 1.0}, h.top, kPavement));
        for (double y = h.top + 40.0; y < kPavement - 120.0; y += 110.0)
            for (double x = h.left + 30.0; x + 40.0 < h.right; x += 70.0) {
                d.Rectangle(x, y, 36.0, 56.0);
                // About two windows in three are lit, by position alone. In the left house the
                // first, at (20, 250), gives 270 and stays dark, and its neighbour at (90, 250)
                // gives 340 and is lit.
                const bool lit = static_cast<int>(x + y) % 3 != 0;
                d.Fill(lit ? Colour{0.98, 0.78, 0.46, 0.85} : Colour{0.08, 0.05, 0.10, 1.0});
            }
    }

    // The pavement's flagstones, running towards the door.
    d.Rectangle(0, kPavement, kWidth, kHeight - kPavement);
    d.Fill(Downwards(Colour{0.38, 0.29, 0.34, 1.0}, Colour{0.18, 0.13, 0.18, 1.0}, kPavement, kHeight));
    for (double x = -1800.0; x <= 2900.0; x += 150.0) {
        // At the wall the joints stand at a quarter of their distance from x 512, which makes them
        // run together. The range goes far past the screen for this reason: x = -1800 at the
        // bottom is still -66 at the wall.
        d.MoveTo(512.0 + (x - 512.0) * 0.25, kPavement);
        d.LineTo(x, kHeight);
        d.Stroke(Colour{0.10, 0.07, 0.10, 0.5}, draw::Pen{1.2});
    }
    for (const double y : {662.0, 694.0, 740.0}) {
        d.Rectangle(0, y, kWidth, 1.2);
        d.Fill(Colour{0.10, 0.07, 0.10, 0.5});
    }
}

void Facade(draw::Drawing& d) {
    PaintLayer(d, 0.6, 20.0, [&](draw::Drawing& layer) {
        layer.Rectangle(kFacadeLeft - 8.0, kFacadeTop - 6.0, kFacadeRight - kFacadeLeft + 16.0,
                        kPavement - kFacadeTop + 6.0);
        layer.Fill(kBlack);
    });
    d.Rectangle(kFacadeLeft, kFacadeTop, kFacadeRight - kFacadeLeft, kPavement - kFacadeTop);
    d.Fill(Downwards(Colour{0.78, 0.52, 0.46, 1.0}, Colour{0.56, 0.33, 0.33, 1.0}, kFacadeTop, kPavement));
    // The cornice and its gold line.
    d.Rectangle(kFacadeLeft - 14.0, kFacadeTop - 16.0, kFacadeRight - kFacadeLeft + 28.0, 26.0);
    d.Fill(
        Downwards(Colour{0.44, 0.18, 0.24, 1.0}, Colour{0.30, 0.10, 0.16, 1.0}, kFacadeTop - 16.0, kFacadeTop + 10.0));
    d.Rectangle(kFacadeLeft - 14.0, kFacadeTop + 10.0, kFacadeRight - kFacadeLeft + 28.0, 2.5);
    d.Fill(kGold);
    // Pilasters at the corners.
    for (const double x : {kFacadeLeft, kFacadeRight - 22.0}) {
        d.Rectangle(x, kFacadeTop + 12.0, 22.0, kPavement - kFacadeTop - 12.0);
        d.Fill(draw::Gradient::Linear(x, 0.0, x + 22.0, 0.0)
                   .AddStop(0.0, Colour{0.84, 0.60, 0.52, 1.0})
                   .AddStop(1.0, Colour{0.54, 0.32, 0.32, 1.0}));
    }
    // The plinth.
    d.Rectangle(kFacadeLeft, 600.0, kFacadeRight - kFacadeLeft, kPavement - 600.0);
    // The plinth is filled after the pilasters and so covers their feet. Its top at 600 is where
    // the window frames end, 10 below the windows' bottom at 590.
    d.Fill(Downwards(Colour{0.36, 0.14, 0.20, 1.0}, Colour{0.24, 0.08, 0.13, 1.0}, 600.0, kPavement));
}

void NameBoard(draw::Drawing& d, const PictureText& title) {
    constexpr double cx = kWidth * 0.5, cy = 222.0, hh = 46.0;
    // The board is sized from the name it carries, with 36 to spare at both ends. The same string
    // is drawn at the end of this function, so the two must be changed together.
    const double hw = title.Width("Brevana Vendaro") * 0.5 + 36.0;
    PaintLayer(d, 0.55, 8.0, [&](draw::Drawing& layer) {
        RoundedBox(layer, cx + 3.0, cy + 6.0, hw, hh, 12.0);
        layer.Fill(kBlack);
    });
    RoundedBox(d, cx, cy, hw, hh, 12.0);
    d.Fill(Downwards(kGoldLight, kGoldDeep, cy - hh, cy + hh));
    RoundedBox(d, cx, cy, hw - 5.0, hh - 5.0, 9.0);
    d.Fill(Downwards(Colour{0.26, 0.06, 0.15, 1.0}, Colour{0.16, 0.03, 0.09, 1.0}, cy - hh, cy + hh));
    RoundedBox(d, cx, cy, hw - 11.0, hh - 11.0, 6.0);
    d.Stroke(kGold.WithAlpha(0.6), draw::Pen{1.2});
    for (const double x : {cx - hw + 20.0, cx + hw - 20.0}) {
        Diamond(d, x, cy, 5.0);
        d.Fill(kGold);
    }
    ShadowedText(d, title, "Brevana Vendaro", cx, cy + 18.0, kGoldLight, 0);
}

void Awning(draw::Drawing& d) {
    constexpr double top = 282.0, bottom = 342.0;
    constexpr double topLeft = 196.0, topRight = 828.0, bottomLeft = 166.0, bottomRight = 858.0;
    constexpr int kStripes = 16;
    const Colour rose{0.84, 0.34, 0.50, 1.0};
    const Colour cream{0.98, 0.92, 0.84, 1.0};
    // Its shadow on the wall.
    PaintLayer(d, 0.45, 16.0, [&](draw::Drawing& layer) {
        layer.Rectangle(bottomLeft + 10.0, bottom, bottomRight - bottomLeft - 20.0, 26.0);
        layer.Fill(kBlack);
    });
    for (int i = 0; i < kStripes; ++i) {
        // t1 of one stripe is computed just as t0 of the next, so neighbours share an edge. Stripe
        // 0 runs from 196 to 235.5 at the top and from 166 to 209.25 at the bottom.
        const double t0 = static_cast<double>(i) / kStripes, t1 = static_cast<double>(i + 1) / kStripes;
        const double x0 = topLeft + (topRight - topLeft) * t0, x1 = topLeft + (topRight - topLeft) * t1;
        const double b0 = bottomLeft + (bottomRight - bottomLeft) * t0;
        const double b1 = bottomLeft + (bottomRight - bottomLeft) * t1;
        const Colour c = i % 2 == 0 ? rose : cream;
        const Point stripe[] = {{x0, top}, {x1, top}, {b1, bottom}, {b0, bottom}};
        d.Polygon(stripe);
        // The ellipse is centred on the lower edge, so its upper half is lost in the stripe and
        // its lower half hangs 12 down as a scallop. One fill takes both, with a gradient that
        // reaches down to the scallop's tip.
        d.Ellipse((b0 + b1) * 0.5, bottom, (b1 - b0) * 0.5, 12.0);
        d.Fill(Downwards(Shade(c, 1.05), Shade(c, 0.72), top, bottom + 12.0));
    }
    // The rod along its top.
    Capsule(d, Point{topLeft - 6.0, top}, Point{topRight + 6.0, top}, 4.0);
    d.Fill(Downwards(kGoldLight, kGoldDeep, top - 4.0, top + 4.0));
}

// A lit display window with its frame; the contents are drawn by fill.
void DisplayWindow(draw::Drawing& d, double left, double right, double top, double bottom,
                   const std::function<void(draw::Drawing&)>& fill) {
    d.Rectangle(left - 10.0, top - 10.0, right - left + 20.0, bottom - top + 20.0);
    d.Fill(Downwards(Colour{0.34, 0.12, 0.18, 1.0}, Colour{0.22, 0.07, 0.11, 1.0}, top, bottom));
    d.Save();
    d.Rectangle(left, top, right - left, bottom - top);
    // Clip uses up the path, so the rectangle is given once more for the fill. From here to
    // Restore, whatever is drawn, fill's contents included, is cut at the opening.
    d.Clip();
    d.Rectangle(left, top, right - left, bottom - top);
    d.Fill(Downwards(Colour{1.0, 0.88, 0.64, 1.0}, Colour{0.93, 0.64, 0.42, 1.0}, top, bottom));
    d.Rectangle(left, bottom - 34.0, right - left, 34.0);
    d.Fill(Colour{0.62, 0.34, 0.30, 1.0});
    fill(d);
    // Light across the glass.
    for (const double x : {left + 30.0, left + 70.0}) {
        const Point streak[] = {{x, bottom}, {x + 26.0, bottom}, {x + 146.0, top}, {x + 120.0, top}};
        d.Polygon(streak);
        d.Fill(Colour{1.0, 1.0, 1.0, 0.12});
    }
    // The clip has to be lifted before the gold line, which lies 3 outside the opening and would
    // otherwise be cut away.
    d.Restore();
    d.Rectangle(left - 3.0, top - 3.0, right - left + 6.0, bottom - top + 6.0);
    d.Stroke(kGold, draw::Pen{1.8});
}

void Topiary(draw::Drawing& d, double x) {
    // The pot stands 24 below the wall's foot, hence in front of it, and the parts are measured up
    // from ground. The stem spans 60 to 92 above it and so runs into both the rim, whose top is at
    // 62, and the crown, which starts at 82.
    constexpr double ground = kPavement + 24.0;
    PaintLayer(d, 0.5, 10.0, [&](draw::Drawing& layer) {
        layer.Ellipse(x + 6.0, ground, 44.0, 8.0);
        layer.Fill(kBlack);
    });
    const Point pot[] = {{x - 30.0, ground - 56.0}, {x + 30.0, ground - 56.0}, {x + 22.0, ground}, {x - 22.0, ground}};
    d.Polygon(pot);
    d.Fill(draw::Gradient::Linear(x - 30.0, 0.0, x + 30.0, 0.0)
               .AddStop(0.0, Colour{0.80, 0.45, 0.30, 1.0})
               .AddStop(1.0, Colour{0.46, 0.22, 0.16, 1.0}));
    d.Rectangle(x - 33.0, ground - 62.0, 66.0, 10.0);
    d.Fill(Colour{0.70, 0.38, 0.26, 1.0});
    d.Rectangle(x - 2.5, ground - 92.0, 5.0, 32.0);
    d.Fill(Colour{0.34, 0.22, 0.14, 1.0});
    d.Ellipse(x, ground - 122.0, 40.0, 40.0);
    d.Fill(draw::Gradient::Radial(x - 14.0, ground - 138.0, 4.0, x, ground - 122.0, 42.0)
               .AddStop(0.0, Colour{0.42, 0.62, 0.36, 1.0})
               .AddStop(1.0, Colour{0.12, 0.28, 0.16, 1.0}));
}

void Lantern(draw::Drawing& d, double x, double y) {
    d.Ellipse(x, y, 70.0, 70.0);
    d.Fill(draw::Gradient::Radial(x, y, 0.0, x, y, 70.0)
               .AddStop(0.0, Colour{1.0, 0.86, 0.56, 0.45})
               .AddStop(1.0, Colour{1.0, 0.80, 0.50, 0.0}));
    d.Rectangle(x - 2.0, y - 26.0, 4.0, 10.0);
    d.Fill(Colour{0.20, 0.08, 0.10, 1.0});
    const Point glass[] = {{x - 9.0, y - 16.0}, {x + 9.0, y - 16.0}, {x + 7.0, y + 12.0}, {x - 7.0, y + 12.0}};
    d.Polygon(glass);
    d.Fill(Colour{1.0, 0.92, 0.66, 1.0});
    d.Polygon(glass);
    d.Stroke(Colour{0.20, 0.08, 0.10, 1.0}, draw::Pen{2.0});
}

bool DrawTitle(RgbaImage& image) {
    PictureText title;
    if (!title.Open("DejaVuSerif-BoldItalic.ttf", 54)) return false;

    draw::Drawing d(kScreenWidth, kScreenHeight);
    SkyAndStreet(d);
    Facade(d);
    NameBoard(d, title);

    // The windows' light falls on the pavement.
    PaintLayer(d, 0.35, 30.0, [&](draw::Drawing& layer) {
        // These are the left and right edges given to DisplayWindow below, repeated by hand; the
        // pools spread by 60 to each side at the bottom of the screen.
        for (const auto& [l, r] : {std::pair{190.0, 452.0}, std::pair{572.0, 834.0}}) {
            const Point pool[] = {{l, kPavement}, {r, kPavement}, {r + 60.0, kHeight}, {l - 60.0, kHeight}};
            layer.Polygon(pool);
            layer.Fill(Colour{1.0, 0.80, 0.52, 1.0});
        }
    });

    constexpr double top = 376.0, bottom = 590.0;
    DisplayWindow(d, 190.0, 452.0, top, bottom, [&](draw::Drawing& w) {
        const double railY = top + 26.0;
        art::Rail(w, 206.0, 436.0, railY, bottom - 20.0, Colour{0.55, 0.40, 0.30, 1.0});
        art::HangGarment(w, art::Garment::Dress, 246.0, railY, Colour{0.80, 0.20, 0.36, 1.0}, kCream, 0.85);
        art::HangGarment(w, art::Garment::Coat, 298.0, railY, Colour{0.16, 0.44, 0.48, 1.0}, kGold, 0.85);
        art::HangGarment(w, art::Garment::Top, 346.0, railY, Colour{0.96, 0.84, 0.60, 1.0},
                         Colour{0.70, 0.26, 0.36, 1.0}, 0.85);
        art::HangGarment(w, art::Garment::Dress, 396.0, railY, Colour{0.48, 0.28, 0.62, 1.0}, kGold, 0.85);
    });
    DisplayWindow(d, 572.0, 834.0, top, bottom, [&](draw::Drawing& w) {
        art::DressForm(w, 650.0, bottom - 14.0, Colour{0.93, 0.44, 0.40, 1.0}, kCream, 0.62);
        const double railY = top + 40.0;
        art::Rail(w, 700.0, 820.0, railY, bottom - 20.0, Colour{0.55, 0.40, 0.30, 1.0});
        art::HangGarment(w, art::Garment::Skirt, 734.0, railY, Colour{0.86, 0.62, 0.20, 1.0},
                         Colour{0.40, 0.14, 0.22, 1.0}, 0.85);
        art::HangGarment(w, art::Garment::Coat, 786.0, railY, Colour{0.72, 0.14, 0.22, 1.0},
                         Colour{0.22, 0.06, 0.10, 1.0}, 0.85);
    });

    // The door between the windows, its glass lit, and a lantern either side.
    constexpr double doorLeft = 474.0, doorRight = 550.0, doorTop = 374.0;
    d.Rectangle(doorLeft - 8.0, doorTop - 8.0, doorRight - doorLeft + 16.0, kPavement - doorTop + 8.0);
    d.Fill(Colour{0.22, 0.07, 0.11, 1.0});
    d.Rectangle(doorLeft, doorTop, doorRight - doorLeft, kPavement - doorTop);
    d.Fill(Downwards(Colour{0.40, 0.12, 0.22, 1.0}, Colour{0.28, 0.08, 0.15, 1.0}, doorTop, kPavement));
    d.Rectangle(doorLeft + 12.0, doorTop + 14.0, doorRight - doorLeft - 24.0, 130.0);
    d.Fill(Downwards(Colour{1.0, 0.86, 0.60, 1.0}, Colour{0.92, 0.62, 0.40, 1.0}, doorTop + 14.0, doorTop + 144.0));
    d.Rectangle(doorLeft + 12.0, doorTop + 160.0, doorRight - doorLeft - 24.0, 80.0);
    d.Stroke(kGold.WithAlpha(0.6), draw::Pen{1.5});
    d.Ellipse(doorRight - 14.0, doorTop + 150.0, 4.0, 4.0);
    d.Fill(kGoldLight);
    d.Rectangle(doorLeft - 16.0, kPavement, doorRight - doorLeft + 32.0, 10.0);
    d.Fill(Downwards(Colour{0.50, 0.40, 0.44, 1.0}, Colour{0.30, 0.22, 0.27, 1.0}, kPavement, kPavement + 10.0));
    // At x 450 and 574 the lanterns hang over the windows' inner edges, so they have to follow the
    // windows.
    Lantern(d, doorLeft - 24.0, 420.0);
    Lantern(d, doorRight + 24.0, 420.0);

    // The awning follows the windows and the door because its shadow, 342 to 368 before softening,
    // falls on their frames, whose tops are at 366.
    Awning(d);
    Topiary(d, 112.0);
    Topiary(d, 912.0);
    image = ToRgbaImage(d);
    return true;
}

// --- Files ------------------------------------------------------------------------


}  // namespace

bool WriteSplashPictures(const std::string& root) {
    const auto files = SplashPictures();
    // files[0] and files[1] are used below without another check, so a different count stops here
    // before anything is written.
    if (files.size() != 2) {
        std::fprintf(stderr, "the language files name %zu splash pictures; two are drawn\n", files.size());
        return false;
    }
    RgbaImage studio, title;
    // Both pictures are drawn before the first is written, so a font that fails to open leaves the
    // files on disk as they were.
    if (!DrawStudio(studio) || !DrawTitle(title)) return false;
    const bool ok = WritePicture(root, files[0], studio);
    // WritePicture stands left of && so that the second picture is written even when the first has
    // failed.
    return WritePicture(root, files[1], title) && ok;
}

}  // namespace contentgen
