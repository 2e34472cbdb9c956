// A won mini-game board's garment design: the board books it into the
// profile's slot of its kind, the file keeps it, and from the next level on
// the racks of that kind stock the new design instead of their own.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UIPage.h"
#include "engine/ui/UIPicture.h"
#include "game/screens/MiniGameScreen.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/ClothItem.h"
#include "game/shop/ClothRack.h"
#include "game/shop/GameObject.h"
#include "tests/game/level/ui/LevelFixture.h"

namespace leveltest {
namespace {

class MiniGameRewardTest : public LevelFixture {
protected:
    /// The garment templates the level's rack holds, in stock order.
    std::vector<std::u16string> RackStock() {
        auto* rack = dynamic_cast<ClothRack*>(m_lpGame->GetShop()->FindByType(GameObject::kTypeClothRack));
        std::vector<std::u16string> stock;
        if (!rack) return stock;
        for (const ClothItem* item : rack->m_Stock) stock.emplace_back(item->m_szTemplate);
        return stock;
    }
};

TEST_F(MiniGameRewardTest, AWonBoardsDesignIsStockedByTheRacksOfItsKindFromTheNextLevelOn) {
    WriteServingShop();  // its rack stocks "Template\dress.obj", kind 0
    WriteGarment("Template\\gown.obj", 0, 150);
    LevelFile level;
    level.layout = "Level\\day.lay";
    level.items[1] = 1;  // the level's gift: one item 1
    WriteLevel(0, level);
    shoptest::BoardFile board;
    board.rewardKind = 0;
    board.rewardTemplate = "Template\\gown.obj";
    board.cells = {"....", ".10.", ".2.."};
    WriteBoard("Template\\Othello0.tpl", board);
    Profile().m_bShowMiniGameHelp = false;
    SaveProfiles();

    Load(0);
    const std::vector<std::u16string> dresses = RackStock();
    ASSERT_FALSE(dresses.empty());
    for (const std::u16string& t : dresses) EXPECT_EQ(t, u"Template\\dress.obj");
    SaveProfiles();  // the gift kept, as a confirmed level keeps it

    auto* game = Screen<MiniGameScreen>(SCREEN_MINI_GAME);
    game->LoadBoard(u"Template\\Othello0.tpl");
    game->Show(true);
    m_app->Then([this] {
        const UIPage* box = m_manager->GetModalPage();
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < box->GetControlCount(); ++i)
            if (std::u16string(box->GetControl(i)->GetName()) == u"but") return ClickOn(box->GetControl(i));
    });
    ClickOn(game->m_lpItems[0]);
    Click(300 + 3 * 40 + 20, 200 + 40 + 20);
    EXPECT_EQ(std::u16string(Profile().m_szClothTemplate[0]), u"Template\\gown.obj");
    EXPECT_EQ(Profile().m_nBoardIndex, 1);
    EXPECT_EQ(Profile().m_nItemCount[1], 0);

    // The next level reads the saved profile: the rack stocks the design.
    Load(0);
    const std::vector<std::u16string> gowns = RackStock();
    EXPECT_EQ(gowns.size(), dresses.size());
    for (const std::u16string& t : gowns) EXPECT_EQ(t, u"Template\\gown.obj");
}

}  // namespace
}  // namespace leveltest
