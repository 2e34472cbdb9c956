// FairyNoteScreen: screen 17, a note shown at the start of a level: a note
// pad page with a text, an optional picture and a fairy standing half off its
// left edge. Each note runs modally: the page slides up, the fairy fades in,
// and once the page rests its OK button (or Escape) fades the note out and
// ends the run.
#pragma once

#include <cstdint>

#include "game/screens/GameScreen.h"

class UILabel;
class UIPicture;
class UISprite;
class UITextButton;

class FairyNoteScreen : public GameScreen {
public:
    /// Animation states.
    static constexpr std::int32_t kSlidingIn = 0;
    static constexpr std::int32_t kShown = 1;
    static constexpr std::int32_t kFadingOut = 2;
    static constexpr std::int32_t kDone = 3;

    FairyNoteScreen();

    void Create() override;
    /// Showing starts the note below the screen with the fairy invisible and
    /// runs the page modally; returns when the note has closed.
    void Show(bool show) override;
    /// The slide, the fairy's fade-in and the note's fade-out.
    void Update() override;

    /// The note's text (a string-table id) and picture (an image index, -1:
    /// none), the picture centred on (240, 280) of the page.
    void SetMessage(std::int32_t stringId, std::int32_t image);

    /// The OK button's click: fading out once the note rests.
    static void OnClick(const char16_t* name, UIEventArgs* args);

    UIPicture* m_lpPicture = nullptr;
    UILabel* m_lpText = nullptr;
    UITextButton* m_lpOk = nullptr;
    std::int32_t m_nState = kDone;
    UISprite* m_lpFairy = nullptr;
    std::int32_t m_nRestY = 0;
    std::int32_t m_nFade = 0;
};
