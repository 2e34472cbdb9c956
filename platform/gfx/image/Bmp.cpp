// The BMP decoder: info headers of 40 bytes and the longer later ones; 1, 4
// and 8-bit palettes (8-bit also run-length encoded), 16-bit 555 or
// bitfields, 24 and 32-bit; rows bottom-up or top-down. A 32-bit file without
// an alpha mask reads as X8R8G8B8 (its fourth byte is ignored).
#include <array>
#include <bit>
#include <utility>

#include "platform/gfx/image/Decoders.h"

namespace platform {

namespace {

// Turns a BMP held in memory into image information and one level of pixels. GfxDecodeBmp checks
// the headers first, then the masks or palette, then the place and size of the pixel data;
// tableStart moves past the masks that follow the header. Only after that does it fill in the
// information and, if asked, the pixels. Palette images are looked up in a 256-entry table,
// run-length data being expanded by DecodeRle8 first, and 16 and 32-bit pixels go through four
// Channel objects built from the masks. The loops over uncompressed rows have no bounds checks of
// their own and rely on the earlier ones.
[[maybe_unused]] constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

/// One colour channel of a bitfields mask.
struct Channel {
    std::uint32_t mask = 0;
    std::uint32_t shift = 0;
    std::uint32_t bits = 0;

    /// False when the mask's bits are not contiguous.
    bool Set(std::uint32_t m) {
        mask = m;
        // An empty mask is accepted: bits stays 0, which makes Read return its missing value.
        if (m == 0) return true;
        shift = static_cast<std::uint32_t>(std::countr_zero(m));
        bits = static_cast<std::uint32_t>(std::popcount(m));
        // Shifted down to bit 0, a contiguous mask is an unbroken run of ones: 0x7E0 has shift 5
        // and 6 bits, and 0x7E0 >> 5 is 0x3F, equal to (1 << 6) - 1. The full 32-bit mask is
        // handled apart because shifting a 32-bit value by 32 is undefined.
        return (m >> shift) == (bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1);
    }
    // Brings the channel to 8 bits. Wider channels keep their top 8 bits; narrower ones are scaled
    // with rounding so that their maximum becomes 255. For example, the 5-bit value 16 gives (16 *
    // 255 + 15) / 31 = 132.
    std::uint32_t Read(std::uint32_t pixel, std::uint32_t missing) const {
        if (bits == 0) return missing;
        const std::uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8) return v >> (bits - 8);
        const std::uint32_t max = (1u << bits) - 1;
        return (v * 255 + max / 2) / max;
    }
};

// Chooses the format reported in the information only; the pixels are decoded through the masks
// whatever it returns. A layout that matches nothing gets a 32-bit format picked by the presence
// of alpha, so a 16-bit file with red 0xF, green 0xF0, blue 0xF00 and no alpha reports X8R8G8B8.
GfxFormat BitfieldFormat(std::uint32_t bpp, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    if (bpp == 16) {
        if (r == 0x7C00 && g == 0x3E0 && b == 0x1F) {
            if (a == 0) return FMT_X1R5G5B5;
            if (a == 0x8000) return FMT_A1R5G5B5;
        }
        if (r == 0xF800 && g == 0x7E0 && b == 0x1F && a == 0) return FMT_R5G6B5;
        if (r == 0xF00 && g == 0xF0 && b == 0xF) {
            if (a == 0) return FMT_X4R4G4B4;
            if (a == 0xF000) return FMT_A4R4G4B4;
        }
    }
    return a != 0 ? FMT_A8R8G8B8 : FMT_X8R8G8B8;
}

/// Expands 8-bit run-length data into indices (rows bottom-up in the file).
GfxResult DecodeRle8(std::span<const std::uint8_t> d, std::size_t pos, std::uint32_t w, std::uint32_t h,
                     std::vector<std::uint8_t>& indices) {
    // The caller must pass indices with w * h entries already filled in, because pixels the data
    // skips are left as they are.
    std::uint32_t x = 0, y = 0;
    while (true) {
        // Only the pair 0, 1 ends the data successfully; running out of bytes before it is an
        // error.
        if (pos + 2 > d.size()) return GFXERR_INVALIDDATA;
        const std::uint32_t count = d[pos], value = d[pos + 1];
        pos += 2;
        if (count > 0) {
            // A run must fit in the rest of its row, as it does not wrap to the next one.
            if (y >= h || x + count > w) return GFXERR_INVALIDDATA;
            for (std::uint32_t i = 0; i < count; ++i) indices[static_cast<std::size_t>(y) * w + x++] =
                static_cast<std::uint8_t>(value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return GFX_OK;
        } else if (value == 2) {
            if (pos + 2 > d.size()) return GFXERR_INVALIDDATA;
            x += d[pos];
            y += d[pos + 1];
            pos += 2;
            // Landing exactly on x == w or y == h is allowed, since a skip writes nothing; the
            // next run or literal is checked before it stores pixels.
            if (x > w || y > h) return GFXERR_INVALIDDATA;
        } else {
            if (y >= h || x + value > w || pos + value > d.size()) return GFXERR_INVALIDDATA;
            for (std::uint32_t i = 0; i < value; ++i) indices[static_cast<std::size_t>(y) * w + x++] = d[pos + i];
            // Literal bytes are padded to an even count: 3 indices take 4 bytes. If the padding
            // byte would lie past the end, the check at the top of the loop catches it.
            pos += value + (value & 1);
        }
    }
}

}  // namespace

GfxResult GfxDecodeBmp(std::span<const std::uint8_t> d, bool infoOnly, GfxDecodedImage* out) {
    if (d.size() < 18 || d[0] != 'B' || d[1] != 'M') return GFXERR_INVALIDDATA;
    const std::uint32_t offBits = GfxLe32(d, 10);
    const std::uint32_t headerSize = GfxLe32(d, 14);
    if (headerSize == 12) return GFXERR_NOTAVAILABLE;
    if (headerSize < 40 || headerSize > d.size() - 14) return GFXERR_INVALIDDATA;
    const auto width = static_cast<std::int32_t>(GfxLe32(d, 18));
    const auto height = static_cast<std::int32_t>(GfxLe32(d, 22));
    const std::uint32_t planes = GfxLe16(d, 26);
    const std::uint32_t bpp = GfxLe16(d, 28);
    const std::uint32_t compression = GfxLe32(d, 30);
    const std::uint32_t colorsUsed = GfxLe32(d, 46);
    const bool topDown = height < 0;
    // Widened before negating, because the lowest 32-bit height has no positive 32-bit
    // counterpart.
    const std::int64_t absHeight = topDown ? -static_cast<std::int64_t>(height) : height;
    if (width <= 0 || planes != 1 || !GfxImageSizeAllowed(static_cast<std::uint64_t>(width),
                                                          static_cast<std::uint64_t>(absHeight))) {
        return GFXERR_INVALIDDATA;
    }
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(absHeight);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return GFXERR_INVALIDDATA;
    if (compression == kRle4 || (compression > kBitfields && compression != kAlphaBitfields)) {
        return GFXERR_NOTAVAILABLE;
    }
    // Run-length rows are always flipped when copied out below, so a top-down file cannot use
    // them.
    if (compression == kRle8 && (bpp != 8 || topDown)) return GFXERR_INVALIDDATA;
    if ((compression == kBitfields || compression == kAlphaBitfields) && bpp != 16 && bpp != 32) {
        return GFXERR_INVALIDDATA;
    }

    // Masks: inside the longer headers, or after a 40-byte one.
    std::size_t tableStart = 14 + headerSize;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    if (compression == kBitfields || compression == kAlphaBitfields) {
        const std::size_t wanted = compression == kAlphaBitfields ? 4 : 3;
        if (headerSize >= 52) {
            for (std::size_t i = 0; i < 3; ++i) masks[i] = GfxLe32(d, 54 + 4 * i);
            if (headerSize >= 56) masks[3] = GfxLe32(d, 66);
            // A header of 52 to 55 bytes has room for three masks only, so the alpha mask is taken
            // from the 4 bytes after it.
            if (wanted == 4 && headerSize < 56) {
                if (tableStart + 4 > d.size()) return GFXERR_INVALIDDATA;
                masks[3] = GfxLe32(d, tableStart);
                tableStart += 4;
            }
        } else {
            if (tableStart + 4 * wanted > d.size()) return GFXERR_INVALIDDATA;
            for (std::size_t i = 0; i < wanted; ++i) masks[i] = GfxLe32(d, tableStart + 4 * i);
            tableStart += 4 * wanted;
        }
    } else if (bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x3E0;
        masks[2] = 0x1F;
    } else if (bpp == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0xFF00;
        masks[2] = 0xFF;
    }
    Channel channels[4];
    for (int i = 0; i < 4; ++i) {
        // For 1, 4, 8 and 24-bit files the masks are still all zero and pass both checks.
        if (bpp == 16 && (masks[i] & 0xFFFF0000u) != 0) return GFXERR_INVALIDDATA;
        if (!channels[i].Set(masks[i])) return GFXERR_INVALIDDATA;
    }

    std::array<std::uint32_t, 256> palette{};
    // Entries the file does not store stay opaque black, so a pixel index beyond count still finds
    // a defined colour.
    palette.fill(0xFF000000u);
    if (bpp <= 8) {
        const std::uint32_t maxColours = 1u << bpp;
        const std::uint32_t count = colorsUsed == 0 ? maxColours : colorsUsed;
        if (count > maxColours) return GFXERR_INVALIDDATA;
        // The palette must lie within the file and end no later than the pixel data begins.
        if (tableStart + 4 * static_cast<std::size_t>(count) > d.size() ||
            tableStart + 4 * static_cast<std::size_t>(count) > offBits) {
            return GFXERR_INVALIDDATA;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = tableStart + 4 * i;
            palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(d[at + 2]) << 16) |
                         (static_cast<std::uint32_t>(d[at + 1]) << 8) | d[at];
        }
    } else if (offBits < tableStart) {
        return GFXERR_INVALIDDATA;
    }
    if (offBits >= d.size()) return GFXERR_INVALIDDATA;
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits take 120 bits, which become 16
    // bytes.
    const std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
    // The size of run-length data cannot be told from the dimensions, so DecodeRle8 checks it
    // while reading.
    if (compression != kRle8 && offBits + stride * h > d.size()) return GFXERR_INVALIDDATA;

