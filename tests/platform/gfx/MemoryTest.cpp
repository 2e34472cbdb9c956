// Tests of memory textures and surfaces: level layouts and mip chains,
// creation limits, locking (sub-rectangles, DXT blocks, one lock at a time,
// counts and change hooks), level surfaces sharing memory, and the pixel
// conversions of every memory format and the DXT block expansion.
#include "platform/gfx/Memory.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/image/Image.h"
#include "tests/platform/gfx/image/ImageTestFixtures.h"

using namespace platform;
using gfxtest::Ref;

namespace {

// Runs one table of formats through the size functions. Each case gives the bytes per pixel, the
// level's sides and the expected pitch and row count; the byte size is then checked as their
// product.
TEST(GfxMemoryLayout, BytesPerPixelAndPitchOfEveryFormat) {
    struct Case {
        GfxFormat format;
        std::uint32_t bpp;
        std::uint32_t width, height;
        std::uint32_t pitch, rows;
    };
    // Pitches are rounded up to a multiple of four bytes: five R8G8B8 pixels take 15 bytes and get
    // a pitch of 16. Compressed formats count blocks of 4 by 4 instead, so 6 by 5 pixels make 2 by
    // 2 blocks. That gives a pitch of 16 with DXT1's 8-byte blocks and 32 with DXT3's 16-byte
    // blocks, and two rows in both.
    const Case cases[] = {
        {FMT_A8R8G8B8, 4, 5, 3, 20, 3}, {FMT_X8R8G8B8, 4, 1, 1, 4, 1},  {FMT_R8G8B8, 3, 5, 2, 16, 2},
        {FMT_R5G6B5, 2, 3, 1, 8, 1},    {FMT_X1R5G5B5, 2, 2, 2, 4, 2},  {FMT_A1R5G5B5, 2, 1, 1, 4, 1},
        {FMT_A4R4G4B4, 2, 4, 1, 8, 1},  {FMT_X4R4G4B4, 2, 4, 1, 8, 1},  {FMT_A8R3G3B2, 2, 4, 1, 8, 1},
        {FMT_A8, 1, 5, 1, 8, 1},        {FMT_L8, 1, 4, 2, 4, 2},        {FMT_A8L8, 2, 3, 1, 8, 1},
        {FMT_P8, 1, 7, 1, 8, 1},        {FMT_DXT1, 0, 6, 5, 16, 2},     {FMT_DXT3, 0, 6, 5, 32, 2},
        {FMT_DXT5, 0, 1, 1, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(GfxBytesPerPixel(c.format), c.bpp);
        const GfxLevelLayout layout = GfxComputeLayout(c.format, c.width, c.height);
        EXPECT_EQ(layout.pitch, c.pitch);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.size, static_cast<std::size_t>(c.pitch) * c.rows);
    }
    // A format without a whole number of bytes per pixel answers 0, so callers can't use this
    // value to size a DXT level.
    EXPECT_EQ(GfxBytesPerPixel(FMT_UNKNOWN), 0u);
    EXPECT_EQ(GfxBytesPerPixel(FMT_DXT1), 0u);
    // A format the memory code doesn't lay out gives size 0 rather than a guess.
    EXPECT_EQ(GfxComputeLayout(FMT_A16B16G16R16, 4, 4).size, 0u);
}

// Asking for 0 levels means the full chain. Each side halves on its own and stops at 1, so 8 by 2
// gives four levels, and the short side stays at 1 while the long one goes on shrinking.
TEST(GfxMemoryTexture, FullChainHalvesEachSideDownToOne) {
    Ref<GfxTexture> t(GfxCreateMemoryTexture(8, 2, 0, 0, FMT_A8R8G8B8, POOL_MANAGED));
    ASSERT_TRUE(t.get());
    ASSERT_EQ(t->GetLevelCount(), 4u);
    const std::uint32_t sizes[4][2] = {{8, 2}, {4, 1}, {2, 1}, {1, 1}};
    for (std::uint32_t level = 0; level < 4; ++level) {
        GfxSurfaceDesc desc;
        ASSERT_EQ(t->GetLevelDesc(level, &desc), GFX_OK);
        EXPECT_EQ(desc.width, sizes[level][0]);
        EXPECT_EQ(desc.height, sizes[level][1]);
        EXPECT_EQ(desc.format, FMT_A8R8G8B8);
        EXPECT_EQ(desc.pool, POOL_MANAGED);
        EXPECT_EQ(desc.type, RTYPE_SURFACE);
    }
    GfxSurfaceDesc desc;
    // Levels count from 0, so index 4 is the first one past a chain of four.
    EXPECT_EQ(t->GetLevelDesc(4, &desc), GFXERR_INVALIDCALL);

    // An explicit count is kept as asked, although 16 by 16 could be halved down to five levels.
    Ref<GfxTexture> two(GfxCreateMemoryTexture(16, 16, 2, 0, FMT_DXT1, POOL_MANAGED));
    ASSERT_TRUE(two.get());
    EXPECT_EQ(two->GetLevelCount(), 2u);
}

// Creation reports failure by a null pointer, so the results are compared directly and there is
// nothing to release. Each call breaks one condition: a zero side, a side over the limit, too many
// levels, or a format that memory textures don't take.
TEST(GfxMemoryTexture, RejectsImpossibleRequests) {
    EXPECT_EQ(GfxCreateMemoryTexture(0, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED), nullptr);
    EXPECT_EQ(GfxCreateMemoryTexture(4, 0, 1, 0, FMT_A8R8G8B8, POOL_MANAGED), nullptr);
    EXPECT_EQ(GfxCreateMemoryTexture(kGfxMaxMemorySide + 1, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED), nullptr);
    EXPECT_EQ(GfxCreateMemoryTexture(4, 4, 4, 0, FMT_A8R8G8B8, POOL_MANAGED), nullptr);  // chain is 3 long
    EXPECT_EQ(GfxCreateMemoryTexture(4, 4, 1, 0, FMT_UNKNOWN, POOL_MANAGED), nullptr);
    EXPECT_EQ(GfxCreateMemoryTexture(4, 4, 1, 0, FMT_D16, POOL_MANAGED), nullptr);
    EXPECT_EQ(GfxCreateMemorySurface(0, 1, FMT_A8R8G8B8, POOL_SCRATCH), nullptr);
    std::uint32_t levels = 0;
    // The check can be made without creating anything. It also turns a request for 0 levels into
    // the real count: 4, 2, 1 makes three.
    EXPECT_EQ(GfxMemoryTexture::CheckParameters(4, 4, 0, FMT_R5G6B5, &levels), GFX_OK);
    EXPECT_EQ(levels, 3u);
}

TEST(GfxMemoryTexture, StartsTransparentBlack) {
    Ref<GfxTexture> t(GfxCreateMemoryTexture(3, 3, 1, 0, FMT_A8R8G8B8, POOL_MANAGED));
    ASSERT_TRUE(t.get());
    for (std::uint32_t p : gfxtest::LevelPixels(t.get(), 0)) EXPECT_EQ(p, 0u);
}

// Writes through a partial lock, then reads the whole level back to prove that the pixels landed
// inside the rectangle and nowhere else.
TEST(GfxMemoryTexture, SubRectangleLockPointsAtItsCorner) {
    Ref<GfxTexture> t(GfxCreateMemoryTexture(8, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED));
    GfxLockedRect part;
    // Right and bottom are exclusive, so this covers columns 2 to 4 and rows 1 to 2, an area 3
    // wide and 2 high.
    const Rect r{2, 1, 5, 3};
    ASSERT_EQ(t->LockRect(0, &part, &r, 0), GFX_OK);
    // The pitch is still that of the whole level, 8 pixels of 4 bytes. Stepping by the rectangle's
    // own width would write to the wrong rows.
    EXPECT_EQ(part.pitch, 32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The bits already point at the rectangle's corner, so x and y count from there and
            // not from the level's origin.
            GfxWritePixel(static_cast<std::uint8_t*>(part.bits) + y * part.pitch + 4 * x, FMT_A8R8G8B8,
                          0xFF000000u | static_cast<std::uint32_t>(y * 16 + x));
        }
    }
    ASSERT_EQ(t->UnlockRect(0), GFX_OK);
    const auto pixels = gfxtest::LevelPixels(t.get(), 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            // Takes the corner off again to find the value written: the pixel at 4,2 was local 2,1
            // and holds 1 * 16 + 2 = 18. Pixels outside keep the zero they started with.
            EXPECT_EQ(pixels[y * 8 + x], inside ? 0xFF000000u | static_cast<std::uint32_t>((y - 1) * 16 + x - 2) : 0u)
                << x << "," << y;
        }
    }
}

