// The world the game's file loaders run in, made once per fuzz process: the
// sandbox as the program folder, the renderer on the recording graphics
// double (1024 by 768), the sprite manager, a manual clock, a string table,
// the profiles with one saved profile, and the shop's fixed content (sprite
// tables, pictures, templates and a small serving shop "Level\day.lay")
// written by the shop tests' content writers. Header only: every target of
// the game's fuzz folders includes it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/core/CSingleton.h"
#include "engine/core/DataFolders.h"
#include "engine/core/Random.h"
#include "engine/core/StringTable.h"
#include "engine/core/Timer.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSpriteManager.h"
#include "engine/graphics/CharSet.h"
#include "engine/particles/ParticleManager.h"
#include "fuzz/support/FuzzSupport.h"
#include "game/level/PlayerProfiles.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/ShopHost.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/gl/SystemFactory.h"
#include "platform/system/Clock.h"
#include "platform/system/Text.h"
#include "platform/window/Window.h"
#include "tests/support/shop/ShopContent.h"

namespace gamefuzz {

/// The level's side for the shop targets: no tutorial, play mode, figures kept.
class FuzzShopHost final : public ShopHost {
public:
    bool IsTutorialRunning() const override { return false; }
    bool IsUpgradeMode() const override { return false; }
    void PostTutorialEvent(std::int32_t, float, float, std::int32_t, GameObject*) override {}
    void AddMoney(std::int32_t) override {}
    std::int32_t GetBonusKinds() const override { return 2; }
    std::int32_t GetMaxBonusItems() const override { return 3; }
    std::int32_t GetBonusItemsCollected() const override { return 0; }
    void AddBonusItemCollected() override {}
    void AddCustomerEntered() override {}
    void AddItemsSold(std::int32_t) override {}
    void AddCustomerServed() override {}
};

/// Runs a target's one-time set-up; a refusal there (a missing fixed file)
/// is reported on stderr and aborts, as no input could run without it.
template <class F>
void SetUp(F&& f) {
    try {
        f();
    } catch (Exception* e) {
        std::fprintf(stderr, "fuzz set-up: %s (%s, line %d)\n", platform::ToUtf8(e->GetDescription()).c_str(),
                     platform::ToUtf8(e->GetFile()).c_str(), static_cast<int>(e->GetLine()));
        std::abort();
    }
}

class World {
public:
    /// The world, made on the first call (from LLVMFuzzerInitialize).
    static World& Get() {
        static World* world = Make();  // lives as long as the process
        return *world;
    }

    /// n frames of the game's update order on the manual clock (frameMs
    /// each): particles, sprites, then the shop when there is one.
    void Frames(int n, BrevanaShop* shop, std::uint32_t frameMs = 16) {
        for (int i = 0; i < n; ++i) {
            m_Clock.Advance(frameMs);
            HoldFrameTime();
            Singleton<ParticleManager>::Instance()->Update();
            m_Sprites->Update();
            if (shop) shop->Update();
        }
    }

    /// One frame drawn as the level draws layer 0; the recorded calls are dropped.
    void Draw(BrevanaShop* shop) {
        CDevice* device = CSingleton::GetDevice();
        device->BeginFrame();
        if (shop) {
            shop->DrawLayer(0);
            shop->DrawLayerOverlay(0);
        }
        Singleton<ParticleManager>::Instance()->Render(0);
        device->EndFrame();
        ClearCalls();
        HoldFrameTime();
    }

    /// Drops what the recording device kept, so nothing grows across inputs.
    static void ClearCalls() {
        if (platform::GfxRecordingDevice* device = platform::GfxRecordingSystem::LastDevice()) device->ClearCalls();
    }

    shoptest::ShopContent& Content() { return m_Content; }
    CRenderer& Renderer() { return *m_Renderer; }
    FuzzShopHost& Host() { return m_Host; }

private:
    static World* Make() {
        World* world = nullptr;
        SetUp([&] { world = new World(); });
        return world;
    }

