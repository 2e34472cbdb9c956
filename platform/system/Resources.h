// String resources of the executable: each program registers its table at
// start-up, and the engine reads texts from it by number.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

struct StringResource {
    std::uint32_t id;
    const char16_t* text;
};

/// Registers the program's string table (the storage must outlive its use).
void SetStringResources(std::span<const StringResource> table);
/// Copies resource id into buffer (at most capacity - 1 units, terminated).
/// Returns the units copied; 0 (and an empty buffer) when the id is unknown.
int LoadString(std::uint32_t id, char16_t* buffer, int capacity);

}  // namespace platform
