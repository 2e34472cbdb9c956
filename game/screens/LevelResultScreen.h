// LevelResultScreen: screen 10, the page that slides up over the shop when a
// level has ended and lists its figures; its OK confirms the result and leads
// on to the mission map, the mini-game or the main menu.
#pragma once

#include <cstdint>

#include "game/screens/GameScreen.h"

class UILabel;
class UIPicture;
class UITextButton;

class LevelResultScreen : public GameScreen {
public:
    LevelResultScreen();

    void Create() override;
    /// Showing moves the page below the screen and refreshes it.
    void Show(bool show) override;
    /// The slide up to the resting place.
    void Update() override;
    /// The values from the level controller's figures.
    void Refresh() override;

    /// The passed or the failed layout.
    void SetResult(bool won);

    /// The OK button's click.
    static void OnOk(const char16_t* name, UIEventArgs* args);

    std::int32_t m_nRestY = 0;
    UITextButton* m_lpOk = nullptr;
    UILabel* m_lpPassedCaption = nullptr;
    UILabel* m_lpFailedCaption = nullptr;
    UILabel* m_lpRowCaption[8] = {};
    UILabel* m_lpRowValue[8] = {};
    UILabel* m_lpGoalValue = nullptr;
    UILabel* m_lpGoalCaption = nullptr;
    UILabel* m_lpFailureText = nullptr;
    bool m_bPassed = false;
    UIPicture* m_lpStar = nullptr;
    UILabel* m_lpStarText = nullptr;
};
