// Loads of PNG and JPEG files through each way the loaders put rows into a
// surface or texture (decoded straight into the locked memory, through a
// scratch row and the row converter, gathered and scaled), checked byte for
// byte against the decoded picture written pixel by pixel (or, when scaled,
// copied through GfxLoadSurfaceFromSurface): odd widths, palette, grey and
// 16-bit files, interlacing, alpha or none, colour keys, sub-rectangles and
// every surface format. JPEG rows are exactly libjpeg's own RGB output, and
// damaged files fail and leave nothing locked.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/Memory.h"
#include "platform/gfx/image/Decoders.h"
#include "platform/gfx/image/Image.h"
#include "platform/system/Text.h"
#include "tests/platform/gfx/image/ImageTestFixtures.h"
#include "tests/support/TestSupport.h"

using namespace platform;
using gfxtest::Bytes;
using gfxtest::MemoryDevice;
using gfxtest::Ref;

namespace {

// Builds small PNG and JPEG files in memory, writes them to a temporary folder, loads them through
// the file loaders and compares the result with an expected surface. Sources() makes the files
// once and the tests share them read-only. For a given file, Decoded() supplies the reference
// picture, and WritePixelByPixel() turns it into the expected bytes; scaled cases take
// GfxLoadSurfaceFromSurface as the reference instead. The last test cuts the same files short and
// checks the error code, the surface's lock and the texture pointer.
constexpr std::uint32_t kWidth = 37;  // odd, so rows of 1, 2 and 3 bytes a pixel need padding
constexpr std::uint32_t kHeight = 23;

/// A sample value for (x, y) and channel c with detail in every channel.
std::uint8_t Sample(std::uint32_t x, std::uint32_t y, std::uint32_t c) {
    // Each channel has its own slopes and offset, and the XOR term breaks up the smooth ramps. At
    // (3, 2) channel 0 is 21 + 26 + 0 + 19 = 66 and channel 1 is 27 + 20 + 61 + 19 = 127, so
    // swapped channels or shifted pixels change the bytes.
    return static_cast<std::uint8_t>((x * (7 + 2 * c) + y * (13 - 3 * c) + c * 61 + ((x ^ y) & 5) * 19) & 0xFF);
}

Bytes PngOf(int colourType, int bitDepth, bool interlaced) {
    gfxtest::PngPlan s;
    s.width = kWidth;
    s.height = kHeight;
    s.colourType = colourType;
    s.bitDepth = bitDepth;
    s.interlaced = interlaced;
    // Samples stored for one pixel. A palette pixel is a single index, so it counts as one channel
    // like grey.
    const int channels = colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_PALETTE ? 1
                         : colourType == PNG_COLOR_TYPE_GRAY_ALPHA                                 ? 2
                         : colourType == PNG_COLOR_TYPE_RGB                                        ? 3
                                                                                                   : 4;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < 16; ++i) {
            // Entry i is (16i, 255 - 9i, 5i), so entry 15 is (240, 120, 75). The three parts stay
            // within a byte and run in different directions, which tells the entries and their
            // channels apart.
            s.palette.push_back(png_color{static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                                          static_cast<png_byte>(i * 5)});
        }
        // Alpha is given for the first four entries only. PNG treats palette entries beyond the
        // end of the alpha list as opaque.
        s.paletteAlpha = {0, 128, 255, 40};
    }
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The remainder keeps an index inside the 16 palette entries: the sample 66 at (3,
                // 2) becomes index 2.
                const std::uint8_t v = colourType == PNG_COLOR_TYPE_PALETTE ? Sample(x, y, 0) % 16 : Sample(x, y, c);
                s.rows.push_back(v);
                // A 16-bit PNG sample is stored high byte first, so this appends the low byte. It
                // is the high byte times 7, cut to 8 bits: 66 is followed by 462 - 256 = 206, so
                // the two bytes mostly differ.
                if (bitDepth == 16) s.rows.push_back(static_cast<std::uint8_t>(v * 7));
            }
        }
    }
    return gfxtest::MakePng(s);
}

