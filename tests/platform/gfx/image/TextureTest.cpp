// Tests of the image helpers on files and devices: image information from
// paths of any case, textures made through the device with default and given
// sizes, unscaled and scaled pictures, format conversion (palette images,
// 16-bit formats), colour keys, mip levels, surface loading and
// surface-to-surface copies with clipped and stretched rectangles, texture
// requirements and saving surfaces as PNG.
#include "platform/gfx/image/Image.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/image/Decoders.h"
#include "platform/system/Text.h"
#include "tests/platform/gfx/image/ImageTestFixtures.h"
#include "tests/support/TestSupport.h"

using namespace platform;
using gfxtest::Bytes;
using gfxtest::MemoryDevice;
using gfxtest::Ref;

namespace {

std::u16string U16(const std::string& s) { return FromUtf8(s); }

/// A 24-bit BMP whose pixel (x, y) is colour(x, y).
template <class F>
Bytes Bmp24(std::int32_t w, std::int32_t h, F colour) {
    gfxtest::BmpPlan s;
    s.width = w;
    s.height = h;
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) s.values.push_back(colour(x, y) & 0xFFFFFF);
    }
    return gfxtest::MakeBmp(s);
}

/// An RGBA PNG whose pixel (x, y) is colour(x, y) as 0xAARRGGBB.
template <class F>
Bytes Png32(std::uint32_t w, std::uint32_t h, F colour) {
    gfxtest::PngPlan s;
    s.width = w;
    s.height = h;
    s.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint32_t c = colour(x, y);
            s.rows.push_back(static_cast<std::uint8_t>(c >> 16));
            s.rows.push_back(static_cast<std::uint8_t>(c >> 8));
            s.rows.push_back(static_cast<std::uint8_t>(c));
            s.rows.push_back(static_cast<std::uint8_t>(c >> 24));
        }
    }
    return gfxtest::MakePng(s);
}

// An opaque colour that differs between neighbouring pixels, so a shifted or swapped picture shows
// up. Pixel (4, 2) is 0xFF0C0A06: 4 * 3, 2 * 5 and 4 + 2. Each channel wraps at 256, so red is 255
// at x = 85 and 2 at x = 86.
std::uint32_t Pattern(std::int32_t x, std::int32_t y) {
    return 0xFF000000u | static_cast<std::uint32_t>((x * 3) & 0xFF) << 16 | static_cast<std::uint32_t>((y * 5) & 0xFF) << 8 |
           static_cast<std::uint32_t>((x + y) & 0xFF);
}

// Gives each test a fresh folder and a fresh device, so file names and the creation counter start
// anew.
class GfxImageFiles : public testing::Test {
protected:
    bvtest::TempDir m_Dir;
    Ref<MemoryDevice> m_Device{MemoryDevice::Create()};

    // Returns the bare name without the folder, so the tests open files by relative path and
    // depend on such paths starting in the temporary folder.
    std::u16string Write(const std::string& name, const Bytes& bytes) {
        bvtest::WriteBytes(m_Dir.file(name), bytes);
        return U16(name);
    }

    // The caller owns the returned texture and normally puts it straight into a Ref. A failure is
    // recorded but does not stop the test, and the result may then be null. The filter given
    // applies to the picture, while the mip filter is always FILTER_DEFAULT.
    GfxTexture* Load(const std::u16string& path, std::uint32_t w, std::uint32_t h, GfxFormat format,
                     std::uint32_t filter, GfxImageInfo* info = nullptr, std::uint32_t levels = 1,
                     std::uint32_t colourKey = 0, GfxPool pool = POOL_MANAGED) {
        GfxTexture* t = nullptr;
        const GfxResult r = GfxCreateTextureFromFileEx(m_Device.get(), path, w, h, levels, 0, format, pool, filter,
                                                       FILTER_DEFAULT, colourKey, info, nullptr, &t);
        EXPECT_EQ(r, GFX_OK);
        return t;
    }
};

TEST_F(GfxImageFiles, InfoFromPathsOfAnyCaseAndNameEnding) {
    bvtest::MakeDirs(m_Dir.file("pics"));
    Write("pics/photo.pic", Png32(3, 2, [](auto, auto) { return 0xFF000000u; }));
    GfxImageInfo info;
    // Both folder and name differ in case from what was written, and the separator is a backslash.
    ASSERT_EQ(GfxGetImageInfoFromFile(u"PICS\\Photo.PIC", &info), GFX_OK);
    EXPECT_EQ(info.imageFileFormat, IFF_PNG);  // sniffed, the name says nothing
    EXPECT_EQ(info.width, 3u);
    EXPECT_EQ(info.height, 2u);
    EXPECT_EQ(info.format, FMT_A8R8G8B8);
    EXPECT_EQ(info.resourceType, RTYPE_TEXTURE);
    EXPECT_TRUE(GfxFailed(GfxGetImageInfoFromFile(u"pics\\missing.pic", &info)));
    // A file that exists but holds no bytes is reported as bad data.
    Write("empty.bmp", {});
    EXPECT_EQ(GfxGetImageInfoFromFile(u"empty.bmp", &info), GFXERR_INVALIDDATA);
    // The opposite of the first case: a known ending that contradicts the content. The content
    // decides.
    Write("pics/named.png", Bmp24(2, 2, Pattern));
    ASSERT_EQ(GfxGetImageInfoFromFile(u"pics/named.png", &info), GFX_OK);
    EXPECT_EQ(info.imageFileFormat, IFF_BMP);
    EXPECT_EQ(info.format, FMT_R8G8B8);
}

