// ProfileSelectScreen: screen 5, the modal list of profiles: choose the
// current one, or delete one after a second press.
#pragma once

#include "game/screens/GameScreen.h"

class UILabel;
class UIListBox;
class UIScrollBar;
class UITextButton;

class ProfileSelectScreen : public GameScreen {
public:
    /// The selection colour of the list.
    static constexpr std::uint32_t kSelectColor = 0xFF00F0FFu;

    /// The game's style with the list's selection colour as hover colour.
    ProfileSelectScreen();

    /// The page "sld" on layer 2, 420 by 500, centred, with its frame, the
    /// title, the hidden delete confirmation, the list with its bar and the
    /// select, delete and close buttons.
    void Create() override;
    /// Showing fills the list and runs the dialog modally; hiding does nothing.
    void Show(bool show) override;

    /// Hides the confirmation, lists every profile's name, selects the
    /// current profile's row (row 0 when the current index names none) and
    /// enables delete only with more than one profile.
    void FillList();

    /// On a listed row: ends the dialog with 1, makes that row's profile
    /// current, refreshes the welcome line and saves.
    static void OnSelect(const char16_t* name, UIEventArgs* args);
    /// The first press shows the confirmation; the next removes the selected
    /// row's profile, keeps the current profile, refreshes, saves and lists again.
    static void OnDelete(const char16_t* name, UIEventArgs* args);

    UITextButton* m_lpSelect = nullptr;
    UITextButton* m_lpDelete = nullptr;
    UITextButton* m_lpClose = nullptr;
    UIListBox* m_lpList = nullptr;
    UIScrollBar* m_lpScrollBar = nullptr;
    UILabel* m_lpConfirm = nullptr;

private:
    /// The selected row when it names a profile, else -1.
    int SelectedRow() const;
};
