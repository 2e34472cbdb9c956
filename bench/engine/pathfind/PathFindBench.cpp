// Benchmarks of the path finder on the shop's 128 by 128 grid of 8-pixel
// cells: a long route through a winding, obstacle-filled floor, and a goal
// that no route reaches (every reachable cell is searched), on a furnished
// and on an empty floor.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "engine/core/CSingleton.h"
#include "engine/graphics/CRenderer.h"
#include "engine/pathfind/PathFindEngine.h"

namespace {

constexpr int kGrid = 128;
constexpr int kCell = 8;

/// A renderer in the registry and an engine with the shop's grid. Init reads
/// the image header from a scratch folder that is removed again at once.
class BenchEngine {
public:
    BenchEngine() {
        namespace fs = std::filesystem;
        const fs::path previous = fs::current_path();
        const fs::path folder = fs::temp_directory_path() / ("bv-pathfind-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder / "Resource" / "UI");
        {
            // A 1 by 1 black 24-bit BMP: file header, info header, one padded pixel.
            static const unsigned char bmp[58] = {
                'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                            //
                40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,  //
                0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                //
                0, 0, 0, 0};
            std::ofstream out(folder / "Resource" / "UI" / "black.pic", std::ios::binary);
            out.write(reinterpret_cast<const char*>(bmp), sizeof bmp);
        }
        CSingleton::Register(CSingleton::kRendererSlot, &m_Renderer);
        fs::current_path(folder);
        m_lpEngine = std::make_unique<AStar::PathFindEngine>();
        m_lpEngine->Init(static_cast<float>(kCell), kGrid, kGrid);
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    ~BenchEngine() {
        m_lpEngine.reset();
        CSingleton::Register(CSingleton::kRendererSlot, nullptr);
    }

    AStar::PathFindEngine& Engine() { return *m_lpEngine; }

    /// Marks cells [c0, c1] by [r0, r1] (inclusive).
    void Block(int c0, int r0, int c1, int r1) {
        m_lpEngine->SetArea({c0 * kCell, r0 * kCell, c1 * kCell, (r1 + 1) * kCell}, false, 8);
    }

private:
    CRenderer m_Renderer;
    std::unique_ptr<AStar::PathFindEngine> m_lpEngine;
};

/// Searches one request from start to goal cell per iteration.
void Run(benchmark::State& state, BenchEngine& bench, int sc, int sr, int gc, int gr, int expectedState) {
    AStar::PathFindEngine& engine = bench.Engine();
    const platform::GfxVector2 start{sc * kCell + 4.0f, sr * kCell + 4.0f};
    const platform::GfxVector2 goal{gc * kCell + 4.0f, gr * kCell + 4.0f};
    int steps = 0;
    for (auto _ : state) {
        auto request = engine.RequestPath(start, goal, 0, false);
        engine.ProcessRequest();
        if (request->GetState() != expectedState) {
            state.SkipWithError("unexpected search result");
            return;
        }
        steps = request->GetStepsCount();
        benchmark::DoNotOptimize(steps);
    }
    state.counters["steps"] = steps;
}

// Horizontal walls every 8 rows with the gap alternating between the left
// and the right end, so the route winds across the whole floor, plus random
// fixture footprints (2 to 3 cells) inside the corridors.
void BM_LongPathAcrossObstacles(benchmark::State& state) {
    BenchEngine bench;
    for (int row = 8, n = 0; row < kGrid - 1; row += 8, ++n) {
        if (n % 2 == 0)
            bench.Block(0, row, kGrid - 9, row);
        else
            bench.Block(8, row, kGrid - 1, row);
    }
    std::mt19937 random(7);
    for (int i = 0; i < 160; ++i) {
        const int c = std::uniform_int_distribution<int>(10, kGrid - 14)(random);
        const int corridor = std::uniform_int_distribution<int>(0, 14)(random);
        const int r = corridor * 8 + 1 + std::uniform_int_distribution<int>(0, 1)(random) * 4;
        bench.Block(c, r, c + std::uniform_int_distribution<int>(1, 2)(random), r + 1);
    }
    Run(state, bench, 0, 0, 0, kGrid - 2, AStar::PathRequest::kStateFound);
}
BENCHMARK(BM_LongPathAcrossObstacles)->Unit(benchmark::kMicrosecond);

// A goal walled in by a ring of footprints on an otherwise furnished floor:
// the search visits every cell it can reach and fails.
void BM_UnreachableGoal(benchmark::State& state) {
    BenchEngine bench;
    std::mt19937 random(11);
    for (int i = 0; i < 40; ++i) {
        const int c = std::uniform_int_distribution<int>(2, 60)(random);
        const int r = std::uniform_int_distribution<int>(2, 120)(random);
        bench.Block(c, r, c + 3, r + 2);
    }
    bench.Block(90, 90, 100, 90);
    bench.Block(90, 100, 100, 100);
    bench.Block(90, 90, 90, 100);
    bench.Block(100, 90, 100, 100);
    Run(state, bench, 0, 0, 95, 95, AStar::PathRequest::kStateNoPath);
}
BENCHMARK(BM_UnreachableGoal)->Unit(benchmark::kMicrosecond);

// The worst case: the goal walled in on an empty floor, so the search visits
// every other cell of the grid before it fails.
void BM_UnreachableGoalOnEmptyFloor(benchmark::State& state) {
    BenchEngine bench;
    bench.Block(90, 90, 100, 90);
    bench.Block(90, 100, 100, 100);
    bench.Block(90, 90, 90, 100);
    bench.Block(100, 90, 100, 100);
    Run(state, bench, 0, 0, 95, 95, AStar::PathRequest::kStateNoPath);
}
BENCHMARK(BM_UnreachableGoalOnEmptyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
