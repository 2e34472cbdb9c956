// The DDS decoder: DXT1 to DXT5 and the plain formats A8R8G8B8, X8R8G8B8,
// R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4 and X4R4G4B4 recognised by
// their pixel-format masks; mip levels; cube maps and volumes are reported as
// such and decode their first face or slice. Every level of every face must
// be present in the file.
#include <bit>
#include <utility>

#include "platform/gfx/Memory.h"
#include "platform/gfx/image/Decoders.h"

namespace platform {

namespace {

// Reads the header of a DDS file, settles its format, shape and level count, and proves that the
// file holds all the data before any pixel is touched. The size check and the decoding loop both
// use SliceBytes and Half, so the two must keep agreeing on the layout: levels from largest to
// smallest, each with all its slices, tightly packed. GfxConvertToArgb then converts one slice per
// level. Data starts at 128, after the 4-byte signature and the 124-byte header.
constexpr std::size_t kDataStart = 128;
constexpr std::uint32_t kFlagMipCount = 0x20000;
constexpr std::uint32_t kPixelAlpha = 0x1;
constexpr std::uint32_t kPixelFourCC = 0x4;
constexpr std::uint32_t kPixelRgb = 0x40;
constexpr std::uint32_t kCaps2CubeMap = 0x200;
constexpr std::uint32_t kCaps2Faces = 0xFC00;
constexpr std::uint32_t kCaps2Volume = 0x200000;

// The masks must match exactly; any other channel order or alpha mask gives FMT_UNKNOWN, which the
// caller turns into GFXERR_NOTAVAILABLE.
GfxFormat PlainFormat(std::uint32_t bits, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    if (bits == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) {
        if (a == 0xFF000000u) return FMT_A8R8G8B8;
        if (a == 0) return FMT_X8R8G8B8;
    }
    if (bits == 24 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF && a == 0) return FMT_R8G8B8;
    if (bits == 16) {
        if (r == 0xF800 && g == 0x7E0 && b == 0x1F && a == 0) return FMT_R5G6B5;
        if (r == 0x7C00 && g == 0x3E0 && b == 0x1F) {
            if (a == 0x8000) return FMT_A1R5G5B5;
            if (a == 0) return FMT_X1R5G5B5;
        }
        if (r == 0xF00 && g == 0xF0 && b == 0xF) {
            if (a == 0xF000) return FMT_A4R4G4B4;
            if (a == 0) return FMT_X4R4G4B4;
        }
    }
    return FMT_UNKNOWN;
}

/// Bytes of one slice of a level.
std::uint64_t SliceBytes(GfxFormat format, std::uint32_t w, std::uint32_t h) {
    if (const std::uint32_t block = GfxBlockBytes(format); block != 0) {
        // Partial blocks count as whole ones: a 5 by 5 level takes 2 by 2 blocks, and a 1 by 1
        // level still takes one.
        return static_cast<std::uint64_t>((w + 3) / 4) * ((h + 3) / 4) * block;
    }
    return static_cast<std::uint64_t>(w) * GfxBytesPerPixel(format) * h;
}

// The side v at a mip level, never below 1: a side of 5 gives 5, 2, 1, 1 for levels 0 to 3.
std::uint32_t Half(std::uint32_t v, std::uint32_t level) { return (v >> level) ? (v >> level) : 1; }

}  // namespace

GfxResult GfxDecodeDds(std::span<const std::uint8_t> d, bool infoOnly, GfxDecodedImage* out) {
    if (d.size() < 4 || d[0] != 'D' || d[1] != 'D' || d[2] != 'S' || d[3] != ' ') return GFXERR_INVALIDDATA;
    if (d.size() < kDataStart || GfxLe32(d, 4) != 124) return GFXERR_INVALIDDATA;
    const std::uint32_t flags = GfxLe32(d, 8);
    const std::uint32_t h = GfxLe32(d, 12);
    const std::uint32_t w = GfxLe32(d, 16);
    const std::uint32_t depthField = GfxLe32(d, 24);
    const std::uint32_t mipField = GfxLe32(d, 28);
    const std::uint32_t pixelFlags = GfxLe32(d, 80);
    const std::uint32_t fourCC = GfxLe32(d, 84);
    const std::uint32_t bitCount = GfxLe32(d, 88);
    const std::uint32_t caps2 = GfxLe32(d, 112);
    if (!GfxImageSizeAllowed(w, h)) return GFXERR_INVALIDDATA;

    GfxFormat format = FMT_UNKNOWN;
    if (pixelFlags & kPixelFourCC) {
        // The format values of the DXT types are the codes stored in the file, which is why the
        // field can be compared and cast directly.
        if (fourCC == FMT_DXT1 || fourCC == FMT_DXT2 || fourCC == FMT_DXT3 || fourCC == FMT_DXT4 ||
            fourCC == FMT_DXT5) {
            format = static_cast<GfxFormat>(fourCC);
        }
    } else if (pixelFlags & kPixelRgb) {
        // Without the alpha flag the mask field is ignored, so a 32-bit file with a leftover alpha
        // mask reads as X8R8G8B8.
        const std::uint32_t alphaMask = (pixelFlags & kPixelAlpha) ? GfxLe32(d, 104) : 0;
        format = PlainFormat(bitCount, GfxLe32(d, 92), GfxLe32(d, 96), GfxLe32(d, 100), alphaMask);
    }
    if (format == FMT_UNKNOWN) return GFXERR_NOTAVAILABLE;

    GfxResourceType type = RTYPE_TEXTURE;
    std::uint32_t faces = 1;
    std::uint32_t depth = 1;
    if (caps2 & kCaps2CubeMap) {
        type = RTYPE_CUBETEXTURE;
        // Each face present has its own bit, so the count of set bits gives the number of faces
        // the file must hold.
        faces = static_cast<std::uint32_t>(std::popcount(caps2 & kCaps2Faces));
        if (faces == 0) return GFXERR_INVALIDDATA;
    } else if (caps2 & kCaps2Volume) {
        type = RTYPE_VOLUMETEXTURE;
        depth = depthField ? depthField : 1;
        if (depth > kGfxMaxImageSide) return GFXERR_INVALIDDATA;
    }
    const std::uint32_t chain = GfxFullChainLength(w > depth ? w : depth, h);
    // A count of 0, or one without its flag, means a single level.
    const std::uint32_t levels = (flags & kFlagMipCount) && mipField ? mipField : 1;
    if (levels > chain) return GFXERR_INVALIDDATA;

    std::uint64_t faceBytes = 0;
    for (std::uint32_t level = 0; level < levels; ++level) {
        // A volume's depth shrinks along with its sides: with a depth of 4, levels 0, 1 and 2 hold
        // 4, 2 and 1 slices.
        faceBytes += SliceBytes(format, Half(w, level), Half(h, level)) * Half(depth, level);
    }
    // The subtraction cannot wrap, as the file was found to be at least kDataStart bytes long.
    if (faceBytes * faces > d.size() - kDataStart) return GFXERR_INVALIDDATA;

    GfxImageInfo& info = out->info;
    info = GfxImageInfo{};
    info.width = w;
    info.height = h;
    info.depth = depth;
    info.mipLevels = levels;
    info.format = format;
    info.resourceType = type;
    info.imageFileFormat = IFF_DDS;
    out->levels.clear();
    if (infoOnly) return GFX_OK;

    // Each face is stored with its whole chain of levels before the next one, so walking the
    // levels from here stays within the first face.
    std::size_t offset = kDataStart;
    for (std::uint32_t level = 0; level < levels; ++level) {
        const std::uint32_t lw = Half(w, level), lh = Half(h, level);
        GfxArgbImage image;
        image.width = lw;
        image.height = lh;
        image.pixels.resize(static_cast<std::size_t>(lw) * lh);
        // For block formats the pitch is the size of a row of blocks, not of pixels: a width of 5
        // gives two blocks.
        const std::size_t pitch = GfxIsBlockFormat(format) ? ((lw + 3) / 4) * GfxBlockBytes(format)
                                                           : static_cast<std::size_t>(lw) * GfxBytesPerPixel(format);
        GfxConvertToArgb(format, d.data() + offset, pitch, lw, lh, image.pixels.data());
        // Moves past all slices of the level, though only the first was converted; otherwise the
        // next level of a volume would be read from this one's second slice.
        offset += static_cast<std::size_t>(SliceBytes(format, lw, lh) * Half(depth, level));
        out->levels.push_back(std::move(image));
    }
    return GFX_OK;
}

}  // namespace platform
