// The image helpers of Image.h: reading files and picking their decoder,
// the requirements of device textures, textures and surfaces loaded from
// files or other surfaces, scaling, colour keys and mip-level filtering.
//
// Loads from files read the file once and take the picture row by row as it
// decodes (see SurfaceWriter and TextureWriter): a PNG or JPEG picture that
// is neither scaled nor filtered into lower levels is never held whole.
//
// Scaling: FILTER_NONE copies the picture unscaled into the top-left corner
// (cut off where it does not fit; the rest is left as it was, which in a new
// texture is transparent black); FILTER_POINT takes the nearest source pixel;
// FILTER_LINEAR, FILTER_TRIANGLE, FILTER_BOX and FILTER_DEFAULT average the
// covered source span when reducing (so a 2:1 reduction averages 2 by 2
// blocks) and interpolate linearly when enlarging, each axis on its own and
// never reading outside the source rectangle. Channels are filtered
// independently (not premultiplied), then rounded.
#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <optional>
#include <utility>

#include "platform/gfx/Memory.h"
#include "platform/gfx/image/Decoders.h"
#include "platform/gfx/image/Image.h"
#include "platform/system/Files.h"

namespace platform {

namespace {

/// The size a request without one gets.
constexpr std::uint32_t kDefaultSide = 256;

enum class ScaleMode { None, Point, Smooth };

GfxResult ParseFilter(std::uint32_t filter, ScaleMode* mode) {
    if (filter == FILTER_DEFAULT) {
        *mode = ScaleMode::Smooth;
        return GFX_OK;
    }
    switch (filter & 0xFF) {
        case FILTER_NONE:
            *mode = ScaleMode::None;
            return GFX_OK;
        case FILTER_POINT:
            *mode = ScaleMode::Point;
            return GFX_OK;
        case FILTER_LINEAR:
        case FILTER_TRIANGLE:
        case FILTER_BOX:
            *mode = ScaleMode::Smooth;
            return GFX_OK;
        default:
            return GFXERR_INVALIDCALL;
    }
}

/// A rectangle of pixels inside a larger 0xAARRGGBB image.
struct ArgbView {
    const std::uint32_t* pixels;
    std::size_t stride;  ///< pixels from one row to the next
    std::uint32_t width;
    std::uint32_t height;
};

ArgbView ViewOf(const GfxArgbImage& image, const Rect& r) {
    return ArgbView{image.pixels.data() + static_cast<std::size_t>(r.top) * image.width + r.left, image.width,
                    static_cast<std::uint32_t>(r.right - r.left), static_cast<std::uint32_t>(r.bottom - r.top)};
}

struct Tap {
    std::uint32_t index;
    float weight;
};

/// The taps of every destination position along one axis: when reducing,
/// each destination pixel averages the source span it covers (weighted by
/// the overlap); when enlarging, it interpolates linearly between the two
/// nearest source pixels (edge pixels repeat).
std::vector<std::vector<Tap>> AxisTaps(std::uint32_t srcCount, std::uint32_t dstCount) {
    std::vector<std::vector<Tap>> taps(dstCount);
    const double scale = static_cast<double>(srcCount) / dstCount;
    for (std::uint32_t i = 0; i < dstCount; ++i) {
        if (dstCount < srcCount) {
            const double start = i * scale, end = (i + 1) * scale;
            const auto first = static_cast<std::uint32_t>(std::floor(start));
            const auto last = std::min(srcCount, static_cast<std::uint32_t>(std::ceil(end)));
            for (std::uint32_t j = first; j < last; ++j) {
                const double w = std::min(end, j + 1.0) - std::max(start, static_cast<double>(j));
                if (w > 0) taps[i].push_back(Tap{j, static_cast<float>(w / scale)});
            }
        } else {
            const double centre = std::max(0.0, (i + 0.5) * scale - 0.5);
            const auto left = static_cast<std::uint32_t>(std::floor(centre));
            const double f = centre - left;
            const std::uint32_t right = std::min(left + 1, srcCount - 1);
            taps[i].push_back(Tap{std::min(left, srcCount - 1), static_cast<float>(1.0 - f)});
            if (f > 0) taps[i].push_back(Tap{right, static_cast<float>(f)});
        }
    }
    return taps;
}

/// A scaled picture of width by height pixels, of which the top-left
/// coveredWidth by coveredHeight hold the picture (all of it unless the
/// picture was copied unscaled); the rest is transparent black.
struct Scaled {
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t coveredWidth = 0;
    std::uint32_t coveredHeight = 0;
};

/// Scales a view to dstW by dstH pixels.
Scaled Scale(const ArgbView& src, std::uint32_t dstW, std::uint32_t dstH, ScaleMode mode) {
    Scaled scaled;
    scaled.pixels.assign(static_cast<std::size_t>(dstW) * dstH, 0);
    scaled.width = scaled.coveredWidth = dstW;
    scaled.height = scaled.coveredHeight = dstH;
    std::vector<std::uint32_t>& out = scaled.pixels;
    if (mode == ScaleMode::None || (src.width == dstW && src.height == dstH)) {
        const std::uint32_t w = std::min(src.width, dstW), h = std::min(src.height, dstH);
        for (std::uint32_t y = 0; y < h; ++y) {
            std::copy_n(src.pixels + y * src.stride, w, out.data() + static_cast<std::size_t>(y) * dstW);
        }
        scaled.coveredWidth = w;
        scaled.coveredHeight = h;
        return scaled;
    }
    if (mode == ScaleMode::Point) {
        for (std::uint32_t y = 0; y < dstH; ++y) {
            const auto sy = static_cast<std::uint32_t>((static_cast<std::uint64_t>(y) * 2 + 1) * src.height / (2 * dstH));
            for (std::uint32_t x = 0; x < dstW; ++x) {
                const auto sx = static_cast<std::uint32_t>((static_cast<std::uint64_t>(x) * 2 + 1) * src.width / (2 * dstW));
                out[static_cast<std::size_t>(y) * dstW + x] = src.pixels[sy * src.stride + sx];
            }
        }
        return scaled;
    }
    const auto across = AxisTaps(src.width, dstW);
    const auto down = AxisTaps(src.height, dstH);
    // Horizontal pass into four float channels per pixel, then the vertical pass.
    std::vector<float> rows(static_cast<std::size_t>(dstW) * src.height * 4);
    for (std::uint32_t y = 0; y < src.height; ++y) {
        const std::uint32_t* line = src.pixels + y * src.stride;
        for (std::uint32_t x = 0; x < dstW; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : across[x]) {
                const std::uint32_t p = line[t.index];
                for (int c = 0; c < 4; ++c) acc[c] += t.weight * static_cast<float>((p >> (8 * c)) & 0xFF);
            }
            std::copy_n(acc, 4, rows.data() + (static_cast<std::size_t>(y) * dstW + x) * 4);
        }
    }
    for (std::uint32_t y = 0; y < dstH; ++y) {
        for (std::uint32_t x = 0; x < dstW; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : down[y]) {
                const float* p = rows.data() + (static_cast<std::size_t>(t.index) * dstW + x) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += t.weight * p[c];
            }
            std::uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c) {
                const auto v = static_cast<std::uint32_t>(std::clamp(acc[c] + 0.5f, 0.0f, 255.0f));
                pixel |= v << (8 * c);
            }
            out[static_cast<std::size_t>(y) * dstW + x] = pixel;
        }
    }
    return scaled;
}

