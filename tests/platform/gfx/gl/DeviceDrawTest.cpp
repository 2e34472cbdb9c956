// Drawing states of the OpenGL device, read back from the back buffer:
// texel-to-pixel mapping under point filtering, modulated and added colour,
// the alpha test, blend factors, texture-stage operations, sampler filters,
// addressing and mip levels, texture formats and updates, and culling.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/gfx/gl/DeviceTestFixture.h"

using namespace platform;
using namespace gfxdevicetest;

namespace {

/// Distinct opaque colours for the texels of a small texture.
std::uint32_t Texel(std::uint32_t x, std::uint32_t y) { return 0xFF000000u | (x * 60u + 10u) << 16 | (y * 60u + 10u) << 8 | 0x33u; }

}  // namespace

// --- textures ---------------------------------------------------------------

TEST_F(GfxDeviceTest, TexelsLandOnPixelsOneToOneUnderPointFiltering) {
    // Draws a 4 by 4 texture at its own size in two places and compares every pixel with its
    // texel. The texel colours encode their position, for example Texel(1, 2) = 0xFF468233, so a
    // shift by one, a swap of the axes or a flip is noticed.
    ASSERT_NE(Make2D(), nullptr);
    GfxTexture* texture = Texture(4, 4, [](std::uint32_t x, std::uint32_t y, std::uint32_t) { return Texel(x, y); });
    ASSERT_NE(texture, nullptr);
    m_lpDevice->SetTexture(0, texture);
    m_lpDevice->SetSamplerState(0, SAMP_MAGFILTER, TEXF_POINT);
    m_lpDevice->SetSamplerState(0, SAMP_MINFILTER, TEXF_POINT);
    // Clamping keeps a sample that slips just over the edge from wrapping to the opposite side.
    m_lpDevice->SetSamplerState(0, SAMP_ADDRESSU, TADDRESS_CLAMP);
    m_lpDevice->SetSamplerState(0, SAMP_ADDRESSV, TADDRESS_CLAMP);
    const int origins[][2] = {{0, 0}, {101, 57}};
    for (const auto& o : origins) {
        // White as the diffuse colour is neutral under modulation, so the texels should arrive
        // unchanged. The second origin has odd coordinates, away from the corner of the target.
        DrawTriangles(PixelQuad(o[0], o[1], 4, 4, 0xFFFFFFFFu));
    }
    const bvtest::Pixels pixels = Read();
    for (const auto& o : origins) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(pixels.At(o[0] + x, o[1] + y), Texel(x, y)) << "texel " << x << ", " << y;
            }
        }
        // The pixels just past the right and bottom edges, and the one to the left of the second
        // quad, must stay black. Together with the loop this fixes the extent of the quads as well
        // as their contents.
        EXPECT_EQ(Rgb(pixels.At(o[0] + 4, o[1])), 0u);
        EXPECT_EQ(Rgb(pixels.At(o[0], o[1] + 4)), 0u);
    }
    EXPECT_EQ(Rgb(pixels.At(100, 57)), 0u);
    // The stage is emptied before the texture is released, so the device does not keep a released
    // texture bound. The other texture tests end in the same way.
    m_lpDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GfxDeviceTest, LinearFilteringBlendsAndPointFilteringDoesNot) {
    ASSERT_NE(Make2D(), nullptr);
    // Two texels, black and white, stretched over 8 pixels.
    GfxTexture* texture = Texture(2, 1, [](std::uint32_t x, std::uint32_t, std::uint32_t) {
        return x == 0 ? 0xFF000000u : 0xFFFFFFFFu;
    });
    m_lpDevice->SetTexture(0, texture);
    m_lpDevice->SetSamplerState(0, SAMP_ADDRESSU, TADDRESS_CLAMP);
    // The first row uses the filters in force after Make2D, and the expected values need them to
    // act as point filtering. Linear is set only afterwards, for the second row.
    DrawTriangles(PixelQuad(0, 0, 8, 1, 0xFFFFFFFFu));
    m_lpDevice->SetSamplerState(0, SAMP_MAGFILTER, TEXF_LINEAR);
    m_lpDevice->SetSamplerState(0, SAMP_MINFILTER, TEXF_LINEAR);
    DrawTriangles(PixelQuad(0, 1, 8, 1, 0xFFFFFFFFu));
    const bvtest::Pixels pixels = Read();
    // Pixel x samples u = (x + 0.5) / 8, so pixels 0 to 3 fall in the black half and 4 to 7 in the
    // white one.
    const std::uint32_t point[] = {0, 0, 0, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Rgb(pixels.At(x, 0)), point[x]) << x;
    // Linear: clamped ends, a ramp in the middle.
    EXPECT_EQ(Rgb(pixels.At(0, 1)), 0u);
    // Clamping matters here: pixel 0 samples left of the first texel's centre, and with wrapping
    // it would take in some of the white texel from the other end.
    EXPECT_EQ(Rgb(pixels.At(7, 1)), 0xFFFFFFu);
    // Pixel 3 lies 3.5 / 4 - 0.5 = 0.375 of the way from the black centre to the white one, about
    // 96. Pixel 2 lies at 0.125, about 32. The wide bounds leave room for the precision of the
    // filter and still exclude plain black and white.
    const int mid = static_cast<int>(pixels.At(3, 1) & 0xFF);
    EXPECT_GT(mid, 40);
    EXPECT_LT(mid, 215);
    EXPECT_LT(static_cast<int>(pixels.At(2, 1) & 0xFF), mid);
    m_lpDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GfxDeviceTest, LinearFilteringAtTheTexturesOwnScaleSamplesTexelCentres) {
    // An image in the top-left of a larger power-of-two texture, drawn at its
    // size with linear filtering: no pixel takes any of the padding around it.
    ASSERT_NE(Make2D(), nullptr);
    GfxTexture* texture = Texture(8, 8, [](std::uint32_t x, std::uint32_t y, std::uint32_t) {
        return x < 5 && y < 5 ? 0xFFFFFFFFu : 0x00000000u;
    });
    m_lpDevice->SetTexture(0, texture);
    m_lpDevice->SetSamplerState(0, SAMP_MAGFILTER, TEXF_LINEAR);
    m_lpDevice->SetSamplerState(0, SAMP_MINFILTER, TEXF_LINEAR);
    // Five pixels cover five eighths of the texture, so pixel i samples (i + 0.5) / 8, the centre
    // of texel i. There linear filtering gives that texel its full weight. The edges at half
    // pixels are part of this: moved by half a pixel, every sample would lie between two texels.
    DrawTriangles(Quad(99.5f, 199.5f, 104.5f, 204.5f, 0xFFFFFFFFu, 0, 0.0f, 0.0f, 5.0f / 8, 5.0f / 8));
    const bvtest::Pixels pixels = Read();
    // Only pure white is counted. The padding is transparent black, so even a small share of it
    // would darken an edge pixel and lower the count below 25.
    EXPECT_EQ(Count(pixels, 0xFFFFFF), 25);
    m_lpDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GfxDeviceTest, AddressingWrapsMirrorsOrClamps) {
    ASSERT_NE(Make2D(), nullptr);
    const std::uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u};
    GfxTexture* texture = Texture(2, 1, [&](std::uint32_t x, std::uint32_t, std::uint32_t) { return colours[x]; });
    m_lpDevice->SetTexture(0, texture);
    struct Case {
        std::uint32_t mode;
        std::uint32_t expected[6];  // u 0..3 over 6 pixels: texel coordinates 0..5 / 2
    };
    // Pixel x samples u = (x + 0.5) / 2, which gives 0.25, 0.75, 1.25 and so on. At 1.25 wrapping
    // leads back to 0.25, red; mirroring leads to 0.75, green; clamping stays on the last texel,
    // green. At 1.75 wrapping gives green and mirroring red.
    const Case cases[] = {
        {TADDRESS_WRAP, {0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00}},
        {TADDRESS_MIRROR, {0xFF0000, 0x00FF00, 0x00FF00, 0xFF0000, 0xFF0000, 0x00FF00}},
        {TADDRESS_CLAMP, {0xFF0000, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00}},
    };
    int row = 0;
    for (const Case& c : cases) {
        m_lpDevice->SetSamplerState(0, SAMP_ADDRESSU, c.mode);
        // Each mode gets a row one pixel high, from row - 0.5 to row + 0.5, and u runs to 3, so
        // the texture is passed three times.
        DrawTriangles(Quad(-0.5f, row - 0.5f, 5.5f, row + 0.5f, 0xFFFFFFFFu, 0, 0.0f, 0.0f, 3.0f, 1.0f));
        ++row;
    }
    const bvtest::Pixels pixels = Read();
    row = 0;
    for (const Case& c : cases) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(Rgb(pixels.At(x, row)), c.expected[x]) << "mode " << c.mode << " x " << x;
        ++row;
    }
    m_lpDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GfxDeviceTest, MaxMipLevelPicksTheLargestLevelUsed) {
    ASSERT_NE(Make2D(), nullptr);
    const std::uint32_t levelColours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    // The levels are 4, 2 and 1 texels wide, each in a colour of its own, so a pixel's colour
    // tells which level was sampled.
    GfxTexture* texture = Texture(
        4, 4, [&](std::uint32_t, std::uint32_t, std::uint32_t level) { return levelColours[level]; }, 3);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetLevelCount(), 3u);
    m_lpDevice->SetTexture(0, texture);
    // Point selection takes a single level, not a mix of two, which allows exact colours below.
    m_lpDevice->SetSamplerState(0, SAMP_MIPFILTER, TEXF_POINT);
    // Drawn at the texture's own size, the quad would use level 0 by itself. The other two quads
    // have the same size, so a different level there can only come from the limit.
    DrawTriangles(PixelQuad(0, 0, 4, 4, 0xFFFFFFFFu));
    m_lpDevice->SetSamplerState(0, SAMP_MAXMIPLEVEL, 1);
    DrawTriangles(PixelQuad(10, 0, 4, 4, 0xFFFFFFFFu));
    m_lpDevice->SetSamplerState(0, SAMP_MAXMIPLEVEL, 9);  // beyond the chain: its last level
    DrawTriangles(PixelQuad(20, 0, 4, 4, 0xFFFFFFFFu));
    const bvtest::Pixels pixels = Read();
    EXPECT_EQ(Rgb(pixels.At(1, 1)), 0xFF0000u);
    EXPECT_EQ(Rgb(pixels.At(11, 1)), 0x00FF00u);
    EXPECT_EQ(Rgb(pixels.At(21, 1)), 0x0000FFu);
    m_lpDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GfxDeviceTest, SixteenBitAndXTexturesExpandToEightBitsPerChannel) {
    ASSERT_NE(Make2D(), nullptr);
    // Source factor one and destination factor zero write the drawn colour and alpha as they are,
    // without mixing in the cleared target.
    m_lpDevice->SetRenderState(RS_ALPHABLENDENABLE, 1);
    m_lpDevice->SetRenderState(RS_SRCBLEND, BLEND_ONE);
    m_lpDevice->SetRenderState(RS_DESTBLEND, BLEND_ZERO);
    // The back buffer keeps alpha (A8R8G8B8), so the texel's alpha shows too.
    struct Case {
        GfxFormat format;
        std::uint32_t texel;
        std::uint32_t expected;
    };
    // Narrow channels are stretched to the full range. For A4R4G4B4, 0x8F31 has the digits 8, F, 3
    // and 1, which double to 0x88FF3311. A five-bit 1 becomes 255 / 31 = 8.2, hence 0x08 in each
    // channel of 0x0421. Formats without alpha read as opaque, even when the unused bits are zero.
    const Case cases[] = {
        {FMT_A8R8G8B8, 0x80FF4020u, 0x80FF4020u}, {FMT_X8R8G8B8, 0x00FF4020u, 0xFFFF4020u},
        {FMT_A4R4G4B4, 0x8F31u, 0x88FF3311u},     {FMT_A1R5G5B5, 0x7C1Fu, 0x00FF00FFu},
        {FMT_A1R5G5B5, 0x83E0u, 0xFF00FF00u},     {FMT_X1R5G5B5, 0x0421u, 0xFF080808u},
        {FMT_R5G6B5, 0xF81Fu, 0xFFFF00FFu},       {FMT_R5G6B5, 0x07E0u, 0xFF00FF00u},
    };
    int x = 0;
    for (const Case& c : cases) {
        // Each case makes a texture of one texel and draws it on one pixel. The texture is
        // released straight after the draw, before the read-back, so the pixel must not depend on
        // the texture still existing.
        GfxTexture* texture = Texture(1, 1, [&](std::uint32_t, std::uint32_t, std::uint32_t) { return c.texel; }, 1,
                                      c.format);
        ASSERT_NE(texture, nullptr);
        m_lpDevice->SetTexture(0, texture);
        DrawTriangles(PixelQuad(x, 0, 1, 1, 0xFFFFFFFFu));
        m_lpDevice->SetTexture(0, nullptr);
        texture->Release();
        ++x;
    }
    const bvtest::Pixels pixels = Read();
    x = 0;
    for (const Case& c : cases) {
        // Compares all 32 bits, alpha included, unlike the tests that go through Rgb.
        EXPECT_EQ(pixels.At(x, 0), c.expected) << "format " << c.format << " texel " << std::hex << c.texel;
        ++x;
    }
}

