// ComicsScreen: screen 18, a full-screen comic page with a continue button.
// Its page is built with the other screens; nothing in the game shows it.
#pragma once

#include "game/screens/GameScreen.h"

class UIPicture;
class UITextButton;

class ComicsScreen : public GameScreen {
public:
    ComicsScreen();

    void Create() override;

    UIPicture* m_lpPicture = nullptr;
    UITextButton* m_lpContinue = nullptr;
};
