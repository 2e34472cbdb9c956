// Loading a CanvasImage through the image helpers into a memory surface.
#include "platform/canvas/CanvasImage.h"


#include "platform/gfx/Device.h"
#include "platform/gfx/Memory.h"
#include "platform/gfx/image/Image.h"

namespace platform {

// Decodes an image file into a scratch surface and copies it to a tightly packed array that
// GetPixel indexes directly. Load empties the old picture first and sets pixels and sizes only
// once the surface is locked, so a failed decode or lock leaves the image null. The surface is
// released on both outcomes.
bool CanvasImage::Load(std::u16string_view path) {
    Destroy();
    GfxImageInfo info;
    // Checking the reported size first keeps empty or oversized pictures from reaching the surface
    // allocation.
    if (GfxFailed(GfxGetImageInfoFromFile(path, &info)) || info.width == 0 || info.height == 0 ||
        info.width > kGfxMaxMemorySide || info.height > kGfxMaxMemorySide) {
        return false;
    }
    GfxSurface* surface = GfxCreateMemorySurface(info.width, info.height, FMT_A8R8G8B8, POOL_SCRATCH);
    if (surface == nullptr) {
        return false;
    }
    bool loaded = false;
    if (GfxSucceeded(GfxLoadSurfaceFromFile(surface, nullptr, nullptr, path, nullptr, FILTER_NONE, 0, nullptr))) {
        GfxLockedRect locked;
        if (GfxSucceeded(surface->LockRect(&locked, nullptr, LOCK_READONLY)) && locked.bits != nullptr) {
            m_Pixels.resize(static_cast<std::size_t>(info.width) * info.height);
            const auto* row = static_cast<const std::uint8_t*>(locked.bits);
            // Surface rows lie pitch bytes apart, which may exceed width * 4, while m_Pixels has
            // no gaps between rows.
            for (std::uint32_t y = 0; y < info.height; ++y, row += locked.pitch) {
                for (std::uint32_t x = 0; x < info.width; ++x) {
                    m_Pixels[static_cast<std::size_t>(y) * info.width + x] = GfxReadPixel(row + x * 4u, FMT_A8R8G8B8);
                }
            }
            surface->UnlockRect();
            m_nWidth = static_cast<int>(info.width);
            m_nHeight = static_cast<int>(info.height);
            loaded = true;
        }
    }
    surface->Release();
    return loaded;
}

void CanvasImage::Destroy() {
    m_Pixels.clear();
    // Clearing alone keeps the capacity; this asks the vector to give the memory back.
    m_Pixels.shrink_to_fit();
    m_nWidth = 0;
    m_nHeight = 0;
}

std::uint32_t CanvasImage::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) {
        return 0;
    }
    return m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) + static_cast<std::size_t>(x)];
}

}  // namespace platform