Bytes JpegOf(int components) {
    Bytes pixels;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            // Samples are interleaved pixel by pixel, with the same values as the PNG channels.
            // One component gives a grey picture.
            for (int c = 0; c < components; ++c) pixels.push_back(Sample(x, y, static_cast<std::uint32_t>(c)));
        }
    }
    return gfxtest::MakeJpeg(kWidth, kHeight, components, pixels, 80);
}

// A complete image file held in memory. The name serves both as the file name on disk and as the
// label in failure messages.
struct Source {
    const char* name;
    Bytes bytes;
};

const std::vector<Source>& Sources() {
    // Built on the first call and kept for the rest of the run, so the encoding is done once
    // however many tests loop over the files.
    static const std::vector<Source> sources = {
        {"rgba.png", PngOf(PNG_COLOR_TYPE_RGB_ALPHA, 8, false)},
        {"rgb.png", PngOf(PNG_COLOR_TYPE_RGB, 8, false)},
        {"palette.png", PngOf(PNG_COLOR_TYPE_PALETTE, 8, false)},
        {"grey.png", PngOf(PNG_COLOR_TYPE_GRAY, 8, false)},
        {"grey-alpha-16.png", PngOf(PNG_COLOR_TYPE_GRAY_ALPHA, 16, false)},
        {"rgba-16-interlaced.png", PngOf(PNG_COLOR_TYPE_RGB_ALPHA, 16, true)},
        {"rgb-interlaced.png", PngOf(PNG_COLOR_TYPE_RGB, 8, true)},
        {"colour.jpg", JpegOf(3)},
        {"grey.jpg", JpegOf(1)},
    };
    return sources;
}

/// The picture as the decoder gives it.
GfxArgbImage Decoded(const Bytes& bytes) {
    GfxDecodedImage image;
    // These checks do not stop the test, because a fatal gtest assertion cannot be used in a
    // function that returns a value. After a failed decode the caller gets an empty picture and
    // has to check its size before reading pixels.
    EXPECT_EQ(GfxDecodeImage(bytes, false, &image), GFX_OK);
    EXPECT_EQ(image.levels.size(), 1u);
    return image.levels.empty() ? GfxArgbImage{} : image.levels.front();
}

/// Every byte of an uncompressed surface, pitch padding included.
Bytes RawBytes(GfxSurface* surface) {
    GfxSurfaceDesc desc;
    surface->GetDesc(&desc);
    GfxLockedRect locked;
    // A failed lock gives an empty array, which does not match the bytes of a surface that could
    // be locked.
    if (GfxFailed(surface->LockRect(&locked, nullptr, LOCK_READONLY))) return {};
    const auto* bits = static_cast<const std::uint8_t*>(locked.bits);
    // Whole rows of pitch bytes are copied, so two surfaces compare equal only if their padding
    // agrees as well. At 37 pixels, rows of 1, 2 and 3 bytes a pixel hold 37, 74 and 111 bytes,
    // none a multiple of 4. The copy is taken before the unlock, while the pointer is still valid.
    Bytes out(bits, bits + static_cast<std::size_t>(locked.pitch) * desc.height);
    surface->UnlockRect();
    return out;
}

/// Fills every byte of a surface with a value the loaders never write by themselves.
void Fill(GfxSurface* surface, std::uint8_t value) {
    GfxSurfaceDesc desc;
    surface->GetDesc(&desc);
    GfxLockedRect locked;
    // A fatal assertion here leaves just this helper; the calling test records the failure and
    // goes on.
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), GFX_OK);
    std::memset(locked.bits, value, static_cast<std::size_t>(locked.pitch) * desc.height);
    surface->UnlockRect();
}

