// Memory textures and surfaces: format sizes, level layouts, mip chains,
// locking, and the creation functions of Device.h.
#include "platform/gfx/Memory.h"

#include <new>

namespace platform {

// Stores texture levels and plain surfaces in ordinary memory and hands out pointers to their
// pixels under a per-level lock. A format first gives its pixel or block size, from that the
// layout of a level, and from the layout the buffer each level allocates. Creation checks the
// request before constructing, because the constructor does no checking itself. A surface owns no
// pixels: it forwards to one level of a texture it holds a reference to, so locks taken through
// either are the same lock. Lock and unlock call two hooks that a derived class can use to refill
// or give back a level's memory.
std::uint32_t GfxBytesPerPixel(GfxFormat format) {
    switch (format) {
        case FMT_A8R8G8B8:
        case FMT_X8R8G8B8:
            return 4;
        case FMT_R8G8B8:
            return 3;
        case FMT_R5G6B5:
        case FMT_X1R5G5B5:
        case FMT_A1R5G5B5:
        case FMT_A4R4G4B4:
        case FMT_X4R4G4B4:
        case FMT_A8R3G3B2:
        case FMT_A8L8:
            return 2;
        case FMT_A8:
        case FMT_L8:
        case FMT_P8:
            return 1;
        default:
            return 0;
    }
}

bool GfxIsBlockFormat(GfxFormat format) {
    return format == FMT_DXT1 || format == FMT_DXT2 || format == FMT_DXT3 || format == FMT_DXT4 ||
           format == FMT_DXT5;
}

std::uint32_t GfxBlockBytes(GfxFormat format) {
    if (format == FMT_DXT1) return 8;
    return GfxIsBlockFormat(format) ? 16 : 0;
}

bool GfxIsMemoryFormat(GfxFormat format) { return GfxBytesPerPixel(format) != 0 || GfxIsBlockFormat(format); }

// Only the longer side counts, halved with rounding down until it reaches 1: 256 by 64 gives 9
// levels, 5 by 3 gives 3 (5, 2, 1).
std::uint32_t GfxFullChainLength(std::uint32_t width, std::uint32_t height) {
    std::uint32_t side = width > height ? width : height;
    std::uint32_t levels = 1;
    while (side > 1) {
        side >>= 1;
        ++levels;
    }
    return levels;
}

GfxLevelLayout GfxComputeLayout(GfxFormat format, std::uint32_t width, std::uint32_t height) {
    GfxLevelLayout layout;
    if (const std::uint32_t block = GfxBlockBytes(format); block != 0) {
        // Partly covered blocks take a whole block: a 10 by 6 DXT1 level has 3 blocks to a row, so
        // a pitch of 24, and 2 block rows, 48 bytes in all.
        layout.pitch = ((width + 3) / 4) * block;
        layout.rows = (height + 3) / 4;
    } else if (const std::uint32_t bpp = GfxBytesPerPixel(format); bpp != 0) {
        // Rounds the row up to a multiple of 4 bytes: 5 pixels of 3 bytes are 15, stored as 16.
        layout.pitch = (width * bpp + 3) & ~3u;
        layout.rows = height;
    } else {
        // Leaves before width and height are set, so an unsupported format yields zeros
        // throughout.
        return layout;
    }
    layout.width = width;
    layout.height = height;
    layout.size = static_cast<std::size_t>(layout.pitch) * layout.rows;
    return layout;
}

// --- GfxMemoryTexture ---------------------------------------------------------

GfxResult GfxMemoryTexture::CheckParameters(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                            GfxFormat format, std::uint32_t* levelCount) {
    if (width == 0 || height == 0 || width > kGfxMaxMemorySide || height > kGfxMaxMemorySide) {
        return GFXERR_INVALIDCALL;
    }
    if (!GfxIsMemoryFormat(format)) return GFXERR_INVALIDCALL;
    const std::uint32_t chain = GfxFullChainLength(width, height);
    // A request for more levels than the chain has is refused, not shortened.
    if (levels > chain) return GFXERR_INVALIDCALL;
    if (levelCount) *levelCount = levels == 0 ? chain : levels;
    return GFX_OK;
}

GfxMemoryTexture::GfxMemoryTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                   std::uint32_t usage, GfxFormat format, GfxPool pool)
    : m_nFormat(format), m_nUsage(usage), m_nPool(pool) {
    const std::uint32_t count = levels == 0 ? GfxFullChainLength(width, height) : levels;
    m_Levels.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The shorter side reaches 0 first and is held at 1: 8 by 2 goes to 4 by 1, 2 by 1 and 1
        // by 1.
        const std::uint32_t w = (width >> i) ? (width >> i) : 1;
        const std::uint32_t h = (height >> i) ? (height >> i) : 1;
        m_Levels[i].layout = GfxComputeLayout(format, w, h);
        m_Levels[i].bits.assign(m_Levels[i].layout.size, 0);
    }
}

