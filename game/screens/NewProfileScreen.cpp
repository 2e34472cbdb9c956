// NewProfileScreen: the name dialog and the profile it adds.
#include "game/screens/NewProfileScreen.h"

#include "engine/core/StringTable.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UIEditBox.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UITextButton.h"
#include "game/level/PlayerProfiles.h"
#include "game/screens/GameMenu.h"
#include "game/screens/MainMenuScreen.h"

namespace {

// The handlers are static, so Create registers the screen's address as each handler's context and
// this turns it back into the pointer. It holds only for handlers registered with that address.
NewProfileScreen* Self(const UIEventArgs* args) { return reinterpret_cast<NewProfileScreen*>(args->context); }

// Adds a profile named name, makes it current, refreshes the welcome line and saves.
void AddCurrentProfile(std::u16string_view name) {
    PlayerProfiles* profiles = PlayerProfiles::Instance();
    // The new index is stored before the welcome line is refreshed and the profiles are saved, so
    // both come after the change of the current profile.
    profiles->m_nCurrentProfile = profiles->AddProfile(name);
    static_cast<MainMenuScreen*>(GameMenu::Instance()->GetScreen(SCREEN_MAIN_MENU))->UpdateWelcome();
    profiles->Save();
}

}  // namespace

void NewProfileScreen::Create() {
    CreatePage(u"sld", -1, 0, 0, 0);
    m_lpPage->SetSize(520, 250);
    CentrePage(m_lpPage);
    AddFrame(u"bk", LoadImage(u"Resource\\UI\\PageBk.pic"), 0, 0, 0, 0, 55, 55, true);
    const StringTable* strings = GetStringTable();
    // The screen's address, passed as the context of the three handlers below and read back by
    // Self.
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    m_nFont = 1;
    AddLabel(u"lbl", 150, 30, 420, strings->GetString(30), false);
    m_nFont = 0;
    AddLabel(u"lbl", 50, 70, 420, strings->GetString(31), false);
    // The box starts empty, and Show empties it again at each opening, so a name typed earlier
    // never comes back.
    m_lpName = AddEditBox(u"name", LoadImage(u"Resource\\UI\\textbox.pic"), 140, 110, u"", -1);
    m_lpName->SetMaxLength(kMaxNameLength);
    m_lpName->SetEventHandler(EVENT_VALUE_CHANGED, &NewProfileScreen::OnNameChanged, self);
    const int button = LoadImage(u"Resource\\UI\\button.pic");
    m_lpOk = AddTextButton(u"but", button, strings->GetString(2), 55, 165, 0, -1);
    m_lpOk->m_nDefaultKey = UIControl::kDefaultKeyEnter;
    m_lpOk->SetEventHandler(EVENT_CLICK, &NewProfileScreen::OnOk, self);
    m_lpCancel = AddTextButton(u"but", button, strings->GetString(3), 315, 165, 0, -1);
    m_lpCancel->m_nDefaultKey = UIControl::kDefaultKeyEscape;
    m_lpCancel->SetEventHandler(EVENT_CLICK, &NewProfileScreen::OnCancel, self);
}

void NewProfileScreen::Show(bool show) {
    if (!show) return;
    m_lpName->SetText(u"");
    // OK is disabled here directly, so the empty starting state does not depend on SetText raising
    // the change event.
    m_lpOk->SetEnabled(false);
    m_lpPage->SetFocus(m_lpName);
    // DoModal returns only when OnOk or OnCancel ends the run, so the name, the button and the
    // focus have to be set before it.
    UIManager::Instance()->DoModal(m_lpPage);
}

void NewProfileScreen::OnNameChanged(const char16_t* /*name*/, UIEventArgs* args) {
    NewProfileScreen* screen = Self(args);
    const char16_t* text = screen->m_lpName->GetText();
    // A null text counts as empty. Only the first character is tested, so a single space is enough
    // to enable OK.
    screen->m_lpOk->SetEnabled(text != nullptr && text[0] != u'\0');
}

void NewProfileScreen::OnOk(const char16_t* /*name*/, UIEventArgs* args) {
    NewProfileScreen* screen = Self(args);
    UIManager::Instance()->EndModal(1);
    const char16_t* text = screen->m_lpName->GetText();
    // A string_view must not be built from a null pointer, so a null text becomes an empty name.
    AddCurrentProfile(text ? text : u"");
}

void NewProfileScreen::OnCancel(const char16_t* /*name*/, UIEventArgs* /*args*/) {
    UIManager::Instance()->EndModal(0);
    // Counted at the moment of cancelling: with one or more profiles nothing is added and the
    // current one stays, with none the default is added so that there is a profile to play with.
    if (PlayerProfiles::Instance()->GetCount() == 0)
        AddCurrentProfile(GetStringTable()->GetString(PlayerProfiles::kDefaultNameText));
}
