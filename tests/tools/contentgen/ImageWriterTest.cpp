// Tests of the generator's PNG writer: RGBA and palette pictures decode back
// to the same pixels, malformed pictures give no bytes, and the palette
// conversion keeps or approximates every colour.
#include "tools/contentgen/ImageWriter.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "tests/tools/contentgen/ContentTestSupport.h"

using namespace contentgen;

namespace {

// Fills the picture with a fixed byte sequence, so a failing test repeats exactly. The alpha bytes
// vary along with the colours, which means partly transparent pixels go through the round trip
// too.
RgbaImage Pattern(int width, int height) {
    RgbaImage image = MakeRgbaImage(width, height);
    // Works on bytes, not pixels: i / 4 is the pixel number and adds 11 for each pixel. Byte 5 is
    // 5 * 37 + 1 * 11 = 196; byte 7, an alpha, is 270, which the mask wraps to 14.
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<std::uint8_t>((i * 37 + i / 4 * 11) & 0xFF);
    return image;
}

}  // namespace

TEST(ImageWriter, RgbaPictureDecodesToTheSamePixels) {
    // Unequal sides make a swapped width and height show up as a failure.
    const RgbaImage image = Pattern(7, 5);
    const cgtest::DecodedPng png = cgtest::DecodePng(EncodePng(image));
    ASSERT_TRUE(png.ok);
    // Colour type 6 is PNG's RGB with alpha.
    EXPECT_EQ(png.colorType, 6);
    EXPECT_EQ(png.width, 7);
    EXPECT_EQ(png.height, 5);
    EXPECT_EQ(png.rgba, image.pixels);
}

TEST(ImageWriter, OutputCarriesNoTimeStampAndRepeatsExactly) {
    const RgbaImage image = Pattern(16, 16);
    const Bytes first = EncodePng(image);
    // Two encodings of one picture have to match byte for byte, so nothing that changes between
    // calls may enter the output.
    EXPECT_EQ(first, EncodePng(image));
    const cgtest::DecodedPng png = cgtest::DecodePng(first);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(std::count(png.chunks.begin(), png.chunks.end(), "tIME"), 0);
    EXPECT_EQ(png.chunks.front(), "IHDR");
    EXPECT_EQ(png.chunks.back(), "IEND");
}

TEST(ImageWriter, MalformedRgbaPicturesGiveNoBytes) {
    RgbaImage wrongSize = Pattern(4, 4);
    // Leaves 63 bytes where 4 x 4 pixels of four bytes need 64.
    wrongSize.pixels.pop_back();
    RgbaImage noWidth = Pattern(4, 4);
    // The 64 pixel bytes stay in place here and in the negative case, so only the dimension is
    // wrong.
    noWidth.width = 0;
    RgbaImage negative = Pattern(4, 4);
    negative.height = -4;
    for (const RgbaImage& image : {wrongSize, noWidth, negative, RgbaImage{}}) EXPECT_TRUE(EncodePng(image).empty());
}

TEST(ImageWriter, PalettePictureDecodesToItsPaletteColours) {
    PaletteImage image;
    image.width = 3;
    image.height = 2;
    image.palette = {255, 0, 0, 0, 128, 0, 10, 20, 30};
    // The second row mirrors the first, so a row that is repeated or read at the wrong offset
    // changes the decoded pixels.
    image.indices = {0, 1, 2, 2, 1, 0};
    const cgtest::DecodedPng png = cgtest::DecodePng(EncodePalettePng(image));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.colorType, 3);
    // No transparency chunk: a palette picture's alpha comes from its companion.
    EXPECT_EQ(std::count(png.chunks.begin(), png.chunks.end(), "tRNS"), 0);
    // Each index is expanded to its palette entry plus alpha 255: index 1 becomes 0, 128, 0, 255.
    const std::uint8_t expected[] = {255, 0, 0, 255, 0, 128, 0, 255, 10, 20, 30, 255,
                                     10, 20, 30, 255, 0, 128, 0, 255, 255, 0, 0, 255};
    EXPECT_EQ(png.rgba, std::vector<std::uint8_t>(std::begin(expected), std::end(expected)));
}