TEST(GfxMemoryTexture, RectsOutsideTheLevelOrOffBlockEdgesFail) {
    Ref<GfxTexture> t(GfxCreateMemoryTexture(8, 8, 1, 0, FMT_A8R8G8B8, POOL_MANAGED));
    GfxLockedRect locked;
    // In order: a negative left edge, a right edge past 8, a bottom edge past 8, an empty width,
    // and a right edge that lies before the left.
    const Rect bad[] = {{-1, 0, 2, 2}, {0, 0, 9, 2}, {0, 0, 2, 9}, {3, 0, 3, 2}, {4, 4, 2, 6}};
    for (const Rect& r : bad) EXPECT_EQ(t->LockRect(0, &locked, &r, 0), GFXERR_INVALIDCALL);

    Ref<GfxTexture> dxt(GfxCreateMemoryTexture(8, 6, 1, 0, FMT_DXT5, POOL_MANAGED));
    // The left edge of 1 falls inside a block. Compressed data can only be addressed by whole
    // blocks, so the lock is refused.
    const Rect unaligned{1, 0, 4, 4};
    EXPECT_EQ(dxt->LockRect(0, &locked, &unaligned, 0), GFXERR_INVALIDCALL);
    GfxLockedRect whole;
    // Locks the whole level only to learn its base address and pitch. It must be unlocked before
    // the next lock, as a level takes one at a time.
    ASSERT_EQ(dxt->LockRect(0, &whole, nullptr, LOCK_READONLY), GFX_OK);
    ASSERT_EQ(dxt->UnlockRect(0), GFX_OK);
    const Rect lastBlock{4, 4, 8, 6};  // the bottom edge is the level's own
    ASSERT_EQ(dxt->LockRect(0, &locked, &lastBlock, 0), GFX_OK);
    EXPECT_EQ(whole.pitch, 32);
    // The block at 4,4 is one block row down (32 bytes) and one block along (16 bytes).
    EXPECT_EQ(static_cast<std::uint8_t*>(locked.bits) - static_cast<std::uint8_t*>(whole.bits), 32 + 16);
    EXPECT_EQ(dxt->UnlockRect(0), GFX_OK);
}

