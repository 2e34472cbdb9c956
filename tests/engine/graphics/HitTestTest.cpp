// Tests of the hit-test masks: the opacity threshold, strict edges, companion
// alpha greys, sprite-cell source rectangles, the cached mask, textures of
// another size than the image (read from the file at the image's own size),
// and an image file that is gone when the mask is built.
#include "engine/graphics/HitTestBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSpriteManager.h"
#include "engine/graphics/CharSet.h"
#include "engine/graphics/ImgInfo.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Recorder.h"
#include "platform/system/Text.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::Rect;

template <class F>
std::unique_ptr<Exception> Thrown(F f) {
    return bvtest::CatchException(f);
}

/// Writes a 32-bit PNG whose pixel (x, y) is pixel(x, y) as 0xAARRGGBB.
void WritePng(const std::string& path, int width, int height, const std::function<std::uint32_t(int, int)>& pixel) {
    std::vector<std::uint32_t> argb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) argb.push_back(pixel(x, y));
    }
    EXPECT_TRUE(bvtest::WritePng(path, width, height, argb));
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

/// Writes an 8-bit palette BMP whose pixel (x, y) is palette entry index(x, y) (a grey ramp).
void WritePaletteBmp(const std::string& path, int width, int height, const std::function<int(int, int)>& index) {
    const int rowSize = (width + 3) / 4 * 4;
    const std::uint32_t dataOffset = 14 + 40 + 256 * 4;
    std::vector<std::uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    PutU32(b, dataOffset + static_cast<std::uint32_t>(rowSize * height));
    PutU32(b, 0);
    PutU32(b, dataOffset);
    PutU32(b, 40);
    PutU32(b, static_cast<std::uint32_t>(width));
    PutU32(b, static_cast<std::uint32_t>(height));
    PutU16(b, 1);
    PutU16(b, 8);
    PutU32(b, 0);
    PutU32(b, static_cast<std::uint32_t>(rowSize * height));
    PutU32(b, 2835);
    PutU32(b, 2835);
    PutU32(b, 256);
    PutU32(b, 0);
    for (int i = 0; i < 256; ++i) {
        b.push_back(static_cast<std::uint8_t>(i));
        b.push_back(static_cast<std::uint8_t>(i));
        b.push_back(static_cast<std::uint8_t>(i));
        b.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < rowSize; ++x) b.push_back(x < width ? static_cast<std::uint8_t>(index(x, y)) : 0);
    }
    bvtest::WriteBytes(path, b);
}

/// A renderer on the recording device, with the sprite manager and glyph list the engine expects.
class HitTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        bvtest::InstallRecordingGfx();
    }
    void TearDown() override {
        if (m_lpRenderer) {
            m_lpRenderer->Shutdown();
            m_lpRenderer.reset();
        }
        bvtest::RemoveRecordingGfx();
    }
    CRenderer& Renderer() {
        if (!m_lpRenderer) {
            m_lpRenderer = std::make_unique<CRenderer>();
            m_lpRenderer->Init(nullptr, 1024, 768, 32, true);
        }
        return *m_lpRenderer;
    }

    bvtest::TempDir m_dir;
    CSpriteManager m_sprites;
    CharSet m_charSet;
    std::unique_ptr<CRenderer> m_lpRenderer;
};

/// Pixel opacities used by the threshold cases: column x of row 1 has alpha kAlphas[x].
constexpr std::uint32_t kAlphas[] = {0, 19, 20, 21, 128, 255};

}  // namespace

TEST_F(HitTestTest, OpacityBelowTwentyIsClickThroughOnBothReadingPaths) {
    // 8 by 8 is read from the image's own texture; 6 by 5 has a larger
    // (power-of-two) texture and is read from the file at its own size.
    const struct {
        const char* file;
        int width, height;
    } images[] = {{"own.pic", 8, 8}, {"odd.pic", 6, 5}};
    for (const auto& image : images) {
        WritePng(m_dir.file(image.file), image.width, image.height, [](int x, int y) {
            return y == 1 && x < 6 ? (kAlphas[x] << 24) | 0x00336699u : 0x00FFFFFFu;
        });
        const int img = Renderer().LoadImage(platform::FromUtf8(image.file), true);
        const HitTestBuffer* mask = Renderer().GetHitTestBuffer(img);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->GetWidth(), image.width);
        EXPECT_EQ(mask->GetHeight(), image.height);
        const Rect whole{0, 0, image.width, image.height};
        for (int x = 0; x < 6; ++x) {
            const std::uint8_t expected = kAlphas[x] >= 20 ? static_cast<std::uint8_t>(kAlphas[x]) : 0;
            EXPECT_EQ(mask->GetValue(x, 1), expected) << image.file << " x " << x;
            if (x > 0) {
                // The mask pixel (x, 1) is under the point (x0 + x, y0 + 1).
                EXPECT_EQ(mask->HitTest(10, 20, 10 + x, 21, whole), expected != 0) << image.file << " x " << x;
            }
        }
        for (int x = 0; x < image.width; ++x) EXPECT_EQ(mask->GetValue(x, 0), 0) << image.file;
    }
}