void ApplyColourKey(GfxArgbImage& image, std::uint32_t colourKey) {
    if (colourKey == 0) return;
    for (std::uint32_t& p : image.pixels) {
        if (p == colourKey) p = 0;
    }
}

/// A rect inside width by height (null means all of it); false when it is outside or empty.
bool ResolveRect(const Rect* rect, std::uint32_t width, std::uint32_t height, Rect* out) {
    const Rect whole{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    if (!rect) {
        *out = whole;
        return true;
    }
    if (rect->left < 0 || rect->top < 0 || rect->right > whole.right || rect->bottom > whole.bottom ||
        rect->left >= rect->right || rect->top >= rect->bottom) {
        return false;
    }
    *out = *rect;
    return true;
}

/// Reads the area of a surface (null: all of it) as 0xAARRGGBB (a P8
/// surface through palette, 256 entries of red, green, blue and alpha bytes).
/// Only the area is locked and converted, so cutting a large surface into
/// many small parts costs what the parts hold; a block-compressed surface,
/// which locks on block edges only, is read whole and the area cut out.
GfxResult ReadSurface(GfxSurface* surface, const void* palette, const Rect* area, GfxArgbImage* out) {
    GfxSurfaceDesc desc;
    if (GfxFailed(surface->GetDesc(&desc))) return GFXERR_INVALIDCALL;
    if (desc.format == FMT_P8 && !palette) return GFXERR_INVALIDCALL;
    if (desc.format != FMT_P8 && (GfxBytesPerPixel(desc.format) == 0 && !GfxIsBlockFormat(desc.format))) {
        return GFXERR_NOTAVAILABLE;
    }
    Rect part;
    if (!ResolveRect(area, desc.width, desc.height, &part)) return GFXERR_INVALIDCALL;
    if (GfxIsBlockFormat(desc.format) && area) {
        GfxArgbImage whole;
        if (const GfxResult r = ReadSurface(surface, palette, nullptr, &whole); GfxFailed(r)) return r;
        const ArgbView view = ViewOf(whole, part);
        out->width = view.width;
        out->height = view.height;
        out->pixels.resize(static_cast<std::size_t>(view.width) * view.height);
        for (std::uint32_t y = 0; y < view.height; ++y) {
            std::copy_n(view.pixels + y * view.stride, view.width,
                        out->pixels.data() + static_cast<std::size_t>(y) * view.width);
        }
        return GFX_OK;
    }
    const auto width = static_cast<std::uint32_t>(part.right - part.left);
    const auto height = static_cast<std::uint32_t>(part.bottom - part.top);
    out->width = width;
    out->height = height;
    out->pixels.assign(static_cast<std::size_t>(width) * height, 0);
    GfxLockedRect locked;
    if (const GfxResult r = surface->LockRect(&locked, area ? &part : nullptr, LOCK_READONLY); GfxFailed(r)) {
        return r;
    }
    if (desc.format == FMT_P8) {
        const auto* entries = static_cast<const std::uint8_t*>(palette);
        for (std::uint32_t y = 0; y < height; ++y) {
            const auto* row =
                static_cast<const std::uint8_t*>(locked.bits) + static_cast<std::size_t>(y) * locked.pitch;
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint8_t* e = entries + 4 * row[x];
                out->pixels[static_cast<std::size_t>(y) * width + x] =
                    (static_cast<std::uint32_t>(e[3]) << 24) | (static_cast<std::uint32_t>(e[0]) << 16) |
                    (static_cast<std::uint32_t>(e[1]) << 8) | e[2];
            }
        }
    } else {
        GfxConvertToArgb(desc.format, locked.bits, static_cast<std::size_t>(locked.pitch), width, height,
                         out->pixels.data());
    }
    surface->UnlockRect();
    return GFX_OK;
}

