// The profile pages: the name box (six characters of the glyph list), OK
// enabled only with a name so that Enter does nothing without one, cancel
// making the default profile only when none exists, the new-profile page at
// the end of the splash before the music, choosing a profile, and deleting
// with a confirmation while the current profile keeps its place; a row that
// names no profile is never chosen or deleted.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/UIEditBox.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIListBox.h"
#include "engine/ui/UITextButton.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/NewProfileScreen.h"
#include "game/screens/ProfileSelectScreen.h"
#include "game/screens/SplashScreen.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using screenstest::ScreensFixture;

// Plays the new-profile and profile-select pages through scripted steps and checks the profile
// list, the current index and the main menu's welcome text. Both pages are modal: Show returns
// once a step has closed the page, with result 1 when a profile was added or chosen and 0 when the
// page was left. The pages work on the fixture's m_profiles, which a test may also change directly
// to set up a case. To prove that a change was saved, a test calls Load and looks at the same
// object again.
class ProfileScreensTest : public ScreensFixture {
protected:
    NewProfileScreen* NewProfile() const { return Screen<NewProfileScreen>(SCREEN_NEW_PROFILE); }
    ProfileSelectScreen* Select() const { return Screen<ProfileSelectScreen>(SCREEN_PROFILE_SELECT); }
    std::u16string Welcome() const {
        const char16_t* t = Screen<MainMenuScreen>(SCREEN_MAIN_MENU)->m_lpWelcome->GetText();
        return t ? t : u"";
    }
    std::u16string Name() const {
        const char16_t* t = NewProfile()->m_lpName->GetText();
        return t ? t : u"";
    }
    // Runs screen modally with the steps, one per frame; returns the result.
    int Run(GameScreen* screen, std::vector<std::function<void()>> steps) {
        // The steps must be queued before Show, which does not return while the page is open.
        for (auto& step : steps) m_app->Then(step);
        screen->Show(true);
        return m_manager->GetModalResult();
    }
    void TypeText(std::u16string_view text) {
        // The characters go to the manager one after another within a single frame; "\b" arrives
        // as a backspace and 13 and 27 as Enter and Escape.
        for (char16_t c : text) Type(c);
    }
    void AddProfiles(std::initializer_list<const char16_t*> names, int current) {
        for (const char16_t* n : names) m_profiles->AddProfile(n);
        // The index is set as given, without a check, so a test can pass one beyond the list.
        // Saving makes a later Load start from this same state.
        m_profiles->m_nCurrentProfile = current;
        m_profiles->Save();
    }
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names;
        for (int i = 0; i < m_profiles->GetCount(); ++i) names.emplace_back(m_profiles->GetProfile(i)->m_szName);
        return names;
    }
};

TEST_F(ProfileScreensTest, OkIsEnabledExactlyWhileTheNameHoldsACharacter) {
    struct Case {
        std::u16string typed;
        std::u16string name;
        bool ok;
    };
    const Case cases[] = {
        {u"", u"", false},           {u"A", u"A", true},  {u"A\b", u"", false},
        {u"Ab\b", u"A", true},       {u"\b\b", u"", false},
        {u"Abcdefg", u"Abcdef", true},  // a seventh character is not taken
        {u"A\u4E2D\u0001", u"A", true},  // nor one outside the glyph list
    };
    for (const Case& c : cases) {
        bool ok = true;
        std::u16string name;
        // The box and the button are read in the first step, before Escape closes the page in the
        // second. On the first pass that Escape also makes the default profile, as there is none
        // yet; this test does not look at it.
        const int result = Run(NewProfile(), {[&] {
                                                  TypeText(c.typed);
                                                  ok = NewProfile()->m_lpOk->m_bEnabled;
                                                  name = Name();
                                              },
                                              [&] { Type(27); }});
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ok, c.ok) << platform::ToUtf8(c.typed);
        EXPECT_EQ(name, c.name) << platform::ToUtf8(c.typed);
    }
}

TEST_F(ProfileScreensTest, EnterWithAnEmptyNameDoesNothingWithANameItAddsTheProfile) {
    // The main menu is shown first, since its label is where the welcome text is read.
    m_menu->ShowMainMenu();
    AddProfiles({u"Bo"}, 0);
    bool stillOpen = false;
    const int result = Run(NewProfile(), {[&] { Type(13); },
                                          [&] {
                                              // Had the first Enter closed the page, it would no
                                              // longer be the modal page and stillOpen would stay
                                              // false.
                                              stillOpen = m_manager->GetModalPage() == NewProfile()->m_lpPage;
                                              TypeText(u"Ann");
                                              Type(13);
                                          }});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Bo", u"Ann"}));
    // Bo keeps index 0; the profile just added becomes the current one.
    EXPECT_EQ(m_profiles->m_nCurrentProfile, 1);
    EXPECT_EQ(Welcome(), u"Welcome, Ann!");
    // Load replaces the list in memory with the saved one, so finding both names again shows that
    // OK had written them.
    m_profiles->Load();
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Bo", u"Ann"})) << "saved";
    // The next show starts empty, with OK disabled and the name focused.
    bool fresh = false;
    Run(NewProfile(), {[&] {
        // The last show ended with "Ann" in the box and OK enabled, so each of these must have
        // been reset.
        fresh = Name().empty() && !NewProfile()->m_lpOk->m_bEnabled && NewProfile()->m_lpName->IsFocused();
        Type(27);
    }});
    EXPECT_TRUE(fresh);
}

