// MainMenuScreen: the page, the welcome line and the buttons' handlers.
#include "game/screens/MainMenuScreen.h"

#include <string>

#include "engine/core/GameApp.h"
#include "engine/core/StringTable.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITextButton.h"
#include "game/level/PlayerProfiles.h"
#include "game/screens/GameMenu.h"
#include "platform/system/Format.h"

namespace {

constexpr std::size_t kWelcomeLength = 511;

// Shows screen index of the container.
void ShowScreen(int index) { GameMenu::Instance()->GetScreen(index)->Show(true); }

}  // namespace

MainMenuScreen::MainMenuScreen() { m_nFont = 1; }

void MainMenuScreen::Create() {
    CreatePage(u"main", LoadImage(u"Resource\\UI\\MainBk.pic"), 0, 0, 0);
    m_nTextColor = 0xFFFFFFFFu;
    m_nHoverColor = kHoverColor;
    m_nFont = 1;
    const StringTable* strings = GetStringTable();
    const int button = LoadImage(u"Resource\\UI\\big_button.pic");
    // One button of the column. control points at the member that is to receive the created
    // button, so the loop below can fill five different members.
    struct Row {
        UITextButton** control;
        int y;
        int text;
        int sound;
        UIEventHandler handler;
    };
    // The tops are 80 pixels apart, from 75 to 395. Play is the only row with sound 1. A new
    // button needs a row here, a member and a handler, and the rows below it have to move down.
    const Row rows[] = {
        {&m_lpPlay, 75, 60, 1, &MainMenuScreen::OnPlay},
        {&m_lpHighScores, 155, 65, 0, &MainMenuScreen::OnHighScores},
        {&m_lpOptions, 235, 61, 0, &MainMenuScreen::OnOptions},
        {&m_lpCredits, 315, 63, 0, &MainMenuScreen::OnCredits},
        {&m_lpQuit, 395, 64, 0, &MainMenuScreen::OnQuit},
    };
    for (const Row& row : rows) {
        *row.control = AddTextButton(u"but", button, strings->GetString(row.text), 80, row.y, row.sound, -1);
        (*row.control)->SetEventHandler(EVENT_CLICK, row.handler, 0);
    }
    // The text is a placeholder; UpdateWelcome replaces it, and moves the label, each time the
    // page is shown.
    m_lpWelcome = AddLabel(u"lbl", 440, 640, 400, u"Welcome, ...!", false);
    m_nFont = 0;
    AddLabel(u"lbl", 30, 690, 450, strings->GetString(35), false);
    m_lpNewProfile = AddLabel(u"lbl", 65, 720, 400, strings->GetString(36), false);
    m_lpSelectProfile = AddLabel(u"lbl", 260, 720, 400, strings->GetString(37), false);
    m_lpNewProfile->SetEventHandler(EVENT_CLICK, &MainMenuScreen::OnNewProfile, 0);
    m_lpSelectProfile->SetEventHandler(EVENT_CLICK, &MainMenuScreen::OnSelectProfile, 0);
    // The two links are plain labels, so the hover colour and the press sound are given to them
    // one by one here.
    for (UILabel* link : {m_lpNewProfile, m_lpSelectProfile}) {
        link->SetHoverColor(true, kHoverColor);
        link->SetSound(UIControl::kSoundPress, 0);
    }
}

void MainMenuScreen::Show(bool show) {
    GameScreen::Show(show);
    if (show) UpdateWelcome();
}

// The profile is looked up only when there is at least one; otherwise the line is filled with
// "...". Show calls this on every showing, so a profile chosen meanwhile appears then.
void MainMenuScreen::UpdateWelcome() {
    PlayerProfiles* profiles = PlayerProfiles::Instance();
    const char16_t* name = profiles->GetCount() > 0 ? profiles->GetProfile(profiles->m_nCurrentProfile)->m_szName
                                                    : u"...";
    // Text 34 comes from the language file: the type-safe formatter fills it,
    // whatever specifiers the file holds.
    std::u16string welcome = platform::Format(GetStringTable()->GetString(34), name);
    // The limit counts UTF-16 units of the whole filled text, not of the name alone.
    if (welcome.size() > kWelcomeLength) welcome.resize(kWelcomeLength);
    m_lpWelcome->SetText(welcome.c_str());
    // Placed after SetText, because the offset depends on the new text's width. A width of 200
    // gives x = 40 + 100 / 2 = 90; one of 400 gives 40 - 50 = -10, so a line that is too long
    // sticks out equally on both sides.
    m_lpWelcome->SetPosition(40 + (300 - m_lpWelcome->GetWidth()) / 2, 650);
}

void MainMenuScreen::OnPlay(const char16_t* /*name*/, UIEventArgs* /*args*/) {
    PlayerProfiles* profiles = PlayerProfiles::Instance();
    PlayerProfile* profile = profiles->GetProfile(profiles->m_nCurrentProfile);
    // A profile that has passed every level starts over: the completion is recorded and the level
    // goes back to 0. Saving comes before the change of screen, so the mission map opens on a
    // profile that matches the file.
    if (profile->m_nLevel >= PlayerProfile::kLevelsPassedAll) {
        profile->m_nGameCompleted = 1;
        profile->m_nLevel = 0;
        profiles->Save();
    }
    GameMenu::Instance()->GoToScreen(SCREEN_MISSION_MAP, SCREEN_MAIN_MENU);
}

// Only the target's Show is called, here and for the options and the two profile pages; this
// handler does not hide the main menu. The mission map and the credits go through GoToScreen
// instead.
void MainMenuScreen::OnHighScores(const char16_t*, UIEventArgs*) { ShowScreen(SCREEN_HIGH_SCORES); }

void MainMenuScreen::OnOptions(const char16_t*, UIEventArgs*) { ShowScreen(SCREEN_OPTIONS); }

void MainMenuScreen::OnCredits(const char16_t*, UIEventArgs*) {
    GameMenu::Instance()->GoToScreen(SCREEN_CREDITS, SCREEN_MAIN_MENU);
}

void MainMenuScreen::OnQuit(const char16_t*, UIEventArgs*) { RequestQuit(); }

void MainMenuScreen::OnNewProfile(const char16_t*, UIEventArgs*) { ShowScreen(SCREEN_NEW_PROFILE); }

void MainMenuScreen::OnSelectProfile(const char16_t*, UIEventArgs*) { ShowScreen(SCREEN_PROFILE_SELECT); }
