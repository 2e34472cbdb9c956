// Whole-file text reading: a content text file (UTF-16 or ANSI) read into one
// new wide-character array.
#pragma once

#include <cstdint>

/// The largest text file read, in bytes. The language tables, glyph lists,
/// sprite tables and token files are some KiB; 4 MiB leaves ample room and
/// keeps a damaged or foreign file from filling memory.
constexpr std::uint64_t kMaxTextFileBytes = std::uint64_t{4} << 20;

/// Reads the file at path (relative to the current directory, which is the
/// program folder) into a new[] array of wide characters, terminated by 0; the
/// caller frees it with delete[].
///
/// ansiMode true: the bytes are Windows-1252 text, converted one character per
/// byte up to the first zero byte. ansiMode false: the file is UTF-16LE; a
/// leading byte-order mark (0xFEFF) is dropped, any other first unit is kept,
/// and a trailing odd byte is ignored. An empty file (or, in UTF-16 mode, a
/// file of a single byte) reads as an empty text.
///
/// Throws an Exception (failed assertion "f != NULL") when the file cannot be
/// opened, "Text file is larger than a text file can be" when it holds more
/// than kMaxTextFileBytes, and "raw != NULL" or "buffer != NULL" when memory
/// runs out.
char16_t* ReadTextFile(const char16_t* path, bool ansiMode);
