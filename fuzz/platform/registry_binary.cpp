// A registry key's file in the older binary form (the input after the
// "BVRK" magic, which is always written): every value read, one set (which
// rewrites the key as text), and the others read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/platform/registry_walk.h"

namespace {

/// The names the binary layout holds, as far as it goes: a count, then for
/// each value a name length, the name in UTF-16LE, a type, a size and data.
std::vector<std::u16string> BinaryNames(const std::uint8_t* data, std::size_t size) {
    std::vector<std::u16string> names = bvfuzz::CandidateNames({});
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(data[at]) | (static_cast<std::uint32_t>(data[at + 1]) << 8) |
               (static_cast<std::uint32_t>(data[at + 2]) << 16) | (static_cast<std::uint32_t>(data[at + 3]) << 24);
    };
    std::size_t p = 4;  // after the count
    while (names.size() < 36 && p + 4 <= size) {
        const std::uint64_t units = u32(p);
        p += 4;
        if (units * 2 > size - p) break;
        std::u16string name;
        for (std::size_t u = 0; u < units; ++u) name += static_cast<char16_t>(data[p + 2 * u] | (data[p + 2 * u + 1] << 8));
        names.push_back(name);
        p += static_cast<std::size_t>(units) * 2;
        if (p + 8 > size) break;
        const std::uint64_t bytes = u32(p + 4);
        p += 8;
        if (bytes > size - p) break;
        p += static_cast<std::size_t>(bytes);
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file = {'B', 'V', 'R', 'K'};
    file.insert(file.end(), data, data + size);
    bvfuzz::WalkKeyFile(file.data(), file.size(), BinaryNames(data, size));
    return 0;
}