TEST_F(HitTestTest, PointsOnTheEdgesNeverHit) {
    WritePng(m_dir.file("solid.pic"), 8, 8, [](int, int) { return 0xFFFFFFFFu; });
    const HitTestBuffer* mask = Renderer().GetHitTestBuffer(Renderer().LoadImage(u"solid.pic", true));
    const Rect whole{0, 0, 8, 8};
    const struct {
        int px, py;
        bool hit;
    } points[] = {
        {10, 24, false}, {18, 24, false}, {14, 20, false}, {14, 28, false}, {10, 20, false}, {18, 28, false},
        {9, 24, false},  {19, 24, false}, {11, 21, true},  {17, 27, true},  {14, 24, true},
    };
    for (const auto& p : points) {
        EXPECT_EQ(mask->HitTest(10, 20, p.px, p.py, whole), p.hit) << p.px << "," << p.py;
    }
    // A source rectangle given right to left has the same size (its position is then held in the mask).
    EXPECT_TRUE(mask->HitTest(10, 20, 14, 24, Rect{8, 8, 0, 0}));
    EXPECT_FALSE(mask->HitTest(10, 20, 18, 24, Rect{8, 8, 0, 0}));
}

TEST_F(HitTestTest, CompanionAlphaGivesTheGreyOfTheCompanionPixel) {
    // A palette image takes its alpha from "<name>a": (R + G + B) / 3.
    WritePaletteBmp(m_dir.file("pal.pic"), 4, 2, [](int x, int y) { return x + 4 * y + 1; });
    const std::uint32_t companion[8] = {0xFF3C0000u, 0xFF003B00u, 0xFFFFFFFFu, 0xFF000000u,
                                        0xFF0A0A0Au, 0xFF1E1E00u, 0xFF141413u, 0xFF151515u};
    WritePng(m_dir.file("pal.pica"), 4, 2, [&](int x, int y) { return companion[x + 4 * y]; });

    const int img = Renderer().LoadImage(u"pal.pic", true);
    ASSERT_NE(Renderer().GetImage(img)->bPalette, 0);
    const HitTestBuffer* mask = Renderer().GetHitTestBuffer(img);
    const std::uint8_t expected[8] = {20, 0, 255, 0, 0, 20, 0, 21};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(mask->GetValue(i % 4, i / 4), expected[i]) << i;
    const Rect whole{0, 0, 4, 2};
    // The companion pixel (30, 30, 0) at (1, 1) hits; (20, 20, 19) at (2, 1) does not.
    EXPECT_TRUE(mask->HitTest(0, 0, 1, 1, whole));
    EXPECT_FALSE(mask->HitTest(0, 0, 2, 1, whole));
}

TEST_F(HitTestTest, ASpriteCellIsLookedUpAtItsPlaceInTheSheet) {
    // A 4 by 2 sheet of 8 by 8 cells; only the pixel (3, 4) of cell (2, 1) is opaque.
    WritePng(m_dir.file("sheet.pic"), 32, 16, [](int x, int y) { return x == 19 && y == 12 ? 0xFF000000u : 0u; });
    const HitTestBuffer* mask = Renderer().GetHitTestBuffer(Renderer().LoadImage(u"sheet.pic", true));
    const Rect cell{16, 8, 24, 16};
    EXPECT_TRUE(mask->HitTest(100, 50, 103, 54, cell));
    EXPECT_FALSE(mask->HitTest(100, 50, 104, 54, cell));
    EXPECT_FALSE(mask->HitTest(100, 50, 103, 53, cell));
    // The same offset in the first cell is transparent.
    EXPECT_FALSE(mask->HitTest(100, 50, 103, 54, Rect{0, 0, 8, 8}));
    // The point must lie inside the cell's placed rectangle, not just inside the sheet.
    EXPECT_FALSE(mask->HitTest(84, 42, 103, 54, cell));
}

