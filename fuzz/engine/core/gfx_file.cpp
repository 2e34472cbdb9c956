// A tagged data file of one type read the way its readers read one: field by
// field until the end, each field asked for as the type its stored tag names
// (and, now and then, as another type, which must be refused), with counts
// checked against the rest of the file before records are read.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/CGFXFileLoader.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

std::int32_t TagAt(const std::uint8_t* data, std::size_t size, std::uint64_t position) {
    if (position + 4 > size) return -1;
    const std::size_t p = static_cast<std::size_t>(position);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(data[p]) | (static_cast<std::uint32_t>(data[p + 1]) << 8) |
                                     (static_cast<std::uint32_t>(data[p + 2]) << 16) |
                                     (static_cast<std::uint32_t>(data[p + 3]) << 24));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string path = bvfuzz::WriteInput("record.dat", data, size);
    bvfuzz::RunLoader([&] {
        CGFXFileLoader loader;
        loader.Open(path.c_str(), "PLYPF", false);
        std::uint64_t sum = 0;
        // Each pass reads one field or throws; a file has at most size / 8 fields.
        for (std::size_t field = 0; loader.BytesLeft() > 0; ++field) {
            if (field > size / 8) __builtin_trap();
            const std::uint64_t position = size - loader.BytesLeft();
            const std::int32_t tag = TagAt(data, size, position);
            if (tag == CGFXFileHandle::kTagString) {
                const std::unique_ptr<char16_t[]> text(loader.ReadString());
                for (std::size_t i = 0; text[i] != 0; ++i) sum += text[i];
            } else if (tag == CGFXFileHandle::kTagFloat) {
                sum += static_cast<std::uint64_t>(loader.ReadFloat() != 0.0f);
            } else if (tag == CGFXFileHandle::kTagInt && field % 4 == 3) {
                // A count of records of two fields each, then the records.
                const std::int32_t count = loader.ReadCount(16);
                for (std::int32_t k = 0; k < count; ++k) {
                    sum += static_cast<std::uint32_t>(loader.ReadInt());
                    delete[] loader.ReadString();
                }
            } else if (field % 7 == 6) {
                delete[] loader.ReadString();  // the wrong type is refused
            } else {
                sum += static_cast<std::uint32_t>(loader.ReadInt());
            }
        }
        static_cast<void>(sum);
    });
    return 0;
}
