// Tests of where the OpenGL device keeps a texture's pixels: 32-bit ARGB
// levels of managed textures are held by GL alone once uploaded and read back
// for a lock; every other texture keeps its memory. Either way a lock sees
// exactly what was written and a change reaches the screen.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/gl/Texture.h"
#include "tests/platform/gfx/gl/DeviceTestFixture.h"

using namespace platform;
using namespace gfxdevicetest;

namespace {

std::uint32_t Texel(std::uint32_t x, std::uint32_t y, std::uint32_t level) {
    return (0x10u + 0x20u * ((x + y + level) % 8)) << 24 | (x * 37u + level) << 16 | (y * 53u) << 8 | (x ^ y);
}

/// Every texel of a level, as a lock sees it.
std::vector<std::uint32_t> LockedTexels(GfxTexture* texture, std::uint32_t level, std::uint32_t width,
                                        std::uint32_t height) {
    std::vector<std::uint32_t> texels;
    GfxLockedRect locked;
    EXPECT_EQ(texture->LockRect(level, &locked, nullptr, LOCK_READONLY), GFX_OK);
    if (locked.bits == nullptr) return texels;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint32_t v = 0;
            std::memcpy(&v, static_cast<const std::uint8_t*>(locked.bits) + y * locked.pitch + 4 * x, 4);
            texels.push_back(v);
        }
    }
    texture->UnlockRect(level);
    return texels;
}

}  // namespace

TEST_F(GfxDeviceTest, OnlyManagedArgbTexturesLeaveTheirPixelsToGLAndLocksSeeThemUnchanged) {
    ASSERT_NE(Make2D(), nullptr);
    struct Case {
        GfxFormat format;
        std::uint32_t usage;
        bool heldByGL;
    };
    const Case cases[] = {
        {FMT_A8R8G8B8, 0, true},
        {FMT_A8R8G8B8, USAGE_DYNAMIC, false},  // written often: a read-back per lock would cost
        {FMT_X8R8G8B8, 0, false},              // GL holds its X bytes as opaque, not as written
    };
    const std::uint32_t side = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " usage " << c.usage);
        GfxTexture* texture = nullptr;
        ASSERT_EQ(m_lpDevice->CreateTexture(side, side, 3, c.usage, c.format, POOL_MANAGED, &texture), GFX_OK);
        auto* gl = dynamic_cast<GfxGLTexture*>(texture);
        ASSERT_NE(gl, nullptr);
        std::vector<std::vector<std::uint32_t>> written(3);
        for (std::uint32_t level = 0; level < 3; ++level) {
            const std::uint32_t s = side >> level;
            GfxLockedRect locked;
            ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), GFX_OK);
            for (std::uint32_t y = 0; y < s; ++y) {
                for (std::uint32_t x = 0; x < s; ++x) {
                    const std::uint32_t v = Texel(x, y, level);
                    std::memcpy(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch + 4 * x, &v, 4);
                    written[level].push_back(v);
                }
            }
            texture->UnlockRect(level);
        }
        m_lpDevice->SetTexture(0, texture);
        DrawTriangles(PixelQuad(0, 0, side, side, 0xFFFFFFFFu));
        Read();  // the draw carried out: the levels are uploaded
        for (std::uint32_t level = 0; level < 3; ++level) EXPECT_EQ(gl->BitsReleased(level), c.heldByGL);
        for (std::uint32_t level = 0; level < 3; ++level) {
            EXPECT_EQ(LockedTexels(texture, level, side >> level, side >> level), written[level]) << level;
        }
        // A change through a part of a level reaches the screen, and the rest of the level stays.
        GfxLockedRect locked;
        const Rect part{3, 2, 4, 3};
        ASSERT_EQ(texture->LockRect(0, &locked, &part, 0), GFX_OK);
        const std::uint32_t green = 0xFF00FF00u;
        std::memcpy(locked.bits, &green, 4);
        texture->UnlockRect(0);
        written[0][2 * side + 3] = green;
        DrawTriangles(PixelQuad(100, 0, side, side, 0xFFFFFFFFu));
        const bvtest::Pixels pixels = Read();
        EXPECT_EQ(Rgb(pixels.At(103, 2)), 0x00FF00u);
        EXPECT_EQ(gl->BitsReleased(0), c.heldByGL);
        EXPECT_EQ(LockedTexels(texture, 0, side, side), written[0]);
        m_lpDevice->SetTexture(0, nullptr);
        texture->Release();
    }
}
