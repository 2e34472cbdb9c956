// The shop test harness: a private folder with content written by the test
// (sprite tables and sheets, templates, layouts, particle templates), the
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

/// One animation row of a sprite table.
struct Anim {
    std::string name;
    int frames = 1;
    int frameTime = 100;
    int mode = 0;
};

/// The fields every template starts with, in file order.
struct Common {
    std::string sprite = "Sprites\\box.spt";
    int layer = 0;
    int depthBias = 0;
    float scale = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float drawOffsetX = 0.0f;
    float drawOffsetY = 0.0f;
    int shadow = 0;
    int shadowOffset = 0;
    int boxHit = 1;
};

/// The interactive fields that follow the footprint.
struct Interactive {
    float useX = 0.0f;
    float useY = 0.0f;
    int absolute = 0;
    float markX = 0.0f;
    float markY = 0.0f;
    int name = 1;
    int description = 2;
    int cost = 0;
    std::vector<std::string> upgrades;  ///< upgradable when not empty
    bool upgradable = false;            ///< upgradable with no upgrade paths
};

/// A placed object or placeholder record of a layout.
struct Placed {
    std::string path;
    float x = 0.0f;
    float y = 0.0f;
    int facing = 1;
};

/// A shop layout file's content. Counts are written from the vectors unless
/// a count is forced (to write a count the records do not match).
struct Layout {
    std::string background = "Resource\\shop.pic";
    float entryX = 500.0f, entryY = 700.0f;
    float exitX = 500.0f, exitY = 760.0f;
    std::vector<std::pair<float, float>> spots[4];
    std::vector<std::string> customers;
    std::vector<Placed> placeholders;
    std::vector<Placed> placed;
};

/// A rectangle of pixels in virtual-screen coordinates (right and bottom exclusive).
struct DrawnQuad {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::uint32_t colour = 0;
    std::uint32_t added = 0;
};

class ShopHarness : public bvtest::RecordingRendererFixture {
protected:
    ShopHarness() : RecordingRendererFixture(1024, 768) {}

    void SetUp() override;
    void TearDown() override;

    // ---- content ----

    /// Writes a text file in the folder (backslashes become folder separators).
    void WriteFile(const std::string& path, const std::string& text);
    /// Writes a sprite table path (".spt") and its sheet (".pic", a PNG of
    /// frameWidth x widest frames by frameHeight x rows) in one colour, or
    /// with the given pixels (rows top to bottom) when they are not empty.
    void WriteSprite(const std::string& path, int frameWidth, int frameHeight, const std::vector<Anim>& anims,
                     std::uint32_t argb = 0xFFFFFFFFu, const std::vector<std::uint32_t>& pixels = {});
    /// The common fields as template text.
    static std::string CommonText(const Common& c);
    /// The footprint fields: "0", or "1 l t r b".
    static std::string FootprintText(bool present, int l = 0, int t = 0, int r = 0, int b = 0);
    /// The interactive fields as template text.
    static std::string InteractiveText(const Interactive& i);
    /// Writes a template: type id, then the text.
    void WriteTemplate(const std::string& path, int type, const std::string& text);
    /// A garment template: common fields, no footprint, kind, price, icon.
    void WriteGarment(const std::string& path, int kind, int price, const Common& c = Common{});
    /// A bonus item template "Template\BonusItem<kind>.obj".
    void WriteBonusTemplate(int kind, const Common& c = Common{});
    /// The money pop-up "Template\money.obj" at (x, y).
    void WriteMoneyTemplate(float x, float y);
    /// The person fields: twelve walk animations and eight carry offsets.
    static std::string PersonText();
    /// The player "Template\player.obj" at (x, y).
    void WritePlayer(float x = 300.0f, float y = 600.0f);
    /// A customer template with no preferred template, wanting kinds.
    void WriteCustomer(const std::string& path, int minWanted, int maxWanted, int likeChance,
                       const std::vector<int>& kinds, int hearts = 3, int browseMs = 1000, int patienceMs = 5000);
    /// A rack offering (kind, garment template) pairs, itemsPerKind each.
    void WriteRack(const std::string& path, const std::vector<std::pair<int, std::string>>& kinds, int itemsPerKind,
                   const Interactive& i = Interactive{});
    /// A cash desk, its standing spot (0, 10) from its position.
    void WriteDesk(const std::string& path = "Template\\desk.obj");
    /// A discard bin and a fitting room.
    void WriteBin(const std::string& path = "Template\\bin.obj");
    void WriteRoom(const std::string& path = "Template\\room.obj", int occupiedMs = 2000);
    /// The layout file's text.
    static std::string LayoutText(const Layout& layout);
    /// Writes the layout, the player and a desk template it may use.
    void WriteLayout(const std::string& path, const Layout& layout);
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