/// Writes the part from of picture, keyed, pixel by pixel into surface at
/// (left, top), cut to the surface's size.
void WritePixelByPixel(GfxSurface* surface, const GfxArgbImage& picture, const Rect& from, std::int32_t left,
                       std::int32_t top, std::uint32_t colourKey) {
    GfxSurfaceDesc desc;
    surface->GetDesc(&desc);
    GfxLockedRect locked;
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), GFX_OK);
    const std::uint32_t bpp = GfxBytesPerPixel(desc.format);
    // Both loops stop at the surface's bottom and right edges. There is no check on the other
    // sides, so left and top must not be negative and the part must lie inside the picture.
    for (std::int32_t y = from.top; y < from.bottom && top + (y - from.top) < static_cast<std::int32_t>(desc.height);
         ++y) {
        for (std::int32_t x = from.left;
             x < from.right && left + (x - from.left) < static_cast<std::int32_t>(desc.width); ++x) {
            std::uint32_t argb = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            // A key of 0 means no key. The whole 32-bit value must match, alpha included, and the
            // test is made on the decoded colour, before the conversion to the surface's format
            // can round it.
            if (colourKey != 0 && argb == colourKey) argb = 0;
            // Rows are a pitch apart, not width times bpp, so the address is built from the two
            // separately.
            auto* p = static_cast<std::uint8_t*>(locked.bits) +
                      static_cast<std::size_t>(top + (y - from.top)) * locked.pitch + (left + (x - from.left)) * bpp;
            GfxWritePixel(p, desc.format, argb);
        }
    }
    surface->UnlockRect();
}

/// The picture in an A8R8G8B8 surface, as a source for GfxLoadSurfaceFromSurface.
GfxSurface* PictureSurface(const GfxArgbImage& picture) {
    // The caller owns the returned surface and has to release it, which the test does by putting
    // it in a Ref. It is null if the surface could not be created.
    GfxSurface* surface = GfxCreateMemorySurface(picture.width, picture.height, FMT_A8R8G8B8, POOL_SCRATCH);
    GfxLockedRect locked;
    if (surface && GfxSucceeded(surface->LockRect(&locked, nullptr, 0))) {
        for (std::uint32_t y = 0; y < picture.height; ++y) {
            // Converted one row at a time, since the picture's rows are packed while the surface's
            // rows are a pitch apart.
            GfxConvertFromArgb(FMT_A8R8G8B8, picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                               picture.width, 1, static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch,
                               static_cast<std::size_t>(locked.pitch));
        }
        surface->UnlockRect();
    }
    return surface;
}

// Gives each test a new temporary folder and a new device, as gtest builds the fixture afresh for
// every TEST_F.
class GfxRowLoads : public testing::Test {
protected:
    bvtest::TempDir m_Dir;
    Ref<MemoryDevice> m_Device{MemoryDevice::Create()};

    // Returns the bare name, not the full path. That works because TempDir makes its folder the
    // current one. Writing the same name again replaces the earlier file.
    std::u16string Write(const std::string& name, const Bytes& bytes) {
        bvtest::WriteBytes(m_Dir.file(name), bytes);
        return FromUtf8(name);
    }
};

/// A colour the picture has at (3, 2), to key out.
std::uint32_t KeyOf(const GfxArgbImage& picture) { return picture.pixels[2 * picture.width + 3]; }

/// libjpeg's own decode of a file to R, G, B bytes (grey repeated), as 0xAARRGGBB.
std::vector<std::uint32_t> LibjpegRgb(const Bytes& bytes) {
    jpeg_decompress_struct d;
    jpeg_error_mgr error;
    // The error handler must be in place before jpeg_create_decompress, which may already report
    // through it. The standard handler ends the process on a fatal error, so this function is for
    // undamaged files.
    d.err = jpeg_std_error(&error);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d, TRUE);
    // Must come after jpeg_read_header, which sets the default output colour space, and before
    // jpeg_start_decompress, which fixes it.
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    // output_width is settled by jpeg_start_decompress, so the row cannot be sized earlier.
    Bytes row(static_cast<std::size_t>(d.output_width) * 3);
    std::vector<std::uint32_t> out;
    // jpeg_read_scanlines advances output_scanline, which is what ends this loop.
    while (d.output_scanline < d.output_height) {
        JSAMPROW p = row.data();
        jpeg_read_scanlines(&d, &p, 1);
        for (std::uint32_t x = 0; x < d.output_width; ++x) {
            // Opaque alpha is added to match the decoder's pixels: the bytes 66, 127, 188 become
            // 0xFF427FBC.
            out.push_back(0xFF000000u | static_cast<std::uint32_t>(row[3 * x]) << 16 |
                          static_cast<std::uint32_t>(row[3 * x + 1]) << 8 | row[3 * x + 2]);
        }
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return out;
}

