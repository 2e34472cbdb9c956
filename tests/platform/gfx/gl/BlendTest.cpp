// Blending on the OpenGL device over a coloured destination, read back from
// the back buffer: over black the destination factor has no effect, so
// every pair of source and destination factors is drawn here over a colour
// with channels and an alpha of its own, and compared with the blend
// equation; the pairs the engine draws with (alpha blending, additive) also
// against values worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/platform/gfx/gl/DeviceTestFixture.h"

using namespace platform;
using namespace gfxdevicetest;

namespace {

// A quarter-opaque source over a destination whose every channel differs.
constexpr std::uint32_t kSource = 0x40F08020u;
constexpr std::uint32_t kTarget = 0xA03060C0u;
constexpr std::uint32_t kOpaqueTarget = 0xFF3060C0u;

double Channel(std::uint32_t argb, int shift) { return static_cast<double>((argb >> shift) & 0xFFu) / 255.0; }

/// The factor a blend value stands for, for the colour channel at shift.
double Factor(GfxBlend blend, std::uint32_t source, std::uint32_t target, int shift) {
    switch (blend) {
    case BLEND_ZERO: return 0.0;
    case BLEND_ONE: return 1.0;
    case BLEND_SRCCOLOR: return Channel(source, shift);
    case BLEND_INVSRCCOLOR: return 1.0 - Channel(source, shift);
    case BLEND_SRCALPHA: return Channel(source, 24);
    case BLEND_INVSRCALPHA: return 1.0 - Channel(source, 24);
    case BLEND_DESTALPHA: return Channel(target, 24);
    case BLEND_INVDESTALPHA: return 1.0 - Channel(target, 24);
    case BLEND_DESTCOLOR: return Channel(target, shift);
    case BLEND_INVDESTCOLOR: return 1.0 - Channel(target, shift);
    default: return 0.0;
    }
}

/// source * srcFactor + target * destFactor per colour channel, saturated.
std::uint32_t Blended(GfxBlend src, GfxBlend dest, std::uint32_t source, std::uint32_t target) {
    std::uint32_t rgb = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double value = Channel(source, shift) * Factor(src, source, target, shift) +
                             Channel(target, shift) * Factor(dest, source, target, shift);
        rgb |= static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)) << shift;
    }
    return rgb;
}

class GfxBlendTest : public GfxDeviceTest {
protected:
    /// A 2D device whose stage 0 passes the diffuse colour and alpha through
    /// (no texture), with blending on.
    bool StartBlending() {
        if (Make2D() == nullptr) return false;
        m_lpDevice->SetRenderState(RS_ALPHABLENDENABLE, 1);
        m_lpDevice->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
        m_lpDevice->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
        m_lpDevice->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
        m_lpDevice->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
        return true;
    }

    /// Clears a 2 by 2 cell at x, y to target and draws source over it.
    void DrawCell(int x, int y, GfxBlend src, GfxBlend dest, std::uint32_t source, std::uint32_t target) {
        const Rect cell{x, y, x + 2, y + 2};
        m_lpDevice->Clear(1, &cell, CLEAR_TARGET, target, 1.0f, 0);
        m_lpDevice->SetRenderState(RS_SRCBLEND, src);
        m_lpDevice->SetRenderState(RS_DESTBLEND, dest);
        DrawTriangles(PixelQuad(x, y, 2, 2, source));
    }
};

TEST_F(GfxBlendTest, TheEnginesPairsMixWithAColouredDestination) {
    struct Case {
        const char* name;
        GfxBlend src, dest;
        std::uint32_t expected;
    };
    // 0x40 is a quarter: r = 0xF0 / 4 + 0x30 * 3 / 4, and so on.
    const Case cases[] = {
        {"alpha blending", BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0x606898u},
        {"additive", BLEND_ONE, BLEND_ONE, 0xFFE0E0u},
        {"additive by alpha", BLEND_SRCALPHA, BLEND_ONE, 0x6C80C8u},
    };
    ASSERT_TRUE(StartBlending());
    int x = 0;
    for (const Case& c : cases) {
        DrawCell(x, 0, c.src, c.dest, kSource, kOpaqueTarget);
        x += 4;
    }
    const bvtest::Pixels pixels = Read();
    x = 0;
    for (const Case& c : cases) {
        const std::uint32_t p = Rgb(pixels.At(x, 0));
        EXPECT_TRUE(bvtest::ColorsNear(p, c.expected, 2)) << c.name << ": " << std::hex << p;
        EXPECT_EQ(pixels.At(x + 1, 1), pixels.At(x, 0)) << c.name << ": the whole cell";
        x += 4;
    }
}

TEST_F(GfxBlendTest, EveryFactorPairFollowsTheBlendEquation) {
    const GfxBlend factors[] = {BLEND_ZERO,        BLEND_ONE,          BLEND_SRCCOLOR,  BLEND_INVSRCCOLOR,
                                BLEND_SRCALPHA,    BLEND_INVSRCALPHA,  BLEND_DESTALPHA, BLEND_INVDESTALPHA,
                                BLEND_DESTCOLOR,   BLEND_INVDESTCOLOR};
    ASSERT_TRUE(StartBlending());
    for (std::size_t i = 0; i < std::size(factors); ++i) {
        for (std::size_t j = 0; j < std::size(factors); ++j) {
            DrawCell(static_cast<int>(4 * i), static_cast<int>(4 * j), factors[i], factors[j], kSource, kTarget);
        }
    }
    const bvtest::Pixels pixels = Read();
    for (std::size_t i = 0; i < std::size(factors); ++i) {
        for (std::size_t j = 0; j < std::size(factors); ++j) {
            const std::uint32_t p = Rgb(pixels.At(static_cast<int>(4 * i), static_cast<int>(4 * j)));
            const std::uint32_t expected = Blended(factors[i], factors[j], kSource, kTarget);
            EXPECT_TRUE(bvtest::ColorsNear(p, expected, 2))
                << "source factor " << factors[i] << ", destination factor " << factors[j] << ": " << std::hex << p
                << ", expected " << expected;
        }
    }
}

}  // namespace
