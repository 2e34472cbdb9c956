// Textures and plain surfaces whose pixels live in memory: the level layout of
// every format (rows of pixels, or rows of 4 by 4 blocks for DXT), mip chains,
// locking of whole levels or sub-rectangles, and level surfaces that share
// their texture's memory. The OpenGL device derives its textures from
// GfxMemoryTexture and watches the hooks (or the change counters) to know when
// a level must be uploaded again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/Device.h"

namespace platform {

/// The largest side a memory texture or surface may have.
constexpr std::uint32_t kGfxMaxMemorySide = 16384;

/// True for the 4 by 4 block-compressed formats (DXT1 to DXT5).
bool GfxIsBlockFormat(GfxFormat format);
/// Bytes of one 4 by 4 block (8 for DXT1, 16 for DXT2 to DXT5, 0 otherwise).
std::uint32_t GfxBlockBytes(GfxFormat format);
/// True for a format memory textures can hold (uncompressed formats with a
/// pixel size, P8 and the DXT formats).
bool GfxIsMemoryFormat(GfxFormat format);
/// The number of levels of a full mip chain down to 1 by 1.
std::uint32_t GfxFullChainLength(std::uint32_t width, std::uint32_t height);

/// How one level of a format is laid out: its size in pixels, the bytes from
/// one row to the next (a row of blocks for DXT; rows of pixels are padded to
/// 4 bytes), the number of rows (block rows for DXT) and the total bytes.
struct GfxLevelLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t pitch = 0;
    std::uint32_t rows = 0;
    std::size_t size = 0;
};
/// The layout of a width by height level in format (all zero for a format memory textures cannot hold).
GfxLevelLayout GfxComputeLayout(GfxFormat format, std::uint32_t width, std::uint32_t height);

/// Expands one 4 by 4 block of a DXT format into 16 pixels of 0xAARRGGBB,
/// row by row (DXT2 and DXT4 are read like DXT3 and DXT5).
void GfxDecodeBlock(GfxFormat format, const std::uint8_t* block, std::uint32_t argb[16]);

/// Converts width by height pixels of format, whose rows (block rows for DXT)
/// lie pitch bytes apart, into 0xAARRGGBB values stored row by row, top to
/// bottom, width to a row. False for P8 and formats without a pixel layout.
bool GfxConvertToArgb(GfxFormat format, const void* bits, std::size_t pitch, std::uint32_t width,
                      std::uint32_t height, std::uint32_t* out);
/// The reverse for uncompressed formats (see GfxWritePixel); false for
/// block-compressed formats, P8 and unknown ones.
bool GfxConvertFromArgb(GfxFormat format, const std::uint32_t* argb, std::uint32_t width, std::uint32_t height,
                        void* bits, std::size_t pitch);

/// A texture in memory: every level is a zero-filled (transparent black)
/// buffer; a level is locked by one caller at a time.
class GfxMemoryTexture : public GfxTexture {
public:
    /// Checks a creation request: sizes 1 to kGfxMaxMemorySide, a memory
    /// format, levels 0 (the full chain) up to the chain's length. Returns
    /// GFX_OK and the resulting level count, or GFXERR_INVALIDCALL.
    static GfxResult CheckParameters(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                     GfxFormat format, std::uint32_t* levelCount);

