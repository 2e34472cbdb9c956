// "keys.dat" as the game reads it at start-up: the eleven key bindings, each
// then asked for and used as a key code.
#include <cstddef>
#include <cstdint>

#include "engine/core/Input.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bvfuzz::WriteInput("keys.dat", data, size);
    bvfuzz::RunLoader([&] {
        Input input;
        input.LoadKeys();
        for (int i = 0; i < Input::kBindingCount; ++i) {
            const int code = input.GetBinding(i);
            input.KeyDown(code);
            static_cast<void>(input.IsKeyDown(code));
            input.KeyUp(code);
        }
    });
    return 0;
}
