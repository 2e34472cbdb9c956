// Tests of the image decoders on files built in memory: the pixels and the
// reported information of every BMP, TGA, PNG, JPEG and DDS variant the
// engine meets, and damaged files (truncated, wrong sizes, zero or huge
// dimensions, bad palettes and runs, flipped bytes) failing cleanly.
#include "platform/gfx/image/Decoders.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "tests/platform/gfx/image/ImageTestFixtures.h"

using namespace platform;
using gfxtest::Bytes;

namespace {

// Runs a full decode and returns the image so that a test can go on to check pixels. The result
// check is an EXPECT because gtest's ASSERT macros return without a value and so do not fit a
// function that returns one.
GfxDecodedImage DecodeOk(const Bytes& bytes) {
    GfxDecodedImage image;
    EXPECT_EQ(GfxDecodeImage(bytes, false, &image), GFX_OK);
    // After a failed decode there may be no level at all. An empty one is added so that a caller's
    // levels[0] refers to an existing element and the test reports the failed expectation instead
    // of stopping on a bad index.
    if (image.levels.empty()) image.levels.emplace_back();
    return image;
}

// Gives back just the result code, for tests of rejected input. The decoded image is dropped here,
// and infoOnly selects the path that reads the description without the pixels.
GfxResult DecodeResult(const Bytes& bytes, bool infoOnly = false) {
    GfxDecodedImage image;
    return GfxDecodeImage(bytes, infoOnly, &image);
}

// Reads the description alone. It also holds the decoder to the rule that an info-only call leaves
// levels empty, so each format tested through this helper has that checked as well.
GfxImageInfo InfoOf(const Bytes& bytes) {
    GfxDecodedImage image;
    EXPECT_EQ(GfxDecodeImage(bytes, true, &image), GFX_OK);
    EXPECT_TRUE(image.levels.empty());
    return image.info;
}

// Compares two packed pixels one 8-bit channel at a time, alpha included. A plain difference of
// the whole values would not do: 0x00010000 and 0x0000FFFF differ by 1 as numbers but by 255 in
// two channels.
void ExpectNear(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        // The channels are turned into signed ints first, because an unsigned difference would
        // wrap round to a huge number whenever the expected value is the larger.
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        EXPECT_LE(std::abs(a - e), tolerance) << std::hex << actual << " vs " << expected;
    }
}

// --- BMP -----------------------------------------------------------------------

gfxtest::BmpPlan PaletteBmp(std::uint32_t bpp, std::int32_t height) {
    gfxtest::BmpPlan s;
    s.width = 5;
    s.height = height;
    s.bpp = bpp;
    // One palette entry for each value a pixel can hold: 2, 16 or 256 for 1, 4 or 8 bits.
    const std::uint32_t colours = 1u << bpp;
    // The blue byte is the index itself, so no two entries are equal and a wrong index shows up as
    // a wrong colour. Entry 3 becomes red 111, green 33, blue 3, which is 0x6F2103.
    for (std::uint32_t i = 0; i < colours; ++i) s.palette.push_back((i * 37 % 256) << 16 | (i * 11 % 256) << 8 | i);
    // A negative height stands for rows stored top first; the number of pixels depends on its size
    // without the sign.
    const std::uint32_t h = static_cast<std::uint32_t>(height < 0 ? -height : height);
    // Stepping by 7, which is odd, passes through all indices of a palette whose size is a power
    // of two before repeating. Neighbouring pixels therefore differ even at one bit, where the
    // values run 0, 1, 0, 1.
    for (std::uint32_t i = 0; i < 5 * h; ++i) s.values.push_back((i * 7) % colours);
    return s;
}

TEST(GfxDecodeBmp, PalettesOfOneFourAndEightBits) {
    for (std::uint32_t bpp : {1u, 4u, 8u}) {
        // Both row orders have to produce the same picture from the same plan, and the reported
        // height is 3 in both cases: the sign affects storage and is not passed on.
        for (std::int32_t height : {3, -3}) {
            SCOPED_TRACE(testing::Message() << bpp << " bits, height " << height);
            const auto plan = PaletteBmp(bpp, height);
            const Bytes file = gfxtest::MakeBmp(plan);
            const GfxImageInfo info = InfoOf(file);
            EXPECT_EQ(info.format, FMT_P8);
            EXPECT_EQ(info.width, 5u);
            EXPECT_EQ(info.height, 3u);
            EXPECT_EQ(info.imageFileFormat, IFF_BMP);
            EXPECT_EQ(info.resourceType, RTYPE_TEXTURE);
            const auto image = DecodeOk(file);
            ASSERT_EQ(image.levels[0].pixels.size(), 15u);
            for (std::size_t i = 0; i < 15; ++i) {
                // The palette colours carry no alpha in the plan, so the decoder has to supply
                // full opacity. The index list is in output order, top row first, for either
                // height sign.
                EXPECT_EQ(image.levels[0].pixels[i], 0xFF000000u | plan.palette[plan.values[i]]) << i;
            }
        }
    }
}

TEST(GfxDecodeBmp, ShortPaletteGivesBlackForMissingEntries) {
    auto plan = PaletteBmp(8, 2);
    plan.palette.resize(4);
    // The header has to announce the shortened palette. A count of zero in a BMP means a full
    // palette of 256 entries at this depth.
    plan.colorsUsed = 4;
    // Ten indices for the 5 by 2 image. Index 3 is the last entry present, and 200 lies far beyond
    // it but is still a legal 8-bit value, so it must yield opaque black and not an error.
    plan.values = {0, 1, 2, 3, 200, 0, 0, 0, 0, 0};
    const auto image = DecodeOk(gfxtest::MakeBmp(plan));
    EXPECT_EQ(image.levels[0].pixels[3], 0xFF000000u | plan.palette[3]);
    EXPECT_EQ(image.levels[0].pixels[4], 0xFF000000u);
}

TEST(GfxDecodeBmp, TrueColourDepthsAndMasks) {
    // One pixel layout and the result it must give. The masks are in red, green, blue, alpha
    // order. Narrow channels are stretched to 8 bits: 0x8F0F in 4444 has alpha 8, red 15, green 0
    // and blue 15, which become 0x88, 0xFF, 0x00 and 0xFF.
    struct Case {
        const char* name;
        std::uint32_t bpp, headerSize, compression;
        std::uint32_t masks[4];
        std::uint32_t value;
        GfxFormat format;
        std::uint32_t argb;
    };
    // The swapped-mask case shows that masks decide the channels, not byte positions: in
    // 0x00332211 the red mask 0xFF picks 0x11, so the result is 0xFF112233. Where a layout has no
    // alpha mask, the output alpha is 0xFF whatever the unused bits hold.
    const Case cases[] = {
        {"24-bit", 24, 40, 0, {}, 0x123456, FMT_R8G8B8, 0xFF123456u},
        {"32-bit without alpha", 32, 40, 0, {}, 0x00ABCDEFu, FMT_X8R8G8B8, 0xFFABCDEFu},
        {"32-bit alpha mask", 32, 124, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}, 0x80ABCDEFu, FMT_A8R8G8B8,
         0x80ABCDEFu},
        {"32-bit swapped masks", 32, 40, 3, {0xFF, 0xFF00, 0xFF0000, 0}, 0x00332211u, FMT_X8R8G8B8, 0xFF112233u},
        {"16-bit plain 555", 16, 40, 0, {}, 0x7C00, FMT_X1R5G5B5, 0xFFFF0000u},
        {"16-bit 565 bitfields", 16, 40, 3, {0xF800, 0x7E0, 0x1F, 0}, 0x07E0, FMT_R5G6B5, 0xFF00FF00u},
        {"16-bit 1555 header", 16, 108, 3, {0x7C00, 0x3E0, 0x1F, 0x8000}, 0x001F, FMT_A1R5G5B5, 0x000000FFu},
        {"16-bit 1555 opaque", 16, 108, 3, {0x7C00, 0x3E0, 0x1F, 0x8000}, 0x801F, FMT_A1R5G5B5, 0xFF0000FFu},
        {"16-bit 4444", 16, 56, 3, {0xF00, 0xF0, 0xF, 0xF000}, 0x8F0F, FMT_A4R4G4B4, 0x88FF00FFu},
        {"16-bit alpha bitfields", 16, 40, 6, {0x7C00, 0x3E0, 0x1F, 0x8000}, 0x8000, FMT_A1R5G5B5, 0xFF000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfxtest::BmpPlan s;
        // Three pixels make a row whose byte length is not a multiple of four at 24 and 16 bits (9
        // and 6 bytes). BMP rows are padded to four, so a wrong row step would disturb the second
        // row.
        s.width = 3;
        s.height = 2;
        s.bpp = c.bpp;
        s.headerSize = c.headerSize;
        s.compression = c.compression;
        for (int i = 0; i < 4; ++i) s.masks[i] = c.masks[i];
        s.values.assign(6, c.value);
        // The last pixel differs from the rest, so a decoder that fills the image with one colour,
        // or reads the rows in the wrong order, does not pass.
        s.values[5] = 0;
        const Bytes file = gfxtest::MakeBmp(s);
        EXPECT_EQ(InfoOf(file).format, c.format);
        const auto image = DecodeOk(file);
        ASSERT_EQ(image.levels[0].pixels.size(), 6u);
        EXPECT_EQ(image.levels[0].pixels[0], c.argb);
        // Pixel 4 is the middle of the second row, which is reached correctly only if the padding
        // of the first row is skipped.
        EXPECT_EQ(image.levels[0].pixels[4], c.argb);
        // Alpha is masked out because a zero value is transparent in the formats with an alpha
        // mask and opaque in the others.
        EXPECT_EQ(image.levels[0].pixels[5] & 0x00FFFFFFu, 0u);
    }
}

