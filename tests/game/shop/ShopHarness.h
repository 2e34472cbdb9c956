// The shop test harness: a private folder with content written by the test
// (ShopContent: sprite tables and sheets, templates, layouts), the
// renderer on the recording graphics device, a manual clock, frame-time
// factor 1.0 and a restarted random sequence; frames stepped in the game's
// update order, layer 0 drawn as the level draws it, and clicks passed on
// as the level's mouse handling does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSpriteManager.h"
#include "game/level/PlayerProfiles.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/ShopHost.h"
#include "platform/gfx/Recorder.h"
#include "platform/system/Clock.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/RendererTestFixture.h"
#include "tests/support/shop/ShopContent.h"

class InteractiveObject;

namespace shoptest {

/// The level's side, standing in for the level controller: flags the test
/// sets, figures and events it reads back.
class TestShopHost : public ShopHost {
public:
    /// One posted tutorial event.
    struct Event {
        std::int32_t id;
        float x, y;
        std::int32_t value;
        GameObject* sender;
    };

    bool IsTutorialRunning() const override { return m_bTutorial; }
    bool IsUpgradeMode() const override { return m_bUpgradeMode; }
    void PostTutorialEvent(std::int32_t id, float x, float y, std::int32_t value, GameObject* sender) override {
        m_Events.push_back(Event{id, x, y, value, sender});
    }
    void AddMoney(std::int32_t amount) override { m_nMoney += amount; }
    std::int32_t GetBonusKinds() const override { return m_nBonusKinds; }
    std::int32_t GetMaxBonusItems() const override { return m_nMaxBonus; }
    std::int32_t GetBonusItemsCollected() const override { return m_nBonusCollected; }
    void AddBonusItemCollected() override { ++m_nBonusCollected; }
    void AddCustomerEntered() override { ++m_nEntered; }
    void AddItemsSold(std::int32_t count) override { m_nSold += count; }
    void AddCustomerServed() override { ++m_nServed; }

    bool m_bTutorial = false;
    bool m_bUpgradeMode = false;
    std::int32_t m_nBonusKinds = 2;
    std::int32_t m_nMaxBonus = 10;
    std::int32_t m_nBonusCollected = 0;
    std::int32_t m_nMoney = 0;
    std::int32_t m_nEntered = 0;
    std::int32_t m_nSold = 0;
    std::int32_t m_nServed = 0;
    std::vector<Event> m_Events;
};

/// A rectangle of pixels in virtual-screen coordinates (right and bottom exclusive).
struct DrawnQuad {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::uint32_t colour = 0;
    std::uint32_t added = 0;
};

class ShopHarness : public bvtest::RecordingRendererFixture, public ShopContent {
protected:
    ShopHarness() : RecordingRendererFixture(1024, 768), ShopContent(m_dir.path()) {}

    void SetUp() override;
    void TearDown() override;

    // ---- content (the writers come from ShopContent) ----

    /// A fresh shop with the layout loaded (the player and desk templates
    /// are written; layout.placed gets a desk at (800, 300) when it has none).
    BrevanaShop& LoadShop(Layout layout);

    // ---- the shop ----

    /// A fresh shop (the previous one goes first).
    BrevanaShop& MakeShop();
    BrevanaShop& Shop() { return *m_lpShop; }
    /// Makes a listed object from a template at (x, y).
    GameObject* Place(const std::string& path, float x, float y);

    // ---- frames ----

    /// One frame's update in the game's order: the clock moves on by the
    /// frame step, then particles, sprites and the shop; the frame-time
    /// factor stays 1.0.
    void Step(int frames = 1);
    /// Draws layer 0 as the level does: objects, overlays, particles.
    void DrawLayer0();
    /// The image quads drawn by the last DrawLayer0, in order.
    std::vector<DrawnQuad> Drawn() const;
    /// A left-button release at (x, y) during play: the pick, then the
    /// player's queue. Returns the picked object (null when none).
    InteractiveObject* Click(int x, int y);

    platform::ManualClock m_Clock{1000};
    std::uint32_t m_nFrameMs = 16;  ///< milliseconds per stepped frame
    TestShopHost m_Host;
    std::unique_ptr<CSpriteManager> m_lpSprites;
    std::unique_ptr<PlayerProfiles> m_lpProfiles;
    std::unique_ptr<BrevanaShop> m_lpShop;
    std::vector<platform::GfxCall> m_DrawCalls;  ///< the draws of the last DrawLayer0
};

}  // namespace shoptest