TEST_F(ProfileScreensTest, CancelMakesTheDefaultProfileOnlyWhenThereIsNone) {
    m_menu->ShowMainMenu();
    EXPECT_EQ(Run(NewProfile(), {[&] { ClickOn(NewProfile()->m_lpCancel); }}), 0);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Guest"}));
    EXPECT_EQ(m_profiles->m_nCurrentProfile, 0);
    EXPECT_EQ(Welcome(), u"Welcome, Guest!");
    m_profiles->Load();
    EXPECT_EQ(m_profiles->GetCount(), 1) << "saved";
    // A profile exists now, so Escape drops the typed name and makes no default.
    Run(NewProfile(), {[&] { TypeText(u"Zed"); }, [&] { Type(27); }});
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Guest"})) << "later, cancel changes nothing";
}

TEST_F(ProfileScreensTest, WithNoProfileTheSplashAsksForOneBeforeTheMusic) {
    m_menu->ShowMainMenu();
    Screen<SplashScreen>(SCREEN_SPLASH)->Show(true);
    // Both start with the failing value, so an answer that never gets its turn cannot pass.
    bool asked = false, musicWhileAsking = true;
    // Waits, frame by frame, for the page to open, then names the profile.
    std::function<void()> answer = [&] {
        if (m_manager->GetModalPage() != NewProfile()->m_lpPage) {
            // The step queues itself again until the page is open. The limit matters because the
            // main loop counts idle frames only while no step is waiting, so endless queueing
            // would keep it from giving up.
            if (m_app->m_nFrames < 100) m_app->Then(answer);
            return;
        }
        asked = true;
        musicWhileAsking = m_commonSounds->m_bMusicOn;
        TypeText(u"Ann");
        Type(13);
    };
    m_app->Then(answer);
    // The page opens inside one of these frames and runs its own loop there; frames of that inner
    // loop do not count towards the 20, though m_nFrames counts both.
    Frames(20);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(musicWhileAsking);
    EXPECT_TRUE(m_commonSounds->m_bMusicOn);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann"}));
    EXPECT_EQ(ShownScreens(), (std::vector<int>{0}));
}

TEST_F(ProfileScreensTest, SelectMakesTheChosenRowCurrent) {
    m_menu->ShowMainMenu();
    AddProfiles({u"A", u"B", u"C"}, 0);
    int selectedAtShow = -1;
    bool deleteEnabled = false;
    EXPECT_EQ(Run(Select(), {[&] {
                                 // Read before the selection is changed: the list opens on the
                                 // current profile's row.
                                 selectedAtShow = Select()->m_lpList->GetSelected();
                                 deleteEnabled = Select()->m_lpDelete->m_bEnabled;
                                 Select()->m_lpList->SetSelected(2);
                                 ClickOn(Select()->m_lpSelect);
                             }}),
              1);
    EXPECT_EQ(selectedAtShow, 0);
    EXPECT_TRUE(deleteEnabled);
    EXPECT_EQ(m_profiles->m_nCurrentProfile, 2);
    EXPECT_EQ(Welcome(), u"Welcome, C!");
    // Set back to 0 in memory first, so that the 2 found after Load can only come from the file.
    m_profiles->m_nCurrentProfile = 0;
    m_profiles->Load();
    EXPECT_EQ(m_profiles->m_nCurrentProfile, 2) << "saved";
    // Close changes nothing.
    EXPECT_EQ(Run(Select(), {[&] { ClickOn(Select()->m_lpClose); }}), 0);
    EXPECT_EQ(m_profiles->m_nCurrentProfile, 2);
}