TEST_F(GfxImageFiles, DefaultSizeRoundsUpAndNoFilterKeepsThePictureAtTheTopLeft) {
    const auto path = Write("wide.pic", Bmp24(600, 300, Pattern));
    GfxImageInfo info;
    Ref<GfxTexture> t(Load(path, GFX_DEFAULT, GFX_DEFAULT, FMT_UNKNOWN, FILTER_NONE, &info));
    ASSERT_TRUE(t.get());
    EXPECT_EQ(m_Device->m_nTexturesCreated, 1);  // made by the device
    EXPECT_EQ(info.width, 600u);
    EXPECT_EQ(info.height, 300u);
    EXPECT_EQ(info.format, FMT_R8G8B8);
    GfxSurfaceDesc desc;
    ASSERT_EQ(t->GetLevelDesc(0, &desc), GFX_OK);
    // 600 goes up to 1024 and 300 to 512, the next powers of two.
    EXPECT_EQ(desc.width, 1024u);
    EXPECT_EQ(desc.height, 512u);
    EXPECT_EQ(desc.format, FMT_X8R8G8B8);  // 24-bit files become X8R8G8B8 textures
    EXPECT_EQ(desc.pool, POOL_MANAGED);
    const auto px = gfxtest::LevelPixels(t.get(), 0);
    // The samples include the first and last row and column of the picture. The index uses the
    // texture's width of 1024, not the picture's 600.
    for (std::int32_t y : {0, 1, 150, 299}) {
        for (std::int32_t x : {0, 1, 333, 599}) EXPECT_EQ(px[y * 1024 + x], Pattern(x, y)) << x << "," << y;
    }
    // X8R8G8B8 reads opaque, so check the memory for the transparent rest.
    GfxLockedRect locked;
    ASSERT_EQ(t->LockRect(0, &locked, nullptr, LOCK_READONLY), GFX_OK);
    // Reads the four bytes as A8R8G8B8 although the texture is X8R8G8B8, because the conversion in
    // LevelPixels would report the unused byte as 255.
    const auto raw = [&](int x, int y) {
        return GfxReadPixel(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch + 4 * x, FMT_A8R8G8B8);
    };
    // The first column right of the picture, the last pixel of the texture and the first row below
    // the picture.
    EXPECT_EQ(raw(600, 0), 0u);
    EXPECT_EQ(raw(1023, 511), 0u);
    EXPECT_EQ(raw(0, 300), 0u);
    t->UnlockRect(0);

    // The same picture as a PNG with alpha. The texture then has an alpha channel, so the empty
    // rest can be seen as zero without a raw lock.
    Ref<GfxTexture> alpha(Load(Write("wide.png", Png32(600, 300, Pattern)), GFX_DEFAULT, GFX_DEFAULT, FMT_UNKNOWN,
                               FILTER_NONE));
    const auto apx = gfxtest::LevelPixels(alpha.get(), 0);
    EXPECT_EQ(apx[299 * 1024 + 599], Pattern(599, 299));
    EXPECT_EQ(apx[299 * 1024 + 600], 0u);
    EXPECT_EQ(apx[300 * 1024], 0u);
}

// A size of 0 is treated like GFX_DEFAULT: 5 by 3 becomes 8 by 4.
TEST_F(GfxImageFiles, ZeroSizesMeanTheDefaultToo) {
    Ref<GfxTexture> t(Load(Write("small.bmp", Bmp24(5, 3, Pattern)), 0, 0, FMT_A8R8G8B8, FILTER_NONE, nullptr,
                           GFX_DEFAULT, 0, POOL_SCRATCH));
    GfxSurfaceDesc desc;
    t->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.width, 8u);
    EXPECT_EQ(desc.height, 4u);
    EXPECT_EQ(desc.pool, POOL_SCRATCH);
    // The chain is 8 by 4, 4 by 2, 2 by 1 and 1 by 1.
    EXPECT_EQ(t->GetLevelCount(), 4u);  // default levels: the full chain
    // Read as a hit-test copy is: 32-bit pixels, rows a pitch apart.
    GfxLockedRect locked;
    ASSERT_EQ(t->LockRect(0, &locked, nullptr, LOCK_READONLY), GFX_OK);
    // Eight pixels of four bytes. The code below still steps by the pitch rather than assuming it.
    EXPECT_EQ(locked.pitch, 32);
    std::uint32_t pixel;
    // Pixel (4, 2) is the last one of the 5 by 3 picture, at byte 2 * 32 + 16 = 80. Its neighbour
    // at x = 5 is already outside and must be zero.
    std::memcpy(&pixel, static_cast<std::uint8_t*>(locked.bits) + 2 * locked.pitch + 4 * 4, 4);
    EXPECT_EQ(pixel, Pattern(4, 2));
    std::memcpy(&pixel, static_cast<std::uint8_t*>(locked.bits) + 2 * locked.pitch + 4 * 5, 4);
    EXPECT_EQ(pixel, 0u);
    t->UnlockRect(0);
}

TEST_F(GfxImageFiles, GivenSizesAreKeptSoCompanionImagesLineUp) {
    // Neither 600 nor 300 is a power of two, yet both stay as asked. Rounding applies to default
    // sizes only, otherwise coordinates shared by two images would no longer match.
    Ref<GfxTexture> t(Load(Write("companion.pica", Bmp24(600, 300, Pattern)), 600, 300, FMT_A8R8G8B8, FILTER_DEFAULT));
    GfxSurfaceDesc desc;
    t->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.width, 600u);
    EXPECT_EQ(desc.height, 300u);
    const auto px = gfxtest::LevelPixels(t.get(), 0);
    EXPECT_EQ(px[123 * 600 + 456], Pattern(456, 123));  // same size: copied exactly
    // GFX_DEFAULT_NONPOW2 takes the size from the file as well, but without rounding.
    Ref<GfxTexture> unrounded(Load(Write("odd.bmp", Bmp24(5, 3, Pattern)), GFX_DEFAULT_NONPOW2, GFX_DEFAULT_NONPOW2,
                                   FMT_UNKNOWN, FILTER_NONE));
    unrounded->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.width, 5u);
    EXPECT_EQ(desc.height, 3u);
}

