// A content text file read in ANSI (Windows-1252) mode, as the tokenizer,
// the sprite tables and the shop templates read theirs; the text is walked
// to its terminator.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/TextFile.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string path = bvfuzz::WriteInput("Template/input.tpl", data, size);
    bvfuzz::RunLoader([&] {
        const std::unique_ptr<char16_t[]> text(ReadTextFile(path.c_str(), true));
        std::size_t length = 0;
        while (text[length] != 0) ++length;
        // One character per byte, up to the first zero byte.
        if (length > size) __builtin_trap();
    });
    return 0;
}