TEST(GfxRowDecodes, JpegRowsAreLibjpegsOwnRgb) {
    for (const Source& source : Sources()) {
        // A JPEG file begins with the byte 0xFF and a PNG file with 0x89, so this skips the PNG
        // sources.
        if (source.bytes[0] != 0xFF) continue;
        SCOPED_TRACE(source.name);
        EXPECT_EQ(Decoded(source.bytes).pixels, LibjpegRgb(source.bytes));
    }
}

TEST_F(GfxRowLoads, SurfacesHoldWhatThePixelByPixelWriteGives) {
    struct Case {
        const char* what;
        GfxFormat format;
        std::uint32_t width, height;  ///< of the surface, 0: the picture's
        // Left empty, these are passed to the loader as null, which stands for the whole surface
        // or the whole picture.
        std::optional<Rect> to, from;
        std::uint32_t filter;
        // Only a flag, because the key colour is taken from each picture in turn.
        bool keyed;
    };
    // Rectangles are left, top, right, bottom, with right and bottom excluded. So {2, 4, 39, 27}
    // is 37 by 23, exactly the picture's size, and its filter has nothing to scale.
    const Case cases[] = {
        {"straight into A8R8G8B8", FMT_A8R8G8B8, 0, 0, {}, {}, FILTER_NONE, false},
        {"straight into X8R8G8B8", FMT_X8R8G8B8, 0, 0, {}, {}, FILTER_NONE, false},
        {"straight, keyed", FMT_A8R8G8B8, 0, 0, {}, {}, FILTER_NONE, true},
        {"straight into X8R8G8B8, keyed", FMT_X8R8G8B8, 0, 0, {}, {}, FILTER_NONE, true},
        {"straight into a larger surface at an offset", FMT_A8R8G8B8, 48, 32, Rect{5, 3, 48, 32}, {}, FILTER_NONE,
         false},
        {"same size with a filter is not scaled", FMT_X8R8G8B8, 48, 32, Rect{2, 4, 39, 27}, {}, FILTER_LINEAR, true},
        {"rows cut from the top and bottom", FMT_A8R8G8B8, 0, 0, {}, Rect{0, 4, 37, 19}, FILTER_NONE, false},
        {"columns cut: through the converter", FMT_A8R8G8B8, 0, 0, {}, Rect{5, 3, 30, 20}, FILTER_NONE, true},
        {"narrower surface cuts the picture", FMT_X8R8G8B8, 20, 30, {}, {}, FILTER_NONE, false},
        {"R8G8B8", FMT_R8G8B8, 0, 0, {}, {}, FILTER_NONE, false},
        {"R5G6B5", FMT_R5G6B5, 0, 0, {}, {}, FILTER_NONE, false},
        {"A1R5G5B5, keyed", FMT_A1R5G5B5, 0, 0, {}, {}, FILTER_NONE, true},
        {"A4R4G4B4 in parts", FMT_A4R4G4B4, 40, 40, Rect{1, 2, 30, 30}, Rect{3, 1, 33, 22}, FILTER_NONE, true},
        {"X1R5G5B5", FMT_X1R5G5B5, 0, 0, {}, {}, FILTER_NONE, false},
        {"A8R3G3B2", FMT_A8R3G3B2, 0, 0, {}, {}, FILTER_NONE, false},
        {"L8", FMT_L8, 0, 0, {}, {}, FILTER_NONE, false},
        {"A8L8", FMT_A8L8, 0, 0, {}, {}, FILTER_NONE, false},
        {"A8", FMT_A8, 0, 0, {}, {}, FILTER_NONE, false},
        {"scaled up by points", FMT_A8R8G8B8, 64, 64, Rect{0, 0, 64, 50}, {}, FILTER_POINT, false},
        {"scaled down, keyed", FMT_X8R8G8B8, 0, 0, Rect{1, 1, 20, 12}, Rect{2, 2, 35, 21}, FILTER_LINEAR, true},
        {"scaled into R5G6B5", FMT_R5G6B5, 30, 30, {}, {}, FILTER_DEFAULT, false},
    };
    for (const Source& source : Sources()) {
        const std::u16string path = Write(source.name, source.bytes);
        const GfxArgbImage picture = Decoded(source.bytes);
        // Stops here if the decode failed, since KeyOf and the pixel loops below index the picture
        // unchecked.
        ASSERT_EQ(picture.width, kWidth) << source.name;
        Ref<GfxSurface> whole(PictureSurface(picture));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(source.name) + ": " + c.what);
            const std::uint32_t w = c.width ? c.width : kWidth, h = c.height ? c.height : kHeight;
            const std::uint32_t key = c.keyed ? KeyOf(picture) : 0;
            Ref<GfxSurface> loaded(GfxCreateMemorySurface(w, h, c.format, POOL_SCRATCH));
            Ref<GfxSurface> expected(GfxCreateMemorySurface(w, h, c.format, POOL_SCRATCH));
            // Both surfaces start from the same byte. Padding and pixels outside the target then
            // have to keep it, so a loader that clears or overruns them is caught.
            Fill(loaded.get(), 0xA5);
            Fill(expected.get(), 0xA5);
            const Rect* to = c.to ? &*c.to : nullptr;
            const Rect* from = c.from ? &*c.from : nullptr;
            GfxImageInfo info;
            ASSERT_EQ(GfxLoadSurfaceFromFile(loaded.get(), nullptr, to, path, from, c.filter, key, &info), GFX_OK);
            // The info describes the file, so it keeps the picture's width even when the surface
            // or the part is smaller.
            EXPECT_EQ(info.width, kWidth);
            // Without a filter nothing is scaled and the expected pixels can be written directly.
            // With one, the surface loader is the reference, even where the sizes happen to agree.
            if (c.filter == FILTER_NONE) {
                const Rect all{0, 0, static_cast<std::int32_t>(kWidth), static_cast<std::int32_t>(kHeight)};
                const Rect part = from ? *from : all;
                const Rect slot = to ? *to : Rect{0, 0, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
                // Trims the part to the size of the slot. For "A4R4G4B4 in parts" the slot is 29
                // by 28 and the part 30 by 21, so the right edge becomes min(33, 3 + 29) = 32 and
                // the bottom stays min(22, 1 + 28) = 22.
                const Rect cut{part.left, part.top, std::min(part.right, part.left + (slot.right - slot.left)),
                               std::min(part.bottom, part.top + (slot.bottom - slot.top))};
                WritePixelByPixel(expected.get(), picture, cut, slot.left, slot.top, key);
            } else {
                ASSERT_EQ(GfxLoadSurfaceFromSurface(expected.get(), nullptr, to, whole.get(), nullptr, from, c.filter,
                                                    key),
                          GFX_OK);
            }
            EXPECT_EQ(RawBytes(loaded.get()), RawBytes(expected.get()));
        }
    }
}

