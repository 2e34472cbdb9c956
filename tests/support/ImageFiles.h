// PNG files written by tests and benchmarks for their own content (no test
// framework needed, so that the benchmarks can use them too).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bvtest {

/// Writes a 32-bit PNG of 0xAARRGGBB pixels (rows top to bottom); false on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& argb);
/// A PNG of one colour.
bool WriteSolidPng(const std::string& path, int width, int height, std::uint32_t argb);

}  // namespace bvtest
