// The credits: lines from texts 850 on up to the '@' marker or a missing
// text, the roll restarting below the screen on every show, and the way back
// to the menu by a click or a key, which the hot spot takes before the roll.
#include <gtest/gtest.h>

#include "engine/ui/UICredits.h"
#include "engine/ui/UIHotSpot.h"
#include "engine/ui/UIPage.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/TransitionScreen.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using screenstest::ScreensFixture;

struct CreditsList {
    const char* name;
    const char* texts;
    int lines;
};

class CreditsListTest : public ScreensFixture, public ::testing::WithParamInterface<CreditsList> {
protected:
    std::string ExtraTexts() const override { return GetParam().texts; }
};

TEST_P(CreditsListTest, TakesTheLinesUpToTheMarkerOrAMissingText) {
    auto* credits = Screen<CreditsScreen>(SCREEN_CREDITS);
    int lines = 0;
    while (lines < UICredits::kLineCount && credits->m_lpCredits->GetLine(lines)) ++lines;
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CreditsListTest,
    ::testing::Values(CreditsList{"Marker", "850 \"#Team\"\r\n851 \"*Ann\"\r\n852 \"|\"\r\n853 \"@\"\r\n854 \"*x\"\r\n", 3},
                      CreditsList{"MissingText", "850 \"#Team\"\r\n851 \"*Ann\"\r\n853 \"@\"\r\n", 2},
                      CreditsList{"MarkerFirst", "850 \"@end\"\r\n851 \"*Ann\"\r\n", 0},
                      CreditsList{"NoTexts", "", 0}),
    [](const ::testing::TestParamInfo<CreditsList>& p) { return std::string(p.param.name); });

class CreditsTest : public ScreensFixture {
protected:
    CreditsScreen* Credits() const { return Screen<CreditsScreen>(SCREEN_CREDITS); }
    void RunTransition() {
        for (int i = 0; i < 200 && Screen<TransitionScreen>(SCREEN_TRANSITION)->m_bShown; ++i) Frames(1);
    }
};

TEST_F(CreditsTest, TheRollStartsBelowTheScreenOnEveryShow) {
    CreditsScreen* credits = Credits();
    EXPECT_EQ(credits->m_lpCredits->m_nScrollPos, 768 + 25);
    EXPECT_FALSE(credits->m_bKeepImages);
    credits->Show(true);
    Frames(40);
    EXPECT_EQ(credits->m_lpCredits->m_nScrollPos, 768 + 25 - 40);
    credits->Show(false);
    credits->Show(true);
    EXPECT_EQ(credits->m_lpCredits->m_nScrollPos, 768 + 25);
}

TEST_F(CreditsTest, AClickOrAKeyLeadsBackToTheMenu) {
    CreditsScreen* credits = Credits();
    // The hot spot lies before the roll: it takes the clicks and the focus.
    EXPECT_EQ(credits->m_lpPage->GetControl(0), credits->m_lpBack);
    EXPECT_EQ(credits->m_lpPage->m_lpFocus, credits->m_lpBack);
    for (bool key : {false, true}) {
        m_menu->ShowMainMenu();
        m_menu->GoToScreen(SCREEN_CREDITS, SCREEN_MAIN_MENU);
        RunTransition();
        ASSERT_EQ(ShownScreens(), (std::vector<int>{3}));
        if (key) Type(u'q');
        else Click(300, 300);
        RunTransition();
        EXPECT_EQ(ShownScreens(), (std::vector<int>{0})) << key;
    }
}

}  // namespace
