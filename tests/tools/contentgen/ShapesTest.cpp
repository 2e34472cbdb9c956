// Tests of the pictures' shapes: inset polygons in either winding, what the
// capsule, diamond and box paths cover, outlines grown all round, layers
// with an opacity and a soft edge, and the read-out the image writers take.
#include "tools/contentgen/Shapes.h"

#include <vector>

#include <gtest/gtest.h>

using namespace contentgen;

namespace {

// Pixels lie row by row, four bytes each with alpha last, so in a 20 wide image pixel (4, 7) has
// its alpha at (7 * 20 + 4) * 4 + 3 = 579. Nothing checks the range; callers must pass coordinates
// inside the image.
int Alpha(const RgbaImage& image, int x, int y) {
    return image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(x)) * 4 + 3];
}

// Fully opaque, so a covered pixel reads 255 and a lower alpha can only come from partial cover or
// a layer's opacity.
const Colour kInk{0.1, 0.2, 0.3, 1.0};

}  // namespace

TEST(Shapes, InsetPolygonMovesEverySideInwardsWhicheverWayItRuns) {
    const std::vector<Point> clockwise = {{0, 0}, {10, 0}, {10, 6}, {0, 6}};
    const std::vector<Point> counter(clockwise.rbegin(), clockwise.rend());
    for (const auto& square : {clockwise, counter}) {
        const std::vector<Point> inset = InsetPolygon(square, 1.0);
        ASSERT_EQ(inset.size(), 4u);
        // Corner i of the result is compared with corner i of the input, so the inset must also
        // keep the order of the corners, not just their places.
        for (std::size_t i = 0; i < inset.size(); ++i) {
            EXPECT_NEAR(inset[i].x, square[i].x == 0 ? 1.0 : 9.0, 1e-9) << i;
            EXPECT_NEAR(inset[i].y, square[i].y == 0 ? 1.0 : 5.0, 1e-9) << i;
        }
    }
    // A slanted side moves by the distance along its normal: the inset
    // triangle (3, 4, 5 sides) keeps its angles with its corners mitred.
    const std::vector<Point> triangle = {{0, 0}, {8, 0}, {0, 6}};
    const std::vector<Point> inset = InsetPolygon(triangle, 1.0);
    EXPECT_NEAR(inset[0].x, 1.0, 1e-9);
    EXPECT_NEAR(inset[0].y, 1.0, 1e-9);
    EXPECT_NEAR(inset[1].y, 1.0, 1e-9);
    EXPECT_NEAR(inset[2].x, 1.0, 1e-9);
    // The long side is 6x + 8y = 48 and its normal (6, 8) has length 10, so one unit inwards gives
    // 38. With y = 1 that puts this corner at x = 5.
    EXPECT_NEAR(inset[1].x * 6.0 + inset[1].y * 8.0, 48.0 - 10.0, 1e-9) << "one unit off the long side";
}

TEST(Shapes, PathsCoverTheirShapes) {
    struct Case {
        const char* name;
        void (*path)(draw::Drawing&);
        std::vector<std::pair<int, int>> inside;
        std::vector<std::pair<int, int>> outside;
    };
    // Pixel (x, y) spans x to x + 1 and y to y + 1. The box runs from 4 to 16 across, so column 15
    // is the last one inside and 16 the first outside. The listed pixels are wholly covered or
    // wholly clear, because the checks want exactly 255 or 0.
    const Case cases[] = {
        {"box by centre and half sizes", [](draw::Drawing& d) { RoundedBox(d, 10, 10, 6, 3, 0); },
         {{4, 7}, {15, 12}}, {{3, 10}, {16, 10}, {10, 6}, {10, 13}}},
        {"capsule", [](draw::Drawing& d) { Capsule(d, {5, 10}, {15, 10}, 2); },
         {{4, 10}, {10, 8}, {14, 10}}, {{2, 10}, {17, 10}, {10, 6}, {10, 12}, {2, 7}}},
        {"slanted capsule", [](draw::Drawing& d) { Capsule(d, {15, 15}, {5, 5}, 1.5); },
         {{5, 5}, {10, 10}, {14, 14}}, {{15, 5}, {5, 15}, {2, 2}, {18, 18}}},
        {"diamond", [](draw::Drawing& d) { Diamond(d, 10, 10, 5); },
         {{10, 6}, {6, 10}, {13, 10}, {10, 13}}, {{6, 6}, {13, 13}, {4, 10}, {10, 15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new drawing for each case keeps one shape's cover out of the next one's outside
        // pixels.
        draw::Drawing d(20, 20);
        c.path(d);
        d.Fill(kInk);
        const RgbaImage image = ToRgbaImage(d);
        ASSERT_EQ(image.width, 20);
        ASSERT_EQ(image.pixels.size(), 20u * 20u * 4u);
        for (const auto& [x, y] : c.inside) EXPECT_EQ(Alpha(image, x, y), 255) << x << "," << y;
        for (const auto& [x, y] : c.outside) EXPECT_EQ(Alpha(image, x, y), 0) << x << "," << y;
    }
}

TEST(Shapes, FillGrownWidensAShapeAllRoundWithRoundCorners) {
    draw::Drawing d(16, 16);
    RoundedBox(d, 8, 8, 3, 3, 0);  // 5 to 11
    FillGrown(d, kInk, 2.0);       // 3 to 13
    const RgbaImage image = ToRgbaImage(d);
    // The grown box ends at 13, so 12 is the last covered column and row.
    for (const auto& [x, y] : {std::pair{3, 8}, {12, 8}, {8, 3}, {8, 12}, {8, 8}, {4, 4}})
        EXPECT_EQ(Alpha(image, x, y), 255) << x << "," << y;
    for (const auto& [x, y] : {std::pair{2, 8}, {13, 8}, {8, 2}, {8, 13}})
        EXPECT_EQ(Alpha(image, x, y), 0) << x << "," << y;
    // The box's corner is at (5, 5). This pixel's centre, (3.5, 3.5), is about 2.12 away, just
    // beyond the growth of 2, so less than half of it is covered; a square corner would give 255.
    EXPECT_LT(Alpha(image, 3, 3), 128) << "a rounded corner";
}

TEST(Shapes, PaintLayerDrawsItsShapesOnceAtTheOpacityWithSoftEdges) {
    draw::Drawing d(20, 10);
    PaintLayer(d, 0.5, 4.0, [](draw::Drawing& layer) {
        layer.Rectangle(0, 0, 10, 10);
        layer.Rectangle(5, 0, 10, 10);  // overlapping: still painted once
        layer.Fill(kInk);
    });
    const RgbaImage image = ToRgbaImage(d);
    // Half of 255 is 127.5, hence the tolerance of 1. Blending the two rectangles one after the
    // other would give 0.75 here, about 191, and would differ from pixel 3, which only the first
    // covers.
    EXPECT_NEAR(Alpha(image, 7, 5), 128, 1);
    EXPECT_EQ(Alpha(image, 7, 5), Alpha(image, 3, 5));
    EXPECT_GT(Alpha(image, 15, 5), 0) << "the soft edge reaches out";
    EXPECT_LT(Alpha(image, 15, 5), Alpha(image, 14, 5));
    EXPECT_EQ(Alpha(image, 18, 5), 0);
}