TEST(GfxDecodeBmp, RowOrderFollowsTheHeightSign) {
    for (std::int32_t height : {2, -2}) {
        gfxtest::BmpPlan s;
        s.width = 1;
        s.height = height;
        // The plan lists pixels in picture order. The same expected result for 2 and -2 therefore
        // means that the decoder turns the bottom-up file round and leaves the top-down one as it
        // is.
        s.values = {0xFF0000, 0x0000FF};  // top red, bottom blue
        const auto image = DecodeOk(gfxtest::MakeBmp(s));
        EXPECT_EQ(image.levels[0].pixels[0], 0xFFFF0000u) << height;
        EXPECT_EQ(image.levels[0].pixels[1], 0xFF0000FFu) << height;
    }
}

TEST(GfxDecodeBmp, RunLengthEightBit) {
    // Borrowed for its 256-colour palette; the width is then changed to 6, and the run stream
    // below describes the pixels in place of the index list.
    auto plan = PaletteBmp(8, 3);
    plan.width = 6;
    plan.compression = 1;
    // File rows are bottom-up: row 0 of the file is the image's last row.
    plan.rle = {3, 5,  0, 3, 1, 2, 3, 0,  // bottom row: 5 5 5 1 2 3 (absolute run padded to even)
                0, 0,                     // end of line
                0, 2, 2, 1,               // delta: skip the middle row, x = 2
                2, 9,                     // top row: _ _ 9 9 _ _
                0, 1};                    // end of bitmap
    const auto image = DecodeOk(gfxtest::MakeBmp(plan));
    const auto& px = image.levels[0].pixels;
    const auto colour = [&](std::uint32_t i) { return 0xFF000000u | plan.palette[i]; };
    // Listed top row first, the reverse of the stream. Pixels that the delta or the early end of
    // bitmap skips count as index 0, so they come out as palette entry 0 and not as transparent
    // holes.
    const std::uint32_t expected[18] = {0, 0, 9, 9, 0, 0,  0, 0, 0, 0, 0, 0,  5, 5, 5, 1, 2, 3};
    // Index 9, for example, is red 333 % 256 = 77, green 99 and blue 9, so the two pixels in the
    // top row must be 0xFF4D6309.
    for (int i = 0; i < 18; ++i) EXPECT_EQ(px[i], colour(expected[i])) << i;
}

TEST(GfxDecodeBmp, BadRunsAreInvalid) {
    // Streams for an image 6 wide and 2 high, each breaking one rule. In the last one, three
    // end-of-line codes move the position to row 3 of an image with rows 0 and 1, and the run that
    // follows would write outside the pixels.
    const Bytes bad[] = {
        {7, 1, 0, 1},           // run past the row end
        {2, 1},                 // no end of bitmap
        {0, 4, 1, 2},           // absolute run cut short
        {0, 2, 9, 0, 0, 1},     // delta past the row end
        {0, 2, 0, 5, 0, 1},     // delta past the last row
        {0, 0, 0, 0, 0, 0, 1, 1, 0, 1},  // writing after the last row
    };
    for (const Bytes& rle : bad) {
        auto plan = PaletteBmp(8, 2);
        plan.width = 6;
        plan.compression = 1;
        plan.rle = rle;
        EXPECT_EQ(DecodeResult(gfxtest::MakeBmp(plan)), GFXERR_INVALIDDATA) << testing::PrintToString(rle);
    }
    // Run-length data is defined for bottom-up bitmaps. This stream is a bare end of bitmap, with
    // no bad run of its own, so the negative height is what has to be refused.
    auto topDown = PaletteBmp(8, -2);
    topDown.compression = 1;
    topDown.rle = {0, 1};
    EXPECT_EQ(DecodeResult(gfxtest::MakeBmp(topDown)), GFXERR_INVALIDDATA);
}

