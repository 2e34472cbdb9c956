// SplashScreen: screen 6, shown over the main menu at start-up. It shows the
// pictures named by texts 50, 51, ... one after another, each faded in from
// black, held for five seconds (or until a click or key) and faded out, then
// uncovers the menu; with no profile yet it then asks for one, and starts the
// menu music.
#pragma once

#include <cstdint>

#include "engine/core/Timer.h"
#include "game/screens/GameScreen.h"

class UIHotSpot;
class UIPicture;

class SplashScreen : public GameScreen {
public:
    /// States.
    static constexpr std::int32_t kStateFadeOut = 0;
    static constexpr std::int32_t kStateFadeIn = 1;
    static constexpr std::int32_t kStateNextPicture = 2;
    static constexpr std::int32_t kStateUncover = 3;
    static constexpr std::int32_t kStateDone = 4;
    static constexpr std::int32_t kStateHold = 5;
    /// The text of the first picture.
    static constexpr std::int32_t kFirstPictureText = 50;
    /// How long a picture is held, in milliseconds.
    static constexpr std::uint32_t kHoldTime = 5000;

    SplashScreen();

    /// The page "splash" on layer 0 with the first picture as background,
    /// the black overlay "black" and the hot spot "ctrl" over the whole
    /// screen (the hot spot holds the focus). State 1, fully black; without
    /// a first picture, state 3 (the menu is uncovered at once).
    void Create() override;
    /// One step of the sequence.
    void Update() override;

    /// The hot spot's click and key: while a picture is held, fade it out.
    static void OnClick(const char16_t* name, UIEventArgs* args);

    UIPicture* m_lpBlack = nullptr;
    UIHotSpot* m_lpHotSpot = nullptr;
    std::int32_t m_nTransparency = 0;  ///< of the black overlay: 0 opaque, 255 invisible
    std::int32_t m_nState = kStateFadeIn;
    std::int32_t m_nPicture = 0;
    CTimer m_HoldTimer{kHoldTime};

private:
    /// Makes the picture named by text id the page's background; false (and
    /// no background) when the text is missing, empty or not a content path.
    bool ShowPicture(std::int32_t id);
};
