// StandInScreen: a black full-screen page that holds the place of a screen
// whose content comes later. Any click or key leads back to the main menu, so
// no button of the menus ends at a page without a way out.
#pragma once

#include "game/screens/GameScreen.h"

class StandInScreen : public GameScreen {
public:
    /// The stand-in for screen number.
    explicit StandInScreen(int number);

    /// The page "standin" on layer 0: the black picture over the whole
    /// screen and a hot spot "back" whose click and key lead to the menu.
    void Create() override;

    /// The hot spot's handler: the fade from this screen to the main menu.
    static void OnLeave(const char16_t* name, UIEventArgs* args);

    int m_nNumber;
};
