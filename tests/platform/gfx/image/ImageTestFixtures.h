// Fixtures of the image tests: tiny encoders that build BMP, TGA and DDS files
// in memory, PNG and JPEG encoders on libpng and libjpeg, and a device that
// keeps its textures in memory and counts what it creates.
#pragma once

#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/Memory.h"

namespace gfxtest {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits, least significant byte first, which is the byte order of all three
// hand-built formats. Higher bits are dropped: 0x12345 is stored as 45 23.
inline void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Overwrites four bytes that are already in the buffer, so a test can patch a header field after a
// file is built. The access is unchecked: at + 4 must not exceed b.size().
inline void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

/// A BMP file: values are palette indices or packed pixels, row by row, top row first.
struct BmpPlan {
    std::int32_t width = 0;
    std::int32_t height = 0;  ///< negative: rows stored top-down
    std::uint32_t bpp = 24;
    std::uint32_t headerSize = 40;
    std::uint32_t compression = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};  ///< written when compression is 3 or 6
    std::vector<std::uint32_t> palette;      ///< 0x00RRGGBB
    // Goes into the header as it stands and is not tied to palette.size(), so a test can make the
    // two disagree.
    std::uint32_t colorsUsed = 0;
    // Either empty, which leaves every pixel zero, or at least width times |height| entries. Not
    // used when compression is 1.
    std::vector<std::uint32_t> values;
    Bytes rle;  ///< pixel data as given, for run-length files
};

// Works out the offsets first, then lays the pixels out in a separate buffer, and only then writes
// headers, masks, palette and pixels, because the header needs the size of the pixel data.
inline Bytes MakeBmp(const BmpPlan& s) {
    // A 40-byte header has no mask fields, so the masks follow it as extra data. Larger headers
    // hold them inside and must not get them twice.
    const bool extraMasks = s.headerSize == 40 && (s.compression == 3 || s.compression == 6);
    const std::uint32_t maskBytes = extraMasks ? (s.compression == 6 ? 16 : 12) : 0;
    // Distance from the start of the file to the pixels. A 40-byte header with three palette
    // entries and no masks gives 14 + 40 + 0 + 12 = 66.
    const std::uint32_t offBits = 14 + s.headerSize + maskBytes + 4 * static_cast<std::uint32_t>(s.palette.size());
    const std::uint32_t w = static_cast<std::uint32_t>(s.width);
    const std::uint32_t h = static_cast<std::uint32_t>(s.height < 0 ? -s.height : s.height);
    // Rows are padded to a multiple of four bytes. Five pixels of 24 bits are 120 bits, and (120 +
    // 31) / 32 * 4 gives 16 bytes, of which 15 carry pixels.
    const std::size_t stride = ((static_cast<std::size_t>(w) * s.bpp + 31) / 32) * 4;
    Bytes pixels;
    if (s.compression == 1) {
        pixels = s.rle;
    } else {
        // The zero fill matters: the 1-bit and 4-bit cases below OR into the row, and the padding
        // bytes are never written.
        pixels.assign(stride * h, 0);
        for (std::uint32_t y = 0; y < h && !s.values.empty(); ++y) {
            // A positive height means the bottom row comes first in the file. With h = 3, picture
            // row 0 lands in file row 2.
            const std::uint32_t fileRow = s.height < 0 ? y : h - 1 - y;
            std::uint8_t* row = pixels.data() + fileRow * stride;
            for (std::uint32_t x = 0; x < w; ++x) {
                const std::uint32_t v = s.values[static_cast<std::size_t>(y) * w + x];
                switch (s.bpp) {
                    // The leftmost pixel takes the highest bit of the byte, so x = 0 shifts by 7
                    // and x = 7 by 0.
                    case 1: row[x / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - x % 8)); break;
                    // Even columns take the high half of the byte, odd columns the low half.
                    case 4: row[x / 2] |= static_cast<std::uint8_t>((v & 15) << (x % 2 ? 0 : 4)); break;
                    case 8: row[x] = static_cast<std::uint8_t>(v); break;
                    case 16: row[2 * x] = static_cast<std::uint8_t>(v); row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8); break;
                    case 24:
                        // Low byte first turns 0xRRGGBB into the blue, green, red order of the
                        // file.
                        for (int i = 0; i < 3; ++i) row[3 * x + i] = static_cast<std::uint8_t>(v >> (8 * i));
                        break;
                    default:
                        for (int i = 0; i < 4; ++i) row[4 * x + i] = static_cast<std::uint8_t>(v >> (8 * i));
                        break;
                }
            }
        }
    }
    Bytes b{'B', 'M'};
    Put32(b, offBits + static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 0);
    Put32(b, offBits);
    Put32(b, s.headerSize);
    Put32(b, static_cast<std::uint32_t>(s.width));
    // The sign is kept, since it is what tells a reader that the rows are top-down.
    Put32(b, static_cast<std::uint32_t>(s.height));
    Put16(b, 1);
    Put16(b, s.bpp);
    Put32(b, s.compression);
    Put32(b, static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, s.colorsUsed);
    Put32(b, 0);
    if (s.headerSize > 40) {
        // At this point 54 bytes are written, and the masks take the next 16 whatever the
        // compression is. The resize then fits the header to its stated size: 108 pads with zeros
        // up to byte 122, while 52 ends at byte 66 and so keeps only three masks.
        for (std::uint32_t m : s.masks) Put32(b, m);
        b.resize(14 + s.headerSize, 0);
    }
    if (extraMasks) {
        for (std::uint32_t i = 0; i < maskBytes / 4; ++i) Put32(b, s.masks[i]);
    }
    // An entry 0x00RRGGBB written low byte first becomes blue, green, red, zero, the layout of a
    // BMP palette.
    for (std::uint32_t c : s.palette) Put32(b, c);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

