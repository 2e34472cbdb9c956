// PNG through libpng: the decoder (palettes with tRNS transparency, grey,
// 16-bit channels, interlaced images; all expanded by libpng's transforms to
// 8-bit B, G, R, A bytes, which a non-interlaced image writes straight into
// the sink's rows) and GfxSaveSurfaceToPng. libpng reports errors by long jumps:
// the functions that arm setjmp hold only plain data, and every container
// lives in their callers, so no destructor is ever jumped over.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "platform/gfx/Memory.h"
#include "platform/gfx/image/Decoders.h"
#include "platform/gfx/image/Image.h"
#include "platform/system/Files.h"

namespace platform {

namespace {

/// The most raw bytes one byte of deflate data can give.
constexpr std::uint64_t kMaxDeflateRatio = 1100;

// A read cursor over the caller's bytes, which it doesn't own. pos never passes size, so size -
// pos can't wrap below zero.
struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with what is left avoids the overflow that pos + count could have. png_error
    // doesn't return, so a short source never reaches the copy.
    if (count > src->size - src->pos) png_error(png, "truncated");
    std::memcpy(out, src->data + src->pos, count);
    src->pos += count;
}

// Jumps to the setjmp armed last on this png, where it shows up as a return value of 1 and makes
// the armed function return false.
[[noreturn]] void RaiseError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

/// The state of one decode, shared by the two jump-protected steps.
struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource source{};
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    int interlace = 0;
    bool transparency = false;
    GfxRowSink* sink = nullptr;
    png_bytepp rows = nullptr;  ///< every row of the picture, for interlaced images; else null
};

bool ReadHeader(PngJob* job) {
    if (setjmp(png_jmpbuf(job->png))) return false;
    png_set_read_fn(job->png, &job->source, ReadFromMemory);
    // Has to precede png_read_info, which then raises an error for a header wider or taller than
    // the limit.
    png_set_user_limits(job->png, kGfxMaxImageSide, kGfxMaxImageSide);
    png_read_info(job->png, job->info);
    png_get_IHDR(job->png, job->info, &job->width, &job->height, &job->bitDepth, &job->colourType, &job->interlace,
                 nullptr, nullptr);
    // tRNS comes before the image data, and png_read_info reads up to that data, so its presence
    // is already settled here.
    job->transparency = png_get_valid(job->png, job->info, PNG_INFO_tRNS) != 0;
    return true;
}

