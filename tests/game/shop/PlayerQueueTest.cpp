// The player's action queue: queue limits, cancelling, removing targets and
// handing garments over, on objects made without templates.
#include "game/shop/Player.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/shop/ClothItem.h"
#include "game/shop/ClothRack.h"
#include "game/shop/Customer.h"
#include "game/shop/DiscardBin.h"
#include "platform/system/Text.h"

namespace {

// Exercises the player's action queue on default-made objects, with no shop or renderer behind
// them. Queueing a target also raises the click count kept on that target, so the tests check
// queue and count together. Nothing steps the player here, so tests set the walking state and the
// moving flag by hand to see which calls reset them.
class PlayerQueueTest : public ::testing::Test {
protected:
    Player player;
    ClothRack rack;
    DiscardBin bin;
    Customer customer;
};

TEST_F(PlayerQueueTest, ClicksUpToEachTargetsLimit) {
    struct Case {
        const char* name;
        InteractiveObject* target;
        int clicks;
        int queued;
    };
    const Case cases[] = {
        {"rack: limit 2", &rack, 3, 2},
        {"bin: limit 1", &bin, 2, 1},
        {"customer: limit 1", &customer, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The queue starts empty with a new player, but the click count lives on the target and
        // outlasts the case, so it is cleared separately.
        Player p;
        c.target->m_nQueuedClicks = 0;
        for (int i = 0; i < c.clicks; ++i) p.QueueAction(c.target);
        EXPECT_EQ(static_cast<int>(p.m_ActionQueue.size()), c.queued);
        EXPECT_EQ(c.target->m_nQueuedClicks, c.queued);  // one mark per queued visit
    }
}

TEST_F(PlayerQueueTest, RightClickDropsTheLastAndHeadsForTheFirst) {
    player.QueueAction(&rack);
    player.QueueAction(&bin);
    player.QueueAction(&customer);
    player.m_nActionState = Player::kStateWalking;
    player.m_nFacing = -1;
    // Takes off the customer, the newest entry, with its mark. The state returns to idle although
    // two targets remain, so that the walk starts afresh toward the rack in front.
    player.CancelCurrentAction();
    ASSERT_EQ(player.m_ActionQueue.size(), 2u);
    EXPECT_EQ(player.m_ActionQueue.front(), &rack);
    EXPECT_EQ(player.m_ActionQueue.back(), &bin);
    EXPECT_EQ(customer.m_nQueuedClicks, 0);
    EXPECT_EQ(player.m_nActionState, Player::kStateIdle);
    EXPECT_EQ(player.m_nFacing, 1);
    // Down to nothing: the walk stops.
    player.CancelCurrentAction();
    // One entry is left at this point. The flag is set only now, so it is the cancel that empties
    // the queue which has to clear it.
    player.m_bMoving = true;
    player.CancelCurrentAction();
    EXPECT_TRUE(player.m_ActionQueue.empty());
    EXPECT_FALSE(player.m_bMoving);
    // On an empty queue it only stops.
    player.CancelCurrentAction();
    EXPECT_TRUE(player.m_ActionQueue.empty());
}

TEST_F(PlayerQueueTest, CancelAllClearsEveryMark) {
    player.QueueAction(&rack);
    // The second click gives the rack two marks, so clearing must remove both and not just one.
    player.QueueAction(&rack);
    player.QueueAction(&bin);
    player.m_bMoving = true;
    player.CancelAllActions();
    EXPECT_TRUE(player.m_ActionQueue.empty());
    EXPECT_EQ(rack.m_nQueuedClicks, 0);
    EXPECT_EQ(bin.m_nQueuedClicks, 0);
    EXPECT_FALSE(player.m_bMoving);
}

TEST_F(PlayerQueueTest, RemoveTargetStopsOnlyWhenItWasBeingServed) {
    player.QueueAction(&rack);
    player.QueueAction(&bin);
    // The rack stands both first and last, so removing it later must take out two entries that
    // were not neighbours when queued.
    player.QueueAction(&rack);
    player.m_bMoving = true;
    player.m_nActionState = Player::kStateWalking;
    player.RemoveTarget(&bin);  // not the first: the walk goes on
    EXPECT_TRUE(player.m_bMoving);
    EXPECT_EQ(player.m_nActionState, Player::kStateWalking);
    ASSERT_EQ(player.m_ActionQueue.size(), 2u);
    player.RemoveTarget(&rack);  // the first, and every entry of it
    EXPECT_TRUE(player.m_ActionQueue.empty());
    EXPECT_FALSE(player.m_bMoving);
    EXPECT_EQ(player.m_nActionState, Player::kStateIdle);
    EXPECT_EQ(rack.m_nQueuedClicks, 2);  // left as they are
}

TEST_F(PlayerQueueTest, HandsOverOnlyWhatTheCustomerWants) {
    // The customer's list gets plain pointers, so the test keeps the wanted garment alive itself.
    // Listing it twice works because garments are matched by template path, not by pointer.
    auto wanted = std::make_unique<ClothItem>();
    platform::CopyTruncated(wanted->m_szTemplate, GameObject::kPathLength, u"Template\\Dress.obj");
    auto shirt = new ClothItem;
    platform::CopyTruncated(shirt->m_szTemplate, GameObject::kPathLength, u"Template\\shirt.obj");
    auto dress = new ClothItem;
    platform::CopyTruncated(dress->m_szTemplate, GameObject::kPathLength, u"template\\DRESS.obj");
    customer.m_WantedItems.push_back(wanted.get());
    customer.m_WantedItems.push_back(wanted.get());  // wants two, so no room is looked for yet
    ASSERT_TRUE(player.ReceiveItem(shirt));
    ASSERT_TRUE(player.ReceiveItem(dress));
    EXPECT_FALSE(player.ReceiveItem(nullptr));  // hands full at 2
    // Returns how many garments changed hands: of the two carried only the dress matches, and it
    // uses up one of the two wishes.
    EXPECT_EQ(player.HandOverItems(&customer), 1);
    ASSERT_EQ(player.m_CarriedItems.size(), 1u);
    EXPECT_EQ(player.m_CarriedItems.front(), shirt);  // another template stays with the player
    ASSERT_EQ(customer.m_CarriedItems.size(), 1u);
    EXPECT_EQ(customer.m_CarriedItems.front(), dress);  // letter case ignored
    EXPECT_EQ(customer.m_WantedItems.size(), 1u);
}

}  // namespace
