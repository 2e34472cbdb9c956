// The game screen base and the shared helpers: the game's style (not the
// engine's), the frame-step clamp at any frame time, the message box with its
// four button layouts and its result, the dialog-closing handler, centring,
// and the rules for texts and picture names taken from the language file.
#include <gtest/gtest.h>

#include "engine/ui/UIEditBox.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIMessageBox.h"
#include "engine/ui/UITextButton.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using screenstest::ScreensFixture;

// The smallest concrete screen: Create makes an empty page of 420 by 500 and leaves the controls
// to each test. The style values can be read without Create, but m_lpPage and the Add helpers need
// it called first.
class Plain : public GameScreen {
public:
    void Create() override {
        CreatePage(u"plain", -1, 0, 0, 0);
        m_lpPage->SetSize(420, 500);
    }
};

class GameScreenTest : public ScreensFixture {
protected:
    // The message box's page while a box runs: the modal page.
    UIPage* BoxPage() const { return m_manager->GetModalPage(); }
    // Finds the n-th control named "but", counted from 0 in page order; other controls are passed
    // over because seen only advances after the name has matched. With too few buttons the result
    // is null, and the callers here use it unchecked.
    static UIControl* Button(UIPage* page, int n) {
        int seen = 0;
        for (int i = 0; i < page->GetControlCount(); ++i) {
            UIControl* c = page->GetControl(i);
            if (std::u16string(c->GetName()) == u"but" && seen++ == n) return c;
        }
        return nullptr;
    }
};

TEST_F(GameScreenTest, StyleIsTheGamesNotTheEngines) {
    Plain screen;
    EXPECT_EQ(screen.m_nTextColor, 0xFFFFFFFFu);
    EXPECT_EQ(screen.m_nHoverColor, 0xFFFFFFFFu);
    EXPECT_EQ(screen.m_nFont, 0);
    EXPECT_TRUE(screen.m_bKeepImages);
    screen.Create();
    UIEditBox* edit = screen.AddEditBox(u"e", -1, 0, 0, nullptr, -1);
    EXPECT_EQ(edit->m_nMarginX, 10);
    EXPECT_EQ(edit->m_nMarginY, 4);
    // A font changed in the middle of building applies to what follows only.
    const int image = screen.LoadImage(u"Resource\\UI\\button.pic");
    // The comma expression sets the screen's font first and then adds the control, which takes the
    // font at that moment: the button still has 1 after the next line puts the screen back to 0.
    UITextButton* big = (screen.m_nFont = 1, screen.AddTextButton(u"b", image, u"x", 0, 0, -1, -1));
    UILabel* normal = (screen.m_nFont = 0, screen.AddLabel(u"l", 0, 0, 100, u"y", false));
    EXPECT_EQ(big->m_nFont, 1);
    EXPECT_EQ(normal->m_nFont, 0);
}

TEST_F(GameScreenTest, ClampFrameStepHoldsTheScaledStepWithinOneToThreeTimes) {
    struct Case {
        float frameTime;
        int step;
        int expected;
    };
    // The scaled step is cut, not rounded: 20 * 1.99 = 39.8 gives 39, and 15 * 0.9 = 13.5 gives
    // 13. Whatever would fall to 0 is raised to 1, as with 20 * 0.01.
    const Case cases[] = {
        {1.0f, 20, 20}, {0.5f, 20, 10}, {0.01f, 20, 1}, {0.0f, 15, 1}, {1.99f, 20, 39},
        {2.0f, 20, 40}, {50.0f, 20, 40},  // ScaleByFrameTime doubles at most
        {1.0f, 8, 8},   {0.9f, 15, 13},
    };
    for (const Case& c : cases) {
        m_renderer->GetDevice()->m_fFrameTime = c.frameTime;
        const int s = ClampFrameStep(c.step);
        EXPECT_EQ(s, c.expected) << c.frameTime << " " << c.step;
        EXPECT_GE(s, 1);
        EXPECT_LE(s, 3 * c.step);
    }
}