TEST(GfxMemoryTexture, OneLockAtATimeAndCountsKept) {
    // The plain pointer reaches the lock state and counters of the concrete class, while the Ref
    // owns the object and releases it at the end.
    auto* raw = new GfxMemoryTexture(4, 4, 2, 0, FMT_R5G6B5, POOL_MANAGED);
    Ref<GfxTexture> t(raw);
    GfxLockedRect a, b;
    ASSERT_EQ(t->LockRect(0, &a, nullptr, 0), GFX_OK);
    EXPECT_TRUE(raw->IsLocked(0));
    EXPECT_EQ(t->LockRect(0, &b, nullptr, 0), GFXERR_INVALIDCALL);
    EXPECT_EQ(t->LockRect(1, &b, nullptr, 0), GFX_OK);  // another level is free
    EXPECT_EQ(t->UnlockRect(0), GFX_OK);
    EXPECT_EQ(t->UnlockRect(0), GFXERR_INVALIDCALL);
    EXPECT_EQ(t->UnlockRect(1), GFX_OK);
    // Only locks that succeeded are counted; the refused second attempt on level 0 left no mark.
    EXPECT_EQ(raw->LockCount(0), 1u);
    EXPECT_EQ(raw->ChangeCount(0), 1u);
    ASSERT_EQ(t->LockRect(0, &a, nullptr, LOCK_READONLY), GFX_OK);
    ASSERT_EQ(t->UnlockRect(0), GFX_OK);
    EXPECT_EQ(raw->LockCount(0), 2u);
    EXPECT_EQ(raw->ChangeCount(0), 1u);  // a read-only lock changes nothing
    EXPECT_EQ(t->UnlockRect(7), GFXERR_INVALIDCALL);
    EXPECT_EQ(t->LockRect(0, nullptr, nullptr, 0), GFXERR_INVALIDCALL);
}

