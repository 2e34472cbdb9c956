// The main menu: its controls as built, the welcome line (text 34 filled
// only by the type-safe formatter, "..." without a profile, centred), Play
// restarting a finished profile and fading to the mission map, the options
// running modally without entering the page order, credits and quit.
#include <gtest/gtest.h>

#include "engine/ui/UILabel.h"
#include "engine/ui/UITextButton.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/OptionsScreen.h"
#include "game/screens/TransitionScreen.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using screenstest::ScreensFixture;

// Shows the menu through the menu controller, clicks its buttons as a player would, and reads the
// outcome from the controls, the profile list, the page manager or the message queue. Play and
// Credits start a transition, so their target screen is checked after RunTransition has let the
// frames pass. Options blocks inside the click until its page closes, so its checks are queued
// beforehand. A second fixture swaps the welcome text for one with too many format specifiers.
class MainMenuTest : public ScreensFixture {
protected:
    MainMenuScreen* Menu() const { return Screen<MainMenuScreen>(SCREEN_MAIN_MENU); }
    void RunTransition() {
        for (int i = 0; i < 200 && Screen<TransitionScreen>(SCREEN_TRANSITION)->m_bShown; ++i) Frames(1);
    }
    std::u16string Text(const UIControl* c) const { return c->GetText() ? c->GetText() : u""; }
};

TEST_F(MainMenuTest, ControlsAreBuiltAsTheTableHasThem) {
    MainMenuScreen* menu = Menu();
    EXPECT_EQ(std::u16string(menu->m_lpPage->GetName()), u"main");
    EXPECT_EQ(menu->m_lpPage->m_nLayer, 0);
    EXPECT_GE(menu->m_lpPage->m_nBackground, 0);
    struct Row {
        UITextButton* button;
        int y;
        const char16_t* caption;
        int sound;
    };
    const Row rows[] = {{menu->m_lpPlay, 75, u"Play", 1},       {menu->m_lpHighScores, 155, u"High scores", 0},
                        {menu->m_lpOptions, 235, u"Options", 0}, {menu->m_lpCredits, 315, u"Credits", 0},
                        {menu->m_lpQuit, 395, u"Quit", 0}};
    for (const Row& row : rows) {
        EXPECT_EQ(row.button->m_Rect.left, 80);
        EXPECT_EQ(row.button->m_Rect.top, row.y);
        EXPECT_EQ(row.button->GetLines().at(0), row.caption);
        EXPECT_EQ(row.button->m_nSounds[UIControl::kSoundPress], row.sound);
        EXPECT_EQ(row.button->m_nSounds[UIControl::kSoundHover], -1);
        EXPECT_EQ(row.button->m_nFont, 1);
        EXPECT_EQ(row.button->m_nHoverColor, 0xFFF994D8u);
        EXPECT_EQ(row.button->GetWidth(), 300) << "one frame of the four-frame picture";
    }
    EXPECT_EQ(menu->m_lpWelcome->m_nFont, 1);
    for (UILabel* link : {menu->m_lpNewProfile, menu->m_lpSelectProfile}) {
        EXPECT_EQ(link->m_Rect.top, 720);
        EXPECT_EQ(link->m_nFont, 0);
        EXPECT_TRUE(link->m_bHoverHighlight);
        EXPECT_EQ(link->m_nHoverColor, 0xFFF994D8u);
        EXPECT_EQ(link->m_nSounds[UIControl::kSoundPress], 0);
    }
    EXPECT_EQ(menu->m_lpNewProfile->m_Rect.left, 65);
    EXPECT_EQ(menu->m_lpSelectProfile->m_Rect.left, 260);
    EXPECT_EQ(Text(menu->m_lpNewProfile), u"New");
}

TEST_F(MainMenuTest, WelcomeNamesTheCurrentProfileOrDotsAndIsCentred) {
    MainMenuScreen* menu = Menu();
    m_menu->ShowMainMenu();
    EXPECT_EQ(Text(menu->m_lpWelcome), u"Welcome, ...!");
    // The line is centred in a strip 300 wide that starts at x = 40: a text 200 wide would stand
    // at 40 + 50 = 90. The width is asked of the label because it changes with the name.
    EXPECT_EQ(menu->m_lpWelcome->m_Rect.left, 40 + (300 - menu->m_lpWelcome->GetWidth()) / 2);
    EXPECT_EQ(menu->m_lpWelcome->m_Rect.top, 650);
    m_profiles->AddProfile(u"Ann");
    // The current profile is the second one, so a menu that named the first would show Ann and
    // fail.
    m_profiles->m_nCurrentProfile = m_profiles->AddProfile(u"Bo");
    menu->Show(false);
    menu->Show(true);
    EXPECT_EQ(Text(menu->m_lpWelcome), u"Welcome, Bo!");
    EXPECT_EQ(menu->m_lpWelcome->m_Rect.left, 40 + (300 - menu->m_lpWelcome->GetWidth()) / 2);
}

