// A small file-backed registry in place of the system registry: keys named by
// paths such as "SOFTWARE\BrevanaVendaro" (letter case ignored) under the
// current user, holding typed values in the order they were first written.
// Each key is one UTF-8 text file below the user's configuration folder
// ("Orvanel/registry/hkcu/..."), one value a line, that a player may read and
// edit by hand; every change rewrites that file atomically. The game and the
// launcher share it.
//
// The key file, for example:
//
//   ScrWidth=dword:1024
//   GameSpeed=dword:1065353216
//   Language="eng.lang"
//   Blob=hex:01,ff,20
//
// A value line is  name=data . Blanks (spaces, tabs) may stand at the start
// and end of a line, around the '=' and after the ':' of a type word; the
// store writes none. Lines end in LF (a CR before it is dropped); the last
// line may lack its line end. The store writes a file as UTF-8 with LF after
// every line; an empty file is a key without values.
//
// data, by the value's type and size:
//   dword:N           kRegDword of 4 bytes. N is the number in decimal, 0 to
//                     4294967295, without a sign; the store always writes
//                     decimal. When reading, 0x and 1 to 8 hex digits give
//                     the number in hex (a float's bit pattern, say).
//   "text"            kRegString of any even size: its UTF-16 units between
//                     double quotes, in UTF-8. \" and \\ stand for " and \,
//                     \n, \r, \t for LF, CR, tab, and \uXXXX (4 hex digits) for
//                     any one UTF-16 unit. The store writes \uXXXX for the
//                     other controls (U+0000-U+001F, U+007F-U+009F), U+2028,
//                     U+2029, U+FEFF and for a surrogate without its pair, so a
//                     terminating NUL reads "eng.lang\u0000". When reading, \/,
//                     \b and \f (as in JSON) are accepted too, and any other
//                     character stands for itself.
//   hex:bb,bb,...     kRegBinary: each byte as 2 hex digits, separated by
//                     commas (blanks allowed around them); "hex:" is empty.
//   hex(T):bb,...     any other type, a DWORD not of 4 bytes or a string of an
//                     odd size: T is the type number in hex, as .reg files
//                     write it (hex(0) none, hex(7) a multi-string, ...).
// The store writes hex digits in lower case and reads either case, and reads
// the words dword and hex in any letter case.
//
// name: written bare, as it is, when it is not empty, has no '=', '"', '\'
// and nothing the store would escape in a text, does not start with '#', ';'
// or "BVRK" (so that no text file begins like the older form) and neither
// starts nor ends with a blank; any other name is written quoted like a text:
// "a=b"=dword:1, and ""=... for the empty name. A bare name read is all
// before the first '=', less its blanks. Names are looked up ignoring letter
// case; a value keeps the spelling it was first written with. A name may be
// at most 16383 UTF-16 units.
//
// Every other line is skipped when reading and kept, as it stands and in its
// place, when the file is rewritten: a blank line, a comment (first non-blank
// character '#' or ';'), and any line that is not a well-formed value line
// (an unknown type, a missing quote, odd hex digits, bytes that are not
// UTF-8, a name too long). A value line is also kept as it was written until
// its value is set again; new values go at the end. When a name appears on
// two lines, the first counts. A byte-order mark at the start is kept.
//
// The older binary form (a file beginning with the bytes "BVRK") still reads,
// and the next change writes that key as text. A binary file whose sizes do
// not add up, or a file with a NUL byte in it (neither form), is damaged: it
// reads as a key without values and the next change rewrites it whole. Text
// has no sizes to check: a line cut short is malformed (no closing quote, half
// a hex byte, no '='), though a number cut between digits or a byte list cut
// between bytes reads as a shorter one. The store itself never leaves a file
// cut short: it writes a temporary file and renames it over the old one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Result codes, with the system's numbers.
constexpr std::int32_t kRegOk = 0;
constexpr std::int32_t kRegNotFound = 2;
constexpr std::int32_t kRegAccessDenied = 5;
constexpr std::int32_t kRegInvalidParameter = 87;
constexpr std::int32_t kRegMoreData = 234;

// Value types, with the system's numbers.
constexpr std::uint32_t kRegNone = 0;
constexpr std::uint32_t kRegString = 1;  // REG_SZ
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;   // REG_DWORD

/// The largest key file read or written, in bytes. A key holds a few
/// settings; a larger file is not one the store wrote and is refused (queries
/// and sets give kRegAccessDenied and the file stays as it is), and a set that
/// would make the file larger gives kRegInvalidParameter.
constexpr std::uint64_t kRegMaxKeyFileBytes = std::uint64_t{1} << 20;

struct RegistryKeyObject;
using KeyHandle = RegistryKeyObject*;

/// Opens an existing key of the current user. write asks for full access.
/// Key paths are split at '\' and '/'; an empty path, one starting with a
/// separator, or one with an empty, "." or ".." component is kRegInvalidParameter.
std::int32_t RegOpenKey(std::u16string_view path, bool write, KeyHandle& out);
/// Opens a key, creating it (and the keys above it) when missing.
std::int32_t RegCreateKey(std::u16string_view path, KeyHandle& out);
std::int32_t RegCloseKey(KeyHandle key);
/// Removes a key and its values (and the keys below it). Handles opened on the
/// removed keys stay valid to close, but queries and sets through them return
/// kRegNotFound from then on, even if a key of the same name is created again.
std::int32_t RegDeleteKey(std::u16string_view path);

/// Reads a value with the system's size rules: size is the buffer's size in
/// bytes on entry and the value's size on return. A null data pointer asks only
/// for type and size. A buffer too small yields kRegMoreData and leaves data
/// untouched. type may be null.
std::int32_t RegQueryValue(KeyHandle key, std::u16string_view name, std::uint32_t* type, void* data,
                           std::uint32_t* size);
/// Stores size bytes of data as the value name of the given type (kept in the
/// key's order of first writing; any type number) and writes the key's file.
std::int32_t RegSetValue(KeyHandle key, std::u16string_view name, std::uint32_t type, const void* data,
                         std::uint32_t size);

/// The file a key is stored in (for tests and tools).
std::string RegistryFileFor(std::u16string_view path);

}  // namespace platform
