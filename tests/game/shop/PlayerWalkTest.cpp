// The player's walk in the small test shop: the route to a clicked object,
// the walk animations by load, arrival, an unreachable target and the
// cashier animation holding back the queue.
#include <gtest/gtest.h>

#include "engine/graphics/CSprite.h"
#include "game/shop/DiscardBin.h"
#include "tests/game/shop/DayFixture.h"

namespace shoptest {
namespace {

class PlayerWalkTest : public DayFixture {};

TEST_F(PlayerWalkTest, AClickedTargetIsWalkedToAndReached) {
    LoadShop(CustomerTraits{});
    Player* player = GetPlayer();
    ASSERT_NE(ClickOn(GetRack()), nullptr);
    EXPECT_EQ(GetRack()->m_nQueuedClicks, 1);
    Step(2);  // the route is asked for, then solved
    EXPECT_EQ(player->m_nActionState, Player::kStateWalking);
    Step();
    EXPECT_TRUE(player->m_bMoving);
    EXPECT_EQ(player->GetAnimSlot(), 0) << "empty hands: the first walk slots";
    for (int frame = 0; frame < 2000 && !player->m_ActionQueue.empty(); ++frame) Step();
    ASSERT_TRUE(player->m_ActionQueue.empty());
    EXPECT_EQ(player->m_CarriedItems.size(), 1u);
    EXPECT_EQ(GetRack()->m_nQueuedClicks, 0);
    EXPECT_NEAR(player->m_fX, kRackX, 8.0f);
    EXPECT_NEAR(player->m_fY, kRackY + 20.0f, 8.0f);
    EXPECT_EQ(player->GetAnimSlot(), GameObject::kSlotHold) << "one item: the hold idle";
}

TEST_F(PlayerWalkTest, AnUnreachableTargetCountsAsReached) {
    LoadShop(CustomerTraits{});
    Player* player = GetPlayer();
    // Walls all round the player before the first request builds the map.
    Shop().GetPathFinder().SetArea(platform::Rect{460, 560, 540, 568}, false, 8);
    Shop().GetPathFinder().SetArea(platform::Rect{460, 632, 540, 640}, false, 8);
    Shop().GetPathFinder().SetArea(platform::Rect{460, 560, 468, 640}, false, 8);
    Shop().GetPathFinder().SetArea(platform::Rect{532, 560, 540, 640}, false, 8);
    const float x = player->m_fX;
    const float y = player->m_fY;
    ClickOn(GetRack());
    for (int frame = 0; frame < 10 && !player->m_ActionQueue.empty(); ++frame) Step();
    EXPECT_TRUE(player->m_ActionQueue.empty()) << "the visit happened where the player stands";
    EXPECT_EQ(player->m_CarriedItems.size(), 1u);
    EXPECT_FLOAT_EQ(player->m_fX, x);
    EXPECT_FLOAT_EQ(player->m_fY, y);
}

TEST_F(PlayerWalkTest, TheCashierAnimationHoldsTheQueueUntilItsLastFrame) {
    LoadShop(CustomerTraits{});
    Player* player = GetPlayer();
    player->PlayAnimSlot(GameObject::kSlotCashier);
    player->m_nActionState = Player::kStateCashier;
    ClickOn(GetRack());
    Step(5);  // under the 300 ms of the animation
    EXPECT_EQ(player->m_nActionState, Player::kStateCashier);
    EXPECT_FALSE(player->m_bMoving);
    EXPECT_EQ(player->m_ActionQueue.size(), 1u) << "queued, not served";
    Step(20);
    EXPECT_NE(player->m_nActionState, Player::kStateCashier);
    EXPECT_TRUE(player->m_bMoving || player->m_ActionQueue.empty());
}

}  // namespace
}  // namespace shoptest
