// The benchmark fixtures' pictures: a picture with detail and its PNG and
// JPEG files. The JPEG writer is a small baseline one: 8-bit, three
// components without subsampling, one flat quantisation table and Huffman
// tables of fixed code lengths (valid, if not the smallest files).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace benchfixture {

/// Gradients, a checker and noise as 0xAARRGGBB pixels (opaque, rows top to
/// bottom), so the encoders and decoders have work to do.
std::vector<std::uint32_t> TestPicture(int width, int height);

/// Writes 0xAARRGGBB pixels (rows top to bottom) as a PNG file; false on failure.
bool WritePng(const std::u16string& path, int width, int height, const std::vector<std::uint32_t>& argb);

/// Writes 0xAARRGGBB pixels (rows top to bottom, alpha ignored) as a JPEG file; false on failure.
bool WriteJpeg(const std::string& path, int width, int height, const std::vector<std::uint32_t>& argb,
               int quantiser = 6);

}  // namespace benchfixture
