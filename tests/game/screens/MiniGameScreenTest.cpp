// The mini-game page: the counters of the items the profile owns, the held
// item that follows the mouse, placements that spend one item, a solved board
// that books its garment design and leads to the map, the restart that reads
// the saved profiles back, the help page shown once per profile, and the
// board control's place and size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/UILabel.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UITextButton.h"
#include "game/level/PlayerProfile.h"
#include "game/screens/MiniGameHelpScreen.h"
#include "game/screens/MiniGameScreen.h"
#include "game/screens/TransitionScreen.h"
#include "game/screens/UIMiniGameBoard.h"
#include "game/shop/SymbolBoard.h"
#include "platform/system/Text.h"
#include "tests/game/screens/LevelScreensFixture.h"

namespace {

using screenstest::LevelScreensFixture;
using shoptest::BoardFile;

class MiniGameScreenTest : public LevelScreensFixture {
protected:
    std::string ExtraTexts() const override {
        return "146 \"Continue\"\r\n147 \"Help\"\r\n148 \"Restart\"\r\n149 \"Leave\"\r\n150 \"Garden\"\r\n"
               "152 \"Board: %s\"\r\n153 \"No. %d\"\r\n154 \"Solved!\"\r\n156 \"Start again?\"\r\n"
               "157 \"Symbols\"\r\n158 \"Close the targets in.\"\r\n4 \"Yes\"\r\n5 \"No\"\r\n" +
               LevelScreensFixture::ExtraTexts();
    }
    void SetUp() override {
        LevelScreensFixture::SetUp();
        m_profiles->m_nCurrentProfile = m_profiles->AddProfile(u"Ann");
        Profile().m_bShowMiniGameHelp = false;
        m_profiles->Save();
        // Board "Template\Othello0.tpl" at (300, 200), 40-pixel cells:
        //   . . . .
        //   . 1 0 .     placing 1 at (3, 1) captures the target: solved
        //   . 2 . .
        m_board.cells = {"....", ".10.", ".2.."};
        WriteBoard("Template\\Othello0.tpl", m_board);
    }

    PlayerProfile& Profile() { return *m_profiles->GetProfile(m_profiles->m_nCurrentProfile); }
    MiniGameScreen* Game() const { return Screen<MiniGameScreen>(SCREEN_MINI_GAME); }
    SymbolBoard* Board() const { return Game()->m_lpGameCtrl->GetGame(); }
    TransitionScreen* Transition() const { return Screen<TransitionScreen>(SCREEN_TRANSITION); }
    /// Loads the board and shows the page.
    void Open() {
        Game()->LoadBoard(u"Template\\Othello0.tpl");
        Game()->Show(true);
    }
    /// The middle of board cell (column, row) in virtual pixels.
    static int CellX(int column) { return 300 + 40 * column + 20; }
    static int CellY(int row) { return 200 + 40 * row + 20; }
    /// Picks item i (0 to 8) and clicks board cell (column, row) with it.
    void PlaceItem(int i, int column, int row) {
        ClickOn(Game()->m_lpItems[i]);
        Click(CellX(column), CellY(row));
    }
    /// The image in a cell of the board; the image of symbol n.
    int CellImage(int column, int row) const { return Board()->GetCell(column, row); }
    int Symbol(int n) const {
        return m_renderer->FindImage(u"Resource\\item" + platform::FromUtf8(std::to_string(n)) + u".pic");
    }
    /// The counts of items 1 to 9.
    std::vector<int> Counts() { return std::vector<int>(Profile().m_nItemCount + 1, Profile().m_nItemCount + 10); }
    /// A label's text, a text button's caption.
    static std::u16string Caption(const UIControl* c) {
        const auto* button = dynamic_cast<const UITextButton*>(c);
        return button && !button->GetLines().empty() ? button->GetLines().at(0) : Text(c);
    }
    /// Answers the next modal page (a message box) with its first or second
    /// button; keeps the texts it shows and where the held item was meanwhile.
    void AnswerNextBox(int button) {
        m_app->Then([this, button] {
            UIPage* box = m_manager->GetModalPage();
            ASSERT_NE(box, nullptr);
            m_boxTexts.clear();
            for (int i = 0; i < box->GetControlCount(); ++i) {
                const UIControl* c = box->GetControl(i);
                if (c->m_bVisible && !Caption(c).empty()) m_boxTexts.push_back(Caption(c));
            }
            m_heldDuringBox = Box(Game()->m_lpHeldItem->m_Rect);
            ClickOn(Button(box, button));
        });
    }

