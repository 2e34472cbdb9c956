// The screens' part of the fuzz world: the UI manager, the pictures the
// level's pages load, and an application whose main loop (run by a modal
// page) draws one frame, hands the page a scripted step and ends the page.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameApp.h"
#include "engine/ui/UIManager.h"
#include "fuzz/game/shop/GameWorld.h"
#include "platform/window/Messages.h"

namespace gamefuzz {

class ModalApp final : public CGameApp {
public:
    bool MainLoop() override {
        if (m_Step) m_Step();
        Render();
        UIManager::Instance()->EndModal(-1);
        platform::Message message;
        while (platform::PeekMessage(message)) {
        }
        return true;
    }
    void OnKeyDown(std::uintptr_t) override {}
    void Update() override {}
    void Render() override {
        CDevice* device = CSingleton::GetDevice();
        device->BeginFrame();
        UIManager::Instance()->Render(0);
        UIManager::Instance()->Render(2);
        device->EndFrame();
    }
    void StartGame(LevelRequest*) override {}
    int Run(platform::InstanceHandle, platform::InstanceHandle, const char16_t*) override { return 0; }

    std::function<void()> m_Step;
};

class ScreensWorld {
public:
    static ScreensWorld& Get() {
        static ScreensWorld* world = Make();  // lives as long as the process
        return *world;
    }
    ModalApp& App() { return *m_App; }

private:
    static ScreensWorld* Make() {
        ScreensWorld* world = nullptr;
        SetUp([&] { world = new ScreensWorld(); });
        return world;
    }

    ScreensWorld() {
        World& world = World::Get();
        struct Pic {
            const char* name;
            int width;
            int height;
        };
        const Pic pictures[] = {
            {"Resource\\MissionBk.pic", 64, 48},   {"Resource\\point1.pic", 20, 20},
            {"Resource\\point2.pic", 24, 24},      {"Resource\\point4.pic", 30, 30},
            {"Resource\\player.pic", 128, 80},     {"Resource\\NotePadBk.pic", 500, 450},
            {"Resource\\UI\\button.pic", 576, 40}, {"Resource\\UI\\LeftArrow.pic", 160, 40},
            {"Resource\\UI\\RightArrow.pic", 160, 40},
        };
        for (const Pic& p : pictures) world.Content().WritePicture(p.name, p.width, p.height, 0xFF806040u);
        world.Content().WriteFile("Resource\\player.spt", "default,2,100,0\r\nwalk,2,100,0\r\n");
        m_App = std::make_unique<ModalApp>();
        m_Manager = std::make_unique<UIManager>();
    }

    std::unique_ptr<ModalApp> m_App;
    std::unique_ptr<UIManager> m_Manager;
};

}  // namespace gamefuzz