/// The covered part of a scaled picture.
ArgbView CoveredOf(const Scaled& picture) {
    return ArgbView{picture.pixels.data(), picture.width, picture.coveredWidth, picture.coveredHeight};
}

/// Writes a picture into a surface with its top-left corner at (left, top),
/// row by row through the format's row converter; the rest of the surface
/// stays as it was.
GfxResult WriteSurface(GfxSurface* surface, std::int32_t left, std::int32_t top, const ArgbView& picture) {
    GfxSurfaceDesc desc;
    if (GfxFailed(surface->GetDesc(&desc))) return GFXERR_INVALIDCALL;
    if (GfxBytesPerPixel(desc.format) == 0 || desc.format == FMT_P8) return GFXERR_NOTAVAILABLE;
    if (picture.width == 0 || picture.height == 0) return GFX_OK;
    const Rect rect{left, top, left + static_cast<std::int32_t>(picture.width),
                    top + static_cast<std::int32_t>(picture.height)};
    GfxLockedRect locked;
    if (const GfxResult r = surface->LockRect(&locked, &rect, 0); GfxFailed(r)) return r;
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        GfxConvertFromArgb(desc.format, picture.pixels + y * picture.stride, picture.width, 1,
                           static_cast<std::uint8_t*>(locked.bits) + static_cast<std::size_t>(y) * locked.pitch,
                           static_cast<std::size_t>(locked.pitch));
    }
    return surface->UnlockRect();
}

GfxResult WriteLevel(GfxTexture* texture, std::uint32_t level, const Scaled& picture) {
    GfxSurface* surface = nullptr;
    if (const GfxResult r = texture->GetSurfaceLevel(level, &surface); GfxFailed(r) || !surface) {
        return GfxFailed(r) ? r : GFXERR_INVALIDCALL;
    }
    const GfxResult r = WriteSurface(surface, 0, 0, CoveredOf(picture));
    surface->Release();
    return r;
}

/// A whole image as a view.
ArgbView WholeOf(const GfxArgbImage& image) {
    return ArgbView{image.pixels.data(), image.width, image.width, image.height};
}

std::uint32_t RoundUpPow2(std::uint32_t v) {
    return v <= 1 ? 1 : (v > 0x80000000u ? 0x80000000u : std::bit_ceil(v));
}

/// The largest power of two the device takes as a side.
std::uint32_t MaxPow2Side(GfxDevice* device) {
    const std::uint32_t max = device->MaxTextureSize();
    return max == 0 ? kGfxMaxMemorySide : std::bit_floor(max);
}

GfxFormat AcceptedFormat(GfxFormat format) {
    switch (format) {
        case FMT_A8R8G8B8:
        case FMT_X8R8G8B8:
        case FMT_A4R4G4B4:
        case FMT_A1R5G5B5:
        case FMT_X1R5G5B5:
        case FMT_R5G6B5:
            return format;
        case FMT_R8G8B8:
            return FMT_X8R8G8B8;
        default:
            return FMT_A8R8G8B8;
    }
}

std::uint32_t ClampLevels(std::uint32_t levels, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t chain = GfxFullChainLength(width, height);
    return levels == 0 || levels == GFX_DEFAULT || levels > chain ? chain : levels;
}

// Where a load into a surface goes: the checked destination rectangle and
// the scaling the filter asks for.
struct SurfaceTarget {
    Rect to;
    ScaleMode mode = {};
};

