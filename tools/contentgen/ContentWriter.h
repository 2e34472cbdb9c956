// Writing generated content files: each file is written only when its bytes
// change, so an unchanged content set keeps its timestamps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

using Bytes = std::vector<std::uint8_t>;

/// Writes bytes to root/relative (folders created); false on failure.
bool WriteContentFile(const std::string& root, const std::string& relative, const Bytes& bytes);
/// A content path as the game writes it ("Resource\\UI\\x.pic") as a path on
/// disk below the programs' folder (backslashes become slashes).
std::string DiskPath(std::string_view gamePath);
/// UTF-16LE bytes of a UTF-8 text, with a byte-order mark first when asked.
Bytes Utf16LeBytes(std::string_view utf8, bool withBom);
/// Little-endian appenders.
void PutU16(Bytes& out, std::uint16_t v);
void PutU32(Bytes& out, std::uint32_t v);
void PutI32(Bytes& out, std::int32_t v);

}  // namespace contentgen
