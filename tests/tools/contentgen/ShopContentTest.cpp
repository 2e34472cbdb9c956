// The shop's demo content loaded through the shop itself: both layouts on
// the recording device (every object made, spots and use points on free
// cells of the obstacle map, every wanted kind in the catalog, every
// customer, bonus item and the money pop-up made from its template), and
// the demo shop drawn on the real OpenGL device, headless, where every
// object must show over the background. The drawing is saved as a PNG
// (into $BV_SHOP_PICTURES, else /tmp/shop-pics). The campaign's level files
// are read with the game's tokenizer and each level's layout is loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/CSingleton.h"
#include "engine/core/Random.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSpriteManager.h"
#include "engine/particles/ParticleManager.h"
#include "game/level/PlayerProfiles.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/ClothItem.h"
#include "game/shop/ClothRack.h"
#include "game/shop/Customer.h"
#include "game/shop/InteractiveObject.h"
#include "platform/system/Files.h"
#include "platform/system/Text.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/RendererTestFixture.h"
#include "tests/support/TestSupport.h"
#include "engine/core/Tokenizer.h"
#include "tools/contentgen/Campaign.h"
#include "tools/contentgen/LevelPictures.h"
#include "tools/contentgen/ShopContent.h"

namespace {

namespace shop = contentgen::shop;
namespace campaign = contentgen::campaign;

std::u16string U(const std::string& s) { return platform::FromUtf8(s); }

bool FreeCell(BrevanaShop& s, float x, float y) {
    const int cell = static_cast<int>(BrevanaShop::kCellSize);
    return s.GetPathFinder().GetCell(static_cast<int>(x) / cell, static_cast<int>(y) / cell) == 0;
}

class ShopContentTest : public bvtest::RecordingRendererFixture, public ::testing::WithParamInterface<const char*> {
protected:
    ShopContentTest() : RecordingRendererFixture(1024, 768) {}
    void SetUp() override {
        RecordingRendererFixture::SetUp();
        ASSERT_TRUE(platform::SetCurrentDirectory(U(BV_BIN_DIR)));
        RestartRandomSequence();
        StartRenderer(1024, 768);
        m_lpSprites = std::make_unique<CSpriteManager>();
        m_lpProfiles = std::make_unique<PlayerProfiles>();
    }
    void TearDown() override {
        m_lpShop.reset();
        m_lpSprites.reset();
        m_lpProfiles.reset();
        RecordingRendererFixture::TearDown();
    }
    std::unique_ptr<CSpriteManager> m_lpSprites;
    std::unique_ptr<PlayerProfiles> m_lpProfiles;
    std::unique_ptr<BrevanaShop> m_lpShop;
};

TEST_P(ShopContentTest, TheLayoutLoadsAndEveryPlaceIsReachable) {
    const shop::Layout* layout = nullptr;
    for (const shop::Layout& l : shop::ShopContent().layouts)
        if (l.path == GetParam()) layout = &l;
    ASSERT_NE(layout, nullptr);
    m_lpShop = std::make_unique<BrevanaShop>();
    BrevanaShop& s = *m_lpShop;
    ASSERT_NO_THROW(s.LoadLevel(U(layout->path)));
    // The player, the placed objects and the empty fixture places, which the
    // shop marks as placeholders.
    EXPECT_EQ(s.GetObjects().size(), layout->placed.size() + layout->placeholders.size() + 1);
    std::size_t placeholders = 0;
    for (const std::unique_ptr<GameObject>& object : s.GetObjects())
        if (const InteractiveObject* fixture = InteractiveObject::FromObject(object.get()))
            placeholders += fixture->m_bPlaceholder && fixture->m_bUpgradable ? 1u : 0u;
    EXPECT_EQ(placeholders, layout->placeholders.size());
    ASSERT_NE(s.FindByType(GameObject::kTypePlayer), nullptr);
    EXPECT_NE(s.FindByType(GameObject::kTypeCashDesk), nullptr);
    EXPECT_EQ(s.GetCustomerTemplates().size(), layout->customers.size());

    s.BuildObstacleMap();
    for (int list = 0; list < BrevanaShop::kSpotListCount; ++list)
        for (const ShopSpot& spot : s.GetSpots(list))
            EXPECT_TRUE(FreeCell(s, spot.m_fX, spot.m_fY)) << "list " << list << " spot " << spot.m_fX << ", " << spot.m_fY;
    EXPECT_TRUE(FreeCell(s, s.GetEntryPoint().x, s.GetEntryPoint().y));
    EXPECT_TRUE(FreeCell(s, s.GetExitPoint().x, s.GetExitPoint().y));
    int rooms = 0;
    for (const std::unique_ptr<GameObject>& object : s.GetObjects()) {
        if (object->m_nType < GameObject::kTypeClothRack) continue;
        const auto* fixture = static_cast<InteractiveObject*>(object.get());
        const platform::GfxVector2 use = fixture->GetUsePoint();
        EXPECT_TRUE(FreeCell(s, use.x, use.y)) << "use point of type " << object->m_nType;
        if (object->m_nType == GameObject::kTypeFittingRoom) {
            ++rooms;
            EXPECT_TRUE(FreeCell(s, use.x - 30.0f, use.y)) << "left of a fitting room";
        }
    }
    EXPECT_GT(rooms, 0);

    // Every kind a customer wants is in the catalog, and every customer,
    // bonus item and the money pop-up load.
    s.RebuildCatalog();
    for (const std::u16string& name : s.GetCustomerTemplates()) {
        GameObject* object = s.CreateFromTemplate(name, false);
        ASSERT_EQ(object->m_nType, GameObject::kTypeCustomer);
        for (const std::int32_t kind : static_cast<Customer*>(object)->m_WantedKinds)
            EXPECT_NE(s.ChooseCatalogItem({}, {}, kind), nullptr) << "kind " << kind;
    }
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(s.CreateFromTemplate(U("Template\\BonusItem" + std::to_string(k) + ".obj"), false)->m_nType,
                  GameObject::kTypeBonusItem);
    EXPECT_EQ(s.CreateFromTemplate(U(shop::kMoneyTemplate), false)->m_nType, GameObject::kTypeMoneyPopup);
    EXPECT_NE(Singleton<ParticleManager>::Instance()->CreateSystem(u"firework", true), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ShopContentTest,
                         ::testing::Values(shop::kDemoLayout, shop::kTestLayout, shop::kFirstDayLayout, shop::kShopLayouts[0],
                                           shop::kShopLayouts[1], shop::kShopLayouts[2]));

// Every level file read with the game's tokenizer in the level's token
// order, its layout loaded by the shop and its spawn values taken, its HUD
// picture on disk, and nothing left over.
using CampaignContentTest = ShopContentTest;

TEST_F(CampaignContentTest, EveryLevelFileReadsInOrderAndItsLayoutLoads) {
    const std::vector<campaign::Level>& levels = campaign::Levels();
    ASSERT_EQ(levels.size(), 45u);
    for (int n = 0; n < 45; ++n) {
        SCOPED_TRACE(n);
        const campaign::Level& want = levels[static_cast<std::size_t>(n)];
        CTokenizer t;
        ASSERT_NO_THROW(t.LoadFile(U(campaign::LevelFile(n)).c_str()));
        const std::u16string layout = t.NextString();
        EXPECT_EQ(layout, U(campaign::LayoutOf(want)));
        if (n > 0) {
            EXPECT_EQ(layout, U(shop::kShopLayouts[n / 15]));
        }
        const int upper = t.NextInt(), lower = t.NextInt(), most = t.NextInt(), fewest = t.NextInt();
        EXPECT_EQ(upper, want.spawnUpper);
        EXPECT_EQ(fewest, want.minCustomers);
        const int goal = t.NextInt(), expert = t.NextInt(), day = t.NextInt();
        EXPECT_EQ(goal, want.goal);
        EXPECT_LT(goal, expert);
        EXPECT_GE(day, 120);
        EXPECT_LE(day, 240);
        EXPECT_EQ(t.NextInt(), want.maxBonus);
        t.NextInt();                              // bonus kinds: the game's own
        EXPECT_EQ(t.NextInt(), want.upgradeMode) << "upgrade mode";
        t.NextInt();                              // a spare flag
        EXPECT_EQ(t.NextInt(), want.moneyGift);
        EXPECT_EQ(t.NextInt(), n == 0 ? 1 : 0) << "reset";
        EXPECT_EQ(t.NextInt(), want.miniGame) << "mini-game";
        EXPECT_EQ(t.NextString(), u"");
        for (int k = 0; k < 10; ++k) EXPECT_EQ(t.NextInt(), want.items[static_cast<std::size_t>(k)]);
        const std::u16string hud = t.NextString();
        EXPECT_EQ(hud, u"Resource\\GameBk1.pic");
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(BV_BIN_DIR) / "Resource/GameBk1.pic"));
        ASSERT_EQ(t.NextInt(), static_cast<int>(want.notes.size())) << "notes";
        for (const auto& [text, picture] : want.notes) {
            EXPECT_EQ(t.NextInt(), text);
            const std::u16string file = t.NextString();
            EXPECT_EQ(file, U(picture));
            if (!picture.empty()) {
                EXPECT_TRUE(platform::FileExists(file)) << picture;
            }
        }
        if (want.tutorial.empty()) {
            EXPECT_EQ(t.GetTokensLeft(), 0) << "no tutorial";
        } else {
            EXPECT_EQ(t.NextString(), U(want.tutorial));
            EXPECT_EQ(t.GetTokensLeft(), 0);
        }
        // The days the scripted players test stay plain; the first has the tutorial.
        if (n == 0 || n == 14 || n == 15 || n == 29 || n == 30 || n == 44) {
            EXPECT_EQ(want.upgradeMode + want.miniGame + static_cast<int>(want.notes.size()), 0);
            EXPECT_EQ(want.tutorial.empty(), n != 0);
        }

        m_lpShop.reset();
        m_lpShop = std::make_unique<BrevanaShop>();
        ASSERT_NO_THROW(m_lpShop->LoadLevel(layout));
        m_lpShop->SetSpawnParams(upper, lower, most, fewest);
        EXPECT_GE(m_lpShop->GetSpawnThreshold(), lower);
        EXPECT_LE(m_lpShop->GetSpawnThreshold(), upper);
        EXPECT_NE(m_lpShop->FindByType(GameObject::kTypePlayer), nullptr);
    }
}

