// Pixel conversions between the memory formats and 0xAARRGGBB, and the
// expansion of DXT blocks.
//
// Channels narrower than 8 bits widen with rounding, v * 255 / max rounded to
// the nearest (so 4-bit values become v * 17), and narrow the same way,
// c * max / 255 rounded; 0 and 255 stay exact and a narrow value survives the
// round trip through 8 bits. 1-bit alpha is set from alpha 128 up. X bits are
// written as ones and read as alpha 255. L8 takes the luminance
// (299 R + 587 G + 114 B) / 1000 rounded, which keeps greys exact.
#include <cstring>

#include "platform/gfx/Memory.h"
#include "platform/gfx/image/Image.h"

namespace platform {

namespace {

// Turns stored pixels into 0xAARRGGBB words and back, one pixel, one 4x4 block or one whole image
// at a time. Reading an image goes block by block through GfxDecodeBlock when the format has a
// block size, else pixel by pixel through GfxReadPixel; writing picks one row writer for the image
// and runs it down the rows. Both directions share the same rounding and little-endian load and
// store helpers, so reader and writer must keep the same bit layout for a format. Nothing is kept
// between calls, and the caller supplies the buffers.
constexpr std::uint32_t Widen(std::uint32_t v, std::uint32_t max) { return (v * 255 + max / 2) / max; }
// Adding 127 before the division rounds to the nearest. With max 31, 16 widens to (4080 + 15) / 31
// = 132, and 132 narrows to (4092 + 127) / 255 = 16 again.
constexpr std::uint32_t Narrow(std::uint32_t c, std::uint32_t max) { return (c * max + 127) / 255; }

constexpr std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Copies bytes out first, so p needs no alignment, and puts them together low byte first whatever
// the host's byte order.
std::uint16_t Load16(const void* p) {
    std::uint8_t b[2];
    std::memcpy(b, p, 2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

void Store16(void* p, std::uint32_t v) {
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    std::memcpy(p, b, 2);
}

std::uint32_t Load32(const void* p) {
    std::uint8_t b[4];
    std::memcpy(b, p, 4);
    // The top byte is cast before its shift because as a plain int a value of 128 or more would
    // run into the sign bit.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void Store32(void* p, std::uint32_t v) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    std::memcpy(p, b, 4);
}

std::uint32_t Luminance(std::uint32_t argb) {
    const std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    // The weights add up to 1000, so a grey g gives (1000 g + 500) / 1000 = g; pure red gives
    // 76745 / 1000 = 76.
    return (r * 299 + g * 587 + b * 114 + 500) / 1000;
}

std::uint32_t Expand565(std::uint32_t c) {
    return Argb(255, Widen((c >> 11) & 31, 31), Widen((c >> 5) & 63, 63), Widen(c & 31, 31));
}

/// The four colours of a DXT colour block; threeColour allows DXT1's mode with transparent black.
void ColourTable(const std::uint8_t* block, bool threeColour, std::uint32_t out[4]) {
    const std::uint32_t c0 = Load16(block), c1 = Load16(block + 2);
    const std::uint32_t e0 = Expand565(c0), e1 = Expand565(c1);
    out[0] = e0;
    out[1] = e1;
    // Blends the two widened end colours channel by channel, with div / 2 for rounding. The loop
    // stops before bit 24, so alpha stays 255. Between 255 and 0 the weights 2:1 give 511 / 3 =
    // 170, and 1:1 gives 256 / 2 = 128.
    const auto mix = [&](std::uint32_t w0, std::uint32_t w1, std::uint32_t div) {
        std::uint32_t result = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t a = (e0 >> shift) & 0xFF, b = (e1 >> shift) & 0xFF;
            result |= ((a * w0 + b * w1 + div / 2) / div) << shift;
        }
        return result;
    };
    // The order of the raw 565 words selects the mode, so they are compared before widening. Equal
    // words count as three-colour mode, where index 3 is transparent black.
    if (!threeColour || c0 > c1) {
        out[2] = mix(2, 1, 3);
        out[3] = mix(1, 2, 3);
    } else {
        out[2] = mix(1, 1, 2);
        out[3] = 0;
    }
}

}  // namespace

// Bytes lie in memory from the lowest channel up, so R8G8B8 has blue at p[0]. The 24-bit and 8-bit
// cases touch no byte past their own pixel, which matters at the end of a buffer.
std::uint32_t GfxReadPixel(const void* pixel, GfxFormat format) {
    const auto* p = static_cast<const std::uint8_t*>(pixel);
    switch (format) {
        case FMT_A8R8G8B8:
            return Load32(p);
        case FMT_X8R8G8B8:
            return Load32(p) | 0xFF000000u;
        case FMT_R8G8B8:
            return Argb(255, p[2], p[1], p[0]);
        case FMT_R5G6B5:
            return Expand565(Load16(p));
        case FMT_X1R5G5B5:
        case FMT_A1R5G5B5: {
            const std::uint32_t v = Load16(p);
            // The || binds tighter than ?:, so the X format gives 255 whatever its top bit holds.
            const std::uint32_t a = format == FMT_X1R5G5B5 || (v & 0x8000) ? 255 : 0;
            return Argb(a, Widen((v >> 10) & 31, 31), Widen((v >> 5) & 31, 31), Widen(v & 31, 31));
        }
        case FMT_A4R4G4B4:
        case FMT_X4R4G4B4: {
            const std::uint32_t v = Load16(p);
            // Times 17 equals Widen with max 15, as 255 / 15 is exact; the 2-bit blue below uses
            // 85 in the same way.
            const std::uint32_t a = format == FMT_X4R4G4B4 ? 255 : ((v >> 12) & 15) * 17;
            return Argb(a, ((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17);
        }
        case FMT_A8R3G3B2: {
            const std::uint32_t v = Load16(p);
            return Argb(v >> 8, Widen((v >> 5) & 7, 7), Widen((v >> 2) & 7, 7), (v & 3) * 85);
        }
        case FMT_A8:
            return static_cast<std::uint32_t>(p[0]) << 24;
        case FMT_L8:
            return Argb(255, p[0], p[0], p[0]);
        case FMT_A8L8:
            return Argb(p[1], p[0], p[0], p[0]);
        default:
            return 0;
    }
}

namespace {

/// GfxWritePixel's work, inlined into the row loops below, where format is
/// a constant and the switch folds away.
[[gnu::always_inline]] inline void WritePixelAs(std::uint8_t* p, GfxFormat format, std::uint32_t argb) {
    const std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (format) {
        case FMT_A8R8G8B8:
            Store32(p, argb);
            break;
        case FMT_X8R8G8B8:
            Store32(p, argb | 0xFF000000u);
            break;
        case FMT_R8G8B8:
            p[0] = static_cast<std::uint8_t>(b);
            p[1] = static_cast<std::uint8_t>(g);
            p[2] = static_cast<std::uint8_t>(r);
            break;
        case FMT_R5G6B5:
            Store16(p, (Narrow(r, 31) << 11) | (Narrow(g, 63) << 5) | Narrow(b, 31));
            break;
        case FMT_X1R5G5B5:
        case FMT_A1R5G5B5: {
            const std::uint32_t bit = format == FMT_X1R5G5B5 || a >= 128 ? 0x8000 : 0;
            Store16(p, bit | (Narrow(r, 31) << 10) | (Narrow(g, 31) << 5) | Narrow(b, 31));
            break;
        }
        case FMT_A4R4G4B4:
        case FMT_X4R4G4B4: {
            const std::uint32_t a4 = format == FMT_X4R4G4B4 ? 15 : Narrow(a, 15);
            Store16(p, (a4 << 12) | (Narrow(r, 15) << 8) | (Narrow(g, 15) << 4) | Narrow(b, 15));
            break;
        }
        case FMT_A8R3G3B2:
            Store16(p, (a << 8) | (Narrow(r, 7) << 5) | (Narrow(g, 7) << 2) | Narrow(b, 3));
            break;
        case FMT_A8:
            p[0] = static_cast<std::uint8_t>(a);
            break;
        case FMT_L8:
            p[0] = static_cast<std::uint8_t>(Luminance(argb));
            break;
        case FMT_A8L8:
            p[0] = static_cast<std::uint8_t>(Luminance(argb));
            p[1] = static_cast<std::uint8_t>(a);
            break;
        default:
            break;
    }
}

/// Writes a row of one format.
template <GfxFormat kFormat>
void WriteRowAs(const std::uint32_t* argb, std::uint32_t width, std::uint8_t* row) {
    // The step must match the bytes WritePixelAs stores. Formats not named here fall to 2, so a
    // new format of another size needs its own entry, or neighbouring pixels would overlap.
    constexpr std::uint32_t bpp = kFormat == FMT_A8R8G8B8 || kFormat == FMT_X8R8G8B8 ? 4
                                  : kFormat == FMT_R8G8B8                          ? 3
                                  : kFormat == FMT_A8 || kFormat == FMT_L8         ? 1
                                                                                   : 2;
    for (std::uint32_t x = 0; x < width; ++x) WritePixelAs(row + x * bpp, kFormat, argb[x]);
}

using RowWriter = void (*)(const std::uint32_t*, std::uint32_t, std::uint8_t*);

/// The row writer of an uncompressed, non-palette format (null for others).
RowWriter RowWriterOf(GfxFormat format) {
    switch (format) {
        case FMT_A8R8G8B8: return &WriteRowAs<FMT_A8R8G8B8>;
        case FMT_X8R8G8B8: return &WriteRowAs<FMT_X8R8G8B8>;
        case FMT_R8G8B8: return &WriteRowAs<FMT_R8G8B8>;
        case FMT_R5G6B5: return &WriteRowAs<FMT_R5G6B5>;
        case FMT_X1R5G5B5: return &WriteRowAs<FMT_X1R5G5B5>;
        case FMT_A1R5G5B5: return &WriteRowAs<FMT_A1R5G5B5>;
        case FMT_A4R4G4B4: return &WriteRowAs<FMT_A4R4G4B4>;
        case FMT_X4R4G4B4: return &WriteRowAs<FMT_X4R4G4B4>;
        case FMT_A8R3G3B2: return &WriteRowAs<FMT_A8R3G3B2>;
        case FMT_A8: return &WriteRowAs<FMT_A8>;
        case FMT_L8: return &WriteRowAs<FMT_L8>;
        case FMT_A8L8: return &WriteRowAs<FMT_A8L8>;
        default: return nullptr;
    }
}

}  // namespace

void GfxWritePixel(void* pixel, GfxFormat format, std::uint32_t argb) {
    WritePixelAs(static_cast<std::uint8_t*>(pixel), format, argb);
}

// Writes all 16 pixels, row by row from the top left, so a caller with a smaller image must clip.
// DXT1 blocks take 8 bytes, the others 16. Formats other than DXT1, DXT2 and DXT3 take the
// interpolated-alpha path, so only block formats may be passed.
void GfxDecodeBlock(GfxFormat format, const std::uint8_t* block, std::uint32_t argb[16]) {
    std::uint32_t colours[4];
    if (format == FMT_DXT1) {
        ColourTable(block, true, colours);
        const std::uint32_t indices = Load32(block + 4);
        // Pixel i has its 2-bit index at bit 2i: a first index byte of 0xE4 gives the top row
        // colours 0, 1, 2, 3.
        for (int i = 0; i < 16; ++i) argb[i] = colours[(indices >> (2 * i)) & 3];
        return;
    }
    // Alpha fills the first 8 bytes and the colour block follows. Its end colours may come in
    // either order without switching to three-colour mode.
    ColourTable(block + 8, false, colours);
    const std::uint32_t indices = Load32(block + 12);
    std::uint32_t alphas[16];
    if (format == FMT_DXT2 || format == FMT_DXT3) {
        // Two pixels share a byte, low half first: pixel 5 takes the high half of byte 2.
        for (int i = 0; i < 16; ++i) alphas[i] = ((block[i / 2] >> (4 * (i % 2))) & 15) * 17;
    } else {
        const std::uint32_t a0 = block[0], a1 = block[1];
        std::uint32_t table[8] = {a0, a1, 0, 0, 0, 0, 0, 255};
        // The order of the end alphas picks the table. 200 and 60 give six steps between them,
        // from 1263 / 7 = 180 down to 563 / 7 = 80. 60 and 200 give four, from 442 / 5 = 88 to 862
        // / 5 = 172, and leave entries 6 and 7 as exact 0 and 255.
        if (a0 > a1) {
            for (std::uint32_t i = 1; i < 7; ++i) table[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
        } else {
            for (std::uint32_t i = 1; i < 5; ++i) table[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
            table[6] = 0;
        }
        // The 3-bit indices cross byte borders (pixel 2 uses bits 6 to 8), so the six bytes are
        // joined into one 48-bit number first.
        std::uint64_t bits = 0;
        for (int i = 0; i < 6; ++i) bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
        for (int i = 0; i < 16; ++i) alphas[i] = table[(bits >> (3 * i)) & 7];
    }
    for (int i = 0; i < 16; ++i) {
        argb[i] = (colours[(indices >> (2 * i)) & 3] & 0x00FFFFFFu) | (alphas[i] << 24);
    }
}

// For block formats pitch is the distance between rows of blocks, not of pixels. The output is
// packed without padding and must hold width * height words.
bool GfxConvertToArgb(GfxFormat format, const void* bits, std::size_t pitch, std::uint32_t width,
                      std::uint32_t height, std::uint32_t* out) {
    const auto* src = static_cast<const std::uint8_t*>(bits);
    if (const std::uint32_t blockBytes = GfxBlockBytes(format); blockBytes != 0) {
        std::uint32_t block[16];
        // Rounding up takes in partly used edge blocks: a 5x5 image reads 2x2 blocks, and the
        // bounds in the inner loops drop the pixels beyond its edges.
        for (std::uint32_t by = 0; by < (height + 3) / 4; ++by) {
            for (std::uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
                GfxDecodeBlock(format, src + by * pitch + bx * blockBytes, block);
                for (std::uint32_t y = 0; y < 4 && by * 4 + y < height; ++y) {
                    for (std::uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x) {
                        out[static_cast<std::size_t>(by * 4 + y) * width + bx * 4 + x] = block[y * 4 + x];
                    }
                }
            }
        }
        return true;
    }
    const std::uint32_t bpp = GfxBytesPerPixel(format);
    // P8 has a pixel size but would need a palette, which this function does not receive; failing
    // here leaves out untouched.
    if (bpp == 0 || format == FMT_P8) return false;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = src + y * pitch;
        std::uint32_t* dst = out + static_cast<std::size_t>(y) * width;
        for (std::uint32_t x = 0; x < width; ++x) dst[x] = GfxReadPixel(row + x * bpp, format);
    }
    return true;
}

bool GfxConvertFromArgb(GfxFormat format, const std::uint32_t* argb, std::uint32_t width, std::uint32_t height,
                        void* bits, std::size_t pitch) {
    const RowWriter write = RowWriterOf(format);
    // Rejects block, palette and unknown formats before any byte is written.
    if (!write) return false;
    auto* dst = static_cast<std::uint8_t*>(bits);
    for (std::uint32_t y = 0; y < height; ++y) {
        // The source is packed while the target steps by pitch, so padding after a row keeps its
        // old bytes.
        write(argb + static_cast<std::size_t>(y) * width, width, dst + y * pitch);
    }
    return true;
}

}  // namespace platform