    GfxImageInfo& info = out->info;
    info = GfxImageInfo{};
    info.width = w;
    info.height = h;
    info.imageFileFormat = IFF_BMP;
    if (bpp <= 8) {
        info.format = FMT_P8;
    } else if (bpp == 24) {
        info.format = FMT_R8G8B8;
    } else {
        info.format = BitfieldFormat(bpp, masks[0], masks[1], masks[2], masks[3]);
    }
    out->levels.clear();
    // Run-length data has not been looked at yet, so a file can give its information here and
    // still fail a full decode.
    if (infoOnly) return GFX_OK;

    GfxArgbImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * h, 0);
    if (compression == kRle8) {
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(w) * h, 0);
        if (const GfxResult r = DecodeRle8(d, offBits, w, h, indices); GfxFailed(r)) return r;
        for (std::uint32_t fileRow = 0; fileRow < h; ++fileRow) {
            std::uint32_t* dst = image.pixels.data() + static_cast<std::size_t>(h - 1 - fileRow) * w;
            for (std::uint32_t x = 0; x < w; ++x) dst[x] = palette[indices[static_cast<std::size_t>(fileRow) * w + x]];
        }
    } else {
        for (std::uint32_t fileRow = 0; fileRow < h; ++fileRow) {
            const std::uint8_t* src = d.data() + offBits + stride * fileRow;
            const std::uint32_t y = topDown ? fileRow : h - 1 - fileRow;
            std::uint32_t* dst = image.pixels.data() + static_cast<std::size_t>(y) * w;
            for (std::uint32_t x = 0; x < w; ++x) {
                std::uint32_t px = 0;
                switch (bpp) {
                    case 1:
                        // The leftmost pixel is the top bit of its byte: x = 10 reads bit 5 of
                        // src[1]. The continue goes on to the next x, past the channel code after
                        // the switch.
                        dst[x] = palette[(src[x / 8] >> (7 - x % 8)) & 1];
                        continue;
                    case 4:
                        dst[x] = palette[(src[x / 2] >> (x % 2 ? 0 : 4)) & 15];
                        continue;
                    case 8:
                        dst[x] = palette[src[x]];
                        continue;
                    case 24:
                        dst[x] = 0xFF000000u | (static_cast<std::uint32_t>(src[3 * x + 2]) << 16) |
                                 (static_cast<std::uint32_t>(src[3 * x + 1]) << 8) | src[3 * x];
                        continue;
                    case 16:
                        px = static_cast<std::uint32_t>(src[2 * x] | (src[2 * x + 1] << 8));
                        break;
                    default:
                        px = src[4 * x] | (src[4 * x + 1] << 8) | (src[4 * x + 2] << 16) |
                             (static_cast<std::uint32_t>(src[4 * x + 3]) << 24);
                        break;
                }
                // A missing alpha mask gives 255, making the pixel opaque, while a missing colour
                // mask gives 0.
                dst[x] = (channels[3].Read(px, 255) << 24) | (channels[0].Read(px, 0) << 16) |
                         (channels[1].Read(px, 0) << 8) | channels[2].Read(px, 0);
            }
        }
    }
    out->levels.push_back(std::move(image));
    return GFX_OK;
}

}  // namespace platform