    BoardFile m_board;
    std::vector<std::u16string> m_boxTexts;
    std::vector<int> m_heldDuringBox;
};

TEST_F(MiniGameScreenTest, ThePageShowsTheBoardItsNamesAndTheItemsTheProfileOwns) {
    Profile().m_nItemCount[0] = 50;  // kind 0 is the target, never an item
    Profile().m_nItemCount[1] = 3;
    Profile().m_nItemCount[5] = 1;
    Profile().m_nItemCount[9] = 12;
    Open();
    MiniGameScreen* g = Game();
    EXPECT_TRUE(m_manager->IsShown(g->m_lpPage));
    EXPECT_EQ(std::u16string(g->m_lpPage->GetName()), u"minigame");
    EXPECT_EQ(std::u16string(g->m_lpGameCtrl->GetName()), u"othello");
    EXPECT_EQ(Box(g->m_lpGameCtrl->m_Rect), (std::vector<int>{300, 200, 460, 320})) << "the board's place and size";
    EXPECT_EQ(Text(g->m_lpTitle), u"Board: Garden");
    EXPECT_EQ(Text(g->m_lpNumber), u"No. 7");
    EXPECT_EQ(g->m_lpReward->m_nImage, m_renderer->FindImage(u"Resource\\reward.pic"));
    EXPECT_EQ(g->GetBoardFile(), u"Template\\Othello0.tpl");
    for (int i = 0; i < MiniGameScreen::kItemCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g->m_lpItems[i]->m_nImage, Symbol(i + 1));
        EXPECT_EQ(Box(g->m_lpItems[i]->m_Rect), (std::vector<int>{40, 100 + 60 * i, 80, 140 + 60 * i}));
        EXPECT_EQ(g->m_lpCounts[i]->m_Rect.left, 95);
        EXPECT_EQ(g->m_lpCounts[i]->m_Rect.top, 110 + 60 * i);
        const bool owned = i == 0 || i == 4 || i == 8;
        EXPECT_EQ(g->m_lpItems[i]->m_bVisible, owned);
        EXPECT_EQ(g->m_lpCounts[i]->m_bVisible, owned);
    }
    EXPECT_EQ(Text(g->m_lpCounts[0]), u"3");
    EXPECT_EQ(Text(g->m_lpCounts[4]), u"1");
    EXPECT_EQ(Text(g->m_lpCounts[8]), u"12");
    EXPECT_FALSE(g->m_lpHeldItem->m_bVisible);
    EXPECT_EQ(Caption(g->m_lpHelp), u"Help");
    EXPECT_EQ(Caption(g->m_lpRestart), u"Restart");
    EXPECT_EQ(Caption(g->m_lpLeave), u"Leave");
    EXPECT_EQ(g->m_lpLeave->m_Rect.left, 840);
    EXPECT_EQ(g->m_lpLeave->m_Rect.top, 720);
    for (const char16_t* text : {u"Symbols", u"Close the targets in."})
        EXPECT_TRUE(PageShows(g->m_lpPage, text)) << platform::ToUtf8(text);
}

/// Board B: three places where item 1 closes a 2 in, and a target out of reach.
BoardFile ThreeCaptures() {
    BoardFile b;
    b.columns = 9;
    b.rows = 2;
    b.cells = {"12.12.12.", "0........"};
    return b;
}

