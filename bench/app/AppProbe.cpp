// The game program's start-up time and its peak memory, measured from inside
// a copy of the program (bench/app/startup.sh runs it and prints the
// figures). The program runs itself from a private copy of the game's folder
// (see benchpeak::RunInGameFolder), so each run is a first start on fresh
// settings.
//
//   bv-app-probe startup  prints "startup_ms <ms>": the wall time from the
//                         exec of the copy (CLOCK_MONOTONIC, taken in the
//                         child right before execv) to the return of the
//                         first Present with the splash screen up (the idle
//                         pass after the first frame), on the real clock;
//                         and "main_ms <ms>": the same from main's entry.
//   bv-app-probe memory   plays into the busiest level at its peak (as the
//                         full-frame benchmark does), holds it for 600
//                         frames and prints "peak_rss_kb <kB>" (VmHWM of
//                         /proc/self/status), "rss_kb <kB>" (VmRSS) and
//                         what it is made of: "anon_kb" (RssAnon: the
//                         heaps, the graphics driver's included) and
//                         "file_kb" (RssFile: the program's and libraries'
//                         pages).
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "bench/game/peak/PeakDriver.h"

namespace {

constexpr int kPeakFrames = 600;

std::int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

/// A "Vm...:" figure of /proc/self/status in kB (-1 when missing).
long StatusKb(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(name);
    while (std::getline(status, line))
        if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
            return std::stol(line.substr(length + 1));
    return -1;
}

int Startup(std::int64_t mainNs) {
    benchpeak::PeakDriver driver(false);
    std::int64_t firstFrameNs = 0;
    const int result = driver.RunToFirstFrame([&] { firstFrameNs = MonotonicNs(); });
    if (firstFrameNs == 0) {
        std::fprintf(stderr, "no first frame: %s\n", driver.error().c_str());
        return 1;
    }
    const std::int64_t execNs = benchpeak::ExecStartNs();
    if (execNs > 0) std::printf("startup_ms %.2f\n", 1e-6 * static_cast<double>(firstFrameNs - execNs));
    std::printf("main_ms %.2f\n", 1e-6 * static_cast<double>(firstFrameNs - mainNs));
    return result;
}

int Memory() {
    benchpeak::PeakDriver driver;
    if (!driver.PrepareProfile()) {
        std::fprintf(stderr, "%s\n", driver.error().c_str());
        return 1;
    }
    long peakKb = -1, rssKb = -1, anonKb = -1, fileKb = -1;
    int peakFrames = 0;
    benchpeak::SceneCounts counts;
    const int result = driver.Run([&] {
        for (int frame = 0; frame < kPeakFrames; ++frame) {
            driver.BetweenFrames();
            driver.Frame();
            peakFrames += driver.AtPeak();
        }
        counts = driver.Count();
        peakKb = StatusKb("VmHWM");
        rssKb = StatusKb("VmRSS");
        anonKb = StatusKb("RssAnon");
        fileKb = StatusKb("RssFile");
    });
    if (peakKb < 0) {
        std::fprintf(stderr, "the peak was not reached: %s\n", driver.error().c_str());
        return 1;
    }
    const benchpeak::LevelChoice& level = driver.Level();
    std::printf("level %d: %d customers, %d fixtures, %d objects; %d of %d frames at the peak\n", level.level,
                counts.customers, counts.fixtures, counts.objects, peakFrames, kPeakFrames);
    std::printf("peak_rss_kb %ld\nrss_kb %ld\nanon_kb %ld\nfile_kb %ld\n", peakKb, rssKb, anonKb, fileKb);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const std::int64_t mainNs = MonotonicNs();
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "startup" && mode != "memory") {
        std::fprintf(stderr, "usage: %s startup|memory\n", argv[0]);
        return 2;
    }
    const int parent = benchpeak::RunInGameFolder(argv);
    if (parent >= 0) return parent;
    return mode == "startup" ? Startup(mainNs) : Memory();
}
