// JPEG through libjpeg: grey and colour (YCbCr or RGB) images, decoded
// straight to 32-bit rows; CMYK and YCCK files are not supported. Data that
// libjpeg would patch over (a truncated stream, a corrupt segment) counts as
// damaged. libjpeg reports errors by a
// long jump: the functions that arm setjmp hold only plain data, and every
// container lives in their callers.
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <new>

#include "platform/gfx/image/Decoders.h"

namespace platform {

namespace {

/// The most pixels one byte of JPEG data is allowed to describe.
constexpr std::uint64_t kMaxPixelsPerByte = 4096;

// The manager must stay the first member: libjpeg only knows a pointer to it, and RaiseError casts
// that pointer back to the whole struct to reach jump.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires its error_exit hook never to return. The jump lands in whichever of ReadHeader
// or ReadScanlines armed the buffer last, and that function then returns false.
[[noreturn]] void RaiseError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(error->jump, 1);
}

/// Counts warnings (libjpeg's num_warnings) without printing anything.
void CountMessage(j_common_ptr info, int level) {
    // Negative levels are warnings about corrupt data, the others mere trace messages. Both
    // readers treat a nonzero count as failure.
    if (level < 0) ++info->err->num_warnings;
}

struct JpegJob {
    jpeg_decompress_struct decoder;
    JpegError error;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    GfxRowSink* sink = nullptr;
    bool created = false;
};

bool ReadHeader(JpegJob* job) {
    if (setjmp(job->error.jump)) return false;
    jpeg_create_decompress(&job->decoder);
    // Set only once creation has returned, so an error raised inside it leaves the flag false and
    // the decoder is not destroyed.
    job->created = true;
    jpeg_mem_src(&job->decoder, job->data, static_cast<unsigned long>(job->size));
    jpeg_read_header(&job->decoder, TRUE);
    return job->error.manager.num_warnings == 0;
}

/// Decodes into the sink as bytes B, G, R, A (libjpeg sets the A bytes to
/// 255 and repeats grey into the three colours).
bool ReadScanlines(JpegJob* job) {
    if (setjmp(job->error.jump)) return false;
    jpeg_start_decompress(&job->decoder);
    if (job->decoder.output_width != job->decoder.image_width || job->decoder.output_components != 4 ||
        job->decoder.output_height != job->decoder.image_height) {
        return false;
    }
    while (job->decoder.output_scanline < job->decoder.output_height) {
        const JDIMENSION y = job->decoder.output_scanline;
        std::uint32_t* pixels = job->sink->Row(y);
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels);
        if (jpeg_read_scanlines(&job->decoder, &row, 1) != 1) return false;
        GfxBgraRowToArgb(pixels, job->decoder.output_width);
        job->sink->RowDone(y);
    }
    jpeg_finish_decompress(&job->decoder);
    return job->error.manager.num_warnings == 0;
}

/// Reads the header into *info and, with a sink, decodes the rows into it.
GfxResult DecodeJpeg(std::span<const std::uint8_t> d, GfxImageInfo* info, GfxRowSink* sink) {
    if (d.size() < 3 || d[0] != 0xFF || d[1] != 0xD8 || d[2] != 0xFF) return GFXERR_INVALIDDATA;
    JpegJob job;
    job.decoder.err = jpeg_std_error(&job.error.manager);
    job.error.manager.error_exit = RaiseError;
    job.error.manager.emit_message = CountMessage;
    job.data = d.data();
    job.size = d.size();
    job.sink = sink;

    GfxResult result = GFX_OK;
    bool grey = false;
    if (!ReadHeader(&job)) {
        result = GFXERR_INVALIDDATA;
    } else if (!GfxImageSizeAllowed(job.decoder.image_width, job.decoder.image_height) ||
               static_cast<std::uint64_t>(job.decoder.image_width) * job.decoder.image_height >
                   static_cast<std::uint64_t>(d.size()) * kMaxPixelsPerByte) {
        result = GFXERR_INVALIDDATA;
    } else if (job.decoder.jpeg_color_space == JCS_GRAYSCALE) {
        grey = true;
    } else if (job.decoder.jpeg_color_space != JCS_YCbCr && job.decoder.jpeg_color_space != JCS_RGB) {
        result = GFXERR_NOTAVAILABLE;
    }
    if (GfxSucceeded(result)) {
        job.decoder.out_color_space = JCS_EXT_BGRA;
        *info = GfxImageInfo{};
        info->width = job.decoder.image_width;
        info->height = job.decoder.image_height;
        info->format = grey ? FMT_L8 : FMT_X8R8G8B8;
        info->imageFileFormat = IFF_JPG;
    }
    if (GfxSucceeded(result) && sink) {
        try {
            result = sink->Begin(*info, true);
        } catch (const std::bad_alloc&) {
            result = GFXERR_OUTOFMEMORY;
        }
        if (GfxSucceeded(result) && !ReadScanlines(&job)) result = GFXERR_INVALIDDATA;
    }
    if (job.created) jpeg_destroy_decompress(&job.decoder);
    return result;
}

}  // namespace

GfxResult GfxDecodeJpeg(std::span<const std::uint8_t> d, bool infoOnly, GfxDecodedImage* out) {
    return GfxDecodeWhole(DecodeJpeg, d, infoOnly, out);
}

GfxResult GfxDecodeJpegRows(std::span<const std::uint8_t> d, GfxRowSink* sink) {
    GfxImageInfo info;
    return DecodeJpeg(d, &info, sink);
}

}  // namespace platform
