// The renderer's image registry: registration by file name, lazy texture
// creation (clamped to the device's maximum), sprite sheets cut into 512 by
// 512 textures, companion-file alpha for palette images, and the 16-bit
// pixel conversions this needs.
#include <algorithm>
#include <cstring>

#include "engine/core/Exception.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/graphics/ImgInfo.h"
#include "platform/gfx/image/Image.h"
#include "platform/system/Text.h"

using namespace platform;

namespace {

constexpr const char16_t* kSource = u"CRenderer";
constexpr int kSplitSize = ImgInfo::kSplitTextureSize;
/// The most frames a sheet is cut into; a sheet of more (tiny frames) is
/// loaded as one texture instead, which its draws take their cells from alike.
constexpr std::int64_t kMaxSplitFrames = 4096;

/// The name up to its first NUL (names are zero-terminated texts).
std::u16string_view NameOf(std::u16string_view file) {
    // A view over a fixed-size field may carry zeros after the text; cutting at the first one
    // makes its length that of the text, which the map lookup, the length check and the comparison
    // in FindImage rely on.
    const std::size_t end = file.find(u'\0');
    return end == std::u16string_view::npos ? file : file.substr(0, end);
}

/// Equality ignoring the case of the letters A to Z only.
bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    // Equal lengths are settled first, so the loop can index both texts with one counter.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t ca = a[i], cb = b[i];
        // Both sides are folded to lower case before comparing. Letters outside A to Z stay as
        // they are, so an accented capital does not match its small form.
        if (ca >= u'A' && ca <= u'Z') ca = static_cast<char16_t>(ca - u'A' + u'a');
        if (cb >= u'A' && cb <= u'Z') cb = static_cast<char16_t>(cb - u'A' + u'a');
        if (ca != cb) return false;
    }
    return true;
}

// Pixels are reached through byte pointers into locked memory, so these four helpers copy bytes
// with memcpy instead of casting the pointer, which keeps them free of alignment and aliasing
// rules.
std::uint32_t ReadU32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
void WriteU32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, sizeof(v)); }
std::uint16_t ReadU16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
void WriteU16(std::uint8_t* p, std::uint16_t v) { std::memcpy(p, &v, sizeof(v)); }

/// The grey of a colour, (R + G + B) / 3.
std::uint32_t Grey(std::uint32_t argb) {
    // The largest sum is 765, so the result stays within 0 to 255 and can be shifted into an alpha
    // byte unmasked. 0x00102030 gives (16 + 32 + 48) / 3 = 32.
    return (((argb >> 16) & 0xFFu) + ((argb >> 8) & 0xFFu) + (argb & 0xFFu)) / 3u;
}

// This list has to match the cases of PackColor16 and UnpackColor16: they return 0 for other
// formats, so a format added only here would have its pixels overwritten with 0 by ApplyAlphaFile.
bool Is16BitAlphaFormat(GfxFormat format) {
    return format == FMT_X1R5G5B5 || format == FMT_A1R5G5B5 || format == FMT_A4R4G4B4 || format == FMT_A8R3G3B2 ||
           format == FMT_X4R4G4B4;
}

}  // namespace

void CRenderer::ThrowCannotLoad(std::u16string_view file) const {
    CWStringHolder* details = FormatString(new CWStringHolder, u"Filename: \"%s\"", file);
    throw new Exception(u"Cannot load image from file. Access denied or file does not exist.", kSource, details,
                        __LINE__, BV_WFILE);
}

