// Image files and pixel helpers for the graphics device: the file's kind is
// sniffed from its content (BMP including 8-bit palettes, TGA including
// colour-mapped, PNG through libpng, JPEG through libjpeg, DDS with DXT1,
// DXT3, DXT5 and plain formats), whatever its name ends in. Damaged or
// unsupported files fail with GFXERR_INVALIDDATA, never a crash.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/gfx/Device.h"

namespace platform {

/// Reads an image file's size, format and kind from its header. A palette
/// image reports FMT_P8; a 16-bit BMP or TGA its 16-bit format; 24-bit R8G8B8
/// (X8R8G8B8 for JPEG), 32-bit A8R8G8B8 (X8R8G8B8 without alpha); grey
/// images L8 (A8L8 with alpha); DDS files their format, levels and kind.
GfxResult GfxGetImageInfoFromFile(std::u16string_view path, GfxImageInfo* info);

/// Creates a texture from a file, through device->CreateTexture. width/height
/// 0 or GFX_DEFAULT take the file's size rounded up to powers of two
/// (GFX_DEFAULT_NONPOW2: not rounded); a size given is kept as it is (the
/// devices take any size, and an alpha companion loaded at its image's size
/// must line up with it); every size is held to the device's maximum.
/// mipLevels 0 or GFX_DEFAULT make a full chain; format FMT_UNKNOWN takes the
/// file's format; the format is then mapped as GfxCheckTextureRequirements
/// does (a palette image becomes A8R8G8B8, 24-bit X8R8G8B8). The picture is
/// scaled to the texture with filter (FILTER_NONE copies without scaling,
/// cutting or leaving the rest transparent black); lower levels come from the
/// file when it has them at the same sizes (DDS), else are filtered with
/// mipFilter. colorKey 0 keeps every pixel; another value makes pixels of that
/// ARGB colour transparent black. info receives the file's information.
/// palette is not written (textures are never palette images).
GfxResult GfxCreateTextureFromFileEx(GfxDevice* device, std::u16string_view path, std::uint32_t width,
                                     std::uint32_t height, std::uint32_t mipLevels, std::uint32_t usage,
                                     GfxFormat format, GfxPool pool, std::uint32_t filter, std::uint32_t mipFilter,
                                     std::uint32_t colorKey, GfxImageInfo* info, void* palette,
                                     GfxTexture** texture);

/// Creates an empty texture (transparent black) through the device, adjusting
/// size, levels and format as GfxCheckTextureRequirements does.
GfxResult GfxCreateTexture(GfxDevice* device, std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels,
                           std::uint32_t usage, GfxFormat format, GfxPool pool, GfxTexture** texture);

/// Loads a file (or the part srcRect names) into a surface (or the part
/// destRect names), converting its format and scaling with filter. Both
/// rectangles must lie inside their images (GFXERR_INVALIDCALL otherwise);
/// the surface must have an uncompressed, non-palette format
/// (GFXERR_NOTAVAILABLE otherwise). destPalette is not used. A file found
/// damaged partway fails with GFXERR_INVALIDDATA and may leave the rows
/// decoded before the damage written.
GfxResult GfxLoadSurfaceFromFile(GfxSurface* dest, const void* destPalette, const Rect* destRect,
                                 std::u16string_view path, const Rect* srcRect, std::uint32_t filter,
                                 std::uint32_t colorKey, GfxImageInfo* info);

/// Copies (a part of) one surface into (a part of) another, converting the
/// format and scaling with filter (FILTER_NONE and FILTER_POINT take pixels,
/// the others average or interpolate; nothing outside srcRect is read). A P8
/// source needs srcPalette: 256 entries of red, green, blue and alpha bytes.
/// Rectangles and formats as for GfxLoadSurfaceFromFile.
GfxResult GfxLoadSurfaceFromSurface(GfxSurface* dest, const void* destPalette, const Rect* destRect,
                                    GfxSurface* src, const void* srcPalette, const Rect* srcRect,
                                    std::uint32_t filter, std::uint32_t colorKey);

/// Fills the levels below srcLevel (GFX_DEFAULT: 0) from it with filter, each
/// from the one above.
GfxResult GfxFilterTexture(GfxTexture* texture, const void* palette, std::uint32_t srcLevel, std::uint32_t filter);

/// Adjusts a texture request to what the device accepts: sizes (0 or
/// GFX_DEFAULT: 256) up to powers of two within the maximum, levels (0 or
/// GFX_DEFAULT: the full chain) to the chain's length, the format to the
/// nearest one the device takes: A8R8G8B8, X8R8G8B8, A4R4G4B4, A1R5G5B5,
/// X1R5G5B5 and R5G6B5 stay, R8G8B8 becomes X8R8G8B8, all others A8R8G8B8.
/// Null pointers leave that value alone.
GfxResult GfxCheckTextureRequirements(GfxDevice* device, std::uint32_t* width, std::uint32_t* height,
                                      std::uint32_t* mipLevels, std::uint32_t usage, GfxFormat* format,
                                      GfxPool pool);

/// Writes a surface's pixels as an RGBA PNG file (tests and screenshots),
/// replacing the file atomically.
GfxResult GfxSaveSurfaceToPng(GfxSurface* surface, std::u16string_view path);

/// One pixel of a format, to and from 0xAARRGGBB (uncompressed formats only;
/// P8 reads 0 and is not written). Narrow channels widen and narrow with
/// rounding, keeping 0 and 255 exact; X bits are written as ones and read as
/// alpha 255; 1-bit alpha is set from 128 up; L8 keeps the luminance.
std::uint32_t GfxReadPixel(const void* pixel, GfxFormat format);
void GfxWritePixel(void* pixel, GfxFormat format, std::uint32_t argb);

}  // namespace platform