// Checks the destination of a load into a surface (before the source is
// read, so that a bad call fails without touching the source).
GfxResult PrepareTarget(GfxSurface* dest, const Rect* destRect, std::uint32_t filter, SurfaceTarget* target) {
    if (GfxFailed(ParseFilter(filter, &target->mode))) return GFXERR_INVALIDCALL;
    GfxSurfaceDesc desc;
    if (GfxFailed(dest->GetDesc(&desc))) return GFXERR_INVALIDCALL;
    if (!ResolveRect(destRect, desc.width, desc.height, &target->to)) return GFXERR_INVALIDCALL;
    return GFX_OK;
}

// Keys out colorKey in the source, scales its srcRect part to the target
// rectangle and writes it into dest.
GfxResult WriteToTarget(GfxSurface* dest, const SurfaceTarget& target, GfxArgbImage& source, const Rect* srcRect,
                        std::uint32_t colorKey) {
    Rect from;
    if (!ResolveRect(srcRect, source.width, source.height, &from)) return GFXERR_INVALIDCALL;
    ApplyColourKey(source, colorKey);
    const Rect& to = target.to;
    const auto toW = static_cast<std::uint32_t>(to.right - to.left);
    const auto toH = static_cast<std::uint32_t>(to.bottom - to.top);
    ArgbView view = ViewOf(source, from);
    if (target.mode == ScaleMode::None || (view.width == toW && view.height == toH)) {
        view.width = std::min(view.width, toW);
        view.height = std::min(view.height, toH);
        return WriteSurface(dest, to.left, to.top, view);
    }
    return WriteSurface(dest, to.left, to.top, CoveredOf(Scale(view, toW, toH, target.mode)));
}

/// Whether 0xAARRGGBB values lie in memory as the bytes of an A8R8G8B8
/// pixel (B, G, R, A), so that rows of them can be surface rows as they are.
constexpr bool kArgbIsSurfaceOrder = std::endian::native == std::endian::little;

/// Keys out colourKey (0: none) in a row, in place.
void KeyRow(std::uint32_t* row, std::uint32_t width, std::uint32_t colourKey) {
    if (colourKey == 0) return;
    for (std::uint32_t x = 0; x < width; ++x) {
        if (row[x] == colourKey) row[x] = 0;
    }
}

/// Makes a row of 0xAARRGGBB values lying in an A8R8G8B8 or X8R8G8B8
/// surface what the row converter would have written there: colourKey
/// keyed out, X bits set (unless the row is opaque and nothing was keyed).
/// Only done when there is something to change: the decoders' rows may have
/// gone to memory past the cache, and reading them back costs as much as a
/// copy.
void FinishSurfaceRow(std::uint32_t* row, std::uint32_t width, GfxFormat format, std::uint32_t colourKey,
                      bool opaque) {
    KeyRow(row, width, colourKey);
    if (format != FMT_X8R8G8B8 || (opaque && colourKey == 0)) return;
    for (std::uint32_t x = 0; x < width; ++x) row[x] |= 0xFF000000u;
}

/// Writes a decoded picture (or the part srcRect names) into the target
/// area of a surface as its rows come. Begin sees the picture's size and
/// picks the way: unscaled into an A8R8G8B8 or X8R8G8B8 surface at the
/// picture's full width, rows decode straight into the locked surface;
/// unscaled otherwise, each row decodes into a scratch row that the row
/// converter writes into the surface; scaled, the picture is gathered and
/// scaled once it is whole (in Finish). A damaged file may leave part of
/// the area written.
class SurfaceWriter final : public GfxRowSink {
public:
    SurfaceWriter(GfxSurface* dest, const SurfaceTarget& target, const Rect* srcRect, std::uint32_t colourKey)
        : m_lpDest(dest), m_Target(target), m_lpSrcRect(srcRect), m_nColourKey(colourKey) {}
    ~SurfaceWriter() {
        if (m_bLocked) m_lpDest->UnlockRect();
    }
    SurfaceWriter(const SurfaceWriter&) = delete;
    SurfaceWriter& operator=(const SurfaceWriter&) = delete;