/// A TGA file: pixels are the raw bytes of each pixel, row by row, top row first.
struct TgaPlan {
    // Types below 8 are stored plain, and types from 8 on are written as run-length packets.
    std::uint32_t type = 2;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 24;
    std::uint32_t descriptor = 0;  ///< alpha bits, 0x10 right to left, 0x20 top-down
    std::string id;
    // Only goes into the header. The map bytes are written from their first entry regardless.
    std::uint32_t mapFirst = 0;
    std::uint32_t mapEntryBits = 0;
    Bytes map;                 ///< colour-map entries, raw
    // Needs width times height entries. Each entry's bytes are copied unchanged, so its length
    // should match depth.
    std::vector<Bytes> pixels; ///< one entry per pixel
};

// Writes the 18-byte header, the id and the colour map, then reorders the pixels as the descriptor
// asks and stores them plain or in packets.
inline Bytes MakeTga(const TgaPlan& s) {
    // Rounds up to whole bytes, so a 15-bit entry counts as two.
    const std::size_t entryBytes = (s.mapEntryBits + 7) / 8;
    Bytes b;
    // The length has one byte, while the whole id is written below, so an id must stay within 255
    // characters.
    b.push_back(static_cast<std::uint8_t>(s.id.size()));
    b.push_back(s.map.empty() ? 0 : 1);
    b.push_back(static_cast<std::uint8_t>(s.type));
    Put16(b, s.mapFirst);
    // The header wants a count of entries, not bytes. The test on entryBytes avoids dividing by
    // zero when there is no map.
    Put16(b, entryBytes ? static_cast<std::uint32_t>(s.map.size() / entryBytes) : 0);
    b.push_back(static_cast<std::uint8_t>(s.mapEntryBits));
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, s.width);
    Put16(b, s.height);
    b.push_back(static_cast<std::uint8_t>(s.depth));
    b.push_back(static_cast<std::uint8_t>(s.descriptor));
    b.insert(b.end(), s.id.begin(), s.id.end());
    b.insert(b.end(), s.map.begin(), s.map.end());
    // The pixels in file order.
    std::vector<Bytes> stream;
    const bool topDown = (s.descriptor & 0x20) != 0, rightToLeft = (s.descriptor & 0x10) != 0;
    for (std::uint32_t row = 0; row < s.height; ++row) {
        // The plan lists the top row first, so a file without the 0x20 bit takes its rows from the
        // bottom up.
        const std::uint32_t y = topDown ? row : s.height - 1 - row;
        for (std::uint32_t col = 0; col < s.width; ++col) {
            const std::uint32_t x = rightToLeft ? s.width - 1 - col : col;
            stream.push_back(s.pixels[static_cast<std::size_t>(y) * s.width + x]);
        }
    }
    if (s.type < 8) {
        for (const Bytes& p : stream) b.insert(b.end(), p.begin(), p.end());
        return b;
    }
    // Run-length packets: runs of equal pixels, otherwise raw packets.
    std::size_t i = 0;
    // Each pass emits one packet and moves i past the pixels it covers. The stream is treated as
    // one sequence, so a packet may run on from one row into the next.
    while (i < stream.size()) {
        std::size_t run = 1;
        while (i + run < stream.size() && run < 128 && stream[i + run] == stream[i]) ++run;
        if (run > 1) {
            // The high bit marks a run and the other seven hold the length less one. Three equal
            // pixels give 0x82, and the limit of 128 gives 0xFF.
            b.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            b.insert(b.end(), stream[i].begin(), stream[i].end());
            i += run;
            continue;
        }
        std::size_t raw = 1;
        // A raw packet grows until the next pixel would start a run of its own. For A B C C it
        // stops after two pixels and writes 0x01 A B, and the next pass writes 0x81 C.
        while (i + raw < stream.size() && raw < 128 &&
               !(i + raw + 1 < stream.size() && stream[i + raw] == stream[i + raw + 1])) {
            ++raw;
        }
        // The length less one is at most 127, so the high bit stays clear and marks the packet as
        // raw.
        b.push_back(static_cast<std::uint8_t>(raw - 1));
        for (std::size_t k = 0; k < raw; ++k) b.insert(b.end(), stream[i + k].begin(), stream[i + k].end());
        i += raw;
    }
    return b;
}

