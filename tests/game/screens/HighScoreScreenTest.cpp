// The high-score page: its layout, the rows from the profiles' table, and the
// modal run opened from the main menu: the page slides in, the close button
// does nothing until it rests, then it fades out and ends the run with 1.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/UILabel.h"
#include "engine/ui/UITextButton.h"
#include "game/screens/HighScoreScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "tests/game/screens/LevelScreensFixture.h"

namespace {

using screenstest::LevelScreensFixture;

class HighScoreTest : public LevelScreensFixture {
protected:
    HighScoreScreen* Scores() const { return Screen<HighScoreScreen>(SCREEN_HIGH_SCORES); }
};

TEST_F(HighScoreTest, TheTableIsBuiltOnACentredFramedPage) {
    HighScoreScreen* s = Scores();
    EXPECT_EQ(std::u16string(s->m_lpPage->GetName()), u"sld");
    // A page of 500 by 470 centred on 1024 by 768: left (1024 - 500) / 2 = 262, top (768 - 470) /
    // 2 = 149. The controls below are placed relative to this corner.
    EXPECT_EQ(Box(s->m_lpPage->m_Rect), (std::vector<int>{262, 149, 762, 619}));
    EXPECT_EQ(s->m_nRestY, 149);
    EXPECT_EQ(s->m_lpClose->m_Rect.left, 167);
    EXPECT_EQ(s->m_lpClose->m_Rect.top, 390);
    EXPECT_EQ(s->m_lpClose->GetLines().at(0), u"Close");
    EXPECT_EQ(s->m_lpClose->m_nDefaultKey, UIControl::kDefaultKeyEscape);
    EXPECT_EQ(s->m_lpClose->m_nSounds[UIControl::kSoundPress], 0);
    EXPECT_EQ(s->m_lpClose->m_nSounds[UIControl::kSoundHover], -1);
    for (const char16_t* head : {u"Name", u"Level", u"Score", u"Best days"})
        EXPECT_TRUE(PageShows(s->m_lpPage, head)) << platform::ToUtf8(head);
    // Ten rows, 25 apart: the last starts at 115 + 225 = 340, above the close button at 390.
    for (int i = 0; i < 10; ++i) {
        const int y = 115 + 25 * i;
        EXPECT_EQ(Box(s->m_lpNames[i]->m_Rect).at(0), 60);
        EXPECT_EQ(s->m_lpNames[i]->m_Rect.top, y);
        EXPECT_EQ(s->m_lpLevels[i]->m_Rect.left, 280);
        EXPECT_EQ(s->m_lpScores[i]->m_Rect.left, 370);
        EXPECT_EQ(s->m_lpScores[i]->m_Rect.top, y);
        EXPECT_EQ(s->m_lpScores[i]->m_nFont, 0);
    }
    EXPECT_FALSE(m_manager->IsShown(s->m_lpPage));
}

TEST_F(HighScoreTest, TheMenuButtonRunsThePageThatSlidesInWaitsForCloseAndFadesOut) {
    for (int i = 0; i < 10; ++i) {
        HighScoreEntry& e = m_profiles->m_HighScore[i];
        const std::u16string name = platform::Format(u"P%d", i);
        std::copy(name.begin(), name.end(), e.m_szName);
        // std::copy moves only the characters, so the terminating zero is written by hand.
        e.m_szName[name.size()] = 0;
        // Level and score differ in each row, so a swapped or repeated row would show up in the
        // texts checked at the end.
        e.m_nLevel = 45 - i;
        e.m_nScore = 10000 - 100 * i;
    }
    m_menu->ShowMainMenu();
    HighScoreScreen* s = Scores();
    bool modal = false, inOrder = true;
    int startTop = 0, restFrame = 0, stateAfterEarlyClose = -1;
    std::vector<int> fades;
    // Records the page's fade and queues itself again for as long as the run lasts. It captures
    // itself by reference, so the function object has to outlive its queued copies.
    std::function<void()> fading = [&] {
        fades.push_back(s->m_lpPage->m_nFade);
        m_app->Then(fading);
    };
    // Looks again on each step until the page rests, then clicks close once and hands over to
    // fading instead of queueing itself again.
    std::function<void()> untilRest = [&] {
        if (s->m_nState != HighScoreScreen::kWaiting) {
            m_app->Then(untilRest);
            return;
        }
        restFrame = m_app->m_nFrames;
        EXPECT_EQ(s->m_lpPage->m_Rect.top, 149);
        ClickOn(s->m_lpClose);
        m_app->Then(fading);
    };
    m_app->Then([&] {
        modal = m_manager->GetModalPage() == s->m_lpPage;
        // Expected false: the page runs as the modal page without joining the manager's shown
        // pages.
        inOrder = m_manager->IsShown(s->m_lpPage);
        startTop = s->m_lpPage->m_Rect.top;
        // Escape fires the close button at once: still sliding in, it does nothing.
        Type(27);
        stateAfterEarlyClose = s->m_nState;
    });
    m_app->Then(untilRest);
    const int startFrame = m_app->m_nFrames;
    // The click returns only when the modal run is over, so whatever is to happen during the run
    // has to be queued above, and the checks below see the finished state.
    ClickOn(Screen<MainMenuScreen>(SCREEN_MAIN_MENU)->m_lpHighScores);
    // The last copy of fading is still queued when the run ends; it refers to locals of this test
    // and must not run later.
    m_app->m_Steps.clear();

    EXPECT_TRUE(modal);
    EXPECT_FALSE(inOrder);
    EXPECT_EQ(startTop, 768);
    EXPECT_EQ(stateAfterEarlyClose, HighScoreScreen::kSlidingIn);
    // 619 pixels at 30 a frame: 21 frames, the last one held at the resting place.
    EXPECT_EQ(restFrame - startFrame, 22);
    // Fading out by 10 a frame; above 254 the run ends.
    std::vector<int> expectedFades;
    // The values are 10 to 250, 25 in all. The next step would be 260, which is over 254: the fade
    // is held at 255 and the run ends before another step can record it.
    for (int f = 10; f <= 250; f += 10) expectedFades.push_back(f);
    EXPECT_EQ(fades, expectedFades);
    EXPECT_EQ(m_manager->GetModalResult(), 1);
    EXPECT_EQ(m_manager->GetModalPage(), nullptr);
    EXPECT_EQ(s->m_nState, HighScoreScreen::kDone);
    EXPECT_EQ(s->m_nFade, 255);
    EXPECT_EQ(s->m_lpPage->m_nFade, 255);
    EXPECT_TRUE(s->m_bShown) << "the flag stays until the menus hide the screens";
    EXPECT_FALSE(m_manager->IsShown(s->m_lpPage));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Text(s->m_lpNames[i]), platform::Format(u"P%d", i));
        EXPECT_EQ(Text(s->m_lpLevels[i]), platform::Format(u"%d", 45 - i));
        EXPECT_EQ(Text(s->m_lpScores[i]), platform::Format(u"%d", 10000 - 100 * i));
    }
    m_menu->ShowMainMenu();
    EXPECT_FALSE(s->m_bShown);
}

}  // namespace