    GfxResult Begin(const GfxImageInfo& info, bool opaque) override {
        m_Info = info;
        m_bOpaque = opaque;
        if (!ResolveRect(m_lpSrcRect, info.width, info.height, &m_From)) return GFXERR_INVALIDCALL;
        GfxSurfaceDesc desc;
        if (GfxFailed(m_lpDest->GetDesc(&desc))) return GFXERR_INVALIDCALL;
        if (GfxBytesPerPixel(desc.format) == 0 || desc.format == FMT_P8) return GFXERR_NOTAVAILABLE;
        m_nFormat = desc.format;
        const Rect& to = m_Target.to;
        const auto fromW = static_cast<std::uint32_t>(m_From.right - m_From.left);
        const auto fromH = static_cast<std::uint32_t>(m_From.bottom - m_From.top);
        const auto toW = static_cast<std::uint32_t>(to.right - to.left);
        const auto toH = static_cast<std::uint32_t>(to.bottom - to.top);
        if (m_Target.mode != ScaleMode::None && (fromW != toW || fromH != toH)) {
            m_bGather = true;
            m_Whole.width = info.width;
            m_Whole.height = info.height;
            m_Whole.pixels.resize(static_cast<std::size_t>(info.width) * info.height);
            return GFX_OK;
        }
        m_nWidth = std::min(fromW, toW);
        m_nHeight = std::min(fromH, toH);
        m_Scratch.resize(info.width);
        const Rect rect{to.left, to.top, to.left + static_cast<std::int32_t>(m_nWidth),
                        to.top + static_cast<std::int32_t>(m_nHeight)};
        if (const GfxResult r = m_lpDest->LockRect(&m_Locked, &rect, 0); GfxFailed(r)) return r;
        m_bLocked = true;
        m_bDirect = kArgbIsSurfaceOrder && (m_nFormat == FMT_A8R8G8B8 || m_nFormat == FMT_X8R8G8B8) &&
                    m_From.left == 0 && m_nWidth == info.width && m_Locked.pitch % 4 == 0 &&
                    reinterpret_cast<std::uintptr_t>(m_Locked.bits) % alignof(std::uint32_t) == 0;
        return GFX_OK;
    }

    std::uint32_t* Row(std::uint32_t y) override {
        if (m_bGather) return m_Whole.pixels.data() + static_cast<std::size_t>(y) * m_Whole.width;
        if (m_bDirect && Covers(y)) return reinterpret_cast<std::uint32_t*>(SurfaceRow(y));
        return m_Scratch.data();
    }

    void RowDone(std::uint32_t y) override {
        if (m_bGather || !Covers(y)) return;
        if (m_bDirect) {
            FinishSurfaceRow(reinterpret_cast<std::uint32_t*>(SurfaceRow(y)), m_nWidth, m_nFormat, m_nColourKey,
                             m_bOpaque);
            return;
        }
        std::uint32_t* part = m_Scratch.data() + m_From.left;
        KeyRow(part, m_nWidth, m_nColourKey);
        GfxConvertFromArgb(m_nFormat, part, m_nWidth, 1, SurfaceRow(y), static_cast<std::size_t>(m_Locked.pitch));
    }

    /// Completes the load after the decode ended with decoded: unlocks the
    /// surface, or keys out, scales and writes a gathered picture.
    GfxResult Finish(GfxResult decoded) {
        if (m_bLocked) {
            m_bLocked = false;
            const GfxResult r = m_lpDest->UnlockRect();
            if (GfxSucceeded(decoded)) decoded = r;
        }
        if (GfxFailed(decoded) || !m_bGather) return decoded;
        ApplyColourKey(m_Whole, m_nColourKey);
        const Rect& to = m_Target.to;
        const Scaled picture = Scale(ViewOf(m_Whole, m_From), static_cast<std::uint32_t>(to.right - to.left),
                                     static_cast<std::uint32_t>(to.bottom - to.top), m_Target.mode);
        return WriteSurface(m_lpDest, to.left, to.top, CoveredOf(picture));
    }

    /// The file's information (once Begin has been called).
    const GfxImageInfo& Info() const { return m_Info; }

private:
    bool Covers(std::uint32_t y) const {
        return y >= static_cast<std::uint32_t>(m_From.top) && y - static_cast<std::uint32_t>(m_From.top) < m_nHeight;
    }
    std::uint8_t* SurfaceRow(std::uint32_t y) const {
        return static_cast<std::uint8_t*>(m_Locked.bits) +
               static_cast<std::size_t>(y - static_cast<std::uint32_t>(m_From.top)) *
                   static_cast<std::size_t>(m_Locked.pitch);
    }

    GfxSurface* m_lpDest;
    SurfaceTarget m_Target;
    const Rect* m_lpSrcRect;
    std::uint32_t m_nColourKey;
    GfxImageInfo m_Info{};
    Rect m_From{};
    GfxFormat m_nFormat = FMT_UNKNOWN;
    std::uint32_t m_nWidth = 0;   ///< of the covered part
    std::uint32_t m_nHeight = 0;  ///< of the covered part
    GfxLockedRect m_Locked{};
    bool m_bOpaque = false;
    bool m_bLocked = false;
    bool m_bDirect = false;
    bool m_bGather = false;
    std::vector<std::uint32_t> m_Scratch;
    GfxArgbImage m_Whole;
};


/// What GfxCreateTextureFromFileEx asks for.
struct TextureRequest {
    GfxDevice* device;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t mipLevels;
    std::uint32_t usage;
    GfxFormat format;
    GfxPool pool;
    ScaleMode mode;
    ScaleMode mipMode;
    std::uint32_t colourKey;
};