GfxMemoryTexture::~GfxMemoryTexture() = default;

std::uint32_t GfxMemoryTexture::GetLevelCount() { return LevelCount(); }

GfxResult GfxMemoryTexture::GetLevelDesc(std::uint32_t level, GfxSurfaceDesc* desc) {
    if (!desc || level >= m_Levels.size()) return GFXERR_INVALIDCALL;
    desc->format = m_nFormat;
    desc->type = RTYPE_SURFACE;
    desc->usage = m_nUsage;
    desc->pool = m_nPool;
    desc->width = m_Levels[level].layout.width;
    desc->height = m_Levels[level].layout.height;
    return GFX_OK;
}

GfxResult GfxMemoryTexture::GetSurfaceLevel(std::uint32_t level, GfxSurface** surface) {
    if (!surface || level >= m_Levels.size()) return GFXERR_INVALIDCALL;
    try {
        *surface = new GfxMemorySurface(this, level);
    } catch (const std::bad_alloc&) {
        *surface = nullptr;
        return GFXERR_OUTOFMEMORY;
    }
    return GFX_OK;
}

GfxResult GfxMemoryTexture::LockRect(std::uint32_t level, GfxLockedRect* locked, const Rect* rect,
                                     std::uint32_t flags) {
    if (!locked || level >= m_Levels.size()) return GFXERR_INVALIDCALL;
    Level& lv = m_Levels[level];
    // The lock belongs to the level, so other levels of the texture can be locked meanwhile.
    if (lv.locked) return GFXERR_INVALIDCALL;
    const auto w = static_cast<std::int32_t>(lv.layout.width);
    const auto h = static_cast<std::int32_t>(lv.layout.height);
    Rect area{0, 0, w, h};
    if (rect) {
        // Right and bottom are exclusive, and an empty or reversed rectangle is refused as well.
        if (rect->left < 0 || rect->top < 0 || rect->right > w || rect->bottom > h || rect->left >= rect->right ||
            rect->top >= rect->bottom) {
            return GFXERR_INVALIDCALL;
        }
        area = *rect;
    }
    std::size_t offset = 0;
    if (const std::uint32_t block = GfxBlockBytes(m_nFormat); block != 0) {
        // A right or bottom edge may also be the level's own end, since sizes need not be
        // multiples of 4: at width 10, right can be 4, 8 or 10. Without this, a 2 by 2 level could
        // not be locked at all.
        const auto onEdge = [](std::int32_t v, std::int32_t end) { return v % 4 == 0 || v == end; };
        if (area.left % 4 != 0 || area.top % 4 != 0 || !onEdge(area.right, w) || !onEdge(area.bottom, h)) {
            return GFXERR_INVALIDCALL;
        }
        // Counts in blocks: in a DXT1 level 16 wide (pitch 32), left 4 and top 8 give 2 * 32 + 1 *
        // 8 = 72.
        offset = static_cast<std::size_t>(area.top / 4) * lv.layout.pitch +
                 static_cast<std::size_t>(area.left / 4) * block;
    } else {
        offset = static_cast<std::size_t>(area.top) * lv.layout.pitch +
                 static_cast<std::size_t>(area.left) * GfxBytesPerPixel(m_nFormat);
    }
    // Runs after the request is validated but before the bits pointer is read, because the hook
    // may call RestoreBits, which allocates a new buffer. That is why only an offset has been
    // worked out so far.
    OnLevelLocked(level, area, flags);
    // A level whose memory was given back and could not be had again.
    if (lv.released) return GFXERR_OUTOFMEMORY;
    // Set only once nothing can fail any more, so a refused lock leaves the level unlocked and its
    // counters unchanged.
    lv.locked = true;
    // Remembered here because UnlockRect receives no flags.
    lv.lockWritable = (flags & LOCK_READONLY) == 0;
    lv.lockArea = area;
    ++lv.lockCount;
    locked->pitch = static_cast<std::int32_t>(lv.layout.pitch);
    locked->bits = lv.bits.data() + offset;
    return GFX_OK;
}