/// A texture that records its hooks, as a device's texture would.
class WatchedTexture : public GfxMemoryTexture {
public:
    using GfxMemoryTexture::GfxMemoryTexture;
    // One entry for each change reported, in order: the level and the area that was locked.
    std::vector<std::pair<std::uint32_t, Rect>> m_Changes;
    // Counts every lock the hook reports, read-only ones included, so it can run ahead of the
    // number of changes.
    int m_nLocks = 0;

protected:
    void OnLevelLocked(std::uint32_t, const Rect&, std::uint32_t) override { ++m_nLocks; }
    void OnLevelChanged(std::uint32_t level, const Rect& area) override { m_Changes.emplace_back(level, area); }
};

// Makes three locks, two of them writable, through the texture and through a level surface. All
// three must reach the lock hook, but only the writable two the change hook.
TEST(GfxMemoryTexture, HooksReportWritableUnlocksThroughLevelSurfacesToo) {
    auto* raw = new WatchedTexture(8, 8, 2, 0, FMT_A8R8G8B8, POOL_MANAGED);
    Ref<GfxTexture> t(raw);
    GfxLockedRect locked;
    const Rect r{1, 2, 3, 4};
    ASSERT_EQ(t->LockRect(0, &locked, &r, 0), GFX_OK);
    ASSERT_EQ(t->UnlockRect(0), GFX_OK);
    // Locks made on this surface go through the texture that owns the level, so the texture's
    // hooks see them with level number 1.
    Ref<GfxSurface> level1;
    ASSERT_EQ(t->GetSurfaceLevel(1, level1.out()), GFX_OK);
    ASSERT_EQ(level1->LockRect(&locked, nullptr, 0), GFX_OK);
    ASSERT_EQ(level1->UnlockRect(), GFX_OK);
    ASSERT_EQ(level1->LockRect(&locked, nullptr, LOCK_READONLY), GFX_OK);
    ASSERT_EQ(level1->UnlockRect(), GFX_OK);
    EXPECT_EQ(raw->m_nLocks, 3);
    ASSERT_EQ(raw->m_Changes.size(), 2u);
    EXPECT_EQ(raw->m_Changes[0].first, 0u);
    EXPECT_EQ(raw->m_Changes[0].second.left, 1);
    EXPECT_EQ(raw->m_Changes[0].second.bottom, 4);
    EXPECT_EQ(raw->m_Changes[1].first, 1u);
    // A lock without a rectangle is reported as the full level. Level 1 of an 8 by 8 texture is 4
    // by 4, hence a right edge of 4.
    EXPECT_EQ(raw->m_Changes[1].second.right, 4);
    EXPECT_EQ(raw->ChangeCount(1), 1u);
}

