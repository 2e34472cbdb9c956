// The fairy note: its page and message, and the modal run that slides the
// note up, fades the fairy in, refuses to close until the note rests, and
// fades the note out before the run ends; the comic page built and never shown.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/UILabel.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITextButton.h"
#include "game/screens/ComicsScreen.h"
#include "game/screens/FairyNoteScreen.h"
#include "tests/game/screens/LevelScreensFixture.h"

namespace {

using screenstest::LevelScreensFixture;

class FairyNoteTest : public LevelScreensFixture {
protected:
    std::string ExtraTexts() const override {
        return "146 \"Continue\"\r\n500 \"Welcome to the shop!\"\r\n" + LevelScreensFixture::ExtraTexts();
    }
    FairyNoteScreen* Note() const { return Screen<FairyNoteScreen>(SCREEN_FAIRY_NOTE); }
};

TEST_F(FairyNoteTest, TheMessageSetsTheTextAndCentresThePictureOrHidesIt) {
    FairyNoteScreen* n = Note();
    // The 480 by 520 note pad in the middle of the screen.
    EXPECT_EQ(Box(n->m_lpPage->m_Rect), (std::vector<int>{272, 124, 752, 644}));
    EXPECT_EQ(n->m_nRestY, 124);
    EXPECT_EQ(n->m_lpOk->m_nDefaultKey, UIControl::kDefaultKeyEscape);
    EXPECT_EQ(Box(n->m_lpFairy->m_Rect), (std::vector<int>{-60, 0, 0, 80})) << "half off the page's left edge";
    const int picture = m_renderer->LoadImage(u"Resource\\help1.pic", true);  // 100 by 80
    n->SetMessage(500, picture);
    EXPECT_EQ(Text(n->m_lpText), u"Welcome to the shop!");
    EXPECT_TRUE(n->m_lpPicture->m_bVisible);
    EXPECT_EQ(Box(n->m_lpPicture->m_Rect), (std::vector<int>{190, 240, 290, 320})) << "centred on (240, 280)";
    n->SetMessage(146, -1);
    EXPECT_EQ(Text(n->m_lpText), u"Continue");
    EXPECT_FALSE(n->m_lpPicture->m_bVisible);
    EXPECT_FALSE(m_manager->IsShown(n->m_lpPage));
}

TEST_F(FairyNoteTest, ShowReturnsOnlyWhenTheRestingNoteHasBeenClosedAndHasFadedOut) {
    FairyNoteScreen* n = Note();
    n->SetMessage(500, -1);
    struct Seen {
        int top;
        int state;
        int fairy;
        int fade;
    };
    std::vector<Seen> frames;
    bool closedEarly = false, closedAtRest = false;
    std::function<void()> watch = [&] {
        frames.push_back({n->m_lpPage->m_Rect.top, n->m_nState, n->m_lpFairy->m_nTransparency, n->m_nFade});
        if (frames.size() == 3) {
            Type(27);  // still sliding in: nothing
            closedEarly = n->m_nState != FairyNoteScreen::kSlidingIn;
        }
        if (!closedAtRest && n->m_nState == FairyNoteScreen::kShown && n->m_lpFairy->m_nTransparency == 0) {
            ClickOn(n->m_lpOk);
            closedAtRest = true;
        }
        m_app->Then(watch);
    };
    m_app->Then(watch);
    const int start = m_app->m_nFrames;
    n->Show(true);
    m_app->m_Steps.clear();

    EXPECT_FALSE(closedEarly);
    EXPECT_TRUE(closedAtRest);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().top, 768) << "from below the screen";
    EXPECT_EQ(frames.front().fairy, 255) << "the fairy starts invisible";
    // 644 pixels at 30 a frame: 22 frames up, the last held at the resting place.
    int restAt = -1;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].state == FairyNoteScreen::kShown) {
            restAt = static_cast<int>(i);
            break;
        }
        EXPECT_EQ(frames[i].top, 768 - 30 * static_cast<int>(i)) << i;
        EXPECT_EQ(frames[i].fade, 0);
    }
    EXPECT_EQ(restAt, 22);
    EXPECT_EQ(frames[static_cast<std::size_t>(restAt)].top, 124);
    // The fairy fades in by 5 a frame while the note rests.
    EXPECT_EQ(frames[static_cast<std::size_t>(restAt) + 1].fairy, 250);
    // The fade-out: 10 a frame up to 255, then the run ends with 1.
    std::vector<int> fades;
    for (const Seen& s : frames)
        if (s.state == FairyNoteScreen::kFadingOut) fades.push_back(s.fade);
    std::vector<int> expected;
    for (int f = 10; f < 255; f += 10) expected.push_back(f);
    EXPECT_EQ(fades, expected);
    EXPECT_EQ(m_manager->GetModalResult(), 1);
    EXPECT_EQ(m_manager->GetModalPage(), nullptr);
    EXPECT_EQ(n->m_nState, FairyNoteScreen::kDone);
    EXPECT_EQ(n->m_lpPage->m_nFade, 255);
    EXPECT_GT(m_app->m_nFrames - start, 22 + 51 + 25);
    EXPECT_FALSE(m_manager->IsShown(n->m_lpPage)) << "a modal page only";
}

TEST_F(FairyNoteTest, TheComicPageIsBuiltButNeverShown) {
    auto* comics = Screen<ComicsScreen>(SCREEN_COMICS);
    EXPECT_EQ(std::u16string(comics->m_lpPage->GetName()), u"page");
    EXPECT_EQ(Box(comics->m_lpPage->m_Rect), (std::vector<int>{0, 0, 1024, 768}));
    EXPECT_EQ(comics->m_lpPicture->m_nImage, -1);
    EXPECT_EQ(comics->m_lpContinue->m_Rect.left, 440);
    EXPECT_EQ(comics->m_lpContinue->m_Rect.top, 725);
    EXPECT_EQ(comics->m_lpContinue->GetLines().at(0), u"Continue");
    EXPECT_EQ(comics->m_lpContinue->m_nDefaultKey, UIControl::kDefaultKeyEscape);
    m_menu->ShowMainMenu();
    EXPECT_FALSE(comics->m_bShown);
}

}  // namespace
