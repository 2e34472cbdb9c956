// Tests of the interval timers, the game timer and the pause and time-skip
// flags, over a clock that moves only when the test says so.
#include "engine/core/Timer.h"

#include <gtest/gtest.h>

#include "platform/system/Clock.h"

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetClockSource(&m_clock);
        SetGamePaused(false);
        SetGameTimeSkip(false);
    }
    void TearDown() override {
        SetGamePaused(false);
        SetGameTimeSkip(false);
        platform::SetClockSource(nullptr);
    }

    /// Advances the clock by ms, then ticks.
    template <class Timer>
    bool After(Timer& timer, std::uint32_t ms) {
        m_clock.Advance(ms);
        return timer.Tick();
    }

    platform::ManualClock m_clock{1000};
};

/// Counts how often Reset runs, to show that SetInterval goes through the slot.
class CountingTimer : public CTimer {
public:
    using CTimer::CTimer;
    void Reset() override {
        ++m_nResets;
        CTimer::Reset();
    }
    int m_nResets = 0;
};

}  // namespace

TEST_F(TimerTest, FiresWhenTheIntervalIsReached) {
    CTimer timer(100);
    EXPECT_FALSE(After(timer, 99));
    EXPECT_TRUE(After(timer, 1));
    EXPECT_FALSE(After(timer, 0));
}

TEST_F(TimerTest, CountsFromConstruction) {
    m_clock.Advance(5000);
    CTimer timer(100);
    EXPECT_FALSE(After(timer, 50));
    EXPECT_TRUE(After(timer, 50));
}

TEST_F(TimerTest, ZeroIntervalFiresAtEveryTick) {
    CTimer timer(0);
    EXPECT_TRUE(timer.Tick());
    EXPECT_TRUE(timer.Tick());
    EXPECT_TRUE(After(timer, 16));
}

TEST_F(TimerTest, TimeBeyondTheIntervalIsDropped) {
    CTimer timer(100);
    EXPECT_TRUE(After(timer, 150));
    EXPECT_FALSE(After(timer, 60));  // the 50 over were not carried
    EXPECT_TRUE(After(timer, 40));
}

TEST_F(TimerTest, ThreeMissedIntervalsFireOnceAndStartAgain) {
    CTimer timer(100);
    EXPECT_TRUE(After(timer, 300));
    EXPECT_FALSE(timer.Tick());
    EXPECT_FALSE(After(timer, 99));
    EXPECT_TRUE(After(timer, 1));
}

TEST_F(TimerTest, ResetAndSetIntervalRestartTheCount) {
    CountingTimer timer(100);
    EXPECT_FALSE(After(timer, 90));
    timer.Reset();
    EXPECT_FALSE(After(timer, 90));
    EXPECT_TRUE(After(timer, 10));

    m_clock.Advance(80);
    timer.SetInterval(50);
    EXPECT_EQ(timer.m_nResets, 2);
    EXPECT_FALSE(After(timer, 49));
    EXPECT_TRUE(After(timer, 1));
}

TEST_F(TimerTest, ClockWrapAroundIsHarmless) {
    m_clock.Set(0xFFFFFFF0u);
    CTimer plain(100);
    CGameTimer game(100);
    m_clock.Advance(0x20);  // wraps to 0x10
    EXPECT_FALSE(plain.Tick());
    EXPECT_FALSE(game.Tick());
    m_clock.Advance(68);
    EXPECT_TRUE(plain.Tick());
    EXPECT_TRUE(game.Tick());
}

TEST_F(TimerTest, GameTimerRunsLikeAPlainTimerWhenNotPaused) {
    CGameTimer timer(100);
    EXPECT_FALSE(After(timer, 99));
    EXPECT_TRUE(After(timer, 1));
    EXPECT_TRUE(After(timer, 250));
    EXPECT_FALSE(After(timer, 99));
}

TEST_F(TimerTest, GameTimerTickedThroughAPauseDoesNotCountIt) {
    CGameTimer timer(1000);
    EXPECT_FALSE(After(timer, 400));
    SetGamePaused(true);
    for (int frame = 0; frame < 625; ++frame) ASSERT_FALSE(After(timer, 16)) << "frame " << frame;  // 10 s
    SetGamePaused(false);
    EXPECT_FALSE(After(timer, 16));  // the first tick after the pause counts nothing
    SetGameTimeSkip(false);          // as the level controller does on its next update
    int fired = 0;
    int firstFrame = -1;
    for (int frame = 0; frame < 62; ++frame) {  // about a second
        if (After(timer, 16)) {
            ++fired;
            if (firstFrame < 0) firstFrame = frame;
        }
    }
    EXPECT_EQ(fired, 1);
    // 400 ms were counted before the pause, so it fires on the 38th frame (400 + 38 * 16 >= 1000).
    EXPECT_EQ(firstFrame, 37);
}

TEST_F(TimerTest, GameTimerNeverFiresWhilePaused) {
    CGameTimer timer(0);
    SetGamePaused(true);
    EXPECT_FALSE(timer.Tick());
    EXPECT_FALSE(After(timer, 1000));
    SetGamePaused(false);
    EXPECT_TRUE(timer.Tick());
}

TEST_F(TimerTest, TimeSkipHidesAPauseTheTimerWasNotTickedThrough) {
    CGameTimer skipped(1000);
    CGameTimer counted(1000);
    m_clock.Advance(100);
    skipped.Tick();
    counted.Tick();
    SetGamePaused(true);
    m_clock.Advance(10000);  // neither is ticked during the pause
    SetGamePaused(false);
    EXPECT_TRUE(IsGameTimeSkip());
    EXPECT_FALSE(skipped.Tick());
    SetGameTimeSkip(false);
    EXPECT_TRUE(counted.Tick());  // without the flag the pause would have counted
    EXPECT_FALSE(After(skipped, 899));
    EXPECT_TRUE(After(skipped, 1));
}

TEST_F(TimerTest, TimeSkipDoesNotAffectPlainTimers) {
    CTimer timer(100);
    SetGameTimeSkip(true);
    EXPECT_TRUE(After(timer, 100));
    SetGamePaused(true);
    EXPECT_TRUE(After(timer, 100));
}

TEST_F(TimerTest, EndingAPauseSetsTimeSkipAndPausingLeavesIt) {
    EXPECT_FALSE(IsGamePaused());
    EXPECT_FALSE(IsGameTimeSkip());
    SetGamePaused(true);
    EXPECT_TRUE(IsGamePaused());
    EXPECT_FALSE(IsGameTimeSkip());
    SetGamePaused(false);
    EXPECT_FALSE(IsGamePaused());
    EXPECT_TRUE(IsGameTimeSkip());
    SetGamePaused(true);  // pausing leaves the flag set
    EXPECT_TRUE(IsGameTimeSkip());
    SetGameTimeSkip(false);
    EXPECT_FALSE(IsGameTimeSkip());
    SetGamePaused(false);  // also when it was already running
    SetGamePaused(false);
    EXPECT_TRUE(IsGameTimeSkip());
}