// Uses plain pointers instead of Ref because the order of the releases is what is being tested:
// the texture's reference goes first, and the surface must still work after that.
TEST(GfxMemorySurface, LevelSurfaceSharesMemoryAndKeepsTheTextureAlive) {
    GfxTexture* t = GfxCreateMemoryTexture(4, 4, 1, 0, FMT_X8R8G8B8, POOL_MANAGED);
    ASSERT_TRUE(t);
    GfxSurface* s = nullptr;
    ASSERT_EQ(t->GetSurfaceLevel(0, &s), GFX_OK);
    GfxLockedRect viaSurface, viaTexture;
    ASSERT_EQ(s->LockRect(&viaSurface, nullptr, 0), GFX_OK);
    EXPECT_EQ(t->LockRect(0, &viaTexture, nullptr, 0), GFXERR_INVALIDCALL);  // the same lock
    GfxWritePixel(viaSurface.bits, FMT_X8R8G8B8, 0x00123456);
    ASSERT_EQ(s->UnlockRect(), GFX_OK);
    ASSERT_EQ(t->LockRect(0, &viaTexture, nullptr, LOCK_READONLY), GFX_OK);
    // Equal addresses show that the surface is a view of the level and not a copy of it.
    EXPECT_EQ(viaTexture.bits, viaSurface.bits);
    // The pixel was written with alpha 0 but reads as opaque, since this format has no alpha of
    // its own.
    EXPECT_EQ(GfxReadPixel(viaTexture.bits, FMT_X8R8G8B8), 0xFF123456u);
    t->UnlockRect(0);
    EXPECT_EQ(static_cast<GfxMemorySurface*>(s)->Container(), static_cast<GfxMemoryTexture*>(t));
    t->Release();  // the surface still holds the texture
    GfxSurfaceDesc desc;
    ASSERT_EQ(s->GetDesc(&desc), GFX_OK);
    EXPECT_EQ(desc.width, 4u);
    ASSERT_EQ(s->LockRect(&viaSurface, nullptr, LOCK_READONLY), GFX_OK);
    EXPECT_EQ(GfxReadPixel(viaSurface.bits, FMT_X8R8G8B8), 0xFF123456u);
    s->UnlockRect();
    // Drops the test's last reference. From here on neither the surface nor the texture may be
    // used.
    s->Release();
}

TEST(GfxMemorySurface, PlainSurfaceHasItsOwnPixels) {
    Ref<GfxSurface> s(GfxCreateMemorySurface(5, 3, FMT_R8G8B8, POOL_SCRATCH));
    ASSERT_TRUE(s.get());
    GfxSurfaceDesc desc;
    ASSERT_EQ(s->GetDesc(&desc), GFX_OK);
    EXPECT_EQ(desc.format, FMT_R8G8B8);
    EXPECT_EQ(desc.pool, POOL_SCRATCH);
    EXPECT_EQ(desc.type, RTYPE_SURFACE);
    EXPECT_EQ(desc.width, 5u);
    EXPECT_EQ(desc.height, 3u);
    // A surface made on its own belongs to no texture, so it names no container.
    EXPECT_EQ(static_cast<GfxMemorySurface*>(s.get())->Container(), nullptr);
    GfxLockedRect locked;
    // Covers just the bottom right pixel, at 4,2.
    const Rect last{4, 2, 5, 3};
    ASSERT_EQ(s->LockRect(&locked, &last, 0), GFX_OK);
    GfxWritePixel(locked.bits, FMT_R8G8B8, 0xFFABCDEF);
    ASSERT_EQ(s->UnlockRect(), GFX_OK);
    // The helper returns pixels packed without row padding, so the index is 2 * 5 + 4 = 14, even
    // though each row in memory takes 16 bytes for 15 bytes of colour.
    EXPECT_EQ(gfxtest::SurfacePixels(s.get())[14], 0xFFABCDEFu);
}

