// PNG encoding for the generated pictures: 32-bit RGBA images, and 8-bit
// palette images (whose alpha the game takes from a grey companion picture).
// The output is deterministic: no time stamp or other varying chunk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/contentgen/ContentWriter.h"

namespace contentgen {

/// A picture of straight (not premultiplied) RGBA bytes, row by row from the
/// top, four bytes per pixel in the order red, green, blue, alpha.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

/// A palette picture: one palette index per pixel, row by row from the top;
/// the palette holds at most 256 RGB entries (three bytes each).
struct PaletteImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;
    std::vector<std::uint8_t> palette;
};

/// A blank (fully transparent black) RGBA picture of the given size.
RgbaImage MakeRgbaImage(int width, int height);

/// PNG bytes of an RGBA picture (colour type RGBA, 8 bits per channel);
/// empty when the picture is empty or its pixel count does not match its size.
Bytes EncodePng(const RgbaImage& image);

/// Writes encoded picture bytes at the game's content path below root; false,
/// with a message, when they are empty (the picture could not be encoded) or
/// the file cannot be written.
bool WritePicture(const std::string& root, std::string_view gamePath, const Bytes& png);
/// Encodes an RGBA picture and writes it as above.
bool WritePicture(const std::string& root, std::string_view gamePath, const RgbaImage& image);

/// PNG bytes of a palette picture (colour type palette, 8 bits, no
/// transparency chunk); empty when the picture is malformed (size mismatch,
/// empty or oversized palette, an index outside the palette).
Bytes EncodePalettePng(const PaletteImage& image);

/// The palette form of an RGBA picture's colours, alpha dropped. Colours are
/// taken exactly when there are at most 256 of them, else rounded to fewer
/// bits per channel until they fit; palette entries stand in the order their
/// colours first appear. Fully transparent pixels count as black.
PaletteImage ToPaletteImage(const RgbaImage& image);

/// The alpha channel of an RGBA picture as an opaque grey RGBA picture
/// (red = green = blue = alpha), the companion of a palette picture.
RgbaImage AlphaAsGrey(const RgbaImage& image);

}  // namespace contentgen