TEST_F(GfxImageFiles, TooLargeImagesScaleDownWithTheDefaultFilter) {
    // Lowered before loading, since the default height is limited by what the device reports.
    m_Device->m_nMaxTexture = 256;
    // Red up to column 300, blue from 301 on, 600 by 300.
    const auto path = Write("big.bmp", Bmp24(600, 300, [](int x, int) { return x <= 300 ? 0xFF0000u : 0x0000FFu; }));
    // The width is given and the height is left to the default: 300 rounds up to 512, which the
    // device limit then cuts to 256.
    Ref<GfxTexture> t(Load(path, 256, GFX_DEFAULT, FMT_A8R8G8B8, FILTER_DEFAULT));
    GfxSurfaceDesc desc;
    t->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.width, 256u);
    EXPECT_EQ(desc.height, 256u);  // 512 held to the maximum as well
    const auto px = gfxtest::LevelPixels(t.get(), 0);
    EXPECT_EQ(px[0], 0xFFFF0000u);
    // One output column covers 600 / 256 = 2.34 source columns. Column 120 starts at 281, well
    // inside the red, and column 140 starts at 328, well inside the blue.
    EXPECT_EQ(px[100 * 256 + 120], 0xFFFF0000u);
    EXPECT_EQ(px[255 * 256 + 255], 0xFF0000FFu);
    EXPECT_EQ(px[10 * 256 + 140], 0xFF0000FFu);
    // Column 128 covers the source from 300 to about 302.3, that is the last red column and the
    // first blue ones.
    const std::uint32_t seam = px[50 * 256 + 128];  // the column over the edge mixes both
    EXPECT_GT(seam & 0xFF, 0u);
    EXPECT_GT((seam >> 16) & 0xFF, 0u);
    EXPECT_EQ(seam >> 24, 0xFFu);
}

TEST_F(GfxImageFiles, DefaultFilterAveragesWhenReducing) {
    // A 2 by 2 checker of black and white per pixel scaled to 1 by 1 is grey;
    // 8 by 8 with 4-wide stripes halves into stripes of 2.
    Ref<GfxTexture> grey(Load(Write("checker.bmp", Bmp24(2, 2, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFu : 0u; })),
                              1, 1, FMT_A8R8G8B8, FILTER_BOX));
    const auto g = gfxtest::LevelPixels(grey.get(), 0);
    ASSERT_EQ(g.size(), 1u);
    // Two black and two white pixels average 127.5, so either way of rounding is accepted.
    EXPECT_NEAR(static_cast<int>(g[0] & 0xFF), 128, 1);
    Ref<GfxTexture> stripes(
        Load(Write("stripes.bmp", Bmp24(8, 8, [](int x, int) { return x < 4 ? 0xFF0000u : 0x0000FFu; })), 4, 4,
             FMT_A8R8G8B8, FILTER_TRIANGLE));
    const auto s = gfxtest::LevelPixels(stripes.get(), 0);
    EXPECT_EQ(s[0], 0xFFFF0000u);
    EXPECT_EQ(s[1], 0xFFFF0000u);
    EXPECT_EQ(s[3], 0xFF0000FFu);
    // The third column only has to be more blue than red, which leaves room for some weight from
    // the red stripe next to it. The other three must be pure.
    EXPECT_GT(s[2] & 0xFF, (s[2] >> 16) & 0xFF);  // mostly blue
    // Point filtering picks pixels instead.
    Ref<GfxTexture> point(
        Load(Write("stripes.bmp", Bmp24(8, 8, [](int x, int) { return x < 4 ? 0xFF0000u : 0x0000FFu; })), 4, 4,
             FMT_A8R8G8B8, FILTER_POINT));
    const auto p = gfxtest::LevelPixels(point.get(), 0);
    EXPECT_EQ(p[1], 0xFFFF0000u);
    EXPECT_EQ(p[2], 0xFF0000FFu);
}

TEST_F(GfxImageFiles, EnlargingInterpolates) {
    Ref<GfxTexture> t(Load(Write("two.png", Png32(2, 1, [](auto x, auto) { return x ? 0xFFFFFFFFu : 0xFF000000u; })),
                           8, 1, FMT_A8R8G8B8, FILTER_LINEAR));
    const auto px = gfxtest::LevelPixels(t.get(), 0);
    EXPECT_EQ(px[0], 0xFF000000u);
    EXPECT_EQ(px[7], 0xFFFFFFFFu);
    // Brightness may not fall from left to right. This and the two checks below accept any smooth
    // ramp without fixing its exact steps.
    for (int i = 1; i < 8; ++i) EXPECT_GE(px[i] & 0xFF, px[i - 1] & 0xFF);
    // Together with the next line this rules out a hard step in the middle, where the right half
    // would be white and the left half black but nothing in between. Pixel 3 must not be fully
    // white and pixel 4 must not be black.
    EXPECT_GT(px[4] & 0xFF, 0u);
    EXPECT_LT(px[3] & 0xFF, 255u);
}

