// The mission file ("Template\missions.tpl") of any bytes, read by the
// mission map as it shows: the markers and the player's figure are laid out
// from it, and the page is drawn once.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/game/screens/ScreensWorld.h"
#include "game/screens/MissionMapScreen.h"

namespace {

std::unique_ptr<MissionMapScreen> g_lpMap;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamefuzz::SetUp([] {
        gamefuzz::ScreensWorld::Get();
        g_lpMap = std::make_unique<MissionMapScreen>();
        g_lpMap->Create();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gamefuzz::ScreensWorld& world = gamefuzz::ScreensWorld::Get();
    bvfuzz::WriteInput("Template/missions.tpl", data, size);
    bvfuzz::RunLoader([&] {
        g_lpMap->Show(true);
        world.App().Render();
    });
    g_lpMap->Show(false);
    gamefuzz::World::ClearCalls();
    return 0;
}