TEST_F(MiniGameScreenTest, APickedItemFollowsTheMouseAndAPlacementSpendsIt) {
    WriteBoard("Template\\Othello0.tpl", ThreeCaptures());
    Profile().m_nItemCount[1] = 2;
    Profile().m_nItemCount[2] = 1;
    Open();
    MiniGameScreen* g = Game();
    // Nothing held: a click on the board does nothing.
    Click(CellX(2), CellY(0));
    EXPECT_EQ(CellImage(2, 0), -1);
    EXPECT_EQ(Counts(), (std::vector<int>{2, 1, 0, 0, 0, 0, 0, 0, 0}));

    ClickOn(g->m_lpItems[0]);
    EXPECT_TRUE(g->m_lpHeldItem->m_bVisible);
    EXPECT_EQ(g->m_nPickedItem, 0);
    EXPECT_EQ(g->m_lpHeldItem->m_nImage, Symbol(1));
    platform::synthetic::MouseMove(500, 400);
    Frames(1);
    EXPECT_EQ(Box(g->m_lpHeldItem->m_Rect), (std::vector<int>{480, 380, 520, 420})) << "centred on the cursor";
    ClickOn(g->m_lpItems[1]);
    EXPECT_EQ(g->m_nPickedItem, 1);
    EXPECT_EQ(g->m_lpHeldItem->m_nImage, Symbol(2)) << "another pick replaces the held item";
    ClickOn(g->m_lpItems[0]);

    // Refused: an occupied cell, a cell that closes nothing. The item stays
    // held and nothing is spent.
    for (const auto& [column, row] : {std::pair{0, 1}, std::pair{6, 1}, std::pair{3, 1}}) {
        Click(CellX(column), CellY(row));
        EXPECT_TRUE(g->m_lpHeldItem->m_bVisible) << column << ", " << row;
        EXPECT_EQ(Counts()[0], 2);
    }
    EXPECT_EQ(CellImage(6, 1), -1);

    // Placed: one item spent, the held item dropped, the 2 turned.
    Click(CellX(2), CellY(0));
    EXPECT_FALSE(g->m_lpHeldItem->m_bVisible);
    EXPECT_EQ(CellImage(2, 0), Symbol(1));
    EXPECT_EQ(CellImage(1, 0), Symbol(1));
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Text(g->m_lpCounts[0]), u"1");
    EXPECT_TRUE(g->m_lpItems[0]->m_bVisible);

    // The last one: its picture and counter go, and it cannot be picked.
    PlaceItem(0, 5, 0);
    EXPECT_EQ(CellImage(4, 0), Symbol(1));
    EXPECT_EQ(Counts()[0], 0);
    EXPECT_FALSE(g->m_lpItems[0]->m_bVisible);
    EXPECT_FALSE(g->m_lpCounts[0]->m_bVisible);
    Click(60, 120);
    EXPECT_FALSE(g->m_lpHeldItem->m_bVisible);
    Click(CellX(8), CellY(0));
    EXPECT_EQ(CellImage(8, 0), -1);
    EXPECT_FALSE(Board()->IsComplete());
    EXPECT_FALSE(Transition()->m_bShown) << "an unsolved board stays";
}

TEST_F(MiniGameScreenTest, AnItemTheProfileNoLongerOwnsIsNeitherHeldNorPlaced) {
    WriteBoard("Template\\Othello0.tpl", ThreeCaptures());
    Profile().m_nItemCount[1] = 1;
    const int ann = m_profiles->m_nCurrentProfile;
    const int bo = m_profiles->AddProfile(u"Bo");
    m_profiles->GetProfile(bo)->m_bShowMiniGameHelp = false;
    Open();
    MiniGameScreen* g = Game();
    // Ann picks her item and leaves; Bo, who owns none, comes to the page.
    ClickOn(g->m_lpItems[0]);
    ClickOn(g->m_lpLeave);
    EXPECT_EQ(Transition()->m_nTo, SCREEN_MISSION_MAP);
    EXPECT_EQ(Transition()->m_nFrom, SCREEN_MINI_GAME);
    RunTransition();
    m_profiles->m_nCurrentProfile = bo;
    g->Show(true);
    EXPECT_FALSE(g->m_lpHeldItem->m_bVisible) << "showing the page drops a held item";
    EXPECT_FALSE(g->m_lpItems[0]->m_bVisible);
    Click(CellX(2), CellY(0));
    EXPECT_EQ(CellImage(2, 0), -1);
    EXPECT_EQ(m_profiles->GetProfile(bo)->m_nItemCount[1], 0);

    // Held while the profile changes under the page: the click places nothing.
    m_profiles->m_nCurrentProfile = ann;
    g->Refresh();
    ClickOn(g->m_lpItems[0]);
    m_profiles->m_nCurrentProfile = bo;
    Click(CellX(2), CellY(0));
    EXPECT_EQ(CellImage(2, 0), -1);
    EXPECT_EQ(m_profiles->GetProfile(bo)->m_nItemCount[1], 0) << "never below 0";
    EXPECT_EQ(m_profiles->GetProfile(ann)->m_nItemCount[1], 1);
}

