// GameMenu: the container of the game's nineteen numbered screens. It builds
// them once at start-up, updates the shown ones every frame, switches the
// application between the menus and a level (choosing the level's music), and
// moves from screen to screen through the black fade of the transition screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Singleton.h"

class GameScreen;

/// The screens' numbers.
constexpr int SCREEN_MAIN_MENU = 0;
constexpr int SCREEN_OPTIONS = 1;
constexpr int SCREEN_HELP = 2;
constexpr int SCREEN_CREDITS = 3;
constexpr int SCREEN_NEW_PROFILE = 4;
constexpr int SCREEN_PROFILE_SELECT = 5;
constexpr int SCREEN_SPLASH = 6;
constexpr int SCREEN_TRANSITION = 7;
constexpr int SCREEN_HUD = 8;
constexpr int SCREEN_PAUSE = 9;
constexpr int SCREEN_LEVEL_RESULT = 10;
constexpr int SCREEN_MISSION_MAP = 11;
constexpr int SCREEN_HIGH_SCORES = 12;
constexpr int SCREEN_MINI_GAME = 13;
constexpr int SCREEN_FIXTURE_UPGRADE = 14;
constexpr int SCREEN_UPGRADE_MODE = 15;
constexpr int SCREEN_MINI_GAME_HELP = 16;
constexpr int SCREEN_FAIRY_NOTE = 17;
constexpr int SCREEN_COMICS = 18;
/// The number of screens.
constexpr int SCREEN_COUNT = 19;

class GameMenu : public Singleton<GameMenu> {
public:
    /// Registers the instance (a second one throws the one-instance error);
    /// every slot empty.
    GameMenu();
    /// Deletes the screens. Their pages stay with the UI manager, which must
    /// still exist.
    ~GameMenu();
    GameMenu(const GameMenu&) = delete;
    GameMenu& operator=(const GameMenu&) = delete;

    /// Makes the nineteen screens under their numbers, then builds each page
    /// (Create) in number order, 0 to 18.
    void CreateScreens();
    /// The per-frame update of every existing, shown screen, in number order.
    void Update();
    /// Stops the music (the music-on flag cleared), hides every screen but
    /// the transition screen, shows the main menu; application state 1.
    void ShowMainMenu();
    /// Stops the music, hides every screen but the transition screen;
    /// application state 2; then plays one of the three tracks at random and
    /// sets the music-on flag.
    void StartGame();
    /// Through the black fade: at full black screen from (when 0 or more) is
    /// hidden and screen to shown.
    void GoToScreen(int to, int from);

    /// The screen with number index, or null (no screen yet, or a bad number).
    GameScreen* GetScreen(int index) const;

private:
    /// Hides every screen but the transition screen.
    void HideAllButTransition();

    std::array<std::unique_ptr<GameScreen>, SCREEN_COUNT> m_Screens;
};