TEST(ImageWriter, MalformedPalettePicturesGiveNoBytes) {
    PaletteImage good;
    good.width = 2;
    good.height = 1;
    good.palette = {1, 2, 3, 4, 5, 6};
    good.indices = {0, 1};
    // The unchanged picture must encode first. Otherwise the empty results below could come from a
    // fault shared by all the copies.
    ASSERT_FALSE(EncodePalettePng(good).empty());

    PaletteImage outsidePalette = good;
    // The palette holds two colours, so index 2 is the first one outside it.
    outsidePalette.indices = {0, 2};
    PaletteImage noPalette = good;
    noPalette.palette.clear();
    noPalette.indices = {0, 0};
    PaletteImage partialEntry = good;
    // Seven bytes are two colours and a third of another; the length has to be a multiple of 3.
    partialEntry.palette.push_back(7);
    PaletteImage tooManyEntries = good;
    // 257 colours are one more than a byte index can reach. The indices 0 and 1 remain valid, so
    // only the palette's size is at fault.
    tooManyEntries.palette.assign(257 * 3, 9);
    PaletteImage wrongCount = good;
    // Three indices for a picture of 2 x 1 pixels.
    wrongCount.indices.push_back(0);
    for (const PaletteImage& image : {outsidePalette, noPalette, partialEntry, tooManyEntries, wrongCount})
        EXPECT_TRUE(EncodePalettePng(image).empty());
}

TEST(ImageWriter, FewColoursBecomeAnExactPaletteInOrderOfAppearance) {
    RgbaImage image = MakeRgbaImage(4, 1);
    // Four RGBA pixels. The first and third differ only in alpha and must share entry 0; the last
    // has alpha 0, so its 50, 60, 70 must not reach the palette.
    const std::uint8_t pixels[] = {9, 8, 7, 255, 1, 2, 3, 128, 9, 8, 7, 40, 50, 60, 70, 0};
    image.pixels.assign(std::begin(pixels), std::end(pixels));
    const PaletteImage palette = ToPaletteImage(image);
    // Alpha is dropped; a fully transparent pixel counts as black.
    EXPECT_EQ(palette.palette, (std::vector<std::uint8_t>{9, 8, 7, 1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(palette.indices, (std::vector<std::uint8_t>{0, 1, 0, 2}));
}

TEST(ImageWriter, ManyColoursAreRoundedIntoAtMost256Entries) {
    // Red follows x and green follows y, so the 4096 pixels have 4096 different colours and an
    // exact palette is impossible.
    RgbaImage image = MakeRgbaImage(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>(y * 64 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 4);
            p[1] = static_cast<std::uint8_t>(y * 4);
            p[2] = static_cast<std::uint8_t>((x + y) * 2);
            p[3] = 255;
        }
    }
    const PaletteImage palette = ToPaletteImage(image);
    ASSERT_EQ(palette.indices.size(), 64u * 64u);
    ASSERT_LE(palette.palette.size(), 256u * 3u);
    // The largest error of a single channel over the whole picture, not an average, so one badly
    // matched pixel is enough to fail.
    int worst = 0;
    for (std::size_t i = 0; i < palette.indices.size(); ++i) {
        // An index counts colours and the palette is a flat byte list, so index 5 starts at byte
        // 15.
        const std::size_t entry = palette.indices[i] * 3u;
        // Has to stop the test before the loop below reads the palette at this position.
        ASSERT_LT(entry, palette.palette.size());
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(palette.palette[entry + static_cast<std::size_t>(c)] -
                                             image.pixels[i * 4 + static_cast<std::size_t>(c)]));
    }
    // A channel may move by at most 20 of 255 levels.
    EXPECT_LE(worst, 20);
    // The reduced palette must also meet the encoder's own rules on entry count and index range.
    EXPECT_FALSE(EncodePalettePng(palette).empty());
}

TEST(ImageWriter, AlphaBecomesAnOpaqueGreyCompanion) {
    RgbaImage image = MakeRgbaImage(3, 1);
    // Alphas 0, 128 and 255 under unrelated colours: the first pixel's red of 200 must leave no
    // trace in the grey.
    const std::uint8_t pixels[] = {200, 10, 10, 0, 1, 2, 3, 128, 255, 255, 255, 255};
    image.pixels.assign(std::begin(pixels), std::end(pixels));
    const RgbaImage grey = AlphaAsGrey(image);
    // Each alpha is copied to red, green and blue, and the new alpha is 255, so 128 becomes 128,
    // 128, 128, 255.
    EXPECT_EQ(grey.pixels, (std::vector<std::uint8_t>{0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}));
}