TEST_F(MiniGameScreenTest, ASolvedBoardBooksItsGarmentCountsTheBoardSavesAndLeadsToTheMap) {
    Profile().m_nItemCount[1] = 4;
    Profile().m_nBoardIndex = 0;
    Open();
    AnswerNextBox(0);
    PlaceItem(0, 3, 1);
    EXPECT_EQ(m_boxTexts, (std::vector<std::u16string>{u"Solved!", u"OK"})) << "the message with a single button";
    EXPECT_TRUE(Board()->IsComplete());
    EXPECT_EQ(Profile().m_nBoardIndex, 1);
    EXPECT_EQ(std::u16string(Profile().m_szClothTemplate[2]), u"Template\\Reward.obj");
    for (int slot = 0; slot < PlayerProfile::kClothSlotCount; ++slot)
        EXPECT_EQ(Profile().m_szClothTemplate[slot][0] == 0, slot != 2) << slot;
    EXPECT_EQ(Transition()->m_nAction, TransitionScreen::kActionSwitch);
    EXPECT_EQ(Transition()->m_nTo, SCREEN_MISSION_MAP);
    EXPECT_EQ(Transition()->m_nFrom, SCREEN_MINI_GAME);
    // Saved: the file holds the new board count, the design and the spent item.
    m_profiles->Load();
    EXPECT_EQ(Profile().m_nBoardIndex, 1);
    EXPECT_EQ(Profile().m_nItemCount[1], 3);
    EXPECT_EQ(std::u16string(Profile().m_szClothTemplate[2]), u"Template\\Reward.obj");
    RunTransition();
    EXPECT_EQ(ShownScreens(), (std::vector<int>{SCREEN_MISSION_MAP}));
}

TEST_F(MiniGameScreenTest, RestartGivesBackThePlacedItemsAndTheBoardAsFirstLoaded) {
    WriteBoard("Template\\Othello0.tpl", ThreeCaptures());
    Profile().m_nItemCount[1] = 5;
    m_profiles->Save();
    Open();
    std::vector<int> first;
    for (int c = 0; c < 9; ++c) first.push_back(CellImage(c, 0));
    for (const int column : {2, 5, 8}) PlaceItem(0, column, 0);
    EXPECT_EQ(Counts()[0], 2);
    ClickOn(Game()->m_lpItems[0]);  // held when the question comes

    // Answered no: nothing changes. The box is answered a frame after it opened.
    m_app->Then([] {});
    AnswerNextBox(1);
    ClickOn(Game()->m_lpRestart);
    EXPECT_EQ(m_boxTexts, (std::vector<std::u16string>{u"Start again?", u"Yes", u"No"}));
    EXPECT_EQ(m_heldDuringBox, (std::vector<int>{-100, -100, -60, -60})) << "out of the way while the box is up";
    EXPECT_EQ(Counts()[0], 2);
    EXPECT_EQ(CellImage(1, 0), Symbol(1));

    // Answered yes: the saved counts and the first board come back.
    AnswerNextBox(0);
    ClickOn(Game()->m_lpRestart);
    EXPECT_EQ(Counts()[0], 5);
    EXPECT_EQ(Text(Game()->m_lpCounts[0]), u"5");
    std::vector<int> now;
    for (int c = 0; c < 9; ++c) now.push_back(CellImage(c, 0));
    EXPECT_EQ(now, first);
    EXPECT_FALSE(Game()->m_lpHeldItem->m_bVisible);
    EXPECT_EQ(Game()->GetBoardFile(), u"Template\\Othello0.tpl");
    // And the game goes on from there.
    PlaceItem(0, 2, 0);
    EXPECT_EQ(Counts()[0], 4);
}

TEST_F(MiniGameScreenTest, TheHelpOpensByItselfTheFirstTimeOnlyAndFromItsButton) {
    Profile().m_bShowMiniGameHelp = true;
    m_profiles->Save();
    auto* help = Screen<MiniGameHelpScreen>(SCREEN_MINI_GAME_HELP);
    int runs = 0;
    auto closeHelp = [&] {
        m_app->Then([&] {
            EXPECT_EQ(m_manager->GetModalPage(), help->m_lpPage);
            ++runs;
            Type(27);  // Escape: the close button
        });
    };
    closeHelp();
    Open();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(m_manager->GetModalPage(), nullptr);
    EXPECT_FALSE(Profile().m_bShowMiniGameHelp);
    m_profiles->Load();
    EXPECT_FALSE(Profile().m_bShowMiniGameHelp) << "saved";

    // The second time: no help (a modal run here would never end).
    Game()->Show(false);
    Game()->Show(true);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(m_app->m_nDepth, 0);

    closeHelp();
    ClickOn(Game()->m_lpHelp);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(std::u16string(help->m_lpPage->GetName()), u"option");
    EXPECT_EQ(Box(help->m_lpPage->m_Rect), (std::vector<int>{237, 54, 787, 714}));
    EXPECT_EQ(help->m_lpClose->m_Rect.left, 200);
    EXPECT_EQ(help->m_lpClose->m_Rect.top, 600);
    EXPECT_FALSE(m_manager->IsShown(help->m_lpPage)) << "a modal page only";
}

}  // namespace
