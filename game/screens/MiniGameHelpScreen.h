// MiniGameHelpScreen: screen 16, the mini-game's help, a framed modal page of
// texts and pictures with a close button. The mini-game opens it by itself
// the first time a profile plays, and its help button opens it again.
#pragma once

#include "game/screens/GameScreen.h"

class UITextButton;

class MiniGameHelpScreen : public GameScreen {
public:
    MiniGameHelpScreen();

    void Create() override;
    /// Showing runs the page modally and returns when it closes; hiding does nothing.
    void Show(bool show) override;

    UITextButton* m_lpClose = nullptr;
};
