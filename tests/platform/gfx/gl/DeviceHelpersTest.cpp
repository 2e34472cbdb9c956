// The device's helpers without a device: pixel formats expanded to RGBA8
// for upload, vertex layouts of flexible vertex formats and declarations,
// vertex counts of primitive types, the aspect fit of the presented picture,
// and the documented state defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gfx/StateBlock.h"
#include "platform/gfx/VertexLayout.h"
#include "platform/gfx/gl/BackBuffer.h"
#include "platform/gfx/gl/Texture.h"

using namespace platform;

// Each row of the table is converted alone, as a picture of one pixel, so a mistake in one
// format's shifts or widening shows up under that format and channel only.
TEST(GfxDeviceHelpersTest, FormatsExpandToRgbaBytes) {
    struct Case {
        GfxFormat format;
        std::vector<std::uint8_t> pixel;
        std::uint8_t rgba[4];
    };
    // Source bytes are in memory order, low byte first, so {0x31, 0x8F} is the word 0x8F31: alpha
    // 8, red F, green 3, blue 1. Narrow channels widen by repeating their top bits, which keeps
    // full scale at 0xFF: nibble 3 gives 0x33, a five-bit 1 gives 0x08, a six-bit 1 gives 0x04.
    // Formats without alpha come out as 0xFF, even where the unused byte is 0x00, and FMT_A8
    // yields black with its alpha.
    const Case cases[] = {
        {FMT_A8R8G8B8, {0x30, 0x20, 0x10, 0x80}, {0x10, 0x20, 0x30, 0x80}},
        {FMT_X8R8G8B8, {0x30, 0x20, 0x10, 0x00}, {0x10, 0x20, 0x30, 0xFF}},
        {FMT_R8G8B8, {0x30, 0x20, 0x10}, {0x10, 0x20, 0x30, 0xFF}},
        {FMT_A4R4G4B4, {0x31, 0x8F}, {0xFF, 0x33, 0x11, 0x88}},
        {FMT_X4R4G4B4, {0x31, 0x0F}, {0xFF, 0x33, 0x11, 0xFF}},
        {FMT_A1R5G5B5, {0x1F, 0x7C}, {0xFF, 0x00, 0xFF, 0x00}},
        {FMT_A1R5G5B5, {0xE0, 0x83}, {0x00, 0xFF, 0x00, 0xFF}},
        {FMT_X1R5G5B5, {0x21, 0x04}, {0x08, 0x08, 0x08, 0xFF}},
        {FMT_X1R5G5B5, {0xFF, 0x7F}, {0xFF, 0xFF, 0xFF, 0xFF}},
        {FMT_R5G6B5, {0x1F, 0xF8}, {0xFF, 0x00, 0xFF, 0xFF}},
        {FMT_R5G6B5, {0xE0, 0x07}, {0x00, 0xFF, 0x00, 0xFF}},
        {FMT_R5G6B5, {0x20, 0x08}, {0x08, 0x04, 0x00, 0xFF}},
        {FMT_A8, {0x42}, {0, 0, 0, 0x42}},
        {FMT_L8, {0x42}, {0x42, 0x42, 0x42, 0xFF}},
        {FMT_A8L8, {0x42, 0x90}, {0x42, 0x42, 0x42, 0x90}},
        {FMT_A8R3G3B2, {0xE3, 0x7F}, {0xFF, 0x00, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out;
        // The pitch of 4 is longer than several of the source vectors, so the conversion may read
        // only the pixel's own bytes and not a whole pitch.
        GfxGLTexture::ConvertToRgba(c.format, c.pixel.data(), 4, 1, 1, out);
        // This has to be an ASSERT, because the loop below indexes four bytes of the output.
        ASSERT_EQ(out.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(out[i], c.rgba[i]) << "format " << c.format << " channel " << i;
        }
    }
}

// The filler 0xAA bytes would decode to a colour that is not expected, so stepping by the 4 bytes
// of pixels in a row instead of the pitch of 8 fails at the third pixel.
TEST(GfxDeviceHelpersTest, ConversionFollowsThePitchAndPacksRows) {
    // Two rows of two R5G6B5 pixels, rows 8 bytes apart (padding between).
    const std::uint8_t bits[16] = {0x00, 0xF8, 0xE0, 0x07, 0xAA, 0xAA, 0xAA, 0xAA,
                                   0x1F, 0x00, 0xFF, 0xFF, 0xAA, 0xAA, 0xAA, 0xAA};
    std::vector<std::uint8_t> out;
    GfxGLTexture::ConvertToRgba(FMT_R5G6B5, bits, 8, 2, 2, out);
    // The words are 0xF800, 0x07E0, 0x001F and 0xFFFF: red and green, then blue and white. The
    // output holds 2 x 2 x 4 = 16 bytes with no padding carried over.
    const std::vector<std::uint8_t> expected = {0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF,
                                                0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(out, expected);
}

TEST(GfxDeviceHelpersTest, DeviceTextureFormats) {
    EXPECT_TRUE(GfxGLTexture::IsDeviceFormat(FMT_A8R8G8B8));
    EXPECT_TRUE(GfxGLTexture::IsDeviceFormat(FMT_DXT5));
    EXPECT_FALSE(GfxGLTexture::IsDeviceFormat(FMT_P8));
    EXPECT_FALSE(GfxGLTexture::IsDeviceFormat(FMT_UNKNOWN));
}

// An offset of -1 means the vertex lacks that part; the other offsets are bytes from the start of
// the vertex.
TEST(GfxDeviceHelpersTest, LayoutsOfTheEngineVertexFormats) {
    struct Case {
        std::uint32_t fvf;
        bool pretransformed;
        std::uint32_t size;
        std::int32_t normal, diffuse, specular, texcoord;
    };
    // Sizes add up in a fixed order: position (12 bytes, or 16 when pre-transformed), normal 12,
    // point size 4, diffuse 4, specular 4, then texture coordinates. So 0x1C4 is 16 + 4 + 4 + 8 =
    // 32 with diffuse at 16, specular at 20 and the pair at 24, and 0x1D2 is 12 + 12 + 4 + 4 + 8 =
    // 40. Skipped parts still take up room: the point size moves diffuse from 16 to 20.
    const Case cases[] = {
        {0x1C4, true, 32, -1, 16, 20, 24},   // the 2D quad
        {0x144, true, 28, -1, 16, -1, 20},   // 2D particles
        {0x142, false, 24, -1, 12, -1, 16},  // 3D particles
        {0x1D2, false, 40, 12, 24, 28, 32},  // the 3D mode's format
        {0x002, false, 12, -1, -1, -1, -1},
        {0x004 | 0x020 | 0x040, true, 24, -1, 20, -1, -1},  // point size skipped
        {0x202, false, 28, -1, -1, -1, 12},                 // two texture pairs
        {0x10102, false, 24, -1, -1, -1, 12},               // a pair of three floats
    };
    for (const Case& c : cases) {
        const GfxGLVertexLayout layout = GfxGLVertexLayout::FromFvf(c.fvf);
        EXPECT_TRUE(layout.valid) << std::hex << c.fvf;
        EXPECT_EQ(layout.pretransformed, c.pretransformed) << std::hex << c.fvf;
        EXPECT_EQ(layout.size, c.size) << std::hex << c.fvf;
        EXPECT_EQ(layout.position, 0);
        EXPECT_EQ(layout.normal, c.normal) << std::hex << c.fvf;
        EXPECT_EQ(layout.diffuse, c.diffuse) << std::hex << c.fvf;
        EXPECT_EQ(layout.specular, c.specular) << std::hex << c.fvf;
        EXPECT_EQ(layout.texcoord, c.texcoord) << std::hex << c.fvf;
    }
    EXPECT_FALSE(GfxGLVertexLayout::FromFvf(0).valid);           // no position
    EXPECT_FALSE(GfxGLVertexLayout::FromFvf(0x006).valid);       // blend weights
    // A colour alone is no layout: without position bits the format is invalid, whatever else it
    // holds.
    EXPECT_FALSE(GfxGLVertexLayout::FromFvf(0x040).valid);
}

TEST(GfxDeviceHelpersTest, LayoutOfADeclaration) {
    // The renderer's declaration: pre-transformed float4 position, two texture pairs.
    const std::vector<GfxVertexElement> elements = {{0, 0, DECLTYPE_FLOAT4, 0, DECLUSAGE_POSITIONT, 0},
                                                    {0, 16, DECLTYPE_FLOAT2, 0, DECLUSAGE_TEXCOORD, 0},
                                                    {0, 24, DECLTYPE_FLOAT2, 0, DECLUSAGE_TEXCOORD, 1},
                                                    GFX_DECL_END,
                                                    {0, 40, DECLTYPE_COLOR, 0, DECLUSAGE_COLOR, 0}};
    // Reading stops at the end element, so the colour at offset 40 adds neither a diffuse offset
    // nor any size. The size is where the last element before it ends, 24 + 8 = 32.
    const GfxGLVertexLayout layout = GfxGLVertexLayout::FromElements(elements);
    EXPECT_TRUE(layout.valid);
    EXPECT_TRUE(layout.pretransformed);
    EXPECT_EQ(layout.size, 32u);
    // Two elements carry texture coordinates; the offset kept is that of usage index 0, not the 24
    // of index 1.
    EXPECT_EQ(layout.texcoord, 16);
    EXPECT_EQ(layout.diffuse, -1);  // after the end element
    // A declaration needs a position just as a vertex format does.
    const std::vector<GfxVertexElement> none = {{0, 0, DECLTYPE_FLOAT2, 0, DECLUSAGE_TEXCOORD, 0}};
    EXPECT_FALSE(GfxGLVertexLayout::FromElements(none).valid);
}

TEST(GfxDeviceHelpersTest, VertexCountsOfPrimitiveTypes) {
    EXPECT_EQ(GfxGLVertexLayout::VertexCount(PT_POINTLIST, 5), 5u);
    EXPECT_EQ(GfxGLVertexLayout::VertexCount(PT_LINELIST, 5), 10u);
    EXPECT_EQ(GfxGLVertexLayout::VertexCount(PT_LINESTRIP, 5), 6u);
    EXPECT_EQ(GfxGLVertexLayout::VertexCount(PT_TRIANGLELIST, 5), 15u);
    EXPECT_EQ(GfxGLVertexLayout::VertexCount(PT_TRIANGLESTRIP, 5), 7u);
    EXPECT_EQ(GfxGLVertexLayout::VertexCount(PT_TRIANGLEFAN, 5), 7u);
    // Zero primitives must give zero and not the 2 of the plain n + 2 rule.
    EXPECT_EQ(GfxGLVertexLayout::VertexCount(PT_TRIANGLEFAN, 0), 0u);
    EXPECT_EQ(GfxGLVertexLayout::VertexCount(static_cast<GfxPrimitiveType>(0), 5), 0u);
    // The product needs 64 bits; in 32 bits it would wrap to 0xFFFFFFFD and pass for a smaller
    // count.
    EXPECT_EQ(GfxGLVertexLayout::VertexCount(PT_TRIANGLELIST, 0xFFFFFFFFu), 3ull * 0xFFFFFFFFu);
}

TEST(GfxDeviceHelpersTest, PictureFitsUniformlyAndCentred) {
    struct Case {
        std::uint32_t width, height;
        int outerWidth, outerHeight;
        int x, y, w, h;
    };
    // The smaller of the two ratios scales both sides, and the room left over is split evenly. For
    // 1280 x 800 in 1024 x 768 the ratios are 0.8 and 0.96, so the picture is 1024 x 640 and y is
    // (768 - 640) / 2 = 64. An outer area of 0 x 0 gives back the picture's own size at the
    // origin.
    const Case cases[] = {
        {1024, 768, 1024, 768, 0, 0, 1024, 768},     {1280, 800, 1024, 768, 0, 64, 1024, 640},
        {800, 600, 1920, 1080, 240, 0, 1440, 1080}, {1024, 768, 1280, 1024, 0, 32, 1280, 960},
        {1280, 768, 1920, 1080, 60, 0, 1800, 1080},  {640, 480, 0, 0, 0, 0, 640, 480},
    };
    for (const Case& c : cases) {
        const GfxGLFit fit = GfxGLFit::Compute(c.width, c.height, c.outerWidth, c.outerHeight);
        EXPECT_EQ(fit.x, c.x) << c.width << "x" << c.height << " in " << c.outerWidth << "x" << c.outerHeight;
        EXPECT_EQ(fit.y, c.y) << c.width << "x" << c.height << " in " << c.outerWidth << "x" << c.outerHeight;
        EXPECT_EQ(fit.width, c.w) << c.width << "x" << c.height << " in " << c.outerWidth << "x" << c.outerHeight;
        EXPECT_EQ(fit.height, c.h) << c.width << "x" << c.height << " in " << c.outerWidth << "x" << c.outerHeight;
    }
}

TEST(GfxDeviceHelpersTest, StateDefaults) {
    const GfxGLStateBlock states(false);
    EXPECT_EQ(states.RenderState(RS_ZENABLE), 0u);
    // The constructor's flag decides the default of RS_ZENABLE; the same flag is passed again to
    // Reset.
    EXPECT_EQ(GfxGLStateBlock(true).RenderState(RS_ZENABLE), 1u);
    EXPECT_EQ(states.RenderState(RS_CULLMODE), CULL_CCW);
    EXPECT_EQ(states.RenderState(RS_BLENDOP), 1u);
    EXPECT_EQ(states.RenderStateFloat(RS_FOGDENSITY), 1.0f);
    // Only the first stage starts switched on; stage 1 is disabled, and each stage's coordinate
    // index defaults to its own number, here 3.
    EXPECT_EQ(states.StageState(0, TSS_COLOROP), TOP_MODULATE);
    EXPECT_EQ(states.StageState(0, TSS_ALPHAOP), TOP_SELECTARG1);
    EXPECT_EQ(states.StageState(1, TSS_COLOROP), TOP_DISABLE);
    EXPECT_EQ(states.StageState(3, TSS_TEXCOORDINDEX), 3u);
    EXPECT_EQ(states.SamplerState(15, SAMP_MIPFILTER), TEXF_NONE);
    GfxGLStateBlock changed(false);
    // State 300, stage 8 and sampler 16 lie outside the tables and are refused by the return
    // value, while sampler 15 above is still valid.
    EXPECT_FALSE(changed.SetRenderState(300, 1));
    EXPECT_FALSE(changed.SetStageState(8, TSS_COLOROP, 1));
    EXPECT_FALSE(changed.SetSamplerState(16, SAMP_MAGFILTER, 1));
    // The state is moved off its default of 1 first, so that the check after Reset proves it was
    // restored.
    EXPECT_TRUE(changed.SetRenderState(RS_LIGHTING, 0));
    changed.Reset(false);
    EXPECT_EQ(changed.RenderState(RS_LIGHTING), 1u);
}