// Every fixture the campaign's shops place that offers upgrades, made by the
// shop from its template: upgradable, its upgrades made from the templates
// the content names, each costing money and each rack upgrade holding more.
TEST_F(ShopContentTest, EveryUpgradeLoadsThroughTheShop) {
    m_lpShop = std::make_unique<BrevanaShop>();
    ASSERT_NO_THROW(m_lpShop->LoadLevel(U(shop::kShopLayouts[2])));
    int upgradable = 0;
    for (const shop::Template& t : shop::ShopContent().templates) {
        if (t.upgrades.empty()) continue;
        SCOPED_TRACE(t.path);
        GameObject* object = nullptr;
        ASSERT_NO_THROW(object = m_lpShop->CreateFromTemplate(U(t.path), false));
        InteractiveObject* fixture = InteractiveObject::FromObject(object);
        ASSERT_NE(fixture, nullptr);
        EXPECT_TRUE(fixture->m_bUpgradable);
        ASSERT_EQ(fixture->m_Upgrades.size(), t.upgrades.size());
        for (std::size_t i = 0; i < t.upgrades.size(); ++i) {
            const InteractiveObject* u = InteractiveObject::FromObject(fixture->m_Upgrades[i].get());
            ASSERT_NE(u, nullptr);
            EXPECT_GT(u->m_nCost, 0);
            EXPECT_EQ(u->m_nType, object->m_nType);
            if (const auto* rack = dynamic_cast<const ClothRack*>(u)) {
                EXPECT_GE(rack->m_nItemsPerKind, dynamic_cast<const ClothRack*>(object)->m_nItemsPerKind);
            }
        }
        ++upgradable;
    }
    EXPECT_GE(upgradable, 11) << "the nine rails, the double rail and the fitting room";
}