TEST_F(GfxImageFiles, PaletteImagesBecomeOpaqueArgbWithTheirColours) {
    gfxtest::BmpPlan s;
    s.width = 3;
    s.height = 1;
    s.bpp = 8;
    s.palette = {0x102030, 0x405060, 0x708090};
    // Tells the reader that the palette has three entries. Zero would stand for the full 256 of an
    // 8-bit BMP.
    s.colorsUsed = 3;
    // Out of order on purpose of the check: the pixels must show entries 2, 0 and 1, so a reader
    // that ignores the indices fails.
    s.values = {2, 0, 1};
    GfxImageInfo info;
    Ref<GfxTexture> t(Load(Write("pal.bmp", gfxtest::MakeBmp(s)), GFX_DEFAULT, GFX_DEFAULT, FMT_UNKNOWN, FILTER_NONE,
                           &info));
    // The info names the format of the file, while the texture gets one the device can use.
    EXPECT_EQ(info.format, FMT_P8);
    GfxSurfaceDesc desc;
    t->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.format, FMT_A8R8G8B8);
    const auto px = gfxtest::LevelPixels(t.get(), 0);
    EXPECT_EQ(px[0], 0xFF708090u);
    EXPECT_EQ(px[1], 0xFF102030u);
    EXPECT_EQ(px[2], 0xFF405060u);
    // The width of 3 was rounded up to 4, and the added column is transparent rather than palette
    // entry 0.
    EXPECT_EQ(px[3], 0u);

    gfxtest::PngPlan p;
    p.width = 2;
    p.height = 1;
    p.colourType = PNG_COLOR_TYPE_PALETTE;
    p.palette = {{255, 255, 255}, {0, 0, 0}};
    // Only entry 0 has an alpha value. Entry 1 has none and must come out opaque.
    p.paletteAlpha = {0x30};
    p.rows = {0, 1};
    Ref<GfxTexture> tp(Load(Write("pal.png", gfxtest::MakePng(p)), GFX_DEFAULT, GFX_DEFAULT, FMT_UNKNOWN, FILTER_NONE));
    const auto ppx = gfxtest::LevelPixels(tp.get(), 0);
    EXPECT_EQ(ppx[0], 0x30FFFFFFu);
    EXPECT_EQ(ppx[1], 0xFF000000u);
}

TEST_F(GfxImageFiles, SixteenBitTexturesRoundTrip) {
    // Values every 16-bit format can hold exactly: channels of 0, 255 and 4-bit steps of 17.
    const auto colour = [](std::uint32_t x, std::uint32_t y) -> std::uint32_t {
        const std::uint32_t levels[4] = {0, 255, 0, 255};
        // Each channel follows a different function of x and y, so swapped channels or axes do not
        // go unnoticed. Alpha is 0 or 255 only, as A1R5G5B5 has a single bit for it.
        return (levels[(x + y) % 4] << 24) | (levels[x % 4] << 16) | (levels[y % 4] << 8) | levels[(x * y) % 4];
    };
    const auto path = Write("levels.png", Png32(4, 4, colour));
    struct Case {
        GfxFormat format;
        bool alpha;
    };
    for (const Case c : {Case{FMT_A4R4G4B4, true}, Case{FMT_A1R5G5B5, true}, Case{FMT_X1R5G5B5, false},
                         Case{FMT_R5G6B5, false}}) {
        SCOPED_TRACE(c.format);
        Ref<GfxTexture> t(Load(path, GFX_DEFAULT, GFX_DEFAULT, c.format, FILTER_NONE));
        GfxSurfaceDesc desc;
        t->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.format, c.format);
        const auto px = gfxtest::LevelPixels(t.get(), 0);
        for (std::uint32_t i = 0; i < 16; ++i) {
            // A format without alpha reads back as 255, so the expected value is made opaque as
            // well.
            const std::uint32_t want = colour(i % 4, i / 4) | (c.alpha ? 0 : 0xFF000000u);
            EXPECT_EQ(px[i], want) << i;
        }
    }
    // A 4-bit step survives A4R4G4B4 exactly; a 5-bit one survives 555.
    const auto steps = Write("steps.png", Png32(2, 1, [](auto x, auto) { return x ? 0x8844CC11u : 0xFF8C4A29u; }));
    Ref<GfxTexture> t4(Load(steps, GFX_DEFAULT, GFX_DEFAULT, FMT_A4R4G4B4, FILTER_NONE));
    EXPECT_EQ(gfxtest::LevelPixels(t4.get(), 0)[1], 0x8844CC11u);
    Ref<GfxTexture> t5(Load(steps, GFX_DEFAULT, GFX_DEFAULT, FMT_A1R5G5B5, FILTER_NONE));
    EXPECT_EQ(gfxtest::LevelPixels(t5.get(), 0)[0], 0xFF8C4A29u);
}

TEST_F(GfxImageFiles, ColourKeyMakesMatchingPixelsTransparentBlack) {
    // The key carries full alpha, because the pixels of a 24-bit file count as opaque when they
    // are compared. The matching pixel loses its colour too and becomes 0, not 0x00FF00FF.
    Ref<GfxTexture> t(Load(Write("key.bmp", Bmp24(2, 1, [](int x, int) { return x ? 0xFF00FFu : 0x123456u; })),
                           GFX_DEFAULT, GFX_DEFAULT, FMT_A8R8G8B8, FILTER_NONE, nullptr, 1, 0xFFFF00FFu));
    const auto px = gfxtest::LevelPixels(t.get(), 0);
    EXPECT_EQ(px[0], 0xFF123456u);
    EXPECT_EQ(px[1], 0u);
}

