// HighScoreScreen: screen 12, the ten best scores in a modal page that slides
// in, waits for its close button and fades out.
#pragma once

#include <cstdint>

#include "game/screens/GameScreen.h"

class UILabel;
class UITextButton;

class HighScoreScreen : public GameScreen {
public:
    /// Animation states.
    static constexpr std::int32_t kSlidingIn = 0;
    static constexpr std::int32_t kWaiting = 1;
    static constexpr std::int32_t kFadingOut = 2;
    static constexpr std::int32_t kDone = 3;

    HighScoreScreen();

    void Create() override;
    /// Showing fills the rows and runs the page modally; returns when it closes.
    void Show(bool show) override;
    /// The slide and the fade.
    void Update() override;

    /// The close button's click: fading out once the page has slid in.
    static void OnClick(const char16_t* name, UIEventArgs* args);

    UITextButton* m_lpClose = nullptr;
    std::int32_t m_nState = kDone;
    UILabel* m_lpNames[10] = {};
    UILabel* m_lpLevels[10] = {};
    UILabel* m_lpScores[10] = {};
    std::int32_t m_nRestY = 0;
    std::int32_t m_nFade = 0;
};
