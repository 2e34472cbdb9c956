// PauseScreen: screen 9, the modal pause dialog of four big buttons: resume,
// options, restart, main menu. The pause handlers run it with DoModal.
#pragma once

#include "game/screens/GameScreen.h"

class UITextButton;

class PauseScreen : public GameScreen {
public:
    /// The values the dialog returns.
    static constexpr int kResume = 0;
    static constexpr int kRestart = 1;
    static constexpr int kOptions = 2;
    static constexpr int kMainMenu = 3;

    PauseScreen();

    /// The page "sld" (400 × 410, centred) with its frame and four buttons.
    void Create() override;

    /// Every button's click: ends the modal run with the button's value.
    static void OnButton(const char16_t* name, UIEventArgs* args);

    /// The pause of a running level, for the pause controls of the HUD and
    /// of the upgrade-mode overlay: pauses the level, runs the dialog and
    /// acts on the choice (the main menu or a restart after a confirmation,
    /// the options page), then unpauses the level whatever was chosen, also
    /// after a refused run.
    static void PauseLevel();

    UITextButton* m_lpButtons[4] = {};
};