/// A DDS header of 128 bytes (magic included) followed by data.
struct DdsPlan {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 0;
    std::uint32_t mipCount = 0;  ///< 0: no mip-count flag
    std::uint32_t fourCC = 0;    ///< non-zero: a compressed format
    std::uint32_t bitCount = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};  ///< red, green, blue, alpha (alpha flag set when non-zero)
    std::uint32_t caps2 = 0;
    // Blocks or pixels of all levels, largest level first, appended with no check against the
    // sizes above.
    Bytes data;
};

// The order and number of the fields are fixed: after the magic come 31 words, 124 bytes in all,
// and the data must start at byte 128.
inline Bytes MakeDds(const DdsPlan& s) {
    Bytes b{'D', 'D', 'S', ' '};
    Put32(b, 124);
    // Caps, height, width and pixel format are always marked as present. The mip count and depth
    // fields are always written too, but a reader is told to use them only when they are non-zero.
    Put32(b, 0x1007 | (s.mipCount ? 0x20000 : 0) | (s.depth ? 0x800000 : 0));
    Put32(b, s.height);
    Put32(b, s.width);
    // Pitch or linear size, left at zero. No flag above claims that it is set.
    Put32(b, 0);
    Put32(b, s.depth);
    Put32(b, s.mipCount);
    for (int i = 0; i < 11; ++i) Put32(b, 0);
    Put32(b, 32);
    // A four-character code and plain colour masks exclude each other here: with fourCC set,
    // bitCount and masks are still written but not flagged. Otherwise the alpha flag is added only
    // for a non-zero alpha mask.
    Put32(b, s.fourCC ? 0x4 : (0x40 | (s.masks[3] ? 0x1 : 0)));
    Put32(b, s.fourCC);
    Put32(b, s.bitCount);
    for (std::uint32_t m : s.masks) Put32(b, m);
    Put32(b, 0x1000);
    Put32(b, s.caps2);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    b.insert(b.end(), s.data.begin(), s.data.end());
    return b;
}