class HostileWelcomeTest : public ScreensFixture {
protected:
    // Six specifiers, while the welcome line supplies just the name. A printf-style call would
    // fetch values that were never passed, and %n would even write through one of them.
    std::string ExtraTexts() const override { return "34 \"%s has %d coins, %s %n %x %ls\"\r\n"; }
};

TEST_F(HostileWelcomeTest, AFileFormatWithMoreSpecifiersThanArgumentsIsHarmless) {
    m_profiles->m_nCurrentProfile = m_profiles->AddProfile(u"Ann");
    m_menu->ShowMainMenu();
    const char16_t* text = Screen<MainMenuScreen>(SCREEN_MAIN_MENU)->m_lpWelcome->GetText();
    ASSERT_NE(text, nullptr);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    // What follows the name's part of the text is left open.
    EXPECT_EQ(std::u16string(text).rfind(u"Ann has ", 0), 0u) << platform::ToUtf8(text);
}

TEST_F(MainMenuTest, PlayRestartsAFinishedProfileAndFadesToTheMissionMap) {
    struct Case {
        int level;
        int expectedLevel;
        int completed;
    };
    // Level 44 is the last mission and can still be played, so it stays. 45 lies past the end: the
    // profile goes back to level 0 and its completed count rises to 1.
    for (const Case c : {Case{45, 0, 1}, Case{44, 44, 0}, Case{0, 0, 0}}) {
        m_profiles->m_ProfileList.clear();
        m_profiles->m_nCurrentProfile = m_profiles->AddProfile(u"Ann");
        m_profiles->Save();
        // Changed in memory after Save, so the file still holds level 0. Had Play saved the
        // unfinished profile, loading would bring back 44. For the finished one the completed
        // count of 1 proves that the restart was written.
        m_profiles->GetProfile(0)->m_nLevel = c.level;
        m_menu->ShowMainMenu();
        ClickOn(Menu()->m_lpPlay);
        EXPECT_EQ(m_profiles->GetProfile(0)->m_nLevel, c.expectedLevel);
        // What the file holds: saved only for the finished profile.
        m_profiles->Load();
        EXPECT_EQ(m_profiles->GetProfile(0)->m_nLevel, 0) << "only the restart was saved";
        EXPECT_EQ(m_profiles->GetProfile(0)->m_nGameCompleted, c.completed);
        RunTransition();
        EXPECT_EQ(ShownScreens(), (std::vector<int>{SCREEN_MISSION_MAP})) << c.level;
    }
}

TEST_F(MainMenuTest, OptionsRunModallyWithoutEnteringThePageOrder) {
    m_menu->ShowMainMenu();
    auto* options = Screen<OptionsScreen>(SCREEN_OPTIONS);
    // Both start as the opposite of what is expected, so the test also fails if the queued step
    // does not run.
    bool modal = false, inOrder = true;
    // Must be queued before the click, which returns only when the modal page has closed. The
    // Escape typed here is what closes it.
    m_app->Then([&] {
        modal = m_manager->GetModalPage() == options->m_lpPage;
        inOrder = m_manager->IsShown(options->m_lpPage);
        Type(27);  // Escape: back
    });
    ClickOn(Menu()->m_lpOptions);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(inOrder);
    EXPECT_EQ(m_manager->GetModalResult(), -1);
    EXPECT_EQ(m_manager->GetModalPage(), nullptr);
    EXPECT_FALSE(m_manager->IsShown(options->m_lpPage));
}

TEST_F(MainMenuTest, CreditsFadeToTheRollAndQuitAsksToEnd) {
    m_menu->ShowMainMenu();
    ClickOn(Menu()->m_lpCredits);
    RunTransition();
    EXPECT_EQ(ShownScreens(), (std::vector<int>{SCREEN_CREDITS}));
    m_menu->ShowMainMenu();
    // Empties the queue so that a message left from the steps before cannot count as the answer to
    // Quit.
    DrainMessages();
    ClickOn(Menu()->m_lpQuit);
    // The queue is read to its end and the result kept once true, since the click may leave other
    // messages around the quit message.
    bool quit = false;
    platform::Message msg;
    while (platform::PeekMessage(msg)) quit = quit || msg.message == platform::WM_QUIT;
    EXPECT_TRUE(quit);
}

}  // namespace