/// Creates the texture of a load from a file once the picture's size and
/// format are known, and writes the picture into it: a one-level texture
/// through a SurfaceWriter on its level (so that rows decode straight into
/// it where they can); with more levels, the picture is gathered, since the
/// lower levels are filtered from it.
class TextureWriter final : public GfxRowSink {
public:
    explicit TextureWriter(const TextureRequest& request) : m_Request(request) {}
    ~TextureWriter() {
        m_Level.reset();
        if (m_lpLevel) m_lpLevel->Release();
        if (m_lpTexture) m_lpTexture->Release();
    }
    TextureWriter(const TextureWriter&) = delete;
    TextureWriter& operator=(const TextureWriter&) = delete;

    GfxResult Begin(const GfxImageInfo& info, bool opaque) override {
        m_Info = info;
        GfxDevice* device = m_Request.device;
        // Default sizes round the file's up to powers of two; sizes given are
        // kept (the device takes any size); all are held to the device's maximum.
        const std::uint32_t maxSide = device->MaxTextureSize() ? device->MaxTextureSize() : kGfxMaxMemorySide;
        const auto side = [&](std::uint32_t requested, std::uint32_t own) {
            std::uint32_t v = requested;
            if (requested == 0 || requested == GFX_DEFAULT) {
                v = std::min(RoundUpPow2(own), MaxPow2Side(device));
            } else if (requested == GFX_DEFAULT_NONPOW2) {
                v = own;
            }
            return std::min(v, maxSide);
        };
        const std::uint32_t w = side(m_Request.width, info.width);
        const std::uint32_t h = side(m_Request.height, info.height);
        const std::uint32_t levels = ClampLevels(m_Request.mipLevels, w, h);
        const GfxFormat wanted = AcceptedFormat(m_Request.format == FMT_UNKNOWN ? info.format : m_Request.format);
        if (const GfxResult r = device->CreateTexture(w, h, levels, m_Request.usage, wanted, m_Request.pool,
                                                      &m_lpTexture);
            GfxFailed(r)) {
            m_lpTexture = nullptr;
            return r;
        }
        if (!m_lpTexture) return GFXERR_FAIL;
        m_bFileLevelsFit = info.width == w && info.height == h;
        if (m_lpTexture->GetLevelCount() != 1) {
            GfxImageGatherer gatherer(&m_Picture);
            return gatherer.Begin(info, opaque);
        }
        GfxSurfaceDesc desc;
        if (const GfxResult r = m_lpTexture->GetLevelDesc(0, &desc); GfxFailed(r)) return r;
        if (const GfxResult r = m_lpTexture->GetSurfaceLevel(0, &m_lpLevel); GfxFailed(r) || !m_lpLevel) {
            return GfxFailed(r) ? r : GFXERR_INVALIDCALL;
        }
        SurfaceTarget target;
        target.to = Rect{0, 0, static_cast<std::int32_t>(desc.width), static_cast<std::int32_t>(desc.height)};
        target.mode = m_Request.mode;
        m_Level.emplace(m_lpLevel, target, nullptr, m_Request.colourKey);
        return m_Level->Begin(info, opaque);
    }

    std::uint32_t* Row(std::uint32_t y) override {
        if (m_Level) return m_Level->Row(y);
        GfxArgbImage& picture = m_Picture.levels.front();
        return picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
    }

    void RowDone(std::uint32_t y) override {
        if (m_Level) m_Level->RowDone(y);
    }

    /// Completes the load after the decode ended with decoded: a gathered
    /// picture fills the levels (lower ones from file's own when it has them
    /// at the same sizes, else filtered). On success the texture can be taken.
    GfxResult Finish(GfxResult decoded, GfxDecodedImage& file) {
        if (m_Level) return m_Level->Finish(decoded);
        if (GfxFailed(decoded)) return decoded;
        GfxArgbImage& top = m_Picture.levels.front();
        ApplyColourKey(top, m_Request.colourKey);
        for (std::size_t level = 1; level < file.levels.size(); ++level) {
            ApplyColourKey(file.levels[level], m_Request.colourKey);
        }
        const std::uint32_t count = m_lpTexture->GetLevelCount();
        Scaled previous;
        for (std::uint32_t level = 0; level < count; ++level) {
            GfxSurfaceDesc desc;
            GfxResult r = m_lpTexture->GetLevelDesc(level, &desc);
            if (GfxSucceeded(r)) {
                Scaled picture;
                if (level == 0) {
                    picture = Scale(WholeOf(top), desc.width, desc.height, m_Request.mode);
                } else if (m_bFileLevelsFit && level < file.levels.size() &&
                           file.levels[level].width == desc.width && file.levels[level].height == desc.height) {
                    picture = Scale(WholeOf(file.levels[level]), desc.width, desc.height, ScaleMode::None);
                } else {
                    picture = Scale(ArgbView{previous.pixels.data(), previous.width, previous.width, previous.height},
                                    desc.width, desc.height, m_Request.mipMode);
                }
                r = WriteLevel(m_lpTexture, level, picture);
                previous = std::move(picture);
            }
            if (GfxFailed(r)) return r;
        }
        return GFX_OK;
    }

    /// The file's information (once Begin has been called).
    const GfxImageInfo& Info() const { return m_Info; }

