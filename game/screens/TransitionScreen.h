// TransitionScreen: screen 7, the black fade between major screens. It fades
// to black, performs its pending action at full black (switch screens, start
// a level, or end a level and return to the menu) and fades back in. Its page
// lies on layer 2, over every other page, and swallows the mouse while shown.
#pragma once

#include <cstdint>

#include "game/level/LevelRequest.h"
#include "game/screens/GameScreen.h"

class TransitionScreen : public GameScreen {
public:
    /// States.
    static constexpr std::int32_t kStateIdle = 0;
    static constexpr std::int32_t kStateFadeOut = 1;
    static constexpr std::int32_t kStateBlack = 2;
    static constexpr std::int32_t kStateAction = 3;
    static constexpr std::int32_t kStateFadeIn = 4;
    /// Pending actions.
    static constexpr std::int32_t kActionSwitch = 0;
    static constexpr std::int32_t kActionStartLevel = 1;
    static constexpr std::int32_t kActionReturnToMenu = 2;

    /// Idle, font 1, pictures kept.
    TransitionScreen();

    /// The page "trans" on layer 2, with the black picture loaded.
    void Create() override;
    /// One step of the fade and, at full black, the pending action.
    void Update() override;

    /// Pending action: hide screen from (when 0 or more), show screen to; then Start.
    void SwitchScreens(int to, int from);
    /// Pending action: start the level of a copy of request; then Start.
    void StartLevel(const LevelRequest& request);
    /// Pending action: end the level and show the main menu, and over it
    /// screen target when above 0; then Start.
    void ReturnToMenu(int target);
    /// Starts the fade from the beginning (a pending request is replaced):
    /// black background over the whole screen, page fade 255, state 1, fade
    /// value 255, the screen shown and the mouse cursor hidden.
    void Start();

    std::int32_t m_nTo = 0;
    std::int32_t m_nFrom = -1;
    std::int32_t m_nState = kStateIdle;
    std::int32_t m_nFade = 0;
    std::int32_t m_nBlack = -1;
    std::int32_t m_nAction = kActionSwitch;
    LevelRequest m_Request;

private:
    /// Performs the pending action.
    void RunAction();
};
