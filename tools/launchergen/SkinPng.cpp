// PNG encoding of the skin's pictures through libpng, into memory.
#include "tools/launchergen/SkinPng.h"

#include <png.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace launchergen {
namespace {

// Packs an image's RGBA bytes into rows and encodes them as a PNG held in memory. EncodeSkinPng
// checks the image, chooses three or four channels and creates the libpng structs, which RunPng
// then uses to write header, rows and end in that order. Output arrives piece by piece in
// AppendPng, which extends the caller's vector.
void AppendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushPng(png_structp) {}

/// What one PNG encoding writes.
struct PngJob {
    const std::uint8_t* rows;
    std::uint32_t width;
    std::uint32_t height;
    int channels;
    Bytes* out;
};

/// Runs libpng on a prepared job; false when libpng reports an error.
bool RunPng(png_structp png, png_infop info, const PngJob& job) {
    // A libpng error jumps back here, so no object with a destructor may be created in this
    // function after this point.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, job.out, &AppendPng, &FlushPng);
    png_set_IHDR(png, info, job.width, job.height, 8, job.channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < job.height; ++y) {
        png_write_row(png, job.rows + static_cast<std::size_t>(y) * job.width * job.channels);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

Bytes EncodeSkinPng(const draw::Image& image) {
    const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    // This check keeps the pixel indexing below in range; an empty picture is refused as well.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != count * 4) {
        throw std::runtime_error("a skin picture's pixels do not match its size");
    }
    bool opaque = true;
    // Visits the alpha bytes (3, 7, 11 and so on) and stops at the first that is not 255.
    for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
    const int channels = opaque ? 3 : 4;
    std::vector<std::uint8_t> rows(count * static_cast<std::size_t>(channels));
    for (std::size_t i = 0, o = 0; i < count; ++i) {
        // With three channels the alpha byte is left behind: two opaque pixels shrink from 8 bytes
        // to 6.
        std::copy_n(&image.rgba[i * 4], channels, &rows[o]);
        o += static_cast<std::size_t>(channels);
    }
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    const PngJob job{rows.data(), static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height),
                     channels, &out};
    const bool written = png != nullptr && info != nullptr && RunPng(png, info, job);
    // Frees the structs on success and failure alike, before a possible throw.
    png_destroy_write_struct(&png, &info);
    if (!written) {
        throw std::runtime_error("libpng failed to encode a picture");
    }
    return out;
}

}  // namespace launchergen
