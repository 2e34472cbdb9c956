// Frame pacing where the swap does not wait for the display, on a fake clock:
// held to the display's period when vertical sync is missing or frames keep
// coming much faster than the period (whatever the swap took, a skipped swap
// included), left alone when the swap waits for the display, never slept on
// when late, off for an immediate presentation interval and while a test's
// clock stands in for the system clock.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/gfx/gl/FramePacer.h"
#include "platform/system/Clock.h"

using platform::GfxGLFramePacer;
using Clock = GfxGLFramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

namespace {

class FakeTime {
public:
    GfxGLFramePacer Pacer() {
        return GfxGLFramePacer([this] { return m_now; },
                               [this](Clock::duration d) {
                                   m_sleeps.push_back(d);
                                   m_now += d;
                               });
    }
    /// One frame: work, then a swap that takes swapTime. Returns when the
    /// pacer let the frame go.
    Clock::time_point Frame(GfxGLFramePacer& pacer, Clock::duration work, Clock::duration swapTime) {
        m_now += work;
        pacer.BeforeSwap();
        m_now += swapTime;
        pacer.AfterSwap();
        return m_now;
    }
    Clock::time_point m_now{milliseconds(1000)};
    std::vector<Clock::duration> m_sleeps;
};

constexpr Clock::duration kSixtieth = GfxGLFramePacer::kDefaultPeriod;

}  // namespace

TEST(GfxFramePacerTest, WithoutVerticalSyncFramesAreHeldToSixtyPerSecond) {
    FakeTime time;
    GfxGLFramePacer pacer = time.Pacer();
    pacer.SetSyncExpected(false);
    const Clock::time_point start = time.m_now;
    for (int i = 0; i < 61; ++i) time.Frame(pacer, milliseconds(1), microseconds(100));
    EXPECT_TRUE(pacer.Holding());
    // 60 periods after the first frame.
    const auto elapsed = std::chrono::duration_cast<milliseconds>(time.m_now - start);
    EXPECT_GE(elapsed.count(), 999);
    EXPECT_LE(elapsed.count(), 1003);
    EXPECT_EQ(time.m_sleeps.size(), 60u);
}