TEST(GfxDecodeBmp, DamagedHeadersAreRejected) {
    // A sound 4 by 4 file as the starting point. It is built afresh for each case so that no
    // damage carries over to the next.
    const auto good = [] {
        gfxtest::BmpPlan s;
        s.width = 4;
        s.height = 4;
        s.values.assign(16, 0x808080);
        return s;
    };
    struct Case {
        const char* name;
        GfxResult result;
        // A plain function pointer is enough because the lambdas capture nothing. They patch the
        // finished bytes, which allows header values that contradict the data following them.
        void (*change)(gfxtest::BmpPlan&, Bytes&);
    };
    // Two kinds of refusal are kept apart: INVALIDDATA for fields that make no sense, NOTAVAILABLE
    // for variants that exist but are not supported. The smallest height, 0x80000000, needs its
    // own case because its positive counterpart does not fit in 32 signed bits; 0xFFFFFFFC is -4
    // as a width.
    const Case cases[] = {
        {"zero width", GFXERR_INVALIDDATA, [](gfxtest::BmpPlan&, Bytes& b) { gfxtest::Set32(b, 18, 0); }},
        {"negative width", GFXERR_INVALIDDATA, [](gfxtest::BmpPlan&, Bytes& b) { gfxtest::Set32(b, 18, 0xFFFFFFFCu); }},
        {"zero height", GFXERR_INVALIDDATA, [](gfxtest::BmpPlan&, Bytes& b) { gfxtest::Set32(b, 22, 0); }},
        {"smallest height", GFXERR_INVALIDDATA,
         [](gfxtest::BmpPlan&, Bytes& b) { gfxtest::Set32(b, 22, 0x80000000u); }},
        {"huge width", GFXERR_INVALIDDATA, [](gfxtest::BmpPlan&, Bytes& b) { gfxtest::Set32(b, 18, 20000); }},
        {"width beyond the data", GFXERR_INVALIDDATA, [](gfxtest::BmpPlan&, Bytes& b) { gfxtest::Set32(b, 18, 64); }},
        {"pixel offset past the end", GFXERR_INVALIDDATA,
         [](gfxtest::BmpPlan&, Bytes& b) { gfxtest::Set32(b, 10, 100000); }},
        {"header size past the end", GFXERR_INVALIDDATA,
         [](gfxtest::BmpPlan&, Bytes& b) { gfxtest::Set32(b, 14, 4000); }},
        {"odd depth", GFXERR_INVALIDDATA, [](gfxtest::BmpPlan&, Bytes& b) { b[28] = 7; }},
        {"two planes", GFXERR_INVALIDDATA, [](gfxtest::BmpPlan&, Bytes& b) { b[26] = 2; }},
        {"embedded JPEG", GFXERR_NOTAVAILABLE, [](gfxtest::BmpPlan&, Bytes& b) { gfxtest::Set32(b, 30, 4); }},
        {"four-bit runs", GFXERR_NOTAVAILABLE, [](gfxtest::BmpPlan&, Bytes& b) { gfxtest::Set32(b, 30, 2); }},
        {"core header", GFXERR_NOTAVAILABLE, [](gfxtest::BmpPlan&, Bytes& b) { gfxtest::Set32(b, 14, 12); }},
        {"wrong magic", GFXERR_INVALIDDATA, [](gfxtest::BmpPlan&, Bytes& b) { b[1] = 'N'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto plan = good();
        Bytes file = gfxtest::MakeBmp(plan);
        c.change(plan, file);
        EXPECT_EQ(DecodeResult(file), c.result);
        // The info-only path must give the same answer, so a caller that asks for the size first
        // is not told of an image that cannot be decoded. That includes the case where the width
        // of 64 asks for more pixels than the file holds.
        EXPECT_EQ(DecodeResult(file, true), c.result);
    }
}

TEST(GfxDecodeBmp, BadPalettesAndMasksAreRejected) {
    auto tooMany = PaletteBmp(4, 2);
    // One more than the 16 colours that four bits can address.
    tooMany.colorsUsed = 17;
    EXPECT_EQ(DecodeResult(gfxtest::MakeBmp(tooMany)), GFXERR_INVALIDDATA);

    auto cut = PaletteBmp(8, 2);
    Bytes file = gfxtest::MakeBmp(cut);
    // The 256 entries of four bytes would need 1024 bytes after the two headers, and 100 are left,
    // enough for 25. The info-only call has to notice this too.
    file.resize(14 + 40 + 100);  // the palette runs off the end
    EXPECT_EQ(DecodeResult(file, true), GFXERR_INVALIDDATA);

    auto overlap = PaletteBmp(8, 2);
    file = gfxtest::MakeBmp(overlap);
    // The pixel data would begin at byte 70, after just four palette entries, although the palette
    // is 1024 bytes long.
    gfxtest::Set32(file, 10, 14 + 40 + 16);  // pixels start inside the palette
    EXPECT_EQ(DecodeResult(file), GFXERR_INVALIDDATA);

    // The pixel values are zero, which would decode under any masks, so the refusal has to come
    // from the checks on the masks themselves.
    gfxtest::BmpPlan holes;
    holes.width = 2;
    holes.height = 2;
    holes.bpp = 16;
    holes.compression = 3;
    holes.masks[0] = 0xF0F0;  // not contiguous
    holes.masks[1] = 0x0F00;
    holes.masks[2] = 0x000F;
    holes.values.assign(4, 0);
    EXPECT_EQ(DecodeResult(gfxtest::MakeBmp(holes)), GFXERR_INVALIDDATA);
    // Bits 16 to 23 do not exist in a 16-bit pixel. This mask is contiguous, so it tests the width
    // check apart from the one for gaps.
    holes.masks[0] = 0xFF0000;  // wider than the pixel
    EXPECT_EQ(DecodeResult(gfxtest::MakeBmp(holes)), GFXERR_INVALIDDATA);
}

// --- TGA -----------------------------------------------------------------------

Bytes Px(std::initializer_list<std::uint8_t> bytes) { return Bytes(bytes); }

TEST(GfxDecodeTga, TrueColourDepthsAndTheirFormats) {
    // Pixel bytes are in file order, lowest byte first, so blue leads: 56 34 12 is the colour
    // 0x123456. The low bits of the descriptor hold the number of alpha bits, which decides
    // whether the spare bits of a pixel count as alpha.
    struct Case {
        const char* name;
        std::uint32_t depth, descriptor;
        Bytes pixel;
        GfxFormat format;
        std::uint32_t argb;
    };
    // In the 16-bit cases the two bytes form one little-endian number: 00 FC is 0xFC00, top bit
    // set and red 31, hence 0xFFFF0000. With no alpha bits declared, a fourth byte of 0 or a clear
    // top bit must not make the pixel transparent.
    const Case cases[] = {
        {"24", 24, 0, Px({0x56, 0x34, 0x12}), FMT_R8G8B8, 0xFF123456u},
        {"32 alpha", 32, 8, Px({0x56, 0x34, 0x12, 0x80}), FMT_A8R8G8B8, 0x80123456u},
        {"32 no alpha bits", 32, 0, Px({0x56, 0x34, 0x12, 0x00}), FMT_X8R8G8B8, 0xFF123456u},
        {"16 alpha clear", 16, 1, Px({0x1F, 0x00}), FMT_A1R5G5B5, 0x000000FFu},
        {"16 alpha set", 16, 1, Px({0x00, 0xFC}), FMT_A1R5G5B5, 0xFFFF0000u},
        {"16 no alpha bits", 16, 0, Px({0x1F, 0x00}), FMT_X1R5G5B5, 0xFF0000FFu},
        {"15", 15, 0, Px({0xE0, 0x03}), FMT_X1R5G5B5, 0xFF00FF00u},
    };
    for (const Case& c : cases) {
        // Type 2 stores the pixels plainly and type 10 in run packets. Both have to give identical
        // results for the same picture.
        for (std::uint32_t type : {2u, 10u}) {
            SCOPED_TRACE(testing::Message() << c.name << " type " << type);
            gfxtest::TgaPlan s;
            s.type = type;
            s.width = 3;
            s.height = 2;
            s.depth = c.depth;
            s.descriptor = c.descriptor;
            // The id text sits between the header and the pixels. If its length were not skipped,
            // the pixels would all be read two bytes too early.
            s.id = "id";
            s.pixels.assign(6, c.pixel);
            // Breaks the row of equal pixels, leaving four alike, one different and one more. A
            // run-length file then has to hold more than a single run.
            s.pixels[4] = Bytes(c.pixel.size(), 0);
            const Bytes file = gfxtest::MakeTga(s);
            const GfxImageInfo info = InfoOf(file);
            EXPECT_EQ(info.format, c.format);
            EXPECT_EQ(info.imageFileFormat, IFF_TGA);
            const auto image = DecodeOk(file);
            EXPECT_EQ(image.levels[0].pixels[0], c.argb);
            EXPECT_EQ(image.levels[0].pixels[5], c.argb);
            // Zero bytes mean transparent in the formats with alpha and opaque in the rest, so
            // just the colour is compared.
            EXPECT_EQ(image.levels[0].pixels[4] & 0x00FFFFFFu, 0u);
        }
    }
}

TEST(GfxDecodeTga, OriginBitsOrderRowsAndColumns) {
    // The two bits choose the corner where storage begins: 0x20 for top instead of bottom, 0x10
    // for right instead of left. The four values cover the combinations.
    for (std::uint32_t descriptor : {0x00u, 0x20u, 0x10u, 0x30u}) {
        for (std::uint32_t type : {2u, 10u}) {
            gfxtest::TgaPlan s;
            s.type = type;
            s.width = 2;
            s.height = 2;
            s.descriptor = descriptor;
            // Red, green, blue and white in picture order. Four different colours make a swap of
            // rows, of columns or of both show up as a different result.
            s.pixels = {Px({0, 0, 255}), Px({0, 255, 0}), Px({255, 0, 0}), Px({255, 255, 255})};
            const auto image = DecodeOk(gfxtest::MakeTga(s));
            // The same for all descriptors: whatever the storage order, the output starts at the
            // top left.
            const std::uint32_t expected[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(image.levels[0].pixels[i], expected[i]) << descriptor << " " << type << " " << i;
            }
        }
    }
}

TEST(GfxDecodeTga, ColourMappedEightBit) {
    for (std::uint32_t entryBits : {24u, 32u, 16u}) {
        for (std::uint32_t type : {1u, 9u}) {
            SCOPED_TRACE(testing::Message() << entryBits << " " << type);
            gfxtest::TgaPlan s;
            s.type = type;
            s.width = 4;
            s.height = 1;
            s.depth = 8;
            // A 32-bit map has its alpha honoured when the descriptor declares 8 alpha bits; the
            // other two entry sizes are tested with none.
            s.descriptor = entryBits == 32 ? 8 : 0;
            s.mapFirst = 10;  // pixel values 10.. name the map's first entry
            s.mapEntryBits = entryBits;
            if (entryBits == 16) {
                // Entries are little-endian 1555 values, 0x7C00 and 0x03E0. Their top bit is
                // clear, yet the expected colours are opaque because the descriptor declares no
                // alpha.
                s.map = {0x00, 0x7C, 0xE0, 0x03};  // red, green
            } else if (entryBits == 24) {
                s.map = {0, 0, 255, 0, 255, 0};
            } else {
                // The first entry has alpha 0x40, so the result shows that alpha comes from the
                // map and is not simply set to full.
                s.map = {0, 0, 255, 0x40, 0, 255, 0, 0xFF};
            }
            // With the first entry numbered 10, the value 10 means entry 0 and 11 means entry 1.
            // The value 3 lies below the start; subtracting 10 without a check would give an index
            // far outside the map.
            s.pixels = {Px({10}), Px({11}), Px({11}), Px({3})};
            const Bytes file = gfxtest::MakeTga(s);
            EXPECT_EQ(InfoOf(file).format, FMT_P8);
            const auto image = DecodeOk(file);
            EXPECT_EQ(image.levels[0].pixels[0], entryBits == 32 ? 0x40FF0000u : 0xFFFF0000u);
            EXPECT_EQ(image.levels[0].pixels[1], 0xFF00FF00u);
            EXPECT_EQ(image.levels[0].pixels[3], 0xFF000000u);  // outside the map: black
        }
    }
}

TEST(GfxDecodeTga, GreyWithAndWithoutAlpha) {
    gfxtest::TgaPlan s;
    // Type 11 is the run-length form of grey. Two equal pixels followed by a different one suit
    // both a run and a raw packet.
    s.type = 11;
    s.width = 3;
    s.height = 1;
    s.depth = 8;
    s.pixels = {Px({0x40}), Px({0x40}), Px({0xC0})};
    Bytes file = gfxtest::MakeTga(s);
    EXPECT_EQ(InfoOf(file).format, FMT_L8);
    auto image = DecodeOk(file);
    // The single grey byte goes into red, green and blue alike, with full alpha.
    EXPECT_EQ(image.levels[0].pixels[0], 0xFF404040u);
    EXPECT_EQ(image.levels[0].pixels[2], 0xFFC0C0C0u);
    // The same plan becomes an uncompressed image with two bytes per pixel, grey first and alpha
    // second: 40 10 must give 0x10404040.
    s.type = 3;
    s.depth = 16;
    s.descriptor = 8;
    s.pixels = {Px({0x40, 0x10}), Px({0x40, 0x20}), Px({0xC0, 0xFF})};
    file = gfxtest::MakeTga(s);
    EXPECT_EQ(InfoOf(file).format, FMT_A8L8);
    image = DecodeOk(file);
    EXPECT_EQ(image.levels[0].pixels[0], 0x10404040u);
    EXPECT_EQ(image.levels[0].pixels[2], 0xFFC0C0C0u);
}

TEST(GfxDecodeTga, RunsMayCrossRows) {
    gfxtest::TgaPlan s;
    s.type = 10;
    s.width = 3;
    s.height = 3;
    // Rows are stored top first here, so file order equals picture order and the position of the
    // run can be read directly from the pixel index.
    s.descriptor = 0x20;
    s.pixels.assign(9, Px({1, 2, 3}));
    s.pixels[8] = Px({9, 9, 9});
    const Bytes file = gfxtest::MakeTga(s);
    // Two packets of one count byte and three colour bytes make 8 bytes after the header, against
    // 27 for plain pixels. The check makes sure that the file really contains a run longer than a
    // row of three.
    EXPECT_LT(file.size(), 18u + 9 * 3);  // one run of 8 across rows, then one raw pixel
    const auto image = DecodeOk(file);
    // Pixel 7 is in the third row but still belongs to the run begun in the first. A decoder that
    // starts a new packet at each row would go wrong before reaching it.
    EXPECT_EQ(image.levels[0].pixels[7], 0xFF030201u);
    EXPECT_EQ(image.levels[0].pixels[8], 0xFF090909u);
}

TEST(GfxDecodeTga, DamagedFilesAreRejected) {
    gfxtest::TgaPlan good;
    good.type = 10;
    good.width = 4;
    good.height = 2;
    good.pixels.assign(8, Px({1, 2, 3}));
    const Bytes base = gfxtest::MakeTga(good);  // header, then one run packet of 8
    // The cases below patch bytes by position. This pins down that byte 18 is the packet's count
    // byte, with the three colour bytes behind it and nothing else in the file.
    ASSERT_EQ(base.size(), 18u + 4);
    struct Case {
        const char* name;
        GfxResult result;
        // Changes the finished bytes in place. Widths and heights are two bytes each, low byte
        // first, at 12 and 14.
        void (*change)(Bytes&);
    };
    // A count byte holds the number of pixels less one, with the top bit marking a run. So 0x80 |
    // 9 is a run of 10 in an image of 8, a plain 7 asks for 8 raw pixels or 24 bytes where 3
    // exist, and 0x80 | 3 supplies 4 pixels and then the data ends.
    const Case cases[] = {
        {"run past the image", GFXERR_INVALIDDATA, [](Bytes& b) { b[18] = 0x80 | 9; }},
        {"raw packet cut short", GFXERR_INVALIDDATA, [](Bytes& b) { b[18] = 7; }},
        {"too few packets", GFXERR_INVALIDDATA, [](Bytes& b) { b[18] = 0x80 | 3; }},
        {"no image", GFXERR_INVALIDDATA, [](Bytes& b) { b[2] = 0; }},
        {"unknown type", GFXERR_INVALIDDATA, [](Bytes& b) { b[2] = 4; }},
        {"compressed mapped type", GFXERR_NOTAVAILABLE, [](Bytes& b) { b[2] = 32; }},
        {"bad map type", GFXERR_INVALIDDATA, [](Bytes& b) { b[1] = 2; }},
        {"mapped without a map", GFXERR_INVALIDDATA, [](Bytes& b) { b[2] = 9; b[16] = 8; }},
        {"odd depth", GFXERR_INVALIDDATA, [](Bytes& b) { b[16] = 20; }},
        {"zero width", GFXERR_INVALIDDATA, [](Bytes& b) { b[12] = 0; b[13] = 0; }},
        {"zero height", GFXERR_INVALIDDATA, [](Bytes& b) { b[14] = 0; b[15] = 0; }},
        {"huge", GFXERR_INVALIDDATA, [](Bytes& b) { b[12] = 0xFF; b[13] = 0xFF; b[14] = 0xFF; b[15] = 0xFF; }},
        {"id past the end", GFXERR_INVALIDDATA, [](Bytes& b) { b[0] = 200; }},
        {"uncompressed without data", GFXERR_INVALIDDATA, [](Bytes& b) { b[2] = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an undamaged copy, so one change at a time is tested.
        Bytes file = base;
        c.change(file);
        EXPECT_EQ(DecodeResult(file), c.result);
    }
    gfxtest::TgaPlan cutMap;
    cutMap.type = 1;
    cutMap.width = 1;
    cutMap.height = 1;
    cutMap.depth = 8;
    cutMap.mapEntryBits = 24;
    cutMap.map.assign(3 * 200, 0);
    cutMap.pixels = {Px({0})};
    Bytes file = gfxtest::MakeTga(cutMap);
    // The map needs 600 bytes and 100 remain. Reading the description alone must still find that
    // the map is incomplete.
    file.resize(18 + 100);
    EXPECT_EQ(DecodeResult(file, true), GFXERR_INVALIDDATA);
}

// --- PNG -----------------------------------------------------------------------

TEST(GfxDecodePng, PaletteWithTransparency) {
    // Palette alpha may be shorter than the palette. Fully transparent entries must keep their
    // colour: entry 0 is expected as 0x00FF0000, not as zero.
    gfxtest::PngPlan s;
    s.width = 4;
    s.height = 2;
    s.colourType = PNG_COLOR_TYPE_PALETTE;
    s.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    s.paletteAlpha = {0, 128};  // entry 2 has none: opaque
    s.rows = {0, 1, 2, 1, 2, 2, 0, 0};
    const Bytes file = gfxtest::MakePng(s);
    // An empty buffer would mean that the test picture could not be built; stopping here keeps
    // that apart from a decoder failure.
    ASSERT_FALSE(file.empty());
    const GfxImageInfo info = InfoOf(file);
    EXPECT_EQ(info.format, FMT_P8);
    EXPECT_EQ(info.imageFileFormat, IFF_PNG);
    EXPECT_EQ(info.width, 4u);
    const auto image = DecodeOk(file);
    const std::uint32_t expected[8] = {0x00FF0000u, 0x8000FF00u, 0xFF0000FFu, 0x8000FF00u,
                                       0xFF0000FFu, 0xFF0000FFu, 0x00FF0000u, 0x00FF0000u};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(image.levels[0].pixels[i], expected[i]) << i;
}

TEST(GfxDecodePng, LowDepthPaletteAndGrey) {
    gfxtest::PngPlan s;
    s.width = 8;
    s.height = 1;
    s.colourType = PNG_COLOR_TYPE_PALETTE;
    // Below 8 bits several pixels share a byte, the leftmost in the highest bits, so a whole row
    // of 8 fits in one byte here.
    s.bitDepth = 1;
    s.palette = {{10, 20, 30}, {200, 100, 50}};
    s.rows = {0xA0};  // 1 0 1 0 0 0 0 0
    auto image = DecodeOk(gfxtest::MakePng(s));
    EXPECT_EQ(image.levels[0].pixels[0], 0xFFC86432u);
    EXPECT_EQ(image.levels[0].pixels[1], 0xFF0A141Eu);
    EXPECT_EQ(image.levels[0].pixels[2], 0xFFC86432u);

    // The plan is reused as a grey image. The palette is emptied because it belongs to the colour
    // type used before.
    s.colourType = PNG_COLOR_TYPE_GRAY;
    s.bitDepth = 2;
    s.palette.clear();
    s.rows = {0x1B, 0xE4};  // 0 1 2 3 3 2 1 0
    const Bytes file = gfxtest::MakePng(s);
    EXPECT_EQ(InfoOf(file).format, FMT_L8);
    image = DecodeOk(file);
    // Two bits give four levels, spread over the full range in steps of 255 / 3 = 85. Without that
    // scaling white would come out as 3.
    const std::uint32_t greys[8] = {0, 85, 170, 255, 255, 170, 85, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(image.levels[0].pixels[i], 0xFF000000u | greys[i] * 0x010101u) << i;
}

TEST(GfxDecodePng, GreyAlphaRgbAndRgba) {
    // PNG stores red first and alpha last, the reverse of the TGA byte order, while the expected
    // value is packed with alpha on top: 12 34 56 78 becomes 0x78123456.
    struct Case {
        const char* name;
        int colourType;
        Bytes pixel;
        GfxFormat format;
        std::uint32_t argb;
    };
    const Case cases[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, {0x7F}, FMT_L8, 0xFF7F7F7Fu},
        {"grey alpha", PNG_COLOR_TYPE_GRAY_ALPHA, {0x7F, 0x20}, FMT_A8L8, 0x207F7F7Fu},
        {"rgb", PNG_COLOR_TYPE_RGB, {0x12, 0x34, 0x56}, FMT_R8G8B8, 0xFF123456u},
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, {0x12, 0x34, 0x56, 0x78}, FMT_A8R8G8B8, 0x78123456u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfxtest::PngPlan s;
        s.width = 2;
        s.height = 2;
        s.colourType = c.colourType;
        // Four copies of the pixel fill the 2 by 2 image; the files carry whole bytes per channel,
        // so no packing is needed.
        for (int i = 0; i < 4; ++i) s.rows.insert(s.rows.end(), c.pixel.begin(), c.pixel.end());
        const Bytes file = gfxtest::MakePng(s);
        EXPECT_EQ(InfoOf(file).format, c.format);
        const auto image = DecodeOk(file);
        for (std::uint32_t p : image.levels[0].pixels) EXPECT_EQ(p, c.argb);
    }
}

TEST(GfxDecodePng, GreyTransparencyAndSixteenBitChannels) {
    gfxtest::PngPlan s;
    s.width = 2;
    s.height = 1;
    s.colourType = PNG_COLOR_TYPE_GRAY;
    s.greyTransparent = true;
    // One grey level is declared transparent. The second pixel is just one step away at 0x34, so
    // the comparison has to be exact, and the transparent pixel keeps its grey value.
    s.transparentGrey = 0x33;
    s.rows = {0x33, 0x34};
    Bytes file = gfxtest::MakePng(s);
    // The file has no alpha channel, yet the reported format must have one, because the
    // transparent level produces alpha in the output.
    EXPECT_EQ(InfoOf(file).format, FMT_A8L8);
    auto image = DecodeOk(file);
    EXPECT_EQ(image.levels[0].pixels[0], 0x00333333u);
    EXPECT_EQ(image.levels[0].pixels[1], 0xFF343434u);

    gfxtest::PngPlan wide;
    wide.width = 1;
    wide.height = 1;
    wide.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    wide.bitDepth = 16;
    wide.rows = {0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00, 0x40, 0x00};  // big-endian samples
    file = gfxtest::MakePng(wide);
    EXPECT_EQ(InfoOf(file).format, FMT_A8R8G8B8);
    image = DecodeOk(file);
    // The samples FFFF, 8080, 0000 and 4000 become FF, 80, 00 and 40, with alpha moved to the top.
    // A difference of one is tolerated, which leaves room for how 16 bits are rounded to 8.
    ExpectNear(image.levels[0].pixels[0], 0x40FF8000u, 1);
}

TEST(GfxDecodePng, InterlacedImagesComeOutWhole) {
    gfxtest::PngPlan s;
    // Neither side is a multiple of 8, the size of the PNG interlacing pattern, so some passes
    // cover incomplete blocks at the right and bottom edges.
    s.width = 9;
    s.height = 7;
    s.interlaced = true;
    for (std::uint32_t y = 0; y < 7; ++y) {
        for (std::uint32_t x = 0; x < 9; ++x) {
            // Red follows the column and green the row, so each pixel has its own colour and one
            // that lands in the wrong place is noticed. The largest values, 160 and 180, still fit
            // in a byte.
            s.rows.push_back(static_cast<std::uint8_t>(x * 20));
            s.rows.push_back(static_cast<std::uint8_t>(y * 30));
            s.rows.push_back(static_cast<std::uint8_t>(x + y));
        }
    }
    const auto image = DecodeOk(gfxtest::MakePng(s));
    ASSERT_EQ(image.levels[0].pixels.size(), 63u);
    for (std::uint32_t y = 0; y < 7; ++y) {
        for (std::uint32_t x = 0; x < 9; ++x) {
            EXPECT_EQ(image.levels[0].pixels[y * 9 + x], 0xFF000000u | (x * 20) << 16 | (y * 30) << 8 | (x + y));
        }
    }
}

// --- JPEG ----------------------------------------------------------------------

TEST(GfxDecodeJpeg, ColourWithinTolerance) {
    // Four 16 by 16 quadrants of flat colour.
    const std::uint32_t colours[4] = {0xE02010u, 0x20C040u, 0x3040D0u, 0xF0F0F0u};
    // The flat areas are 16 pixels wide, a multiple of the 8 by 8 JPEG block. The sharp edges thus
    // fall between blocks and do not spread ringing into the places measured below.
    gfxtest::Bytes rgb;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Row half times two plus column half picks the quadrant: 0 and 1 on top, 2 and 3
            // below.
            const std::uint32_t c = colours[(y / 16) * 2 + x / 16];
            rgb.push_back(static_cast<std::uint8_t>(c >> 16));
            rgb.push_back(static_cast<std::uint8_t>(c >> 8));
            rgb.push_back(static_cast<std::uint8_t>(c));
        }
    }
    const Bytes file = gfxtest::MakeJpeg(32, 32, 3, rgb);
    const GfxImageInfo info = InfoOf(file);
    EXPECT_EQ(info.format, FMT_X8R8G8B8);
    EXPECT_EQ(info.imageFileFormat, IFF_JPG);
    EXPECT_EQ(info.width, 32u);
    const auto image = DecodeOk(file);
    for (int q = 0; q < 4; ++q) {
        const int x = (q % 2) * 16 + 4, y = (q / 2) * 16 + 4;  // well inside the quadrant
        // JPEG is lossy and converts the colours on the way, so an exact match cannot be asked
        // for. Quadrant 3 is measured at (20, 20), which is index 660.
        ExpectNear(image.levels[0].pixels[y * 32 + x], 0xFF000000u | colours[q], 12);
    }
}

TEST(GfxDecodeJpeg, GreyWithinTolerance) {
    gfxtest::Bytes grey(24 * 8);
    // Three vertical bands, each one JPEG block wide, with dark, middle and light grey.
    for (int i = 0; i < 24 * 8; ++i) grey[i] = (i % 24) < 8 ? 30 : (i % 24) < 16 ? 128 : 220;
    const Bytes file = gfxtest::MakeJpeg(24, 8, 1, grey);
    EXPECT_EQ(InfoOf(file).format, FMT_L8);
    const auto image = DecodeOk(file);
    // Measured inside each band, in row 3 at columns 3, 12 and 20. With no colour conversion
    // involved, the tolerance is half of that in the colour test.
    ExpectNear(image.levels[0].pixels[3 * 24 + 3], 0xFF1E1E1Eu, 6);
    ExpectNear(image.levels[0].pixels[3 * 24 + 12], 0xFF808080u, 6);
    ExpectNear(image.levels[0].pixels[3 * 24 + 20], 0xFFDCDCDCu, 6);
}

TEST(GfxDecodeJpeg, CmykFailsCleanly) {
    // Four components per pixel. The file is well formed, so the answer has to be that this kind
    // is not supported, and not that the data is invalid.
    const Bytes cmyk(8 * 8 * 4, 100);
    const Bytes file = gfxtest::MakeJpeg(8, 8, 4, cmyk);
    EXPECT_EQ(DecodeResult(file), GFXERR_NOTAVAILABLE);
}

// --- DDS -----------------------------------------------------------------------

gfxtest::DdsPlan Dxt(std::uint32_t fourCC, std::uint32_t w, std::uint32_t h, const Bytes& blocks) {
    // The block bytes are taken as given, without checking them against the size. Tests use this
    // to build files with too little data.
    gfxtest::DdsPlan s;
    s.width = w;
    s.height = h;
    s.fourCC = fourCC;
    s.data = blocks;
    return s;
}

TEST(GfxDecodeDds, Dxt1WithOneBitAlpha) {
    // Indices run row by row. The first row uses all four, so each entry of the block's small
    // colour table is seen once.
    const std::uint32_t idx[16] = {0, 1, 2, 3, 3, 3, 3, 3, 0, 0, 0, 0, 1, 1, 1, 1};
    const Bytes block = gfxtest::ColourBlock(0x001F, 0xFFFF, idx);  // c0 <= c1: index 3 is transparent
    const Bytes file = gfxtest::MakeDds(Dxt(FMT_DXT1, 4, 4, block));
    const GfxImageInfo info = InfoOf(file);
    EXPECT_EQ(info.format, FMT_DXT1);
    EXPECT_EQ(info.imageFileFormat, IFF_DDS);
    EXPECT_EQ(info.resourceType, RTYPE_TEXTURE);
    EXPECT_EQ(info.mipLevels, 1u);
    const auto image = DecodeOk(file);
    const auto& px = image.levels[0].pixels;
    EXPECT_EQ(px[0], 0xFF0000FFu);
    EXPECT_EQ(px[1], 0xFFFFFFFFu);
    // In the mode with one-bit alpha, index 2 is halfway between the two end colours. Between blue
    // and white, red and green come to 127.5, expected rounded up as 0x80, and blue stays 0xFF.
    EXPECT_EQ(px[2], 0xFF8080FFu);
    EXPECT_EQ(px[3], 0x00000000u);
    EXPECT_EQ(px[7], 0x00000000u);
    EXPECT_EQ(px[15], 0xFFFFFFFFu);
}

TEST(GfxDecodeDds, Dxt3AndDxt5) {
    // All indices are zero, so every pixel takes the first colour, red, and any difference between
    // pixels comes from the alpha part.
    const std::uint32_t idx[16] = {};
    const Bytes colour = gfxtest::ColourBlock(0xF800, 0x0000, idx);
    Bytes dxt3(8, 0);
    // Four bits of alpha per pixel, low half first: 0 for pixel 0 and 15, stretched to 255, for
    // pixel 1. The colour under alpha 0 must remain red.
    dxt3[0] = 0xF0;  // pixel 0 alpha 0, pixel 1 alpha 255
    dxt3.insert(dxt3.end(), colour.begin(), colour.end());
    auto image = DecodeOk(gfxtest::MakeDds(Dxt(FMT_DXT3, 4, 4, dxt3)));
    EXPECT_EQ(image.levels[0].pixels[0], 0x00FF0000u);
    EXPECT_EQ(image.levels[0].pixels[1], 0xFFFF0000u);
    EXPECT_EQ(InfoOf(gfxtest::MakeDds(Dxt(FMT_DXT3, 4, 4, dxt3))).format, FMT_DXT3);

    // After the two end values come 3-bit indices, starting at the lowest bit. In 0x08 the first
    // three bits are 0 and the next three are 1, which selects the second end value, 0. Pixel 2
    // has index 0 again and is opaque.
    Bytes dxt5{255, 0, 0x08, 0, 0, 0, 0, 0};  // pixel 0 index 0 (255), pixel 1 index 1 (0)
    dxt5.insert(dxt5.end(), colour.begin(), colour.end());
    image = DecodeOk(gfxtest::MakeDds(Dxt(FMT_DXT5, 4, 4, dxt5)));
    EXPECT_EQ(image.levels[0].pixels[0], 0xFFFF0000u);
    EXPECT_EQ(image.levels[0].pixels[1], 0x00FF0000u);
    EXPECT_EQ(image.levels[0].pixels[2], 0xFFFF0000u);
    EXPECT_EQ(InfoOf(gfxtest::MakeDds(Dxt(FMT_DXT5, 4, 4, dxt5))).format, FMT_DXT5);
}

TEST(GfxDecodeDds, SizesThatAreNotMultiplesOfFour) {
    const std::uint32_t idx[16] = {};
    Bytes blocks;
    // A different colour for each block makes it visible which block a pixel was taken from.
    for (std::uint32_t c : {0xF800u, 0x07E0u, 0x001Fu, 0xFFFFu}) {
        const Bytes b = gfxtest::ColourBlock(c, 0, idx);
        blocks.insert(blocks.end(), b.begin(), b.end());
    }
    // Sizes are rounded up to whole blocks: 6 by 5 takes 2 by 2 blocks, or 32 bytes. Columns 6 and
    // 7 and rows 5 to 7 of those blocks must be left out of the 30 pixels.
    const auto image = DecodeOk(gfxtest::MakeDds(Dxt(FMT_DXT1, 6, 5, blocks)));
    ASSERT_EQ(image.levels[0].pixels.size(), 30u);
    // Pixel 5 is the end of the first row and comes from the second block; pixel 29 is the bottom
    // right corner and comes from the fourth.
    EXPECT_EQ(image.levels[0].pixels[5], 0xFF00FF00u);
    EXPECT_EQ(image.levels[0].pixels[29], 0xFFFFFFFFu);
    // Three blocks are too few, although 24 bytes would be more than enough if the size were
    // rounded down to a single block.
    blocks.resize(24);
    EXPECT_EQ(DecodeResult(gfxtest::MakeDds(Dxt(FMT_DXT1, 6, 5, blocks)), true), GFXERR_INVALIDDATA);
}

TEST(GfxDecodeDds, PlainFormatsByTheirMasks) {
    // DDS names its plain formats through bit count and masks, and the decoder has to find the
    // matching format. Pixel bytes are low byte first: F0 5F is 0x5FF0, with alpha 5, red 15,
    // green 15 and blue 0.
    struct Case {
        std::uint32_t bits;
        std::uint32_t masks[4];
        Bytes pixel;
        GfxFormat format;
        std::uint32_t argb;
    };
    const Case cases[] = {
        {32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}, {0x56, 0x34, 0x12, 0x80}, FMT_A8R8G8B8, 0x80123456u},
        {32, {0xFF0000, 0xFF00, 0xFF, 0}, {0x56, 0x34, 0x12, 0x00}, FMT_X8R8G8B8, 0xFF123456u},
        {24, {0xFF0000, 0xFF00, 0xFF, 0}, {0x56, 0x34, 0x12}, FMT_R8G8B8, 0xFF123456u},
        {16, {0xF800, 0x7E0, 0x1F, 0}, {0x1F, 0x00}, FMT_R5G6B5, 0xFF0000FFu},
        {16, {0x7C00, 0x3E0, 0x1F, 0x8000}, {0x00, 0x7C}, FMT_A1R5G5B5, 0x00FF0000u},
        {16, {0x7C00, 0x3E0, 0x1F, 0}, {0x00, 0x7C}, FMT_X1R5G5B5, 0xFFFF0000u},
        {16, {0xF00, 0xF0, 0xF, 0xF000}, {0xF0, 0x5F}, FMT_A4R4G4B4, 0x55FFFF00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        gfxtest::DdsPlan s;
        s.width = 3;
        s.height = 2;
        s.bitCount = c.bits;
        for (int i = 0; i < 4; ++i) s.masks[i] = c.masks[i];
        // Six pixels follow one another without padding between the rows, even at 24 bits with 9
        // bytes per row. This differs from BMP, where such a row takes 12.
        for (int i = 0; i < 6; ++i) s.data.insert(s.data.end(), c.pixel.begin(), c.pixel.end());
        const Bytes file = gfxtest::MakeDds(s);
        EXPECT_EQ(InfoOf(file).format, c.format);
        const auto image = DecodeOk(file);
        for (std::uint32_t p : image.levels[0].pixels) EXPECT_EQ(p, c.argb);
        // One byte less must already be refused, so the size check has to count the exact number
        // of bytes.
        s.data.pop_back();
        EXPECT_EQ(DecodeResult(gfxtest::MakeDds(s), true), GFXERR_INVALIDDATA);
    }
    // Red and blue swapped. The BMP decoder follows such masks, but here a layout without a
    // matching format is reported as not supported.
    gfxtest::DdsPlan bgr;
    bgr.width = 1;
    bgr.height = 1;
    bgr.bitCount = 32;
    bgr.masks[0] = 0xFF;
    bgr.masks[1] = 0xFF00;
    bgr.masks[2] = 0xFF0000;
    bgr.data.assign(4, 0);
    EXPECT_EQ(DecodeResult(gfxtest::MakeDds(bgr)), GFXERR_NOTAVAILABLE);
    // The data is far larger than one 4 by 4 block, so the refusal must come from the
    // four-character code and not from a lack of bytes.
    auto dx10 = Dxt(GfxFourCC('D', 'X', '1', '0'), 4, 4, Bytes(64, 0));
    EXPECT_EQ(DecodeResult(gfxtest::MakeDds(dx10)), GFXERR_NOTAVAILABLE);
}

TEST(GfxDecodeDds, MipLevelsAreReadAndMustAllBePresent) {
    gfxtest::DdsPlan s;
    s.width = 4;
    s.height = 2;
    s.mipCount = 3;
    s.bitCount = 32;
    s.masks[0] = 0xFF0000;
    s.masks[1] = 0xFF00;
    s.masks[2] = 0xFF;
    s.masks[3] = 0xFF000000u;
    const std::uint32_t colours[3] = {0xFF112233u, 0xFF445566u, 0xFF778899u};
    // Pixels per level: 4 by 2, 2 by 1 and 1 by 1. A side that has reached 1 stays there while the
    // other goes on halving. The file thus needs 11 pixels, or 44 bytes.
    const std::uint32_t counts[3] = {8, 2, 1};
    for (int level = 0; level < 3; ++level) {
        for (std::uint32_t i = 0; i < counts[level]; ++i) gfxtest::Put32(s.data, colours[level]);
    }
    const Bytes file = gfxtest::MakeDds(s);
    EXPECT_EQ(InfoOf(file).mipLevels, 3u);
    const auto image = DecodeOk(file);
    ASSERT_EQ(image.levels.size(), 3u);
    EXPECT_EQ(image.levels[1].width, 2u);
    EXPECT_EQ(image.levels[1].height, 1u);
    EXPECT_EQ(image.levels[2].width, 1u);
    for (int level = 0; level < 3; ++level) {
        for (std::uint32_t p : image.levels[level].pixels) EXPECT_EQ(p, colours[level]) << level;
    }
    // Takes away exactly the smallest level. The larger ones are complete, yet the file as a whole
    // has to be refused.
    s.data.resize(s.data.size() - 4);
    EXPECT_EQ(DecodeResult(gfxtest::MakeDds(s), true), GFXERR_INVALIDDATA);
    s.mipCount = 4;  // the chain of 4 by 2 is 3 long
    // Sixty-four bytes are more than a fourth 1 by 1 level would need, so the level count is the
    // one thing wrong.
    s.data.resize(64);
    EXPECT_EQ(DecodeResult(gfxtest::MakeDds(s), true), GFXERR_INVALIDDATA);
}

TEST(GfxDecodeDds, CubeMapsAndVolumesReportTheirKind) {
    const std::uint32_t idx[16] = {};
    const Bytes block = gfxtest::ColourBlock(0xF800, 0, idx);
    // A cube map holds one complete image per face, here six single blocks one after the other.
    Bytes six;
    for (int i = 0; i < 6; ++i) six.insert(six.end(), block.begin(), block.end());
    auto cube = Dxt(FMT_DXT1, 4, 4, six);
    // The low flag marks a cube and the six bits of 0xFC00 say which faces are present.
    cube.caps2 = 0x200 | 0xFC00;
    GfxImageInfo info = InfoOf(gfxtest::MakeDds(cube));
    EXPECT_EQ(info.resourceType, RTYPE_CUBETEXTURE);
    EXPECT_EQ(DecodeOk(gfxtest::MakeDds(cube)).levels[0].pixels[0], 0xFFFF0000u);
    // Five blocks for six declared faces: the data check has to multiply by the number of faces.
    cube.data.resize(5 * 8);
    EXPECT_EQ(DecodeResult(gfxtest::MakeDds(cube), true), GFXERR_INVALIDDATA);
    cube.caps2 = 0x200;  // a cube without faces
    EXPECT_EQ(DecodeResult(gfxtest::MakeDds(cube), true), GFXERR_INVALIDDATA);

    auto volume = Dxt(FMT_DXT1, 4, 4, Bytes(block.begin(), block.end()));
    // The second slice of the volume, so 16 bytes in all for a depth of 2.
    volume.data.insert(volume.data.end(), block.begin(), block.end());
    volume.depth = 2;
    volume.caps2 = 0x200000;
    info = InfoOf(gfxtest::MakeDds(volume));
    EXPECT_EQ(info.resourceType, RTYPE_VOLUMETEXTURE);
    EXPECT_EQ(info.depth, 2u);
    // A third slice would need 24 bytes. The depth has to enter the size check as the faces do for
    // a cube.
    volume.depth = 3;
    EXPECT_EQ(DecodeResult(gfxtest::MakeDds(volume), true), GFXERR_INVALIDDATA);
}

TEST(GfxDecodeDds, DamagedHeadersAreRejected) {
    const Bytes good = gfxtest::MakeDds(Dxt(FMT_DXT1, 4, 4, Bytes(8, 0)));
    struct Case {
        const char* name;
        // Byte position of the 32-bit header field to overwrite. Height comes before width in this
        // header, at 12 and 16.
        std::size_t at;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"header size", 4, 100},  {"zero height", 12, 0},     {"zero width", 16, 0},
        {"huge width", 16, 1u << 20}, {"huge height", 12, 0xFFFFFFFFu}, {"width beyond data", 16, 8},
    };
    // The file holds one 8-byte block. A width of 8 is modest in itself but needs two blocks, so
    // it is refused by comparison with the data and not by a limit on size.
    for (const Case& c : cases) {
        Bytes file = good;
        gfxtest::Set32(file, c.at, c.value);
        EXPECT_EQ(DecodeResult(file, true), GFXERR_INVALIDDATA) << c.name;
    }
}

// --- damaged files of every kind -------------------------------------------------

std::vector<std::pair<std::string, Bytes>> Samples() {
    // Builds one small sound file per decoder path, with a name for failure messages. The tests
    // below cut and damage copies of them, so a new variant added here is covered by those tests
    // as well.
    std::vector<std::pair<std::string, Bytes>> out;
    out.emplace_back("bmp8", gfxtest::MakeBmp(PaletteBmp(8, 6)));
    gfxtest::BmpPlan rle = PaletteBmp(8, 2);
    rle.width = 6;
    rle.compression = 1;
    // Two rows of 6: a run of six, then a run of three with an absolute group of three and its
    // padding byte. That puts each kind of packet within reach of the random damage, apart from
    // the delta.
    rle.rle = {6, 1, 0, 0, 3, 2, 0, 3, 1, 2, 3, 0, 0, 0, 0, 1};
    out.emplace_back("bmp rle", gfxtest::MakeBmp(rle));
    gfxtest::BmpPlan b565;
    b565.width = 5;
    b565.height = 3;
    b565.bpp = 16;
    b565.headerSize = 124;
    b565.compression = 3;
    b565.masks[0] = 0xF800;
    b565.masks[1] = 0x7E0;
    b565.masks[2] = 0x1F;
    b565.values.assign(15, 0x1234);
    out.emplace_back("bmp565", gfxtest::MakeBmp(b565));
    gfxtest::TgaPlan tga;
    tga.type = 9;
    tga.width = 5;
    tga.height = 3;
    tga.depth = 8;
    tga.mapEntryBits = 24;
    tga.map.assign(3 * 4, 0x7F);
    // The formula gives indices from 0 to 3, which the four map entries cover, and mixes short
    // repeats with single pixels: 1, 1, 2, 1, 0, 1, 1, 3.
    for (int i = 0; i < 15; ++i) tga.pixels.push_back(Px({static_cast<std::uint8_t>(i % 3 == 0 ? 1 : i % 4)}));
    out.emplace_back("tga mapped rle", gfxtest::MakeTga(tga));
    gfxtest::TgaPlan tga32;
    tga32.width = 4;
    tga32.height = 4;
    tga32.depth = 32;
    tga32.descriptor = 8;
    tga32.pixels.assign(16, Px({1, 2, 3, 4}));
    out.emplace_back("tga32", gfxtest::MakeTga(tga32));
    gfxtest::PngPlan png;
    png.width = 16;
    png.height = 16;
    png.colourType = PNG_COLOR_TYPE_PALETTE;
    png.palette = {{1, 2, 3}, {4, 5, 6}};
    png.paletteAlpha = {7};
    png.interlaced = true;
    // Two palette indices alternating in groups of three, which do not line up with the rows of
    // 16.
    for (int i = 0; i < 256; ++i) png.rows.push_back(static_cast<std::uint8_t>((i / 3) % 2));
    out.emplace_back("png", gfxtest::MakePng(png));
    gfxtest::Bytes rgb(16 * 16 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7);
    out.emplace_back("jpeg", gfxtest::MakeJpeg(16, 16, 3, rgb));
    Bytes blocks;
    // Four blocks for 16 by 4, two for 8 by 2 and one for 4 by 1, at 16 bytes each: 112 bytes with
    // none to spare, so that cutting off the last byte already leaves the chain incomplete.
    for (int i = 0; i < 4 * 16 + 2 * 16 + 16; ++i) blocks.push_back(static_cast<std::uint8_t>(i * 13));
    auto dds = Dxt(FMT_DXT5, 16, 4, blocks);
    dds.mipCount = 3;
    out.emplace_back("dds", gfxtest::MakeDds(dds));
    return out;
}

// Gives the truncation test its meaning: a shortened sample that fails proves something only if
// the whole one decodes.
TEST(GfxDecodeDamaged, SamplesDecodeWhole) {
    for (const auto& [name, bytes] : Samples()) EXPECT_EQ(DecodeResult(bytes), GFX_OK) << name;
}

TEST(GfxDecodeDamaged, TruncatedAnywhereFails) {
    for (const auto& [name, bytes] : Samples()) {
        // The fixed positions fall within signatures and around header ends, such as 18 for TGA,
        // 54 for BMP and 127, one short of a DDS header. The last ones depend on the file and ask
        // that even a single missing byte at the end is noticed.
        for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{8},
                                std::size_t{17}, std::size_t{18}, std::size_t{30}, std::size_t{54},
                                std::size_t{127}, bytes.size() / 2, bytes.size() - 2, bytes.size() - 1}) {
            // Some samples are shorter than the larger fixed positions, and a cut at or past the
            // end would remove nothing. An empty sample would be skipped here too, after the
            // subtractions above had wrapped round.
            if (cut >= bytes.size()) continue;
            const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_TRUE(GfxFailed(DecodeResult(part))) << name << " cut at " << cut;
        }
    }
}