TEST_F(GfxImageFiles, MipLevelsAreFilteredOrTakenFromTheFile) {
    Ref<GfxTexture> t(Load(Write("mips.bmp", Bmp24(4, 4, [](int x, int) { return x < 2 ? 0xFFFFFFu : 0u; })),
                           GFX_DEFAULT, GFX_DEFAULT, FMT_A8R8G8B8, FILTER_NONE, nullptr, 0));
    // Zero levels ask for the full chain: 4, 2 and 1 pixels wide.
    ASSERT_EQ(t->GetLevelCount(), 3u);
    const auto l1 = gfxtest::LevelPixels(t.get(), 1);
    // Each pixel of level 1 stands for a 2 by 2 block that lies wholly in the white or the black
    // half, so both stay pure. Only level 2 mixes them, to about 127.5.
    EXPECT_EQ(l1[0], 0xFFFFFFFFu);
    EXPECT_EQ(l1[1], 0xFF000000u);
    const auto l2 = gfxtest::LevelPixels(t.get(), 2);
    EXPECT_NEAR(static_cast<int>(l2[0] & 0xFF), 128, 1);

    // A DDS with its own levels in distinct colours keeps them.
    gfxtest::DdsPlan s;
    s.width = 2;
    s.height = 2;
    s.mipCount = 2;
    s.bitCount = 32;
    s.masks[0] = 0xFF0000;
    s.masks[1] = 0xFF00;
    s.masks[2] = 0xFF;
    // Four red pixels for level 0 and one green pixel for level 1. A level made by filtering would
    // be red, so green proves that it came from the file.
    for (int i = 0; i < 4; ++i) gfxtest::Put32(s.data, 0x00FF0000u);
    gfxtest::Put32(s.data, 0x0000FF00u);
    Ref<GfxTexture> d(Load(Write("mips.dds", gfxtest::MakeDds(s)), GFX_DEFAULT, GFX_DEFAULT, FMT_UNKNOWN,
                           FILTER_NONE, nullptr, 0));
    ASSERT_EQ(d->GetLevelCount(), 2u);
    // No alpha mask is set, so the zero top byte of the file is read as opaque.
    EXPECT_EQ(gfxtest::LevelPixels(d.get(), 0)[3], 0xFFFF0000u);
    EXPECT_EQ(gfxtest::LevelPixels(d.get(), 1)[0], 0xFF00FF00u);
}

TEST_F(GfxImageFiles, DxtFilesLoadIntoArgbTextures) {
    // The unnamed entries are zero, so every pixel but number 3 uses the first endpoint.
    const std::uint32_t idx[16] = {0, 0, 0, 3};
    // Blue as 565 is the smaller number, which puts the block in the three-colour mode of DXT1.
    // There index 3 is transparent black, hence px[3] is 0.
    const Bytes block = gfxtest::ColourBlock(0x001F, 0xF800, idx);
    gfxtest::DdsPlan s;
    s.width = 4;
    s.height = 4;
    // The format constant is used directly as the four-character code of the file.
    s.fourCC = FMT_DXT1;
    s.data = block;
    GfxImageInfo info;
    Ref<GfxTexture> t(Load(Write("c.dds", gfxtest::MakeDds(s)), GFX_DEFAULT, GFX_DEFAULT, FMT_UNKNOWN, FILTER_NONE,
                           &info));
    EXPECT_EQ(info.format, FMT_DXT1);
    GfxSurfaceDesc desc;
    t->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.format, FMT_A8R8G8B8);
    const auto px = gfxtest::LevelPixels(t.get(), 0);
    EXPECT_EQ(px[0], 0xFF0000FFu);
    EXPECT_EQ(px[3], 0u);
}

TEST_F(GfxImageFiles, DamagedAndMissingFilesFailWithoutATexture) {
    Bytes good = Bmp24(8, 8, Pattern);
    // The whole file has 54 bytes of headers and 8 rows of 24 bytes, 246 in all. Cutting at 100
    // keeps the headers intact and ends within the pixels.
    const Bytes cut(good.begin(), good.begin() + 100);
    const std::u16string paths[] = {Write("cut.bmp", cut), U16("nothing-here.bmp"), Write("text.png", {'h', 'i'})};
    for (const auto& path : paths) {
        // A non-null start value, never dereferenced, shows that a failing call itself sets the
        // output to null.
        GfxTexture* t = reinterpret_cast<GfxTexture*>(1);
        EXPECT_TRUE(GfxFailed(GfxCreateTextureFromFileEx(m_Device.get(), path, GFX_DEFAULT, GFX_DEFAULT, 1, 0,
                                                         FMT_UNKNOWN, POOL_MANAGED, FILTER_NONE, FILTER_NONE, 0,
                                                         nullptr, nullptr, &t)));
        EXPECT_EQ(t, nullptr);
    }
    // Each of the three files fails before the device is asked for a texture.
    EXPECT_EQ(m_Device->m_nTexturesCreated, 0);
    GfxTexture* t = nullptr;
    EXPECT_EQ(GfxCreateTextureFromFileEx(nullptr, u"x", 1, 1, 1, 0, FMT_UNKNOWN, POOL_MANAGED, FILTER_NONE, FILTER_NONE,
                                         0, nullptr, nullptr, &t),
              GFXERR_INVALIDCALL);
    // The file is sound and the device valid, so the refusal comes from the filter value 77.
    EXPECT_EQ(GfxCreateTextureFromFileEx(m_Device.get(), Write("ok.bmp", good), 1, 1, 1, 0, FMT_UNKNOWN, POOL_MANAGED,
                                         77, FILTER_NONE, 0, nullptr, nullptr, &t),
              GFXERR_INVALIDCALL);
}

TEST_F(GfxImageFiles, FilesLargerThanAnImageCanBeAreRefusedUnread) {
    // A sound picture followed by padding up to one byte past the limit (a
    // sparse file, so nothing is written): refused before it is read.
    const std::u16string path = Write("padded.bmp", Bmp24(2, 2, Pattern));
    // One byte past the limit. The picture at the front is still complete, so only the size can be
    // the reason for the refusal.
    std::filesystem::resize_file(m_Dir.file("padded.bmp"), kGfxMaxImageFileBytes + 1);
    GfxImageInfo info;
    EXPECT_EQ(GfxGetImageInfoFromFile(path, &info), GFXERR_INVALIDDATA);
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(GfxReadWholeFile(path, &bytes), GFXERR_INVALIDDATA);
    EXPECT_TRUE(bytes.empty());
    // The limit itself is allowed, and the padding after the pixels does not disturb the reader.
    std::filesystem::resize_file(m_Dir.file("padded.bmp"), kGfxMaxImageFileBytes);
    EXPECT_EQ(GfxGetImageInfoFromFile(path, &info), GFX_OK);
}

// --- surfaces -------------------------------------------------------------------

