// A content text file read in UTF-16 mode, as the language table and the
// glyph list read theirs; the text is walked to its terminator.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/TextFile.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string path = bvfuzz::WriteInput("dan.lang", data, size);
    bvfuzz::RunLoader([&] {
        const std::unique_ptr<char16_t[]> text(ReadTextFile(path.c_str(), false));
        std::size_t length = 0;
        while (text[length] != 0) ++length;
        // At most one character per two bytes.
        if (length > size / 2) __builtin_trap();
    });
    return 0;
}
