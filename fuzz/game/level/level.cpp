// A level file ("Level\level%d.lvl") of any bytes, loaded by the level
// controller as the program starts a level: it names the shop layout, the
// HUD picture, the notes' pictures and the tutorial, all fixed files of the
// sandbox (the small serving shop as "Level\shop0.txt", a short tutorial).
// A loaded level runs a few long frames and both its layers are drawn once.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/game/shop/GameWorld.h"
#include "game/level/GameUI.h"
#include "game/level/InputFilter.h"
#include "game/level/LevelRequest.h"
#include "game/level/MessageQueue.h"

namespace {

std::unique_ptr<CMessageQueue> g_lpMessages;
std::unique_ptr<InputFilter> g_lpFilter;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamefuzz::SetUp([] {
        gamefuzz::World& world = gamefuzz::World::Get();
        // The layout the generated level files name, and their HUD picture.
        world.Content().WriteServingShop("Level\\shop0.txt", "1 2 100 500 5000 3 1 0 1 0\n", true);
        world.Content().WritePicture("Resource\\GameBk1.pic", 32, 8, 0xFF406080u);
        world.Content().WriteFile("Level\\tutorial0.txt",
                                  "2\n0 1\n100 320 350 420 512 730 -1 -1 -1 -1 0 0\n"
                                  "-1 2\n101 200 -20 30 -1 0 0 0 80 60 1 1\n-1 150 0 0 0 0 -1 -1 -1 -1 0 0\n");
        g_lpMessages = std::make_unique<CMessageQueue>();
        g_lpFilter = std::make_unique<InputFilter>();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gamefuzz::World::Get();
    bvfuzz::WriteInput("Level/level0.lvl", data, size);
    {
        auto game = std::make_unique<GameUI>();
        bvfuzz::RunLoader([&] {
            LevelRequest request;
            request.m_nLevel = 0;
            game->LoadLevel(request);
            // Frames of most of a second, so that the day's clock ticks and a
            // short day ends within the input.
            for (int i = 0; i < 4; ++i) {
                gamefuzz::World::Get().Frames(1, nullptr, 700);
                game->Update();
            }
            CDevice* device = CSingleton::GetDevice();
            device->BeginFrame();
            game->Draw(0);
            game->Draw(1);
            device->EndFrame();
        });
    }
    g_lpMessages->Clear();
    g_lpFilter->SetEnabled(false);
    g_lpFilter->ClearRects();
    ShopHost::Register(&gamefuzz::World::Get().Host());
    gamefuzz::World::ClearCalls();
    return 0;
}