// --- pixel conversions ---------------------------------------------------------

TEST(GfxPixels, KnownEncodingsOfEachFormat) {
    struct Case {
        GfxFormat format;
        std::uint32_t argb;    // written
        std::uint32_t stored;  // bytes as a little-endian number
        std::uint32_t read;    // read back
    };
    // Unused X bits are stored as ones and read as opaque. One-bit alpha splits between 0x7F,
    // which stores 0, and 0x80, which stores 1 and reads as 255. Narrow channels widen by
    // repeating: 8 in four bits reads as 0x88. Pure green becomes luminance 150 (0x96), so the
    // channels are weighted and not averaged.
    const Case cases[] = {
        {FMT_A8R8G8B8, 0x80112233u, 0x80112233u, 0x80112233u},
        {FMT_X8R8G8B8, 0x00112233u, 0xFF112233u, 0xFF112233u},
        {FMT_R8G8B8, 0x7F112233u, 0x112233u, 0xFF112233u},
        {FMT_R5G6B5, 0xFFFF0000u, 0xF800u, 0xFFFF0000u},
        {FMT_R5G6B5, 0xFF00FF00u, 0x07E0u, 0xFF00FF00u},
        {FMT_X1R5G5B5, 0x000000FFu, 0x801Fu, 0xFF0000FFu},
        {FMT_A1R5G5B5, 0xFFFFFFFFu, 0xFFFFu, 0xFFFFFFFFu},
        {FMT_A1R5G5B5, 0x7FFFFFFFu, 0x7FFFu, 0x00FFFFFFu},
        {FMT_A1R5G5B5, 0x80000000u, 0x8000u, 0xFF000000u},
        {FMT_A4R4G4B4, 0x88FF0011u, 0x8F01u, 0x88FF0011u},
        {FMT_X4R4G4B4, 0x0000FF00u, 0xF0F0u, 0xFF00FF00u},
        {FMT_A8R3G3B2, 0x40FFFFFFu, 0x40FFu, 0x40FFFFFFu},
        {FMT_A8, 0x7F123456u, 0x7Fu, 0x7F000000u},
        {FMT_L8, 0x00808080u, 0x80u, 0xFF808080u},
        {FMT_L8, 0xFF00FF00u, 150u, 0xFF969696u},
        {FMT_A8L8, 0x20FFFFFFu, 0x20FFu, 0x20FFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << std::hex << c.argb);
        // Cleared for each case, so the bytes a narrow format leaves untouched count as zero in
        // the stored number.
        std::uint8_t bytes[4] = {0, 0, 0, 0};
        GfxWritePixel(bytes, c.format, c.argb);
        // Puts the bytes together lowest first. The top byte is widened to unsigned before its
        // shift, because a value of 0x80 or more would not fit a signed int.
        const std::uint32_t stored = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                     (static_cast<std::uint32_t>(bytes[3]) << 24);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(GfxReadPixel(bytes, c.format), c.read);
    }
    std::uint8_t p8 = 7;
    // A palette index has no colour without its palette, so the read gives 0 although the index is
    // 7.
    EXPECT_EQ(GfxReadPixel(&p8, FMT_P8), 0u);
}