TEST(GfxFramePacerTest, FramesFasterThanThePeriodAreHeldWhateverTheSwapTook) {
    // Vertical sync is on, but frames come quicker than the display could
    // show them: a swap that returns at once, one that copies for a while
    // without waiting, and a skipped swap.
    struct Case {
        const char* name;
        Clock::duration work;
        Clock::duration swap;
    };
    const Case cases[] = {
        {"skipped swap", microseconds(300), Clock::duration::zero()},
        {"swap returning at once", milliseconds(1), microseconds(200)},
        {"slow swap that does not wait", milliseconds(1), milliseconds(5)},
        {"long frame still under the period", milliseconds(3), milliseconds(8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTime time;
        GfxGLFramePacer pacer = time.Pacer();
        pacer.SetSyncExpected(true);
        // The first frame has nothing to be measured against; the quick ones
        // after it start holding once there are enough in a row.
        time.Frame(pacer, c.work, c.swap);
        for (std::uint32_t i = 1; i < GfxGLFramePacer::kFramesToSwitch; ++i) {
            time.Frame(pacer, c.work, c.swap);
            EXPECT_FALSE(pacer.Holding());
        }
        EXPECT_TRUE(time.m_sleeps.empty());
        Clock::time_point last = time.m_now;
        for (int i = 0; i < 30; ++i) {
            const Clock::time_point shown = time.Frame(pacer, c.work, c.swap);
            EXPECT_TRUE(pacer.Holding());
            EXPECT_EQ(shown - last, kSixtieth) << "frame " << i;
            last = shown;
        }
        EXPECT_EQ(time.m_sleeps.size(), 30u);
    }
}

TEST(GfxFramePacerTest, FramesThatComeAPeriodApartAreNotSleptOn) {
    // The swap waits for the display: frames end about a period apart,
    // jittering a little, whatever share of it the swap took.
    struct Case {
        const char* name;
        int refreshRate;
        std::vector<Clock::duration> frames;  // work then swap, per frame
    };
    const Case cases[] = {
        {"60 Hz, even", 60, {microseconds(16667)}},
        {"60 Hz, jitter", 60, {microseconds(15900), microseconds(17400), microseconds(16600), microseconds(16100)}},
        {"unknown rate at 60 Hz", 0, {microseconds(16667)}},
        {"59 Hz display", 59, {microseconds(16949)}},
        {"120 Hz", 120, {microseconds(8333), microseconds(8100), microseconds(8600)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTime time;
        GfxGLFramePacer pacer = time.Pacer();
        pacer.SetSyncExpected(true, c.refreshRate);
        for (int i = 0; i < 120; ++i) {
            const Clock::duration frame = c.frames[static_cast<std::size_t>(i) % c.frames.size()];
            time.Frame(pacer, milliseconds(1), frame - milliseconds(1));
            EXPECT_FALSE(pacer.Holding()) << "frame " << i;
        }
        EXPECT_TRUE(time.m_sleeps.empty());
    }
}

TEST(GfxFramePacerTest, QuickFramesInARowStartHoldingWaitingSwapsInARowStop) {
    // Swaps that return at once at first (buffers still free), then wait for
    // the display.
    FakeTime time;
    GfxGLFramePacer pacer = time.Pacer();
    pacer.SetSyncExpected(true);
    for (std::uint32_t i = 0; i < GfxGLFramePacer::kFramesToSwitch; ++i) {
        time.Frame(pacer, milliseconds(1), microseconds(200));
        EXPECT_FALSE(pacer.Holding());
    }
    time.Frame(pacer, milliseconds(1), microseconds(200));
    EXPECT_TRUE(pacer.Holding());
    EXPECT_FALSE(time.m_sleeps.empty());
    time.m_sleeps.clear();
    // Frames a period apart: the held ones are due as they end, and enough
    // of them in a row let frames go.
    for (std::uint32_t i = 1; i < GfxGLFramePacer::kFramesToSwitch; ++i) {
        time.Frame(pacer, milliseconds(1), microseconds(15667));
        EXPECT_TRUE(pacer.Holding());
    }
    for (int i = 0; i < 5; ++i) {
        time.Frame(pacer, milliseconds(1), microseconds(15667));
        EXPECT_FALSE(pacer.Holding());
    }
    EXPECT_TRUE(time.m_sleeps.empty());
    // One quick frame alone is not enough to hold again.
    time.Frame(pacer, milliseconds(1), microseconds(200));
    EXPECT_FALSE(pacer.Holding());
    EXPECT_TRUE(time.m_sleeps.empty());
}

TEST(GfxFramePacerTest, AFrameNowAndThenThatTookLongerDoesNotStopTheHolding) {
    // Quick frames held to the period, among them one that took most of the
    // period, one just over it, and one several periods long.
    const Clock::duration slower[] = {microseconds(14000), microseconds(17000), milliseconds(50)};
    for (const Clock::duration slow : slower) {
        SCOPED_TRACE(std::chrono::duration_cast<microseconds>(slow).count());
        FakeTime time;
        GfxGLFramePacer pacer = time.Pacer();
        pacer.SetSyncExpected(true);
        for (std::uint32_t i = 0; i <= GfxGLFramePacer::kFramesToSwitch; ++i) {
            time.Frame(pacer, milliseconds(4), milliseconds(1));
        }
        ASSERT_TRUE(pacer.Holding());
        time.Frame(pacer, slow - milliseconds(1), milliseconds(1));
        EXPECT_TRUE(pacer.Holding());
        // The quick frames after it are held at once.
        time.m_sleeps.clear();
        Clock::time_point last = time.Frame(pacer, milliseconds(4), milliseconds(1));
        for (int i = 0; i < 10; ++i) {
            const Clock::time_point shown = time.Frame(pacer, milliseconds(4), milliseconds(1));
            EXPECT_TRUE(pacer.Holding());
            EXPECT_EQ(shown - last, kSixtieth);
            last = shown;
        }
        EXPECT_GE(time.m_sleeps.size(), 10u);
    }
}

TEST(GfxFramePacerTest, ALateFrameIsNotDelayedFurther) {
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "vertical sync on" : "vertical sync off");
        FakeTime time;
        GfxGLFramePacer pacer = time.Pacer();
        pacer.SetSyncExpected(sync);
        for (std::uint32_t i = 0; i <= GfxGLFramePacer::kFramesToSwitch; ++i) {
            time.Frame(pacer, milliseconds(1), microseconds(100));
        }
        ASSERT_TRUE(pacer.Holding());
        time.m_sleeps.clear();
        // Later than the period, whether by the drawing or by the swap.
        time.Frame(pacer, milliseconds(40), microseconds(100));
        time.Frame(pacer, milliseconds(1), milliseconds(25));
        time.Frame(pacer, milliseconds(17), microseconds(100));
        EXPECT_TRUE(time.m_sleeps.empty());
    }
}

TEST(GfxFramePacerTest, ALittleLateFrameKeepsTheCadence) {
    FakeTime time;
    GfxGLFramePacer pacer = time.Pacer();
    pacer.SetSyncExpected(false);
    const Clock::time_point first = time.Frame(pacer, milliseconds(1), microseconds(100));
    // 4 ms past its moment: not slept on, and the next frame is held to the
    // moment two periods after the first rather than a period after the late one.
    time.Frame(pacer, microseconds(16667 + 3900), microseconds(100));
    EXPECT_TRUE(time.m_sleeps.empty());
    const Clock::time_point next = time.Frame(pacer, milliseconds(1), microseconds(100));
    EXPECT_EQ(next - first, 2 * kSixtieth);
}

TEST(GfxFramePacerTest, TheDisplaysRefreshRateSetsThePeriod) {
    struct Case {
        int refreshRate;
        Clock::duration period;
    };
    const Case cases[] = {
        {0, kSixtieth},
        {-1, kSixtieth},
        {60, std::chrono::nanoseconds(16666666)},
        {75, std::chrono::nanoseconds(13333333)},
        {144, std::chrono::nanoseconds(6944444)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refreshRate);
        FakeTime time;
        GfxGLFramePacer pacer = time.Pacer();
        pacer.SetSyncExpected(false, c.refreshRate);
        EXPECT_EQ(pacer.Period(), c.period);
        Clock::time_point last = time.Frame(pacer, Clock::duration::zero(), Clock::duration::zero());
        for (int i = 0; i < 10; ++i) {
            const Clock::time_point shown = time.Frame(pacer, Clock::duration::zero(), Clock::duration::zero());
            EXPECT_EQ(shown - last, c.period);
            last = shown;
        }
    }
    EXPECT_EQ(GfxGLFramePacer::RefreshRateOf(nullptr), 0);
}

TEST(GfxFramePacerTest, AnImmediatePresentationIntervalNeverHolds) {
    // The device switches pacing off for an immediate interval.
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "vertical sync on" : "vertical sync off");
        FakeTime time;
        GfxGLFramePacer pacer = time.Pacer();
        pacer.SetSyncExpected(sync);
        pacer.SetEnabled(false);
        for (int i = 0; i < 10; ++i) {
            time.Frame(pacer, milliseconds(1), i % 2 ? Clock::duration::zero() : microseconds(100));
            EXPECT_FALSE(pacer.Holding());
        }
        EXPECT_TRUE(time.m_sleeps.empty());
        // Switched on again, the first frame is measured afresh.
        pacer.SetEnabled(true);
        time.Frame(pacer, milliseconds(1), microseconds(100));
        EXPECT_TRUE(time.m_sleeps.empty());
    }
}

TEST(GfxFramePacerTest, PacedOnTheSystemClockWhateverTheWindowSystemButNotOnATestsClock) {
    // The program started headless runs on the system clock and is paced
    // like any other; a test that drives it with its own clock runs as fast
    // as it can.
    FakeTime time;
    GfxGLFramePacer pacer = time.Pacer();
    pacer.SetSyncExpected(false);
    platform::ManualClock manual(1000);
    platform::SetClockSource(&manual);
    for (int i = 0; i < 10; ++i) {
        time.Frame(pacer, milliseconds(1), Clock::duration::zero());
        EXPECT_FALSE(pacer.Holding());
    }
    EXPECT_TRUE(time.m_sleeps.empty());
    platform::SetClockSource(nullptr);
    for (int i = 0; i < 10; ++i) time.Frame(pacer, milliseconds(1), Clock::duration::zero());
    EXPECT_TRUE(pacer.Holding());
    EXPECT_EQ(time.m_sleeps.size(), 9u);
}