TEST_F(GfxImageFiles, LoadSurfaceFromFileWholeAndInParts) {
    // The lambda is called on the spot, so the plan stays local to this expression.
    const auto path = Write("sheet.tga", [] {
        gfxtest::TgaPlan s;
        s.width = 6;
        s.height = 4;
        // Top-down, so that file order and picture order agree.
        s.descriptor = 0x20;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                // The bytes are blue, green, red: blue holds the column and green the row. Each
                // pixel thus names its own position, and (5, 3) reads as 0xFF800305.
                s.pixels.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0x80});
            }
        }
        return gfxtest::MakeTga(s);
    }());
    Ref<GfxSurface> scratch;
    ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(6, 4, FMT_A8R8G8B8, POOL_SCRATCH, scratch.out()), GFX_OK);
    GfxImageInfo info;
    // Null rectangles stand for the whole surface and the whole picture, which have the same size
    // here.
    ASSERT_EQ(GfxLoadSurfaceFromFile(scratch.get(), nullptr, nullptr, path, nullptr, FILTER_NONE, 0, &info), GFX_OK);
    EXPECT_EQ(info.imageFileFormat, IFF_TGA);
    auto px = gfxtest::SurfacePixels(scratch.get());
    EXPECT_EQ(px[0], 0xFF800000u);
    EXPECT_EQ(px[3 * 6 + 5], 0xFF800305u);

    // The part (4, 2)-(6, 4) of the file into the part (0, 0)-(2, 2) of the surface.
    const Rect from{4, 2, 6, 4}, to{0, 0, 2, 2};
    ASSERT_EQ(GfxLoadSurfaceFromFile(scratch.get(), nullptr, &to, path, &from, FILTER_NONE, 0, nullptr), GFX_OK);
    px = gfxtest::SurfacePixels(scratch.get());
    // Now holds file pixel (4, 2), and index 7, which is (1, 1), holds file pixel (5, 3).
    EXPECT_EQ(px[0], 0xFF800204u);
    EXPECT_EQ(px[6 + 1], 0xFF800305u);
    EXPECT_EQ(px[2], 0xFF800002u);  // outside the part: unchanged
    // Right is 7 in a picture 6 wide. A rectangle that sticks out is refused, not clipped.
    const Rect outside{4, 2, 7, 4};
    EXPECT_EQ(GfxLoadSurfaceFromFile(scratch.get(), nullptr, nullptr, path, &outside, FILTER_NONE, 0, nullptr),
              GFXERR_INVALIDCALL);
    EXPECT_TRUE(GfxFailed(GfxLoadSurfaceFromFile(scratch.get(), nullptr, nullptr, u"none.tga", nullptr, FILTER_NONE,
                                                 0, nullptr)));
}

TEST(GfxImageSurfaces, ClippedSourceStretchesIntoTheWholeSlot) {
    // A 10 by 10 image whose last two columns are a frame cut by the edge.
    Ref<GfxSurface> src(GfxCreateMemorySurface(10, 10, FMT_A8R8G8B8, POOL_SCRATCH));
    GfxLockedRect locked;
    ASSERT_EQ(src->LockRect(&locked, nullptr, 0), GFX_OK);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Column 8 is red, column 9 blue and all the rest green. Green in the result would
            // therefore mean that pixels outside the source rectangle were read.
            const std::uint32_t c = x == 8 ? 0xFFFF0000u : x == 9 ? 0xFF0000FFu : 0xFF00FF00u;
            GfxWritePixel(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch + 4 * x, FMT_A8R8G8B8, c);
        }
    }
    src->UnlockRect();
    Ref<GfxTexture> sheet(GfxCreateMemoryTexture(16, 16, 1, 0, FMT_A8R8G8B8, POOL_MANAGED));
    Ref<GfxSurface> level;
    // The level shares the memory of the texture, so what is loaded into it is read back through
    // sheet below.
    ASSERT_EQ(sheet->GetSurfaceLevel(0, level.out()), GFX_OK);
    const Rect from{8, 0, 10, 4};  // 2 by 4, clipped at the image's right edge
    const Rect slot{4, 4, 12, 8};  // 8 by 4
    // Two columns are stretched to eight, a factor of 4, while the height stays 4.
    ASSERT_EQ(GfxLoadSurfaceFromSurface(level.get(), nullptr, &slot, src.get(), nullptr, &from, FILTER_DEFAULT, 0),
              GFX_OK);
    auto px = gfxtest::LevelPixels(sheet.get(), 0);
    EXPECT_EQ(px[4 * 16 + 4], 0xFFFF0000u);   // the slot's left end is the frame's red column
    EXPECT_EQ(px[7 * 16 + 11], 0xFF0000FFu);  // its right end the blue one
    EXPECT_EQ(px[4 * 16 + 3], 0u);            // nothing outside the slot
    EXPECT_EQ(px[8 * 16 + 4], 0u);
    // Pixel (8, 5) lies at the centre of the slot, where red and blue meet, so it must hold some
    // of both.
    const std::uint32_t middle = px[5 * 16 + 8];
    EXPECT_GT(middle & 0xFF, 0u);
    EXPECT_GT((middle >> 16) & 0xFF, 0u);
    EXPECT_EQ(middle & 0x0000FF00u, 0u);  // the green beyond the frame never bleeds in

    ASSERT_EQ(GfxLoadSurfaceFromSurface(level.get(), nullptr, &slot, src.get(), nullptr, &from, FILTER_POINT, 0),
              GFX_OK);
    px = gfxtest::LevelPixels(sheet.get(), 0);
    // Without mixing, each source column fills four columns of the slot: 4 to 7 red, 8 to 11 blue.
    for (int x = 4; x < 12; ++x) EXPECT_EQ(px[6 * 16 + x], x < 8 ? 0xFFFF0000u : 0xFF0000FFu) << x;

    // One column past the 10 wide source. The slot below is likewise one past the 16 wide target.
    const Rect beyond{8, 0, 11, 4};
    EXPECT_EQ(GfxLoadSurfaceFromSurface(level.get(), nullptr, &slot, src.get(), nullptr, &beyond, FILTER_POINT, 0),
              GFXERR_INVALIDCALL);
    const Rect slotBeyond{10, 10, 17, 12};
    EXPECT_EQ(GfxLoadSurfaceFromSurface(level.get(), nullptr, &slotBeyond, src.get(), nullptr, &from, FILTER_POINT, 0),
              GFXERR_INVALIDCALL);
}