int CRenderer::LoadImage(std::u16string_view file, bool loadNow, bool flag, const int* frameSize) {
    file = NameOf(file);
    // 1. A name registered before keeps its index.
    int index = -1;
    // The lookup comes before any file access, so a repeated name costs no read. The loadNow, flag
    // and frameSize of the repeated call are ignored, and the first registration's settings stand.
    if (m_ImageNameMap.Find(file, &index)) return index;

    // A name that does not fit the record's field cannot be registered.
    if (file.size() >= static_cast<std::size_t>(ImgInfo::kFileNameSize)) ThrowCannotLoad(file);

    // 2.
    auto img = std::make_unique<ImgInfo>();
    BV_ASSERT(img != nullptr, "img != NULL");

    // 3. The file's size and format.
    GfxImageInfo info;
    // Reads the file's description without making a texture. A failure throws while the record is
    // still local, so neither the list nor the name map changes.
    if (GfxFailed(GfxGetImageInfoFromFile(file, &info))) ThrowCannotLoad(file);
    BV_ASSERT(info.resourceType == RTYPE_TEXTURE, "ImgFileInfo.ResourceType == D3DRTYPE_TEXTURE");

    // 4. and 5.
    img->nWidth = static_cast<std::int32_t>(info.width);
    // The record's width and height stay those of the file; the size of the texture really created
    // is kept apart in nTexWidth and nTexHeight.
    img->nHeight = static_cast<std::int32_t>(info.height);
    img->bFlag = flag ? 1 : 0;
    img->Format = info.format;
    // Remembered separately because Format is replaced by m_TextureFormat when the texture is
    // made; afterwards this flag alone tells that the file had a palette and may have a companion
    // alpha file.
    img->bPalette = info.format == FMT_P8 ? 1 : 0;
    CopyTruncated(img->szFileName, ImgInfo::kFileNameSize, file);
    if (frameSize) {
        // This is a request only: CreateTexture clears it again when LoadSplitImage declines the
        // sheet.
        img->bSplit = 1;
        img->nFrameWidth = frameSize[0];
        img->nFrameHeight = frameSize[1];
    }

    // 6.
    if (loadNow) CreateTexture(img->szFileName, img.get());

    // 7.
    m_ImageList.push_back(std::move(img));
    // The index is the record's place in the list, so records must not be removed or reordered
    // while indices are in use. The record is appended after CreateTexture, so an image whose
    // immediate load throws is not registered.
    index = static_cast<int>(m_ImageList.size()) - 1;
    m_ImageNameMap.Insert(file, index);
    return index;
}

int CRenderer::FindImage(std::u16string_view file) const {
    file = NameOf(file);
    // Walks the list rather than the name map and returns the lowest matching index.
    for (std::size_t i = 0; i < m_ImageList.size(); ++i) {
        if (EqualsIgnoringAsciiCase(m_ImageList[i]->szFileName, file)) return static_cast<int>(i);
    }
    return -1;
}

ImgInfo* CRenderer::GetImage(int img) {
    BV_ASSERT(img >= 0 && img < static_cast<int>(m_ImageList.size()), "img < (int)m_ImageList.size()");
    ImgInfo* image = m_ImageList[static_cast<std::size_t>(img)].get();
    // For a split sheet the first texture speaks for all of them, since UnloadImage nulls every
    // slot but leaves the list at its length. Both an empty list and a null first slot therefore
    // mean that the sheet must be cut again.
    const bool missing = image->bSplit
                             ? image->m_SplitTextures.empty() || image->m_SplitTextures.front() == nullptr
                             : image->lpTexture == nullptr;
    // The record is filled in place, so the pointer returned below stays the same whether or not a
    // texture had to be made.
    if (missing) CreateTexture(image->szFileName, image);
    return image;
}

const ImgInfo* CRenderer::PeekImage(int img) const {
    BV_ASSERT(img >= 0 && img < static_cast<int>(m_ImageList.size()), "img < (int)m_ImageList.size()");
    return m_ImageList[static_cast<std::size_t>(img)].get();
}

void CRenderer::UnloadImage(int img) {
    // Lets a caller pass on the -1 that FindImage returns for an unknown name.
    if (img < 0) return;
    BV_ASSERT(img < static_cast<int>(m_ImageList.size()), "img < (int)m_ImageList.size()");
    ImgInfo* image = m_ImageList[static_cast<std::size_t>(img)].get();
    SafeRelease(&image->lpTexture);
    // The slots stay in the list as nulls and the frame records stay too; LoadSplitImage clears
    // both before it cuts the sheet again. The hit-test mask is not touched.
    for (GfxTexture*& texture : image->m_SplitTextures) SafeRelease(&texture);
}

