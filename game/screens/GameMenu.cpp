// GameMenu: building the screens, their per-frame update, the switch between
// the menus and a level, and the way from screen to screen.
#include "game/screens/GameMenu.h"

#include "engine/core/GameApp.h"
#include "engine/core/Random.h"
#include "engine/sound/MusicPlayer.h"
#include "game/level/CommonSounds.h"
#include "game/screens/ComicsScreen.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/FairyNoteScreen.h"
#include "game/screens/FixtureUpgradeScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/HelpScreen.h"
#include "game/screens/HighScoreScreen.h"
#include "game/screens/HudScreen.h"
#include "game/screens/LevelResultScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/MiniGameHelpScreen.h"
#include "game/screens/MiniGameScreen.h"
#include "game/screens/MissionMapScreen.h"
#include "game/screens/NewProfileScreen.h"
#include "game/screens/OptionsScreen.h"
#include "game/screens/PauseScreen.h"
#include "game/screens/ProfileSelectScreen.h"
#include "game/screens/SplashScreen.h"
#include "game/screens/StandInScreen.h"
#include "game/screens/TransitionScreen.h"
#include "game/screens/UpgradeModeScreen.h"

// Keeps one slot per screen number and drives the screens through those slots. CreateScreens has
// to run first: until then the slots are null, which the update, hide and switch paths skip, so
// calls do nothing to a screen. After that, Update passes the frame on to the shown screens, while
// ShowMainMenu and StartGame hide the screens and change the application state and the music
// together. GoToScreen changes no visibility itself but hands the pair of numbers to the
// transition screen.
GameMenu::GameMenu() = default;

// Defaulted here and not in the header, which only forward-declares GameScreen: destroying the
// unique_ptr slots needs the complete type.
GameMenu::~GameMenu() = default;

// Works in two passes, so that all the objects exist before the first Create runs. A Create that
// asks GetScreen for another screen then gets a non-null pointer, though a higher-numbered
// screen's page is not built yet.
void GameMenu::CreateScreens() {
    for (int i = 0; i < SCREEN_COUNT; ++i) {
        switch (i) {
            case SCREEN_MAIN_MENU:
                m_Screens[i] = std::make_unique<MainMenuScreen>();
                break;
            case SCREEN_OPTIONS:
                m_Screens[i] = std::make_unique<OptionsScreen>();
                break;
            case SCREEN_HELP:
                m_Screens[i] = std::make_unique<HelpScreen>();
                break;
            case SCREEN_CREDITS:
                m_Screens[i] = std::make_unique<CreditsScreen>();
                break;
            case SCREEN_NEW_PROFILE:
                m_Screens[i] = std::make_unique<NewProfileScreen>();
                break;
            case SCREEN_PROFILE_SELECT:
                m_Screens[i] = std::make_unique<ProfileSelectScreen>();
                break;
            case SCREEN_SPLASH:
                m_Screens[i] = std::make_unique<SplashScreen>();
                break;
            case SCREEN_TRANSITION:
                m_Screens[i] = std::make_unique<TransitionScreen>();
                break;
            case SCREEN_HUD:
                m_Screens[i] = std::make_unique<HudScreen>();
                break;
            case SCREEN_PAUSE:
                m_Screens[i] = std::make_unique<PauseScreen>();
                break;
            case SCREEN_LEVEL_RESULT:
                m_Screens[i] = std::make_unique<LevelResultScreen>();
                break;
            case SCREEN_MISSION_MAP:
                m_Screens[i] = std::make_unique<MissionMapScreen>();
                break;
            case SCREEN_HIGH_SCORES:
                m_Screens[i] = std::make_unique<HighScoreScreen>();
                break;
            case SCREEN_MINI_GAME:
                m_Screens[i] = std::make_unique<MiniGameScreen>();
                break;
            case SCREEN_FIXTURE_UPGRADE:
                m_Screens[i] = std::make_unique<FixtureUpgradeScreen>();
                break;
            case SCREEN_UPGRADE_MODE:
                m_Screens[i] = std::make_unique<UpgradeModeScreen>();
                break;
            case SCREEN_MINI_GAME_HELP:
                m_Screens[i] = std::make_unique<MiniGameHelpScreen>();
                break;
            case SCREEN_FAIRY_NOTE:
                m_Screens[i] = std::make_unique<FairyNoteScreen>();
                break;
            case SCREEN_COMICS:
                m_Screens[i] = std::make_unique<ComicsScreen>();
                break;
            default:
                m_Screens[i] = std::make_unique<StandInScreen>(i);
                break;
        }
    }
    for (auto& screen : m_Screens) {
        if (screen) screen->Create();
    }
}

void GameMenu::Update() {
    for (auto& screen : m_Screens) {
        // The flag is read when the screen's turn comes. If screen 3 shows screen 10 in its
        // Update, 10 is still updated in this pass; if it shows screen 1, that one waits for the
        // next pass.
        if (screen && screen->m_bShown) screen->Update();
    }
}

// Calls Show(false) on screens that are already hidden too, so each screen's Show must accept
// that. The transition screen is left out so that a fade it is running is not cut off.
void GameMenu::HideAllButTransition() {
    for (int i = 0; i < SCREEN_COUNT; ++i) {
        if (i != SCREEN_TRANSITION && m_Screens[i]) m_Screens[i]->Show(false);
    }
}

void GameMenu::ShowMainMenu() {
    MusicPlayer::Instance()->Stop();
    CommonSounds::Instance()->m_bMusicOn = false;
    // Must come before the Show below: the main menu is among the screens hidden here.
    HideAllButTransition();
    if (m_Screens[SCREEN_MAIN_MENU]) m_Screens[SCREEN_MAIN_MENU]->Show(true);
    CGameApp::Instance()->m_nAppState = CGameApp::kStateMenus;
}

// Shows no screen itself, and the HUD is hidden along with the rest, so whatever the level needs
// on screen has to be shown after this call. The music flag is true only once the new track has
// been started.
void GameMenu::StartGame() {
    MusicPlayer* music = MusicPlayer::Instance();
    CommonSounds* sounds = CommonSounds::Instance();
    music->Stop();
    sounds->m_bMusicOn = false;
    HideAllButTransition();
    CGameApp::Instance()->m_nAppState = CGameApp::kStateLevel;
    music->Play(sounds->m_szMusicFile[RandomInt(0, CommonSounds::kMusicCount)]);
    sounds->m_bMusicOn = true;
}

void GameMenu::GoToScreen(int to, int from) {
    // The unchecked cast relies on CreateScreens having put a TransitionScreen under this number.
    // With the slot still empty the request is dropped.
    if (auto* transition = static_cast<TransitionScreen*>(m_Screens[SCREEN_TRANSITION].get()))
        transition->SwitchScreens(to, from);
}

GameScreen* GameMenu::GetScreen(int index) const {
    // Tested while the index is still signed: -1 cast to size_t would become a huge index. The
    // pointer returned stays owned by the menu.
    if (index < 0 || index >= SCREEN_COUNT) return nullptr;
    return m_Screens[static_cast<std::size_t>(index)].get();
}
