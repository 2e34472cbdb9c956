// Writing the generated files: a file is rewritten only when its bytes change,
// so an unchanged build keeps the files' times.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace launchergen {

using Bytes = std::vector<std::uint8_t>;

/// Writes bytes to root/relative ('/' separated; folders created) unless the
/// file already holds exactly these bytes. Throws std::runtime_error on failure.
void WriteIfChanged(const std::string& root, const std::string& relative, const Bytes& bytes);
/// The UTF-16LE bytes of a UTF-8 text, optionally after a byte-order mark.
Bytes Utf16LeBytes(std::string_view utf8, bool withBom);
/// The bytes of a UTF-8 text as they stand.
Bytes Utf8Bytes(std::string_view utf8);

}  // namespace launchergen
