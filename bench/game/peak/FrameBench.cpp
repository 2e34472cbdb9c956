// The full frame of the busiest shop day at its peak, on the OpenGL device:
// the game program itself (its entry, its application's Update and Render
// as the main loop calls them) on a virtual clock, driven into the busiest
// level of the generated campaign and held at its peak (every fixture, the
// most customers the level allows with their balloons and hearts, money
// pop-ups, a firework burst, the HUD). See PeakDriver.h.
//
// BM_ShopPeakFrame_OpenGL, per frame:
//   - wall time of Update + Render finished on the GPU side: the frame is
//     followed by the device's back-buffer read (GetBackBufferData, which
//     waits for the drawing), and the same read made once more straight
//     after it, with nothing left to wait for, is taken off as the read's
//     own cost;
//   - cpu_ms: the main thread's CPU time (CLOCK_THREAD_CPUTIME_ID) of
//     Update and Render (the draw submission and the present), without the
//     read;
//   - floor_ms, floor_cpu_ms: the same for the floor of a frame of the same
//     scene: its triangles, recorded as the game drew them, drawn as one
//     draw per texture and device state (see GfxCapture.h), between the same
//     clear and present and with the same finishing read. The floor is
//     recorded anew every kCaptureFrames frames (an untimed frame);
//   - ratio: frame wall over floor wall; cpu_ratio: the same for CPU time.
// The frames between are untimed: the clock moves on, the scene is topped
// up, the player's click is made, messages are handled.
//
// BM_EmptyFrame_OpenGL: the clear and present of a frame without a draw.
// BM_BackBufferRead_OpenGL: the finishing read alone, in the same scene.
// With --benchmark_repetitions the frame's rows add the least of the
// repetitions ("_min") to the mean and median.
//
// Run headless with SDL_VIDEODRIVER=offscreen. The program runs itself from
// a private copy of the game's folder (see RunInGameFolder).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench/game/peak/GfxCapture.h"
#include "bench/game/peak/PeakDriver.h"
#include "engine/core/CSingleton.h"
#include "engine/graphics/CDevice.h"
#include "platform/gfx/Device.h"

namespace {

using benchpeak::PeakDriver;

/// Frames measured per benchmark run.
constexpr int kFrames = 600;
/// Frames between two recordings of the floor.
constexpr int kCaptureFrames = 30;
/// Untimed frames a measured frame may wait for the scene to stand at its
/// peak again (served customers' thought balloons come back with new wishes).
constexpr int kRestoreFrames = 600;

PeakDriver* g_lpDriver = nullptr;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The device's back-buffer read: waits for every draw before it.
void ReadBack() {
    platform::GfxSurface* surface = nullptr;
    CSingleton::GetDevice()->GetD3DDevice()->GetBackBufferData(&surface);
    if (surface) surface->Release();
}

/// Times one drawing step finished by the read; the read's own cost (a
/// second read straight after) is taken off.
struct Timed {
    double wall = 0.0;
    double cpu = 0.0;
    double read = 0.0;
};
template <class F>
Timed Measure(F&& draw) {
    Timed t;
    const double wall0 = WallSeconds();
    const double cpu0 = ThreadCpuSeconds();
    draw();
    const double cpu1 = ThreadCpuSeconds();
    ReadBack();
    const double wall1 = WallSeconds();
    ReadBack();
    const double wall2 = WallSeconds();
    t.read = wall2 - wall1;
    t.wall = std::max(0.0, (wall1 - wall0) - t.read);
    t.cpu = cpu1 - cpu0;
    return t;
}

void BM_ShopPeakFrame_OpenGL(benchmark::State& state) {
    PeakDriver& driver = *g_lpDriver;
    benchpeak::CapturedFrame floor;
    double frameWall = 0, frameCpu = 0, floorWall = 0, floorCpu = 0, reads = 0;
    double customers = 0, balloons = 0, hearts = 0, popups = 0, particles = 0, objects = 0;
    double draws = 0, groups = 0, textures = 0, triangles = 0;
    int captures = 0, peakFrames = 0, frames = 0;
    for (auto _ : state) {
        // Over thousands of frames the player serves every wish for a while:
        // let the day run on, untimed, until the scene stands at its peak again.
        for (int wait = 0; wait < kRestoreFrames && !driver.AtPeak(); ++wait) {
            driver.BetweenFrames();
            driver.Frame();
        }
        if (frames % kCaptureFrames == 0) {
            // The floor's recording: one untimed frame of the scene as it stands.
            driver.BetweenFrames();
            floor.Clear();
            benchpeak::CaptureInto(&floor);
            driver.Frame();
            benchpeak::CaptureInto(nullptr);
            ++captures;
            draws += floor.draws;
            groups += static_cast<double>(floor.groups.size());
            textures += floor.Textures();
            triangles += floor.triangles;
        }
        driver.BetweenFrames();
        const benchpeak::SceneCounts c = driver.Count();
        customers += c.customers;
        balloons += c.balloons;
        hearts += c.hearts;
        popups += c.popups;
        particles += c.particles;
        objects += c.objects;
        peakFrames += driver.AtPeak();

        const Timed frame = Measure([&] { driver.Frame(); });
        const Timed least = Measure([&] { benchpeak::DrawFloor(floor); });
        state.SetIterationTime(frame.wall);
        frameWall += frame.wall;
        frameCpu += frame.cpu;
        floorWall += least.wall;
        floorCpu += least.cpu;
        reads += frame.read + least.read;
        ++frames;
    }
    if (frames == 0) return;
    if (!driver.error().empty()) {
        state.SkipWithError(driver.error().c_str());
        return;
    }
    const double n = frames;
    state.counters["cpu_ms"] = 1e3 * frameCpu / n;
    state.counters["floor_ms"] = 1e3 * floorWall / n;
    state.counters["floor_cpu_ms"] = 1e3 * floorCpu / n;
    state.counters["ratio"] = floorWall > 0 ? frameWall / floorWall : 0.0;
    state.counters["cpu_ratio"] = floorCpu > 0 ? frameCpu / floorCpu : 0.0;
    state.counters["read_ms"] = 1e3 * reads / (2 * n);
    state.counters["at_peak"] = peakFrames / n;
    state.counters["customers"] = customers / n;
    state.counters["balloons"] = balloons / n;
    state.counters["hearts"] = hearts / n;
    state.counters["popups"] = popups / n;
    state.counters["particles"] = particles / n;
    state.counters["objects"] = objects / n;
    state.counters["draws"] = draws / captures;
    state.counters["tris"] = triangles / captures;
    state.counters["floor_draws"] = groups / captures;
    state.counters["textures"] = textures / captures;
}
/// The least of the repetitions, beside Google Benchmark's mean and median.
double Least(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}
BENCHMARK(BM_ShopPeakFrame_OpenGL)
    ->UseManualTime()
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Least);

