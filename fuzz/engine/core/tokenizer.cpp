// The tokenizer over a text file of any bytes: every token handed out as a
// string, an integer and a float until none is left.
#include <cstddef>
#include <cstdint>

#include "engine/core/Tokenizer.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string path = bvfuzz::WriteInput("Level/input.txt", data, size);
    bvfuzz::RunLoader([&] {
        CTokenizer tokenizer;
        tokenizer.LoadFile(path.c_str());
        int turn = 0;
        while (tokenizer.GetTokensLeft() > 0) {
            switch (turn++ % 3) {
                case 0: tokenizer.NextString(); break;
                case 1: tokenizer.NextInt(); break;
                default: tokenizer.NextFloat(); break;
            }
        }
    });
    return 0;
}
