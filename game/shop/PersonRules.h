// The arithmetic of persons and customers that needs no shop: the payment
// and tip rule, walk-animation slots, the carried-item direction, one step of
// the axis-by-axis walk and the row of hearts.
#pragma once

#include <cstdint>

namespace PersonRules {

/// Walking directions, as the walk-animation slots number them.
constexpr std::int32_t kDirDown = 0;
constexpr std::int32_t kDirUp = 1;
constexpr std::int32_t kDirLeft = 2;
constexpr std::int32_t kDirRight = 3;

/// The lowest patience a customer falls to.
constexpr std::int32_t kMinHearts = -2;
/// The least a customer pays.
constexpr std::int32_t kMinPay = 2;

/// The payment for garments worth sum: hearts * sum / maxHearts + sum / 3,
/// the product formed first (in 64 bits) and each division truncating toward
/// zero, at least kMinPay and at most the largest int32. maxHearts must be
/// at least 1 (asserted).
std::int32_t ComputePay(std::int32_t sum, std::int32_t hearts, std::int32_t maxHearts);
/// The tip shown beside a payment: pay / 3 at full hearts, else 0.
std::int32_t ComputeTip(std::int32_t pay, std::int32_t hearts, std::int32_t maxHearts);

/// The load part of a walk slot: 0 with empty hands, 1 with one item, 2 with more.
std::int32_t LoadOf(std::int32_t carried);
/// The walk-animation slot: direction + 4 * load.
std::int32_t WalkSlot(std::int32_t direction, std::int32_t carried);
/// The direction used to place carried items for an animation slot: walk
/// slots give their direction (left becomes right when facing is 0 or
/// less); any other slot gives 0.
std::int32_t CarryDirection(std::int32_t slot, std::int32_t facing);

/// Position, direction and facing moved one walk step toward a waypoint.
struct WalkStep {
    float x;
    float y;
    std::int32_t direction;
    std::int32_t facing;
};
/// One frame of the walk: x first, then y, each by the full step and never
/// past the waypoint; the last axis case that applies picks the direction
/// (starting at down) and the facing (starting at the given one).
WalkStep StepToward(float x, float y, float wx, float wy, float step, std::int32_t facing);

/// The horizontal spacing of the hearts row and its total width.
struct HeartRow {
    std::int32_t step;
    std::int32_t total;
};
/// For an object width, a heart width and maxHearts (at least 1, asserted):
/// step (width - heartWidth) / maxHearts over the width, unless that exceeds
/// heartWidth + 1, which then spaces the hearts over maxHearts * (heartWidth + 1).
HeartRow LayoutHearts(std::int32_t width, std::int32_t heartWidth, std::int32_t maxHearts);

}  // namespace PersonRules
