// The language file as the program reads it at start-up: the UTF-16 string
// table, then every entry looked up by its number and its text walked.
#include <cstddef>
#include <cstdint>

#include "engine/core/StringTable.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string path = bvfuzz::WriteInput("eng.lang", data, size);
    bvfuzz::RunLoader([&] {
        StringTable table;
        table.Load(path.c_str());
        // Numbers the menus ask for, and a few no file holds.
        std::size_t units = 0;
        const auto walk = [&](std::int32_t number) {
            for (const char16_t* text = table.GetString(number); *text != 0; ++text) ++units;
        };
        for (std::int32_t number = -2; number < 64; ++number) walk(number);
        for (const std::int32_t number : {900, 902, INT32_MIN, INT32_MAX}) walk(number);
        static_cast<void>(units);
    });
    return 0;
}
