// The payment rule, walk slots, the walk step and the hearts row.
#include "game/shop/PersonRules.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Exception.h"

namespace {

struct PayCase {
    std::int32_t sum, hearts, maxHearts, pay, tip;
};

TEST(PersonRulesTest, PaymentTable) {
    const PayCase cases[] = {
        {90, 3, 3, 120, 40},   // full hearts: a third on top as tip
        {90, 1, 3, 60, 0},     //
        {90, -2, 3, 2, 0},     // -60 + 30 raised to the least payment
        {45, -1, 4, 4, 0},     // -45 / 4 truncates toward zero: -11 + 15
        {5, 2, 3, 4, 0},       // product first: 10 / 3 + 1, not 2 * (5 / 3) + 1
        {75, 5, 5, 100, 33},   //
        {1, 3, 3, 2, 0},       // 1 + 0 raised to 2; its tip 0 shows no line
        {0, 3, 3, 2, 0},       // nothing carried still pays the least
    };
    for (const PayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sum << ", " << c.hearts << "/" << c.maxHearts);
        const std::int32_t pay = PersonRules::ComputePay(c.sum, c.hearts, c.maxHearts);
        EXPECT_EQ(pay, c.pay);
        EXPECT_EQ(PersonRules::ComputeTip(pay, c.hearts, c.maxHearts), c.tip);
    }
}

TEST(PersonRulesTest, PaymentProductDoesNotOverflow) {
    // 3 * 1e9 exceeds 32 bits; the product is formed in 64.
    EXPECT_EQ(PersonRules::ComputePay(1'000'000'000, 3, 3), 1'333'333'333);
    EXPECT_EQ(PersonRules::ComputePay(std::numeric_limits<std::int32_t>::max(), 3, 3),
              std::numeric_limits<std::int32_t>::max());
}

TEST(PersonRulesTest, PaymentRefusesMaxHeartsBelowOne) {
    for (std::int32_t maxHearts : {0, -1}) {
        try {
            PersonRules::ComputePay(90, 0, maxHearts);
            ADD_FAILURE() << "no exception for " << maxHearts;
        } catch (Exception* e) {
            delete e;
        }
    }
}

TEST(PersonRulesTest, WalkSlotsByDirectionAndLoad) {
    struct Case {
        std::int32_t direction, carried, slot;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 6}, {3, 1, 7}, {0, 2, 8}, {3, 3, 11}, {1, 4, 9}};
    for (const Case& c : cases) EXPECT_EQ(PersonRules::WalkSlot(c.direction, c.carried), c.slot) << c.direction << " " << c.carried;
}

TEST(PersonRulesTest, CarryDirectionFromSlot) {
    struct Case {
        std::int32_t slot, facing, direction;
    } cases[] = {{0, 1, 0}, {4, 1, 0}, {9, 1, 1}, {2, 1, 2}, {6, 0, 3}, {10, -1, 3}, {3, 1, 3},
                 {11, -1, 3}, {16, 1, 0}, {25, -1, 0}, {-1, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PersonRules::CarryDirection(c.slot, c.facing), c.direction) << c.slot << " " << c.facing;
}

TEST(PersonRulesTest, WalkStepMovesBothAxesAndVerticalWins) {
    // Diagonal: full step on each axis, the vertical case picks the animation.
    PersonRules::WalkStep s = PersonRules::StepToward(100, 100, 50, 50, 4, -1);
    EXPECT_FLOAT_EQ(s.x, 96);
    EXPECT_FLOAT_EQ(s.y, 96);
    EXPECT_EQ(s.direction, PersonRules::kDirUp);
    EXPECT_EQ(s.facing, 1);
    // Horizontal only: right faces -1.
    s = PersonRules::StepToward(10, 20, 50, 20, 4, 1);
    EXPECT_FLOAT_EQ(s.x, 14);
    EXPECT_EQ(s.direction, PersonRules::kDirRight);
    EXPECT_EQ(s.facing, -1);
    // Never past the waypoint.
    s = PersonRules::StepToward(10, 20, 12, 21, 4, 1);
    EXPECT_FLOAT_EQ(s.x, 12);
    EXPECT_FLOAT_EQ(s.y, 21);
    EXPECT_EQ(s.direction, PersonRules::kDirDown);
    // Standing on the waypoint: down, facing kept.
    s = PersonRules::StepToward(12, 21, 12, 21, 4, -1);
    EXPECT_EQ(s.direction, PersonRules::kDirDown);
    EXPECT_EQ(s.facing, -1);
}

TEST(PersonRulesTest, HeartsRowSpacing) {
    struct Case {
        std::int32_t width, heart, maxHearts, step, total;
    } cases[] = {
        {64, 16, 3, 16, 64},   // (64 - 16) / 3 = 16 fits
        {200, 16, 3, 17, 51},  // too wide: hearts one pixel apart
        {20, 16, 4, 1, 20},    //
        {10, 16, 3, -2, 10},   // a narrow person overlaps its hearts
    };
    for (const Case& c : cases) {
        const PersonRules::HeartRow row = PersonRules::LayoutHearts(c.width, c.heart, c.maxHearts);
        EXPECT_EQ(row.step, c.step) << c.width;
        EXPECT_EQ(row.total, c.total) << c.width;
    }
}

}  // namespace
