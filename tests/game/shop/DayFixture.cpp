// The small test shop and the clicking player's policy.
#include "tests/game/shop/DayFixture.h"

#include <algorithm>

#include "game/shop/ClothItem.h"

namespace shoptest {

void DayHost::PostTutorialEvent(std::int32_t id, float x, float y, std::int32_t value, GameObject* sender) {
    TestShopHost::PostTutorialEvent(id, x, y, value, sender);
    if (m_OnEvent) m_OnEvent();
}

void DayFixture::SetUp() {
    ShopHarness::SetUp();
    m_Day.m_nMaxBonus = 0;
    m_Day.m_bTutorial = true;
    m_Day.m_OnEvent = [this] { Track(); };
    ShopHost::Register(&m_Day);
}

void DayFixture::TearDown() {
    m_lpShop.reset();
    m_Day.m_OnEvent = nullptr;
    ShopHarness::TearDown();
}

void DayFixture::WritePersonSprite() {
    WriteSprite("Sprites\\person.spt", 20, 40,
                {{"default"}, {"idle"}, {"walk", 2}, {"hold"}, {"hold2"}, {"like", 2}, {"dislike", 2}, {"sad"},
                 {"sadh"}, {"cashier", 3}, {"point", 2}});
    WriteFile("Sprites\\person.spt",
              "default 1 100 0\nidle 1 100 0\nwalk 2 100 0\nhold 1 100 0\nhold2 1 100 0\nlike 2 100 2 3\n"
              "dislike 2 100 2 3\nsad 1 100 0\nsadh 1 100 0\ncashier 3 100 1\npoint 2 100 2 0\n");
}

std::string DayFixture::PersonText() {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "walk 0 1 1 0\n";
    for (int i = 0; i < 8; ++i) text += "0 0 ";
    return text + "\n";
}

void DayFixture::LoadShop(const CustomerTraits& traits) {
    WritePersonSprite();
    WriteSprite("Sprites\\timer.spt", 10, 10, {{"default", 3, 100, 1}});
    for (const char* image : {"Resource/PriceTag.pic", "Resource/ThinkBallonSml.pic", "Resource/ThinkBallon0.pic",
                              "Resource/ThinkBallon1.pic", "Resource/ThinkBallon2.pic", "Resource/ThinkBallon3.pic",
                              "Resource/WrongCloth.pic", "Resource/FullHeart.pic", "Resource/EmptyHeart.pic"})
        EXPECT_TRUE(bvtest::WriteSolidPng(m_dir.file(image), 12, 12, 0xFFFFFFFFu));
    WriteGarment("Template\\dress.obj", 0, 90);
    WriteMoneyTemplate(500, 150);

    Common person;
    person.sprite = "Sprites\\person.spt";
    person.x = 500;
    person.y = 600;
    WriteTemplate("Template\\player.obj", GameObject::kTypePlayer,
                  CommonText(person) + FootprintText(false) + InteractiveText(Interactive{}) + PersonText());
    Common customer = person;
    customer.x = 0;
    customer.y = 0;
    Interactive customerUse;
    customerUse.useX = 30;
    std::string kinds = std::to_string(traits.kinds.size());
    for (int kind : traits.kinds) kinds += " " + std::to_string(kind);
    WriteTemplate("Template\\customer.obj", GameObject::kTypeCustomer,
                  CommonText(customer) + FootprintText(false) + InteractiveText(customerUse) + PersonText() +
                      std::to_string(traits.minWanted) + " " + std::to_string(traits.maxWanted) + " " +
                      std::to_string(traits.likeChance) + " " + std::to_string(traits.browseMs) + " " +
                      std::to_string(traits.patienceMs) + " " + std::to_string(traits.hearts) + " 1 0 " + kinds + "\n");
    Interactive below;
    below.useY = 20;
    WriteTemplate("Template\\rack.obj", GameObject::kTypeClothRack,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(below) +
                      "0 0 4 0 5 0 0 \"Sprites\\timer.spt\" 1 0 \"Template\\dress.obj\"\n0 0 0 0 0 0 0 0 0 0\n");
    WriteTemplate("Template\\room.obj", GameObject::kTypeFittingRoom,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(below) + "0 1000\n");
    WriteTemplate("Template\\desk.obj", GameObject::kTypeCashDesk,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(below) + "0 20\n");
    WriteTemplate("Template\\bin.obj", GameObject::kTypeDiscardBin,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(below));
    WriteFile("Level\\test.lay",
              "\"Resource\\shop.pic\"\n100 650\n100 720\n"
              "2 300 420 360 420\n1 600 450\n2 450 260 400 260\n1 800 500\n"
              "1 \"Template\\customer.obj\"\n0\n"
              "4 \"Template\\rack.obj\" 200 300 1 \"Template\\room.obj\" 700 300 1\n"
              "\"Template\\desk.obj\" 500 200 1 \"Template\\bin.obj\" 850 600 1\n");
    MakeShop();
    Shop().LoadLevel(u"Level\\test.lay");
    Shop().RebuildCatalog();
}

void DayFixture::ExpectBadTemplateRefused(const char16_t* description) {
    const std::size_t listed = Shop().GetObjects().size();
    std::unique_ptr<Exception> e =
        bvtest::CatchException([&] { Shop().CreateFromTemplate(u"Template\\bad.obj", false); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), description);
    EXPECT_NE(bvtest::ParametersOf(*e).find(u"Template\\bad.obj"), std::u16string::npos);
    EXPECT_EQ(Shop().GetObjects().size(), listed);
}

Customer* DayFixture::Spawn() {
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
CashDesk* DayFixture::GetDesk() const { return dynamic_cast<CashDesk*>(m_lpShop->FindByType(GameObject::kTypeCashDesk)); }

std::vector<Customer*> DayFixture::Customers() const {
    std::vector<Customer*> out;
    for (const auto& object : m_lpShop->GetObjects())
        if (Customer* c = dynamic_cast<Customer*>(object.get())) out.push_back(c);
    return out;
}

InteractiveObject* DayFixture::ClickOn(const GameObject* object) {
    return Click(static_cast<int>(object->m_fX), static_cast<int>(object->m_fY) - object->GetHeight() / 2);
}

void DayFixture::Serve(bool (*ready)(const Customer&)) {
    Player* player = GetPlayer();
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
                                             return std::u16string(item->m_szTemplate) ==
                                                    c->m_WantedItems.front()->m_szTemplate;
                                         });
        ClickOn(holding ? static_cast<GameObject*>(c) : GetRack());
        return;
    }
    for (Customer* c : customers)
        if (c->m_nState >= Customer::kFindDeskSpot && c->m_nState <= Customer::kWaitDesk) {
            CashDesk* desk = GetDesk();
            if (desk && !desk->m_bManned) ClickOn(desk);
            return;
        }
}

void DayFixture::Track() {
    for (Customer* c : Customers()) {
        auto seen = std::find(m_Seen.begin(), m_Seen.end(), c);
        if (seen == m_Seen.end()) {
            m_Seen.push_back(c);
            m_States.push_back({c->m_nState});
            continue;
        }
        std::vector<int>& states = m_States[static_cast<std::size_t>(seen - m_Seen.begin())];
        if (states.back() != c->m_nState) states.push_back(c->m_nState);
    }
}

void DayFixture::RunDay(int limit, bool (*ready)(const Customer&)) {
    Track();
    for (int frame = 0; frame < limit && m_lpShop->CountCustomers() > 0; ++frame) {
        Serve(ready);
        Step();
        Track();
    }
}

}  // namespace shoptest