TEST(GfxImageSurfaces, ConvertsBetweenFormatsAndReadsPalettes) {
    Ref<GfxSurface> p8(GfxCreateMemorySurface(2, 1, FMT_P8, POOL_SCRATCH));
    GfxLockedRect locked;
    ASSERT_EQ(p8->LockRect(&locked, nullptr, 0), GFX_OK);
    // Indices in reverse order, so the first pixel must come from the second palette entry.
    static_cast<std::uint8_t*>(locked.bits)[0] = 1;
    static_cast<std::uint8_t*>(locked.bits)[1] = 0;
    p8->UnlockRect();
    const std::uint8_t palette[2][4] = {{10, 20, 30, 255}, {200, 100, 50, 128}};  // red, green, blue, alpha
    Ref<GfxSurface> out(GfxCreateMemorySurface(2, 1, FMT_A4R4G4B4, POOL_SCRATCH));
    EXPECT_EQ(GfxLoadSurfaceFromSurface(out.get(), nullptr, nullptr, p8.get(), nullptr, nullptr, FILTER_NONE, 0),
              GFXERR_INVALIDCALL);  // a palette image needs its palette
    ASSERT_EQ(GfxLoadSurfaceFromSurface(out.get(), nullptr, nullptr, p8.get(), palette, nullptr, FILTER_NONE, 0),
              GFX_OK);
    const auto px = gfxtest::SurfacePixels(out.get());
    // Channels are rounded to the nearest 4-bit step of 17: 200 becomes 0xCC, 100 becomes 0x66, 50
    // becomes 0x33 and alpha 128 becomes 0x88.
    EXPECT_EQ(px[0], 0x88CC6633u);
    // Shows that the rounding is not a cut: 10 goes up to 0x11 and 30 to 0x22, where dropping the
    // low bits would give 0x00 and 0x11.
    EXPECT_EQ(px[1], 0xFF111122u);
    Ref<GfxSurface> dxt(GfxCreateMemorySurface(4, 4, FMT_DXT1, POOL_SCRATCH));
    // Compressed formats can be read but not written, so a DXT1 target is refused.
    EXPECT_EQ(GfxLoadSurfaceFromSurface(dxt.get(), nullptr, nullptr, out.get(), nullptr, nullptr, FILTER_NONE, 0),
              GFXERR_NOTAVAILABLE);
}

TEST(GfxImageSurfaces, FilterTextureFillsTheLowerLevels) {
    // Zero levels give the full chain of three. Only level 0 is filled below, so the colour can
    // reach levels 1 and 2 only through GfxFilterTexture.
    Ref<GfxTexture> t(GfxCreateMemoryTexture(4, 4, 0, 0, FMT_A8R8G8B8, POOL_MANAGED));
    GfxLockedRect locked;
    ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), GFX_OK);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            GfxWritePixel(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch + 4 * x, FMT_A8R8G8B8,
                          0xFF102030u);
        }
    }
    t->UnlockRect(0);
    // GFX_DEFAULT as the source level means level 0. An even colour must survive filtering
    // unchanged, whatever the weights.
    ASSERT_EQ(GfxFilterTexture(t.get(), nullptr, GFX_DEFAULT, FILTER_DEFAULT), GFX_OK);
    EXPECT_EQ(gfxtest::LevelPixels(t.get(), 1)[3], 0xFF102030u);
    EXPECT_EQ(gfxtest::LevelPixels(t.get(), 2)[0], 0xFF102030u);
    // The levels are 0 to 2, so 3 is not a valid source.
    EXPECT_EQ(GfxFilterTexture(t.get(), nullptr, 3, FILTER_DEFAULT), GFXERR_INVALIDCALL);
    EXPECT_EQ(GfxFilterTexture(t.get(), nullptr, 2, FILTER_DEFAULT), GFX_OK);  // nothing below the last
    Ref<GfxTexture> one(GfxCreateMemoryTexture(4, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED));
    // A texture with a single level has nothing to fill, which counts as success.
    EXPECT_EQ(GfxFilterTexture(one.get(), nullptr, 0, FILTER_DEFAULT), GFX_OK);
}

// --- requirements and empty textures ----------------------------------------------

