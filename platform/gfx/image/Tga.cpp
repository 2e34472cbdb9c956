// The TGA decoder: true-colour (15, 16, 24 and 32 bits), colour-mapped 8-bit
// (map entries of 15, 16, 24 or 32 bits) and grey (8 bits, or 16 with alpha),
// each uncompressed or run-length encoded; the origin bits give the row and
// column order. TGA files carry no signature, so the header is checked
// strictly before anything is read.
#include <algorithm>
#include <array>
#include <utility>

#include "platform/gfx/image/Decoders.h"

namespace platform {

namespace {

constexpr std::size_t kHeaderSize = 18;

// The run-length types are the plain ones with bit 3 set: 10 = 2 | 8.
enum : std::uint32_t { kMapped = 1, kTrueColour = 2, kGrey = 3, kRleMapped = 9, kRleTrueColour = 10, kRleGrey = 11 };

/// One true-colour pixel (or colour-map entry) of depth bits as 0xAARRGGBB.
std::uint32_t ReadTruePixel(const std::uint8_t* p, std::uint32_t depth, bool hasAlpha) {
    switch (depth) {
        case 15:
        case 16: {
            const std::uint32_t v = static_cast<std::uint32_t>(p[0] | (p[1] << 8));
            const auto widen = [](std::uint32_t c) { return (c * 255 + 15) / 31; };
            // The top bit counts only at depth 16 with alpha declared; otherwise the pixel is
            // opaque.
            const std::uint32_t a = !hasAlpha || depth == 15 || (v & 0x8000) ? 255 : 0;
            return (a << 24) | (widen((v >> 10) & 31) << 16) | (widen((v >> 5) & 31) << 8) | widen(v & 31);
        }
        case 24:
            return 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) |
                   p[0];
        // Handles depth 32. Both callers have limited the depth to 15, 16, 24 or 32 before coming
        // here.
        default:
            return (static_cast<std::uint32_t>(hasAlpha ? p[3] : 255) << 24) |
                   (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
    }
}

}  // namespace

// Validates the header, checks that the file can hold the claimed image, fills info, then unpacks
// and reorders the pixels. A damaged run-length stream fails after info has been filled, with the
// levels left empty.
GfxResult GfxDecodeTga(std::span<const std::uint8_t> d, bool infoOnly, GfxDecodedImage* out) {
    if (d.size() < kHeaderSize) return GFXERR_INVALIDDATA;
    const std::uint32_t idLength = d[0];
    const std::uint32_t mapType = d[1];
    const std::uint32_t type = d[2];
    const std::uint32_t mapFirst = GfxLe16(d, 3);
    const std::uint32_t mapLength = GfxLe16(d, 5);
    const std::uint32_t mapEntryBits = d[7];
    const std::uint32_t w = GfxLe16(d, 12);
    const std::uint32_t h = GfxLe16(d, 14);
    const std::uint32_t depth = d[16];
    const std::uint32_t descriptor = d[17];
    const std::uint32_t alphaBits = descriptor & 15;
    const bool rightToLeft = (descriptor & 0x10) != 0;
    const bool topDown = (descriptor & 0x20) != 0;

    if (mapType > 1) return GFXERR_INVALIDDATA;
    // Type 10 gives base 2 with rle true. The value is used only after the next check has accepted
    // the type.
    const std::uint32_t base = type & ~8u;
    if (type != kMapped && type != kTrueColour && type != kGrey && type != kRleMapped && type != kRleTrueColour &&
        type != kRleGrey) {
        // These two types are recognised but not decoded, so they are reported as unavailable
        // rather than as damaged.
        return type == 32 || type == 33 ? GFXERR_NOTAVAILABLE : GFXERR_INVALIDDATA;
    }
    const bool rle = (type & 8) != 0;
    if (!GfxImageSizeAllowed(w, h)) return GFXERR_INVALIDDATA;
    // Checked even for images that do not use their map, because the entry size decides where the
    // pixel data begins.
    if (mapType == 1 && mapEntryBits != 15 && mapEntryBits != 16 && mapEntryBits != 24 && mapEntryBits != 32) {
        return GFXERR_INVALIDDATA;
    }
    GfxFormat format = FMT_UNKNOWN;
    if (base == kMapped) {
        if (mapType != 1 || mapLength == 0) return GFXERR_INVALIDDATA;
        if (depth == 16) return GFXERR_NOTAVAILABLE;
        if (depth != 8) return GFXERR_INVALIDDATA;
        format = FMT_P8;
    } else if (base == kTrueColour) {
        if (depth == 15) {
            format = FMT_X1R5G5B5;
        } else if (depth == 16) {
            // The attribute bit count in the descriptor decides whether the top bit is alpha;
            // ReadTruePixel gets the same decision through hasAlpha.
            format = alphaBits > 0 ? FMT_A1R5G5B5 : FMT_X1R5G5B5;
        } else if (depth == 24) {
            format = FMT_R8G8B8;
        } else if (depth == 32) {
            format = alphaBits > 0 ? FMT_A8R8G8B8 : FMT_X8R8G8B8;
        } else {
            return GFXERR_INVALIDDATA;
        }
    } else {
        if (depth == 8) {
            format = FMT_L8;
        } else if (depth == 16) {
            format = FMT_A8L8;
        } else {
            return GFXERR_INVALIDDATA;
        }
    }
    // Entries take whole bytes, so 15 bits count as (15 + 7) / 8 = 2. A map that the image does
    // not use is still skipped over.
    const std::size_t mapBytes = mapType == 1 ? static_cast<std::size_t>(mapLength) * ((mapEntryBits + 7) / 8) : 0;
    const std::size_t dataStart = kHeaderSize + idLength + mapBytes;
    const std::size_t bytesPerPixel = (depth + 7) / 8;
    const std::size_t pixelCount = static_cast<std::size_t>(w) * h;
    // Ensures that the whole map lies inside the file, which the palette loop relies on, and that
    // the subtraction in the run-length check can't wrap.
    if (dataStart > d.size()) return GFXERR_INVALIDDATA;
    // Uncompressed data must be there in full; extra bytes after it are accepted.
    if (!rle && dataStart + pixelCount * bytesPerPixel > d.size()) return GFXERR_INVALIDDATA;
    // A run packet of 1 + bytesPerPixel bytes gives at most 128 pixels.
    if (rle && (pixelCount + 127) / 128 * (1 + bytesPerPixel) > d.size() - dataStart) return GFXERR_INVALIDDATA;

    GfxImageInfo& info = out->info;
    info = GfxImageInfo{};
    info.width = w;
    info.height = h;
    info.format = format;
    info.imageFileFormat = IFF_TGA;
    out->levels.clear();
    if (infoOnly) return GFX_OK;

    std::array<std::uint32_t, 256> palette{};
    // Indices that the map does not cover show as opaque black.
    palette.fill(0xFF000000u);
    if (base == kMapped) {
        const std::size_t entryBytes = (mapEntryBits + 7) / 8;
        // Only 32-bit entries can carry alpha; 16-bit ones are opaque whatever their top bit.
        const bool mapAlpha = mapEntryBits == 32 && alphaBits > 0;
        for (std::uint32_t index = 0; index < 256; ++index) {
            // The first test must come first, since index - mapFirst would wrap below zero. With
            // mapFirst 16 and mapLength 4, indices 16 to 19 take entries 0 to 3.
            if (index < mapFirst || index - mapFirst >= mapLength) continue;
            const std::uint8_t* e = d.data() + kHeaderSize + idLength + (index - mapFirst) * entryBytes;
            palette[index] = ReadTruePixel(e, mapEntryBits, mapAlpha);
        }
    }

    // The pixel stream in file order, each pixel as its raw bytes.
    std::vector<std::uint8_t> raw;
    if (rle) {
        raw.resize(pixelCount * bytesPerPixel);
        std::size_t pos = dataStart, done = 0;
        while (done < pixelCount) {
            if (pos >= d.size()) return GFXERR_INVALIDDATA;
            const std::uint32_t packet = d[pos++];
            // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, 0x03 is
            // followed by 4 separate pixels.
            const std::size_t count = (packet & 0x7F) + 1;
            // Packets may run across row ends, but not past the last pixel; this also keeps the
            // copies below inside raw.
            if (done + count > pixelCount) return GFXERR_INVALIDDATA;
            if (packet & 0x80) {
                if (pos + bytesPerPixel > d.size()) return GFXERR_INVALIDDATA;
                for (std::size_t i = 0; i < count; ++i) {
                    std::copy_n(d.data() + pos, bytesPerPixel, raw.data() + (done + i) * bytesPerPixel);
                }
                pos += bytesPerPixel;
            } else {
                // Unlike a run, which stores one pixel, a literal packet needs bytes for each of
                // its pixels.
                if (pos + count * bytesPerPixel > d.size()) return GFXERR_INVALIDDATA;
                std::copy_n(d.data() + pos, count * bytesPerPixel, raw.data() + done * bytesPerPixel);
                pos += count * bytesPerPixel;
            }
            done += count;
        }
    }
    // Uncompressed pixels are read straight from the input without a copy; both sources have the
    // same layout from here on.
    const std::uint8_t* stream = rle ? raw.data() : d.data() + dataStart;

    GfxArgbImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(pixelCount, 0);
    const bool hasAlpha = alphaBits > 0;
    for (std::uint32_t row = 0; row < h; ++row) {
        // Without the top-down bit the first row in the file is the bottom one: with h = 4, row 0
        // lands at y = 3.
        const std::uint32_t y = topDown ? row : h - 1 - row;
        for (std::uint32_t col = 0; col < w; ++col) {
            const std::uint32_t x = rightToLeft ? w - 1 - col : col;
            // The source position follows file order; only the destination x and y are mirrored.
            const std::uint8_t* p = stream + (static_cast<std::size_t>(row) * w + col) * bytesPerPixel;
            std::uint32_t argb;
            if (base == kMapped) {
                // A byte index can't leave the 256-entry palette, so no range check is needed.
                argb = palette[p[0]];
            } else if (base == kGrey) {
                // The second byte of 16-bit grey is taken as alpha whatever the descriptor
                // declares.
                const std::uint32_t a = depth == 16 ? p[1] : 255;
                // The multiplication copies the grey into the three colour channels: 0x80 becomes
                // 0x808080.
                argb = (a << 24) | (static_cast<std::uint32_t>(p[0]) * 0x010101u);
            } else {
                argb = ReadTruePixel(p, depth, hasAlpha);
            }
            image.pixels[static_cast<std::size_t>(y) * w + x] = argb;
        }
    }
    out->levels.push_back(std::move(image));
    return GFX_OK;
}

}  // namespace platform
