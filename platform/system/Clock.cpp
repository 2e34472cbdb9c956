// Clocks: the system source reads the monotonic clock; a test may install its
// own source, which every reader then sees.
#include "platform/system/Clock.h"

#include <atomic>
#include <ctime>

namespace platform {

namespace {

// The monotonic clock in nanoseconds.
std::int64_t MonotonicNanoseconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

class SystemClock : public ClockSource {
public:
    // Milliseconds of the monotonic clock, cut to 32 bits so that they wrap at 2^32.
    std::uint32_t Milliseconds() override {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(MonotonicNanoseconds() / 1000000));
    }
    std::int64_t Counter() override { return MonotonicNanoseconds(); }
    std::int64_t Frequency() override { return 1000000000; }
};

SystemClock g_systemClock;
std::atomic<ClockSource*> g_source{&g_systemClock};

}  // namespace

std::uint32_t GetMilliseconds() { return g_source.load()->Milliseconds(); }

std::int64_t GetPerformanceCounter() { return g_source.load()->Counter(); }

std::int64_t GetPerformanceFrequency() { return g_source.load()->Frequency(); }

void SetClockSource(ClockSource* source) { g_source.store(source ? source : &g_systemClock); }

bool IsSystemClock() { return g_source.load() == &g_systemClock; }

}  // namespace platform