TEST(GfxImageRequirements, SizesLevelsAndFormats) {
    Ref<MemoryDevice> device(MemoryDevice::Create());
    device->m_nMaxTexture = 1024;
    struct SizeCase {
        std::uint32_t in, out;
    };
    // Covers rounding up, sizes that are already powers of two, 3000 held to the device limit of
    // 1024, and 0 and GFX_DEFAULT, which both give 256 as there is no file to take a size from.
    for (const SizeCase c : {SizeCase{600, 1024}, SizeCase{512, 512}, SizeCase{1, 1}, SizeCase{3000, 1024},
                             SizeCase{0, 256}, SizeCase{GFX_DEFAULT, 256}}) {
        std::uint32_t w = c.in, h = 5;
        // The values are adjusted in place, and null is passed for those not of interest. The
        // height of 5 becomes 8 each time, independent of the width.
        ASSERT_EQ(GfxCheckTextureRequirements(device.get(), &w, &h, nullptr, 0, nullptr, POOL_MANAGED), GFX_OK);
        EXPECT_EQ(w, c.out) << c.in;
        EXPECT_EQ(h, 8u);
    }
    struct FormatCase {
        GfxFormat in, out;
    };
    // The six formats the textures support stay as they are. The others become 32-bit: R8G8B8 has
    // no alpha and goes to X8R8G8B8, the rest to A8R8G8B8.
    for (const FormatCase c : {FormatCase{FMT_A8R8G8B8, FMT_A8R8G8B8}, FormatCase{FMT_X8R8G8B8, FMT_X8R8G8B8},
                               FormatCase{FMT_A4R4G4B4, FMT_A4R4G4B4}, FormatCase{FMT_A1R5G5B5, FMT_A1R5G5B5},
                               FormatCase{FMT_X1R5G5B5, FMT_X1R5G5B5}, FormatCase{FMT_R5G6B5, FMT_R5G6B5},
                               FormatCase{FMT_P8, FMT_A8R8G8B8}, FormatCase{FMT_R8G8B8, FMT_X8R8G8B8},
                               FormatCase{FMT_L8, FMT_A8R8G8B8}, FormatCase{FMT_DXT1, FMT_A8R8G8B8},
                               FormatCase{FMT_A8R3G3B2, FMT_A8R8G8B8}, FormatCase{FMT_UNKNOWN, FMT_A8R8G8B8}}) {
        GfxFormat f = c.in;
        ASSERT_EQ(GfxCheckTextureRequirements(device.get(), nullptr, nullptr, nullptr, 0, &f, POOL_MANAGED), GFX_OK);
        EXPECT_EQ(f, c.out) << c.in;
    }
    std::uint32_t w = 16, h = 4, levels = 0;
    GfxCheckTextureRequirements(device.get(), &w, &h, &levels, 0, nullptr, POOL_MANAGED);
    // 16 by 4 halves on its longer side through 16, 8, 4, 2 and 1. Asking for 0 gives this
    // maximum, 9 is cut to it, and 2 is kept.
    EXPECT_EQ(levels, 5u);
    levels = 9;
    GfxCheckTextureRequirements(device.get(), &w, &h, &levels, 0, nullptr, POOL_MANAGED);
    EXPECT_EQ(levels, 5u);
    levels = 2;
    GfxCheckTextureRequirements(device.get(), &w, &h, &levels, 0, nullptr, POOL_MANAGED);
    EXPECT_EQ(levels, 2u);
    EXPECT_EQ(GfxCheckTextureRequirements(nullptr, &w, &h, &levels, 0, nullptr, POOL_MANAGED), GFXERR_INVALIDCALL);
}

TEST(GfxImageRequirements, CreateTextureAdjustsThenAsksTheDevice) {
    Ref<MemoryDevice> device(MemoryDevice::Create());
    Ref<GfxTexture> t;
    ASSERT_EQ(GfxCreateTexture(device.get(), 600, 300, 1, 0, FMT_P8, POOL_MANAGED, t.out()), GFX_OK);
    // A single request, already carrying the adjusted size and format: the device never sees 600,
    // 300 or FMT_P8.
    ASSERT_EQ(device->m_Requests.size(), 1u);
    EXPECT_EQ(device->m_Requests[0].width, 1024u);
    EXPECT_EQ(device->m_Requests[0].height, 512u);
    EXPECT_EQ(device->m_Requests[0].levels, 1u);
    EXPECT_EQ(device->m_Requests[0].format, FMT_A8R8G8B8);
    // The same Ref is filled again; out() releases the first texture before the call.
    ASSERT_EQ(GfxCreateTexture(device.get(), 512, 512, 0, 0, FMT_A4R4G4B4, POOL_MANAGED, t.out()), GFX_OK);
    // From 512 down to 1 there are ten levels.
    EXPECT_EQ(t->GetLevelCount(), 10u);
    // A new texture starts out transparent black.
    for (std::uint32_t p : gfxtest::LevelPixels(t.get(), 0)) ASSERT_EQ(p, 0u);
}

// --- saving -------------------------------------------------------------------------

TEST_F(GfxImageFiles, SavedPngsReadBackTheSamePixels) {
    for (GfxFormat format : {FMT_A8R8G8B8, FMT_R5G6B5, FMT_A4R4G4B4}) {
        SCOPED_TRACE(format);
        Ref<GfxSurface> s(GfxCreateMemorySurface(5, 3, format, POOL_SCRATCH));
        GfxLockedRect locked;
        ASSERT_EQ(s->LockRect(&locked, nullptr, 0), GFX_OK);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                // The formats differ in pixel size, so the column offset comes from
                // GfxBytesPerPixel, and the rows are a pitch apart.
                GfxWritePixel(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch + x * GfxBytesPerPixel(format),
                              format, 0x80000000u | Pattern(x * 20, y * 40));
            }
        }
        s->UnlockRect();
        // Taken from the surface rather than from Pattern, because the 16-bit formats have already
        // rounded the colours. Saving must add no further loss.
        const auto expected = gfxtest::SurfacePixels(s.get());
        // Saving does not create missing folders.
        ASSERT_EQ(GfxSaveSurfaceToPng(s.get(), u"no-folder\\shot.png"), GFXERR_NOTAVAILABLE);
        ASSERT_EQ(GfxSaveSurfaceToPng(s.get(), u"shot.png"), GFX_OK);
        GfxDecodedImage image;
        // Decoded from the bytes directly, without a texture, so neither size rounding nor format
        // conversion for a device comes between. The saved file has 8-bit channels with alpha for
        // all three surface formats.
        ASSERT_EQ(GfxDecodeImage(bvtest::ReadBytes(m_Dir.file("shot.png")), false, &image), GFX_OK);
        EXPECT_EQ(image.info.format, FMT_A8R8G8B8);
        EXPECT_EQ(image.levels[0].pixels, expected);
    }
}

}  // namespace
