// A small test shop for the persons, fixtures and customers: one rack of
// dresses, one fitting room, the cash desk, the bin, the player and one
// customer template, written as content; and a player's policy that serves
// the customers only through clicks, reading their state to aim.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/shop/CashDesk.h"
#include "game/shop/ClothRack.h"
#include "game/shop/Customer.h"
#include "game/shop/FittingRoom.h"
#include "game/shop/Player.h"
#include "tests/game/shop/ShopHarness.h"

namespace shoptest {

/// What the customer template says.
struct CustomerTraits {
    int minWanted = 1;
    int maxWanted = 1;
    int likeChance = 100;
    int browseMs = 500;
    int patienceMs = 100000;
    int hearts = 3;
    std::vector<int> kinds{0};
};

/// The level's side of the test, which also records the state a customer
/// is in when it posts an event, so that states entered and left within
/// one frame are seen.
class DayHost : public TestShopHost {
public:
    void PostTutorialEvent(std::int32_t id, float x, float y, std::int32_t value, GameObject* sender) override;
    std::function<void()> m_OnEvent;
};

class DayFixture : public ShopHarness {
protected:
    static constexpr float kRackX = 200, kRackY = 300;
    static constexpr float kRoomX = 700, kRoomY = 300;
    static constexpr float kDeskX = 500, kDeskY = 200;
    static constexpr float kBinX = 850, kBinY = 600;

    void SetUp() override;
    void TearDown() override;

    /// The person fields after the interactive ones.
    static std::string PersonText();
    /// Writes every template and "Level\test.lay", then loads the shop.
    void LoadShop(const CustomerTraits& traits);
    /// A new customer at the entry.
    Customer* Spawn();
    /// Expects that making the object of "Template\bad.obj" is refused with
    /// description, naming the file, and that nothing joins the shop's list.
    void ExpectBadTemplateRefused(const char16_t* description);

    Player* GetPlayer() const;
    ClothRack* GetRack() const;
    FittingRoom* GetRoom() const;
    CashDesk* GetDesk() const;
    std::vector<Customer*> Customers() const;

    /// Clicks at the middle of an object's frame.
    InteractiveObject* ClickOn(const GameObject* object);
    /// One frame of the player's policy: with nothing queued, take garments
    /// back from a disliking customer, bring a waiting customer its garment
    /// (fetching one from the rack first), or man the desk for a customer
    /// headed there. ready decides whether a waiting customer is served yet.
    void Serve(bool (*ready)(const Customer&) = nullptr);
    /// Steps frames running Serve until no customer is left (at most limit frames).
    void RunDay(int limit = 20000, bool (*ready)(const Customer&) = nullptr);
    /// Each customer's states in the order it passed them.
    std::vector<std::vector<int>> m_States;
    std::vector<Customer*> m_Seen;
    /// Records the states of the listed customers.
    void Track();
    /// Stands in for the level; its figures are read back.
    DayHost m_Day;
};

}  // namespace shoptest
