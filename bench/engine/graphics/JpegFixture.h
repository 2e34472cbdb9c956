// A small baseline JPEG writer for benchmark fixtures: 8-bit, three
// components without subsampling, one flat quantisation table and Huffman
// tables of fixed code lengths (valid, if not the smallest files).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace benchfixture {

/// Writes 0xAARRGGBB pixels (rows top to bottom, alpha ignored) as a JPEG file; false on failure.
bool WriteJpeg(const std::string& path, int width, int height, const std::vector<std::uint32_t>& argb,
               int quantiser = 6);

}  // namespace benchfixture
