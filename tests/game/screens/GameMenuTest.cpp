// The screen container: nineteen screens under their numbers, each page built
// once; only shown screens are updated; the switch to the menus and to a
// level hides everything but the transition screen and picks the music; a
// second container is refused; the screens not built yet are stand-ins that
// lead back to the menu on a click or a key; the extra-information renderer.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Exception.h"
#include "game/screens/ExtraInfoRenderer.h"
#include "game/screens/StandInScreen.h"
#include "game/screens/TransitionScreen.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/support/EngineTestSupport.h"

namespace {

using screenstest::ScreensFixture;

class GameMenuTest : public ScreensFixture {
protected:
    TransitionScreen* Transition() const { return Screen<TransitionScreen>(SCREEN_TRANSITION); }
    // Frames until the transition is idle again.
    void FinishTransition() {
        for (int i = 0; i < 200 && Transition()->m_bShown; ++i) Frames(1);
        ASSERT_FALSE(Transition()->m_bShown);
    }
};

TEST_F(GameMenuTest, EveryScreenExistsWithItsPageBuilt) {
    for (int i = 0; i < SCREEN_COUNT; ++i) {
        ASSERT_NE(m_menu->GetScreen(i), nullptr) << i;
        EXPECT_NE(m_menu->GetScreen(i)->m_lpPage, nullptr) << i;
        EXPECT_FALSE(m_menu->GetScreen(i)->m_bShown) << i;
    }
    EXPECT_EQ(m_menu->GetScreen(-1), nullptr);
    EXPECT_EQ(m_menu->GetScreen(SCREEN_COUNT), nullptr);
    EXPECT_EQ(m_menu->GetScreen(SCREEN_TRANSITION)->m_lpPage->m_nLayer, 2);
}

TEST_F(GameMenuTest, ASecondContainerIsRefused) {
    const std::string text = bvtest::ThrownText([] { GameMenu second; });
    EXPECT_NE(text.find("Singleton class already exists"), std::string::npos) << text;
}

TEST_F(GameMenuTest, ShowMainMenuLeavesOnlyTheMenuAndTheTransitionAndStopsTheMusic) {
    m_app->m_nAppState = 2;
    m_commonSounds->m_bMusicOn = true;
    for (int i : {3, 8, 9}) m_menu->GetScreen(i)->Show(true);
    m_menu->GoToScreen(SCREEN_CREDITS, SCREEN_MAIN_MENU);
    ASSERT_TRUE(Transition()->m_bShown);
    m_menu->ShowMainMenu();
    EXPECT_EQ(ShownScreens(), (std::vector<int>{0, 7}));
    EXPECT_EQ(m_app->m_nAppState, 1);
    EXPECT_FALSE(m_commonSounds->m_bMusicOn);
    EXPECT_FALSE(m_music->IsPlaying());
}

TEST_F(GameMenuTest, StartGameHidesAllButTheTransitionAndPlaysOneOfTheThreeTracks) {
    m_menu->ShowMainMenu();
    m_menu->GetScreen(SCREEN_HUD)->Show(true);
    m_menu->StartGame();
    EXPECT_TRUE(ShownScreens().empty());
    EXPECT_EQ(m_app->m_nAppState, 2);
    EXPECT_TRUE(m_commonSounds->m_bMusicOn);
    m_menu->GoToScreen(SCREEN_MAIN_MENU, -1);
    m_menu->StartGame();
    EXPECT_EQ(ShownScreens(), (std::vector<int>{7}));
}

TEST_F(GameMenuTest, OnlyShownScreensAreUpdated) {
    // The transition only moves while it is shown.
    Transition()->m_nState = TransitionScreen::kStateFadeOut;
    Transition()->m_nFade = 200;
    Frames(3);
    EXPECT_EQ(Transition()->m_nFade, 200);
    Transition()->Show(true);
    Frames(1);
    EXPECT_EQ(Transition()->m_nFade, 185);
}

TEST_F(GameMenuTest, StandInsLeadBackToTheMenuOnAClickOrAKey) {
    for (int number = 0; number < SCREEN_COUNT; ++number) {
        // Only the screens still held by a stand-in (not the menu's own place).
        if (number == SCREEN_MAIN_MENU || !dynamic_cast<StandInScreen*>(m_menu->GetScreen(number))) continue;
        m_menu->ShowMainMenu();
        m_menu->GoToScreen(number, SCREEN_MAIN_MENU);
        FinishTransition();
        ASSERT_EQ(ShownScreens(), (std::vector<int>{number}));
        if (number % 2) Type(u'x');
        else Click(500, 400);
        FinishTransition();
        EXPECT_EQ(ShownScreens(), (std::vector<int>{0})) << number;
    }
}

TEST_F(GameMenuTest, ExtraInfoRendererIsOneInstanceAndDrawsNothing) {
    {
        ExtraInfoRenderer extra;
        EXPECT_EQ(ExtraInfoRenderer::Instance(), &extra);
        const std::size_t before = Device()->CallsNamed("DrawPrimitiveUP").size();
        extra.Draw(0);
        EXPECT_EQ(Device()->CallsNamed("DrawPrimitiveUP").size(), before);
    }
    EXPECT_FALSE(ExtraInfoRenderer::Exists());
}

}  // namespace
