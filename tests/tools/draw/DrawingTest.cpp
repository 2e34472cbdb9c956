// Tests of the drawing helper on the pixels it reads out: straight colours
// from Cairo's premultiplied ones, what fills, strokes, clips, transforms,
// gradients, layers, coverage bitmaps and softening cover, anti-aliased
// edges, and the errors for bad input.
#include "tools/draw/Drawing.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using draw::Colour;
using draw::Drawing;
using draw::Gradient;
using draw::Image;

namespace {

using Pixel = std::array<int, 4>;

// Rows follow one another without padding, four bytes to a pixel: (2, 1) in an image four wide
// starts at byte (1 * 4 + 2) * 4 = 24. There is no bounds check, so callers must pass a pixel
// inside the image.
Pixel At(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                         static_cast<std::size_t>(x)) * 4];
    return Pixel{p[0], p[1], p[2], p[3]};
}

// Rounds to the nearest byte with halves going up for these positive values: 0.5 gives 127.5 and
// so 128, and 0.75 gives 191.25 and so 191.
int Byte(double channel) { return static_cast<int>(std::lround(channel * 255.0)); }

// True when exactly the pixels of the rectangle [x0, x1) by [y0, y1) are
// opaque in the colour and every other pixel is all zero.
::testing::AssertionResult CoversExactly(const Image& image, int x0, int y0, int x1, int y1, const Pixel& colour) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // The far edges are exclusive, so 2, 3, 7, 7 means columns 2 to 6 and rows 3 to 6, the
            // same numbers as a 5 by 4 rectangle placed at (2, 3).
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            const Pixel expected = inside ? colour : Pixel{0, 0, 0, 0};
            if (At(image, x, y) != expected)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << At(image, x, y)[0] << " "
                                                     << At(image, x, y)[1] << " " << At(image, x, y)[2] << " "
                                                     << At(image, x, y)[3];
        }
    return ::testing::AssertionSuccess();
}

// Channels of 0 and 1 become exactly 0 and 255, so tests with these colours can compare whole
// pixels without a tolerance.
const Colour kRed{1.0, 0.0, 0.0, 1.0};
const Colour kBlue{0.0, 0.0, 1.0, 1.0};
const Pixel kRedPixel{255, 0, 0, 255};

}  // namespace

// --- Read-out ------------------------------------------------------------

TEST(DrawingReadOut, TranslucentColoursComeBackStraight) {
    // The colours mix high and low channels at several alphas; the last is translucent black,
    // whose alpha must survive although its colour channels are all zero.
    const Colour cases[] = {
        {0.2, 0.4, 0.6, 0.5}, {1.0, 0.5, 0.0, 0.5}, {0.1, 0.9, 0.3, 0.75},
        {0.9, 0.15, 0.7, 0.6}, {0.12, 0.34, 0.56, 1.0}, {0.0, 0.0, 0.0, 0.5},
    };
    for (const Colour& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " a " +
                     std::to_string(c.a));
        Drawing d(4, 4);
        d.PaintAll(c);
        const Pixel p = At(d.Pixels(), 2, 1);
        // Dividing a premultiplied channel by its alpha can magnify a rounding error, so the
        // colours may be one off. The alpha needs no division and must match exactly.
        EXPECT_NEAR(p[0], Byte(c.r), 1);
        EXPECT_NEAR(p[1], Byte(c.g), 1);
        EXPECT_NEAR(p[2], Byte(c.b), 1);
        EXPECT_EQ(p[3], Byte(c.a));
    }
}

TEST(DrawingReadOut, OpaqueColoursAreExactBytesInRgbaOrder) {
    Drawing d(3, 1);
    // Each later fill replaces one opaque pixel, leaving three colours side by side. The bytes
    // within a pixel all differ, so swapped channels would show.
    d.PaintAll(Colour::FromBytes(251, 238, 243));
    d.Rectangle(1, 0, 1, 1);
    d.Fill(Colour::FromBytes(1, 2, 3));
    d.Rectangle(2, 0, 1, 1);
    d.Fill(Colour{0.12, 0.5, 0.88, 1.0});
    const Image image = d.Pixels();
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 1);
    ASSERT_EQ(image.rgba.size(), 12u);
    EXPECT_EQ(At(image, 0, 0), (Pixel{251, 238, 243, 255}));
    EXPECT_EQ(At(image, 1, 0), (Pixel{1, 2, 3, 255}));
    // 0.12, 0.5 and 0.88 times 255 are 30.6, 127.5 and 224.4, which round to these bytes.
    EXPECT_EQ(At(image, 2, 0), (Pixel{31, 128, 224, 255}));
}

