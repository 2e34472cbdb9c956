// An image file of any bytes (a ".pic" of the game: the kind is sniffed from
// the content) read the way the renderer reads its pictures: the file's
// information, a texture with its mip chain made from it on the recording
// device, the file loaded into a part of a surface and that surface copied,
// scaled, into another, and the mip chain filtered again.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/FuzzSupport.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/image/Image.h"

namespace {

platform::GfxRecordingDevice* Device() {
    static platform::GfxRecordingDevice* device = [] {
        platform::GfxPresentParameters parameters;
        parameters.backBufferWidth = 64;
        parameters.backBufferHeight = 64;
        parameters.backBufferFormat = platform::FMT_X8R8G8B8;
        return new platform::GfxRecordingDevice(parameters);
    }();
    return device;
}

template <class T>
void Release(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string path = bvfuzz::WriteInput("Resource/fuzz.pic", data, size);
    platform::GfxImageInfo info;
    if (platform::GfxFailed(platform::GfxGetImageInfoFromFile(path, &info))) return 0;

    platform::GfxRecordingDevice* device = Device();
    platform::GfxTexture* texture = nullptr;
    platform::GfxCreateTextureFromFileEx(device, path, platform::GFX_DEFAULT, platform::GFX_DEFAULT,
                                         platform::GFX_DEFAULT, 0, platform::FMT_UNKNOWN, platform::POOL_MANAGED,
                                         platform::FILTER_NONE, platform::FILTER_DEFAULT, 0xFF000000u, nullptr,
                                         nullptr, &texture);
    if (texture) platform::GfxFilterTexture(texture, nullptr, 0, platform::FILTER_BOX);
    Release(texture);

    platform::GfxSurface* surface = platform::GfxCreateMemorySurface(40, 30, platform::FMT_A8R8G8B8,
                                                                     platform::POOL_SCRATCH);
    platform::GfxSurface* small = platform::GfxCreateMemorySurface(7, 5, platform::FMT_R5G6B5,
                                                                   platform::POOL_SCRATCH);
    if (surface && small) {
        const platform::Rect part{3, 2, 35, 27};
        platform::GfxLoadSurfaceFromFile(surface, nullptr, &part, path, nullptr, platform::FILTER_LINEAR, 0, nullptr);
        platform::GfxLoadSurfaceFromSurface(small, nullptr, nullptr, surface, nullptr, &part, platform::FILTER_POINT,
                                            0);
    }
    Release(surface);
    Release(small);
    device->ClearCalls();
    return 0;
}
