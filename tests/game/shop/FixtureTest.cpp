// Racks, the bin and the cash desk in the small test shop: refused rack
// templates, restocks and the profile's garment slots, the garments given per
// visit, the restock timer, the bin and the manned desk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shop/ClothItem.h"
#include "engine/graphics/CSprite.h"
#include "game/shop/DiscardBin.h"
#include "platform/system/Text.h"
#include "tests/game/shop/DayFixture.h"

namespace shoptest {
namespace {

/// count position tokens "0".
std::string Zeros(int count) {
    // Each garment on a rack takes two position tokens, so a stock of 64 needs Zeros(128).
    std::string text;
    for (int i = 0; i < count; ++i) text += "0 ";
    return text;
}

// Puts racks of its own making beside those of the small shop and mostly calls OnPlayerArrive
// directly, so a visit takes effect without a walk. MakeRack rewrites the same template file on
// each call and places the rack at a fixed point; it returns null if the object made is no rack.
// Profile gives the current profile, whose garment slots are indexed by kind and are both read and
// filled by the racks.
class FixtureTest : public DayFixture {
protected:
    /// A rack template: the common and interactive fields, then tail.
    void WriteRackText(const std::string& path, const std::string& tail) {
        WriteTemplate(path, GameObject::kTypeClothRack,
                      CommonText(Common{}) + FootprintText(false) + InteractiveText(Interactive{}) + tail);
    }
    PlayerProfile& Profile() { return *m_lpProfiles->GetProfile(m_lpProfiles->m_nCurrentProfile); }
    ClothRack* MakeRack(const std::string& tail) {
        WriteRackText("Template\\r.obj", tail);
        return dynamic_cast<ClothRack*>(Place("Template\\r.obj", 100, 500));
    }
};

TEST_F(FixtureTest, RefusedRackTemplatesNameTheFileAndMakeNothing) {
    LoadShop(CustomerTraits{});
    const std::string longPath(600, 'a');
    struct Case {
        const char* name;
        std::string tail;
        const char16_t* description;
    };
    // In these tails the fifth number is the items per kind. After the timer sprite come the count
    // of kinds, a kind and a garment template for each, and two position tokens per garment. The
    // stock is the product: 13 items of 5 kinds make 65, one too many. The huge stock also lacks
    // its positions, yet the message names the stock, so that limit is checked before the tokens
    // are counted.
    const Case cases[] = {
        {"kind 9", "0 0 0 0 1 0 0 \"Sprites\\timer.spt\" 2 1 \"Template\\dress.obj\" 9 \"Template\\dress.obj\" 0 0 0 0",
         u"A rack's garment kind lies outside 0 to 8"},
        {"kind -1", "0 0 0 0 1 0 0 \"Sprites\\timer.spt\" 2 1 \"Template\\dress.obj\" -1 \"Template\\dress.obj\" 0 0 0 0",
         u"A rack's garment kind lies outside 0 to 8"},
        {"negative items", "0 0 0 0 -1 0 0 \"Sprites\\timer.spt\" 1 1 \"Template\\dress.obj\"",
         u"A rack's items per kind is negative"},
        {"kinds beyond the tokens", "0 0 0 0 1 0 0 \"Sprites\\timer.spt\" 7 1 \"Template\\dress.obj\"",
         u"Count exceeds the tokens left"},
        {"positions beyond the tokens", "0 0 0 0 3 0 0 \"Sprites\\timer.spt\" 1 1 \"Template\\dress.obj\" 0 0",
         u"Count exceeds the tokens left"},
        // Each garment is made from its template: a huge stock would take
        // minutes to make.
        {"65 garments", "0 0 0 0 13 0 0 \"Sprites\\timer.spt\" 5 0 \"Template\\dress.obj\" 1 \"Template\\dress.obj\" "
                        "2 \"Template\\dress.obj\" 3 \"Template\\dress.obj\" 4 \"Template\\dress.obj\" " + Zeros(130),
         u"A rack's stock exceeds 64 garments"},
        {"a huge stock", "0 0 0 0 2147483647 0 0 \"Sprites\\timer.spt\" 1 1 \"Template\\dress.obj\" 0 0",
         u"A rack's stock exceeds 64 garments"},
        {"timer outside the content", "0 0 0 0 1 0 0 \"..\\timer.spt\" 1 1 \"Template\\dress.obj\" 0 0",
         u"Not a content path"},
        {"timer that cannot be read", "0 0 0 0 1 0 0 \"Sprites\\missing.spt\" 1 1 \"Template\\dress.obj\" 0 0",
         u"Cannot load the timer sprite table the template names"},
        {"garment path too long", "0 0 0 0 1 0 0 \"Sprites\\timer.spt\" 1 1 \"" + longPath + "\" 0 0",
         u"Path too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRackText("Template\\bad.obj", c.tail);
        ExpectBadTemplateRefused(c.description);
        // Each case lists kind 1, in several of them ahead of the entry that fails. The slot must
        // stay empty all the same, so a refused rack leaves no trace in the profile.
        EXPECT_EQ(Profile().m_szClothTemplate[1][0], 0) << "the profile's slot stays empty";
    }
    // The largest stock is made.
    ClothRack* full = MakeRack("0 0 0 0 16 0 0 \"Sprites\\timer.spt\" 4 0 \"Template\\dress.obj\" "
                               "1 \"Template\\dress.obj\" 2 \"Template\\dress.obj\" 3 \"Template\\dress.obj\" " +
                               Zeros(128));
    ASSERT_NE(full, nullptr);
    // 16 items of 4 kinds make 64, exactly the limit, which shows that the limit itself is still
    // allowed.
    EXPECT_EQ(full->m_Stock.size(), 64u);
}

TEST_F(FixtureTest, RestocksTakeAndFillTheProfilesGarmentSlots) {
    LoadShop(CustomerTraits{});
    EXPECT_EQ(std::u16string(Profile().m_szClothTemplate[0]), u"Template\\dress.obj") << "the layout's rack filled it";
    WriteGarment("Template\\shirt.obj", 2, 45);
    // The slot is filled before the rack is made, because the rack consults the profile while it
    // stocks up. Its template names the dress for kind 2, but the shirt in the slot wins.
    platform::CopyTruncated(Profile().m_szClothTemplate[2], PlayerProfile::kTextLength, u"Template\\shirt.obj");
    ClothRack* rack = MakeRack("0 0 0 0 2 0 0 \"Sprites\\timer.spt\" 2 2 \"Template\\dress.obj\" 3 "
                               "\"Template\\dress.obj\" 0 0 0 0 0 0 0 0");
    // Two items of each of two kinds, hence the eight position tokens.
    ASSERT_EQ(rack->m_Stock.size(), 4u);
    EXPECT_EQ(std::u16string(rack->m_Stock.front()->m_szTemplate), u"Template\\shirt.obj") << "the profile's garment";
    EXPECT_EQ(rack->m_Templates[0], u"Template\\shirt.obj");
    EXPECT_EQ(std::u16string(Profile().m_szClothTemplate[3]), u"Template\\dress.obj") << "an empty slot is filled";
    // One price per kind and not per garment: 45 for the shirt and 90 for the dress, although four
    // garments hang on the rack.
    EXPECT_EQ(rack->GetPriceTagSum(), 45 + 90);
    // An off-list upgrade prototype fills an empty slot the same way.
    WriteRackText("Template\\proto.obj",
                  "0 0 0 0 1 0 0 \"Sprites\\timer.spt\" 1 4 \"Template\\dress.obj\" 0 0");
    // The prototype does not join the shop's list, so the test owns it and must delete it.
    std::unique_ptr<GameObject> proto(Shop().CreateFromTemplate(u"Template\\proto.obj", true));
    EXPECT_EQ(std::u16string(Profile().m_szClothTemplate[4]), u"Template\\dress.obj");
}

TEST_F(FixtureTest, ARackOfSeveralKindsFillsTheHandsAOneKindRackGivesOne) {
    LoadShop(CustomerTraits{});
    Player* player = GetPlayer();
    WriteGarment("Template\\shirt.obj", 2, 45);
    ClothRack* two = MakeRack("0 0 0 0 3 0 0 \"Sprites\\timer.spt\" 2 5 \"Template\\dress.obj\" 6 "
                              "\"Template\\shirt.obj\" 0 0 0 0 0 0 0 0 0 0 0 0");
    player->QueueAction(two);
    two->OnPlayerArrive(player);
    ASSERT_EQ(player->m_CarriedItems.size(), 2u);
    // 2 is the kind the shirt's own template states, not the 6 under which the rack lists it. Both
    // garments are shirts, so the rack gave from its last kind.
    for (const ClothItem* item : player->m_CarriedItems) EXPECT_EQ(item->m_nKind, 2) << "the last kind first";
    // The rack began with 3 of each kind, and 6 less the 2 in the player's hands leaves 4.
    EXPECT_EQ(two->m_Stock.size(), 4u);
    // Full hands take nothing and lose every queued action.
    player->QueueAction(two);
    // The desk is queued behind the rack to show that a visit with full hands throws away the
    // whole queue and not just the rack's own entry.
    player->QueueAction(GetDesk());
    two->OnPlayerArrive(player);
    EXPECT_TRUE(player->m_ActionQueue.empty());
    EXPECT_EQ(two->m_nQueuedClicks, 0);
    EXPECT_EQ(two->m_Stock.size(), 4u);
    // A one-kind rack gives one per visit.
    player->DropItems();
    // The hands are empty here, so space for two does not matter: the second garment comes with
    // the second visit.
    GetRack()->OnPlayerArrive(player);
    EXPECT_EQ(player->m_CarriedItems.size(), 1u);
    GetRack()->OnPlayerArrive(player);
    EXPECT_EQ(player->m_CarriedItems.size(), 2u);
}

TEST_F(FixtureTest, TheLastGarmentStartsTheTimerAndTheRackRefills) {
    LoadShop(CustomerTraits{});
    Player* player = GetPlayer();
    ClothRack* rack = GetRack();
    for (int visit = 0; visit < 5; ++visit) {
        // The hands hold two garments, so without emptying them the later visits would take
        // nothing and the rack would never run out.
        player->DropItems();
        rack->OnPlayerArrive(player);
    }
    EXPECT_TRUE(rack->m_Stock.empty());
    EXPECT_FALSE(rack->m_lpTimer->m_bPaused);
    EXPECT_EQ(rack->m_lpTimer->m_nFrame, 0);
    // 30 frames of 16 ms are 480 ms, well past the 300 ms the timer needs, so the refill must have
    // happened and the timer must have stopped.
    Step(30);  // three frames of 100 ms
    EXPECT_EQ(rack->m_Stock.size(), 5u);
    EXPECT_TRUE(rack->m_lpTimer->m_bPaused);
    EXPECT_TRUE(rack->m_lpTimer->IsLastFrame()) << "the timer holds its last frame";
}

TEST_F(FixtureTest, TheBinEmptiesTheHandsAndTheDeskIsMannedWhileThePlayerStands) {
    LoadShop(CustomerTraits{});
    Player* player = GetPlayer();
    GetRack()->OnPlayerArrive(player);
    GetRack()->OnPlayerArrive(player);
    ASSERT_EQ(player->m_CarriedItems.size(), 2u);
    DiscardBin* bin = dynamic_cast<DiscardBin*>(Shop().FindByType(GameObject::kTypeDiscardBin));
    // Clears what the earlier steps posted, so that the single event found below comes from the
    // bin.
    m_Day.m_Events.clear();
    bin->OnPlayerArrive(player);
    EXPECT_TRUE(player->m_CarriedItems.empty());
    ASSERT_EQ(m_Day.m_Events.size(), 1u);
    EXPECT_EQ(m_Day.m_Events[0].id, 6);

    CashDesk* desk = GetDesk();
    desk->OnPlayerArrive(player);
    EXPECT_FLOAT_EQ(player->m_fX, kDeskX);
    // The arrival puts the player at the desk's x and 20 pixels below its y.
    EXPECT_FLOAT_EQ(player->m_fY, kDeskY + 20);
    // The desk looks at the player's position once a frame, so it counts as manned after a Step
    // and not right on arrival.
    Step();
    EXPECT_TRUE(desk->m_bManned);
    // Even a fifth of a pixel is enough to leave the desk, so it is given up as soon as the player
    // starts to walk.
    player->m_fX += 0.2f;  // the first step away
    Step();
    EXPECT_FALSE(desk->m_bManned);
}

}  // namespace
}  // namespace shoptest
