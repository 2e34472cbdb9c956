// PNG encoding for the generated pictures through libpng, into memory.
#include "tools/contentgen/ImageWriter.h"

#include <png.h>

#include <cstddef>
#include <cstdio>
#include <map>

namespace contentgen {
namespace {

// Called by libpng with each piece of the encoded stream. The io pointer is the output vector that
// EncodeRows registered, so the pieces join up there in order.
void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Does nothing because memory needs no flushing. Passing null instead would make libpng fall back
// to its default flush, which treats the io pointer as a FILE.
void FlushNothing(png_structp) {}

// Encodes rows of rowBytes bytes each. The setjmp frame holds no object that
// is created or changed after setjmp, so a libpng error can jump back safely.
bool EncodeRows(int width, int height, int colorType, const std::uint8_t* data, std::size_t rowBytes,
                const std::vector<std::uint8_t>* palette, Bytes& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // The row pointers point into the caller's data without a copy, so that data must outlive the
    // call. The const_cast only suits libpng's parameter type, as writing reads the rows.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(data + static_cast<std::size_t>(y) * rowBytes);
    std::vector<png_color> colors;
    if (palette) {
        for (std::size_t i = 0; i + 2 < palette->size(); i += 3)
            colors.push_back(png_color{(*palette)[i], (*palette)[i + 1], (*palette)[i + 2]});
    }
    // An error in any libpng call below jumps back here. By then out may already hold part of a
    // stream, so callers must drop it when this returns false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendToBytes, FlushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette must be set before png_write_info, which writes the chunks that precede the
    // pixel data.
    if (palette) png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Rounds a channel to the nearest of 2^bits evenly spaced levels, then spreads the level back over
// 0 to 255. With 3 bits, 100 becomes level 3 of 7 and returns as 109, while 0 and 255 keep their
// values. At least 1 bit is needed, or levels would be 0 and the division would fail.
std::uint8_t RoundChannel(std::uint8_t value, int bits) {
    if (bits >= 8) return value;
    const int levels = (1 << bits) - 1;
    const int level = (value * levels + 127) / 255;
    return static_cast<std::uint8_t>((level * 255 + levels / 2) / levels);
}

}  // namespace

RgbaImage MakeRgbaImage(int width, int height) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    return image;
}

Bytes EncodePng(const RgbaImage& image) {
    // EncodeRows computes row addresses from the size alone, so a pixel vector that is too short
    // would be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return {};
    Bytes out;
    if (!EncodeRows(image.width, image.height, PNG_COLOR_TYPE_RGB_ALPHA, image.pixels.data(),
                    static_cast<std::size_t>(image.width) * 4, nullptr, out))
        return {};
    return out;
}

bool WritePicture(const std::string& root, std::string_view gamePath, const Bytes& png) {
    // Empty bytes are how both encoders report failure. The name is printed with an explicit
    // length because a string_view need not end in a null.
    if (png.empty()) {
        std::fprintf(stderr, "cannot encode %.*s\n", static_cast<int>(gamePath.size()), gamePath.data());
        return false;
    }
    return WriteContentFile(root, DiskPath(gamePath), png);
}

bool WritePicture(const std::string& root, std::string_view gamePath, const RgbaImage& image) {
    return WritePicture(root, gamePath, EncodePng(image));
}

Bytes EncodePalettePng(const PaletteImage& image) {
    const std::size_t entries = image.palette.size() / 3;
    // The entry count is rounded down, so the remainder is tested too: 7 palette bytes would
    // otherwise pass as 2 entries.
    if (image.width <= 0 || image.height <= 0 ||
        image.indices.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) ||
        image.palette.size() % 3 != 0 || entries == 0 || entries > 256)
        return {};
    for (std::uint8_t index : image.indices)
        if (index >= entries) return {};
    Bytes out;
    if (!EncodeRows(image.width, image.height, PNG_COLOR_TYPE_PALETTE, image.indices.data(),
                    static_cast<std::size_t>(image.width), &image.palette, out))
        return {};
    return out;
}

PaletteImage ToPaletteImage(const RgbaImage& image) {
    const std::size_t count = image.pixels.size() / 4;
    // Each pass starts again from the original pixels with one bit less per channel. At 7 bits,
    // for example, 100 and 101 both become 100 and share an entry. The last pass leaves two levels
    // per channel, at most 8 colours, so it fits.
    for (int bits = 8; bits >= 1; --bits) {
        PaletteImage result;
        result.width = image.width;
        result.height = image.height;
        result.indices.reserve(count);
        std::map<std::uint32_t, std::uint8_t> known;
        bool fits = true;
        for (std::size_t i = 0; i < count && fits; ++i) {
            const std::uint8_t* p = &image.pixels[i * 4];
            std::uint8_t r = 0, g = 0, b = 0;
            // Colours hidden under zero alpha stay black, so they use up no entries of their own
            // and share the one for opaque black.
            if (p[3] != 0) {
                r = RoundChannel(p[0], bits);
                g = RoundChannel(p[1], bits);
                b = RoundChannel(p[2], bits);
            }
            const std::uint32_t key = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
            auto found = known.find(key);
            if (found == known.end()) {
                // Exactly 256 colours still fit; only a 257th ends this pass.
                if (known.size() == 256) {
                    fits = false;
                    break;
                }
                // The new index is the map's size before insertion, which is also the position of
                // the entry appended to the palette next. The two must grow together, or indices
                // would point at wrong colours.
                found = known.emplace(key, static_cast<std::uint8_t>(known.size())).first;
                result.palette.insert(result.palette.end(), {r, g, b});
            }
            result.indices.push_back(found->second);
        }
        if (fits) return result;
    }
    return {};
}

RgbaImage AlphaAsGrey(const RgbaImage& image) {
    RgbaImage grey = image;
    for (std::size_t i = 0; i + 3 < grey.pixels.size(); i += 4) {
        const std::uint8_t a = image.pixels[i + 3];
        // An alpha of 128 becomes the opaque grey 128, 128, 128, 255.
        grey.pixels[i] = grey.pixels[i + 1] = grey.pixels[i + 2] = a;
        grey.pixels[i + 3] = 255;
    }
    return grey;
}

}  // namespace contentgen
