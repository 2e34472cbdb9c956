// Tests of the one random generator and its integer and float helpers. The
// checks that need the start of the sequence run in a freshly started copy of
// the test program, so they hold whatever else the process has drawn.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

/// Runs check in a freshly started copy of the program; check prints what went
/// wrong and returns false on failure.
void ExpectInFreshProcess(bool (*check)()) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(check() ? 0 : 1), ::testing::ExitedWithCode(0), ".*");
}

bool Report(bool ok, const char* what, long long got) {
    if (!ok) std::fprintf(stderr, "%s: got %lld\n", what, got);
    return ok;
}

}  // namespace

TEST(RandomDeathTest, EveryRunDrawsTheSameSequence) {
    ExpectInFreshProcess([] {
        const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
        for (int value : expected) {
            const int got = RandomRaw();
            if (!Report(got == value, "draw", got)) return false;
        }
        return true;
    });
}

TEST(RandomDeathTest, FirstRandomIntOfARunIs41) {
    ExpectInFreshProcess([] {
        const int v = RandomInt(0, 100);
        return Report(v == 41, "RandomInt(0, 100)", v);
    });
}

TEST(RandomDeathTest, EqualBoundsReturnTheBoundWithoutDrawing) {
    ExpectInFreshProcess([] {
        if (!Report(RandomInt(5, 5) == 5, "RandomInt(5, 5)", 0)) return false;
        if (!Report(RandomFloat(2.0f, 2.0f) == 2.0f, "RandomFloat(2, 2)", 0)) return false;
        const int next = RandomRaw();
        return Report(next == 41, "first draw after them", next);
    });
}

TEST(RandomDeathTest, TheCLibraryGeneratorIsNotUsed) {
    ExpectInFreshProcess([] {
        std::srand(12345);
        (void)std::rand();
        const int first = RandomRaw();
        if (!Report(first == 41, "first draw", first)) return false;
        std::srand(1);
        const int second = RandomRaw();
        return Report(second == 18467, "second draw", second);
    });
}

TEST(RandomDeathTest, FloatIsTheFloatingRemainderOfTheDraw) {
    ExpectInFreshProcess([] {
        // Draws 41, 18467, 6334: 41 rem 3 = 2, 18467 rem 2.5 = 2, 6334 rem 0.75 = 0.25.
        const float a = RandomFloat(0.0f, 3.0f);
        const float b = RandomFloat(10.0f, 12.5f);
        const float c = RandomFloat(-1.0f, -0.25f);
        return Report(a == 2.0f, "a", static_cast<long long>(a * 100)) &&
               Report(b == 12.0f, "b", static_cast<long long>(b * 100)) &&
               Report(c == -0.75f, "c", static_cast<long long>(c * 100));
    });
}

TEST(RandomTest, RawDrawsLieIn0To32767) {
    int lowest = INT_MAX, highest = INT_MIN;
    for (int i = 0; i < 1000000; ++i) {
        const int r = RandomRaw();
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 32767);
}

TEST(RandomTest, IntegerRanges) {
    struct Case {
        int a, b;
        int low, high;  // inclusive
        int reachHigh;  // the highest value seen is at least this (the lowest as near the low end)
    };
    const Case cases[] = {
        {0, 100, 0, 99, 99},
        {-5, 5, -5, 4, 4},
        {10, 4, 10, 15, 15},  // reversed bounds lie above a
        {7, 8, 7, 7, 7},
        {0, 100000, 0, 32767, 32000},  // never above a + 32767
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 100000; ++i) {
            const int v = RandomInt(c.a, c.b);
            ASSERT_GE(v, c.low) << c.a << ".." << c.b;
            ASSERT_LE(v, c.high) << c.a << ".." << c.b;
            seen.insert(v);
        }
        EXPECT_LE(*seen.begin(), c.low + (c.high - c.reachHigh)) << c.a << ".." << c.b;
        EXPECT_GE(*seen.rbegin(), c.reachHigh) << c.a << ".." << c.b;
    }
}

TEST(RandomTest, ExtremeBoundsWrapWithoutOverflow) {
    // The width INT_MAX - INT_MIN wraps to -1, so every draw leaves a.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomInt(INT_MIN, INT_MAX), INT_MIN);
    for (int i = 0; i < 100; ++i) {
        const int v = RandomInt(INT_MAX - 10, INT_MAX);
        EXPECT_GE(v, INT_MAX - 10);
    }
}

TEST(RandomTest, FloatRanges) {
    // A half or a quarter width always gives a.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(RandomFloat(0.0f, 0.5f), 0.0f);
        ASSERT_EQ(RandomFloat(3.0f, 3.25f), 3.0f);
    }
    // A whole-number width gives a plus whole numbers.
    std::set<float> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(RandomFloat(0.0f, 3.0f));
    EXPECT_EQ(seen, (std::set<float>{0.0f, 1.0f, 2.0f}));
    std::set<float> reversed;
    for (int i = 0; i < 1000; ++i) reversed.insert(RandomFloat(5.0f, 2.0f));
    EXPECT_EQ(reversed, (std::set<float>{5.0f, 6.0f, 7.0f}));
    // Other fractional widths spread over [a, a + width).
    bool fractional = false;
    for (int i = 0; i < 1000; ++i) {
        const float v = RandomFloat(1.0f, 1.7f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 1.7f);  // below 1.7 before the rounding to a float
        if (v != 1.0f) fractional = true;
    }
    EXPECT_TRUE(fractional);
}
