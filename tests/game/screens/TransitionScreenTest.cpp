// The black transition on the virtual clock: 18 frames out, 2 black, the
// action at full black, 32 frames in at 60 frames per second; the cursor
// hidden meanwhile; a new request replacing the pending one; the three
// actions; the page on top swallowing clicks; steps of at least 1.
#include <gtest/gtest.h>

#include "engine/ui/UIPage.h"
#include "game/screens/TransitionScreen.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using screenstest::ScreensFixture;

// Every test starts with the main menu shown, requests a transition and then steps the frames by
// hand, so that state, fade and shown screens can be checked at an exact frame. In the lists of
// shown screens 0 is the main menu, 3 the credits, 7 the transition itself and 18 the comics.
class TransitionTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        m_menu->ShowMainMenu();
    }
    TransitionScreen* Transition() const { return Screen<TransitionScreen>(SCREEN_TRANSITION); }
    bool CursorShown() const { return m_renderer->IsCursorEnabled(); }
    // Frames until the transition is hidden; the number run.
    int RunToEnd(int limit = 1000) {
        // Counts only the frames run from this call on. The limit keeps a transition that never
        // hides from hanging the test; the longest run here takes 513 frames, so 1000 leaves room.
        int n = 0;
        while (Transition()->m_bShown && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(TransitionTest, FadesOutOver18FramesIsBlackFor2AndFadesInOver32) {
    m_menu->GoToScreen(SCREEN_CREDITS, SCREEN_MAIN_MENU);
    TransitionScreen* t = Transition();
    EXPECT_TRUE(t->m_bShown);
    EXPECT_FALSE(CursorShown());
    EXPECT_EQ(t->m_lpPage->m_nFade, 255);
    EXPECT_EQ(t->m_lpPage->m_nLayer, 2);
    EXPECT_EQ(t->m_lpPage->m_Rect.right - t->m_lpPage->m_Rect.left, 1024);
    EXPECT_EQ(t->m_lpPage->m_Rect.bottom - t->m_lpPage->m_Rect.top, 768);
    Frames(17);
    EXPECT_EQ(t->m_nState, TransitionScreen::kStateFadeOut);
    Frames(1);
    EXPECT_EQ(t->m_lpPage->m_nFade, 0);
    EXPECT_EQ(t->m_nState, TransitionScreen::kStateBlack);
    Frames(1);
    EXPECT_EQ(t->m_nState, TransitionScreen::kStateAction);
    EXPECT_EQ(ShownScreens(), (std::vector<int>{0, 7})) << "nothing switches before full black";
    Frames(1);
    EXPECT_EQ(ShownScreens(), (std::vector<int>{3, 7}));
    EXPECT_EQ(t->m_nState, TransitionScreen::kStateFadeIn);
    EXPECT_FALSE(CursorShown());
    // One frame short of the end: the fade is still below 255, so the page stays up. The next
    // frame hides it and gives the cursor back together.
    Frames(31);
    EXPECT_TRUE(t->m_bShown);
    EXPECT_EQ(t->m_lpPage->m_nFade, 240);
    Frames(1);
    EXPECT_FALSE(t->m_bShown);
    EXPECT_EQ(t->m_nState, TransitionScreen::kStateIdle);
    EXPECT_TRUE(CursorShown());
    EXPECT_EQ(ShownScreens(), (std::vector<int>{3}));
}

TEST_F(TransitionTest, ANewRequestReplacesThePendingOne) {
    m_menu->GoToScreen(SCREEN_CREDITS, SCREEN_MAIN_MENU);
    Frames(10);
    m_menu->GoToScreen(SCREEN_COMICS, SCREEN_MAIN_MENU);
    EXPECT_EQ(Transition()->m_lpPage->m_nFade, 255);
    // The full 18 + 2 + 32 = 52 frames run again although 10 had passed; carrying on from the old
    // fade would take 42.
    EXPECT_EQ(RunToEnd(), 52);
    EXPECT_EQ(ShownScreens(), (std::vector<int>{18}));
}

TEST_F(TransitionTest, StartLevelHandsACopyOfTheRequestToTheApplication) {
    LevelRequest request;
    request.m_nLevel = 7;
    request.m_bRestart = 1;
    Screen<TransitionScreen>(SCREEN_TRANSITION)->StartLevel(request);
    // Changed while the request is still pending: level 7 must arrive below, not 99.
    request.m_nLevel = 99;
    Frames(19);
    EXPECT_TRUE(m_app->m_Started.empty());
    Frames(1);
    ASSERT_EQ(m_app->m_Started.size(), 1u);
    EXPECT_EQ(m_app->m_Started[0].m_nLevel, 7);
    EXPECT_EQ(m_app->m_Started[0].m_bRestart, 1);
    EXPECT_EQ(RunToEnd(), 32);
}

TEST_F(TransitionTest, ReturnToMenuShowsTheMenuOrATargetOverIt) {
    // StartGame puts the application back into state 2 in each round, so the return to state 1 is
    // a real change both times.
    for (int target : {0, SCREEN_COMICS}) {
        m_menu->StartGame();
        ASSERT_EQ(m_app->m_nAppState, 2);
        Transition()->ReturnToMenu(target);
        RunToEnd();
        EXPECT_EQ(m_app->m_nAppState, 1);
        EXPECT_FALSE(m_commonSounds->m_bMusicOn) << "menus are silent after a level";
        EXPECT_EQ(ShownScreens(), (std::vector<int>{target})) << target;
    }
}

TEST_F(TransitionTest, ThePageStaysOnTopAndSwallowsClicks) {
    // The stand-in of the comics leads back to the menu on a click.
    m_menu->GoToScreen(SCREEN_COMICS, SCREEN_MAIN_MENU);
    // The action runs on frame 20, so 5 frames of the fade in have passed: the comics are already
    // shown, but under the transition's page.
    Frames(25);
    ASSERT_EQ(ShownScreens(), (std::vector<int>{7, 18}));
    EXPECT_EQ(m_manager->GetZOrderTop()->lpPage, Transition()->m_lpPage);
    // Had the comics received this click, their request for the menu would have replaced m_nTo.
    Click(500, 400);
    Frames(1);
    EXPECT_EQ(Transition()->m_nAction, TransitionScreen::kActionSwitch);
    EXPECT_EQ(Transition()->m_nTo, SCREEN_COMICS) << "the click never reached the page below";
}

TEST_F(TransitionTest, BelowOneEveryFadeStillAdvancesByOne) {
    // So short a frame scales the fade step below 1; cut to 0 it would never finish.
    m_renderer->GetDevice()->m_fFrameTime = 0.01f;
    m_menu->GoToScreen(SCREEN_CREDITS, SCREEN_MAIN_MENU);
    // 256 frames out, 2 black, 255 in.
    EXPECT_EQ(RunToEnd(), 256 + 2 + 255);
    EXPECT_EQ(ShownScreens(), (std::vector<int>{3}));
}

}  // namespace
