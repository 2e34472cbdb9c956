// Image loading benchmarks on a 1024 by 1024 PNG and JPEG with detail: the
// decoder alone (the file read once into memory, then decoded by libpng or
// libjpeg into a plain 32-bit buffer, as a careful hand-written loader does),
// then GfxLoadSurfaceFromFile into a memory surface and
// GfxCreateTextureFromFileEx (one level, FILTER_NONE) on the recording device
// and on the OpenGL device, on the same files. Each loader's time over the
// decoder's is the cost of the loading helpers. The OpenGL texture is also
// measured drawn once after loading, which adds its upload to GL. Run
// headless with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/engine/graphics/ImageFixture.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/gl/SystemFactory.h"
#include "platform/gfx/image/Image.h"
#include "platform/system/Text.h"
#include "platform/window/Window.h"

using namespace platform;

namespace {

// Each benchmark passes through the same stages: a BM_ wrapper picks the image kind and target, a
// shared routine fetches the lazily written fixture and builds its surface or device, and only
// then does the timed loop start. Setup failures skip the benchmark with a message before anything
// is timed. The two decoders report failure by a long jump back into their row functions, which
// turns it into a false result. Fixture paths are function statics shared by the whole process,
// while the graphics factory is global state that BenchDevice sets and resets.
constexpr int kSide = 1024;

const std::filesystem::path& FixtureFolder() {
    // The static's initializer runs on the first call only, so the directory is created once per
    // process; create_directories accepts a folder left by an earlier run.
    static const std::filesystem::path folder = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() / "bv-image-bench";
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

/// The fixture file of a kind, written on first use; empty when it cannot be written.
std::string FixtureFile(bool jpeg) {
    // Each kind has its own static inside its own branch, so running only the PNG benchmarks never
    // writes the JPEG. A failed write is remembered as well: the empty string stays for the rest
    // of the process, and each benchmark of that kind then skips.
    if (jpeg) {
        static const std::string jpg = [] {
            const std::string path = (FixtureFolder() / "big.jpg").string();
            const bool written = benchfixture::WriteJpeg(path, kSide, kSide, benchfixture::TestPicture(kSide, kSide));
            return written ? path : std::string();
        }();
        return jpg;
    }
    static const std::string png = [] {
        const std::string path = (FixtureFolder() / "big.png").string();
        const bool written =
            benchfixture::WritePng(FromUtf8(path), kSide, kSide, benchfixture::TestPicture(kSide, kSide));
        return written ? path : std::string();
    }();
    return png;
}

// Every failure comes back as an empty vector: the file does not open, its size is zero or
// unknown, or the read is short. The decoders need no separate error path for it, because they
// fail on empty input themselves.
std::vector<std::uint8_t> ReadFileOnce(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // ftell returns -1 on failure; the test keeps that from turning into an enormous unsigned
    // size.
    bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
    std::fclose(file);
    return bytes;
}

// --- the decoders alone ---------------------------------------------------------

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

// The read callback libpng calls for its input; it must deliver exactly count bytes or not return.
void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Since pos never exceeds size, the subtraction cannot wrap. With size 100 and pos 96, a
    // request for 8 bytes exceeds the 4 left and ends in png_error, which does not return, so the
    // copy below is not reached.
    if (count > reader->size - reader->pos) png_error(png, "truncated");
    std::memcpy(out, reader->data + reader->pos, count);
    reader->pos += count;
}

// libpng requires that an error handler does not return. This one drops the message and jumps to
// the setjmp in DecodePngRows.
[[noreturn]] void PngFails(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Kept apart from DecodePng so that the function holding the setjmp has no locals with
// destructors, which a long jump must not skip. The structs, the reader and the pixel vector
// belong to callers and stay valid after a jump.
bool DecodePngRows(png_structp png, png_infop info, MemoryReader* reader, std::vector<std::uint8_t>* pixels) {
    // Returns 0 when the jump point is set and nonzero when PngFails jumps back here. It must come
    // before the libpng calls below, since they can raise an error.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, reader, ReadPngBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Together these transforms bring each PNG layout to 8-bit BGRA: palettes and low bit depths
    // are expanded, 16-bit channels scaled down, gray widened to three channels and red swapped
    // with blue. The filler adds an opaque fourth byte only where the image has no alpha, so a
    // pixel is 4 bytes in either case.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Makes the transforms take effect before the first row is read; they have to be requested
    // before this call.
    png_read_update_info(png, info);
    // The width is widened to size_t first so the product is not computed in 32 bits. For the
    // fixture it is 1024 * 1024 * 4 = 4194304 bytes, and row y starts at y * 4096.
    pixels->resize(static_cast<std::size_t>(width) * height * 4);
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels->data() + static_cast<std::size_t>(y) * width * 4, nullptr);
    png_read_end(png, nullptr);
    return true;
}

bool DecodePng(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>* pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFails, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    MemoryReader reader{file.data(), file.size(), 0};
    const bool ok = info && DecodePngRows(png, info, &reader, pixels);
    // Reached after success and failure alike, as the jump lands inside DecodePngRows. libpng
    // accepts a null struct here, which covers a failed creation.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return ok;
}

struct JpegFailure {
    // Must stay the first member: libjpeg only knows the address of manager, and JpegFails casts
    // that address back to the whole JpegFailure to find jump.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JpegFails(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }

// Split from DecodeJpeg for the same reason as the PNG pair: no local with a destructor lives
// across the jump. The decoder reads straight from file's memory, so file must outlive the call.
bool DecodeJpegRows(jpeg_decompress_struct* decoder, JpegFailure* failure, const std::vector<std::uint8_t>& file,
                    std::vector<std::uint8_t>* pixels) {
    if (setjmp(failure->jump)) return false;
    jpeg_mem_src(decoder, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(decoder, TRUE);
    // Set after the header is read, because jpeg_read_header fills in default output settings, and
    // before decompression starts, which fixes them. This libjpeg-turbo color space yields 4 bytes
    // per pixel.
    decoder->out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(decoder);
    // output_width and output_height are only valid once jpeg_start_decompress has run.
    const std::size_t rowBytes = static_cast<std::size_t>(decoder->output_width) * 4;
    pixels->resize(rowBytes * decoder->output_height);
    while (decoder->output_scanline < decoder->output_height) {
        JSAMPROW row = pixels->data() + decoder->output_scanline * rowBytes;
        // Advances output_scanline by the rows delivered, which both moves the row pointer and
        // ends the loop.
        jpeg_read_scanlines(decoder, &row, 1);
    }
    jpeg_finish_decompress(decoder);
    return true;
}

bool DecodeJpeg(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>* pixels) {
    jpeg_decompress_struct decoder;
    JpegFailure failure;
    decoder.err = jpeg_std_error(&failure.manager);
    // Must follow jpeg_std_error, which fills the whole manager with defaults, including an
    // error_exit that ends the process.
    failure.manager.error_exit = JpegFails;
    jpeg_create_decompress(&decoder);
    const bool ok = DecodeJpegRows(&decoder, &failure, file, pixels);
    jpeg_destroy_decompress(&decoder);
    return ok;
}

/// (a) The file read once into memory, then decoded into a plain BGRA buffer.
void DecoderAlone(benchmark::State& state, bool jpeg) {
    const std::string path = FixtureFile(jpeg);
    if (path.empty()) {
        state.SkipWithError("cannot write the fixture image");
        return;
    }
    // Lives outside the loop, so after the first pass the resize finds enough capacity and
    // allocates nothing; the file buffer, in contrast, is allocated and read anew in each pass.
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        const std::vector<std::uint8_t> file = ReadFileOnce(path);
        if (!(jpeg ? DecodeJpeg(file, &pixels) : DecodePng(file, &pixels))) {
            state.SkipWithError("the decoder failed");
            return;
        }
        // Keeps the compiler from treating the decoded pixels as unused and dropping work.
        benchmark::DoNotOptimize(pixels.data());
    }
}

// --- the loading helpers ----------------------------------------------------------

/// (b) GfxLoadSurfaceFromFile into a memory surface of the file's size
/// (A8R8G8B8 for the PNG, X8R8G8B8 for the JPEG), without filtering.
void LoadSurface(benchmark::State& state, bool jpeg) {
    const std::string path = FixtureFile(jpeg);
    GfxSurface* surface = GfxCreateMemorySurface(kSide, kSide, jpeg ? FMT_X8R8G8B8 : FMT_A8R8G8B8, POOL_SCRATCH);
    if (path.empty() || !surface) {
        state.SkipWithError("no fixture image or surface");
        // The surface may exist even though the fixture path is empty, so this exit releases it
        // too.
        if (surface) surface->Release();
        return;
    }
    const std::u16string file = FromUtf8(path);
    for (auto _ : state) {
        if (GfxFailed(GfxLoadSurfaceFromFile(surface, nullptr, nullptr, file, nullptr, FILTER_NONE, 0, nullptr))) {
            state.SkipWithError("the load failed");
            // Leaves the loop rather than the function, so the surface is still released below.
            break;
        }
        benchmark::ClobberMemory();
    }
    surface->Release();
}

std::intptr_t BenchWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

/// A device on a window: the recording double (textures in memory) or OpenGL.
class BenchDevice {
public:
    // Failure is not reported from here: callers test device() for null. The factory is chosen
    // before GfxCreateSystem, so the system is made by the selected one.
    explicit BenchDevice(bool recording) {
        if (recording) {
            // Resets the process-wide recording settings so none carry over from earlier use.
            GfxRecordingSystem::Config() = {};
            SetGfxSystemFactory(&GfxRecordingSystem::Factory);
        } else {
            SetGfxSystemFactory(nullptr);
        }
        RegisterWindowClass(WindowClass{0, &BenchWindowProc, 0, u"BvImageBench"});
        m_window = CreateWindow(u"BvImageBench", u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
        m_system = GfxCreateSystem(SDK_VERSION);
        if (!m_window || !m_system) return;
        GfxPresentParameters p;
        p.backBufferWidth = 640;
        p.backBufferHeight = 480;
        p.backBufferFormat = FMT_X8R8G8B8;
        p.backBufferCount = 1;
        p.swapEffect = SWAPEFFECT_DISCARD;
        p.deviceWindow = m_window;
        p.windowed = true;
        m_system->CreateDevice(ADAPTER_DEFAULT, DEVTYPE_HAL, m_window, CREATE_HARDWARE_VERTEXPROCESSING, &p,
                               &m_device);
    }
    // Tears down in reverse order of creation, with the window last because the device presents to
    // it, and puts the default factory back for whatever runs next. The null tests cover a
    // constructor that stopped early.
    ~BenchDevice() {
        if (m_device) m_device->Release();
        if (m_system) m_system->Release();
        if (m_window) DestroyWindow(m_window);
        SetGfxSystemFactory(nullptr);
    }
    // A copy would release the same device and system a second time.
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    GfxDevice* device() const { return m_device; }

private:
    WindowHandle m_window = nullptr;
    GfxSystem* m_system = nullptr;
    GfxDevice* m_device = nullptr;
};

/// (c) GfxCreateTextureFromFileEx at the file's size, one level, FILTER_NONE.
void LoadTexture(benchmark::State& state, bool jpeg, bool recording) {
    const std::string path = FixtureFile(jpeg);
    // Created outside the timed loop, and cleaned up by its destructor on each return path.
    BenchDevice bench(recording);
    if (path.empty() || !bench.device()) {
        state.SkipWithError("no fixture image or device");
        return;
    }
    const std::u16string file = FromUtf8(path);
    for (auto _ : state) {
        GfxTexture* texture = nullptr;
        if (GfxFailed(GfxCreateTextureFromFileEx(bench.device(), file, 0, 0, 1, 0, FMT_UNKNOWN, POOL_MANAGED,
                                                 FILTER_NONE, FILTER_NONE, 0, nullptr, nullptr, &texture))) {
            state.SkipWithError("the load failed");
            break;
        }
        // Released in each pass, inside the timing, so textures do not pile up and the next pass
        // creates a new one.
        texture->Release();
    }
}

/// A small textured quad of pre-transformed vertices (FVF 0x144).
struct QuadVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    float u, v;
};

/// (c) on the OpenGL device, then drawn once, which uploads the level to GL.
void LoadTextureAndDraw(benchmark::State& state, bool jpeg) {
    const std::string path = FixtureFile(jpeg);
    BenchDevice bench(false);
    GfxDevice* device = bench.device();
    if (path.empty() || !device) {
        state.SkipWithError("no fixture image or device");
        return;
    }
    // Two triangles of three vertices cover a 16 by 16 pixel square. Both are wound the same way,
    // so culling treats them alike, and the texture coordinates span the whole image from 0 to 1.
    const QuadVertex quad[] = {{0, 0, 0, 1, 0xFFFFFFFFu, 0, 0},   {16, 0, 0, 1, 0xFFFFFFFFu, 1, 0},
                               {0, 16, 0, 1, 0xFFFFFFFFu, 0, 1},  {16, 0, 0, 1, 0xFFFFFFFFu, 1, 0},
                               {16, 16, 0, 1, 0xFFFFFFFFu, 1, 1}, {0, 16, 0, 1, 0xFFFFFFFFu, 0, 1}};
    device->SetRenderState(RS_LIGHTING, 0);
    device->SetFVF(0x144);
    const std::u16string file = FromUtf8(path);
    for (auto _ : state) {
        GfxTexture* texture = nullptr;
        if (GfxFailed(GfxCreateTextureFromFileEx(device, file, 0, 0, 1, 0, FMT_UNKNOWN, POOL_MANAGED, FILTER_NONE,
                                                 FILTER_NONE, 0, nullptr, nullptr, &texture))) {
            state.SkipWithError("the load failed");
            break;
        }
        device->BeginScene();
        device->SetTexture(0, texture);
        device->DrawPrimitiveUP(PT_TRIANGLELIST, 2, quad, sizeof(QuadVertex));
        // Unbinds the texture before the release below, so the device is not left with it set
        // between passes.
        device->SetTexture(0, nullptr);
        device->EndScene();
        texture->Release();
    }
}

// BENCHMARK registers a function taking only the state, so these wrappers fix the flags. The first
// flag is jpeg and the second, for LoadTexture, is recording: false, true means the PNG on the
// recording device.
void BM_Png1024_DecoderAlone(benchmark::State& state) { DecoderAlone(state, false); }
void BM_Png1024_Surface(benchmark::State& state) { LoadSurface(state, false); }
void BM_Png1024_TextureRecording(benchmark::State& state) { LoadTexture(state, false, true); }
void BM_Png1024_TextureOpenGL(benchmark::State& state) { LoadTexture(state, false, false); }
void BM_Png1024_TextureOpenGLDrawn(benchmark::State& state) { LoadTextureAndDraw(state, false); }
void BM_Jpeg1024_DecoderAlone(benchmark::State& state) { DecoderAlone(state, true); }
void BM_Jpeg1024_Surface(benchmark::State& state) { LoadSurface(state, true); }
void BM_Jpeg1024_TextureRecording(benchmark::State& state) { LoadTexture(state, true, true); }
void BM_Jpeg1024_TextureOpenGL(benchmark::State& state) { LoadTexture(state, true, false); }
void BM_Jpeg1024_TextureOpenGLDrawn(benchmark::State& state) { LoadTextureAndDraw(state, true); }
BENCHMARK(BM_Png1024_DecoderAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png1024_Surface)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png1024_TextureRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png1024_TextureOpenGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png1024_TextureOpenGLDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg1024_DecoderAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg1024_Surface)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg1024_TextureRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg1024_TextureOpenGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg1024_TextureOpenGLDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