/// A DXT colour block: two 565 endpoints and sixteen 2-bit indices (pixel 0 first).
inline Bytes ColourBlock(std::uint32_t c0, std::uint32_t c1, const std::uint32_t (&indices)[16]) {
    Bytes b;
    Put16(b, c0);
    Put16(b, c1);
    std::uint32_t bits = 0;
    // Pixel 0 sits in the lowest two bits, so index 3 at pixel 3 adds 3 << 6, or 0xC0.
    for (int i = 0; i < 16; ++i) bits |= (indices[i] & 3) << (2 * i);
    Put32(b, bits);
    return b;
}

// --- PNG -----------------------------------------------------------------------

struct PngPlan {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    // May be shorter than the palette. Entries without a value here are opaque.
    std::vector<std::uint8_t> paletteAlpha;  ///< tRNS of a palette image
    bool greyTransparent = false;            ///< tRNS of a grey image
    // Has an effect only when greyTransparent is set, so that grey 0 can be a transparent value
    // too.
    std::uint16_t transparentGrey = 0;
    // The length must be an exact multiple of height, since the row size is derived from it. Rows
    // are whole even for an interlaced file, as libpng splits them into passes.
    Bytes rows;  ///< packed rows as the file stores them (before filtering), top first
};

namespace detail {
// libpng hands back the pointer given to png_set_write_fn, which is the output vector.
inline void PngAppend(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Memory needs no flushing, but a function must be given: with a null one libpng would fall back
// to flushing the pointer as a stdio file.
inline void PngFlush(png_structp) {}
// Kept apart from MakePng because libpng reports errors with longjmp. Nothing in this function has
// a destructor that a jump could skip, and the vectors and the png structures stay with the
// caller, which cleans up on both outcomes.
inline bool PngEncode(png_structp png, png_infop info, const PngPlan* s, png_bytepp rows, Bytes* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, PngAppend, PngFlush);
    // The header comes first, because the palette and transparency calls that follow are checked
    // against the colour type.
    png_set_IHDR(png, info, s->width, s->height, s->bitDepth, s->colourType,
                 s->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!s->palette.empty()) png_set_PLTE(png, info, s->palette.data(), static_cast<int>(s->palette.size()));
    if (!s->paletteAlpha.empty()) {
        png_set_tRNS(png, info, s->paletteAlpha.data(), static_cast<int>(s->paletteAlpha.size()), nullptr);
    }
    if (s->greyTransparent) {
        png_color_16 colour{};
        colour.gray = s->transparentGrey;
        // For a grey image libpng reads the single colour, not the alpha list, so the list is null
        // and its length zero.
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}
}  // namespace detail

/// Encodes a PNG (empty on failure).
inline Bytes MakePng(const PngPlan& s) {
    Bytes out;
    const std::size_t rowBytes = s.rows.size() / s.height;
    std::vector<png_bytep> rows(s.height);
    // libpng takes pointers to non-const rows, so it gets a copy and the plan stays untouched.
    Bytes copy = s.rows;
    for (std::uint32_t y = 0; y < s.height; ++y) rows[y] = copy.data() + y * rowBytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const bool ok = detail::PngEncode(png, info, &s, rows.data(), &out);
    png_destroy_write_struct(&png, &info);
    // The signature and some chunks may already have been appended when an error strikes, so the
    // partial file is dropped.
    if (!ok) out.clear();
    return out;
}

// --- JPEG ----------------------------------------------------------------------

/// Encodes a JPEG of 1 (grey), 3 (RGB) or 4 (CMYK) components per pixel.
inline Bytes MakeJpeg(std::uint32_t width, std::uint32_t height, int components, const Bytes& pixels,
                      int quality = 95) {
    jpeg_compress_struct c;
    jpeg_error_mgr error;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    c.err = jpeg_std_error(&error);
    jpeg_create_compress(&c);
    // A null buffer of size zero makes libjpeg allocate and grow the memory itself. It then
    // belongs to this function, hence the free at the end.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults depend on in_color_space, so that is set before, and the quality is set after
    // so that it is not overwritten.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(pixels.data()) + c.next_scanline * width * components;
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    // The buffer pointer and size are final only once jpeg_finish_compress has run.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return out;
}

// --- a device with memory textures -----------------------------------------------

/// A device whose textures and surfaces are memory ones; it counts creations
/// and has a settable maximum texture side. Everything else does nothing.
class MemoryDevice : public platform::GfxDevice {
public:
    std::uint32_t m_nMaxTexture = 2048;
    // Counts successful CreateTexture calls only. Surfaces are not counted.
    int m_nTexturesCreated = 0;
    struct Request {
        std::uint32_t width, height, levels;
        platform::GfxFormat format;
        platform::GfxPool pool;
    };
    // Each CreateTexture call in order, failed ones included, with the arguments as the device
    // received them. Tests read from this what the helpers adjusted beforehand.
    std::vector<Request> m_Requests;

