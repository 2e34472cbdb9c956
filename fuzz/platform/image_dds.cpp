// The DDS decoder over any bytes: the information of the file, then its
// pixels, as the image helpers take them from a whole file in memory.
#include <cstddef>
#include <cstdint>

#include "fuzz/platform/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bvfuzz::RunDecoder(&platform::GfxDecodeDds, data, size);
    return 0;
}
