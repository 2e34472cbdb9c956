// Draws the OpenGL device holds back and joins into batches: whatever
// happens between a draw and the moment GL gets it (state changes, writes to
// the caller's memory, the vertex buffer or the texture, a texture's release)
// must not change what the draw shows, strips and fans joined as triangle
// lists keep their winding, and line strips are never joined.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/gfx/gl/DeviceTestFixture.h"

using namespace platform;
using namespace gfxdevicetest;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

}  // namespace

class GfxDeviceBatchTest : public GfxDeviceTest {
protected:
    /// A 2 by 2 texture of one colour.
    GfxTexture* PlainTexture(std::uint32_t argb) {
        return Texture(2, 2, [argb](std::uint32_t, std::uint32_t, std::uint32_t) { return argb; });
    }

    /// Fills the whole of a texture's level 0 with one colour.
    static void Fill(GfxTexture* texture, std::uint32_t argb) {
        GfxLockedRect locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), GFX_OK);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                std::memcpy(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch + 4 * x, &argb, 4);
            }
        }
        texture->UnlockRect(0);
    }
};

TEST_F(GfxDeviceBatchTest, ADrawBetweenTwoOfEqualStateKeepsItsPlace) {
    ASSERT_NE(Make2D(64, 64), nullptr);
    // Opaque red, then half-transparent green over it, then opaque blue in
    // the middle with the first draw's state: blue must end up on top.
    m_lpDevice->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    m_lpDevice->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    DrawTriangles(PixelQuad(0, 0, 30, 30, kRed));
    m_lpDevice->SetRenderState(RS_ALPHABLENDENABLE, 1);
    m_lpDevice->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    m_lpDevice->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    DrawTriangles(PixelQuad(0, 0, 30, 30, 0x8000FF00u));
    m_lpDevice->SetRenderState(RS_ALPHABLENDENABLE, 0);
    DrawTriangles(PixelQuad(10, 10, 10, 10, kBlue));
    const bvtest::Pixels pixels = Read();
    EXPECT_EQ(Rgb(pixels.At(15, 15)), 0x0000FFu);
    const std::uint32_t mixed = Rgb(pixels.At(2, 2));
    EXPECT_NEAR(static_cast<int>(mixed >> 16), 0x7F, 1);
    EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xFF), 0x80, 1);
}

TEST_F(GfxDeviceBatchTest, DrawsShowTheStatesTheyWereMadeUnder) {
    ASSERT_NE(Make2D(64, 64), nullptr);
    GfxTexture* texture = Texture(2, 1, [](std::uint32_t x, std::uint32_t, std::uint32_t) { return x == 0 ? kRed : kBlue; });
    m_lpDevice->SetTexture(0, texture);
    // A viewport of its own clips the second draw only.
    const GfxViewport corner{0, 0, 8, 8, 0.0f, 1.0f};
    const GfxViewport whole{0, 0, 64, 64, 0.0f, 1.0f};
    DrawTriangles(PixelQuad(0, 0, 16, 16, 0xFFFFFFFFu));
    m_lpDevice->SetViewport(&corner);
    DrawTriangles(PixelQuad(20, 0, 16, 16, 0xFFFFFFFFu));
    m_lpDevice->SetViewport(&whole);
    // The same texture with other sampler settings: texture coordinates
    // beyond 1 wrap, then clamp to the last texel.
    std::vector<TLVertex> beyond = Quad(-0.5f, 31.5f, 3.5f, 32.5f, 0xFFFFFFFFu, 0, 0.0f, 0.0f, 2.0f, 1.0f);
    DrawTriangles(beyond);
    m_lpDevice->SetSamplerState(0, SAMP_ADDRESSU, TADDRESS_CLAMP);
    for (TLVertex& v : beyond) v.y += 2.0f;
    DrawTriangles(beyond);
    // The texture factor modulates only the draw after it is set.
    m_lpDevice->SetRenderState(RS_TEXTUREFACTOR, 0xFF00FF00u);
    m_lpDevice->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    m_lpDevice->SetTextureStageState(0, TSS_COLORARG1, TA_TFACTOR);
    DrawTriangles(PixelQuad(40, 40, 4, 4, 0xFFFFFFFFu));
    const bvtest::Pixels pixels = Read();
    EXPECT_EQ(Count(pixels, 0xFF0000) + Count(pixels, 0x0000FF), 16 * 16 + 4 + 4);
    EXPECT_EQ(Rgb(pixels.At(20, 0)), 0u);
    EXPECT_EQ(Rgb(pixels.At(2, 32)), 0xFF0000u);
    EXPECT_EQ(Rgb(pixels.At(3, 32)), 0x0000FFu);
    EXPECT_EQ(Rgb(pixels.At(2, 34)), 0x0000FFu);
    EXPECT_EQ(Count(pixels, 0x00FF00), 16);
    m_lpDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GfxDeviceBatchTest, WritesAfterADrawDoNotReachIt) {
    ASSERT_NE(Make2D(64, 64), nullptr);
    // The caller's memory.
    std::vector<TLVertex> quad = PixelQuad(0, 0, 4, 4, kRed);
    DrawTriangles(quad);
    for (TLVertex& v : quad) v.diffuse = kGreen;
    // A vertex buffer written again after the draw.
    GfxVertexBuffer* buffer = nullptr;
    ASSERT_EQ(m_lpDevice->CreateVertexBuffer(6 * sizeof(TLVertex), USAGE_DYNAMIC, kFvfTL, POOL_DEFAULT, &buffer),
              GFX_OK);
    const auto write = [&](const std::vector<TLVertex>& vertices) {
        void* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &data, LOCK_DISCARD), GFX_OK);
        std::memcpy(data, vertices.data(), 6 * sizeof(TLVertex));
        buffer->Unlock();
    };
    write(PixelQuad(10, 0, 4, 4, kBlue));
    m_lpDevice->SetStreamSource(0, buffer, 0, sizeof(TLVertex));
    ASSERT_EQ(m_lpDevice->DrawPrimitive(PT_TRIANGLELIST, 0, 2), GFX_OK);
    write(PixelQuad(10, 0, 4, 4, kGreen));
    m_lpDevice->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();
    // A texture changed, and one released, after being drawn with.
    GfxTexture* changed = PlainTexture(kRed);
    m_lpDevice->SetTexture(0, changed);
    DrawTriangles(PixelQuad(20, 0, 4, 4, 0xFFFFFFFFu));
    Fill(changed, kGreen);
    DrawTriangles(PixelQuad(30, 0, 4, 4, 0xFFFFFFFFu));
    GfxTexture* released = PlainTexture(kBlue);
    m_lpDevice->SetTexture(0, released);
    DrawTriangles(PixelQuad(40, 0, 4, 4, 0xFFFFFFFFu));
    m_lpDevice->SetTexture(0, nullptr);
    released->Release();
    const bvtest::Pixels pixels = Read();
    EXPECT_EQ(Rgb(pixels.At(1, 1)), 0xFF0000u);
    EXPECT_EQ(Rgb(pixels.At(11, 1)), 0x0000FFu);
    EXPECT_EQ(Rgb(pixels.At(21, 1)), 0xFF0000u);
    EXPECT_EQ(Rgb(pixels.At(31, 1)), 0x00FF00u);
    EXPECT_EQ(Rgb(pixels.At(41, 1)), 0x0000FFu);
    EXPECT_EQ(Count(pixels, 0x00FF00), 16);
    changed->Release();
}