    // The constructor and destructor are private, so a device lives on the heap only and ends
    // through Release, which the tests leave to Ref.
    static MemoryDevice* Create() { return new MemoryDevice(); }

    platform::GfxResult TestCooperativeLevel() override { return platform::GFX_OK; }
    platform::GfxResult Reset(platform::GfxPresentParameters*) override { return platform::GFX_OK; }
    platform::GfxResult SetViewport(const platform::GfxViewport*) override { return platform::GFX_OK; }
    platform::GfxResult GetViewport(platform::GfxViewport*) override { return platform::GFX_OK; }
    platform::GfxResult SetTransform(platform::GfxTransformState, const platform::GfxMatrix*) override {
        return platform::GFX_OK;
    }
    platform::GfxResult GetTransform(platform::GfxTransformState, platform::GfxMatrix*) override {
        return platform::GFX_OK;
    }
    platform::GfxResult Clear(std::uint32_t, const platform::Rect*, std::uint32_t, std::uint32_t, float,
                              std::uint32_t) override {
        return platform::GFX_OK;
    }
    platform::GfxResult BeginScene() override { return platform::GFX_OK; }
    platform::GfxResult EndScene() override { return platform::GFX_OK; }
    platform::GfxResult Present(const platform::Rect*, const platform::Rect*, platform::WindowObject*,
                                const void*) override {
        return platform::GFX_OK;
    }
    platform::GfxResult SetRenderState(platform::GfxRenderState, std::uint32_t) override { return platform::GFX_OK; }
    platform::GfxResult GetRenderState(platform::GfxRenderState, std::uint32_t*) override { return platform::GFX_OK; }
    platform::GfxResult SetTextureStageState(std::uint32_t, platform::GfxTextureStageState, std::uint32_t) override {
        return platform::GFX_OK;
    }
    platform::GfxResult SetSamplerState(std::uint32_t, platform::GfxSamplerState, std::uint32_t) override {
        return platform::GFX_OK;
    }
    platform::GfxResult GetSamplerState(std::uint32_t, platform::GfxSamplerState, std::uint32_t*) override {
        return platform::GFX_OK;
    }
    platform::GfxResult SetTexture(std::uint32_t, platform::GfxTexture*) override { return platform::GFX_OK; }
    platform::GfxResult SetMaterial(const platform::GfxMaterial*) override { return platform::GFX_OK; }
    platform::GfxResult SetFVF(std::uint32_t) override { return platform::GFX_OK; }
    platform::GfxResult SetVertexShader(const void*) override { return platform::GFX_OK; }
    platform::GfxResult CreateVertexDeclaration(const platform::GfxVertexElement*,
                                                platform::GfxVertexDeclaration**) override {
        // Refused without writing the output pointer, unlike the calls above that merely accept
        // and do nothing.
        return platform::GFXERR_NOTAVAILABLE;
    }
    platform::GfxResult SetVertexDeclaration(platform::GfxVertexDeclaration*) override { return platform::GFX_OK; }
    platform::GfxResult DrawPrimitiveUP(platform::GfxPrimitiveType, std::uint32_t, const void*,
                                        std::uint32_t) override {
        return platform::GFX_OK;
    }
    platform::GfxResult CreateVertexBuffer(std::uint32_t, std::uint32_t, std::uint32_t, platform::GfxPool,
                                           platform::GfxVertexBuffer**) override {
        return platform::GFXERR_NOTAVAILABLE;
    }
    platform::GfxResult SetStreamSource(std::uint32_t, platform::GfxVertexBuffer*, std::uint32_t,
                                        std::uint32_t) override {
        return platform::GFX_OK;
    }
    platform::GfxResult DrawPrimitive(platform::GfxPrimitiveType, std::uint32_t, std::uint32_t) override {
        return platform::GFX_OK;
    }
    platform::GfxResult CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                      std::uint32_t usage, platform::GfxFormat format, platform::GfxPool pool,
                                      platform::GfxTexture** texture) override {
        // Recorded before the attempt, so a refused request can still be inspected.
        m_Requests.push_back(Request{width, height, levels, format, pool});
        *texture = platform::GfxCreateMemoryTexture(width, height, levels, usage, format, pool);
        if (!*texture) return platform::GFXERR_INVALIDCALL;
        ++m_nTexturesCreated;
        return platform::GFX_OK;
    }
    platform::GfxResult CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height,
                                                    platform::GfxFormat format, platform::GfxPool pool,
                                                    platform::GfxSurface** surface) override {
        *surface = platform::GfxCreateMemorySurface(width, height, format, pool);
        return *surface ? platform::GFX_OK : platform::GFXERR_INVALIDCALL;
    }
    platform::GfxResult GetBackBufferData(platform::GfxSurface**) override { return platform::GFXERR_NOTAVAILABLE; }
    std::uint32_t MaxTextureSize() override { return m_nMaxTexture; }