GfxResult GfxMemoryTexture::UnlockRect(std::uint32_t level) {
    if (level >= m_Levels.size()) return GFXERR_INVALIDCALL;
    Level& lv = m_Levels[level];
    if (!lv.locked) return GFXERR_INVALIDCALL;
    // Cleared before the hook runs, since ReleaseBits does nothing on a locked level and the hook
    // may want to call it.
    lv.locked = false;
    if (lv.lockWritable) {
        ++lv.changeCount;
        OnLevelChanged(level, lv.lockArea);
    }
    return GFX_OK;
}

void GfxMemoryTexture::OnLevelLocked(std::uint32_t, const Rect&, std::uint32_t) {}

void GfxMemoryTexture::ReleaseBits(std::uint32_t level) {
    Level& lv = m_Levels[level];
    if (lv.locked || lv.released) return;
    // Swapping with an empty vector frees the allocation; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(lv.bits);
    lv.released = true;
}

std::uint8_t* GfxMemoryTexture::RestoreBits(std::uint32_t level) {
    Level& lv = m_Levels[level];
    if (lv.released) {
        // Allocates before the flag is cleared, so if this throws the level still counts as
        // released.
        lv.bits.assign(lv.layout.size, 0);
        lv.released = false;
    }
    return lv.bits.data();
}

void GfxMemoryTexture::OnLevelChanged(std::uint32_t, const Rect&) {}

// --- GfxMemorySurface ---------------------------------------------------------

GfxMemorySurface::GfxMemorySurface(GfxMemoryTexture* texture, std::uint32_t level)
    : m_lpTexture(texture), m_nLevel(level) {
    m_lpTexture->AddRef();
}

GfxMemorySurface::~GfxMemorySurface() { m_lpTexture->Release(); }

GfxMemorySurface* GfxMemorySurface::CreatePlain(std::uint32_t width, std::uint32_t height, GfxFormat format,
                                                GfxPool pool) {
    if (GfxFailed(GfxMemoryTexture::CheckParameters(width, height, 1, format, nullptr))) return nullptr;
    GfxMemoryTexture* storage = nullptr;
    try {
        storage = new GfxMemoryTexture(width, height, 1, 0, format, pool);
        auto* surface = new GfxMemorySurface(storage, 0);
        // Drops the creation reference; the surface's own reference now keeps the storage alive,
        // and the texture goes when the surface does.
        storage->Release();
        surface->m_bPlain = true;
        return surface;
    } catch (const std::bad_alloc&) {
        // Storage is null here if the texture allocation failed, and set if only the surface
        // allocation did.
        if (storage) storage->Release();
        return nullptr;
    }
}

GfxResult GfxMemorySurface::GetDesc(GfxSurfaceDesc* desc) { return m_lpTexture->GetLevelDesc(m_nLevel, desc); }

GfxResult GfxMemorySurface::LockRect(GfxLockedRect* locked, const Rect* rect, std::uint32_t flags) {
    return m_lpTexture->LockRect(m_nLevel, locked, rect, flags);
}

GfxResult GfxMemorySurface::UnlockRect() { return m_lpTexture->UnlockRect(m_nLevel); }

// --- creation -------------------------------------------------------------------

GfxTexture* GfxCreateMemoryTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                   std::uint32_t usage, GfxFormat format, GfxPool pool) {
    if (GfxFailed(GfxMemoryTexture::CheckParameters(width, height, levels, format, nullptr))) return nullptr;
    try {
        return new GfxMemoryTexture(width, height, levels, usage, format, pool);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

GfxSurface* GfxCreateMemorySurface(std::uint32_t width, std::uint32_t height, GfxFormat format, GfxPool pool) {
    return GfxMemorySurface::CreatePlain(width, height, format, pool);
}

}  // namespace platform
