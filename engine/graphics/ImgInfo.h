// The image registry's records: ImgInfo, one per registered image file, and
// SplitInfo, one per frame of a sprite sheet cut into 512 by 512 textures.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/system/Geometry.h"

class HitTestBuffer;
struct SplitInfo;

/// One registered image: its size in the file, its texture (or the frame
/// textures of a split sheet) and the flags the drawing reads. Owned by the
/// renderer's image list; the index in that list names the image.
struct ImgInfo {
    /// The capacity of szFileName, terminator included (names are at most 259 units).
    static constexpr int kFileNameSize = 260;
    /// The side of the textures a split sheet is cut into.
    static constexpr int kSplitTextureSize = 512;

    /// All fields zero, null or empty.
    ImgInfo();
    /// Releases the texture, deletes the hit-test mask, releases the frame
    /// textures (last first) and deletes the frame records (last first).
    ~ImgInfo();
    ImgInfo(const ImgInfo&) = delete;
    ImgInfo& operator=(const ImgInfo&) = delete;

    platform::GfxTexture* lpTexture;  ///< null while not loaded; always null for a split sheet
    std::int32_t nWidth;              ///< width of the image as stored in the file
    std::int32_t nHeight;             ///< height of the image as stored in the file
    char16_t szFileName[kFileNameSize];  ///< the registered file name, zero-terminated
    std::int32_t nTexWidth;           ///< width of the texture actually created
    std::int32_t nTexHeight;          ///< height of the texture actually created
    std::uint8_t bMirrorX;            ///< draw mirrored horizontally (set by the sprite code around a draw)
    std::uint8_t bMirrorY;            ///< draw mirrored vertically
    std::uint8_t bFlag;               ///< LoadImage's third argument (nothing reads it)
    std::uint8_t bSplit;              ///< a sprite sheet registered with a frame size
    std::uint8_t bPalette;            ///< the file's format is the 8-bit palette format
    std::int32_t nFrameWidth;         ///< frame size of a sheet registered with one
    std::int32_t nFrameHeight;
    platform::GfxFormat Format;       ///< the file's format; the renderer's palette texture format for palette images
    std::unique_ptr<HitTestBuffer> lpHitTestBuffer;  ///< the alpha mask, built on demand by the hit test
    std::vector<platform::GfxTexture*> m_SplitTextures;   ///< frame textures of a split sheet (512 by 512 each)
    std::vector<std::unique_ptr<SplitInfo>> m_SplitInfo;  ///< frame records, in the order the frames were placed
};

/// One frame of a split sheet: where it lies in its texture and in the image,
/// and a record describing its texture for drawing.
struct SplitInfo {
    SplitInfo();
    ~SplitInfo();
    SplitInfo(const SplitInfo&) = delete;
    SplitInfo& operator=(const SplitInfo&) = delete;

    std::int32_t nTexture;      ///< index of its texture in the image's frame-texture list
    platform::Rect TexRect;     ///< its rectangle inside that texture
    platform::Rect ImgRect;     ///< its rectangle inside the whole image
    /// Describes the frame's texture: width (512 / frame width) x frame width,
    /// height likewise, texture size 512 by 512, its own texture pointer null.
    ImgInfo Info;
};