TEST_F(GfxRowLoads, OneLevelTexturesHoldWhatThePixelByPixelWriteGives) {
    struct Case {
        const char* what;
        GfxFormat format;
        std::uint32_t width, height;
        std::uint32_t filter;
        bool keyed;
    };
    const Case cases[] = {
        {"the file's format, at its size", FMT_UNKNOWN, GFX_DEFAULT_NONPOW2, GFX_DEFAULT_NONPOW2, FILTER_NONE, false},
        {"A8R8G8B8, rounded up: the rest transparent black", FMT_A8R8G8B8, GFX_DEFAULT, GFX_DEFAULT, FILTER_NONE,
         false},
        {"X8R8G8B8, keyed", FMT_X8R8G8B8, GFX_DEFAULT_NONPOW2, GFX_DEFAULT_NONPOW2, FILTER_NONE, true},
        {"A8R8G8B8 smaller than the picture: cut", FMT_A8R8G8B8, 16, 16, FILTER_NONE, true},
        {"R5G6B5", FMT_R5G6B5, GFX_DEFAULT, GFX_DEFAULT, FILTER_NONE, false},
        {"A4R4G4B4, keyed, same size with a filter", FMT_A4R4G4B4, kWidth, kHeight, FILTER_LINEAR, true},
    };
    for (const Source& source : Sources()) {
        const std::u16string path = Write(source.name, source.bytes);
        const GfxArgbImage picture = Decoded(source.bytes);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(source.name) + ": " + c.what);
            const std::uint32_t key = c.keyed ? KeyOf(picture) : 0;
            Ref<GfxTexture> texture;
            ASSERT_EQ(GfxCreateTextureFromFileEx(m_Device.get(), path, c.width, c.height, 1, 0, c.format,
                                                 POOL_MANAGED, c.filter, FILTER_NONE, key, nullptr, nullptr,
                                                 texture.out()),
                      GFX_OK);
            ASSERT_EQ(texture->GetLevelCount(), 1u);
            // Size and format are read back from the texture, because some cases leave them to the
            // loader. The comparison therefore covers the contents, not the size that was chosen.
            GfxSurfaceDesc desc;
            ASSERT_EQ(texture->GetLevelDesc(0, &desc), GFX_OK);
            Ref<GfxSurface> level;
            ASSERT_EQ(texture->GetSurfaceLevel(0, level.out()), GFX_OK);
            // Neither side is filled beforehand here: outside the picture the level must equal a
            // newly created memory surface.
            Ref<GfxSurface> expected(GfxCreateMemorySurface(desc.width, desc.height, desc.format, POOL_SCRATCH));
            const Rect all{0, 0, static_cast<std::int32_t>(kWidth), static_cast<std::int32_t>(kHeight)};
            // The whole picture is offered and the helper cuts it, so a 16 by 16 texture keeps the
            // top left 16 by 16 pixels.
            WritePixelByPixel(expected.get(), picture, all, 0, 0, key);
            EXPECT_EQ(RawBytes(level.get()), RawBytes(expected.get()));
        }
    }
}

