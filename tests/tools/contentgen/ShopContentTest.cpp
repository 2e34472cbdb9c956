// The shop's demo content loaded through the shop itself: both layouts on
// the recording device (every object made, spots and use points on free
// cells of the obstacle map, every wanted kind in the catalog, every
// customer, bonus item and the money pop-up made from its template), and
// the demo shop drawn on the real OpenGL device, headless, where every
// object must show over the background. The drawing is saved as a PNG
// (into $BV_SHOP_PICTURES, else /tmp/shop-pics).
#include <gtest/gtest.h>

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
#include "tools/contentgen/ShopContent.h"

namespace {

namespace shop = contentgen::shop;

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
    EXPECT_EQ(s.GetObjects().size(), layout->placed.size() + 1);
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

INSTANTIATE_TEST_SUITE_P(Layouts, ShopContentTest, ::testing::Values(shop::kDemoLayout, shop::kTestLayout));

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
