// A tutorial file ("Level\tutorial0.txt") of any bytes, loaded as the level
// controller loads a level's tutorial: its first page is laid out at once.
// Its pages are then stepped through with their events posted, and each
// page's panels drawn once.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/game/shop/GameWorld.h"
#include "game/level/InputFilter.h"
#include "game/level/MessageQueue.h"
#include "game/level/TutorialScript.h"

namespace {

std::unique_ptr<CMessageQueue> g_lpMessages;
std::unique_ptr<InputFilter> g_lpFilter;
std::unique_ptr<TutorialScript> g_lpTutorial;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamefuzz::SetUp([] {
        gamefuzz::World::Get();
        g_lpMessages = std::make_unique<CMessageQueue>();
        g_lpFilter = std::make_unique<InputFilter>();
        g_lpTutorial = std::make_unique<TutorialScript>();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gamefuzz::World::Get();
    const std::u16string path = bvfuzz::WriteInput("Level/tutorial0.txt", data, size);
    bvfuzz::RunLoader([&] {
        g_lpTutorial->Load(path);
        CDevice* device = CSingleton::GetDevice();
        // A few pages: each waits for its event, posted at a place on the screen.
        for (int page = 0; page < 4 && !g_lpTutorial->HasEnded(); ++page) {
            device->BeginFrame();
            g_lpTutorial->DrawPanels();
            device->EndFrame();
            QueuedMessage message;
            message.m_fX = 300.0f + 40.0f * static_cast<float>(page);
            message.m_fY = 400.0f;
            for (std::int32_t id = 0; id < 10; ++id) g_lpMessages->Post(id, &message);
            g_lpTutorial->Update();
            g_lpTutorial->Update();
        }
    });
    g_lpTutorial->Clear();
    g_lpMessages->Clear();
    g_lpFilter->SetEnabled(false);
    g_lpFilter->ClearRects();
    SetGamePaused(false);
    gamefuzz::World::ClearCalls();
    return 0;
}
