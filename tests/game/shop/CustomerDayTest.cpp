// Scripted shop days: a player who only clicks serves the customers of the
// small test shop, and the states, events, money and figures are read back.
#include <gtest/gtest.h>

#include <vector>

#include "game/shop/ClothItem.h"
#include "game/shop/MoneyPopup.h"
#include "tests/game/shop/DayFixture.h"

namespace shoptest {
namespace {

// Plays whole customer visits from entry to exit and compares the recorded path with fixed lists
// of state and event numbers. Each test loads the shop with chosen traits, spawns customers and
// repeats Serve, Step and Track until no customer is left, either through RunDay or in a loop of
// its own that looks in between frames. Track fills m_States with one list per customer, in the
// order they were first seen, while the day host collects events, money and counts. ExpectShopFree
// then checks that the visit gave back its spots and the fitting room.
class CustomerDayTest : public DayFixture {
protected:
    std::vector<int> EventIds() const {
        std::vector<int> ids;
        for (const TestShopHost::Event& e : m_Day.m_Events) ids.push_back(e.id);
        return ids;
    }
    const MoneyPopup* FindPopup() const {
        for (const auto& object : m_lpShop->GetObjects())
            if (const MoneyPopup* popup = dynamic_cast<const MoneyPopup*>(object.get())) return popup;
        return nullptr;
    }
    void ExpectShopFree() {
        // The loop stops before kSpotBonus, so the spots for bonus items are left out of the
        // check.
        for (int list = 0; list < BrevanaShop::kSpotBonus; ++list)
            for (const ShopSpot& spot : Shop().GetSpots(list)) EXPECT_EQ(spot.m_lpOccupant, nullptr) << "list " << list;
        EXPECT_FALSE(GetRoom()->m_bReserved);
        EXPECT_EQ(GetRoom()->m_nState, FittingRoom::kStateFree);
    }
};

TEST_F(CustomerDayTest, ALikingCustomerIsServedAndPaysInFull) {
    LoadShop(CustomerTraits{});
    Spawn();
    int paidAt = -1;
    const MoneyPopup* popup = nullptr;
    // Records the state the customer is created in; a first look after Step could miss it.
    Track();
    for (int frame = 0; frame < 20000 && Shop().CountCustomers() > 0; ++frame) {
        Serve();
        Step();
        Track();
        // The pop-up is looked up until it is first found, so the checks inside run once, in the
        // frame the payment appears. Later the pointer is tested for null but not followed, since
        // the pop-up may be gone by then.
        if (!popup && (popup = FindPopup())) {
            paidAt = frame;
            EXPECT_EQ(popup->m_nAmount, 120);
            EXPECT_EQ(popup->m_nTip, 40);
            EXPECT_EQ(GetPlayer()->m_nActionState, Player::kStateCashier);
        }
    }
    ASSERT_EQ(m_States.size(), 1u);
    // States 4 and 5 are absent because the one fitting room is free; a customer who has to wait
    // for it passes through both.
    EXPECT_EQ(m_States[0], (std::vector<int>{0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17}));
    EXPECT_EQ(EventIds(), (std::vector<int>{0, 1, 2, 3, 7, 9}));
    EXPECT_GE(paidAt, 0);
    // The day's money equals the pop-up's amount: the tip of 40 is not added on top to make 160.
    EXPECT_EQ(m_Day.m_nMoney, 120);
    EXPECT_EQ(m_Day.m_nServed, 1);
    EXPECT_EQ(m_Day.m_nSold, 1);
    EXPECT_EQ(m_Day.m_nEntered, 1);
    EXPECT_EQ(Shop().CountCustomers(), 0);
    ExpectShopFree();
}

TEST_F(CustomerDayTest, ADislikedGarmentGoesBackAndTheSecondFittingIsLiked) {
    CustomerTraits traits;
    // A chance of 0 makes the first fitting fail for certain, yet the second one is liked all the
    // same.
    traits.likeChance = 0;
    traits.patienceMs = 1500;
    LoadShop(traits);
    Customer* customer = Spawn();
    int heartsBefore = 0;
    int heartsAfter = 0;
    bool tookBack = false;
    bool patientInSecondFitting = false;
    Track();
    // The garment is taken back once the wait has cost a heart, so the heart it gives back shows.
    auto ready = [](const Customer&) { return true; };
    for (int frame = 0; frame < 20000 && Shop().CountCustomers() > 0; ++frame) {
        if (customer->m_nState == Customer::kDisliked && !tookBack) {
            // While no heart has been lost the player is held back and frames just pass. At full
            // hearts the heart given back would be cut off at the maximum and could not be seen.
            if (customer->m_nHearts == customer->m_nMaxHearts) {
                Step();
                Track();
                continue;
            }
            heartsBefore = customer->m_nHearts;
        }
        Serve(ready);
        Step();
        Track();
        // The customer pointer is dead once the count reaches 0, so the loop must end before the
        // lines below read through it.
        if (Shop().CountCustomers() == 0) break;  // the customer is gone
        if (tookBack && customer->m_nState == Customer::kTryingOn) patientInSecondFitting |= customer->m_bPatienceRunning;
        // Browsing happens twice. The first time the list has at most four entries, so a longer
        // list marks the return after the dislike.
        if (!tookBack && customer->m_nState == Customer::kBrowsing && m_States[0].size() > 4) {
            tookBack = true;
            heartsAfter = customer->m_nHearts;
            EXPECT_EQ(GetPlayer()->m_CarriedItems.size(), 1u) << "the garment is back in the player's hands";
        }
    }
    ASSERT_TRUE(tookBack);
    EXPECT_TRUE(patientInSecondFitting) << "patience runs on through the second fitting";
    EXPECT_EQ(heartsAfter, heartsBefore + 1);
    EXPECT_EQ(m_States[0], (std::vector<int>{0, 1, 2, 3, 6, 7, 8, 9, 10, 12, 2, 3, 7, 8, 9, 10, 11, 14, 15, 16, 17}));
    EXPECT_EQ(EventIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 8, 2, 3, 7, 9}));
    EXPECT_EQ(m_Day.m_nServed, 1);
    EXPECT_EQ(m_Day.m_nSold, 1);
    EXPECT_GT(m_Day.m_nMoney, 0);
    ExpectShopFree();
}

TEST_F(CustomerDayTest, TheSecondCustomerWaitsForTheOneRoom) {
    LoadShop(CustomerTraits{});
    Spawn();
    Spawn();
    RunDay();
    ASSERT_EQ(m_States.size(), 2u);
    EXPECT_EQ(m_States[0], (std::vector<int>{0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17}));
    EXPECT_EQ(m_States[1], (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17}));
    EXPECT_EQ(m_Day.m_nServed, 2);
    EXPECT_EQ(m_Day.m_nSold, 2);
    // Twice 120: waiting for the room costs the second customer nothing here, as the default
    // patience is 100000 ms.
    EXPECT_EQ(m_Day.m_nMoney, 240);
    ExpectShopFree();
}

TEST_F(CustomerDayTest, AGarmentBroughtAtTheLowestHeartsPaysTwo) {
    CustomerTraits traits;
    traits.patienceMs = 100;
    LoadShop(traits);
    Spawn();
    // The garment is held back until the hearts stand at -2, the lowest value they reach, so the
    // payment is the smallest one.
    RunDay(20000, [](const Customer& c) { return c.m_nHearts == -2; });
    EXPECT_EQ(m_Day.m_nMoney, 2);
    EXPECT_EQ(m_Day.m_nServed, 1);
    ExpectShopFree();
}

}  // namespace
}  // namespace shoptest