// The mission file as the map reads it: 45 pairs and nothing after them.
TEST(CampaignFiles, TheMissionFileHolds45CentresOnTheMap) {
    bvtest::TempDir dir;
    ASSERT_TRUE(platform::SetCurrentDirectory(U(BV_BIN_DIR)));
    CTokenizer t;
    t.LoadFile(u"Template\\missions.tpl");
    ASSERT_EQ(t.GetTokensLeft(), 90);
    for (int i = 0; i < 45; ++i) {
        const int x = t.NextInt(), y = t.NextInt();
        EXPECT_GT(x, 0);
        EXPECT_LT(x, 1024);
        EXPECT_GT(y, 0);
        EXPECT_LT(y, 660) << "above the map's labels";
    }
}

// The winnability arithmetic on known values: the test layout's quick
// customer wants one garment of kinds 0 or 7 (20 and 45): 20 and a third.
TEST(CampaignFiles, TheSteadyTakeFollowsTheSpawnAndPaymentRules) {
    const shop::Layout& test = *std::find_if(shop::ShopContent().layouts.begin(), shop::ShopContent().layouts.end(),
                                             [](const shop::Layout& l) { return l.path == shop::kTestLayout; });
    EXPECT_EQ(campaign::LeastPayment(test), 26);
    campaign::Level l{};
    l.spawnUpper = 20;
    l.minCustomers = 2;
    l.dayLength = 119;  // five whole waits of 20 s, and the two at the start
    EXPECT_EQ(campaign::CustomersAdmitted(l), 7);
    l.spawnUpper = 0;
    EXPECT_EQ(campaign::CustomersAdmitted(l), 2);
    EXPECT_TRUE(campaign::CheckCampaign(BV_BIN_DIR).empty());
    EXPECT_TRUE(contentgen::CheckLevelPictures(BV_BIN_DIR).empty());
}