void CRenderer::CreateTexture(std::u16string_view file, ImgInfo* img) {
    // A split sheet keeps lpTexture null, so for it this test does not stop a second call, which
    // cuts the sheet anew.
    if (img->lpTexture) return;
    file = NameOf(file);
    // 1. A sprite sheet is cut into frames when it is large enough.
    if (img->bSplit) {
        // A refusal comes before LoadSplitImage changes the record, so loading can go on as for a
        // plain image. Clearing bSplit then makes GetImage look at lpTexture from now on.
        if (LoadSplitImage(file, img)) return;
        img->bSplit = 0;
    }
    BV_ASSERT(m_lpDevice != nullptr && m_lpDevice->GetD3DDevice() != nullptr, "m_lpDevice != NULL");
    // 2. The requested size: the file's, rounded up to powers of two, or the
    // device's maximum for a larger side (the picture is then scaled down).
    const CAdapterInfo& adapter = m_lpDevice->GetAdapterInfo();
    std::uint32_t width = GFX_DEFAULT, height = GFX_DEFAULT;
    std::uint32_t filter = FILTER_NONE;
    // Each side is limited on its own, but one oversized side turns on filtering for the whole
    // load. With a maximum of 2048, a 3000 by 500 image asks for a width of 2048 and leaves the
    // height at the default, which becomes 512.
    if (img->nWidth > adapter.m_nMaxTextureWidth) {
        width = static_cast<std::uint32_t>(adapter.m_nMaxTextureWidth);
        filter = FILTER_DEFAULT;
    }
    if (img->nHeight > adapter.m_nMaxTextureHeight) {
        height = static_cast<std::uint32_t>(adapter.m_nMaxTextureHeight);
        filter = FILTER_DEFAULT;
    }
    // 3.
    if (img->bPalette) img->Format = m_TextureFormat;
    // 4.
    GfxTexture* texture = nullptr;
    // The managed pool lets the texture survive a device reset, so OnLostDevice and OnResetDevice
    // need not handle images.
    const GfxResult result = GfxCreateTextureFromFileEx(
        m_lpDevice->GetD3DDevice(), file, width, height, static_cast<std::uint32_t>(m_nMipLevels), 0, img->Format,
        POOL_MANAGED, filter, FILTER_DEFAULT, 0, nullptr, nullptr, &texture);
    if (GfxFailed(result) || !texture) ThrowCannotLoad(file);
    // 5.
    if (img->bPalette) {
        GfxSurface* level = nullptr;
        // If the surface cannot be had, the image is kept without the companion's alpha rather
        // than refused.
        if (GfxSucceeded(texture->GetSurfaceLevel(0, &level)) && level) ApplyAlphaFile(level, img);
        // GetSurfaceLevel adds a reference, which has to be given back here or the texture could
        // not be freed later.
        SafeRelease(&level);
    }
    // 6.
    GfxSurfaceDesc desc;
    // The size is read back from the texture because it can differ from the file's: a 600 by 300
    // image normally lies in a 1024 by 512 texture.
    texture->GetLevelDesc(0, &desc);
    img->nTexWidth = static_cast<std::int32_t>(desc.width);
    img->nTexHeight = static_cast<std::int32_t>(desc.height);
    img->lpTexture = texture;
}

