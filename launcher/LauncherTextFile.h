// The launcher's whole-file text reader: console.ini is UTF-16 little-endian
// text, read whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// The largest file read, in bytes: console.ini holds a few kilobytes.
constexpr std::size_t kMaxLauncherTextBytes = 1024 * 1024;

/// Reads the UTF-16LE file at path (relative to the current directory). A
/// leading byte-order mark (0xFEFF) is dropped; any other first unit is text
/// and is kept. A trailing odd byte is ignored. Nothing (no assertion) when
/// the file cannot be opened or read, or holds more than kMaxLauncherTextBytes.
std::optional<std::u16string> ReadLauncherTextFile(std::u16string_view path);
