// The small test shop and the clicking player's policy.
#include "tests/game/shop/DayFixture.h"

#include <algorithm>

#include "game/shop/ClothItem.h"

namespace shoptest {

// Builds the small shop, plays its one player by clicks and records which states the customers
// pass through. SetUp makes m_Day the shop's host, and its callback runs Track whenever an event
// is posted, after the base class has stored the event. LoadShop must come first in a test, then
// Spawn; RunDay then repeats Serve, Step and Track. Track therefore looks both inside and after a
// frame, which catches states that last less than one frame.
void DayHost::PostTutorialEvent(std::int32_t id, float x, float y, std::int32_t value, GameObject* sender) {
    TestShopHost::PostTutorialEvent(id, x, y, value, sender);
    if (m_OnEvent) m_OnEvent();
}

void DayFixture::SetUp() {
    ShopHarness::SetUp();
    // With a maximum of 0 no bonus item drops, so none can get in the way of the player's clicks.
    m_Day.m_nMaxBonus = 0;
    m_Day.m_bTutorial = true;
    m_Day.m_OnEvent = [this] { Track(); };
    ShopHost::Register(&m_Day);
}

void DayFixture::TearDown() {
    // The shop goes while its host is still whole. Left to the destructors it would outlive m_Day,
    // because members of this class are destroyed before those of the base class.
    m_lpShop.reset();
    m_Day.m_OnEvent = nullptr;
    ShopHarness::TearDown();
}

std::string DayFixture::PersonText() {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "walk 0 1 1 0\n";
    for (int i = 0; i < 8; ++i) text += "0 0 ";
    return text + "\n";
}

void DayFixture::LoadShop(const CustomerTraits& traits) {
    // The list is written as its count followed by its entries: {0} becomes "1 0" and an empty
    // list becomes "0". The default traits give the line "1 1 100 500 100000 3 1 0 1 0".
    std::string kinds = std::to_string(traits.kinds.size());
    for (int kind : traits.kinds) kinds += " " + std::to_string(kind);
    WriteServingShop("Level\\test.lay", std::to_string(traits.minWanted) + " " + std::to_string(traits.maxWanted) +
                                             " " + std::to_string(traits.likeChance) + " " +
                                             std::to_string(traits.browseMs) + " " + std::to_string(traits.patienceMs) +
                                             " " + std::to_string(traits.hearts) + " 1 0 " + kinds + "\n");
    MakeShop();
    Shop().LoadLevel(u"Level\\test.lay");
    Shop().RebuildCatalog();
}

void DayFixture::ExpectBadTemplateRefused(const char16_t* description) {
    const std::size_t listed = Shop().GetObjects().size();
    std::unique_ptr<Exception> e =
        bvtest::CatchException([&] { Shop().CreateFromTemplate(u"Template\\bad.obj", false); });
    // Guards the reads of the exception below. A failed ASSERT leaves just this helper, so a
    // caller's loop goes on to its next case.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), description);
    EXPECT_NE(bvtest::ParametersOf(*e).find(u"Template\\bad.obj"), std::u16string::npos);
    EXPECT_EQ(Shop().GetObjects().size(), listed);
}

Customer* DayFixture::Spawn() {
    // Spawning is switched on for this one call, so that no further customer turns up by itself
    // while the test steps through frames.
    Shop().EnableSpawning(true);
    GameObject* made = Shop().SpawnCustomer();
    Shop().EnableSpawning(false);
    return dynamic_cast<Customer*>(made);
}

Player* DayFixture::GetPlayer() const { return dynamic_cast<Player*>(m_lpShop->FindByType(GameObject::kTypePlayer)); }
ClothRack* DayFixture::GetRack() const {
    return dynamic_cast<ClothRack*>(m_lpShop->FindByType(GameObject::kTypeClothRack));
}
FittingRoom* DayFixture::GetRoom() const {
    return dynamic_cast<FittingRoom*>(m_lpShop->FindByType(GameObject::kTypeFittingRoom));
}
// Null when the shop has no desk, which happens after a test replaces it; Serve checks for that.
CashDesk* DayFixture::GetDesk() const { return dynamic_cast<CashDesk*>(m_lpShop->FindByType(GameObject::kTypeCashDesk)); }

std::vector<Customer*> DayFixture::Customers() const {
    std::vector<Customer*> out;
    for (const auto& object : m_lpShop->GetObjects())
        if (Customer* c = dynamic_cast<Customer*>(object.get())) out.push_back(c);
    return out;
}

InteractiveObject* DayFixture::ClickOn(const GameObject* object) {
    // An object's y is its foot, so half its height is taken off: at y 300 and a height of 80 the
    // click goes to y 260.
    return Click(static_cast<int>(object->m_fX), static_cast<int>(object->m_fY) - object->GetHeight() / 2);
}

void DayFixture::Serve(bool (*ready)(const Customer&)) {
    Player* player = GetPlayer();
    // One errand at a time: a click made while the player is busy would queue up and act on a
    // state that has changed by then.
    if (!player->m_ActionQueue.empty() || player->m_nActionState != Player::kStateIdle) return;
    const std::vector<Customer*> customers = Customers();
    for (Customer* c : customers)
        if (c->m_nState == Customer::kDisliked && player->m_CarriedItems.size() < 2) {
            ClickOn(c);
            return;
        }
    for (Customer* c : customers) {
        if (c->m_nState != Customer::kWaitGarments || c->m_WantedItems.empty()) continue;
        if (ready && !ready(*c)) continue;
        const bool holding = std::any_of(player->m_CarriedItems.begin(), player->m_CarriedItems.end(),
                                         [c](const ClothItem* item) {
                                             // Building a string makes the comparison go by
                                             // characters; two bare arrays would be compared by
                                             // address.
                                             return std::u16string(item->m_szTemplate) ==
                                                    c->m_WantedItems.front()->m_szTemplate;
                                         });
        ClickOn(holding ? static_cast<GameObject*>(c) : GetRack());
        // The first waiting customer who is ready takes the whole turn, so the others are served
        // one after another in list order.
        return;
    }
    for (Customer* c : customers)
        if (c->m_nState >= Customer::kFindDeskSpot && c->m_nState <= Customer::kWaitDesk) {
            CashDesk* desk = GetDesk();
            if (desk && !desk->m_bManned) ClickOn(desk);
            // Returns even when the desk is already manned, so that the player stays there until
            // the customer has paid.
            return;
        }
}

void DayFixture::Track() {
    for (Customer* c : Customers()) {
        // m_Seen and m_States run in parallel. Customers are known by address alone, so entries of
        // those who have left can stay in the list without being read through.
        auto seen = std::find(m_Seen.begin(), m_Seen.end(), c);
        if (seen == m_Seen.end()) {
            m_Seen.push_back(c);
            m_States.push_back({c->m_nState});
            continue;
        }
        std::vector<int>& states = m_States[static_cast<std::size_t>(seen - m_Seen.begin())];
        // Repeated sightings collapse: 2, 2, 2, 3 is stored as 2, 3. Track can therefore be called
        // as often as needed.
        if (states.back() != c->m_nState) states.push_back(c->m_nState);
    }
}

void DayFixture::RunDay(int limit, bool (*ready)(const Customer&)) {
    Track();
    // Reaching the limit is not reported as a failure; the test has to notice it from the figures
    // it checks afterwards.
    for (int frame = 0; frame < limit && m_lpShop->CountCustomers() > 0; ++frame) {
        Serve(ready);
        Step();
        Track();
    }
}

}  // namespace shoptest
