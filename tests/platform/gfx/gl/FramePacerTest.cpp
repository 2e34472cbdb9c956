// Frame pacing where the swap does not wait for the display, on a fake clock:
// held to 60 frames per second when vertical sync is missing or swaps keep
// returning at once, left alone when swaps wait, off when disabled.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/gfx/gl/FramePacer.h"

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
    /// One frame: work, then a swap that takes swapTime.
    void Frame(GfxGLFramePacer& pacer, Clock::duration work, Clock::duration swapTime) {
        m_now += work;
        pacer.BeforeSwap();
        m_now += swapTime;
        pacer.AfterSwap();
    }
    Clock::time_point m_now{milliseconds(1000)};
    std::vector<Clock::duration> m_sleeps;
};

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

TEST(GfxFramePacerTest, QuickSwapsInARowStartHoldingAWaitingSwapStops) {
    FakeTime time;
    GfxGLFramePacer pacer = time.Pacer();
    pacer.SetSyncExpected(true);
    for (std::uint32_t i = 0; i + 1 < GfxGLFramePacer::kQuickSwapsToHold; ++i) {
        time.Frame(pacer, milliseconds(1), microseconds(200));
        EXPECT_FALSE(pacer.Holding());
    }
    time.Frame(pacer, milliseconds(1), microseconds(200));
    EXPECT_TRUE(pacer.Holding());
    EXPECT_FALSE(time.m_sleeps.empty());
    // The display starts to wait: swaps of a full period mean sync works.
    time.m_sleeps.clear();
    time.Frame(pacer, milliseconds(1), milliseconds(15));
    EXPECT_FALSE(pacer.Holding());
    time.Frame(pacer, milliseconds(1), milliseconds(15));
    EXPECT_TRUE(time.m_sleeps.empty());
}

TEST(GfxFramePacerTest, SlowFramesAreNotDelayedFurther) {
    FakeTime time;
    GfxGLFramePacer pacer = time.Pacer();
    pacer.SetSyncExpected(false);
    for (int i = 0; i < 5; ++i) time.Frame(pacer, milliseconds(40), microseconds(100));
    EXPECT_TRUE(time.m_sleeps.empty());
}

TEST(GfxFramePacerTest, DisabledPacingNeverSleeps) {
    FakeTime time;
    GfxGLFramePacer pacer = time.Pacer();
    pacer.SetSyncExpected(false);
    pacer.SetEnabled(false);
    for (int i = 0; i < 10; ++i) time.Frame(pacer, milliseconds(1), microseconds(100));
    EXPECT_TRUE(time.m_sleeps.empty());
    EXPECT_FALSE(pacer.Holding());
}