TEST_F(GameScreenTest, MessageBoxShowsTheFlaggedButtonsAndReportsTheFirst) {
    struct Case {
        bool ok;
        bool cancel;
        bool okVisible;
        bool cancelVisible;
        int press;  // 0 first button, 1 second
        bool result;
    };
    // With neither flag set both buttons appear, as the last two rows show, so the box can always
    // be closed.
    const Case cases[] = {
        {true, true, true, true, 0, true},    {true, true, true, true, 1, false},
        {true, false, true, false, 0, true},  {false, true, false, true, 1, false},
        {false, false, true, true, 0, true},  {false, false, true, true, 1, false},
    };
    for (const Case& c : cases) {
        bool okShown = false, cancelShown = false;
        std::u16string caption;
        // ShowMessageBox does not return until a button is pressed, so the press is queued
        // beforehand and runs inside the modal loop. The captured locals outlive it because the
        // call ends within this pass.
        m_app->Then([&] {
            UIPage* page = BoxPage();
            ASSERT_NE(page, nullptr);
            // A button left out is hidden, not removed, so index 0 stays OK and index 1 stays
            // Cancel in each layout.
            okShown = Button(page, 0)->m_bVisible;
            cancelShown = Button(page, 1)->m_bVisible;
            caption = static_cast<UITextButton*>(Button(page, 0))->GetLines().at(0);
            ClickOn(Button(page, c.press));
        });
        const bool result = ShowMessageBox(33, c.ok, c.cancel, c.ok && c.cancel ? u"Sure" : nullptr, nullptr);
        EXPECT_EQ(result, c.result) << c.ok << c.cancel << c.press;
        EXPECT_EQ(okShown, c.okVisible);
        EXPECT_EQ(cancelShown, c.cancelVisible);
        EXPECT_EQ(caption, c.ok && c.cancel ? u"Sure" : u"OK");
        EXPECT_EQ(m_manager->GetModalPage(), nullptr);
    }
}

TEST_F(GameScreenTest, CloseDialogCallbackEndsTheModalRunWithZero) {
    Plain screen;
    screen.Create();
    // Queued before DoModal, which blocks until something ends the run; the handler manages
    // without a control, hence the null.
    m_app->Then([] { CloseDialogCallback(u"but", nullptr); });
    EXPECT_EQ(m_manager->DoModal(screen.m_lpPage), 0);
}

TEST_F(GameScreenTest, CentringTruncatesEachHalf) {
    Plain screen;
    screen.Create();
    screen.m_lpPage->SetSize(531, 251);
    CentrePage(screen.m_lpPage);
    // The odd sizes fix the order of the arithmetic: (1024 - 531) / 2 is 246, while halving first
    // would give 512 - 265 = 247.
    EXPECT_EQ(screen.m_lpPage->m_Rect.left, (1024 - 531) / 2);
    EXPECT_EQ(screen.m_lpPage->m_Rect.top, (768 - 251) / 2);
    EXPECT_EQ(screen.m_lpPage->m_Rect.right - screen.m_lpPage->m_Rect.left, 531);
}

TEST_F(GameScreenTest, MissingTextsAndUnsafePictureNamesAreRecognised) {
    EXPECT_EQ(FindText(4711), nullptr);
    // Fatal on purpose: building a string from a null pointer on the next line would be undefined.
    ASSERT_NE(FindText(2), nullptr);
    EXPECT_EQ(std::u16string(FindText(2)), u"OK");
    // Two dots inside a name, as in x..y.pic, are no step to the parent folder and pass.
    for (const char16_t* good : {u"Splash\\one.pic", u"a.pic", u"Resource/UI/x.pic", u"x..y.pic"})
        EXPECT_TRUE(IsContentPath(good)) << platform::ToUtf8(good);
    // Refused are the empty name, a leading separator of either kind, a drive prefix, and ".." as
    // a whole path part, also when it comes last.
    for (const char16_t* bad : {u"", u"\\etc\\passwd", u"/etc/passwd", u"C:\\x.pic", u"..\\x.pic",
                                u"Splash\\..\\..\\x.pic", u"Splash/.."})
        EXPECT_FALSE(IsContentPath(bad)) << platform::ToUtf8(bad);
}

}  // namespace
