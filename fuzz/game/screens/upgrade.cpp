// An upgrade template ("Template\*.obj" named in an upgradable fixture's
// list) of any bytes: read off the list when the shop makes the fixture that
// names it, then shown by the fixture upgrade dialog, paged through and drawn
// once.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/game/screens/ScreensWorld.h"
#include "game/screens/FixtureUpgradeScreen.h"
#include "game/shop/GameObject.h"

namespace {

std::unique_ptr<FixtureUpgradeScreen> g_lpDialog;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamefuzz::SetUp([] {
        gamefuzz::ScreensWorld& world = gamefuzz::ScreensWorld::Get();
        shoptest::ShopContent& content = gamefuzz::World::Get().Content();
        // A rack whose two upgrades are the input and the plain desk.
        shoptest::Interactive upgrades;
        upgrades.upgrades = {"Template\\upgrade.obj", "Template\\desk.obj"};
        content.WriteRack("Template\\uprack.obj", {{0, "Template\\dress.obj"}}, 1, upgrades);
        g_lpDialog = std::make_unique<FixtureUpgradeScreen>();
        g_lpDialog->Create();
        world.App().m_Step = [] {
            g_lpDialog->OnNext();
            g_lpDialog->OnPrevious();
        };
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gamefuzz::World& world = gamefuzz::World::Get();
    bvfuzz::WriteInput("Template/upgrade.obj", data, size);
    auto shop = std::make_unique<BrevanaShop>();
    bvfuzz::RunLoader([&] {
        shop->LoadLevel(u"Level\\day.lay");
        GameObject* rack = shop->CreateFromTemplate(u"Template\\uprack.obj", false);
        rack->m_fX = 300.0f;
        rack->m_fY = 500.0f;
        world.Frames(2, shop.get());
        g_lpDialog->Open(rack);
    });
    shop.reset();
    gamefuzz::World::ClearCalls();
    return 0;
}