// Draws one texture three times, at first untouched, then after a partial write and then after a
// read-only lock, and reads the target once at the end. The first quad has to keep the old
// contents although the texture was changed before the read.
TEST_F(GfxDeviceTest, ChangedLevelsAreUploadedAgain) {
    ASSERT_NE(Make2D(), nullptr);
    GfxTexture* texture = Texture(2, 2, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 0xFFFF0000u; });
    m_lpDevice->SetTexture(0, texture);
    DrawTriangles(PixelQuad(0, 0, 2, 2, 0xFFFFFFFFu));
    // Through a level surface, only part of the level.
    GfxSurface* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), GFX_OK);
    GfxLockedRect locked;
    // Right and bottom are exclusive, so the rectangle is the single texel (1, 1).
    const Rect part{1, 1, 2, 2};
    ASSERT_EQ(level->LockRect(&locked, &part, 0), GFX_OK);
    const std::uint32_t green = 0xFF00FF00u;
    // The locked pointer refers to the first texel of the rectangle, not of the level, so four
    // bytes without an offset hit texel (1, 1).
    std::memcpy(locked.bits, &green, 4);
    level->UnlockRect();
    level->Release();
    DrawTriangles(PixelQuad(10, 0, 2, 2, 0xFFFFFFFFu));
    // A read-only lock changes nothing.
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, LOCK_READONLY), GFX_OK);
    texture->UnlockRect(0);
    DrawTriangles(PixelQuad(20, 0, 2, 2, 0xFFFFFFFFu));
    const bvtest::Pixels pixels = Read();
    EXPECT_EQ(Rgb(pixels.At(1, 1)), 0xFF0000u);
    // Texel (0, 0) lay outside the locked rectangle and has to stay red in the same quad in which
    // (1, 1) has turned green.
    EXPECT_EQ(Rgb(pixels.At(10, 0)), 0xFF0000u);
    EXPECT_EQ(Rgb(pixels.At(11, 1)), 0x00FF00u);
    EXPECT_EQ(Rgb(pixels.At(21, 1)), 0x00FF00u);
    m_lpDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GfxDeviceTest, BlockCompressedTexturesAreDrawn) {
    ASSERT_NE(Make2D(), nullptr);
    GfxTexture* texture = nullptr;
    ASSERT_EQ(m_lpDevice->CreateTexture(4, 4, 1, 0, FMT_DXT1, POOL_MANAGED, &texture), GFX_OK);
    GfxLockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), GFX_OK);
    // One block: colour 0 pure red (0xF800), colour 1 pure blue, every index 0.
    const std::uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    // A 4 by 4 level is exactly one block of 8 bytes, so the copy fills it without regard to the
    // pitch.
    std::memcpy(locked.bits, block, sizeof(block));
    texture->UnlockRect(0);
    m_lpDevice->SetTexture(0, texture);
    DrawTriangles(PixelQuad(0, 0, 4, 4, 0xFFFFFFFFu));
    const bvtest::Pixels pixels = Read();
    // All 16 pixels are red, exactly, because the block refers to its first colour throughout and
    // nothing is interpolated.
    EXPECT_EQ(Count(pixels, 0xFF0000), 16);
    m_lpDevice->SetTexture(0, nullptr);
    texture->Release();
}

