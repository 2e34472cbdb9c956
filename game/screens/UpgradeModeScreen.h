// UpgradeModeScreen: screen 15, the overlay of a level played in upgrade mode.
// While the shop stands in edit mode it names the fixture under the mouse and
// shows the player's money; its Finish button covers the screen in white,
// ends the edit mode and uncovers the shop's ordinary day with the HUD; its
// pause control opens the pause dialog.
#pragma once

#include <cstdint>

#include "game/screens/GameScreen.h"

class UILabel;
class UIPicture;
class UITextButton;

class UpgradeModeScreen : public GameScreen {
public:
    /// The fade states.
    static constexpr std::int32_t kFadeIdle = 0;
    static constexpr std::int32_t kFadeCovering = 1;
    static constexpr std::int32_t kFadeSwitching = 2;
    static constexpr std::int32_t kFadeUncovering = 3;
    static constexpr std::int32_t kFadeDone = 4;

    UpgradeModeScreen();

    /// The page "upgrade" over the whole screen: the strip picture, Finish,
    /// the pause control, the fixture and money labels and the white cover.
    void Create() override;
    /// Showing starts idle: the cover hidden, Finish visible, texts refreshed.
    void Show(bool show) override;
    /// The fixture text from the level's hovered object and the money text.
    void Refresh() override;
    /// The white fade that ends the upgrade mode.
    void Update() override;

    /// Finish's click: the cover comes up over the shop.
    static void OnFinish(const char16_t* name, UIEventArgs* args);
    /// The pause control's click: the pause dialog and its choice.
    static void OnPause(const char16_t* name, UIEventArgs* args);

    UILabel* m_lpFixtureText = nullptr;
    UITextButton* m_lpFinish = nullptr;
    UIPicture* m_lpCover = nullptr;
    UILabel* m_lpMoney = nullptr;
    std::int32_t m_nFadeState = kFadeIdle;
    UITextButton* m_lpPause = nullptr;
};