/// A frame of nothing: the clear and the present alone, with the same
/// finishing read taken off; what every frame costs before its first draw.
void BM_EmptyFrame_OpenGL(benchmark::State& state) {
    const benchpeak::CapturedFrame nothing;
    double cpu = 0.0;
    for (auto _ : state) {
        const Timed t = Measure([&] { benchpeak::DrawFloor(nothing); });
        state.SetIterationTime(t.wall);
        cpu += t.cpu;
    }
    if (state.iterations() > 0) state.counters["cpu_ms"] = 1e3 * cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EmptyFrame_OpenGL)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// The finishing read alone, after a frame of the scene whose drawing it has already waited for.
void BM_BackBufferRead_OpenGL(benchmark::State& state) {
    PeakDriver& driver = *g_lpDriver;
    driver.BetweenFrames();
    driver.Frame();
    ReadBack();
    for (auto _ : state) ReadBack();
}
BENCHMARK(BM_BackBufferRead_OpenGL)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const int parent = benchpeak::RunInGameFolder(argv);
    if (parent >= 0) return parent;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PeakDriver driver;
    g_lpDriver = &driver;
    if (!driver.PrepareProfile()) {
        std::fprintf(stderr, "%s\n", driver.error().c_str());
        return 1;
    }
    benchpeak::InstallCaptureSystem();
    const benchpeak::LevelChoice& level = driver.Level();
    std::printf("busiest level: %d (%s: %d fixtures, at most %d customers)\n", level.level, level.layout.c_str(),
                level.fixtures, level.maxCustomers);
    std::fflush(stdout);
    bool ran = false;
    const int result = driver.Run([&] {
        const benchpeak::SceneCounts c = driver.Count();
        CDevice* device = CSingleton::GetDevice();
        std::printf("peak: %d customers, %d fixtures, %d balloons, %d hearts rows, %d pop-ups, %d bonus items, "
                    "%d particles, HUD %s; back buffer %d x %d\n",
                    c.customers, c.fixtures, c.balloons, c.hearts, c.popups, c.bonusItems, c.particles,
                    c.hud ? "up" : "down", static_cast<int>(device->m_PresentParams.backBufferWidth),
                    static_cast<int>(device->m_PresentParams.backBufferHeight));
        std::fflush(stdout);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        ran = true;
    });
    if (!ran) {
        std::fprintf(stderr, "the peak was not reached: %s\n", driver.error().c_str());
        return 1;
    }
    return result;
}
