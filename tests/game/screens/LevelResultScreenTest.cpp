// The level result page: where its rows stand, which of them a passed and a
// failed level show (and the star only for a bonus), the figures filled in
// (no division by zero without customers), the slide that stops exactly at
// the resting place, and where its OK leads: the main menu after the last
// mission, the mini-game with the next board after a passed level that allows
// it, else the mission map.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/UILabel.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UITextButton.h"
#include "game/screens/LevelResultScreen.h"
#include "game/screens/MiniGameScreen.h"
#include "game/screens/TransitionScreen.h"
#include "tests/game/screens/LevelScreensFixture.h"

namespace {

using screenstest::LevelScreensFixture;

// Works on the real result screen and reads its controls directly, while the numbers it displays
// are planted in the level controller by Figures. A case keeps a fixed order: set the figures,
// call SetResult with the outcome, then Show(true), which puts the page at the lower screen edge
// for its slide. One screen object serves all cases of a test, so each case also has to undo what
// the previous one hid. The last test follows OK through the transition to the next screen.
class LevelResultTest : public LevelScreensFixture {
protected:
    LevelResultScreen* Result() const { return Screen<LevelResultScreen>(SCREEN_LEVEL_RESULT); }
    TransitionScreen* Transition() const { return Screen<TransitionScreen>(SCREEN_TRANSITION); }
    // The fixed figures differ from each other, so a row that reads the wrong field shows a wrong
    // number. The total is not set here: the page has to add base score and bonus itself.
    void Figures(int entered, int served, int bonus) {
        m_level->m_nItemsSold = 9;
        m_level->m_nCustomersEntered = entered;
        m_level->m_nCustomersServed = served;
        m_level->m_nResultEarnings = 640;
        m_level->m_nBaseScore = 300;
        m_level->m_nBonusScore = bonus;
        m_level->m_nNewMoney = 1500;
        m_level->m_nResultGoal = 700;
    }
};

TEST_F(LevelResultTest, TheRowsStandInThreeGroupsOnACentredPage) {
    LevelResultScreen* r = Result();
    EXPECT_EQ(std::u16string(r->m_lpPage->GetName()), u"sld");
    EXPECT_EQ(Box(r->m_lpPage->m_Rect), (std::vector<int>{262, 94, 762, 674}));
    EXPECT_EQ(r->m_nRestY, 94);
    // Rows 0 to 3, rows 4 to 6 and row 7 form the groups: 35 pixels from row to row inside a
    // group, 45 across a gap, as from 285 to 330.
    const int ys[8] = {180, 215, 250, 285, 330, 365, 400, 445};
    const char16_t* captions[8] = {u"Sold", u"Customers", u"Served", u"Earnings",
                                   u"Score", u"Bonus",     u"Total",  u"Money"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Box(r->m_lpRowCaption[i]->m_Rect).at(1), ys[i]);
        EXPECT_EQ(r->m_lpRowCaption[i]->m_Rect.left, 30);
        EXPECT_EQ(r->m_lpRowValue[i]->m_Rect.left, 390);
        EXPECT_EQ(r->m_lpRowValue[i]->m_Rect.top, ys[i]);
        EXPECT_EQ(Text(r->m_lpRowCaption[i]), captions[i]);
        const std::uint32_t colour = i == 7 ? 0xFFA9FF55u : 0xFFFFFFFFu;
        EXPECT_EQ(r->m_lpRowCaption[i]->m_nTextColor, colour) << i;
        EXPECT_EQ(r->m_lpRowValue[i]->m_nTextColor, colour) << i;
    }
    EXPECT_EQ(r->m_lpPassedCaption->m_nFont, 1);
    EXPECT_EQ(Text(r->m_lpPassedCaption), u"Passed!");
    EXPECT_EQ(Text(r->m_lpFailedCaption), u"Failed");
    // The goal stands at nearly the height of the score row (320 against 330). They do not
    // collide, because rows 4 to 7 are hidden whenever the goal is visible.
    EXPECT_EQ(r->m_lpGoalValue->m_Rect.left, 370);
    EXPECT_EQ(r->m_lpGoalValue->m_Rect.top, 320);
    EXPECT_TRUE(r->m_lpFailureText->m_bWordWrap);
    EXPECT_EQ(r->m_lpFailureText->GetWidth(), 420);
    EXPECT_EQ(r->m_lpOk->m_Rect.left, 160);
    EXPECT_EQ(r->m_lpOk->m_Rect.top, 490);
    // The last test relies on this key: it confirms the page by typing Enter instead of clicking.
    EXPECT_EQ(r->m_lpOk->m_nDefaultKey, UIControl::kDefaultKeyEnter);
    EXPECT_EQ(r->m_lpOk->m_nSounds[UIControl::kSoundPress], 1);
    EXPECT_EQ(r->m_lpOk->m_nFont, 0);
    EXPECT_EQ(r->m_lpStar->m_Rect.left, 430);
    EXPECT_EQ(r->m_lpStar->m_Rect.top, 40);
    EXPECT_GE(r->m_lpStar->m_nImage, 0);
}