private:
    MemoryDevice() = default;
    ~MemoryDevice() override = default;
};

/// Releases a counted object at the end of a scope.
template <class T>
class Ref {
public:
    Ref() = default;
    // Takes over the reference the caller already holds. The count is not raised, so the caller
    // must not release it as well.
    explicit Ref(T* p) : m_lp(p) {}
    ~Ref() {
        if (m_lp) m_lp->Release();
    }
    // A copy would release the same reference twice.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* get() const { return m_lp; }
    T* operator->() const { return m_lp; }
    // For functions that return an object through a pointer. Whatever is held is released first,
    // so one Ref can be filled repeatedly, but pointers taken earlier with get() may then dangle.
    T** out() {
        if (m_lp) m_lp->Release();
        m_lp = nullptr;
        return &m_lp;
    }

private:
    T* m_lp = nullptr;
};

/// Every pixel of a surface as 0xAARRGGBB (row by row).
inline std::vector<std::uint32_t> SurfacePixels(platform::GfxSurface* surface) {
    platform::GfxSurfaceDesc desc;
    surface->GetDesc(&desc);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(desc.width) * desc.height);
    platform::GfxLockedRect locked;
    if (platform::GfxFailed(surface->LockRect(&locked, nullptr, platform::LOCK_READONLY))) return {};
    // Formats without alpha come out opaque, which hides what their unused bits hold.
    platform::GfxConvertToArgb(desc.format, locked.bits, static_cast<std::size_t>(locked.pitch), desc.width,
                               desc.height, out.data());
    surface->UnlockRect();
    return out;
}

/// Every pixel of a texture level.
inline std::vector<std::uint32_t> LevelPixels(platform::GfxTexture* texture, std::uint32_t level) {
    platform::GfxSurface* surface = nullptr;
    // A successful call hands out a reference to the level, which is released below once the
    // pixels are copied.
    if (platform::GfxFailed(texture->GetSurfaceLevel(level, &surface))) return {};
    auto out = SurfacePixels(surface);
    surface->Release();
    return out;
}

}  // namespace gfxtest