TEST_F(GfxDeviceBatchTest, JoinedStripsAndFansKeepEveryTrianglesWinding) {
    // Culling counter-clockwise triangles keeps every triangle of these
    // clockwise shapes, as drawing without culling does; a joined strip whose
    // odd triangles lost their order would lose half its pixels. Culling
    // clockwise ones leaves nothing.
    const auto v = [](float x, float y, std::uint32_t c) { return TLVertex{x - 0.5f, y - 0.5f, 0, 1, c, 0, 0, 0}; };
    const TLVertex strip[] = {v(0, 0, kRed), v(8, 0, kRed), v(0, 8, kRed), v(8, 8, kRed), v(0, 16, kRed),
                              v(8, 16, kRed)};
    const TLVertex fan[] = {v(20, 0, kBlue), v(28, 0, kBlue), v(28, 8, kBlue), v(24, 12, kBlue), v(20, 8, kBlue)};
    int unculledFan = 0;
    for (const std::uint32_t cull : {CULL_NONE, CULL_CCW, CULL_CW}) {
        SCOPED_TRACE(cull);
        ASSERT_NE(Make2D(64, 64), nullptr);
        m_lpDevice->SetRenderState(RS_CULLMODE, cull);
        for (int copy = 0; copy < 2; ++copy) {
            ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLESTRIP, 4, strip, sizeof(TLVertex)), GFX_OK);
            ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLEFAN, 3, fan, sizeof(TLVertex)), GFX_OK);
        }
        const bvtest::Pixels pixels = Read();
        if (cull == CULL_NONE) {
            unculledFan = Count(pixels, 0x0000FF);
            EXPECT_GT(unculledFan, 64);
        }
        EXPECT_EQ(Count(pixels, 0xFF0000), cull == CULL_CW ? 0 : 8 * 16);
        EXPECT_EQ(Count(pixels, 0x0000FF), cull == CULL_CW ? 0 : unculledFan);
    }
}

TEST_F(GfxDeviceBatchTest, LineStripsAreNotJoined) {
    ASSERT_NE(Make2D(64, 64), nullptr);
    m_lpDevice->SetFVF(kFvfTLNoSpecular);
    const TLVertexNoSpecular first[] = {{10, 10, 0, 1, kGreen, 0, 0}, {20, 10, 0, 1, kGreen, 0, 0},
                                        {30, 10, 0, 1, kGreen, 0, 0}};
    const TLVertexNoSpecular second[] = {{10, 30, 0, 1, kGreen, 0, 0}, {30, 30, 0, 1, kGreen, 0, 0}};
    ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_LINESTRIP, 2, first, sizeof(TLVertexNoSpecular)), GFX_OK);
    ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_LINESTRIP, 1, second, sizeof(TLVertexNoSpecular)), GFX_OK);
    // Line lists and point lists are joined, and still draw every piece.
    for (int copy = 0; copy < 3; ++copy) {
        const float y = 40.0f + 2.0f * static_cast<float>(copy);
        const TLVertexNoSpecular line[] = {{10, y, 0, 1, kRed, 0, 0}, {20, y, 0, 1, kRed, 0, 0}};
        const TLVertexNoSpecular point[] = {{40, y, 0, 1, kBlue, 0, 0}};
        ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_LINELIST, 1, line, sizeof(TLVertexNoSpecular)), GFX_OK);
        ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_POINTLIST, 1, point, sizeof(TLVertexNoSpecular)), GFX_OK);
    }
    const bvtest::Pixels pixels = Read();
    EXPECT_EQ(Count(pixels, 0x00FF00), 20 + 20);
    EXPECT_EQ(Rgb(pixels.At(20, 20)), 0u);
    EXPECT_EQ(Count(pixels, 0xFF0000), 3 * 10);
    EXPECT_EQ(Count(pixels, 0x0000FF), 3);
}
