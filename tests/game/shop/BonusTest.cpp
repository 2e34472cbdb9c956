// Bonus items and money pop-ups: the drop, the flight, the wait, the blinks,
// the collection, and the rising, fading amount.
#include "tests/game/shop/ShopHarness.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/graphics/CharSet.h"
#include "engine/particles/ParticleManager.h"
#include "engine/particles/ParticleSystem.h"
#include "game/shop/BonusItem.h"
#include "game/shop/MoneyPopup.h"
#include "game/shop/Player.h"

namespace shoptest {
namespace {

// Runs bonus items and money pop-ups frame by frame in a small shop and compares frame counts,
// positions, random draws and particle systems with worked values. SetUp writes two bonus
// templates and a layout whose spot list 3 holds a single spot, so a second drop has to wait until
// the first item gives that spot back. Drop spawns at a fixed point, and Step then carries the
// item through its states. Listed compares addresses without reading through the pointer, so it
// can still be asked about an object the shop has already removed.
class BonusTest : public ShopHarness {
protected:
    void SetUp() override {
        ShopHarness::SetUp();
        WriteBonusTemplate(1);
        WriteBonusTemplate(2);
        Layout layout;
        layout.spots[3] = {{400, 500}};
        LoadShop(layout);
    }
    BonusItem* Drop() { return Shop().SpawnBonusItem(platform::GfxVector2{100, 300}); }
    bool Listed(const GameObject* object) const {
        for (const auto& o : m_lpShop->GetObjects())
            if (o.get() == object) return true;
        return false;
    }
    Player* ThePlayer() { return dynamic_cast<Player*>(Shop().FindByType(GameObject::kTypePlayer)); }
};

TEST_F(BonusTest, AnUncollectedItemFliesWaitsBlinksSixTimesAndFreesItsSpot) {
    m_nFrameMs = 100;
    // Restarting after SetUp keeps draws made while the shop loads out of the count, so the next
    // RandomRaw tells how many values the drop consumed: 41, 18467 and 6334 go to the drop, and
    // 26500 is the fourth.
    RestartRandomSequence();
    BonusItem* item = Drop();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(RandomRaw(), 26500) << "three draws: the test reservation, the kind, the reservation";
    EXPECT_EQ(item->m_nKind, 1) << "with two bonus kinds every item is of kind 1";
    EXPECT_EQ(Shop().GetSpots(3)[0].m_lpOccupant, item);
    EXPECT_FALSE(item->m_bPickable);
    EXPECT_EQ(item->m_fX, 100.0f);
    int flight = 0;
    // The cap of 100 frames turns an item that never lands into a wrong count instead of an
    // endless loop.
    while (item->m_nState == BonusItem::kFlying && flight < 100) {
        Step();
        ++flight;
    }
    // From (100, 300) to (400, 500) is about 360.6 pixels in a straight line, so 29 frames average
    // roughly 12.4 pixels each. The exact comparisons that follow show that the item ends on the
    // spot and not a step past it.
    EXPECT_EQ(flight, 29);
    EXPECT_EQ(item->m_fX, 400.0f);
    EXPECT_EQ(item->m_fY, 500.0f);
    EXPECT_GT(item->m_lpParticles->GetLiveCount(), 0) << "the flight leaves a trail";
    int waiting = 0;
    while (item->m_nState == BonusItem::kWaiting && waiting < 1000) {
        Step();
        ++waiting;
    }
    EXPECT_EQ(waiting, 50) << "5000 ms in frames of 100 ms";
    EXPECT_TRUE(item->m_bPickable);
    int fading = 0;
    // The loop asks Listed and not the item's state, because the item is gone once the last blink
    // ends and its fields may no longer be read.
    while (Listed(item) && fading < 1000) {
        Step();
        ++fading;
    }
    // The count fits eleven ramps of 26 frames: six fades down with five rises between them. A
    // ramp from 255 in steps of 10 stands at 5 after 25 frames and needs a 26th to reach 0.
    EXPECT_EQ(fading, 286) << "six times down to 0 in steps of 10";
    EXPECT_EQ(Shop().GetSpots(3)[0].m_lpOccupant, nullptr);
    EXPECT_EQ(Drop() != nullptr, true) << "the spot serves the next item";
}

TEST_F(BonusTest, NoDropWithoutAFreeSpotOrOnceTheLevelsBonusItemsAreUsedUp) {
    ASSERT_NE(Drop(), nullptr);
    EXPECT_EQ(Drop(), nullptr) << "the only spot is taken";
    m_Host.m_nMaxBonus = 0;
    // The spot is freed first, so that the level's maximum is the one remaining reason for the
    // next drop to be refused.
    Shop().ReleaseSpot(Shop().GetSpots(3)[0].m_lpOccupant);
    RestartRandomSequence();
    EXPECT_EQ(Drop(), nullptr);
    // 41 is the first value of the restarted sequence, so reading it here proves that the refused
    // drop drew nothing.
    EXPECT_EQ(RandomRaw(), 41) << "no draw once the level's maximum is reached";
}

TEST_F(BonusTest, CollectingCountsTheItemAndFiresOneBurst) {
    m_lpProfiles->AddProfile(u"Ann");
    // The kind is drawn from 1 up to one less than this number. With 3 kinds the second draw,
    // 18467, is odd and gives kind 2, which tells the item count of kind 2 apart from that of kind
    // 1.
    m_Host.m_nBonusKinds = 3;
    RestartRandomSequence();  // kind: 1 + 18467 % 2 = 2
    BonusItem* item = Drop();
    ASSERT_EQ(item->m_nKind, 2);
    // Taken after the drop, so the item's own trail is already counted. The burst then makes it
    // one more, and once burst and trail are both gone it is one less.
    const std::size_t systems = Singleton<ParticleManager>::Instance()->GetSystems().size();
    // Calling the arrival directly skips the walk. The item is marked dead but stays in the shop's
    // list until the next Step, which is why its fields can still be read on the next line.
    item->OnPlayerArrive(ThePlayer());
    EXPECT_TRUE(item->m_bDead);
    EXPECT_EQ(Shop().GetSpots(3)[0].m_lpOccupant, nullptr);
    EXPECT_EQ(m_Host.m_nBonusCollected, 1);
    EXPECT_EQ(m_lpProfiles->GetProfile(0)->m_nItemCount[2], 1);
    const auto& list = Singleton<ParticleManager>::Instance()->GetSystems();
    ASSERT_EQ(list.size(), systems + 1);
    EXPECT_EQ(list.back()->GetLiveCount(), 5) << "the firework emits its count at once";
    EXPECT_TRUE(list.back()->IsAutoRemove());
    Step();
    EXPECT_FALSE(Listed(item));
    Step(20);
    EXPECT_EQ(Singleton<ParticleManager>::Instance()->GetSystems().size(), systems - 1)
        << "the burst went when its particles died, the trail with its item";
}

TEST_F(BonusTest, APlayerHeadingForAVanishingItemDropsItFromTheQueue) {
    m_nFrameMs = 100;
    BonusItem* item = Drop();
    while (item->m_nState != BonusItem::kWaiting) Step();
    Step();
    // The click lands 20 pixels above the item's position, because an object's y is its foot and
    // its frame extends upwards from there.
    ASSERT_EQ(Click(400, 480), item);
    ASSERT_EQ(ThePlayer()->m_ActionQueue.size(), 1u);
    ThePlayer()->m_fSpeed = 0.0f;  // it never gets there
    while (Listed(item)) Step();
    // A queue entry that outlived the item would leave the player heading for an object that no
    // longer exists.
    EXPECT_TRUE(ThePlayer()->m_ActionQueue.empty());
}

TEST_F(BonusTest, AMoneyPopupRisesShowsItsAmountFor2000MsThenFadesAway) {
    WriteMoneyTemplate(300.0f, 400.0f);
    m_nFrameMs = 100;
    MoneyPopup* popup = Shop().CreateMoneyPopup(120, 40);
    EXPECT_EQ(popup->m_nAmount, 120);
    EXPECT_EQ(popup->m_nTip, 40);
    EXPECT_EQ(popup->m_fY, 400.0f) << "placed by its template";
    // 19 frames of 100 ms make 1900 ms, one frame short of the change. The height is 400 - 19 *
    // 1.5 = 371.5.
    Step(19);
    EXPECT_FALSE(popup->m_bFading);
    EXPECT_FLOAT_EQ(popup->m_fY, 371.5f) << "1.5 pixels a frame";
    Step();
    EXPECT_TRUE(popup->m_bFading) << "2000 ms passed";
    // The frame that reaches 2000 ms switches to fading but leaves the alpha whole; the first step
    // down comes one frame later.
    EXPECT_EQ(popup->m_nTextAlpha, 255);
    int frames = 0;
    while (Listed(popup) && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 26) << "255 down to 0 in steps of 10";
}

}  // namespace
}  // namespace shoptest

