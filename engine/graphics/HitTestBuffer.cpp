// The hit-test mask of an image: building it from the image's pixels and
// testing a point against it.
#include "engine/graphics/HitTestBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/graphics/ImgInfo.h"
#include "platform/gfx/image/Image.h"

namespace {

bool Is32Bit(platform::GfxFormat format) {
    return format == platform::FMT_A8R8G8B8 || format == platform::FMT_X8R8G8B8;
}

/// The pixels being read: level 0 of the image's own texture, or a temporary
/// copy of the file in a scratch surface. Unlocks (and releases the copy) when
/// the build ends, also when it throws.
struct PixelSource {
    platform::GfxTexture* texture = nullptr;  ///< not owned
    platform::GfxSurface* copy = nullptr;     ///< owned
    bool locked = false;

    PixelSource() = default;
    PixelSource(const PixelSource&) = delete;
    PixelSource& operator=(const PixelSource&) = delete;
    ~PixelSource() {
        if (locked) {
            if (copy) {
                copy->UnlockRect();
            } else if (texture) {
                texture->UnlockRect(0);
            }
        }
        if (copy) copy->Release();
    }

    bool Lock(platform::GfxLockedRect* out) {
        const platform::GfxResult result = copy ? copy->LockRect(out, nullptr, platform::LOCK_READONLY)
                                                : texture->LockRect(0, out, nullptr, platform::LOCK_READONLY);
        locked = platform::GfxSucceeded(result);
        return locked && out->bits != nullptr;
    }
};

[[noreturn]] void ThrowForFile(const char16_t* description, const std::u16string& file, std::int32_t line) {
    CWStringHolder* parameters = FormatString(new CWStringHolder, u"Texture File: %s", file);
    throw new Exception(description, u"HitTestBuffer", parameters, line, BV_WFILE);
}

}  // namespace

void HitTestBuffer::Create(const ImgInfo* image) {
    m_nWidth = std::max<std::int32_t>(image->nWidth, 0);
    m_nHeight = std::max<std::int32_t>(image->nHeight, 0);
    const std::size_t size = static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight);
    m_lpBuffer.reset(new (std::nothrow) std::uint8_t[size]());
    BV_ASSERT(m_lpBuffer != nullptr, "m_lpBuffer != NULL");
    if (size == 0) return;

    // The name ends at its terminator, and never past its field.
    const char16_t* nameEnd = std::find(image->szFileName, image->szFileName + ImgInfo::kFileNameSize, u'\0');
    const std::u16string fileName(image->szFileName, nameEnd);
    const bool companionAlpha = image->bPalette != 0;

    PixelSource source;
    platform::GfxFormat format = platform::FMT_UNKNOWN;
    std::int32_t sourceWidth = 0;
    std::int32_t sourceHeight = 0;
    if (image->lpTexture) {
        platform::GfxSurfaceDesc desc;
        if (platform::GfxSucceeded(image->lpTexture->GetLevelDesc(0, &desc))) {
            format = desc.format;
            sourceWidth = static_cast<std::int32_t>(desc.width);
            sourceHeight = static_cast<std::int32_t>(desc.height);
        }
    }

    // The image's own texture serves only when it holds the image's pixels at
    // the image's own size. A texture of another size (clamped to the device's
    // maximum, or padded to a power of two), a split sheet, another format or
    // an alpha taken from a companion file is read from a temporary copy of
    // the file at the image's own size instead (a companion of another size is
    // cut or padded with transparent pixels, never scaled).
    if (image->lpTexture && Is32Bit(format) && !companionAlpha && sourceWidth == m_nWidth &&
        sourceHeight == m_nHeight) {
        source.texture = image->lpTexture;
    } else {
        const std::u16string copyFile = companionAlpha ? fileName + u"a" : fileName;
        platform::GfxDevice* device = CSingleton::GetD3DDevice();
        if (platform::GfxFailed(device->CreateOffscreenPlainSurface(static_cast<std::uint32_t>(m_nWidth),
                                                                    static_cast<std::uint32_t>(m_nHeight),
                                                                    platform::FMT_A8R8G8B8, platform::POOL_SCRATCH,
                                                                    &source.copy)) ||
            !source.copy) {
            source.copy = nullptr;
            ThrowForFile(u"Cannot create the surface for hit-test buffering.", copyFile, __LINE__);
        }
        if (platform::GfxFailed(platform::GfxLoadSurfaceFromFile(source.copy, nullptr, nullptr, copyFile, nullptr,
                                                                 platform::FILTER_NONE, 0, nullptr))) {
            ThrowForFile(u"Cannot load the image file for hit-test buffering.", copyFile, __LINE__);
        }
        platform::GfxSurfaceDesc desc;
        format = platform::FMT_UNKNOWN;
        sourceWidth = sourceHeight = 0;
        if (platform::GfxSucceeded(source.copy->GetDesc(&desc))) {
            format = desc.format;
            sourceWidth = static_cast<std::int32_t>(desc.width);
            sourceHeight = static_cast<std::int32_t>(desc.height);
        }
    }

    platform::GfxLockedRect locked;
    if (!source.Lock(&locked)) {
        ThrowForFile(u"Cannot lock the pixels for hit-test buffering.", fileName, __LINE__);
    }

    if (!Is32Bit(format)) ThrowForFile(u"Unsupported texture format for hit-test buffering.", fileName, __LINE__);

    // Only pixels that exist in both the mask and the source are read.
    const std::int32_t readWidth = std::min(m_nWidth, sourceWidth);
    const std::int32_t readHeight = std::min(m_nHeight, sourceHeight);
    const auto* bits = static_cast<const std::uint8_t*>(locked.bits);
    for (std::int32_t x = 0; x < readWidth; ++x) {
        for (std::int32_t y = 0; y < readHeight; ++y) {
            std::uint32_t pixel;
            std::memcpy(&pixel, bits + static_cast<std::ptrdiff_t>(y) * locked.pitch + static_cast<std::ptrdiff_t>(x) * 4,
                        sizeof(pixel));
            std::uint32_t value;
            if (companionAlpha) {
                value = (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
            } else {
                value = pixel >> 24;
            }
            m_lpBuffer[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
                       static_cast<std::size_t>(x)] = value >= kMinOpacity ? static_cast<std::uint8_t>(value) : 0;
        }
    }
}

bool HitTestBuffer::HitTest(std::int32_t x0, std::int32_t y0, std::int32_t px, std::int32_t py,
                            const platform::Rect& source) const {
    const std::int64_t w = std::llabs(static_cast<std::int64_t>(source.right) - source.left);
    const std::int64_t h = std::llabs(static_cast<std::int64_t>(source.bottom) - source.top);
    if (!(x0 < px && px < x0 + w && y0 < py && py < y0 + h)) return false;

    std::int64_t tx = static_cast<std::int64_t>(source.left) + (static_cast<std::int64_t>(px) - x0);
    std::int64_t ty = static_cast<std::int64_t>(source.top) + (static_cast<std::int64_t>(py) - y0);
    tx = std::min<std::int64_t>(std::max<std::int64_t>(tx, 0), m_nWidth - 1);
    ty = std::min<std::int64_t>(std::max<std::int64_t>(ty, 0), m_nHeight - 1);

    BV_ASSERT(m_lpBuffer != nullptr, "m_lpBuffer != NULL");
    if (m_nWidth <= 0 || m_nHeight <= 0) return false;
    return m_lpBuffer[static_cast<std::size_t>(ty) * static_cast<std::size_t>(m_nWidth) +
                      static_cast<std::size_t>(tx)] != 0;
}
