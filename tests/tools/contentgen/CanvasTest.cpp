// Tests of the painting surface: anti-aliased shape edges, "over"
// compositing in straight alpha, and copying pictures into sheets.
#include "tools/contentgen/Canvas.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace contentgen;

namespace {

Shape Disc(float cx, float cy, float r) {
    return [=](float x, float y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r; };
}

const std::uint8_t* Pixel(const RgbaImage& image, int x, int y) {
    return &image.pixels[static_cast<std::size_t>(y * image.width + x) * 4];
}

}  // namespace

TEST(Canvas, ShapeIsSolidInsideClearOutsideAndSoftOnItsEdge) {
    Canvas canvas(16, 16);
    canvas.Paint(Disc(8.0f, 8.0f, 4.5f), Colour{1.0f, 0.0f, 0.0f, 1.0f});
    const RgbaImage image = canvas.ToImage();
    EXPECT_EQ(Pixel(image, 8, 8)[3], 255);
    EXPECT_EQ(Pixel(image, 8, 8)[0], 255);
    EXPECT_EQ(Pixel(image, 0, 0)[3], 0);
    EXPECT_EQ(Pixel(image, 0, 0)[0], 0);  // transparent pixels are black
    // Pixel (12, 7) has its centre 4.53 from the disc's, just on the edge:
    // about half covered.
    const int edge = Pixel(image, 12, 7)[3];
    EXPECT_GT(edge, 60);
    EXPECT_LT(edge, 200);
}

TEST(Canvas, SofterEdgesReachFurtherOut) {
    Canvas crisp(16, 16);
    Canvas soft(16, 16);
    crisp.Paint(Disc(8.0f, 8.0f, 4.0f), Colour{});
    soft.Paint(Disc(8.0f, 8.0f, 4.0f), Colour{}, 4.0f);
    EXPECT_EQ(Pixel(crisp.ToImage(), 13, 8)[3], 0);
    EXPECT_GT(Pixel(soft.ToImage(), 13, 8)[3], 0);
}

TEST(Canvas, LayersCompositeOverEachOther) {
    const Shape everywhere = [](float, float) { return -100.0f; };
    Canvas canvas(2, 2);
    canvas.Paint(everywhere, Colour{0.0f, 0.0f, 1.0f, 1.0f});
    canvas.Paint(everywhere, Colour{1.0f, 0.0f, 0.0f, 0.5f});
    const RgbaImage layered = canvas.ToImage();
    const std::uint8_t* p = Pixel(layered, 1, 1);
    EXPECT_EQ(p[3], 255);
    EXPECT_NEAR(p[0], 128, 1);
    EXPECT_NEAR(p[2], 128, 1);

    // Over a transparent background the colour stays unmixed.
    Canvas clear(2, 2);
    clear.Paint(everywhere, Colour{0.2f, 0.4f, 0.6f, 0.25f});
    const RgbaImage single = clear.ToImage();
    const std::uint8_t* q = Pixel(single, 0, 0);
    EXPECT_NEAR(q[0], 51, 1);
    EXPECT_NEAR(q[1], 102, 1);
    EXPECT_NEAR(q[2], 153, 1);
    EXPECT_NEAR(q[3], 64, 1);
}

TEST(Canvas, CopyIntoPlacesAPictureAndDropsWhatFallsOutside) {
    RgbaImage sheet = MakeRgbaImage(4, 2);
    RgbaImage cell = MakeRgbaImage(2, 2);
    for (std::uint8_t& b : cell.pixels) b = 7;
    CopyInto(sheet, cell, 3, 1);  // only pixel (3, 1) lies inside
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(sheet, x, y)[0], (x == 3 && y == 1) ? 7 : 0) << x << "," << y;
    CopyInto(sheet, cell, -1, -1);  // only pixel (0, 0)
    EXPECT_EQ(Pixel(sheet, 0, 0)[3], 7);
    EXPECT_EQ(Pixel(sheet, 1, 0)[3], 0);
}