// Tries all 65536 stored values of each format. Reading widens the channels to eight bits and
// writing narrows them again, and the second step must exactly undo the first.
TEST(GfxPixels, SixteenBitValuesSurviveTheTripThroughEightBits) {
    // The X formats are left out because writing sets their unused bits, so a value with those
    // bits clear would not come back the same.
    const GfxFormat formats[] = {FMT_R5G6B5, FMT_A1R5G5B5, FMT_A4R4G4B4, FMT_A8R3G3B2, FMT_A8L8};
    for (GfxFormat f : formats) {
        SCOPED_TRACE(f);
        // Counting gives one failure per format instead of possibly thousands of lines.
        int mismatches = 0;
        for (std::uint32_t v = 0; v < 0x10000; ++v) {
            const std::uint8_t in[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
            std::uint8_t out[2] = {0, 0};
            const std::uint32_t argb = GfxReadPixel(in, f);
            GfxWritePixel(out, f, argb);
            if (f == FMT_A8L8) {
                // Luminance of a grey is the grey itself.
                if (out[0] != in[0] || out[1] != in[1]) ++mismatches;
            } else if (std::memcmp(in, out, 2) != 0) {
                ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
    // Channel extremes stay exact and X bits read as opaque.
    std::uint8_t px[2];
    GfxWritePixel(px, FMT_X1R5G5B5, 0x00FFFFFFu);
    EXPECT_EQ(GfxReadPixel(px, FMT_X1R5G5B5), 0xFFFFFFFFu);
    GfxWritePixel(px, FMT_X4R4G4B4, 0x00000000u);
    EXPECT_EQ(GfxReadPixel(px, FMT_X4R4G4B4), 0xFF000000u);
}

TEST(GfxPixels, NarrowingRoundsToTheNearestLevel) {
    std::uint8_t px[2];
    // 5 bits: 132 * 31 / 255 = 16.05 -> 16; 140 -> 17.02 -> 17; 136 -> 16.53 -> 17.
    const std::pair<std::uint32_t, std::uint32_t> reds[] = {{132, 16}, {140, 17}, {136, 17}, {4, 0}, {5, 1}, {255, 31}};
    for (auto [c, expected] : reds) {
        GfxWritePixel(px, FMT_R5G6B5, 0xFF000000u | (c << 16));
        // Red is the top five bits of the little-endian 16-bit value, so it is found by shifting
        // down 11.
        EXPECT_EQ(((px[1] << 8 | px[0]) >> 11) & 31, expected) << c;
    }
}

TEST(GfxPixels, Dxt1BlocksInBothModes) {
    // Four colours: c0 > c1.
    const std::uint32_t idx[16] = {0, 1, 2, 3, 0, 0, 0, 0, 1, 1, 1, 1, 3, 3, 3, 3};
    // As a number 0xF800 is greater than 0x001F, and this order of the two end colours is what
    // selects the four-colour mode.
    auto block = gfxtest::ColourBlock(0xF800, 0x001F, idx);  // red, blue
    std::uint32_t out[16];
    GfxDecodeBlock(FMT_DXT1, block.data(), out);
    EXPECT_EQ(out[0], 0xFFFF0000u);
    EXPECT_EQ(out[1], 0xFF0000FFu);
    // Index 2 lies a third of the way from red to blue: 255 * 2 / 3 = 170 (0xAA) of red and 85
    // (0x55) of blue. Index 3 is the mirror image.
    EXPECT_EQ(out[2], 0xFFAA0055u);
    EXPECT_EQ(out[3], 0xFF5500AAu);
    EXPECT_EQ(out[12], 0xFF5500AAu);
    // Three colours and transparent black: c0 <= c1.
    block = gfxtest::ColourBlock(0x001F, 0xF800, idx);
    GfxDecodeBlock(FMT_DXT1, block.data(), out);
    EXPECT_EQ(out[0], 0xFF0000FFu);
    // With three colours, index 2 is the midpoint; 127.5 rounds up to 128 (0x80).
    EXPECT_EQ(out[2], 0xFF800080u);
    EXPECT_EQ(out[3], 0x00000000u);
}

TEST(GfxPixels, Dxt3AndDxt5Alpha) {
    const std::uint32_t idx[16] = {};
    const auto colour = gfxtest::ColourBlock(0x001F, 0xF800, idx);  // c0 <= c1 is still four colours here
    gfxtest::Bytes dxt3;
    // DXT3 stores four bits of alpha per pixel, low half first. Byte 3 is 0x76 and holds pixels 6
    // and 7, so pixel i gets alpha i.
    for (int i = 0; i < 8; ++i) dxt3.push_back(static_cast<std::uint8_t>((2 * i) | ((2 * i + 1) << 4)));
    dxt3.insert(dxt3.end(), colour.begin(), colour.end());
    std::uint32_t out[16];
    GfxDecodeBlock(FMT_DXT3, dxt3.data(), out);
    // Four bits widen by a factor of 17, so 15 becomes 255. The colour indices are all 0, which
    // makes every pixel the first end colour, blue.
    for (std::uint32_t i = 0; i < 16; ++i) EXPECT_EQ(out[i], (i * 17) << 24 | 0x0000FFu) << i;

    // DXT5, eight-value mode (a0 > a1): indices 0..7 across the first row and more.
    gfxtest::Bytes dxt5{200, 60};
    std::uint64_t bits = 0;
    // Packs sixteen 3-bit indices into 48 bits, with pixel i at bit 3 * i. The shift reaches 45,
    // so the value must be 64 bits wide before it is shifted.
    for (int i = 0; i < 16; ++i) bits |= static_cast<std::uint64_t>(i % 8) << (3 * i);
    for (int i = 0; i < 6; ++i) dxt5.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    dxt5.insert(dxt5.end(), colour.begin(), colour.end());
    GfxDecodeBlock(FMT_DXT5, dxt5.data(), out);
    // Indices 0 and 1 are the two ends and the rest step between them in sevenths: index 2 is (6 *
    // 200 + 60) / 7 = 180, and index 7 is (200 + 6 * 60) / 7 = 80.
    const std::uint32_t eight[8] = {200, 60, 180, 160, 140, 120, 100, 80};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i] >> 24, eight[i % 8]) << i;
    // Six-value mode (a0 <= a1) ends in 0 and 255.
    dxt5[0] = 50;
    dxt5[1] = 100;
    GfxDecodeBlock(FMT_DXT5, dxt5.data(), out);
    // Only the two end values changed, so the same indices now pick from fifths: index 2 is (4 *
    // 50 + 100) / 5 = 60 and index 5 is 90.
    const std::uint32_t six[8] = {50, 100, 60, 70, 80, 90, 0, 255};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i] >> 24, six[i]) << i;
}

