// NewProfileScreen: screen 4, the modal dialog that asks for a name (at most
// six characters of the language's glyph list) and adds a profile. It opens
// from the main menu's link and by itself when the splash ends with no
// profile at all.
#pragma once

#include "game/screens/GameScreen.h"

class UIEditBox;
class UITextButton;

class NewProfileScreen : public GameScreen {
public:
    /// The longest name the edit box takes.
    static constexpr int kMaxNameLength = 6;

    /// The page "sld" on layer 0, 520 by 250, centred, with its frame, two
    /// labels, the name box and the OK (Enter) and Cancel (Escape) buttons.
    void Create() override;
    /// Showing empties the name, disables OK, focuses the name box and runs
    /// the dialog modally; hiding does nothing.
    void Show(bool show) override;

    /// OK is enabled exactly while the name holds a character.
    static void OnNameChanged(const char16_t* name, UIEventArgs* args);
    /// Ends the dialog with 1; adds the named profile, makes it current,
    /// refreshes the welcome line and saves.
    static void OnOk(const char16_t* name, UIEventArgs* args);
    /// Ends the dialog with 0; only with no profile at all, adds the default
    /// profile (text 38), makes it current, refreshes the welcome line and saves.
    static void OnCancel(const char16_t* name, UIEventArgs* args);

    UITextButton* m_lpOk = nullptr;
    UITextButton* m_lpCancel = nullptr;
    UIEditBox* m_lpName = nullptr;
};