TEST_F(LevelResultTest, APassedOrFailedLevelShowsItsOwnRowsAndTheStarOnlyForABonus) {
    struct Case {
        const char* what;
        bool won;
        int entered;
        int served;
        int bonus;
        const char16_t* servedText;
        bool star;
    };
    // 6 of 8 customers give 75 per cent, and 1 of 3 gives 33.3, shown as 33. The failed case has a
    // bonus of 50 as well, which proves that the star needs a passed level and not just a bonus.
    const Case cases[] = {
        {"failed", false, 8, 6, 50, u"75 per cent", false},
        {"passed with a bonus", true, 8, 6, 50, u"75 per cent", true},
        {"passed without a bonus", true, 3, 1, 0, u"33 per cent", false},
        {"ended by a code before anyone came", true, 0, 0, 0, u"0 per cent", false},
    };
    LevelResultScreen* r = Result();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Figures(c.entered, c.served, c.bonus);
        r->SetResult(c.won);
        r->Show(true);
        EXPECT_EQ(r->m_lpPage->m_Rect.top, 768) << "below the screen";
        EXPECT_EQ(r->m_lpPage->m_Rect.left, 262);
        for (int i = 0; i < 8; ++i) {
            const bool shown = i < 4 || c.won;
            EXPECT_EQ(r->m_lpRowCaption[i]->m_bVisible, shown) << i;
            EXPECT_EQ(r->m_lpRowValue[i]->m_bVisible, shown) << i;
        }
        for (UILabel* failed : {r->m_lpGoalCaption, r->m_lpGoalValue, r->m_lpFailureText, r->m_lpFailedCaption})
            EXPECT_EQ(failed->m_bVisible, !c.won);
        EXPECT_EQ(r->m_lpPassedCaption->m_bVisible, c.won);
        EXPECT_EQ(r->m_lpStar->m_bVisible, c.star);
        EXPECT_EQ(r->m_lpStarText->m_bVisible, c.star);

        // The texts are checked whatever the outcome: rows hidden after a failed level are filled
        // in too.
        EXPECT_EQ(Text(r->m_lpRowValue[0]), u"9");
        EXPECT_EQ(Text(r->m_lpRowValue[1]), platform::Format(u"%d", c.entered));
        EXPECT_EQ(Text(r->m_lpRowValue[2]), c.servedText);
        EXPECT_EQ(Text(r->m_lpRowValue[3]), u"$640");
        EXPECT_EQ(Text(r->m_lpRowValue[4]), u"300");
        EXPECT_EQ(Text(r->m_lpRowValue[5]), platform::Format(u"%d", c.bonus));
        EXPECT_EQ(Text(r->m_lpRowValue[6]), platform::Format(u"%d", 300 + c.bonus));
        EXPECT_EQ(Text(r->m_lpRowValue[7]), u"$1500");
        EXPECT_EQ(Text(r->m_lpGoalValue), u"$700");
        r->Show(false);
    }
}

