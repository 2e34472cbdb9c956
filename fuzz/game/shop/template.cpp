// An object template ("Template\*.obj") of any bytes, made by the shop's
// factory through the checked template reader, as a layout's placed object
// is made: listed in a shop loaded from the fixed small serving layout, and
// once more off the list as a catalog entry. The shop then runs a few frames
// and is drawn once.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/game/shop/GameWorld.h"
#include "game/shop/GameObject.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamefuzz::SetUp([] {
        gamefuzz::World::Get();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gamefuzz::World& world = gamefuzz::World::Get();
    const std::u16string path = bvfuzz::WriteInput("Template/input.obj", data, size);
    auto shop = std::make_unique<BrevanaShop>();
    bvfuzz::RunLoader([&] {
        shop->LoadLevel(u"Level\\day.lay");
        shop->SetSpawnParams(2, 1, 2, 0);
        GameObject* object = shop->CreateFromTemplate(path, false);
        object->m_fX = 400.0f;
        object->m_fY = 500.0f;
        shop->BuildObstacleMap();
        std::unique_ptr<GameObject> offList(shop->CreateFromTemplate(path, true));
        world.Frames(3, shop.get());
        world.Draw(shop.get());
    });
    shop.reset();
    gamefuzz::World::ClearCalls();
    return 0;
}
