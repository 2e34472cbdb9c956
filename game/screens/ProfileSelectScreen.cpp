// ProfileSelectScreen: the list of profiles, choosing and deleting.
#include "game/screens/ProfileSelectScreen.h"

#include "engine/core/StringTable.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIListBox.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UITextButton.h"
#include "game/level/PlayerProfiles.h"
#include "game/screens/GameMenu.h"
#include "game/screens/MainMenuScreen.h"

namespace {

ProfileSelectScreen* Self(const UIEventArgs* args) { return reinterpret_cast<ProfileSelectScreen*>(args->context); }

void RefreshWelcome() {
    static_cast<MainMenuScreen*>(GameMenu::Instance()->GetScreen(SCREEN_MAIN_MENU))->UpdateWelcome();
}

}  // namespace

// Set before Create, so the hover colour is already in place when the list box is added.
ProfileSelectScreen::ProfileSelectScreen() { m_nHoverColor = kSelectColor; }

void ProfileSelectScreen::Create() {
    CreatePage(u"sld", -1, 0, 0, 2);
    m_lpPage->SetSize(420, 500);
    CentrePage(m_lpPage);
    AddFrame(u"bk", LoadImage(u"Resource\\UI\\PageBk.pic"), 0, 0, 0, 0, 55, 55, true);
    const StringTable* strings = GetStringTable();
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    m_nFont = 1;
    AddLabel(u"lbl", 105, 25, 420, strings->GetString(30), false);
    m_nFont = 0;
    // The label is also the state of the deletion: OnDelete takes its visibility as the sign that
    // the first press has been made.
    m_lpConfirm = AddLabel(u"msg", 35, 360, 420, strings->GetString(902), true);
    m_lpConfirm->SetVisible(false);
    m_nFont = 1;
    m_lpList = AddListBox(u"file", LoadImage(u"Resource\\UI\\ListBox.pic"), 50, 75, nullptr, -1);
    // The list's click event and the select button run the same handler, so either one chooses the
    // selected row.
    m_lpList->SetEventHandler(EVENT_CLICK, &ProfileSelectScreen::OnSelect, self);
    m_nFont = 0;
    m_lpScrollBar = AddScrollBar(u"sb", LoadImage(u"Resource\\UI\\sml_scrollbk.pic"),
                                 LoadImage(u"Resource\\UI\\sml_scroll.pic"), LoadImage(u"Resource\\UI\\ScrollArrow.pic"),
                                 335, 60, 0, 100, 1, true);
    m_lpList->SetScrollBar(m_lpScrollBar);
    // The list has been added by now; the buttons that follow get white instead of its selection
    // colour.
    m_nHoverColor = 0xFFFFFFFFu;
    const int button = LoadImage(u"Resource\\UI\\button.pic");
    m_lpSelect = AddTextButton(u"but", button, strings->GetString(32), 25, 380, 0, -1);
    m_lpSelect->SetEventHandler(EVENT_CLICK, &ProfileSelectScreen::OnSelect, self);
    m_lpDelete = AddTextButton(u"but", button, strings->GetString(33), 220, 380, 0, -1);
    m_lpDelete->SetEventHandler(EVENT_CLICK, &ProfileSelectScreen::OnDelete, self);
    m_lpClose = AddTextButton(u"but", button, strings->GetString(3), 125, 425, 0, -1);
    m_lpClose->SetEventHandler(EVENT_CLICK, &CloseDialogCallback, 0);
}

void ProfileSelectScreen::Show(bool show) {
    if (!show) return;
    // Filled before DoModal, which does not return until the dialog is closed.
    FillList();
    UIManager::Instance()->DoModal(m_lpPage);
}

void ProfileSelectScreen::FillList() {
    PlayerProfiles* profiles = PlayerProfiles::Instance();
    m_lpConfirm->SetVisible(false);
    m_lpList->Clear();
    const int count = profiles->GetCount();
    // Rows are added in the order of the profiles, so a row number is also a profile index.
    // OnSelect and OnDelete rely on this; sorting the list would make them act on the wrong
    // profile.
    for (int i = 0; i < count; ++i) m_lpList->AddItem(profiles->GetProfile(i)->m_szName, 0);
    // A current index that names no row selects the first, so no row of an
    // earlier list stays selected.
    const int current = profiles->m_nCurrentProfile;
    // With three profiles, a current index of 2 selects row 2, while 5 or -1 selects row 0. Only
    // the selection is corrected here, not the stored index.
    const int row = current >= 0 && current < count ? current : 0;
    // An empty list has no row to select, so the field is then reset directly.
    if (count > 0)
        m_lpList->SetSelected(row);
    else
        m_lpList->m_nSelected = 0;
    // The last profile cannot be deleted from this dialog.
    m_lpDelete->SetEnabled(count > 1);
}

int ProfileSelectScreen::SelectedRow() const {
    const int row = m_lpList->GetSelected();
    // Checked against the number of profiles, so an empty list, whose selection is reset to 0,
    // still gives -1.
    return row >= 0 && row < PlayerProfiles::Instance()->GetCount() ? row : -1;
}

void ProfileSelectScreen::OnSelect(const char16_t* /*name*/, UIEventArgs* args) {
    const int row = Self(args)->SelectedRow();
    // With no valid row the dialog stays open and nothing changes.
    if (row < 0) return;
    UIManager::Instance()->EndModal(1);
    PlayerProfiles* profiles = PlayerProfiles::Instance();
    // The index is changed before the refresh and the save, so that both follow the new choice.
    profiles->m_nCurrentProfile = row;
    RefreshWelcome();
    profiles->Save();
}

void ProfileSelectScreen::OnDelete(const char16_t* /*name*/, UIEventArgs* args) {
    ProfileSelectScreen* screen = Self(args);
    // The first press neither reads nor remembers a row. The row is read at the second press, so
    // what counts is the selection at that moment.
    if (!screen->m_lpConfirm->m_bVisible) {
        screen->m_lpConfirm->SetVisible(true);
        return;
    }
    const int row = screen->SelectedRow();
    if (row < 0) return;
    PlayerProfiles* profiles = PlayerProfiles::Instance();
    profiles->RemoveProfile(row);
    // Removing a profile moves the later ones down by one, and the index has to follow. With
    // current index 3, removing row 1 makes it 2, removing row 3 makes it 0, and removing row 4
    // leaves it at 3.
    if (row == profiles->m_nCurrentProfile)
        profiles->m_nCurrentProfile = 0;
    else if (row < profiles->m_nCurrentProfile)
        --profiles->m_nCurrentProfile;
    RefreshWelcome();
    profiles->Save();
    // Listing again also hides the confirmation, so each deletion takes two presses, and it
    // disables the button once a single profile is left.
    screen->FillList();
}
