// Showing the back buffer in the window, read back from the window's own
// framebuffer: at its own size every pixel lands unchanged (opaque), scaled
// its blocks keep their colours, and whatever the window held around the
// picture is cleared to black, for drawables that the picture covers, that
// border it on two sides and that scale it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/gl/BackBuffer.h"
#include "platform/gfx/gl/Functions.h"
#include "tests/platform/gfx/gl/DeviceTestFixture.h"

using namespace platform;
using namespace gfxdevicetest;

namespace {

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 48;
constexpr std::uint32_t kBlock = 8;

/// The colour of the picture's pixel (B, G, R, A bytes as an 0xAARRGGBB
/// value): blocks of distinct colours with translucent alpha, and single
/// pixels of their own in the corners of each block.
std::uint32_t PictureColor(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t bx = x / kBlock, by = y / kBlock;
    std::uint32_t c = 0x40000000u | (bx * 36u) << 16 | (by * 40u + 20u) << 8 | ((bx + by) * 17u);
    if (x % kBlock == 0 && y % kBlock == 0) c ^= 0x00FFFFFFu;
    return c;
}

}  // namespace

class GfxBackBufferShowTest : public GfxDeviceTest {
protected:
    void SetUp() override {
        GfxDeviceTest::SetUp();
        ASSERT_NE(Make2D(), nullptr);  // for its context (the window is 320 by 240)
        ASSERT_TRUE(m_Picture.Create(kWidth, kHeight, false));
        // The picture: a scissored clear of each pixel.
        GfxGLFunctions& gl = GL();
        gl.Enable(GL_SCISSOR_TEST);
        for (std::uint32_t y = 0; y < kHeight; ++y) {
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                const std::uint32_t c = PictureColor(x, y);
                gl.Scissor(static_cast<GLint>(x), static_cast<GLint>(kHeight - 1 - y), 1, 1);
                gl.ClearColor(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                              (c >> 24) / 255.0f);
                gl.Clear(GL_COLOR_BUFFER_BIT);
            }
        }
        gl.Disable(GL_SCISSOR_TEST);
    }

    void TearDown() override {
        m_Picture.Destroy(true);
        GfxDeviceTest::TearDown();
    }

    /// The window's pixels of a drawable of this size (its lower left part in
    /// GL's terms) as 0xAARRGGBB, top row first.
    static std::vector<std::uint32_t> ReadWindow(int width, int height) {
        GfxGLFunctions& gl = GL();
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
        gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
        std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * height);
        gl.ReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        std::vector<std::uint32_t> pixels(rows.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels[static_cast<std::size_t>(y) * width + x] = rows[static_cast<std::size_t>(height - 1 - y) * width + x];
            }
        }
        return pixels;
    }

    GfxGLBackBuffer m_Picture;
};

TEST_F(GfxBackBufferShowTest, ThePictureLandsInItsFitAndTheRestIsBlack) {
    struct Case {
        int width, height;
    };
    const Case cases[] = {
        {64, 48},    // covers, own size
        {80, 48},    // own size, borders left and right
        {64, 60},    // own size, borders above and below
        {71, 53},    // own size, uneven borders
        {128, 96},   // covers, doubled
        {96, 80},    // scaled by 1.5, borders above and below
        {200, 100},  // scaled by 2.08.., borders left and right
    };
    GfxGLFunctions& gl = GL();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " by " << c.height);
        // Whatever the window held before.
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.Disable(GL_SCISSOR_TEST);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.ClearColor(0.8f, 0.1f, 0.3f, 0.5f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        m_Picture.Show(c.width, c.height);
        const std::vector<std::uint32_t> window = ReadWindow(c.width, c.height);
        const GfxGLFit fit = GfxGLFit::Compute(kWidth, kHeight, c.width, c.height);
        const bool ownSize = fit.width == static_cast<int>(kWidth) && fit.height == static_cast<int>(kHeight);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::uint32_t got = window[static_cast<std::size_t>(y) * c.width + x] | 0xFF000000u;
                const int px = x - fit.x, py = y - fit.y;
                const bool inside = px >= 0 && py >= 0 && px < fit.width && py < fit.height;
                std::uint32_t want = 0xFF000000u;
                if (inside && ownSize) {
                    want = PictureColor(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py)) | 0xFF000000u;
                } else if (inside) {
                    // Well inside a block, away from its corner pixel, the
                    // filtered colour is the block's own.
                    const double sx = (px + 0.5) / fit.scale, sy = (py + 0.5) / fit.scale;
                    const double fx = sx - kBlock * static_cast<int>(sx / kBlock);
                    const double fy = sy - kBlock * static_cast<int>(sy / kBlock);
                    if (fx < 2.0 || fy < 2.0 || fx > kBlock - 1.0 || fy > kBlock - 1.0) continue;
                    want = PictureColor(static_cast<std::uint32_t>(sx), static_cast<std::uint32_t>(sy)) | 0xFF000000u;
                }
                if (got != want && ++wrong <= 5) {
                    ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << got << " for " << want;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // The window shows the picture opaque where it has alpha at all.
        GLint alphaBits = 0;
        gl.GetIntegerv(GL_ALPHA_BITS, &alphaBits);
        if (alphaBits > 0) {
            int translucent = 0;
            for (std::uint32_t p : window) translucent += (p >> 24) != 0xFF ? 1 : 0;
            EXPECT_EQ(translucent, 0);
        }
    }
}