    /// Allocates the levels; the request must have passed CheckParameters
    /// (levels 0 meaning the full chain). Throws std::bad_alloc when memory runs out.
    GfxMemoryTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                     GfxFormat format, GfxPool pool);

    std::uint32_t GetLevelCount() override;
    GfxResult GetLevelDesc(std::uint32_t level, GfxSurfaceDesc* desc) override;
    /// A surface viewing the level's memory; it keeps the texture alive.
    GfxResult GetSurfaceLevel(std::uint32_t level, GfxSurface** surface) override;
    /// Locks the level (or rect of it, which must lie inside it and, for DXT,
    /// on block edges). Fails with GFXERR_INVALIDCALL while the level is locked.
    GfxResult LockRect(std::uint32_t level, GfxLockedRect* locked, const Rect* rect, std::uint32_t flags) override;
    /// Unlocks the level; a lock without LOCK_READONLY counts as a change.
    GfxResult UnlockRect(std::uint32_t level) override;

    GfxFormat Format() const { return m_nFormat; }
    std::uint32_t Usage() const { return m_nUsage; }
    GfxPool Pool() const { return m_nPool; }
    std::uint32_t LevelCount() const { return static_cast<std::uint32_t>(m_Levels.size()); }
    /// Size, pitch and bytes of a level (level must be below LevelCount()).
    const GfxLevelLayout& Layout(std::uint32_t level) const { return m_Levels[level].layout; }
    const std::uint8_t* Bits(std::uint32_t level) const { return m_Levels[level].bits.data(); }
    /// True while the level is locked.
    bool IsLocked(std::uint32_t level) const { return m_Levels[level].locked; }
    /// True while the level's memory is given back to a device that holds the
    /// pixels itself (Bits is then null; a lock brings the memory back).
    bool BitsReleased(std::uint32_t level) const { return m_Levels[level].released; }
    /// How many locks of the level have succeeded so far.
    std::uint64_t LockCount(std::uint32_t level) const { return m_Levels[level].lockCount; }
    /// How many writable locks of the level have been unlocked so far; a
    /// device compares it with the value it last uploaded.
    std::uint64_t ChangeCount(std::uint32_t level) const { return m_Levels[level].changeCount; }

protected:
    ~GfxMemoryTexture() override;

    /// Called by LockRect before the pointer is handed out (area is the
    /// locked part in pixels); a device may fill the memory here.
    virtual void OnLevelLocked(std::uint32_t level, const Rect& area, std::uint32_t flags);
    /// Called by UnlockRect after a lock without LOCK_READONLY, with the part
    /// that was locked; ChangeCount has already grown.
    virtual void OnLevelChanged(std::uint32_t level, const Rect& area);

    /// The level's memory for a subclass that fills it.
    std::uint8_t* MutableBits(std::uint32_t level) { return m_Levels[level].bits.data(); }
    /// Gives the level's memory back (a device that holds the pixels itself)
    /// until RestoreBits. Not while the level is locked.
    void ReleaseBits(std::uint32_t level);
    /// Allocates the level's memory again (zeroed) for the subclass to fill
    /// from where it keeps the pixels. Throws std::bad_alloc when memory runs out.
    std::uint8_t* RestoreBits(std::uint32_t level);

private:
    struct Level {
        GfxLevelLayout layout;
        std::vector<std::uint8_t> bits;
        bool released = false;
        bool locked = false;
        bool lockWritable = false;
        Rect lockArea;
        std::uint64_t lockCount = 0;
        std::uint64_t changeCount = 0;
    };

    GfxFormat m_nFormat;
    std::uint32_t m_nUsage;
    GfxPool m_nPool;
    std::vector<Level> m_Levels;
};

/// A surface in memory: either a level of a GfxMemoryTexture (sharing its
/// memory and locks, holding a reference to it) or a stand-alone plain
/// surface (which keeps its pixels in a private one-level texture).
class GfxMemorySurface : public GfxSurface {
public:
    /// A surface viewing level of texture (adds a reference to texture).
    GfxMemorySurface(GfxMemoryTexture* texture, std::uint32_t level);

    GfxResult GetDesc(GfxSurfaceDesc* desc) override;
    GfxResult LockRect(GfxLockedRect* locked, const Rect* rect, std::uint32_t flags) override;
    GfxResult UnlockRect() override;

    /// The texture whose level this is (null for a plain surface).
    GfxMemoryTexture* Container() const { return m_bPlain ? nullptr : m_lpTexture; }
    /// The texture holding the pixels (the private one of a plain surface) and the level.
    GfxMemoryTexture* Storage() const { return m_lpTexture; }
    std::uint32_t Level() const { return m_nLevel; }

    /// Makes a plain surface (null for a bad request or when memory runs out).
    static GfxMemorySurface* CreatePlain(std::uint32_t width, std::uint32_t height, GfxFormat format, GfxPool pool);

protected:
    ~GfxMemorySurface() override;

private:
    GfxMemoryTexture* m_lpTexture;
    std::uint32_t m_nLevel;
    bool m_bPlain = false;
};

}  // namespace platform