TEST_F(HitTestTest, MaskPositionsBeyondTheImageAreHeldAtItsLastPixel) {
    WritePng(m_dir.file("edge.pic"), 8, 8, [](int x, int) { return x == 7 ? 0xFF000000u : 0u; });
    const HitTestBuffer* mask = Renderer().GetHitTestBuffer(Renderer().LoadImage(u"edge.pic", true));
    EXPECT_TRUE(mask->HitTest(0, 0, 15, 3, Rect{0, 0, 20, 20}));
    EXPECT_FALSE(mask->HitTest(0, 0, 6, 3, Rect{0, 0, 20, 20}));
    // A negative source position is raised to the first column.
    EXPECT_FALSE(mask->HitTest(0, 0, 2, 3, Rect{-10, 0, 10, 8}));
}

TEST_F(HitTestTest, TheMaskIsBuiltOnceAndKeptWithTheImage) {
    WritePng(m_dir.file("cache.pic"), 8, 8, [](int, int) { return 0xFF000000u; });
    const int img = Renderer().LoadImage(u"cache.pic", true);
    HitTestBuffer* first = Renderer().GetHitTestBuffer(img);
    ASSERT_EQ(first->GetValue(2, 2), 255);

    // Clearing the texture's pixels changes nothing: the texture is not read again.
    platform::GfxTexture* texture = Renderer().GetImage(img)->lpTexture;
    ASSERT_NE(texture, nullptr);
    platform::GfxLockedRect locked;
    ASSERT_TRUE(platform::GfxSucceeded(texture->LockRect(0, &locked, nullptr, 0)));
    for (int y = 0; y < 8; ++y) std::memset(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch, 0, 32);
    texture->UnlockRect(0);

    HitTestBuffer* second = Renderer().GetHitTestBuffer(img);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->GetValue(2, 2), 255);
    EXPECT_EQ(Renderer().GetImage(img)->lpHitTestBuffer.get(), first);

    // Unloading the textures keeps the mask.
    Renderer().UnloadImage(img);
    EXPECT_EQ(Renderer().GetHitTestBuffer(img), first);
}

TEST_F(HitTestTest, ATextureClampedSmallerThanTheImageIsNotReadPastItsEnd) {
    platform::GfxRecordingSystem::Config().caps.maxTextureWidth = 16;
    platform::GfxRecordingSystem::Config().caps.maxTextureHeight = 16;
    WritePng(m_dir.file("wide.pic"), 40, 8, [](int x, int) { return x == 35 ? 0xFF000000u : 0u; });
    const int img = Renderer().LoadImage(u"wide.pic", true);
    ASSERT_LT(Renderer().GetImage(img)->nTexWidth, 40);

    const HitTestBuffer* mask = Renderer().GetHitTestBuffer(img);
    ASSERT_EQ(mask->GetWidth(), 40);
    ASSERT_EQ(mask->GetHeight(), 8);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(mask->GetValue(x, 4), x == 35 ? 255 : 0) << x;
    EXPECT_TRUE(mask->HitTest(0, 0, 35, 4, Rect{0, 0, 40, 8}));
    EXPECT_FALSE(mask->HitTest(0, 0, 34, 4, Rect{0, 0, 40, 8}));
}

TEST_F(HitTestTest, AFileThatCannotBeReadAgainIsReportedAndLeavesNoMask) {
    WritePng(m_dir.file("gone.pic"), 6, 5, [](int, int) { return 0xFF000000u; });
    const int img = Renderer().LoadImage(u"gone.pic", true);
    ASSERT_TRUE(bvtest::Exists(m_dir.file("gone.pic")));
    std::remove(m_dir.file("gone.pic").c_str());

    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto e = Thrown([&] { Renderer().GetHitTestBuffer(img); });
        ASSERT_NE(e, nullptr) << attempt;
        EXPECT_EQ(e->GetDescription(), u"Cannot load the image file for hit-test buffering.");
        EXPECT_EQ(e->GetSource(), u"HitTestBuffer");
        ASSERT_NE(e->GetParameters(), nullptr);
        EXPECT_EQ(std::u16string(e->GetParameters()->Get()), u"Texture File: gone.pic");
        EXPECT_EQ(Renderer().GetImage(img)->lpHitTestBuffer, nullptr);
    }
}

TEST(HitTestBufferTest, AMaskThatWasNeverBuiltFailsItsAssertion) {
    HitTestBuffer mask;
    EXPECT_FALSE(mask.HitTest(0, 0, 5, 5, Rect{0, 0, 4, 4}));  // outside: no look-up
    const auto e = Thrown([&] { mask.HitTest(0, 0, 2, 2, Rect{0, 0, 4, 4}); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), u"Assertion failed. See paramter for assertion logic.");
    ASSERT_NE(e->GetParameters(), nullptr);
    EXPECT_NE(std::u16string(e->GetParameters()->Get()).find(u"m_lpBuffer != NULL"), std::u16string::npos);
}