TEST_F(ProfileScreensTest, DeletingKeepsTheCurrentProfile) {
    struct Case {
        const char* name;
        int current;
        int row;
        std::vector<std::u16string> left;
        int currentAfter;
        const char16_t* welcome;
    };
    // The current index follows its profile, not its number. Deleting row 0 while C is current at
    // 2 moves C to 1; deleting C itself falls back to row 0; deleting a later row changes nothing.
    const Case cases[] = {
        {"before the current", 2, 0, {u"B", u"C"}, 1, u"Welcome, C!"},
        {"the current", 2, 2, {u"A", u"B"}, 0, u"Welcome, A!"},
        {"after the current", 0, 1, {u"A", u"C"}, 0, u"Welcome, A!"},
    };
    for (const Case& c : cases) {
        // The case before left two profiles, which would otherwise stand ahead of the three added
        // here.
        m_profiles->m_ProfileList.clear();
        m_menu->ShowMainMenu();
        AddProfiles({u"A", u"B", u"C"}, c.current);
        bool askedFirst = false, stillThree = false, labelHidden = false;
        Run(Select(), {[&] {
                           Select()->m_lpList->SetSelected(c.row);
                           // The first click only shows the confirmation and the list still has
                           // three names; the second click deletes and hides the label again. No
                           // frame has to pass between them.
                           ClickOn(Select()->m_lpDelete);
                           askedFirst = Select()->m_lpConfirm->m_bVisible;
                           stillThree = m_profiles->GetCount() == 3;
                           ClickOn(Select()->m_lpDelete);
                           labelHidden = !Select()->m_lpConfirm->m_bVisible;
                       },
                       [&] { ClickOn(Select()->m_lpClose); }});
        EXPECT_TRUE(askedFirst) << c.name;
        EXPECT_TRUE(stillThree) << c.name;
        EXPECT_TRUE(labelHidden) << c.name;
        EXPECT_EQ(Names(), c.left) << c.name;
        EXPECT_EQ(m_profiles->m_nCurrentProfile, c.currentAfter) << c.name;
        EXPECT_EQ(Welcome(), c.welcome) << c.name;
        m_profiles->Load();
        EXPECT_EQ(Names(), c.left) << c.name << ": saved";
    }
}

TEST_F(ProfileScreensTest, TheConfirmationIsNotTiedToARowAndDeleteStopsAtOneProfile) {
    m_menu->ShowMainMenu();
    AddProfiles({u"A", u"B", u"C"}, 1);
    bool disabledAtOne = false;
    Run(Select(), {[&] {
                       // The confirmation is asked for on row 0, then the selection moves. The
                       // second click acts on the row selected at that moment.
                       Select()->m_lpList->SetSelected(0);
                       ClickOn(Select()->m_lpDelete);
                       Select()->m_lpList->SetSelected(2);
                       ClickOn(Select()->m_lpDelete);  // deletes C, not A
                   },
                   [&] {
                       Select()->m_lpList->SetSelected(0);
                       // Carrying out a deletion uses up the confirmation, so removing A takes two
                       // clicks again. That leaves only B, and the button is disabled at once.
                       ClickOn(Select()->m_lpDelete);
                       ClickOn(Select()->m_lpDelete);
                       disabledAtOne = !Select()->m_lpDelete->m_bEnabled;
                       ClickOn(Select()->m_lpDelete);  // disabled: nothing
                   },
                   [&] { ClickOn(Select()->m_lpClose); }});
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"B"}));
    // B was current at index 1 and moved to 0 when A was deleted ahead of it.
    EXPECT_EQ(m_profiles->m_nCurrentProfile, 0);
    EXPECT_TRUE(disabledAtOne);
    // Reopened, the confirmation is hidden again.
    bool hidden = false;
    Run(Select(), {[&] {
        hidden = !Select()->m_lpConfirm->m_bVisible;
        ClickOn(Select()->m_lpClose);
    }});
    EXPECT_TRUE(hidden);
}

TEST_F(ProfileScreensTest, ARowThatNamesNoProfileIsNeverChosenOrDeleted) {
    m_menu->ShowMainMenu();
    AddProfiles({u"A", u"B"}, 7);  // a current index beyond the list
    int selected = -1;
    bool open = false;
    Run(Select(), {[&] {
                       selected = Select()->m_lpList->GetSelected();
                       // Written to the field instead of through SetSelected, to leave the list
                       // with a row beyond its two profiles.
                       Select()->m_lpList->m_nSelected = 5;  // a stale row
                       ClickOn(Select()->m_lpSelect);
                       // Two clicks, because one alone would only ask for the confirmation; even a
                       // confirmed deletion must find no profile here.
                       ClickOn(Select()->m_lpDelete);
                       ClickOn(Select()->m_lpDelete);
                       Select()->m_lpList->m_nSelected = -1;
                       ClickOn(Select()->m_lpSelect);
                       ClickOn(Select()->m_lpDelete);
                       // A refused choice must leave the page open as well as the profiles
                       // unchanged.
                       open = m_manager->GetModalPage() == Select()->m_lpPage;
                   },
                   [&] { ClickOn(Select()->m_lpClose); }});
    EXPECT_EQ(selected, 0) << "a current index that names no row selects row 0";
    EXPECT_TRUE(open);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"B"}));
    // The index beyond the list is neither corrected nor replaced by the row shown as selected.
    EXPECT_EQ(m_profiles->m_nCurrentProfile, 7);
    // With no profile at all the list is empty and nothing can be chosen.
    m_profiles->m_ProfileList.clear();
    m_profiles->m_nCurrentProfile = 0;
    Run(Select(), {[&] {
                       // Choosing from an empty list must do nothing, so it takes the next step's
                       // Close to end the page.
                       ClickOn(Select()->m_lpSelect);
                       selected = Select()->m_lpList->GetSelected();
                   },
                   [&] { ClickOn(Select()->m_lpClose); }});
    // The list reports row 0 even when it is empty, so a selected row alone does not prove that a
    // profile exists.
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(m_profiles->GetCount(), 0);
}

}  // namespace