TEST(DrawingReadOut, TransparentPixelsAreAllZero) {
    Drawing d(4, 4);
    d.Rectangle(0, 0, 2, 4);
    // 0.001 * 255 is about 0.26 and rounds to alpha 0. White is used because any colour left
    // behind under that alpha would show as a byte other than zero.
    d.Fill(Colour{1.0, 1.0, 1.0, 0.001});  // too faint for one alpha step
    const Image image = d.Pixels();
    for (std::uint8_t byte : image.rgba) ASSERT_EQ(byte, 0);
}

// --- Fills and strokes ---------------------------------------------------

TEST(DrawingFill, ShapesOnWholePixelsCoverThemAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(Drawing&)> path;
    };
    // Every entry outlines the same area, 2 to 7 across and 3 to 7 down, by a different route, so
    // one expectation serves them all. The negative size starts at the far corner (7, 7) and runs
    // back to (2, 3).
    const Case cases[] = {
        {"rectangle", [](Drawing& d) { d.Rectangle(2, 3, 5, 4); }},
        {"polygon", [](Drawing& d) {
             const draw::Point points[] = {{2, 3}, {7, 3}, {7, 7}, {2, 7}};
             d.Polygon(points);
         }},
        {"lines", [](Drawing& d) {
             d.MoveTo(7, 7);
             d.LineTo(2, 7);
             d.LineTo(2, 3);
             d.LineTo(7, 3);
             d.ClosePath();
         }},
        {"rounded with no radius", [](Drawing& d) { d.RoundedRectangle(2, 3, 5, 4, 0); }},
        {"rounded with a negative size", [](Drawing& d) { d.RoundedRectangle(7, 7, -5, -4, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d(10, 10);
        c.path(d);
        d.Fill(kRed);
        EXPECT_TRUE(CoversExactly(d.Pixels(), 2, 3, 7, 7, kRedPixel));
    }
}

TEST(DrawingFill, CurvedShapesStayInsideTheirBoundsWithSoftEdges) {
    struct Case {
        const char* name;
        std::function<void(Drawing&)> path;
    };
    // Each shape lies within 4..16 by 6..14 and fills its middle.
    const Case cases[] = {
        {"ellipse", [](Drawing& d) { d.Ellipse(10, 10, 6, 4); }},
        {"rounded rectangle", [](Drawing& d) { d.RoundedRectangle(4, 6, 12, 8, 3); }},
        // A closed shape starts a sub-path of its own, not joined to a point
        // left before it.
        {"rounded rectangle after a lone move", [](Drawing& d) {
             d.MoveTo(19, 0);
             d.RoundedRectangle(4, 6, 12, 8, 3);
         }},
        {"arcs", [](Drawing& d) {
             // Angles grow clockwise on screen because y points down, so 0 to pi is the lower half
             // circle. The second arc returns along radius 2, which leaves a half ring from 6 to
             // 14 across and 10 to 14 down.
             d.Arc(10, 10, 4, 0, std::numbers::pi);
             d.ArcNegative(10, 10, 2, std::numbers::pi, 0);
             d.ClosePath();
         }},
        {"curve", [](Drawing& d) {
             d.MoveTo(4, 10);
             // The curve does not reach its control points: halfway along, y is 10 * 0.25 + 5 *
             // 0.75 = 6.25, still inside the upper bound of 6.
             d.CurveTo(4, 5, 16, 5, 16, 10);
             d.CurveTo(16, 15, 4, 15, 4, 10);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d(20, 20);
        c.path(d);
        d.Fill(kBlue);
        const Image image = d.Pixels();
        int soft = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const Pixel p = At(image, x, y);
                if (x < 4 || x >= 16 || y < 6 || y >= 14) {
                    EXPECT_EQ(p, (Pixel{0, 0, 0, 0})) << x << "," << y;
                } else if (p[3] > 0 && p[3] < 255) {
                    ++soft;
                    EXPECT_EQ(p[2], 255) << "an edge keeps the straight colour at " << x << "," << y;
                    EXPECT_EQ(p[0], 0);
                }
            }
        // The probe sits below the centre because the half ring is hollow there. Pixel (10, 12)
        // lies between its radii of 2 and 4 and is also well inside the other shapes.
        EXPECT_EQ(At(image, 10, 12)[3], 255);
        EXPECT_GT(soft, 4) << "anti-aliased edges";
    }
}

TEST(DrawingFill, AnEdgeThroughAPixelCoversItPartly) {
    Drawing d(10, 4);
    // The left edge leaves half of pixel 2 covered, alpha 127.5, and the right edge covers three
    // quarters of pixel 7, alpha 191.25. Red stays at 255 in the partly covered pixel because
    // coverage goes into the alpha alone.
    d.Rectangle(2.5, 0, 5.25, 4);  // 2.5 to 7.75
    d.Fill(kRed);
    const Image image = d.Pixels();
    EXPECT_EQ(At(image, 1, 2)[3], 0);
    EXPECT_NEAR(At(image, 2, 2)[3], 128, 2);
    EXPECT_EQ(At(image, 2, 2)[0], 255);
    EXPECT_EQ(At(image, 3, 2)[3], 255);
    EXPECT_NEAR(At(image, 7, 2)[3], 191, 2);
    EXPECT_EQ(At(image, 8, 2)[3], 0);
}

// Columns 4 and 5 belong to both shapes. Painting the shapes in turn would raise the alpha there
// from a half to three quarters, and an even-odd rule would leave a hole; one fill of the union
// gives the same pixel in columns 1, 5 and 8.
TEST(DrawingFill, OverlappingSubPathsFillAsTheirUnion) {
    Drawing d(10, 4);
    d.Rectangle(0, 0, 6, 4);
    d.RoundedRectangle(4, 0, 6, 4, 0);
    d.Fill(Colour{0.0, 1.0, 0.0, 0.5});
    const Image image = d.Pixels();
    EXPECT_EQ(At(image, 5, 1), At(image, 1, 1)) << "the overlap is painted once";
    EXPECT_EQ(At(image, 5, 1), At(image, 8, 1));
}

TEST(DrawingFill, TranslucentPaintCompositesOverWhatIsThere) {
    Drawing d(4, 4);
    d.PaintAll(kBlue);
    d.Rectangle(0, 0, 2, 4);
    d.Fill(kRed.WithAlpha(0.5));
    const Image image = d.Pixels();
    const Pixel mixed = At(image, 1, 1);
    // Half red over opaque blue leaves 127.5 of each, which may round either way, hence the
    // tolerance. The alpha stays full: 0.5 + 1 * 0.5 = 1.
    EXPECT_NEAR(mixed[0], 128, 1);
    EXPECT_EQ(mixed[1], 0);
    EXPECT_NEAR(mixed[2], 127, 1);
    EXPECT_EQ(mixed[3], 255);
    EXPECT_EQ(At(image, 3, 1), (Pixel{0, 0, 255, 255}));
}

TEST(DrawingFill, PreserveKeepsThePathForTheNextPaint) {
    Drawing d(10, 10);
    d.Rectangle(2, 2, 4, 4);
    // The blue result below depends on the path outliving this call; had it been dropped, the
    // second fill would paint nothing and the square would stay red.
    d.FillPreserve(kRed);
    d.Fill(kBlue);
    EXPECT_TRUE(CoversExactly(d.Pixels(), 2, 2, 6, 6, Pixel{0, 0, 255, 255}));

    Drawing dropped(10, 10);
    dropped.Rectangle(2, 2, 4, 4);
    dropped.Fill(kRed);
    dropped.Fill(kBlue);  // no path left: paints nothing
    EXPECT_TRUE(CoversExactly(dropped.Pixels(), 2, 2, 6, 6, kRedPixel));
}

TEST(DrawingStroke, WidthAndCapsSetWhatALineCovers) {
    struct Case {
        draw::Cap cap;
        int x0;
        int x1;
    };
    // A line from (3, 5) to (9, 5), two pixels wide: rows 4 and 5.
    for (const Case& c : {Case{draw::Cap::Butt, 3, 9}, Case{draw::Cap::Square, 2, 10}}) {
        // A scoped enum has no stream output of its own, so the trace shows its number.
        SCOPED_TRACE(static_cast<int>(c.cap));
        Drawing d(12, 10);
        d.MoveTo(3, 5);
        d.LineTo(9, 5);
        // Two pixels of width about y = 5 fill rows 4 and 5 exactly. A butt cap stops at the end
        // points, while a square cap adds half the width, one pixel, at each end: 3 to 9 becomes 2
        // to 10.
        d.Stroke(kRed, draw::Pen{2.0, c.cap, draw::Join::Miter});
        EXPECT_TRUE(CoversExactly(d.Pixels(), c.x0, 4, c.x1, 6, kRedPixel));
    }
    Drawing round(12, 10);
    round.MoveTo(3, 5);
    round.LineTo(9, 5);
    round.Stroke(kRed, draw::Pen{2.0, draw::Cap::Round, draw::Join::Round});
    const Image image = round.Pixels();
    // The cap is a half disc of radius 1 about (3, 5). It covers a quarter disc of pixel (2, 4),
    // about 79 percent, so that pixel must be neither clear nor opaque.
    EXPECT_GT(At(image, 2, 4)[3], 0) << "a round cap reaches past the end";
    EXPECT_LT(At(image, 2, 4)[3], 255);
    EXPECT_EQ(At(image, 1, 4)[3], 0);
    EXPECT_EQ(At(image, 5, 3)[3], 0);
}

TEST(DrawingStroke, ThePathKeepsItsPixelsWhenTheTransformIsRestored) {
    // Points go through the transform as they are added, so (1, 2) and (3, 2) are fixed at (4, 8)
    // and (12, 8). The pen is measured when the stroke is made, after the restore; under the scale
    // it would have been eight pixels wide instead of two.
    Drawing d(16, 16);
    d.Save();
    d.Scale(4, 4);
    d.MoveTo(1, 2);
    d.LineTo(3, 2);  // 4 to 12 at row 8
    d.Restore();
    d.Stroke(kRed, draw::Pen{2.0, draw::Cap::Butt, draw::Join::Miter});  // two device pixels wide
    EXPECT_TRUE(CoversExactly(d.Pixels(), 4, 7, 12, 9, kRedPixel));
}

// --- Clip and transforms -------------------------------------------------

TEST(DrawingClip, AClipRestrictsDrawingUntilRestored) {
    Drawing d(10, 10);
    d.Save();
    d.Rectangle(0, 0, 5, 10);
    d.Clip();
    d.Rectangle(3, 3, 4, 4);
    // This also relies on Clip using up its path. If the first rectangle were still in it, the
    // second clip would take both shapes together and leave all of columns 0 to 4 open.
    d.Clip();  // clips add up: 3..5 by 3..7
    d.PaintAll(kRed);
    EXPECT_TRUE(CoversExactly(d.Pixels(), 3, 3, 5, 7, kRedPixel));
    d.Restore();
    // This rectangle lies wholly outside the old clip, so it can appear just because Restore
    // lifted it.
    d.Rectangle(8, 0, 2, 1);
    d.Fill(kRed);
    EXPECT_EQ(At(d.Pixels(), 9, 0), kRedPixel);
}

TEST(DrawingTransform, TransformsMoveTurnAndScaleAShape) {
    struct Case {
        const char* name;
        std::function<void(Drawing&)> transform;
        int x0, y0, x1, y1;  // where the 4 by 2 rectangle at (0, 0) lands
    };
    const Case cases[] = {
        {"none", [](Drawing&) {}, 0, 0, 4, 2},
        {"translate", [](Drawing& d) { d.Translate(5, 3); }, 5, 3, 9, 5},
        {"scale", [](Drawing& d) { d.Scale(2, 3); }, 0, 0, 8, 6},
        {"rotate a quarter clockwise", [](Drawing& d) {
             // A quarter turn sends (x, y) to (-y, x), and the move then gives (5 - y, 1 + x). The
             // 4 by 2 rectangle thus lands 3 to 5 across and 1 to 5 down.
             d.Translate(5, 1);
             d.Rotate(std::numbers::pi / 2);
         }, 3, 1, 5, 5},
        {"scale then translate", [](Drawing& d) {
             // The later move is measured in scaled units, so one unit is two pixels: the corner
             // lands at (2, 2) and the 8 by 4 result ends at (10, 6). In the other order it would
             // start at (1, 1).
             d.Scale(2, 2);
             d.Translate(1, 1);
         }, 2, 2, 10, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d(12, 12);
        d.Save();
        c.transform(d);
        d.Rectangle(0, 0, 4, 2);
        d.Fill(kRed);
        d.Restore();
        EXPECT_TRUE(CoversExactly(d.Pixels(), c.x0, c.y0, c.x1, c.y1, kRedPixel));
    }
}

// --- Gradients -----------------------------------------------------------

TEST(DrawingGradient, ALinearGradientHasItsStopColoursAtItsEnds) {
    Drawing d(12, 2);
    // The axis runs from 2 to 10, leaving two columns free at each side. Columns beyond an end
    // must repeat that end's stop colour rather than stay clear or start the gradient again.
    d.PaintAll(Gradient::Linear(2, 0, 10, 0).AddStop(0, kRed).AddStop(1, kBlue));
    const Image image = d.Pixels();
    for (int x : {0, 1}) EXPECT_EQ(At(image, x, 1), kRedPixel) << x;
    for (int x : {10, 11}) EXPECT_EQ(At(image, x, 1), (Pixel{0, 0, 255, 255})) << x;
    // Colours are taken at pixel centres: column 5 is sampled at 5.5, which is 3.5 past the start,
    // so 3.5 / 8 of the way to blue.
    const Pixel middle = At(image, 5, 0);  // its centre 3.5 of 8 along
    EXPECT_NEAR(middle[0], 255 * 4.5 / 8, 3);
    EXPECT_NEAR(middle[2], 255 * 3.5 / 8, 3);
    for (int x = 1; x < 12; ++x) EXPECT_LE(At(image, x, 0)[0], At(image, x - 1, 0)[0]) << "even, one way";
    for (int x = 0; x < 12; ++x) EXPECT_EQ(At(image, x, 0), At(image, x, 1)) << "the same down each column";
}

TEST(DrawingGradient, StopsBetweenTheEndsAndTranslucentStops) {
    // An odd width puts the centre of pixel 10 at 10.5, exactly half of 21, so the middle stop can
    // be read almost pure.
    Drawing d(21, 1);
    d.PaintAll(Gradient::Linear(0, 0, 21, 0)
                   .AddStop(0, kRed)
                   .AddStop(0.5, Colour{0.0, 1.0, 0.0, 1.0})
                   .AddStop(1, kRed.WithAlpha(0.0)));
    const Image image = d.Pixels();
    EXPECT_GT(At(image, 0, 0)[0], 235);
    EXPECT_EQ(At(image, 0, 0)[3], 255);
    const Pixel middle = At(image, 10, 0);  // its centre on the middle stop
    EXPECT_LE(middle[0], 2);
    EXPECT_GE(middle[1], 253);
    EXPECT_EQ(middle[3], 255);
    // Centre 15.5 is 5 of the 10.5 from the middle stop to the clear one, so the alpha is 255 * (1
    // - 5 / 10.5), about 134.
    EXPECT_NEAR(At(image, 15, 0)[3], 134, 4);
    EXPECT_LT(At(image, 20, 0)[3], 20);
}

TEST(DrawingGradient, ARadialGradientRunsFromItsCentreOutwards) {
    Drawing d(20, 20);
    d.Rectangle(0, 0, 20, 20);
    d.Fill(Gradient::Radial(10, 10, 0, 10, 10, 8).AddStop(0, kRed).AddStop(1, kBlue));
    const Image image = d.Pixels();
    // Pixel (10, 10) has its centre about 0.7 from the gradient's, 9 percent of the radius of 8,
    // so it is nearly but not quite pure red.
    EXPECT_GT(At(image, 10, 10)[0], 220);
    EXPECT_LT(At(image, 10, 10)[2], 35);
    EXPECT_EQ(At(image, 0, 0), (Pixel{0, 0, 255, 255})) << "beyond the outer circle";
    EXPECT_EQ(At(image, 19, 10), (Pixel{0, 0, 255, 255}));
    EXPECT_GT(At(image, 14, 10)[0], At(image, 16, 10)[0]);
    // Both pixel centres are the same distance from the middle, one to the right and one below, so
    // an oval gradient would give them different reds.
    EXPECT_NEAR(At(image, 14, 10)[0], At(image, 10, 14)[0], 2) << "round";
}

TEST(DrawingGradient, AGradientFollowsTheTransformInForce) {
    Drawing d(12, 1);
    d.Translate(6, 0);
    // The unit-long gradient moves with the origin and runs from 6 to 7. If it stayed at 0 to 1,
    // pixel 5 would be blue. PaintAll still fills the whole drawing, including the pixels left of
    // the moved origin.
    d.PaintAll(Gradient::Linear(0, 0, 1, 0).AddStop(0, kRed).AddStop(1, kBlue));
    const Image image = d.Pixels();
    EXPECT_EQ(At(image, 5, 0), kRedPixel);
    EXPECT_EQ(At(image, 7, 0), (Pixel{0, 0, 255, 255}));
}

// --- Layers, coverage bitmaps, softening ---------------------------------

TEST(DrawingLayers, CompositePlacesAnotherDrawingAtAnOpacity) {
    Drawing layer(2, 2);
    layer.PaintAll(kRed);
    Drawing d(6, 6);
    d.Composite(layer, 1, 3);
    EXPECT_TRUE(CoversExactly(d.Pixels(), 1, 3, 3, 5, kRedPixel));

    Drawing faint(6, 6);
    faint.Translate(2, 2);
    // The position is subject to the transform too: 2 + 1 puts the layer at 3 to 5 both ways.
    // Pixel (2, 2) would be painted if the move were ignored, and (5, 5) is just past the far
    // corner.
    faint.Composite(layer, 1, 1, 0.5);
    const Image image = faint.Pixels();
    EXPECT_EQ(At(image, 3, 3), (Pixel{255, 0, 0, 128}));
    EXPECT_EQ(At(image, 2, 2), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(At(image, 5, 5), (Pixel{0, 0, 0, 0}));

    // The picture must go along with the move; the moved-from layer is not used again.
    Drawing moved = std::move(layer);
    EXPECT_EQ(At(moved.Pixels(), 1, 1), kRedPixel);
}

TEST(DrawingLayers, CoverageBitmapsPaintAColourThroughTheirBytes) {
    const std::vector<std::uint8_t> coverage = {0, 128, 255, 64, 255, 0};
    Drawing d(6, 4);
    // The bytes are a tightly packed grid, 3 wide and 2 high, placed at (2, 1): 0, 128, 255 on row
    // 1 and 64, 255, 0 on row 2. Cairo pads the rows of its alpha surfaces to four bytes, so a
    // width of three would show rows read at the wrong stride.
    d.PaintCoverage(coverage, 3, 2, 2, 1, Colour{0.2, 0.4, 0.6, 1.0});
    const Image image = d.Pixels();
    EXPECT_EQ(At(image, 2, 1), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(At(image, 3, 1)[3], 128);
    // The colour is the given one, 0.4 * 255 = 102, and not a darker one: coverage scales the
    // alpha, with one step allowed for rounding.
    EXPECT_NEAR(At(image, 3, 1)[1], 102, 1);
    EXPECT_EQ(At(image, 4, 1), (Pixel{51, 102, 153, 255}));
    EXPECT_EQ(At(image, 2, 2)[3], 64);
    EXPECT_EQ(At(image, 3, 2)[3], 255);
    EXPECT_EQ(At(image, 1, 1), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(At(image, 5, 2), (Pixel{0, 0, 0, 0}));
}

TEST(DrawingLayers, SoftenFadesAnEdgeOverTheWidth) {
    Drawing d(20, 9);
    d.Rectangle(0, 0, 10, 9);
    d.Fill(Colour{0.2, 0.4, 0.6, 1.0});
    d.Soften(4.0);
    const Image image = d.Pixels();
    // Each pixel averages the five about it, the outer two at half weight.
    const int expected[] = {255, 255, 223, 159, 96, 32, 0, 0};
    // The weights are 0.5, 1, 1, 1, 0.5 over 4. At x = 8 just the outermost pixel, column 10, is
    // clear: 3.5 / 4 * 255 is about 223. At x = 9 it is 2.5 / 4, about 159. Row 4 has two filled
    // rows on either side, so nothing fades downwards there.
    for (int x = 6; x < 14; ++x) {
        SCOPED_TRACE(x);
        const Pixel p = At(image, x, 4);
        EXPECT_NEAR(p[3], expected[x - 6], 1);
        // The fainter a pixel, the coarser the colour got by dividing by its alpha, so the colour
        // is compared just where enough alpha is left.
        if (p[3] >= 96) {
            EXPECT_NEAR(p[0], 51, 2) << "the colour stays, only its alpha fades";
            EXPECT_NEAR(p[2], 153, 2);
        }
    }
    EXPECT_EQ(At(image, 2, 4)[3], 255);
    // At row 0 two of the five rows lie above the drawing, which leaves 1 + 1 + 0.5 of 4, about
    // 159. Column 2 still has its full five columns, so this fade comes from the top edge alone.
    EXPECT_NEAR(At(image, 2, 0)[3], 159, 1) << "outside the drawing counts as clear";

    Drawing unchanged(20, 3);
    unchanged.Rectangle(0, 0, 10, 3);
    unchanged.Fill(kRed);
    // A width of one pixel reaches no neighbour, so the hard edge has to come through unchanged.
    unchanged.Soften(1.0);
    EXPECT_TRUE(CoversExactly(unchanged.Pixels(), 0, 0, 10, 3, kRedPixel));
}

// --- Errors --------------------------------------------------------------

TEST(DrawingErrors, BadInputThrowsAClearError) {
    struct Case {
        const char* name;
        std::function<void()> action;
    };
    const Case invalid[] = {
        {"zero width", [] { Drawing d(0, 4); }},
        {"negative height", [] { Drawing d(4, -1); }},
        {"too large", [] { Drawing d(Drawing::kMaxSize + 1, 1); }},
        {"scale by zero", [] { Drawing(4, 4).Scale(0, 1); }},
        {"coverage of the wrong size", [] {
             // A 2 by 2 bitmap needs exactly four bytes; five must be refused too, not just too
             // few.
             const std::vector<std::uint8_t> bytes(5, 255);
             Drawing(4, 4).PaintCoverage(bytes, 2, 2, 0, 0, Colour{});
         }},
        {"composite onto itself", [] {
             Drawing d(4, 4);
             d.Composite(d, 0, 0);
         }},
    };
    for (const Case& c : invalid) EXPECT_THROW(c.action(), std::invalid_argument) << c.name;
    // The first Restore matches the Save and the second has nothing to return to. This is misuse
    // of the call order rather than a bad argument, but std::invalid_argument derives from
    // std::logic_error, so this check would accept either.
    EXPECT_THROW(
        [] {
            Drawing d(4, 4);
            d.Save();
            d.Restore();
            d.Restore();
        }(),
        std::logic_error);
    // The limit itself is allowed; one more is refused in the table above.
    EXPECT_NO_THROW(Drawing(Drawing::kMaxSize, 1));
}