TEST(ShopPixel, EveryObjectOfTheDemoShopShowsOverTheBackground) {
    bvtest::TempDir dir;  // restores the working folder afterwards
    ASSERT_TRUE(platform::SetCurrentDirectory(U(BV_BIN_DIR)));
    RestartRandomSequence();
    bvtest::TestWindow window(1024, 768);
    auto renderer = std::make_unique<CRenderer>();
    renderer->Init(window.handle(), 1024, 768, 32, true);
    {
        CSpriteManager sprites;
        PlayerProfiles profiles;
        BrevanaShop s;
        s.LoadLevel(U(shop::kDemoLayout));
        s.RebuildCatalog();
        const shop::Layout& layout = shop::ShopContent().layouts.front();
        // One customer of every look at the browsing spots, the first with
        // its balloon open; the player carrying two garments; a bonus item
        // of every kind on the floor.
        for (std::size_t i = 0; i < layout.customers.size(); ++i) {
            auto* c = static_cast<Customer*>(s.CreateFromTemplate(U(layout.customers[i]), false));
            c->m_fX = layout.spots[0][i].first;
            c->m_fY = layout.spots[0][i].second;
            c->m_bVisible = true;
            if (i == 0) {
                c->ChooseWantedItems(false);
                c->m_nBalloonMode = Customer::kBalloonShown;
                for (float& scale : c->m_fBalloonScale) scale = 1.0f;
            }
        }
        auto* player = static_cast<Person*>(s.FindByType(GameObject::kTypePlayer));
        for (const int kind : {0, 2})
            ASSERT_TRUE(player->ReceiveItem(static_cast<ClothItem*>(s.CreateFromTemplate(U(shop::GarmentTemplate(kind)), true))));
        for (int k = 1; k <= 5; ++k) {
            GameObject* item = s.CreateFromTemplate(U("Template\\BonusItem" + std::to_string(k) + ".obj"), false);
            item->m_fX = layout.spots[3][static_cast<std::size_t>(k - 1)].first;
            item->m_fY = layout.spots[3][static_cast<std::size_t>(k - 1)].second;
        }

        CDevice* device = CSingleton::GetDevice();
        bvtest::SaveBackBufferOnFailure save(device->GetD3DDevice());
        device->BeginFrame();
        renderer->DrawImage(s.GetBackground(), {0.0f, 0.0f}, 255, 0);
        const bvtest::Pixels background = bvtest::ReadBackBuffer(device->GetD3DDevice());
        device->EndFrame();
        device->BeginFrame();
        s.DrawLayer(0);
        s.DrawLayerOverlay(0);
        const bvtest::Pixels pixels = bvtest::ReadBackBuffer(device->GetD3DDevice());
        device->EndFrame();
        ASSERT_GT(pixels.width, 0);

        const char* folder = std::getenv("BV_SHOP_PICTURES");
        const std::string out = folder ? folder : "/tmp/shop-pics";
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
        EXPECT_TRUE(bvtest::SavePixelsPng(pixels, out + "/demo_shop.png"));

        const int ox = renderer->IsLetterboxed() ? renderer->GetPictureRect().left : 0;
        const int oy = renderer->IsLetterboxed() ? renderer->GetPictureRect().top : 0;
        int checked = 0;
        for (const std::unique_ptr<GameObject>& object : s.GetObjects()) {
            const platform::Point at = object->GetDrawPos();
            const int w = object->GetWidth(), h = object->GetHeight();
            int changed = 0;
            for (int y = at.y; y < at.y + h; ++y)
                for (int x = at.x; x < at.x + w; ++x)
                    if (!bvtest::ColorsNear(pixels.At(x + ox, y + oy), background.At(x + ox, y + oy), 24)) ++changed;
            EXPECT_GT(changed, w * h / 5) << "type " << object->m_nType << " at " << object->m_fX << ", " << object->m_fY;
            ++checked;
        }
        EXPECT_GE(checked, 1 + static_cast<int>(layout.placed.size() + layout.customers.size()) + 5);
        // Every rack shows its stock.
        for (const std::unique_ptr<GameObject>& object : s.GetObjects()) {
            if (object->m_nType == GameObject::kTypeClothRack) {
                EXPECT_FALSE(static_cast<ClothRack*>(object.get())->m_Stock.empty());
            }
        }
    }
    renderer->Shutdown();
}

}  // namespace