TEST_F(GfxRowLoads, DamagedFilesFailAndLeaveNothingLocked) {
    for (const Source& source : Sources()) {
        // A file of 1000 bytes would be cut to 400, 900 and 999. The last cut takes just the final
        // byte, after the picture data, and must be refused all the same.
        for (const std::size_t keep : {source.bytes.size() * 2 / 5, source.bytes.size() * 9 / 10,
                                       source.bytes.size() - 1}) {
            SCOPED_TRACE(std::string(source.name) + " cut to " + std::to_string(keep) + " bytes");
            const std::u16string path = Write(source.name, Bytes(source.bytes.begin(), source.bytes.begin() + keep));
            // One format whose rows are decoded straight into the surface and one that goes
            // through the converter, as both hold a lock when the data runs out.
            for (const GfxFormat format : {FMT_A8R8G8B8, FMT_R5G6B5}) {
                Ref<GfxSurface> surface(GfxCreateMemorySurface(kWidth, kHeight, format, POOL_SCRATCH));
                EXPECT_EQ(GfxLoadSurfaceFromFile(surface.get(), nullptr, nullptr, path, nullptr, FILTER_NONE, 0,
                                                 nullptr),
                          GFXERR_INVALIDDATA);
                GfxLockedRect locked;
                // Locking again shows that the failed load gave back its own lock.
                EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), GFX_OK);
                surface->UnlockRect();
            }
            for (const std::uint32_t levels : {1u, 0u}) {
                // A marker that is never followed. Starting from null would not show whether the
                // failed call had cleared the pointer itself.
                GfxTexture* texture = reinterpret_cast<GfxTexture*>(1);
                EXPECT_EQ(GfxCreateTextureFromFileEx(m_Device.get(), path, GFX_DEFAULT_NONPOW2, GFX_DEFAULT_NONPOW2,
                                                     levels, 0, FMT_UNKNOWN, POOL_MANAGED, FILTER_NONE,
                                                     FILTER_DEFAULT, 0, nullptr, nullptr, &texture),
                          GFXERR_INVALIDDATA);
                EXPECT_EQ(texture, nullptr);
            }
        }
    }
}

}  // namespace