bool CRenderer::LoadSplitImage(std::u16string_view file, ImgInfo* img) {
    file = NameOf(file);
    const int frameWidth = img->nFrameWidth;
    const int frameHeight = img->nFrameHeight;
    // 1. Frames larger than a texture, empty frames and small sheets are not split.
    if (frameWidth > kSplitSize || frameHeight > kSplitSize) return false;
    if (frameWidth < 1 || frameHeight < 1) return false;
    // One side of 512 or more is enough to split: a 600 by 100 sheet is cut, a 511 by 511 one is
    // not.
    if (img->nWidth < kSplitSize && img->nHeight < kSplitSize) return false;
    // Rounds up so that a partial last column or row counts: 1000 pixels in frames of 300 give
    // (1000 + 299) / 300 = 4 columns. The 64-bit arithmetic keeps the sum and the later product
    // from overflowing.
    const std::int64_t columns = (static_cast<std::int64_t>(img->nWidth) + frameWidth - 1) / frameWidth;
    const std::int64_t rows = (static_cast<std::int64_t>(img->nHeight) + frameHeight - 1) / frameHeight;
    if (columns * rows > kMaxSplitFrames) return false;
    BV_ASSERT(m_lpDevice != nullptr && m_lpDevice->GetD3DDevice() != nullptr, "m_lpDevice != NULL");

    // 2.
    while (!img->m_SplitTextures.empty()) {
        // Textures and frame records are emptied together, since nTexture is an index into the
        // texture list and the placing below continues from the last frame record.
        SafeRelease(&img->m_SplitTextures.back());
        img->m_SplitTextures.pop_back();
    }
    while (!img->m_SplitInfo.empty()) img->m_SplitInfo.pop_back();

    // 3. and 4. The whole sheet in a scratch surface.
    if (img->bPalette) img->Format = m_TextureFormat;
    GfxDevice* device = m_lpDevice->GetD3DDevice();
    GfxSurface* sheet = nullptr;
    // A scratch surface lies in system memory and is not bound by the device's texture limits, so
    // a sheet larger than the largest texture can be held whole.
    device->CreateOffscreenPlainSurface(static_cast<std::uint32_t>(img->nWidth),
                                        static_cast<std::uint32_t>(img->nHeight), img->Format, POOL_SCRATCH, &sheet);
    if (!sheet) {
        CWStringHolder* details = FormatString(new CWStringHolder, u"Filename: \"%s\", Width: %d, Height: %d", file,
                                               img->nWidth, img->nHeight);
        throw new Exception(u"Cannot create surface in memory.", kSource, details, __LINE__, BV_WFILE);
    }
    // 5.
    GfxLoadSurfaceFromFile(sheet, nullptr, nullptr, file, nullptr, FILTER_NONE, 0, nullptr);
    // Done on the whole sheet before cutting, so every frame copied from it already carries its
    // alpha.
    if (img->bPalette) ApplyAlphaFile(sheet, img);

    // 6. Frames row by row, left to right, as many to a texture as have room.
    // A texture's lower levels are filtered once, when it is full.
    Rect source{0, 0, std::min(frameWidth, img->nWidth), std::min(frameHeight, img->nHeight)};
    for (;;) {
        auto split = std::make_unique<SplitInfo>();
        BV_ASSERT(split != nullptr, "lpSplitInfo != NULL");

        bool newTexture = true;
        int left = 0, top = 0;
        if (!img->m_SplitInfo.empty()) {
            const Rect& previous = img->m_SplitInfo.back()->TexRect;
            // A frame must end short of 512 to share a row, and the same holds for rows below.
            // Frames of 100 sit at 0, 100, 200, 300 and 400, five to a row; frames of 128 sit at
            // 0, 128 and 256, because the next would end at exactly 512.
            if (previous.right + frameWidth < kSplitSize) {
                left = previous.right;
                top = previous.top;
                newTexture = false;
            } else if (previous.bottom + frameHeight < kSplitSize) {
                left = 0;
                top = previous.bottom;
                newTexture = false;
            }
        }
        if (newTexture) {
            GfxTexture* texture = nullptr;
            GfxCreateTexture(device, kSplitSize, kSplitSize, static_cast<std::uint32_t>(m_nMipLevels), 0, img->Format,
                             POOL_MANAGED, &texture);
            // A new texture means that the previous one receives no more frames, so its lower
            // levels can be built now.
            if (!img->m_SplitTextures.empty())
                GfxFilterTexture(img->m_SplitTextures.back(), nullptr, 0, FILTER_DEFAULT);
            if (!texture) {
                // The sheet is held by a plain pointer, so it must be released by hand before the
                // exception leaves.
                SafeRelease(&sheet);
                CWStringHolder* details = FormatString(new CWStringHolder, u"Image file: \"%s\"", file);
                throw new Exception(u"Cannot allocate texture for reading specific image file. see parameter.",
                                    kSource, details, __LINE__, BV_WFILE);
            }
            img->m_SplitTextures.push_back(texture);
            left = 0;
            top = 0;
        }
        // This is a full frame even where the source is clipped at the sheet's edge, which keeps
        // the grid regular for the next placement. For such a frame the two rectangles differ in
        // size and the copy scales between them.
        split->TexRect = Rect{left, top, left + frameWidth, top + frameHeight};
        split->nTexture = static_cast<std::int32_t>(img->m_SplitTextures.size()) - 1;
        split->ImgRect = source;
        // The extent covered by whole frames within 512: a frame width of 100 gives 5 * 100 = 500,
        // and one of 300 gives 300.
        split->Info.nWidth = (kSplitSize / frameWidth) * frameWidth;
        split->Info.nHeight = (kSplitSize / frameHeight) * frameHeight;
        split->Info.nTexWidth = kSplitSize;
        split->Info.nTexHeight = kSplitSize;
        split->Info.Format = img->Format;

        // Frames go only into the newest texture, so the last one is the one that nTexture names.
        GfxTexture* texture = img->m_SplitTextures.back();
        GfxSurface* level = nullptr;
        if (GfxSucceeded(texture->GetSurfaceLevel(0, &level)) && level)
            GfxLoadSurfaceFromSurface(level, nullptr, &split->TexRect, sheet, nullptr, &source, FILTER_DEFAULT, 0);
        SafeRelease(&level);
        img->m_SplitInfo.push_back(std::move(split));

        // The next frame's rectangle, clipped at the sheet's edges.
        source.left += frameWidth;
        // A 1000 by 600 sheet with 300 by 300 frames takes lefts 0, 300, 600 and 900; 1200 wraps
        // to the next row, and a top of 600 ends the loop after 8 frames.
        if (source.left >= img->nWidth) {
            source.left = 0;
            source.top += frameHeight;
            if (source.top >= img->nHeight) break;
        }
        // Right and bottom are worked out after the wrap, from the final left and top. In the
        // example the last column runs from 900 to min(1200, 1000) = 1000.
        source.right = std::min(source.left + frameWidth, img->nWidth);
        source.bottom = std::min(source.top + frameHeight, img->nHeight);
    }
    // The loop filters a texture only when a further one is started, so the last is still due.
    GfxFilterTexture(img->m_SplitTextures.back(), nullptr, 0, FILTER_DEFAULT);
    // 7.
    SafeRelease(&sheet);
    return true;
}