    /// Hands the texture over to the caller.
    GfxTexture* Take() { return std::exchange(m_lpTexture, nullptr); }

private:
    TextureRequest m_Request;
    GfxImageInfo m_Info{};
    GfxTexture* m_lpTexture = nullptr;
    GfxSurface* m_lpLevel = nullptr;
    std::optional<SurfaceWriter> m_Level;
    GfxDecodedImage m_Picture;  ///< the gathered picture, for more than one level
    bool m_bFileLevelsFit = false;
};

/// Reads a file once and decodes it into sink (file keeps what
/// GfxDecodeImageRows leaves there).
GfxResult DecodeFileRows(std::u16string_view path, GfxRowSink* sink, GfxDecodedImage* file) {
    std::vector<std::uint8_t> bytes;
    if (const GfxResult r = GfxReadWholeFile(path, &bytes); GfxFailed(r)) return r;
    return GfxDecodeImageRows(bytes, sink, file);
}

bool IsPng(std::span<const std::uint8_t> data) {
    return data.size() >= 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
}

bool IsJpeg(std::span<const std::uint8_t> data) {
    return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

}  // namespace

GfxResult GfxReadWholeFile(std::u16string_view path, std::vector<std::uint8_t>* bytes) {
    FileHandle file = OpenFile(path, kFileRead, FileDisposition::OpenExisting);
    if (!file) return GFXERR_NOTAVAILABLE;
    const std::uint64_t size = FileSize(file);
    if (size > kGfxMaxImageFileBytes) {
        CloseFile(file);
        return GFXERR_INVALIDDATA;
    }
    try {
        bytes->resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        CloseFile(file);
        return GFXERR_OUTOFMEMORY;
    }
    const std::size_t read = size ? ReadFile(file, bytes->data(), bytes->size()) : 0;
    CloseFile(file);
    return read == bytes->size() ? GFX_OK : GFXERR_NOTAVAILABLE;
}

bool GfxImageSizeAllowed(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kGfxMaxImageSide && height <= kGfxMaxImageSide &&
           width * height <= kGfxMaxImagePixels;
}

GfxResult GfxDecodeImage(std::span<const std::uint8_t> data, bool infoOnly, GfxDecodedImage* out) {
    if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') return GfxDecodeBmp(data, infoOnly, out);
    if (IsPng(data)) return GfxDecodePng(data, infoOnly, out);
    if (IsJpeg(data)) return GfxDecodeJpeg(data, infoOnly, out);
    if (data.size() >= 4 && data[0] == 'D' && data[1] == 'D' && data[2] == 'S' && data[3] == ' ') {
        return GfxDecodeDds(data, infoOnly, out);
    }
    return GfxDecodeTga(data, infoOnly, out);
}

GfxResult GfxDecodeImageRows(std::span<const std::uint8_t> data, GfxRowSink* sink, GfxDecodedImage* whole) {
    whole->levels.clear();
    if (IsPng(data)) return GfxDecodePngRows(data, sink);
    if (IsJpeg(data)) return GfxDecodeJpegRows(data, sink);
    if (const GfxResult r = GfxDecodeImage(data, false, whole); GfxFailed(r)) return r;
    const GfxArgbImage& top = whole->levels.front();
    if (top.width != whole->info.width || top.height != whole->info.height) return GFXERR_INVALIDDATA;
    try {
        if (const GfxResult r = sink->Begin(whole->info, false); GfxFailed(r)) return r;
    } catch (const std::bad_alloc&) {
        return GFXERR_OUTOFMEMORY;
    }
    for (std::uint32_t y = 0; y < top.height; ++y) {
        std::copy_n(top.pixels.data() + static_cast<std::size_t>(y) * top.width, top.width, sink->Row(y));
        sink->RowDone(y);
    }
    return GFX_OK;
}

GfxResult GfxGetImageInfoFromFile(std::u16string_view path, GfxImageInfo* info) {
    if (!info) return GFXERR_INVALIDCALL;
    std::vector<std::uint8_t> bytes;
    if (const GfxResult r = GfxReadWholeFile(path, &bytes); GfxFailed(r)) return r;
    GfxDecodedImage image;
    if (const GfxResult r = GfxDecodeImage(bytes, true, &image); GfxFailed(r)) return r;
    *info = image.info;
    return GFX_OK;
}

GfxResult GfxCheckTextureRequirements(GfxDevice* device, std::uint32_t* width, std::uint32_t* height,
                                      std::uint32_t* mipLevels, std::uint32_t, GfxFormat* format, GfxPool) {
    if (!device) return GFXERR_INVALIDCALL;
    const std::uint32_t maxSide = MaxPow2Side(device);
    const auto side = [&](std::uint32_t* v) {
        if (!v) return maxSide;
        const std::uint32_t given = (*v == 0 || *v >= GFX_DEFAULT_NONPOW2) ? kDefaultSide : *v;
        *v = std::min(RoundUpPow2(given), maxSide);
        return *v;
    };
    const std::uint32_t w = side(width);
    const std::uint32_t h = side(height);
    if (mipLevels) *mipLevels = ClampLevels(*mipLevels, w, h);
    if (format) *format = AcceptedFormat(*format);
    return GFX_OK;
}

