// The glyph list beside the language file ("eng.lang.code") as the program
// loads it after the settings, then every character asked for as the fonts
// and the edit box ask: supported or not, and its glyph index.
#include <cstddef>
#include <cstdint>

#include "engine/graphics/CharSet.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bvfuzz::WriteInput("eng.lang.code", data, size);
    bvfuzz::RunLoader([&] {
        CharSet charSet;
        charSet.Load(u"eng.lang");
        std::int64_t sum = charSet.GetCount();
        // Every character of the list and of the input, both font kinds.
        for (std::size_t i = 0; i + 1 < size; i += 2) {
            const char16_t ch = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
            if (charSet.IsSupported(ch)) sum += charSet.GetIndex(ch, false) + charSet.GetIndex(ch, true);
        }
        static_cast<void>(sum);
    });
    return 0;
}