SplitInfo* CRenderer::FindSplitInfo(ImgInfo* img, const Rect& source) const {
    // Touching edges count as inside. With 300-pixel frames, a source from 300 to 600 finds the
    // second frame, while one from 250 to 350 crosses a border and yields null. The result belongs
    // to img and is lost when the sheet is cut again.
    for (const auto& split : img->m_SplitInfo) {
        const Rect& r = split->ImgRect;
        if (source.left >= r.left && source.top >= r.top && source.right <= r.right && source.bottom <= r.bottom)
            return split.get();
    }
    return nullptr;
}

void CRenderer::ApplyAlphaFile(GfxSurface* surface, ImgInfo* img) {
    // 1. The companion's name: the image's with "a" appended.
    std::u16string companionName(img->szFileName);
    // The letter goes after the extension: "hero.bmp" looks for "hero.bmpa".
    companionName += u'a';

    // 2.
    GfxSurfaceDesc desc;
    if (GfxFailed(surface->GetDesc(&desc))) return;
    GfxTexture* companion = nullptr;
    // The companion is loaded at the image's size and in the surface's own format, so one pixel
    // layout serves for reading both.
    const GfxResult result = GfxCreateTextureFromFileEx(
        m_lpDevice->GetD3DDevice(), companionName, static_cast<std::uint32_t>(img->nWidth),
        static_cast<std::uint32_t>(img->nHeight), 1, 0, desc.format, POOL_SCRATCH, FILTER_DEFAULT, FILTER_DEFAULT, 0,
        nullptr, nullptr, &companion);
    // A companion is optional: without one the surface keeps the alpha it has.
    if (GfxFailed(result) || !companion) return;

    // 3. The companion's grey becomes the alpha of every pixel inside the image and the surface.
    GfxSurfaceDesc companionDesc;
    companion->GetLevelDesc(0, &companionDesc);
    GfxLockedRect from, to;
    if (GfxSucceeded(companion->LockRect(0, &from, nullptr, LOCK_READONLY))) {
        if (GfxSucceeded(surface->LockRect(&to, nullptr, 0))) {
            // The surface can be smaller than the image when the texture was limited to the
            // device's maximum, or larger when its size was rounded up; the smallest of the three
            // keeps every access inside both locked areas.
            const int width = std::min({img->nWidth, static_cast<int>(desc.width), static_cast<int>(companionDesc.width)});
            const int height =
                std::min({img->nHeight, static_cast<int>(desc.height), static_cast<int>(companionDesc.height)});
            const GfxFormat format = desc.format;
            const auto* src = static_cast<const std::uint8_t*>(from.bits);
            auto* dst = static_cast<std::uint8_t*>(to.bits);
            if (format == FMT_A8R8G8B8 || format == FMT_X8R8G8B8) {
                for (int x = 0; x < width; ++x) {
                    for (int y = 0; y < height; ++y) {
                        // Rows are stepped by each surface's own pitch, since a row may be padded
                        // beyond its pixels and the two paddings may differ.
                        const std::uint32_t grey = Grey(ReadU32(src + y * from.pitch + x * 4));
                        std::uint8_t* pixel = dst + y * to.pitch + x * 4;
                        // Only the top byte changes: pixel 0xFF102030 with a companion pixel
                        // 0x00808080 becomes 0x80102030.
                        WriteU32(pixel, (ReadU32(pixel) & 0x00FFFFFFu) | (grey << 24));
                    }
                }
            } else if (Is16BitAlphaFormat(format)) {
                for (int x = 0; x < width; ++x) {
                    for (int y = 0; y < height; ++y) {
                        const std::uint32_t grey = Grey(UnpackColor16(ReadU16(src + y * from.pitch + x * 2), format));
                        std::uint8_t* pixel = dst + y * to.pitch + x * 2;
                        const std::uint32_t colour = UnpackColor16(ReadU16(pixel), format);
                        // The pixel passes through 8-bit channels, so the target format decides
                        // how much of the grey survives: with one alpha bit only a grey of 255
                        // sets it, with four bits a grey of 128 becomes 7.
                        WriteU16(pixel, PackColor16((colour & 0x00FFFFFFu) | (grey << 24), format));
                    }
                }
            }
            surface->UnlockRect();
        }
        companion->UnlockRect(0);
    }
    // 4.
    SafeRelease(&companion);
}

