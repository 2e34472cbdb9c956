// A shop layout ("Level\shop*.txt") of any bytes, read by the shop as the
// level controller has it read: the objects it places come from the fixed
// templates of the sandbox. A loaded shop runs a few frames and is drawn once.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/game/shop/GameWorld.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamefuzz::SetUp([] {
        gamefuzz::World::Get();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gamefuzz::World& world = gamefuzz::World::Get();
    const std::u16string path = bvfuzz::WriteInput("Level/shop0.txt", data, size);
    auto shop = std::make_unique<BrevanaShop>();
    bvfuzz::RunLoader([&] {
        shop->LoadLevel(path);
        shop->SetSpawnParams(2, 1, 3, 1);
        shop->EnableSpawning(true);
        shop->RebuildCatalog();
        world.Frames(3, shop.get());
        world.Draw(shop.get());
    });
    shop.reset();
    gamefuzz::World::ClearCalls();
    return 0;
}
