// A registry key's file in the text form, as a player may have edited it:
// every value read, one set, and the others read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/platform/registry_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bvfuzz::WalkKeyFile(data, size, bvfuzz::CandidateNames(text));
    return 0;
}