TEST(GfxPixels, ConvertWholeLevelsIncludingPartialBlocks) {
    // A 6 by 5 DXT1 level: 2 by 2 blocks, the right and bottom ones partly used.
    gfxtest::Bytes data;
    const std::uint32_t zero[16] = {};
    const std::uint32_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    // All indices are 0, so each block is filled with its first colour: red and green on top, blue
    // and white below.
    for (std::uint32_t c : colours) {
        const auto b = gfxtest::ColourBlock(c, 0, zero);
        data.insert(data.end(), b.begin(), b.end());
    }
    // Filled with a marker that none of the blocks can produce, so a pixel the conversion skipped
    // would show.
    std::vector<std::uint32_t> out(30, 0xDEADBEEF);
    ASSERT_TRUE(GfxConvertToArgb(FMT_DXT1, data.data(), 16, 6, 5, out.data()));
    EXPECT_EQ(out[0], 0xFFFF0000u);
    EXPECT_EQ(out[5], 0xFF00FF00u);
    EXPECT_EQ(out[4 * 6], 0xFF0000FFu);
    // Index 29 is the pixel at 5,4, in the last block, of which only 2 by 1 pixels belong to the
    // level.
    EXPECT_EQ(out[29], 0xFFFFFFFFu);
    std::uint8_t p8[4] = {};
    // Conversion is refused where it has no answer: paletted pixels can't be read without a
    // palette, and nothing is compressed into DXT.
    EXPECT_FALSE(GfxConvertToArgb(FMT_P8, p8, 4, 1, 1, out.data()));
    EXPECT_FALSE(GfxConvertFromArgb(FMT_DXT1, out.data(), 4, 4, data.data(), 8));
}

}  // namespace
