// Renderer benchmarks: a frame of 300 image draws with a texture change every
// few draws (on the recording double, which measures the renderer alone, and
// on the OpenGL device), the floor under that frame (the same quads sent to
// the OpenGL device as one draw per texture), and texture creation from a
// 1024 by 1024 PNG and JPEG file. Run headless with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/engine/graphics/ImageFixture.h"
#include "engine/core/Exception.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/ImgInfo.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/gl/SystemFactory.h"
#include "platform/gfx/image/Image.h"
#include "platform/system/Text.h"
#include "platform/window/Window.h"

using namespace platform;

namespace {

constexpr int kDrawsPerFrame = 300;
// 300 draws in groups of 3 make 100 groups, so each of the ten images comes up ten times per
// frame.
constexpr int kDrawsPerTexture = 3;
constexpr int kImageCount = 10;

/// A private folder holding the fixture images.
const std::filesystem::path& FixtureFolder() {
    // The lambda runs on the first call only; later calls return the same path. An existing folder
    // is accepted, and fixtures of the same name are written over.
    static const std::filesystem::path folder = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() / "bv-renderer-bench";
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

std::u16string FixturePath(const std::string& name) { return FromUtf8((FixtureFolder() / name).string()); }

// Leaves every message to the default handling; the benchmarks take no input.
std::intptr_t BenchWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

/// A renderer on a window, on the recording double or on OpenGL, with ten small images.
class BenchRenderer {
public:
    explicit BenchRenderer(bool recording) {
        if (recording) {
            GfxRecordingSystem::Config() = {};
            SetGfxSystemFactory(&GfxRecordingSystem::Factory);
        } else {
            SetGfxSystemFactory(nullptr);
        }
        RegisterWindowClass(WindowClass{0, &BenchWindowProc, 0, u"BvRendererBench"});
        m_window = CreateWindow(u"BvRendererBench", u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768);
        try {
            m_renderer.Init(m_window, 1024, 768, 32, false);
            for (int i = 0; i < kImageCount; ++i) {
                const std::string name = "tile" + std::to_string(i) + ".png";
                const std::u16string path = FixturePath(name);
                const std::uint32_t colour = 0xFF000000u | static_cast<std::uint32_t>(i * 0x151515);
                benchfixture::WritePng(path, 64, 64, std::vector<std::uint32_t>(64 * 64, colour));
                m_images.push_back(m_renderer.LoadImage(path, true));
            }
            m_ok = true;
        } catch (Exception* e) {
            m_error = ToUtf8(e->GetDescription());
            delete e;
        }
    }
    ~BenchRenderer() {
        m_renderer.Shutdown();
        if (m_window) DestroyWindow(m_window);
        SetGfxSystemFactory(nullptr);
    }
    BenchRenderer(const BenchRenderer&) = delete;
    BenchRenderer& operator=(const BenchRenderer&) = delete;

    bool ok() const { return m_ok; }
    const std::string& error() const { return m_error; }
    CRenderer& renderer() { return m_renderer; }
    /// The texture of image i of the ten.
    GfxTexture* texture(int i) { return m_renderer.GetImage(m_images[static_cast<std::size_t>(i)])->lpTexture; }
    /// The image draw i of a frame shows.
    static int ImageOfDraw(int i) { return (i / kDrawsPerTexture) % kImageCount; }

    /// One frame's drawing: 300 draws, a new texture every few draws.
    void DrawFrame() {
        for (int i = 0; i < kDrawsPerFrame; ++i) {
            const int img = m_images[static_cast<std::size_t>(ImageOfDraw(i))];
            m_renderer.DrawImage(img, GfxVector2{static_cast<float>((i * 37) % 960), static_cast<float>((i * 53) % 704)},
                                 255, 0);
        }
    }

private:
    WindowHandle m_window = nullptr;
    CRenderer m_renderer;
    std::vector<int> m_images;
    bool m_ok = false;
    std::string m_error;
};

void BM_Frame300Draws_Recording(benchmark::State& state) {
    BenchRenderer bench(true);
    if (!bench.ok()) {
        state.SkipWithError(bench.error().c_str());
        return;
    }
    CDevice* device = bench.renderer().GetDevice();
    // Fetched after the renderer is up, so that the last device is the one this benchmark draws
    // on.
    GfxRecordingDevice* recorder = GfxRecordingSystem::LastDevice();
    for (auto _ : state) {
        device->BeginFrame();
        bench.DrawFrame();
        device->EndFrame();
        // The recorded calls are dropped with the clock stopped; otherwise the list would grow
        // with each iteration and its clearing would count as frame time.
        state.PauseTiming();
        recorder->ClearCalls();
        state.ResumeTiming();
    }
    // Items are draws, not frames, so the reported rate is draws per second.
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}
BENCHMARK(BM_Frame300Draws_Recording)->Unit(benchmark::kMicrosecond);

/// The OpenGL frame is finished by reading the back buffer back (which waits
/// for the drawing); BM_BackBufferRead_OpenGL measures that read alone.
void BM_Frame300Draws_OpenGL(benchmark::State& state) {
    BenchRenderer bench(false);
    if (!bench.ok()) {
        state.SkipWithError(bench.error().c_str());
        return;
    }
    CDevice* device = bench.renderer().GetDevice();
    for (auto _ : state) {
        device->BeginFrame();
        bench.DrawFrame();
        GfxSurface* surface = nullptr;
        device->GetD3DDevice()->GetBackBufferData(&surface);
        // The read-back hands over a surface that must be released in each iteration; the pointer
        // stays null if none was delivered.
        if (surface) surface->Release();
    }
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}
BENCHMARK(BM_Frame300Draws_OpenGL)->Unit(benchmark::kMicrosecond);

/// The floor under BM_Frame300Draws_OpenGL: the same quads with the same
/// states and textures, recorded from the renderer once and sent straight to
/// the device as one draw per texture, finished by the same read.
void BM_Frame300DrawsFloor_OpenGL(benchmark::State& state) {
    // The quads of each image, as the renderer sends them.
    std::vector<std::vector<std::uint8_t>> quads(kImageCount);
    {
        BenchRenderer recording(true);
        if (!recording.ok()) {
            state.SkipWithError(recording.error().c_str());
            return;
        }
        CDevice* device = recording.renderer().GetDevice();
        GfxRecordingDevice* recorder = GfxRecordingSystem::LastDevice();
        device->BeginFrame();
        recorder->ClearCalls();
        recording.DrawFrame();
        const std::vector<GfxCall> draws = recorder->CallsNamed("DrawPrimitiveUP");
        if (draws.size() != static_cast<std::size_t>(kDrawsPerFrame)) {
            state.SkipWithError("the renderer did not make one draw per image");
            return;
        }
        for (int i = 0; i < kDrawsPerFrame; ++i) {
            const std::vector<std::uint8_t>& bytes = draws[static_cast<std::size_t>(i)].vertices;
            std::vector<std::uint8_t>& into = quads[static_cast<std::size_t>(BenchRenderer::ImageOfDraw(i))];
            into.insert(into.end(), bytes.begin(), bytes.end());
        }
    }
    BenchRenderer bench(false);
    if (!bench.ok()) {
        state.SkipWithError(bench.error().c_str());
        return;
    }
    CDevice* device = bench.renderer().GetDevice();
    GfxDevice* gfx = device->GetD3DDevice();
    // One frame through the renderer sets the states its draws use.
    device->BeginFrame();
    bench.DrawFrame();
    for (auto _ : state) {
        device->BeginFrame();
        for (int t = 0; t < kImageCount; ++t) {
            const std::vector<std::uint8_t>& vertices = quads[static_cast<std::size_t>(t)];
            gfx->SetTexture(0, bench.texture(t));
            gfx->DrawPrimitiveUP(PT_TRIANGLELIST, static_cast<std::uint32_t>(vertices.size() / (3 * sizeof(QuadVertex))),
                                 vertices.data(), sizeof(QuadVertex));
        }
        GfxSurface* surface = nullptr;
        gfx->GetBackBufferData(&surface);
        if (surface) surface->Release();
    }
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}
BENCHMARK(BM_Frame300DrawsFloor_OpenGL)->Unit(benchmark::kMicrosecond);

// The same frame start and read-back as in the drawing benchmark, but with no draws. Comparing the
// two times shows what the 300 draws add, so both loops should change together.
void BM_BackBufferRead_OpenGL(benchmark::State& state) {
    BenchRenderer bench(false);
    if (!bench.ok()) {
        state.SkipWithError(bench.error().c_str());
        return;
    }
    CDevice* device = bench.renderer().GetDevice();
    for (auto _ : state) {
        device->BeginFrame();
        GfxSurface* surface = nullptr;
        device->GetD3DDevice()->GetBackBufferData(&surface);
        if (surface) surface->Release();
    }
}
BENCHMARK(BM_BackBufferRead_OpenGL)->Unit(benchmark::kMicrosecond);

/// Texture creation from a 1024 by 1024 file: unload, then load again.
void LoadFromFile(benchmark::State& state, bool jpeg) {
    const std::u16string path = FixturePath(jpeg ? "big.jpg" : "big.png");
    const std::vector<std::uint32_t> picture = benchfixture::TestPicture(1024, 1024);
    const bool written = jpeg ? benchfixture::WriteJpeg(ToUtf8(path), 1024, 1024, picture)
                              : benchfixture::WritePng(path, 1024, 1024, picture);
    if (!written) {
        state.SkipWithError("cannot write the fixture image");
        return;
    }
    BenchRenderer bench(false);
    if (!bench.ok()) {
        state.SkipWithError(bench.error().c_str());
        return;
    }
    CRenderer& renderer = bench.renderer();
    int img = -1;
    try {
        img = renderer.LoadImage(path, true);
    } catch (Exception* e) {
        state.SkipWithError(ToUtf8(e->GetDescription()).c_str());
        delete e;
        return;
    }
    for (auto _ : state) {
        renderer.UnloadImage(img);
        benchmark::DoNotOptimize(renderer.GetImage(img));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(FixtureFolder() / (jpeg ? "big.jpg" : "big.png"))));
}

void BM_LoadPng1024(benchmark::State& state) { LoadFromFile(state, false); }
void BM_LoadJpeg1024(benchmark::State& state) { LoadFromFile(state, true); }
BENCHMARK(BM_LoadPng1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJpeg1024)->Unit(benchmark::kMillisecond);

}  // namespace