TEST_F(LevelResultTest, ThePageSlidesUpAndStopsExactlyAtItsPlace) {
    // The steps are 10, 20, 1 and 20 pixels: 2.5 and 40 are capped at 2, and 0.05 gives 0.5, which
    // truncates to 0 and is raised to 1 so that the page still moves.
    for (const float frameTime : {1.0f, 2.5f, 0.05f, 40.0f}) {
        m_renderer->GetDevice()->m_fFrameTime = frameTime;
        Figures(1, 1, 0);
        Result()->SetResult(true);
        Result()->Show(true);
        // The frame-time scale is itself capped at twice the step.
        const int step = std::max(1, static_cast<int>(std::min(frameTime, 2.0f) * 10));
        int last = Result()->m_lpPage->m_Rect.top;
        // The way from 768 to 94 is 674 pixels, so the slowest page needs 674 frames. The bound of
        // 800 leaves room for that and ends the loop if the page gets stuck.
        for (int i = 0; i < 800 && last != 94; ++i) {
            Frames(1);
            const int top = Result()->m_lpPage->m_Rect.top;
            ASSERT_GE(top, 94) << frameTime;
            // Just the last step may be shorter: with 10 pixels the page reaches 98 after 67
            // frames and then moves 4.
            ASSERT_TRUE(last - top == step || top == 94) << frameTime << ": " << last << " to " << top;
            last = top;
        }
        EXPECT_EQ(last, 94) << frameTime;
        Frames(3);
        EXPECT_EQ(Result()->m_lpPage->m_Rect.top, 94) << "it stays";
        Result()->Show(false);
    }
}

TEST_F(LevelResultTest, OkConfirmsAndLeadsToTheMenuTheMiniGameOrTheMap) {
    struct Case {
        int level;
        bool won;
        bool miniGame;
        int boards;
        int target;
    };
    // Level 44 leads to the menu whether won or lost, even with the mini-game allowed, so that
    // rule outranks the others.
    const Case cases[] = {
        {44, true, true, 2, SCREEN_MAIN_MENU},  {44, false, true, 2, SCREEN_MAIN_MENU},
        {10, false, true, 2, SCREEN_MISSION_MAP}, {10, true, true, 3, SCREEN_MINI_GAME},
        {10, true, false, 3, SCREEN_MISSION_MAP}, {0, true, true, 0, SCREEN_MINI_GAME},
    };
    m_profiles->m_nCurrentProfile = m_profiles->AddProfile(u"Ann");
    // The mini-game's help has been seen: reaching the game opens no page.
    m_profiles->GetProfile(0)->m_bShowMiniGameHelp = false;
    // Files are written for boards 0 and 3 alone, the ones the mini-game cases open.
    for (const int board : {0, 3}) WriteBoard("Template\\Othello" + std::to_string(board) + ".tpl", {});
    auto* miniGame = Screen<MiniGameScreen>(SCREEN_MINI_GAME);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " won " << c.won << " mini-game " << c.miniGame);
        // Forgets the board of the case before, or Othello3 would still be named when the next
        // case expects no board.
        miniGame->m_szBoardFile[0] = 0;
        m_profiles->GetProfile(0)->m_nBoardIndex = c.boards;
        m_profiles->GetProfile(0)->m_nLevel = c.level;
        m_level->m_Request.m_nLevel = c.level;
        m_level->m_bMiniGameAllowed = c.miniGame;
        m_level->m_nState = c.won ? GameUI::kStatePassedResult : GameUI::kStateFailedResult;
        Figures(4, 4, 0);
        Result()->SetResult(c.won);
        Result()->Show(true);
        Type(13);  // Enter: OK
        EXPECT_FALSE(Result()->m_bShown);
        EXPECT_EQ(Transition()->m_nAction, TransitionScreen::kActionReturnToMenu);
        EXPECT_EQ(Transition()->m_nTo, c.target);
        // The name comes from the profile's board index, 3 giving Othello3.tpl. It is checked
        // before the transition runs, so the board must be chosen as soon as OK is confirmed.
        const std::u16string board =
            c.target == SCREEN_MINI_GAME ? platform::Format(u"Template\\Othello%d.tpl", c.boards) : u"";
        EXPECT_EQ(miniGame->GetBoardFile(), board);
        RunTransition();
        EXPECT_EQ(ShownScreens(), (std::vector<int>{c.target}));
    }
}

}  // namespace
