// Tests of the clocks: the system source's units and wrapping, and swapping
// in a manual source.
#include "platform/system/Clock.h"

#include <cstdint>

#include <gtest/gtest.h>

using namespace platform;

TEST(Clock, SystemCounterIsNanosecondsAndMillisecondsFollowIt) {
    SetClockSource(nullptr);
    EXPECT_EQ(GetPerformanceFrequency(), 1000000000);
    const std::uint32_t before = GetMilliseconds();
    const std::int64_t counter = GetPerformanceCounter();
    const std::uint32_t after = GetMilliseconds();
    // The milliseconds are the counter's, cut to 32 bits (so they wrap at 2^32).
    const auto fromCounter = static_cast<std::uint32_t>(static_cast<std::uint64_t>(counter / 1000000));
    EXPECT_LE(static_cast<std::uint32_t>(fromCounter - before), static_cast<std::uint32_t>(after - before));
    std::int64_t last = GetPerformanceCounter();
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t now = GetPerformanceCounter();
        EXPECT_GE(now, last);
        last = now;
    }
}

TEST(Clock, ManualSourceReplacesTheSystemClockUntilRemoved) {
    ManualClock manual(0xFFFFFFF0u);
    SetClockSource(&manual);
    EXPECT_EQ(GetMilliseconds(), 0xFFFFFFF0u);
    EXPECT_EQ(GetPerformanceFrequency(), 1000000);
    EXPECT_EQ(GetPerformanceCounter(), 0);
    manual.Advance(16);
    EXPECT_EQ(GetMilliseconds(), 0u);  // wrapped
    manual.Advance(16);
    EXPECT_EQ(GetMilliseconds(), 16u);
    EXPECT_EQ(GetPerformanceCounter(), 32000);
    // Elapsed time across the wrap is the unsigned difference.
    EXPECT_EQ(static_cast<std::uint32_t>(GetMilliseconds() - 0xFFFFFFF0u), 32u);
    SetClockSource(nullptr);
    EXPECT_EQ(GetPerformanceFrequency(), 1000000000);
}