// Releases the device while a texture that has been drawn is still bound to it, and then goes on
// using the texture.
TEST_F(GfxDeviceTest, TexturesOutliveTheirDeviceSafely) {
    ASSERT_NE(Make2D(), nullptr);
    GfxTexture* texture = Texture(2, 2, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 0xFFFFFFFFu; });
    m_lpDevice->SetTexture(0, texture);
    DrawTriangles(PixelQuad(0, 0, 2, 2, 0xFFFFFFFFu));
    m_lpDevice->Release();
    // The pointer is cleared so that nothing in the fixture reaches the released device. Make2D
    // below creates the second one.
    m_lpDevice = nullptr;
    // Still a memory texture: it locks, and its GL name went with the context.
    GfxLockedRect locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), GFX_OK);
    texture->UnlockRect(0);
    // Another device does not take it.
    ASSERT_NE(Make2D(), nullptr);
    // The texture belongs to the first device, so the second must refuse it and not draw with a GL
    // name from another context.
    EXPECT_EQ(m_lpDevice->SetTexture(0, texture), GFXERR_INVALIDCALL);
    texture->Release();
}

TEST_F(GfxDeviceTest, TextureCreationRules) {
    ASSERT_NE(Make(Parameters(320, 240)), nullptr);
    GfxTexture* texture = nullptr;
    // These calls all have to fail: a width of zero, a palette format, a width above the device's
    // limit, and nine levels where a 4 by 4 texture has only three (4, 2, 1). The null check after
    // them shows that no failed call wrote a texture to the output.
    EXPECT_EQ(m_lpDevice->CreateTexture(0, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), GFXERR_INVALIDCALL);
    EXPECT_EQ(m_lpDevice->CreateTexture(4, 4, 1, 0, FMT_P8, POOL_MANAGED, &texture), GFXERR_INVALIDCALL);
    EXPECT_EQ(m_lpDevice->CreateTexture(m_lpDevice->MaxTextureSize() * 2, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED,
                                        &texture),
              GFXERR_INVALIDCALL);
    EXPECT_EQ(m_lpDevice->CreateTexture(4, 4, 9, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), GFXERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
    // Any size is taken, and levels 0 make the whole chain.
    ASSERT_EQ(m_lpDevice->CreateTexture(5, 3, 0, 0, FMT_R5G6B5, POOL_MANAGED, &texture), GFX_OK);
    // Each level halves the size, rounding down but not below 1: 5 by 3, then 2 by 1, then 1 by 1.
    // That makes three levels and explains the size of level 1 below.
    EXPECT_EQ(texture->GetLevelCount(), 3u);
    GfxSurfaceDesc desc;
    ASSERT_EQ(texture->GetLevelDesc(1, &desc), GFX_OK);
    EXPECT_EQ(desc.width, 2u);
    EXPECT_EQ(desc.height, 1u);
    EXPECT_EQ(desc.format, FMT_R5G6B5);
    texture->Release();

    // Made by the library without any device, so the device does not accept it, just like a
    // texture of another device.
    GfxTexture* foreign = GfxCreateMemoryTexture(4, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED);
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(m_lpDevice->SetTexture(0, foreign), GFXERR_INVALIDCALL);
    foreign->Release();

    GfxSurface* surface = nullptr;
    ASSERT_EQ(m_lpDevice->CreateOffscreenPlainSurface(8, 8, FMT_A8R8G8B8, POOL_SYSTEMMEM, &surface), GFX_OK);
    ASSERT_EQ(surface->GetDesc(&desc), GFX_OK);
    EXPECT_EQ(desc.width, 8u);
    surface->Release();
}

// --- colour -----------------------------------------------------------------

TEST_F(GfxDeviceTest, DiffuseColourModulatesTheTexture) {
    ASSERT_NE(Make2D(), nullptr);
    GfxTexture* texture = Texture(1, 1, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 0xFF808080u; });
    m_lpDevice->SetTexture(0, texture);
    m_lpDevice->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    DrawTriangles(PixelQuad(0, 0, 4, 4, 0xFF8040FFu));
    // Per channel in bytes: 128 * 128 / 255 = 64, 128 * 64 / 255 = 32 and 128 * 255 / 255 = 128,
    // that is 0x402080. Three different diffuse channels would also reveal channels in the wrong
    // order.
    const std::uint32_t p = Read().At(1, 1);
    EXPECT_TRUE(bvtest::ColorsNear(p, 0xFF402080u, 1)) << std::hex << p;
    m_lpDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GfxDeviceTest, AddedColourIsSummedAfterTexturingWhenSpecularIsOn) {
    ASSERT_NE(Make2D(), nullptr);
    GfxTexture* texture = Texture(1, 1, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 0xFF404040u; });
    m_lpDevice->SetTexture(0, texture);
    m_lpDevice->SetRenderState(RS_SPECULARENABLE, 1);
    // The last argument is the added colour. 0x404040 + 0x102030 gives 0x506070, with the white
    // diffuse colour leaving the texel as it is.
    DrawTriangles(PixelQuad(0, 0, 2, 2, 0xFFFFFFFFu, 0x00102030u));
    DrawTriangles(PixelQuad(10, 0, 2, 2, 0xFFFFFFFFu, 0x00FFFFFFu));  // saturates
    // The state is read when a draw is made, so it can be switched between quads that are all
    // checked in one read at the end.
    m_lpDevice->SetRenderState(RS_SPECULARENABLE, 0);
    DrawTriangles(PixelQuad(20, 0, 2, 2, 0xFFFFFFFFu, 0x00FFFFFFu));  // ignored
    // The added colour does not follow the diffuse colour's modulation.
    m_lpDevice->SetRenderState(RS_SPECULARENABLE, 1);
    // The black diffuse colour turns the texel to black, so what remains is the added red alone.
    // Added before the modulation, it would have vanished too.
    DrawTriangles(PixelQuad(30, 0, 2, 2, 0xFF000000u, 0x00200000u));
    const bvtest::Pixels pixels = Read();
    EXPECT_TRUE(bvtest::ColorsNear(pixels.At(0, 0), 0xFF506070u, 1)) << std::hex << pixels.At(0, 0);
    EXPECT_EQ(Rgb(pixels.At(10, 0)), 0xFFFFFFu);
    EXPECT_TRUE(bvtest::ColorsNear(pixels.At(20, 0), 0xFF404040u, 1)) << std::hex << pixels.At(20, 0);
    EXPECT_TRUE(bvtest::ColorsNear(pixels.At(30, 0), 0xFF200000u, 1)) << std::hex << pixels.At(30, 0);
    m_lpDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GfxDeviceTest, AlphaTestCompareAgainstTheReferenceInBytes) {
    ASSERT_NE(Make2D(), nullptr);
    m_lpDevice->SetRenderState(RS_ALPHATESTENABLE, 1);
    // The reference is a byte from 0 to 255. The alphas 7, 8 and 9 lie just below, on and just
    // above it, so each of the eight functions gives a pattern of its own.
    m_lpDevice->SetRenderState(RS_ALPHAREF, 8);
    GfxTexture* texture = Texture(1, 1, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 0xFFFFFFFFu; });
    m_lpDevice->SetTexture(0, texture);
    // The texel is opaque: the alpha comes from the diffuse colour.
    m_lpDevice->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    m_lpDevice->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    struct Case {
        GfxCmpFunc func;
        bool passes[3];  // alpha 7, 8, 9
    };
    const Case cases[] = {{CMP_GREATEREQUAL, {false, true, true}}, {CMP_GREATER, {false, false, true}},
                          {CMP_LESS, {true, false, false}},        {CMP_LESSEQUAL, {true, true, false}},
                          {CMP_EQUAL, {false, true, false}},       {CMP_NOTEQUAL, {true, false, true}},
                          {CMP_NEVER, {false, false, false}},      {CMP_ALWAYS, {true, true, true}}};
    int row = 0;
    for (const Case& c : cases) {
        m_lpDevice->SetRenderState(RS_ALPHAFUNC, c.func);
        for (int a = 0; a < 3; ++a) {
            const std::uint32_t alpha = 7u + static_cast<std::uint32_t>(a);
            // Colour is white in all cases and a rejected pixel keeps the black of the target, so
            // only the alpha decides what is seen. The quads are 2 by 2, one column for each alpha
            // and one row for each function.
            DrawTriangles(PixelQuad(a * 2, row * 2, 2, 2, alpha << 24 | 0xFFFFFFu));
        }
        ++row;
    }
    const bvtest::Pixels pixels = Read();
    row = 0;
    for (const Case& c : cases) {
        for (int a = 0; a < 3; ++a) {
            // The row for equality is the strictest: alpha 8 must come through the multiplication
            // by an opaque texel without any drift, or the comparison with the reference fails.
            EXPECT_EQ(Rgb(pixels.At(a * 2, row * 2)), c.passes[a] ? 0xFFFFFFu : 0u)
                << "func " << c.func << " alpha " << 7 + a;
        }
        ++row;
    }
    m_lpDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GfxDeviceTest, TextureAlphaSevenIsDroppedAndEightKept) {
    // The 2D mode's own states: alpha from the texture times the diffuse alpha, reference 8.
    ASSERT_NE(Make2D(), nullptr);
    m_lpDevice->SetRenderState(RS_ALPHATESTENABLE, 1);
    m_lpDevice->SetRenderState(RS_ALPHAREF, 8);
    m_lpDevice->SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
    m_lpDevice->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    m_lpDevice->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    m_lpDevice->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    // Here the alpha varies in the texture and the diffuse colour is opaque, the reverse of the
    // test before. Two texels on two pixels put the values on both sides of the limit next to each
    // other.
    GfxTexture* texture = Texture(2, 1, [](std::uint32_t x, std::uint32_t, std::uint32_t) {
        return (x == 0 ? 7u : 8u) << 24 | 0xFFFFFFu;
    });
    m_lpDevice->SetTexture(0, texture);
    DrawTriangles(PixelQuad(0, 0, 2, 1, 0xFFFFFFFFu));
    const bvtest::Pixels pixels = Read();
    EXPECT_EQ(Rgb(pixels.At(0, 0)), 0u);
    EXPECT_EQ(Rgb(pixels.At(1, 0)), 0xFFFFFFu);
    m_lpDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GfxDeviceTest, BlendFactors) {
    struct Case {
        const char* name;
        GfxBlend src, dest;
        std::uint32_t source, target, expected;
    };
    // With alpha 0x80, black over white leaves 1 - 128 / 255 of the white, 0x7F. The saturating
    // factor is the smaller of the source alpha and one minus the target alpha: 0x40 against 0xFF
    // gives 0x40, and 0xFF against 0x3F gives 0x3F. The rows with both source alphas are drawn
    // over black, so they show only the source's half of the factor pair.
    const Case cases[] = {
        {"alpha over black", BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0x80FF0000u, 0xFF000000u, 0xFF800000u},
        {"alpha over white", BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0x80000000u, 0xFFFFFFFFu, 0xFF7F7F7Fu},
        {"additive", BLEND_ONE, BLEND_ONE, 0xFF404040u, 0xFF102030u, 0xFF506070u},
        {"additive saturates", BLEND_ONE, BLEND_ONE, 0xFFC0C0C0u, 0xFF808080u, 0xFFFFFFFFu},
        {"multiply", BLEND_ZERO, BLEND_SRCCOLOR, 0xFF808080u, 0xFFFF8040u, 0xFF804020u},
        {"dest colour", BLEND_DESTCOLOR, BLEND_ZERO, 0xFF808080u, 0xFFFF8040u, 0xFF804020u},
        {"inverse source colour", BLEND_ZERO, BLEND_INVSRCCOLOR, 0xFFFF0000u, 0xFFFFFFFFu, 0xFF00FFFFu},
        {"inverse dest colour", BLEND_INVDESTCOLOR, BLEND_ZERO, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FFFFu},
        {"both source alpha", BLEND_BOTHSRCALPHA, BLEND_ZERO, 0x40FFFFFFu, 0xFF000000u, 0xFF404040u},
        {"both inverse source alpha", BLEND_BOTHINVSRCALPHA, BLEND_ONE, 0x40FFFFFFu, 0xFF000000u, 0xFFBFBFBFu},
        {"dest alpha", BLEND_DESTALPHA, BLEND_ZERO, 0xFFFFFFFFu, 0x40000000u, 0x40404040u},
        {"inverse dest alpha", BLEND_INVDESTALPHA, BLEND_ZERO, 0xFFFFFFFFu, 0x40000000u, 0xFFBFBFBFu},
        {"source alpha saturate", BLEND_SRCALPHASAT, BLEND_ZERO, 0x40FFFFFFu, 0x00000000u, 0x00404040u},
        {"saturated by the target", BLEND_SRCALPHASAT, BLEND_ZERO, 0xFFFFFFFFu, 0xC0000000u, 0x003F3F3Fu},
    };
    ASSERT_NE(Make2D(), nullptr);
    m_lpDevice->SetRenderState(RS_ALPHABLENDENABLE, 1);
    // No texture: colour and alpha come from the diffuse colour.
    m_lpDevice->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    m_lpDevice->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    m_lpDevice->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    m_lpDevice->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    int x = 0;
    for (const Case& c : cases) {
        const Rect cell{x, 0, x + 2, 2};
        // Clears only this case's cell to its target colour, alpha included, which the factors
        // based on the target's alpha read. Right and bottom are exclusive, so neighbouring cells
        // touch without overlapping.
        m_lpDevice->Clear(1, &cell, CLEAR_TARGET, c.target, 1.0f, 0);
        m_lpDevice->SetRenderState(RS_SRCBLEND, c.src);
        m_lpDevice->SetRenderState(RS_DESTBLEND, c.dest);
        DrawTriangles(PixelQuad(x, 0, 2, 2, c.source));
        x += 2;
    }
    const bvtest::Pixels pixels = Read();
    x = 0;
    for (const Case& c : cases) {
        const std::uint32_t p = pixels.At(x, 0);
        // Only the colour is compared, so the alpha bytes in the expected values have no effect on
        // the result.
        EXPECT_TRUE(bvtest::ColorsNear(Rgb(p), Rgb(c.expected), 1)) << c.name << ": " << std::hex << p;
        x += 2;
    }
}