TEST(GfxDecodeDamaged, FlippedBytesNeverCrash) {
    // A fixed seed makes the same damage on every run, so a failure can be repeated. Changing the
    // order or number of draws, or of samples, changes all the damage after that point.
    std::mt19937 random(1234);
    for (const auto& [name, bytes] : Samples()) {
        for (int round = 0; round < 300; ++round) {
            Bytes copy = bytes;
            // Between one and four flips, so that fields which check each other can also go wrong
            // together.
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i) {
                // Most damage goes into the headers, where the sizes are.
                const std::size_t limit = random() % 2 ? std::min<std::size_t>(copy.size(), 160) : copy.size();
                // Inverts a single bit. This reaches small changes, such as a size off by one, as
                // well as large ones when a high bit is hit.
                copy[random() % limit] ^= static_cast<std::uint8_t>(1u << (random() % 8));
            }
            GfxDecodedImage image;
            const GfxResult r = GfxDecodeImage(copy, false, &image);
            // Success is allowed, since a flip in the pixel data may merely change a colour. What
            // must then hold is that the image agrees with itself.
            if (GfxSucceeded(r)) {
                // Has to stop the test when it fails, because the lines after it use levels[0].
                ASSERT_FALSE(image.levels.empty()) << name;
                // The buffer must match the reported size exactly, or a caller walking width times
                // height would leave it. The product is formed in size_t so that it cannot
                // overflow 32 bits.
                EXPECT_EQ(image.levels[0].pixels.size(),
                          static_cast<std::size_t>(image.levels[0].width) * image.levels[0].height);
                EXPECT_EQ(image.levels[0].width, image.info.width);
            } else {
                // Damaged content may be called invalid or unsupported. Any other code, such as
                // one for a failed allocation, would mean that a bad size got past the checks.
                EXPECT_TRUE(r == GFXERR_INVALIDDATA || r == GFXERR_NOTAVAILABLE) << name << " " << r;
            }
        }
    }
}

