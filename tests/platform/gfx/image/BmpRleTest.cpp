// The 8-bit run-length BMP decoder at the edges of the picture: runs, in
// encoded and in absolute mode, that end exactly at a row's end decode; runs
// that pass a row's end, the picture's end or come after the last row, and
// deltas that move past the end before a run, fail with GFXERR_INVALIDDATA
// and no pixels, never writing outside the picture (which the sanitizer
// build would report).
#include "platform/gfx/image/Decoders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/platform/gfx/image/ImageTestFixtures.h"

using namespace platform;
using gfxtest::Bytes;

namespace {

constexpr std::int32_t kWidth = 4;
constexpr std::int32_t kHeight = 3;

/// A distinct opaque colour for every palette index.
std::uint32_t Colour(std::uint32_t index) { return 0xFF000000u | (index * 5) << 16 | (255 - index) << 8 | index; }

/// A kWidth by kHeight 8-bit run-length file with a full palette and the given pixel data.
Bytes RleFile(const Bytes& rle) {
    gfxtest::BmpPlan plan;
    plan.width = kWidth;
    plan.height = kHeight;
    plan.bpp = 8;
    plan.compression = 1;
    for (std::uint32_t i = 0; i < 256; ++i) plan.palette.push_back(Colour(i) & 0xFFFFFFu);
    plan.rle = rle;
    return gfxtest::MakeBmp(plan);
}

/// An absolute run (count 3 or more) of indices 1, 2, 3 ..., padded to an even length.
Bytes Absolute(std::uint32_t count) {
    Bytes out{0, static_cast<std::uint8_t>(count)};
    for (std::uint32_t i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(1 + i % 200));
    if (count % 2 != 0) out.push_back(0);
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

const Bytes kEndOfLine{0, 0};
const Bytes kEndOfBitmap{0, 1};

TEST(GfxDecodeBmpRle, RunsEndingExactlyAtTheRowsEndDecode) {
    // File rows are bottom-up: the first row of the data is the picture's last.
    const Bytes rle = Join({{4, 7}, kEndOfLine,             // last row: 7 7 7 7, one encoded run
                            {1, 8}, Absolute(3), kEndOfLine,  // middle row: 8 1 2 3, ending in an absolute run
                            {0, 2, 4, 0}, kEndOfLine,         // top row: a delta to its end, nothing drawn
                            kEndOfBitmap});
    GfxDecodedImage image;
    ASSERT_EQ(GfxDecodeBmp(RleFile(rle), false, &image), GFX_OK);
    ASSERT_EQ(image.levels.size(), 1u);
    const std::uint32_t expected[kHeight][kWidth] = {{0, 0, 0, 0}, {8, 1, 2, 3}, {7, 7, 7, 7}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            EXPECT_EQ(image.levels[0].pixels[static_cast<std::size_t>(y * kWidth + x)], Colour(expected[y][x]))
                << x << ", " << y;
        }
    }
}

TEST(GfxDecodeBmpRle, RunsPastTheRowOrThePictureFailCleanly) {
    struct Case {
        const char* name;
        Bytes rle;
    };
    // Long runs at the picture's end would run far past its pixels.
    const Case cases[] = {
        {"encoded run past the first row's end", Join({{5, 1}, kEndOfBitmap})},
        {"encoded run from the middle past a row's end", Join({kEndOfLine, {2, 1, 3, 2}, kEndOfBitmap})},
        {"encoded run past the picture's end", Join({kEndOfLine, kEndOfLine, {255, 9}, kEndOfBitmap})},
        {"encoded run after the last row", Join({kEndOfLine, kEndOfLine, kEndOfLine, {1, 9}, kEndOfBitmap})},
        {"absolute run past the first row's end", Join({Absolute(5), kEndOfBitmap})},
        {"absolute run from the middle past a row's end", Join({kEndOfLine, {2, 4}, Absolute(3), kEndOfBitmap})},
        {"absolute run past the picture's end", Join({kEndOfLine, kEndOfLine, Absolute(255), kEndOfBitmap})},
        {"absolute run after the last row", Join({kEndOfLine, kEndOfLine, kEndOfLine, Absolute(3), kEndOfBitmap})},
        {"run after a delta to the row's end", Join({{0, 2, 4, 0}, {1, 9}, kEndOfBitmap})},
        {"run after a delta below the last row", Join({{0, 2, 0, 3}, {255, 9}, kEndOfBitmap})},
        {"absolute run after a delta below the last row", Join({{0, 2, 1, 3}, Absolute(3), kEndOfBitmap})},
        {"deltas that add up past the row's end", Join({{0, 2, 3, 0, 0, 2, 3, 0}, {1, 9}, kEndOfBitmap})},
        {"delta past the last row", Join({{0, 2, 0, 4}, {1, 9}, kEndOfBitmap})},
    };
    for (const Case& c : cases) {
        GfxDecodedImage image;
        EXPECT_EQ(GfxDecodeBmp(RleFile(c.rle), false, &image), GFXERR_INVALIDDATA) << c.name;
        EXPECT_TRUE(image.levels.empty()) << c.name;
    }
}

}  // namespace
