// PauseScreen: the dialog's frame and its four buttons, each ending the
// modal run with its own value.
#include "game/screens/PauseScreen.h"

#include "engine/core/StringTable.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UITextButton.h"
#include "game/level/GameUI.h"
#include "game/screens/GameMenu.h"
#include "game/screens/TransitionScreen.h"

namespace {

constexpr std::uint32_t kHoverColor = 0xFFF994D8u;

}  // namespace

PauseScreen::PauseScreen() {
    m_nFont = 1;
    m_nHoverColor = kHoverColor;
}

void PauseScreen::Create() {
    CreatePage(u"sld", -1, 0, 0, 0);
    m_lpPage->SetSize(400, 410);
    CentrePage(m_lpPage);
    AddFrame(u"bk", LoadImage(u"Resource\\UI\\PageBk.pic"), 0, 0, 0, 0, 55, 55, true);

    m_nFont = 1;
    m_nHoverColor = kHoverColor;
    const StringTable* strings = GetStringTable();
    const int image = LoadImage(u"Resource\\UI\\big_button.pic");
    // One button: its height on the page, its string number, the value the dialog returns for it,
    // its press sound and the key that triggers it.
    struct Row {
        int y;
        int text;
        int value;
        int pressSound;
        int defaultKey;
    };
    // The buttons stand 85 apart, at 30, 115, 200 and 285. Their order on the page is not the
    // order of their values, so m_lpButtons must not be indexed with kRestart or the like.
    const Row rows[4] = {
        {30, 82, kResume, 0, UIControl::kDefaultKeyEscape},
        {115, 81, kOptions, 0, UIControl::kDefaultKeyNone},
        {200, 83, kRestart, 0, UIControl::kDefaultKeyNone},
        {285, 80, kMainMenu, 1, UIControl::kDefaultKeyNone},
    };
    for (int i = 0; i < 4; ++i) {
        const Row& row = rows[i];
        UITextButton* button = AddTextButton(u"but", image, strings->GetString(row.text), 70, row.y, row.pressSound, -1);
        // The context here is the return value itself and not a screen pointer, which lets one
        // handler serve all four buttons.
        button->SetEventHandler(EVENT_CLICK, &PauseScreen::OnButton, static_cast<std::uintptr_t>(row.value));
        button->m_nDefaultKey = row.defaultKey;
        m_lpButtons[i] = button;
    }
}

void PauseScreen::OnButton(const char16_t* /*name*/, UIEventArgs* args) {
    // Without arguments the click counts as resume. Otherwise the context comes back as the result
    // of DoModal: the restart button carries 1, and PauseLevel receives kRestart.
    UIManager::Instance()->EndModal(args ? static_cast<int>(args->context) : kResume);
}

void PauseScreen::PauseLevel() {
    GameUI* level = GameUI::Instance();
    // Paused before the dialog opens and kept so through any confirmation or options page that
    // follows.
    level->SetPaused(true);
    GameMenu* menu = GameMenu::Instance();
    // The pause page has already been closed when the choice is acted on, so the message box or
    // the options dialog opens after it and not on top of it.
    const int choice = UIManager::Instance()->DoModal(menu->GetScreen(SCREEN_PAUSE)->m_lpPage);
    switch (choice) {
        case kMainMenu:
            // A refused confirmation leads back to the running level, not to the pause dialog.
            if (ShowMessageBox(74, true, true, nullptr, nullptr))
                static_cast<TransitionScreen*>(menu->GetScreen(SCREEN_TRANSITION))->ReturnToMenu(SCREEN_MAIN_MENU);
            break;
        case kRestart:
            if (ShowMessageBox(39, true, true, nullptr, nullptr)) level->RestartLevel();
            break;
        case kOptions:
            // Show runs the options dialog modally and returns once it is closed, so the level
            // stays paused for all that time.
            menu->GetScreen(SCREEN_OPTIONS)->Show(true);
            break;
        default:
            break;
    }
    // Every case breaks out to this line; a return added inside the switch would leave the level
    // paused.
    level->SetPaused(false);
}
