// The HUD and the pause dialog: the strip's controls and its three figures,
// the clock's range and the values it is held to, Escape opening the dialog
// only while the day runs, a running tutorial closed instead, and every choice
// of the dialog (confirmed, cancelled, or a refused run) ending unpaused.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UIFrame.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITextButton.h"
#include "game/screens/HudScreen.h"
#include "game/screens/OptionsScreen.h"
#include "game/screens/PauseScreen.h"
#include "game/screens/TransitionScreen.h"
#include "game/screens/UIClock.h"
#include "tests/game/screens/LevelScreensFixture.h"

namespace {

using screenstest::LevelScreensFixture;

// The HUD on a level, with short ways to the screens its pause control leads to. The tests set the
// level's state themselves and then press the control by mouse or by Escape.
class HudTest : public LevelScreensFixture {
protected:
    void SetUp() override {
        LevelScreensFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // next line could use screens that were never made.
        if (HasFatalFailure()) return;
        Hud()->Show(true);
    }
    HudScreen* Hud() const { return Screen<HudScreen>(SCREEN_HUD); }
    PauseScreen* Pause() const { return Screen<PauseScreen>(SCREEN_PAUSE); }
    TransitionScreen* Transition() const { return Screen<TransitionScreen>(SCREEN_TRANSITION); }
};

TEST_F(HudTest, TheStripHoldsTheClockTheFiguresAndThePauseControl) {
    HudScreen* hud = Hud();
    EXPECT_EQ(std::u16string(hud->m_lpPage->GetName()), u"gpage");
    EXPECT_EQ(Box(hud->m_lpPage->m_Rect), (std::vector<int>{0, 0, 1024, 60})) << "sized to its picture";
    UIClock* clock = hud->m_lpClock;
    EXPECT_EQ(std::u16string(clock->GetName()), u"sb");
    // The dial is 60 by 60 and starts at y 5, so it ends at 65 and hangs 5 pixels below the strip.
    EXPECT_EQ(Box(clock->m_Rect), (std::vector<int>{11, 5, 71, 65})) << "the dial's size";
    EXPECT_GE(clock->m_nImage, 0);
    EXPECT_GE(clock->m_nDial, 0);
    EXPECT_NE(clock->m_nImage, clock->m_nDial);
    EXPECT_EQ(clock->m_nRange, 100);
    EXPECT_EQ(clock->m_nSpeed, 1);
    struct Label {
        UILabel* label;
        int x;
        int y;
    };
    for (const Label& l : {Label{hud->m_lpEarnings, 180, 10}, Label{hud->m_lpSecondTarget, 820, 7},
                           Label{hud->m_lpGoal, 650, 7}, Label{hud->m_lpPause, 400, 5}}) {
        EXPECT_EQ(l.label->m_Rect.left, l.x);
        EXPECT_EQ(l.label->m_Rect.top, l.y);
        EXPECT_EQ(l.label->m_nFont, 1);
    }
    EXPECT_EQ(Text(hud->m_lpPause), u"Pause");
    EXPECT_TRUE(hud->m_lpPause->m_bHoverHighlight);
    EXPECT_EQ(hud->m_lpPause->m_nHoverColor, 0xFFF994D8u);
    // The Escape tests below depend on this: Type(27) reaches the pause control through its
    // default key.
    EXPECT_EQ(hud->m_lpPause->m_nDefaultKey, UIControl::kDefaultKeyEscape);

    // A level's own strip: the page takes the picture's size, unstretched.
    const int other = m_renderer->LoadImage(u"Resource\\ExpertStar.pic", true);
    hud->SetBackground(other);
    EXPECT_EQ(hud->m_lpPage->m_nBackground, other);
    EXPECT_FALSE(hud->m_lpPage->m_bStretchBackground);
    EXPECT_EQ(Box(hud->m_lpPage->m_Rect), (std::vector<int>{0, 0, 48, 48}));
}

TEST_F(HudTest, RefreshFillsTheThreeFiguresFromTheLevel) {
    m_level->m_nEarnings = 120;
    m_level->m_nGoal = 500;
    m_level->m_nSecondTarget = 800;
    // The level's fields are written directly and Refresh carries them to the labels. Three
    // different numbers make a mixed-up label visible.
    Hud()->Refresh();
    EXPECT_EQ(Text(Hud()->m_lpEarnings), u"Money 120");
    EXPECT_EQ(Text(Hud()->m_lpGoal), u"Goal 500");
    EXPECT_EQ(Text(Hud()->m_lpSecondTarget), u"Expert 800");
}

TEST_F(HudTest, TheClockIsHeldBetweenZeroAndTwiceTheDay) {
    struct Case {
        int range;
        int value;
        int shown;
    };
    // The limit is twice the range: for 90 it is 180, so 500 is held to 180 and -5 to 0. For
    // 2000000000 the double, 4000000000, does not fit a 32-bit int, yet the value 2100000000 lies
    // below it and must come through unchanged.
    const Case cases[] = {
        {90, 45, 45}, {90, -5, 0},  {90, 500, 180}, {90, 180, 180},
        // A day of no length (or a negative one) holds the clock at 0.
        {0, 10, 0},   {-5, 10, 0},  {-5, -10, 0},
        // Twice a very long day does not overflow.
        {2000000000, 2100000000, 2100000000},
    };
    UIClock* clock = Hud()->m_lpClock;
    for (const Case& c : cases) {
        // A value other than 0 beforehand, so that the zeros checked below can only come from
        // SetClockMax.
        clock->m_nShown = clock->m_nTarget = 77;
        Hud()->SetClockMax(c.range);
        EXPECT_EQ(clock->m_nRange, c.range);
        EXPECT_EQ(clock->m_nShown, 0);
        EXPECT_EQ(clock->m_nTarget, 0);
        Hud()->SetClockValue(c.value);
        EXPECT_EQ(clock->m_nShown, c.shown) << c.range << " " << c.value;
        EXPECT_EQ(clock->m_nTarget, c.shown);
        // With a range of 0, dividing the shown value by the range would be 0 / 0, which is NaN in
        // floating point; the angle has to stay a number.
        EXPECT_FALSE(std::isnan(clock->GetAngle()));
    }
}

TEST_F(HudTest, EscapeOpensTheDialogOnlyWhileTheDayRunsAndEscapeThereResumes) {
    // Walks the level states by number, so it relies on kStatePlaying coming first and
    // kStateFailedResult last.
    for (int state = GameUI::kStatePlaying; state <= GameUI::kStateFailedResult; ++state) {
        m_level->m_nState = state;
        bool modal = false, paused = false;
        const int frames = m_app->m_nFrames;
        // Only a running day opens a modal loop to take the step; in the other states it would
        // stay in the queue.
        if (state == GameUI::kStatePlaying) {
            m_app->Then([&] {
                modal = m_manager->GetModalPage() == Pause()->m_lpPage;
                paused = m_level->IsPaused();
                // This second Escape is sent inside the dialog, where it presses Resume; without
                // it the run would not end.
                Type(27);
            });
        }
        Type(27);
        EXPECT_EQ(modal, state == GameUI::kStatePlaying) << state;
        EXPECT_EQ(paused, state == GameUI::kStatePlaying) << state;
        // The test pumps no frames itself, so the counter moves only if the key press started a
        // modal run.
        EXPECT_EQ(m_app->m_nFrames > frames, state == GameUI::kStatePlaying) << state;
        EXPECT_FALSE(m_level->IsPaused()) << state;
        EXPECT_EQ(m_manager->GetModalPage(), nullptr);
        EXPECT_FALSE(Transition()->m_bShown);
    }
}

TEST_F(HudTest, WithATutorialRunningThePauseControlDoesNotPause) {
    m_level->m_nState = GameUI::kStatePlaying;
    m_level->m_bTutorialRunning = true;
    const int frames = m_app->m_nFrames;
    ClickOn(Hud()->m_lpPause);
    EXPECT_EQ(m_app->m_nFrames, frames) << "no dialog ran";
    EXPECT_FALSE(m_level->IsPaused());
    EXPECT_FALSE(m_level->IsTutorialRunning()) << "the control closed the tutorial";
}

TEST_F(HudTest, ThePauseDialogIsBuiltAsItsTableHasIt) {
    PauseScreen* pause = Pause();
    EXPECT_EQ(std::u16string(pause->m_lpPage->GetName()), u"sld");
    // 400 by 410, centred: (1024 - 400) / 2 = 312 and (768 - 410) / 2 = 179.
    EXPECT_EQ(Box(pause->m_lpPage->m_Rect), (std::vector<int>{312, 179, 712, 589}));
    EXPECT_EQ(pause->m_lpPage->m_nBackground, -1);
    // The cast is unchecked, so it needs the frame to be the page's first control; the name is
    // compared next.
    const auto* frame = static_cast<const UIFrame*>(pause->m_lpPage->GetControl(0));
    EXPECT_EQ(std::u16string(frame->GetName()), u"bk");
    EXPECT_TRUE(frame->m_bFillPage);
    EXPECT_EQ(frame->m_nCornerWidth, 55);
    EXPECT_EQ(frame->m_nCornerHeight, 55);
    struct Row {
        int y;
        const char16_t* caption;
        int sound;
        int key;
    };
    // The rows lie 85 apart, and only Resume answers Escape. Their order is that of m_lpButtons,
    // and the button numbers in the choices test below follow it too.
    const Row rows[4] = {{30, u"Resume", 0, UIControl::kDefaultKeyEscape},
                         {115, u"Options", 0, UIControl::kDefaultKeyNone},
                         {200, u"Restart", 0, UIControl::kDefaultKeyNone},
                         {285, u"Main menu", 1, UIControl::kDefaultKeyNone}};
    for (int i = 0; i < 4; ++i) {
        const UITextButton* button = pause->m_lpButtons[i];
        EXPECT_EQ(std::u16string(button->GetName()), u"but");
        EXPECT_EQ(button->m_Rect.left, 70);
        EXPECT_EQ(button->m_Rect.top, rows[i].y);
        EXPECT_EQ(button->GetLines().at(0), rows[i].caption);
        EXPECT_EQ(button->m_nFont, 1);
        EXPECT_EQ(button->m_nHoverColor, 0xFFF994D8u);
        EXPECT_EQ(button->m_nSounds[UIControl::kSoundPress], rows[i].sound);
        EXPECT_EQ(button->m_nSounds[UIControl::kSoundHover], -1);
        EXPECT_EQ(button->m_nDefaultKey, rows[i].key);
    }
}

TEST_F(HudTest, EveryChoiceOfTheDialogEndsUnpaused) {
    struct Case {
        const char* what;
        int button;              // pause button pressed
        const char16_t* asked;   // the confirmation's text, or null
        int answer;              // 0 OK, 1 Cancel
        bool toMenu;             // the day ends through the fade
        int result;              // the dialog's value
    };
    // A cancelled row keeps the same dialog value as its confirmed one, since the question is
    // answered separately; the outcome therefore depends on result and answer together.
    const Case cases[] = {
        {"resume", 0, nullptr, 0, false, PauseScreen::kResume},
        {"options", 1, nullptr, 0, false, PauseScreen::kOptions},
        {"restart", 2, u"Restart the day?", 0, false, PauseScreen::kRestart},
        {"restart cancelled", 2, u"Restart the day?", 1, false, PauseScreen::kRestart},
        {"main menu", 3, u"Leave the day?", 0, true, PauseScreen::kMainMenu},
        {"main menu cancelled", 3, u"Leave the day?", 1, false, PauseScreen::kMainMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, because the pause control opens the dialog only in this state
        // and an earlier case may have ended the day.
        m_level->m_nState = GameUI::kStatePlaying;
        bool asked = false, pausedWhileAsked = false, optionsShown = false;
        // Restarts pile up in m_Started over the cases, so each case compares with the count it
        // began with.
        const std::size_t started = m_app->m_Started.size();
        // The steps are queued in the order the pages open: first the press in the pause dialog,
        // then the answer in the page that follows it. All must be in place before the click on
        // the pause control, which returns only when everything has closed.
        m_app->Then([&] { ClickOn(Pause()->m_lpButtons[c.button]); });
        if (c.asked) {
            m_app->Then([&] {
                UIPage* box = m_manager->GetModalPage();
                asked = box != nullptr && PageShows(box, c.asked);
                // The level has to stay paused while the question is open, not just while the
                // pause dialog itself is.
                pausedWhileAsked = m_level->IsPaused();
                ClickOn(Button(box, c.answer));
            });
        } else if (c.button == 1) {
            m_app->Then([&] {
                optionsShown = m_manager->GetModalPage() == Screen<OptionsScreen>(SCREEN_OPTIONS)->m_lpPage;
                Type(27);
            });
        }
        ClickOn(Hud()->m_lpPause);
        // A leftover step would mean that an expected page never opened, and it would then run in
        // the next case with references to this one's locals.
        EXPECT_TRUE(m_app->m_Steps.empty());
        EXPECT_EQ(m_manager->GetModalPage(), nullptr);
        if (c.asked) {
            EXPECT_TRUE(asked);
            EXPECT_TRUE(pausedWhileAsked);
        }
        if (c.button == 1) {
            EXPECT_TRUE(optionsShown);
        }
        EXPECT_FALSE(m_level->IsPaused());
        // Only a confirmed restart asks the application for the level again,
        // marked as a restart.
        const bool restarted = c.result == PauseScreen::kRestart && c.answer == 0;
        // Fatal, so that back() below is not called on an empty list.
        ASSERT_EQ(m_app->m_Started.size(), started + (restarted ? 1 : 0));
        if (restarted) {
            EXPECT_EQ(m_app->m_Started.back().m_bRestart, 1);
        }
        EXPECT_EQ(Transition()->m_bShown, c.toMenu);
        if (c.toMenu) {
            EXPECT_EQ(Transition()->m_nAction, TransitionScreen::kActionReturnToMenu);
            EXPECT_EQ(Transition()->m_nTo, SCREEN_MAIN_MENU);
            // The way to the menu goes through a fade, so the transition must finish before the
            // shown screens are compared.
            RunTransition();
            EXPECT_EQ(ShownScreens(), (std::vector<int>{SCREEN_MAIN_MENU}));
            // Undoes the switch to the menu: the next case clicks the HUD's pause control again.
            Hud()->Show(true);
            m_menu->GetScreen(SCREEN_MAIN_MENU)->Show(false);
        }
    }
}

TEST_F(HudTest, ARefusedDialogRunStillEndsUnpaused) {
    // While another modal page runs the pause dialog cannot: the run is
    // refused at once (-1) and the level goes on.
    m_level->m_nState = GameUI::kStatePlaying;
    // Paused by hand first, so that the unpaused level at the end is the handler's doing and not
    // just the starting state.
    m_level->m_bPaused = true;
    bool returned = false;
    m_app->Then([&] {
        // Called directly from within the outer run. It has to return at once, since the EndModal
        // that ends that run comes only after it.
        HudScreen::OnPause(u"but", nullptr);
        returned = true;
        m_manager->EndModal(5);
    });
    // The mission map's page merely serves as the other modal page. The result 5 shows that the
    // outer run ended by its own EndModal and was not cut short by the refused dialog.
    EXPECT_EQ(m_manager->DoModal(Screen<GameScreen>(SCREEN_MISSION_MAP)->m_lpPage), 5);
    EXPECT_TRUE(returned);
    EXPECT_FALSE(m_level->IsPaused());
}

}  // namespace