namespace shoptest {
namespace {

TEST_F(BonusTest, APaymentWithATipShowsTwoLinesTheSecond25PixelsLower) {
    bvtest::MakeDirs(m_dir.file("Font"));
    for (const char* file : {"normal_eng.font", "normal_eng.pic"}) {
        bvtest::CopyFile(std::string(BV_BIN_DIR) + "/Font/" + file, m_dir.file(std::string("Font/") + file));
    }
    CharSet glyphs;  // the language's glyph list the fonts consult
    m_renderer->AddFont(u"Font\\normal_eng.font", 12);
    WriteMoneyTemplate(300.0f, 400.0f);
    struct Case {
        int tip;
        std::size_t lines;
    };
    // The payment without a tip is the counter-check: the same filter must then find a single line
    // of text.
    for (const Case& c : {Case{40, 2}, Case{0, 1}}) {
        MoneyPopup* popup = Shop().CreateMoneyPopup(120, c.tip);
        DrawLayer0();
        std::vector<int> tops;
        const std::vector<DrawnQuad> drawn = Drawn();
        for (std::size_t i = 1; i < drawn.size(); ++i) {  // after the background
            const DrawnQuad& q = drawn[i];
            // Leaves the white quads at most 30 pixels tall, so that other drawn quads do not
            // count as lines of text.
            if (q.colour != 0xFFFFFFFFu || q.bottom - q.top > 30) continue;  // the glyphs of white text
            if (std::find(tops.begin(), tops.end(), q.top) == tops.end()) tops.push_back(q.top);
        }
        std::sort(tops.begin(), tops.end());
        ASSERT_FALSE(tops.empty());
        // Both lines hold the same text here (the strings are not loaded): the
        // second line's glyphs are the first line's, 25 pixels lower.
        const int first = tops.front();
        // Tops less than 25 pixels below the highest one belong to the first line. With tops of
        // 300, 303, 325 and 328 the upper set is 300 and 303, and two lines give 4 = 2 * 2.
        std::vector<int> upper;
        for (int top : tops)
            if (top < first + 25) upper.push_back(top);
        EXPECT_EQ(tops.size(), upper.size() * c.lines) << "tip " << c.tip;
        if (c.lines == 2) {
            for (int top : upper) EXPECT_NE(std::find(tops.begin(), tops.end(), top + 25), tops.end()) << top;
        }
        // The pop-up has to leave the shop before the next case draws, or its glyphs would be
        // counted with those of the next one.
        popup->m_bDead = true;
        Step();
    }
}

}  // namespace
}  // namespace shoptest