TEST_F(GfxDeviceTest, TextureStageOperations) {
    ASSERT_NE(Make2D(), nullptr);
    GfxTexture* texture = Texture(1, 1, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 0x80204060u; });
    // The factor is pure blue, so its part in a result is easy to recognise.
    m_lpDevice->SetRenderState(RS_TEXTUREFACTOR, 0xFF0000FFu);
    m_lpDevice->SetRenderState(RS_ALPHABLENDENABLE, 1);
    // Writes the result of the stages with its alpha, which the comparison at the end includes.
    m_lpDevice->SetRenderState(RS_SRCBLEND, BLEND_ONE);
    m_lpDevice->SetRenderState(RS_DESTBLEND, BLEND_ZERO);
    struct Case {
        const char* name;
        std::uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        std::uint32_t stage1Op, stage1Arg1, stage1Arg2;
        std::uint32_t expected;
    };
    // Grey 0x80 halves under modulation: 0x204060 becomes 0x102030, and doubling brings it back to
    // 0x204060. Adding it gives 0xA0C0E0. In the case where stage 1 adds the factor, 0x60 + 0xFF
    // saturates to 0xFF.
    const std::uint32_t diffuse = 0xFF808080u;
    const Case cases[] = {
        {"select texture", TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE,
         0, 0, 0x80204060u},
        {"select diffuse", TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE,
         0, 0, 0xFF808080u},
        {"modulate", TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE, 0, 0,
         0x80102030u},
        {"add", TOP_ADD, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE, 0, 0,
         0x80A0C0E0u},
        {"modulate 2x", TOP_MODULATE2X, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE,
         0, 0, 0x80204060u},
        {"texture factor", TOP_SELECTARG1, TA_TFACTOR, TA_DIFFUSE, TOP_SELECTARG1, TA_TFACTOR, TA_DIFFUSE,
         TOP_DISABLE, 0, 0, 0xFF0000FFu},
        {"stage 0 disabled gives diffuse", TOP_DISABLE, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE, TA_TEXTURE, TA_DIFFUSE,
         TOP_MODULATE, TA_TFACTOR, TA_CURRENT, 0xFF808080u},
        {"stage 1 adds the factor", TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE,
         TOP_ADD, TA_TFACTOR, TA_CURRENT, 0x802040FFu},
        {"stage 1 without a texture passes on", TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE,
         TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_CURRENT, 0x80102030u},
    };
    // Only stage 0 gets a texture. The last case needs this: its stage 1 asks for a texture that
    // is not there, and the result of stage 0 must pass through unchanged.
    m_lpDevice->SetTexture(0, texture);
    int x = 0;
    for (const Case& c : cases) {
        // Each case sets all the arguments and operations again, so none depends on what the one
        // before it left behind. A disabled stage ends the chain, which is why stage 1 does not
        // count when stage 0 is off.
        m_lpDevice->SetTextureStageState(0, TSS_COLOROP, c.colorOp);
        m_lpDevice->SetTextureStageState(0, TSS_COLORARG1, c.colorArg1);
        m_lpDevice->SetTextureStageState(0, TSS_COLORARG2, c.colorArg2);
        m_lpDevice->SetTextureStageState(0, TSS_ALPHAOP, c.alphaOp);
        m_lpDevice->SetTextureStageState(0, TSS_ALPHAARG1, c.alphaArg1);
        m_lpDevice->SetTextureStageState(0, TSS_ALPHAARG2, c.alphaArg2);
        m_lpDevice->SetTextureStageState(1, TSS_COLOROP, c.stage1Op);
        m_lpDevice->SetTextureStageState(1, TSS_COLORARG1, c.stage1Arg1);
        m_lpDevice->SetTextureStageState(1, TSS_COLORARG2, c.stage1Arg2);
        // Stage 1 leaves the alpha alone, so the alpha expected is the one from stage 0, also
        // where stage 1 changes the colour.
        m_lpDevice->SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);
        DrawTriangles(PixelQuad(x, 0, 2, 2, diffuse));
        x += 2;
    }
    const bvtest::Pixels pixels = Read();
    x = 0;
    for (const Case& c : cases) {
        EXPECT_TRUE(bvtest::ColorsNear(pixels.At(x, 0), c.expected, 1)) << c.name << ": " << std::hex << pixels.At(x, 0);
        x += 2;
    }
    m_lpDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GfxDeviceTest, CullModesFollowTheScreenWinding) {
    ASSERT_NE(Make2D(), nullptr);
    // Clockwise on the screen (y down): top-left, top-right, bottom-left.
    const TLVertex clockwise[] = {{0.0f, 0.0f, 0, 1, 0xFFFFFFFFu, 0, 0, 0},
                                  {20.0f, 0.0f, 0, 1, 0xFFFFFFFFu, 0, 0, 0},
                                  {0.0f, 20.0f, 0, 1, 0xFFFFFFFFu, 0, 0, 0}};
    struct Case {
        GfxCull mode;
        bool clockwiseDrawn, counterDrawn;
    };
    // The mode names the winding that is dropped: CULL_CCW keeps the clockwise triangle, CULL_CW
    // the other one.
    const Case cases[] = {{CULL_NONE, true, true}, {CULL_CCW, true, false}, {CULL_CW, false, true}};
    int row = 0;
    for (const Case& c : cases) {
        m_lpDevice->SetRenderState(RS_CULLMODE, c.mode);
        TLVertex cw[3];
        TLVertex ccw[3];
        for (int i = 0; i < 3; ++i) {
            cw[i] = clockwise[i];
            // The triangles are 20 pixels high and the rows 30 apart, so the modes do not overlap.
            // The mirrored winding stands 40 pixels to the right for the same reason.
            cw[i].y += static_cast<float>(row * 30);
            ccw[i] = cw[i];
            ccw[i].x += 40.0f;
        }
        // Swapping two corners reverses the winding but covers the same area, so a difference
        // between the two triangles comes from culling alone.
        std::swap(ccw[1], ccw[2]);
        m_lpDevice->DrawPrimitiveUP(PT_TRIANGLELIST, 1, cw, sizeof(TLVertex));
        m_lpDevice->DrawPrimitiveUP(PT_TRIANGLELIST, 1, ccw, sizeof(TLVertex));
        ++row;
    }
    const bvtest::Pixels pixels = Read();
    row = 0;
    for (const Case& c : cases) {
        // The point (3, 3) from the right-angled corner lies well inside the triangle, since 3 + 3
        // is below 20. It is away from the edges, where coverage would depend on rounding.
        EXPECT_EQ(Rgb(pixels.At(3, row * 30 + 3)), c.clockwiseDrawn ? 0xFFFFFFu : 0u) << "mode " << c.mode;
        EXPECT_EQ(Rgb(pixels.At(43, row * 30 + 3)), c.counterDrawn ? 0xFFFFFFu : 0u) << "mode " << c.mode;
        ++row;
    }
}
