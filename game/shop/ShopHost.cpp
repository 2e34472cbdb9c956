// The registration of the level that plays the shop, and the host used
// when no level is registered.
#include "game/shop/ShopHost.h"

namespace {

/// No tutorial, no upgrade mode, no bonus items; figures and money dropped.
class IdleShopHost final : public ShopHost {
public:
    bool IsTutorialRunning() const override { return false; }
    bool IsUpgradeMode() const override { return false; }
    void PostTutorialEvent(std::int32_t, float, float, std::int32_t, GameObject*) override {}
    void AddMoney(std::int32_t) override {}
    std::int32_t GetBonusKinds() const override { return 1; }
    std::int32_t GetMaxBonusItems() const override { return 0; }
    std::int32_t GetBonusItemsCollected() const override { return 0; }
    void AddBonusItemCollected() override {}
    void AddCustomerEntered() override {}
    void AddItemsSold(std::int32_t) override {}
    void AddCustomerServed() override {}
};

IdleShopHost g_IdleHost;
ShopHost* g_lpHost = nullptr;

}  // namespace

ShopHost::~ShopHost() {
    if (g_lpHost == this) g_lpHost = nullptr;
}

void ShopHost::Register(ShopHost* host) { g_lpHost = host; }

ShopHost* ShopHost::Get() { return g_lpHost ? g_lpHost : &g_IdleHost; }
