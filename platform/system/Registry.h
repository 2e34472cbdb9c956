// A small file-backed registry in place of the system registry: keys named by
// paths such as "SOFTWARE\BrevanaVendaro" (letter case ignored) under the
// current user, holding typed values (DWORD, string) in the order they were
// first written. Each key is one file below the user's configuration folder
// ("Orvanel/registry/..."); every change rewrites that file atomically.
// The game and the launcher share it.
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
/// key's order of first writing) and writes the key's file.
std::int32_t RegSetValue(KeyHandle key, std::u16string_view name, std::uint32_t type, const void* data,
                         std::uint32_t size);

/// The file a key is stored in (for tests and tools).
std::string RegistryFileFor(std::u16string_view path);

}  // namespace platform