GfxResult GfxCreateTexture(GfxDevice* device, std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels,
                           std::uint32_t usage, GfxFormat format, GfxPool pool, GfxTexture** texture) {
    if (!device || !texture) return GFXERR_INVALIDCALL;
    *texture = nullptr;
    GfxCheckTextureRequirements(device, &width, &height, &mipLevels, usage, &format, pool);
    return device->CreateTexture(width, height, mipLevels, usage, format, pool, texture);
}

GfxResult GfxCreateTextureFromFileEx(GfxDevice* device, std::u16string_view path, std::uint32_t width,
                                     std::uint32_t height, std::uint32_t mipLevels, std::uint32_t usage,
                                     GfxFormat format, GfxPool pool, std::uint32_t filter, std::uint32_t mipFilter,
                                     std::uint32_t colorKey, GfxImageInfo* info, void*, GfxTexture** texture) {
    if (!device || !texture) return GFXERR_INVALIDCALL;
    *texture = nullptr;
    ScaleMode mode, mipMode;
    if (GfxFailed(ParseFilter(filter, &mode)) || GfxFailed(ParseFilter(mipFilter, &mipMode))) {
        return GFXERR_INVALIDCALL;
    }
    TextureWriter writer(
        TextureRequest{device, width, height, mipLevels, usage, format, pool, mode, mipMode, colorKey});
    GfxDecodedImage file;
    if (const GfxResult r = writer.Finish(DecodeFileRows(path, &writer, &file), file); GfxFailed(r)) return r;
    if (info) *info = writer.Info();
    *texture = writer.Take();
    return GFX_OK;
}

GfxResult GfxLoadSurfaceFromFile(GfxSurface* dest, const void*, const Rect* destRect, std::u16string_view path,
                                 const Rect* srcRect, std::uint32_t filter, std::uint32_t colorKey,
                                 GfxImageInfo* info) {
    if (!dest) return GFXERR_INVALIDCALL;
    SurfaceTarget target;
    if (const GfxResult r = PrepareTarget(dest, destRect, filter, &target); GfxFailed(r)) return r;
    SurfaceWriter writer(dest, target, srcRect, colorKey);
    GfxDecodedImage file;
    if (const GfxResult r = writer.Finish(DecodeFileRows(path, &writer, &file)); GfxFailed(r)) return r;
    if (info) *info = writer.Info();
    return GFX_OK;
}

GfxResult GfxLoadSurfaceFromSurface(GfxSurface* dest, const void*, const Rect* destRect, GfxSurface* src,
                                    const void* srcPalette, const Rect* srcRect, std::uint32_t filter,
                                    std::uint32_t colorKey) {
    if (!dest || !src) return GFXERR_INVALIDCALL;
    SurfaceTarget target;
    if (const GfxResult r = PrepareTarget(dest, destRect, filter, &target); GfxFailed(r)) return r;
    // Only the source rectangle is read.
    GfxArgbImage source;
    if (const GfxResult r = ReadSurface(src, srcPalette, srcRect, &source); GfxFailed(r)) return r;
    return WriteToTarget(dest, target, source, nullptr, colorKey);
}

GfxResult GfxFilterTexture(GfxTexture* texture, const void* palette, std::uint32_t srcLevel, std::uint32_t filter) {
    if (!texture) return GFXERR_INVALIDCALL;
    ScaleMode mode;
    if (GfxFailed(ParseFilter(filter, &mode))) return GFXERR_INVALIDCALL;
    const std::uint32_t first = srcLevel == GFX_DEFAULT ? 0 : srcLevel;
    const std::uint32_t count = texture->GetLevelCount();
    if (first >= count) return GFXERR_INVALIDCALL;
    if (first + 1 == count) return GFX_OK;
    GfxArgbImage previous;
    {
        GfxSurface* surface = nullptr;
        if (const GfxResult r = texture->GetSurfaceLevel(first, &surface); GfxFailed(r) || !surface) {
            return GfxFailed(r) ? r : GFXERR_INVALIDCALL;
        }
        const GfxResult r = ReadSurface(surface, palette, nullptr, &previous);
        surface->Release();
        if (GfxFailed(r)) return r;
    }
    for (std::uint32_t level = first + 1; level < count; ++level) {
        GfxSurfaceDesc desc;
        if (const GfxResult r = texture->GetLevelDesc(level, &desc); GfxFailed(r)) return r;
        Scaled next = Scale(WholeOf(previous), desc.width, desc.height, mode);
        if (const GfxResult r = WriteLevel(texture, level, next); GfxFailed(r)) return r;
        previous.width = next.width;
        previous.height = next.height;
        previous.pixels = std::move(next.pixels);
    }
    return GFX_OK;
}

}  // namespace platform