/// Decodes to bytes B, G, R, A: a non-interlaced image row by row into the
/// sink, an interlaced one (whose passes revisit every row) into job->rows.
bool ReadRows(PngJob* job) {
    // Armed anew because the frame that ReadHeader armed has returned, and a jump into it would be
    // undefined.
    if (setjmp(png_jmpbuf(job->png))) return false;
    png_structp png = job->png;
    if (job->colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    // Low-depth grey is scaled to the full range as well as unpacked: a 2-bit sample of 2 becomes
    // 170.
    if ((job->colourType & PNG_COLOR_MASK_COLOR) == 0 && job->bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (job->transparency) png_set_tRNS_to_alpha(png);
    // Scales with rounding instead of dropping the low byte: 0x00FF becomes 1, not 0.
    if (job->bitDepth == 16) png_set_scale_16(png);
    if ((job->colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // Adds an opaque fourth byte to pixels that still have no alpha; those with an alpha channel
    // or expanded tRNS keep their own.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow the transform requests, so that the row size checked next is that of the
    // transformed pixels.
    png_read_update_info(png, job->info);
    // Rows are handed over as arrays of width 32-bit words, so any other size could overrun them:
    // a width of 100 must give exactly 400 bytes.
    if (png_get_rowbytes(png, job->info) != static_cast<png_size_t>(job->width) * 4) png_error(png, "layout");
    if (job->rows) {
        png_read_image(png, job->rows);
    } else {
        for (png_uint_32 y = 0; y < job->height; ++y) {
            std::uint32_t* row = job->sink->Row(y);
            png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
            GfxBgraRowToArgb(row, job->width);
            job->sink->RowDone(y);
        }
    }
    // Reads on to the end chunk, so a file cut off after its pixels still fails. A sink may
    // therefore have received all rows of a decode that reports an error.
    png_read_end(png, nullptr);
    return true;
}

struct PngSink {
    FileHandle file;
};

void WriteToFile(png_structp png, png_bytep data, png_size_t count) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (WriteFile(sink->file, data, count) != count) png_error(png, "write");
}

// libpng replaces a null flush callback with its own, which treats the io pointer as a FILE*; this
// empty one keeps it away from the PngSink.
void FlushNothing(png_structp) {}

bool WriteRows(png_structp png, png_infop info, PngSink* sink, std::uint32_t width, std::uint32_t height,
               png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, sink, WriteToFile, FlushNothing);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

namespace {

/// Reads the header into *info and, with a sink, decodes the rows into it.
GfxResult DecodePng(std::span<const std::uint8_t> d, GfxImageInfo* info, GfxRowSink* sink) {
    // The size test comes first because png_sig_cmp reads eight bytes. The source still starts at
    // 0, as libpng reads the signature again.
    if (d.size() < 8 || png_sig_cmp(d.data(), 0, 8) != 0) return GFXERR_INVALIDDATA;
    PngJob job;
    job.source = PngSource{d.data(), d.size(), 0};
    job.sink = sink;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, RaiseError, IgnoreWarning);
    if (!job.png) return GFXERR_OUTOFMEMORY;
    job.info = png_create_info_struct(job.png);
    if (!job.info) {
        png_destroy_read_struct(&job.png, nullptr, nullptr);
        return GFXERR_OUTOFMEMORY;
    }
    GfxResult result = GFX_OK;
    // Both vectors must outlive the libpng structs: job.rows points into them until the copy at
    // the end.
    std::vector<std::uint32_t> interlaced;
    std::vector<png_bytep> rows;
    if (!ReadHeader(&job) || !GfxImageSizeAllowed(job.width, job.height)) {
        result = GFXERR_INVALIDDATA;
    } else {
        // Samples per pixel as stored in the file, before any transform; a palette pixel is a
        // single index.
        const int channels = job.colourType == PNG_COLOR_TYPE_PALETTE || job.colourType == PNG_COLOR_TYPE_GRAY ? 1
                             : job.colourType == PNG_COLOR_TYPE_GRAY_ALPHA                                  ? 2
                             : job.colourType == PNG_COLOR_TYPE_RGB                                         ? 3
                                                                                                            : 4;
        // Each row is one filter byte plus its pixels rounded up to whole bytes: 10 pixels of
        // 1-bit grey take 1 + 2 = 3 bytes, so 20 rows take 60.
        const std::uint64_t rawBytes =
            static_cast<std::uint64_t>(job.height) *
            (1 + (static_cast<std::uint64_t>(job.width) * static_cast<std::uint64_t>(channels * job.bitDepth) + 7) / 8);
        // Refuses a picture its data can't fill before any pixel memory is requested. A 100-byte
        // file may claim 110000 raw bytes; 200 x 200 in 8-bit RGB needs 200 * 601 = 120200 and is
        // rejected.
        if (rawBytes > static_cast<std::uint64_t>(d.size()) * kMaxDeflateRatio) result = GFXERR_INVALIDDATA;
    }
    if (GfxSucceeded(result)) {
        *info = GfxImageInfo{};
        info->width = job.width;
        info->height = job.height;
        info->imageFileFormat = IFF_PNG;
        switch (job.colourType) {
            case PNG_COLOR_TYPE_PALETTE:
                info->format = FMT_P8;
                break;
            case PNG_COLOR_TYPE_GRAY:
                // The format describes the file, not the decoded pixels; a tRNS chunk counts as
                // alpha here.
                info->format = job.transparency ? FMT_A8L8 : FMT_L8;
                break;
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                info->format = FMT_A8L8;
                break;
            case PNG_COLOR_TYPE_RGB:
                info->format = job.transparency ? FMT_A8R8G8B8 : FMT_R8G8B8;
                break;
            default:
                info->format = FMT_A8R8G8B8;
                break;
        }
    }
    if (GfxSucceeded(result) && sink) {
        try {
            // Judged from the header alone: an RGBA file whose alpha is 255 throughout is still
            // not opaque.
            const bool opaque = (job.colourType & PNG_COLOR_MASK_ALPHA) == 0 && !job.transparency;
            result = sink->Begin(*info, opaque);
            if (GfxSucceeded(result) && job.interlace != PNG_INTERLACE_NONE) {
                interlaced.resize(static_cast<std::size_t>(job.width) * job.height);
                rows.resize(job.height);
                for (png_uint_32 y = 0; y < job.height; ++y) {
                    rows[y] = reinterpret_cast<png_bytep>(interlaced.data() + static_cast<std::size_t>(y) * job.width);
                }
                // Set once both vectors have their final size. From here a non-null job.rows
                // selects the whole-picture path in ReadRows and the copy below.
                job.rows = rows.data();
            }
        } catch (const std::bad_alloc&) {
            result = GFXERR_OUTOFMEMORY;
        }
        if (GfxSucceeded(result) && !ReadRows(&job)) result = GFXERR_INVALIDDATA;
    }
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    // Interlaced pixels reach the sink only after the whole decode has succeeded.
    if (GfxSucceeded(result) && job.rows) {
        for (png_uint_32 y = 0; y < job.height; ++y) {
            std::uint32_t* row = sink->Row(y);
            std::memcpy(row, job.rows[y], static_cast<std::size_t>(job.width) * 4);
            GfxBgraRowToArgb(row, job.width);
            sink->RowDone(y);
        }
    }
    return result;
}

}  // namespace

GfxResult GfxDecodePng(std::span<const std::uint8_t> d, bool infoOnly, GfxDecodedImage* out) {
    return GfxDecodeWhole(DecodePng, d, infoOnly, out);
}

GfxResult GfxDecodePngRows(std::span<const std::uint8_t> d, GfxRowSink* sink) {
    GfxImageInfo info;
    return DecodePng(d, &info, sink);
}

GfxResult GfxSaveSurfaceToPng(GfxSurface* surface, std::u16string_view path) {
    if (!surface) return GFXERR_INVALIDCALL;
    GfxSurfaceDesc desc;
    if (GfxFailed(surface->GetDesc(&desc))) return GFXERR_INVALIDCALL;
    // Allocated before the lock, so a throwing allocation can't leave the surface locked.
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(desc.width) * desc.height);
    GfxLockedRect locked;
    if (GfxFailed(surface->LockRect(&locked, nullptr, LOCK_READONLY))) return GFXERR_INVALIDCALL;
    const bool converted = GfxConvertToArgb(desc.format, locked.bits, static_cast<std::size_t>(locked.pitch),
                                            desc.width, desc.height, argb.data());
    // Unlocks before the result is tested, so a failed conversion releases the surface too.
    surface->UnlockRect();
    if (!converted) return GFXERR_NOTAVAILABLE;

    std::vector<std::uint8_t> rgba(argb.size() * 4);
    // Shifts make the byte order independent of the machine: 0x80FF4020 is stored as FF, 40, 20,
    // 80.
    for (std::size_t i = 0; i < argb.size(); ++i) {
        rgba[4 * i] = static_cast<std::uint8_t>(argb[i] >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(argb[i] >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(argb[i]);
        rgba[4 * i + 3] = static_cast<std::uint8_t>(argb[i] >> 24);
    }
    std::vector<png_bytep> rows(desc.height);
    for (std::uint32_t y = 0; y < desc.height; ++y) rows[y] = rgba.data() + static_cast<std::size_t>(y) * desc.width * 4;

    // Opened after the conversion, so an unsupported format leaves the disk untouched. The data
    // goes to a temporary file, and an existing target stays as it was until CloseFile renames
    // over it.
    PngSink sink{OpenFile(path, kFileWrite, FileDisposition::ReplaceAtomically)};
    if (!sink.file) return GFXERR_NOTAVAILABLE;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, RaiseError, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && WriteRows(png, info, &sink, desc.width, desc.height, rows.data());
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!written) {
        // Deletes the temporary file and frees the handle.
        AbandonFile(sink.file);
        return GFXERR_FAIL;
    }
    // Closing is the commit: a failed sync or rename still turns a complete write into
    // GFXERR_FAIL.
    return CloseFile(sink.file) ? GFX_OK : GFXERR_FAIL;
}

}  // namespace platform