std::uint16_t CRenderer::PackColor16(std::uint32_t argb, GfxFormat format) {
    const std::uint32_t a = (argb >> 24) & 0xFFu, r = (argb >> 16) & 0xFFu, g = (argb >> 8) & 0xFFu, b = argb & 0xFFu;
    switch (format) {
        case FMT_X1R5G5B5:
        case FMT_A1R5G5B5:
            // Alpha has a single bit, set only for full opacity; 254 already counts as
            // transparent. Colours are scaled to 0 to 31 and truncated: 0xFFFF8000 gives red 31,
            // green 15 and blue 0, packed as 0xFDE0.
            return static_cast<std::uint16_t>(((a == 255u ? 1u : 0u) << 15) | ((r * 31u / 255u) << 10) |
                                              ((g * 31u / 255u) << 5) | (b * 31u / 255u));
        case FMT_A4R4G4B4:
        case FMT_X4R4G4B4:
            // Four bits a channel, truncated: 0x80FF8000 gives 7, 15, 7 and 0, packed as 0x7F70.
            return static_cast<std::uint16_t>(((a * 15u / 255u) << 12) | ((r * 15u / 255u) << 8) |
                                              ((g * 15u / 255u) << 4) | (b * 15u / 255u));
        case FMT_A8R3G3B2:
            // Alpha keeps its full eight bits, while red and green get three and blue two:
            // 0x80FF8000 becomes 0x80EC.
            return static_cast<std::uint16_t>((a << 8) | ((r * 7u / 255u) << 5) | ((g * 7u / 255u) << 2) |
                                              (b * 3u / 255u));
        default: return 0;
    }
}

std::uint32_t CRenderer::UnpackColor16(std::uint16_t pixel, GfxFormat format) {
    const std::uint32_t p = pixel;
    std::uint32_t a = 0, r = 0, g = 0, b = 0;
    switch (format) {
        case FMT_X1R5G5B5:
        case FMT_A1R5G5B5:
            // The top bit is read as alpha for the X format too, in line with PackColor16, which
            // writes it for both.
            a = (p & 0x8000u) ? 255u : 0u;
            // Multiplying before dividing maps 31 to exactly 255; 16 becomes 4080 / 31 = 131.
            r = ((p >> 10) & 0x1Fu) * 255u / 31u;
            g = ((p >> 5) & 0x1Fu) * 255u / 31u;
            b = (p & 0x1Fu) * 255u / 31u;
            break;
        case FMT_A4R4G4B4:
        case FMT_X4R4G4B4:
            // 17 is 255 / 15, so the expansion is exact and PackColor16 gets the same four bits
            // back: 7 becomes 119, and 119 * 15 / 255 is 7.
            a = ((p >> 12) & 0xFu) * 17u;
            r = ((p >> 8) & 0xFu) * 17u;
            g = ((p >> 4) & 0xFu) * 17u;
            b = (p & 0xFu) * 17u;
            break;
        case FMT_A8R3G3B2:
            a = (p >> 8) & 0xFFu;
            r = ((p >> 5) & 0x7u) * 255u / 7u;
            g = ((p >> 2) & 0x7u) * 255u / 7u;
            // Two bits expand exactly with 85 = 255 / 3, giving 0, 85, 170 or 255.
            b = (p & 0x3u) * 85u;
            break;
        default: return 0;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}
