// HelpScreen: screen 2, a help page that is built with the others and never
// shown. Its page holds nothing.
#pragma once

#include "game/screens/GameScreen.h"

class HelpScreen : public GameScreen {
public:
    /// An empty page "help" on layer 0.
    void Create() override;
};
