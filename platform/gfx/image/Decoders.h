// The image decoders behind Image.h (internal to the platform layer): each
// takes a whole file in memory, checks every size against the data it has,
// and gives the file's information and, unless only that is asked, its
// pixels as 0xAARRGGBB rows, top to bottom: gathered into a GfxDecodedImage,
// or handed row by row to a GfxRowSink (PNG and JPEG decode straight into
// the sink's memory, so a loader can put the rows where they are going).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gfx/Types.h"

namespace platform {

/// The largest side of an image the decoders accept.
constexpr std::uint32_t kGfxMaxImageSide = 16384;
/// The most pixels an image may have (64 MiB of 32-bit pixels; the game's
/// largest pictures are the 1024 by 768 screens).
constexpr std::uint64_t kGfxMaxImagePixels = std::uint64_t{1} << 24;

/// The most bytes an image file may have (96 MiB): room for the largest
/// picture the decoders accept stored uncompressed at 32 bits with all its
/// mip levels (about 86 MiB), and little more.
constexpr std::uint64_t kGfxMaxImageFileBytes = std::uint64_t{96} << 20;

/// Pixels as 0xAARRGGBB, width to a row, rows top to bottom.
struct GfxArgbImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

/// A decoded file: its information and the pixels of its levels (level 0
/// first; only DDS files give more than one; a cube map gives its first face,
/// a volume its first slice).
struct GfxDecodedImage {
    GfxImageInfo info;
    std::vector<GfxArgbImage> levels;
};

/// Takes a picture row by row as it is decoded.
class GfxRowSink {
public:
    /// The file's information, once its header has been checked and before
    /// any row; opaque when the decoder knows every alpha will be 255. An
    /// error stops the decode, which then returns it.
    virtual GfxResult Begin(const GfxImageInfo& info, bool opaque) = 0;
    /// Memory for row y: info.width values of 0xAARRGGBB, held until
    /// RowDone(y). Rows come top to bottom, each once. Must not throw.
    virtual std::uint32_t* Row(std::uint32_t y) = 0;
    /// Row y holds its pixels. Must not throw.
    virtual void RowDone(std::uint32_t y) = 0;

protected:
    ~GfxRowSink() = default;
};

/// A sink that gathers the picture as the only level of a decoded image
/// (allocating it in Begin, which may throw std::bad_alloc).
class GfxImageGatherer final : public GfxRowSink {
public:
    explicit GfxImageGatherer(GfxDecodedImage* out) : m_lpOut(out) {}

    GfxResult Begin(const GfxImageInfo& info, bool) override {
        m_lpOut->info = info;
        m_lpOut->levels.assign(1, GfxArgbImage{info.width, info.height, {}});
        m_lpOut->levels.front().pixels.resize(static_cast<std::size_t>(info.width) * info.height);
        return GFX_OK;
    }
    std::uint32_t* Row(std::uint32_t y) override {
        GfxArgbImage& image = m_lpOut->levels.front();
        return image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    }
    void RowDone(std::uint32_t) override {}

private:
    GfxDecodedImage* m_lpOut;
};

/// A row decoder: reads the header into info and, with a sink, hands it the rows.
using GfxRowDecoder = GfxResult (*)(std::span<const std::uint8_t> data, GfxImageInfo* info, GfxRowSink* sink);

/// A row decoder's whole picture as a decoded image (or only its information);
/// a failed decode leaves no levels.
inline GfxResult GfxDecodeWhole(GfxRowDecoder decode, std::span<const std::uint8_t> data, bool infoOnly,
                                GfxDecodedImage* out) {
    if (infoOnly) {
        out->levels.clear();
        return decode(data, &out->info, nullptr);
    }
    GfxImageGatherer gatherer(out);
    GfxImageInfo info;
    const GfxResult result = decode(data, &info, &gatherer);
    if (GfxFailed(result)) out->levels.clear();
    return result;
}

/// True when a width by height image is within the decoders' limits (both sides non-zero).
bool GfxImageSizeAllowed(std::uint64_t width, std::uint64_t height);

GfxResult GfxDecodeBmp(std::span<const std::uint8_t> data, bool infoOnly, GfxDecodedImage* out);
GfxResult GfxDecodeTga(std::span<const std::uint8_t> data, bool infoOnly, GfxDecodedImage* out);
GfxResult GfxDecodePng(std::span<const std::uint8_t> data, bool infoOnly, GfxDecodedImage* out);
GfxResult GfxDecodeJpeg(std::span<const std::uint8_t> data, bool infoOnly, GfxDecodedImage* out);
GfxResult GfxDecodeDds(std::span<const std::uint8_t> data, bool infoOnly, GfxDecodedImage* out);

/// PNG and JPEG decoded into a sink. On an error after Begin the rows
/// already handed over may hold part of the picture.
GfxResult GfxDecodePngRows(std::span<const std::uint8_t> data, GfxRowSink* sink);
GfxResult GfxDecodeJpegRows(std::span<const std::uint8_t> data, GfxRowSink* sink);

/// Picks the decoder by the data's signature (TGA, which has none, is tried
/// last) and decodes. GFXERR_INVALIDDATA when no decoder accepts the data.
GfxResult GfxDecodeImage(std::span<const std::uint8_t> data, bool infoOnly, GfxDecodedImage* out);

/// Picks the decoder the same way and hands level 0 to sink: PNG and JPEG
/// as they decode, the other kinds decoded whole into *whole first (which
/// then keeps their lower levels; it is left empty for PNG and JPEG).
GfxResult GfxDecodeImageRows(std::span<const std::uint8_t> data, GfxRowSink* sink, GfxDecodedImage* whole);

/// Reads a whole file (case-insensitive path). GFXERR_NOTAVAILABLE when it
/// cannot be opened or read.
GfxResult GfxReadWholeFile(std::u16string_view path, std::vector<std::uint8_t>* bytes);

/// Turns a row decoded as bytes B, G, R, A into 0xAARRGGBB values in the
/// host's byte order, in place (those bytes already are on little-endian hosts).
inline void GfxBgraRowToArgb(std::uint32_t* row, std::uint32_t width) {
    if constexpr (std::endian::native != std::endian::little) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto* b = reinterpret_cast<const std::uint8_t*>(row + x);
            row[x] = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        }
    }
}

/// Little-endian field readers over a byte span; reading past the end gives 0
/// (callers check sizes first).
inline std::uint32_t GfxLe16(std::span<const std::uint8_t> d, std::size_t at) {
    if (at + 2 > d.size()) return 0;
    return static_cast<std::uint32_t>(d[at] | (d[at + 1] << 8));
}
inline std::uint32_t GfxLe32(std::span<const std::uint8_t> d, std::size_t at) {
    if (at + 4 > d.size()) return 0;
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

}  // namespace platform