TEST(GfxDecodeDamaged, UnknownContentIsInvalid) {
    // No bytes at all must be handled before any signature is looked at.
    EXPECT_EQ(DecodeResult({}), GFXERR_INVALIDDATA);
    const std::string text = "This is a text file, not a picture at all.\n";
    EXPECT_EQ(DecodeResult(Bytes(text.begin(), text.end())), GFXERR_INVALIDDATA);
    // TGA has no signature at its start, so arbitrary bytes can resemble one. Uniform zeros and
    // ones have to be turned down by the values of the header fields.
    EXPECT_EQ(DecodeResult(Bytes(100, 0)), GFXERR_INVALIDDATA);
    EXPECT_EQ(DecodeResult(Bytes(100, 0xFF)), GFXERR_INVALIDDATA);
}

TEST(GfxDecodeDamaged, HugeDimensionsAreRefusedBeforeAllocating) {
    gfxtest::PngPlan s;
    s.width = 1;
    s.height = 1;
    s.colourType = PNG_COLOR_TYPE_GRAY;
    s.rows = {0};
    Bytes png = gfxtest::MakePng(s);
    // IHDR width and height (big-endian) raised to 16384 by 16384, with a
    // correct checksum: the data cannot hold such an image.
    const std::uint8_t side[4] = {0, 0, 0x40, 0};
    // The width begins at byte 16, after the 8-byte signature and the length and type of the first
    // chunk; the height follows at 20. The value 0x4000 is 16384.
    std::copy_n(side, 4, png.begin() + 16);
    std::copy_n(side, 4, png.begin() + 20);
    // The checksum covers the chunk type and its 13 data bytes, 17 in all from byte 12. It is
    // renewed because otherwise the file would be refused for the mismatch and the size check
    // would not be tested.
    const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17));
    // Stored high byte first, at shifts 24, 16, 8 and 0, directly behind the chunk data.
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    EXPECT_EQ(DecodeResult(png), GFXERR_INVALIDDATA);

    gfxtest::TgaPlan t;
    t.type = 10;
    t.pixels.assign(1, Px({0, 0, 0}));
    t.width = 1;
    t.height = 1;
    Bytes tga = gfxtest::MakeTga(t);
    // Low byte first, so 80 3E is 0x3E80, or 16000. The one run packet could supply at most 128 of
    // the 256 million pixels claimed.
    tga[12] = 0x80;  // 16000 by 16000 claimed, one packet of data
    tga[13] = 0x3E;
    tga[14] = 0x80;
    tga[15] = 0x3E;
    EXPECT_EQ(DecodeResult(tga, true), GFXERR_INVALIDDATA);

    // Sides within the limit whose product is not: 4097 by 4096 is one row
    // more than the 16 Mi pixels an image may have; 4096 by 4096 is allowed.
    EXPECT_TRUE(GfxImageSizeAllowed(4096, 4096));
    // 16384 times 1024 is 16,777,216, exactly the limit, so the limit itself is still allowed and
    // a long narrow image may use it up.
    EXPECT_TRUE(GfxImageSizeAllowed(16384, 1024));
    EXPECT_FALSE(GfxImageSizeAllowed(4097, 4096));
    // The bytes now say 0x1001 by 0x1000, which is 4097 by 4096. The info-only call must refuse
    // this as well, so that no caller sizes a buffer from it.
    tga[12] = 0x01;
    tga[13] = 0x10;
    tga[14] = 0x00;
    tga[15] = 0x10;
    EXPECT_EQ(DecodeResult(tga, true), GFXERR_INVALIDDATA);
}

}  // namespace
