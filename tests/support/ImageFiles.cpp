// PNG files for test and benchmark content, through the platform's image saver.
#include "tests/support/ImageFiles.h"

#include <cstddef>
#include <cstring>

#include "platform/gfx/Device.h"
#include "platform/gfx/image/Image.h"
#include "platform/system/Text.h"

namespace bvtest {

// Turns an array of pixels into a PNG by copying it into a scratch memory surface and passing that
// to the platform's saver; the one-colour variant fills an array and takes the same path. Bad
// sizes and arrays of the wrong length are refused before a surface is made.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& argb) {
    if (width <= 0 || height <= 0 ||
        argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    platform::GfxSurface* surface = platform::GfxCreateMemorySurface(
        static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), platform::FMT_A8R8G8B8,
        platform::POOL_SCRATCH);
    if (!surface) return false;
    platform::GfxLockedRect locked;
    bool ok = false;
    if (platform::GfxSucceeded(surface->LockRect(&locked, nullptr, 0))) {
        for (int y = 0; y < height; ++y) {
            // Surface rows are pitch bytes apart, while the array has no gaps, so the copy goes
            // row by row.
            auto* row = static_cast<std::uint8_t*>(locked.bits) + static_cast<std::ptrdiff_t>(y) * locked.pitch;
            std::memcpy(row, &argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                        static_cast<std::size_t>(width) * 4);
        }
        // Unlocked before saving, so the saver can lock the surface itself.
        surface->UnlockRect();
        ok = platform::GfxSucceeded(platform::GfxSaveSurfaceToPng(surface, platform::FromUtf8(path)));
    }
    surface->Release();
    return ok;
}

// A zero size makes an empty array, which WritePng refuses.
bool WriteSolidPng(const std::string& path, int width, int height, std::uint32_t argb) {
    return WritePng(path, width, height,
                    std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), argb));
}

}  // namespace bvtest
