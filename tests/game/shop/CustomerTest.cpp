// Customers in the small test shop: refused templates, a customer who finds
// nothing to want, an empty think balloon, a desk replaced while a customer
// waits at it, hearts and patience.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shop/ClothItem.h"
#include "game/shop/DiscardBin.h"
#include "tests/game/shop/DayFixture.h"

namespace shoptest {
namespace {

// Checks customers at the edges of their behaviour: templates that must be refused, visits that
// end without a purchase, and waits that outlast the customer's patience. Some tests play the
// visit through the clicking policy of the base fixture, while others set a state by hand or call
// the arrival methods directly, so that no frame passes between two steps. Helpers write a
// customer template with a chosen tail and check that no spot or room stays taken after a visit.
class CustomerTest : public DayFixture {
protected:
    /// A customer template: the person fields, then tail.
    void WriteCustomerText(const std::string& path, const std::string& tail) {
        Common c;
        c.sprite = "Sprites\\person.spt";
        WriteTemplate(path, GameObject::kTypeCustomer,
                      CommonText(c) + FootprintText(false) + InteractiveText(Interactive{}) + PersonText() + tail);
    }
    void ExpectSpotsFree() {
        for (int list = 0; list < BrevanaShop::kSpotBonus; ++list)
            for (const ShopSpot& spot : Shop().GetSpots(list)) EXPECT_EQ(spot.m_lpOccupant, nullptr) << "list " << list;
        EXPECT_FALSE(GetRoom()->m_bReserved);
    }
};

TEST_F(CustomerTest, RefusedTemplatesNameTheFileAndMakeNothing) {
    LoadShop(CustomerTraits{});
    struct Case {
        const char* name;
        const char* tail;
        const char16_t* description;
    };
    // The tail begins with the minimum and maximum wanted, the like chance, the browse and
    // patience times and the hearts. Two counts come later, each followed by its entries: the
    // preferred garments and the kinds. Each row breaks one rule; "kinds beyond the tokens", for
    // example, announces 4 kinds with a single token left.
    const Case cases[] = {
        {"no hearts", "1 1 50 500 1000 0 1 0 1 0", u"A customer's hearts are below 1"},
        {"negative hearts", "1 1 50 500 1000 -3 1 0 1 0", u"A customer's hearts are below 1"},
        {"minimum above maximum", "2 1 50 500 1000 3 1 0 1 0",
         u"A customer's wanted counts lie outside 0 <= minimum <= maximum <= 3"},
        {"maximum beyond the balloon", "1 4 50 500 1000 3 1 0 1 0",
         u"A customer's wanted counts lie outside 0 <= minimum <= maximum <= 3"},
        {"negative minimum", "-1 1 50 500 1000 3 1 0 1 0",
         u"A customer's wanted counts lie outside 0 <= minimum <= maximum <= 3"},
        {"negative time", "1 1 50 -5 1000 3 1 0 1 0", u"A customer's time is negative"},
        {"preferred beyond the tokens", "1 1 50 500 1000 3 1 9 \"Template\\dress.obj\" 1 0",
         u"Count exceeds the tokens left"},
        {"kinds beyond the tokens", "1 1 50 500 1000 3 1 0 4 0", u"Count exceeds the tokens left"},
        {"preferred outside the content", "1 1 50 500 1000 3 1 1 \"C:\\dress.obj\" 1 0", u"Not a content path"},
        {"template ends early", "1 1 50 500", u"The file ends early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCustomerText("Template\\bad.obj", c.tail);
        ExpectBadTemplateRefused(c.description);
        // Nothing is spawned in this test, so the count must stay at 0 through all the cases.
        EXPECT_EQ(m_Day.m_nEntered, 0) << "a refused customer never entered";
    }
}

TEST_F(CustomerTest, ACustomerWhoFindsNothingToWantLeavesUnpaid) {
    struct Case {
        const char* name;
        CustomerTraits traits;
    };
    CustomerTraits otherKind;
    otherKind.kinds = {5};  // no rack offers kind 5
    CustomerTraits noKinds;
    noKinds.kinds = {};
    CustomerTraits drawsNone;
    drawsNone.minWanted = 0;
    drawsNone.maxWanted = 0;
    const Case cases[] = {{"a kind no rack offers", otherKind}, {"no kinds", noKinds}, {"a draw of 0", drawsNone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is replaced in place, so the address registered in SetUp stays valid, but the
        // assignment also clears the event callback, which has to be set again.
        m_Day = DayHost{};
        m_Day.m_OnEvent = [this] { Track(); };
        m_States.clear();
        // Both lists are cleared together because they share their indices. A customer of the next
        // shop could also get the address of an old one and be taken for it.
        m_Seen.clear();
        LoadShop(c.traits);
        Spawn();
        RunDay();
        EXPECT_EQ(Shop().CountCustomers(), 0) << "the day can end";
        ASSERT_EQ(m_States.size(), 1u);
        // From state 2 the customer goes straight to 17, without the states of waiting, fitting
        // and paying.
        EXPECT_EQ(m_States[0], (std::vector<int>{0, 1, 2, 17}));
        EXPECT_EQ(m_Day.m_nMoney, 0);
        EXPECT_EQ(m_Day.m_nServed, 0);
        EXPECT_EQ(m_Day.m_nSold, 0);
        ExpectSpotsFree();
    }
}

TEST_F(CustomerTest, AnEmptyBalloonIsDrawnWithoutGarments) {
    LoadShop(CustomerTraits{});
    Customer* customer = Spawn();
    Step();
    // Emptied before the balloon opens, so that it has no garment to show.
    customer->m_WantedItems.clear();
    customer->OpenThinkBalloon();
    // Mode, scales and part are set by hand to the fully open balloon, which spares the test the
    // frames of its opening.
    customer->m_nBalloonMode = Customer::kBalloonShown;
    for (float& scale : customer->m_fBalloonScale) scale = 1.0f;
    customer->m_nBalloonPart = 2;
    DrawLayer0();
    const std::size_t withBalloon = Drawn().size();
    customer->m_nBalloonMode = Customer::kBalloonHidden;
    DrawLayer0();
    // No frame passes between the two drawings, so the balloon is their one difference and the
    // rest of the scene cancels out.
    EXPECT_EQ(withBalloon, Drawn().size() + 3) << "the three balloon parts, nothing inside";
}

TEST_F(CustomerTest, ADeskReplacedWhileACustomerWaitsLeavesItWaiting) {
    LoadShop(CustomerTraits{});
    Customer* customer = Spawn();
    Track();
    for (int frame = 0; frame < 20000 && customer->m_nState != Customer::kWaitDesk; ++frame) {
        // The player stops serving once the customer heads for the desk. Otherwise Serve would man
        // the desk and the customer would pay instead of waiting.
        if (customer->m_nState < Customer::kFindDeskSpot) Serve();
        Step();
    }
    ASSERT_EQ(customer->m_nState, Customer::kWaitDesk);
    GameObject* bin = Place("Template\\bin.obj", kDeskX, kDeskY);
    Shop().ReplaceObjectAt(bin);
    ASSERT_EQ(GetDesk(), nullptr);
    // The desk is gone by now, so these frames check that a waiting customer copes without one,
    // neither leaving nor paying.
    Step(600);
    EXPECT_EQ(customer->m_nState, Customer::kWaitDesk);
    EXPECT_EQ(m_Day.m_nMoney, 0);
}

TEST_F(CustomerTest, PatienceCostsHeartsDownToMinusTwoAndGarmentsGiveThemBack) {
    CustomerTraits traits;
    traits.patienceMs = 100;
    traits.maxWanted = 1;
    LoadShop(traits);
    Customer* customer = Spawn();
    for (int frame = 0; frame < 2000 && customer->m_nState != Customer::kWaitGarments; ++frame) Step();
    ASSERT_EQ(customer->m_nState, Customer::kWaitGarments);
    EXPECT_EQ(customer->m_nHearts, 3);
    // 700 / 16 is 43 in whole numbers, and 2 more make 45 frames or 720 ms, enough for seven ticks
    // of 100 ms but not for eight. Five ticks take the hearts from 3 to -2; the other two must not
    // take them lower.
    Step(7 * 100 / 16 + 2);  // seven ticks: three, two, one, zero, -1, -2, -2
    EXPECT_EQ(customer->m_nHearts, -2);
    EXPECT_EQ(customer->GetAnimSlot(), GameObject::kSlotSad);
    // A garment handed over gives a heart back.
    Player* player = GetPlayer();
    // The rack visit puts a garment into the player's hands, which the next call hands over. With
    // no frame in between, patience cannot take a heart, and -2 becomes exactly -1.
    GetRack()->OnPlayerArrive(player);
    customer->OnPlayerArrive(player);
    EXPECT_EQ(customer->m_nHearts, -1);
    EXPECT_EQ(customer->m_nState, Customer::kWaitRoom);
    // Hearts never pass the maximum.
    customer->m_nHearts = 3;
    customer->m_nState = Customer::kDisliked;
    // Taking a disliked garment back normally gives a heart; at the maximum of 3 the number has to
    // stay.
    customer->OnPlayerArrive(player);
    EXPECT_EQ(customer->m_nHearts, 3);
}

}  // namespace
}  // namespace shoptest
