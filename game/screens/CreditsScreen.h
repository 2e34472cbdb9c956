// CreditsScreen: screen 3, the credit texts rolling up over black until the
// player clicks or presses a key, which leads back to the main menu.
#pragma once

#include "game/screens/GameScreen.h"

class UICredits;
class UIHotSpot;

class CreditsScreen : public GameScreen {
public:
    /// The first text of the credits.
    static constexpr std::int32_t kFirstLineText = 850;

    /// Pictures released while hidden.
    CreditsScreen();

    /// The page "main" on layer 0 over black, the hot spot "back" over the
    /// whole screen (added first, so it takes the clicks and the keys), and
    /// the roll "credit" filled from the texts.
    void Create() override;
    /// Shows or hides the page; showing starts the roll again from below.
    void Show(bool show) override;

    /// Fills the roll: line i is text 850 + i, up to the first text that
    /// starts with '@' or is missing, at most the roll's capacity.
    void FillLines();
    /// The hot spot's click and key: the fade back to the main menu.
    static void OnBack(const char16_t* name, UIEventArgs* args);

    UICredits* m_lpCredits = nullptr;
    UIHotSpot* m_lpBack = nullptr;

private:
    /// The roll's first line 25 pixels below its bottom edge.
    void RestartRoll();
};
