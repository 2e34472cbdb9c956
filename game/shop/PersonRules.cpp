// The arithmetic of persons and customers: payment, slots, walk steps, hearts.
#include "game/shop/PersonRules.h"

#include <algorithm>
#include <limits>

#include "engine/core/Exception.h"

namespace PersonRules {

// Pure calculations without shared state, so each result depends on the arguments alone. The walk
// slots are built by WalkSlot and taken apart again by CarryDirection, so both must agree on four
// directions per load.
std::int32_t ComputePay(std::int32_t sum, std::int32_t hearts, std::int32_t maxHearts) {
    BV_ASSERT(maxHearts >= 1, "maxHearts >= 1");
    const std::int64_t pay = static_cast<std::int64_t>(hearts) * sum / maxHearts + sum / 3;
    const std::int64_t most = std::numeric_limits<std::int32_t>::max();
    // Negative hearts can push the sum below zero: for sum 100, hearts -2 and maxHearts 5, -40 +
    // 33 = -7 becomes 2.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(pay, kMinPay, most));
}

std::int32_t ComputeTip(std::int32_t pay, std::int32_t hearts, std::int32_t maxHearts) {
    return hearts >= maxHearts ? pay / 3 : 0;
}

std::int32_t LoadOf(std::int32_t carried) {
    if (carried <= 0) return 0;
    return carried == 1 ? 1 : 2;
}

// Moving right with two items gives 3 + 4 * 2 = 11, the highest walk slot.
std::int32_t WalkSlot(std::int32_t direction, std::int32_t carried) { return direction + 4 * LoadOf(carried); }

std::int32_t CarryDirection(std::int32_t slot, std::int32_t facing) {
    if (slot < 0 || slot > 11) return kDirDown;
    const std::int32_t direction = slot % 4;
    if (direction == kDirLeft && facing <= 0) return kDirRight;
    return direction;
}

// Clamping to the waypoint keeps the opposite test of an axis from firing too. From (0, 0) to (10,
// 3) with step 4 the result is (4, 3), and the y case overrides direction and facing with down and
// 1.
WalkStep StepToward(float x, float y, float wx, float wy, float step, std::int32_t facing) {
    WalkStep out{x, y, kDirDown, facing};
    if (out.x > wx) {
        out.x = std::max(out.x - step, wx);
        out.direction = kDirLeft;
        out.facing = 1;
    }
    if (out.x < wx) {
        out.x = std::min(out.x + step, wx);
        out.direction = kDirRight;
        out.facing = -1;
    }
    if (out.y > wy) {
        out.y = std::max(out.y - step, wy);
        out.direction = kDirUp;
        out.facing = 1;
    }
    if (out.y < wy) {
        out.y = std::min(out.y + step, wy);
        out.direction = kDirDown;
        out.facing = 1;
    }
    return out;
}

HeartRow LayoutHearts(std::int32_t width, std::int32_t heartWidth, std::int32_t maxHearts) {
    BV_ASSERT(maxHearts >= 1, "maxHearts >= 1");
    HeartRow row{(width - heartWidth) / maxHearts, width};
    // Hearts overlap when space is short and are capped when it is ample. For heart width 20 and
    // five hearts, width 100 gives step 16 over 100, while width 200 gives 36, capped to 21 over
    // 105.
    if (row.step > heartWidth + 1) {
        row.step = heartWidth + 1;
        row.total = maxHearts * (heartWidth + 1);
    }
    return row;
}

}  // namespace PersonRules
