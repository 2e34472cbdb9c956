// An image file of any bytes loaded as a canvas picture (the launcher's
// skin pictures), then every pixel read back.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/FuzzSupport.h"
#include "platform/canvas/CanvasImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string path = bvfuzz::WriteInput("Console/fuzz.png", data, size);
    platform::CanvasImage image;
    if (!image.Load(path)) return 0;
    std::uint32_t sum = 0;
    for (int y = -1; y <= image.GetHeight(); ++y) {
        for (int x = -1; x <= image.GetWidth(); ++x) sum += image.GetPixel(x, y);
    }
    volatile std::uint32_t keep = sum;
    (void)keep;
    return 0;
}
