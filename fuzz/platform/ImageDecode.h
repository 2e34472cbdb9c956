// What the image decoder targets share: one decoder run over the input's
// bytes, first for the file's information only, then for its pixels, with
// the two answers checked against each other and every pixel read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/gfx/image/Decoders.h"

namespace bvfuzz {

using ImageDecoder = platform::GfxResult (*)(std::span<const std::uint8_t>, bool, platform::GfxDecodedImage*);

inline void RunDecoder(ImageDecoder decode, const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    platform::GfxDecodedImage info;
    const platform::GfxResult infoResult = decode(bytes, true, &info);
    platform::GfxDecodedImage image;
    if (platform::GfxFailed(decode(bytes, false, &image))) return;
    // A file whose pixels decode has a header that reads, of the same size.
    if (platform::GfxFailed(infoResult) || info.info.width != image.info.width ||
        info.info.height != image.info.height || image.levels.empty()) {
        std::abort();
    }
    std::uint32_t sum = 0;
    for (const platform::GfxArgbImage& level : image.levels) {
        if (level.pixels.size() != static_cast<std::size_t>(level.width) * level.height) std::abort();
        for (const std::uint32_t p : level.pixels) sum += p;
    }
    volatile std::uint32_t keep = sum;
    (void)keep;
}

}  // namespace bvfuzz
