// HudScreen: screen 8, the strip drawn over the shop during a day: the clock
// dial, the day's earnings, the goal, the second target and the pause control
// that opens the pause dialog.
#pragma once

#include <cstdint>

#include "game/screens/GameScreen.h"

class UIClock;
class UILabel;

class HudScreen : public GameScreen {
public:
    HudScreen();

    /// The page "gpage" with its clock, labels and pause control.
    void Create() override;
    /// The three labels from the level controller's figures.
    void Refresh() override;

    /// The page's background := image (page sized to it, no stretching).
    void SetBackground(int image);
    /// The clock's range := seconds; target and shown 0.
    void SetClockMax(std::int32_t seconds);
    /// The clock's target and shown value := seconds held to 0 .. 2 × range.
    void SetClockValue(std::int32_t seconds);

    /// The pause control's click: the pause dialog and its choice.
    static void OnPause(const char16_t* name, UIEventArgs* args);

    UILabel* m_lpPause = nullptr;
    UILabel* m_lpEarnings = nullptr;
    UILabel* m_lpGoal = nullptr;
    UILabel* m_lpSecondTarget = nullptr;
    UIClock* m_lpClock = nullptr;
};
