// JPEG through libjpeg: grey and colour (YCbCr or RGB) images; CMYK and YCCK
// files are not supported. Data that libjpeg would patch over (a truncated
// stream, a corrupt segment) counts as damaged. libjpeg reports errors by a
// long jump: the functions that arm setjmp hold only plain data, and every
// container lives in their callers.
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <vector>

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

// Lives in GfxDecodeJpeg's frame, so what the readers store here survives a long jump, whereas
// their own changed locals could be lost.
struct JpegJob {
    jpeg_decompress_struct decoder;
    JpegError error;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::uint8_t* pixels = nullptr;  ///< height rows of rowBytes
    std::size_t rowBytes = 0;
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

bool ReadScanlines(JpegJob* job) {
    // The buffer must be armed again here, because the one set in ReadHeader died when that
    // function returned.
    if (setjmp(job->error.jump)) return false;
    jpeg_start_decompress(&job->decoder);
    // Rows are written straight into the caller's buffer, so libjpeg's output must match its
    // layout first: a colour image 100 pixels wide needs rowBytes of 300.
    if (static_cast<std::size_t>(job->decoder.output_width) * static_cast<std::size_t>(job->decoder.output_components) !=
            job->rowBytes ||
        job->decoder.output_height != job->decoder.image_height) {
        return false;
    }
    while (job->decoder.output_scanline < job->decoder.output_height) {
        JSAMPROW row = job->pixels + job->decoder.output_scanline * job->rowBytes;
        jpeg_read_scanlines(&job->decoder, &row, 1);
    }
    jpeg_finish_decompress(&job->decoder);
    return job->error.manager.num_warnings == 0;
}

}  // namespace

GfxResult GfxDecodeJpeg(std::span<const std::uint8_t> d, bool infoOnly, GfxDecodedImage* out) {
    if (d.size() < 3 || d[0] != 0xFF || d[1] != 0xD8 || d[2] != 0xFF) return GFXERR_INVALIDDATA;
    std::vector<std::uint8_t> pixels;
    JpegJob job;
    // jpeg_std_error fills in every default handler, so the two replacements must come after it,
    // and all of this before the decoder is created.
    job.decoder.err = jpeg_std_error(&job.error.manager);
    job.error.manager.error_exit = RaiseError;
    job.error.manager.emit_message = CountMessage;
    job.data = d.data();
    job.size = d.size();

    GfxResult result = GFX_OK;
    bool grey = false;
    if (!ReadHeader(&job)) {
        // Checked before pixels are allocated, so a tiny file cannot demand a huge buffer: 10000
        // bytes may describe at most 40960000 pixels, which 6400 x 6400 just meets.
        result = GFXERR_INVALIDDATA;
    } else if (!GfxImageSizeAllowed(job.decoder.image_width, job.decoder.image_height) ||
               static_cast<std::uint64_t>(job.decoder.image_width) * job.decoder.image_height >
                   static_cast<std::uint64_t>(d.size()) * kMaxPixelsPerByte) {
        result = GFXERR_INVALIDDATA;
    } else if (job.decoder.jpeg_color_space == JCS_GRAYSCALE) {
        grey = true;
        job.decoder.out_color_space = JCS_GRAYSCALE;
    } else if (job.decoder.jpeg_color_space == JCS_YCbCr || job.decoder.jpeg_color_space == JCS_RGB) {
        job.decoder.out_color_space = JCS_RGB;
    } else {
        result = GFXERR_NOTAVAILABLE;
    }
    // After a failed header the decoder's fields may be unset, so they are read only on success.
    const std::uint32_t w = GfxSucceeded(result) ? job.decoder.image_width : 0;
    const std::uint32_t h = GfxSucceeded(result) ? job.decoder.image_height : 0;
    if (GfxSucceeded(result)) {
        GfxImageInfo& info = out->info;
        info = GfxImageInfo{};
        info.width = w;
        info.height = h;
        info.format = grey ? FMT_L8 : FMT_X8R8G8B8;
        info.imageFileFormat = IFF_JPG;
        out->levels.clear();
        if (!infoOnly) {
            job.rowBytes = static_cast<std::size_t>(w) * (grey ? 1 : 3);
            pixels.resize(job.rowBytes * h);
            job.pixels = pixels.data();
            if (!ReadScanlines(&job)) result = GFXERR_INVALIDDATA;
        }
    }
    // Success and failure both pass here, so the decoder is released once; pixels stays valid
    // because this function owns it.
    if (job.created) jpeg_destroy_decompress(&job.decoder);
    if (GfxFailed(result) || infoOnly) return result;

    GfxArgbImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        if (grey) {
            // The multiplication copies the grey byte into red, green and blue: 0x80 becomes
            // 0xFF808080.
            image.pixels[i] = 0xFF000000u | (static_cast<std::uint32_t>(pixels[i]) * 0x010101u);
        } else {
            const std::uint8_t* p = pixels.data() + 3 * i;
            image.pixels[i] = 0xFF000000u | (static_cast<std::uint32_t>(p[0]) << 16) |
                              (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
        }
    }
    out->levels.push_back(std::move(image));
    return GFX_OK;
}

}  // namespace platform