    World() : m_Content(ProgramFolder()) {
        platform::SetClockSource(&m_Clock);
        RestartRandomSequence();
        platform::GfxRecordingSystem::Config() = {};
        platform::SetGfxSystemFactory(&platform::GfxRecordingSystem::Factory);
        CopyGeneratedContent();
        m_Content.WriteBaseContent();
        // The level's pictures and the tutorial's panel and pointer.
        m_Content.WritePicture("Resource\\hud.pic", 16, 16, 0xFF204060u);
        m_Content.WritePicture("Resource\\note.pic", 16, 16, 0xFF604020u);
        m_Content.WritePicture("Resource\\UI\\tu_PanelBk.pic", 64, 64, 0xFF3050A0u);
        m_Content.WritePicture("Resource\\UI\\tu_Target.pic", 20, 30, 0xFFE0C020u);
        for (int kind = 1; kind < 6; ++kind) m_Content.WriteBonusTemplate(kind);
        m_Content.WriteServingShop("Level\\day.lay", "1 2 100 500 5000 3 1 0 1 0\n", true);
        const std::u16string texts = platform::FromUtf8(
            "1 \"Rack\"\r\n2 \"A rack of dresses\"\r\n72 \"Well done\"\r\n73 \"Too bad\"\r\n"
            "100 \"Click the rack to take a dress, then bring it to the customer who waits.\"\r\n"
            "101 \"Here\"\r\n126 \"Back\"\r\n127 \"Start\"\r\n139 \"Buy\"\r\n142 \"Upgrade: %s\"\r\n"
            "144 \"Price: %d\"\r\n17 \"OK\"\r\n");
        GetStringTable()->LoadFromText(texts);
        InitDataFolders();

        m_Window = bvfuzz::MakeWindow(u"BvFuzzWindow", 1024, 768);
        m_Renderer = std::make_unique<CRenderer>();
        m_Renderer->Init(m_Window, 1024, 768, 32, true);
        if (m_bFonts) {
            m_Renderer->AddFont(u"Font\\normal_eng.font", 12);
            m_Renderer->AddFont(u"Font\\big_eng.font", 12);
            m_CharSet = std::make_unique<CharSet>();
            m_CharSet->Load(u"eng.lang");
        }
        HoldFrameTime();
        m_Sprites = std::make_unique<CSpriteManager>();
        m_Profiles = std::make_unique<PlayerProfiles>();
        m_Profiles->NameSpareProfile();
        m_Profiles->m_nCurrentProfile = m_Profiles->AddProfile(u"Ann");
        m_Profiles->Save();
        ShopHost::Register(&m_Host);
    }

    /// The sandbox's program folder: the current directory Sandbox makes.
    static std::string ProgramFolder() {
        bvfuzz::Sandbox();
        return std::filesystem::current_path().string();
    }

    static void HoldFrameTime() {
        if (CDevice* device = CSingleton::GetDevice()) device->m_fFrameTime = 1.0f;
    }

    /// The generated content beside the fuzz programs (<build>/bin), when it
    /// has been generated: the fonts (without them labels measure nothing),
    /// the templates and the pictures and sprite tables they name, so that
    /// the generated files load as seeds. The test writers' files, written
    /// afterwards, replace the few of the same names.
    void CopyGeneratedContent() {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path self = fs::read_symlink("/proc/self/exe", error);
        if (error) return;
        const fs::path bin = self.parent_path().parent_path() / "bin";
        for (const char* item : {"Template", "Resource"}) {
            if (fs::exists(bin / item, error))
                fs::copy(bin / item, fs::path(ProgramFolder()) / item, fs::copy_options::recursive, error);
        }
        // The fonts and the language's character list go together.
        if (!fs::exists(bin / "Font", error) || !fs::exists(bin / "eng.lang", error)) return;
        for (const char* item : {"Font", "eng.lang", "eng.lang.code"}) {
            fs::copy(bin / item, fs::path(ProgramFolder()) / item, fs::copy_options::recursive, error);
            if (error) return;
        }
        m_bFonts = true;
    }

    platform::ManualClock m_Clock{1000};
    shoptest::ShopContent m_Content;
    bool m_bFonts = false;
    platform::WindowHandle m_Window = nullptr;
    std::unique_ptr<CRenderer> m_Renderer;
    std::unique_ptr<CSpriteManager> m_Sprites;
    std::unique_ptr<CharSet> m_CharSet;
    std::unique_ptr<PlayerProfiles> m_Profiles;
    FuzzShopHost m_Host;
};

}  // namespace gamefuzz
