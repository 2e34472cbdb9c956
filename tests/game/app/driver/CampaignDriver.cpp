// The game program played by a script on the virtual clock, as a new player
// meets the campaign: name a profile, press Play, start the first mission on
// the map, serve the shop day through the mouse until the result page stands,
// confirm it, and see the map again with the figure on the second mission.
// The script reads the game's state only to aim and to wait; it acts through
// the platform's synthetic mouse and keys. It reads the pixels it drew at the
// map, during the day and on the result page, and prints each check; after
// the program has ended it reads the profile file back with the game's own
// loader. Optional argument: a folder for copies of the files and frames.
#include <cstdio>
#include <string>

#include "engine/core/CSingleton.h"
#include "engine/core/DataFolders.h"
#include "engine/graphics/CDevice.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UITextButton.h"
#include "engine/ui/UIFrame.h"
#include "engine/ui/UILabel.h"
#include "game/app/MainApp.h"
#include "engine/core/StringTable.h"
#include "game/level/GameUI.h"
#include "game/level/TutorialScript.h"
#include "game/level/PlayerProfile.h"
#include "game/screens/GameMenu.h"
#include "game/screens/HudScreen.h"
#include "game/screens/LevelResultScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/MissionMapScreen.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/GameObject.h"
#include "game/shop/Player.h"
#include "platform/system/Text.h"
#include "tests/game/app/driver/ScriptRunner.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/shop/PlayerPolicy.h"

namespace {

CMainApp theApp;
std::string g_Aside = ".";

using namespace scripted;

GameUI* Level() { return GameUI::Exists() ? GameUI::Instance() : nullptr; }

PlayerProfile* Profile() {
    PlayerProfiles& profiles = theApp.Profiles();
    return profiles.GetProfile(profiles.m_nCurrentProfile);
}

/// The pixel at the centre of a marker of the map.
std::uint32_t MarkerPixel(const bvtest::Pixels& frame, int mission) {
    const UIPicture* marker = As<MissionMapScreen>(SCREEN_MISSION_MAP)->m_lpMarkers[mission];
    const platform::Rect r = marker->m_Rect;
    return frame.At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

std::uint32_t g_SecondMarkerBefore = 0;
std::uint32_t g_FirstMarkerBefore = 0;
std::uint32_t g_ThirdMarkerBefore = 0;
int g_Clicks = 0;
int g_TutorialPage = -1;   ///< the tutorial page last checked
int g_TutorialPages = 0;   ///< pages seen
bool g_TutorialWasRunning = false;
int g_PassesSinceClick = 0;
bool g_CheckedDay = false;

/// While the tutorial runs: each new page, once laid out, shows its first
/// panel's text on screen; its frame is saved.
void CheckTutorialPage(GameUI& level) {
    if (!level.IsTutorialRunning()) return;
    g_TutorialWasRunning = true;
    TutorialScript& tutorial = level.GetTutorial();
    const int page = tutorial.GetCurrentPage();
    if (page == g_TutorialPage || tutorial.GetPageState() != 0) return;
    g_TutorialPage = page;
    ++g_TutorialPages;
    const auto& sections = tutorial.GetSections();
    if (page < 0 || page >= static_cast<int>(sections.size()) || sections[page]->m_Steps.empty()) return;
    const TutorialStep& step = sections[page]->m_Steps.front();
    if (step.m_nTextId < 0) return;
    const std::string name = "tutorial page " + std::to_string(page);
    const UILabel* text = tutorial.GetText(0);
    const char16_t* wanted = GetStringTable()->GetString(step.m_nTextId);
    const bool shows = text && text->m_bVisible && text->GetText() && wanted &&
                       std::u16string(text->GetText()) == std::u16string(wanted);
    const platform::Rect r = tutorial.GetFrame(0)->m_Rect;
    const bool onScreen = r.left >= 0 && r.top >= 0 && r.right <= 1024 && r.bottom <= 768 && r.right > r.left;
    Check((name + " shows its text on screen").c_str(), shows && onScreen,
          platform::ToUtf8(wanted ? wanted : u"") + " at " + std::to_string(r.left) + "," + std::to_string(r.top));
    Frame(("tutorial-" + std::to_string(page)).c_str());
}

/// The steady player's next click in the shop, while the day runs and no
/// page lies over it.
void ServeTheShop() {
    GameUI* level = Level();
    if (!level || theApp.m_nAppState != CGameApp::kStateLevel || level->GetState() != GameUI::kStatePlaying) return;
    if (!Quiet() || !level->GetShop() || !level->GetPlayer()) return;
    CheckTutorialPage(*level);
    if (!g_CheckedDay && level->GetSeconds() >= 30) {
        g_CheckedDay = true;
        const bvtest::Pixels frame = Frame("day");
        // The HUD strip lies over the shop's top, the clock's dial at its left.
        const HudScreen* hud = As<HudScreen>(SCREEN_HUD);
        Check("the HUD is up during the day", hud->m_bShown && frame.width > 0);
        const int dialPixels = bvtest::CountPixels(frame, 11, 5, 60, 50, [](std::uint32_t p) {
            return (p & 0xFFFFFF) != 0;
        });
        Check("the clock's dial is drawn", dialPixels > 500, std::to_string(dialPixels) + " pixels");
    }
    // A player's pace: a click at most every tenth frame, and the game runs
    // its frames in between (a click every idle pass would leave it none).
    if (++g_PassesSinceClick < 10) return;
    if (const GameObject* target = shoptest::NextClick(*level->GetShop(), *level->GetPlayer())) {
        g_PassesSinceClick = 0;
        ClickVirtual(static_cast<int>(target->m_fX), static_cast<int>(target->m_fY) - target->GetHeight() / 2);
        ++g_Clicks;
    }
}

}  // namespace

int main(int argc, char** argv) {
    static Script script;
    if (argc > 1) g_Aside = argv[1];
    SetFrameFolder(g_Aside);
    // Thirty frames a second, as on a slow machine: the day's two minutes in
    // half the frames.
    script.frameMs = 33;
    script.steps = {
        {"name the profile",
         [] { return ScreenOf(SCREEN_NEW_PROFILE) && Modal() == ScreenOf(SCREEN_NEW_PROFILE)->m_lpPage; },
         [] {
             platform::synthetic::Text(u"Ann");
             PressKey(platform::VK_RETURN);
         }},
        {"play", [] { return Quiet() && ScreenOf(SCREEN_MAIN_MENU)->m_bShown && theApp.Profiles().GetCount() == 1; },
         [] { Click(As<MainMenuScreen>(SCREEN_MAIN_MENU)->m_lpPlay); }},
        {"start the first mission", [] { return Quiet() && ScreenOf(SCREEN_MISSION_MAP)->m_bShown; },
         [] {
             const bvtest::Pixels frame = Frame("map-before");
             g_FirstMarkerBefore = MarkerPixel(frame, 0);
             g_SecondMarkerBefore = MarkerPixel(frame, 1);
             g_ThirdMarkerBefore = MarkerPixel(frame, 2);
             Check("the map shows the profile at mission 0", Profile()->m_nLevel == 0);
             Check("a shop opening and a mission to come look different", g_FirstMarkerBefore != g_SecondMarkerBefore,
                   Hex(g_FirstMarkerBefore) + " " + Hex(g_SecondMarkerBefore));
             CopyAside(platform::ToUtf8(GetDataFolder()) + "/profile.dat", g_Aside + "/profile.dat.before");
             Click(As<MissionMapScreen>(SCREEN_MISSION_MAP)->m_lpStart);
         }},
        {"serve the day until the result page stands",
         [] {
             const GameUI* level = Level();
             const auto* result = As<LevelResultScreen>(SCREEN_LEVEL_RESULT);
             return level && level->GetState() == GameUI::kStatePassedResult && result->m_bShown && Quiet() &&
                    result->m_lpPage->m_Rect.top == result->m_nRestY;
         },
         [] {
             const GameUI* level = Level();
             std::printf("day over: %d s, earnings %d of goal %d, %d entered, %d served, %d clicks\n",
                         level->GetSeconds(), level->GetEarnings(), level->GetGoal(), level->m_nCustomersEntered,
                         level->m_nCustomersServed, g_Clicks);
             const bvtest::Pixels frame = Frame("result");
             const auto* result = As<LevelResultScreen>(SCREEN_LEVEL_RESULT);
             const platform::Rect page = result->m_lpPage->m_Rect;
             const int framePixels = bvtest::CountPixels(frame, page.left, page.top, page.left + 40, page.top + 40,
                                                         [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; });
             Check("the result page is drawn over the shop", framePixels > 400, std::to_string(framePixels));
             const int pages = static_cast<int>(GameUI::Instance()->GetTutorial().GetSections().size());
             Check("every page of the first day's tutorial was shown", g_TutorialWasRunning && g_TutorialPages == pages,
                   std::to_string(g_TutorialPages) + " of " + std::to_string(pages) + " pages");
             Check("the passed caption shows", result->m_lpPassedCaption->m_bVisible &&
                                                   !result->m_lpFailedCaption->m_bVisible);
             Click(result->m_lpOk);
         },
         40000, &ServeTheShop},
        {"the map shows the second mission",
         [] { return Quiet() && ScreenOf(SCREEN_MISSION_MAP)->m_bShown && theApp.m_nAppState != 2; },
         [] {
             const bvtest::Pixels frame = Frame("map-after");
             Check("the profile stands at mission 1", Profile()->m_nLevel == 1);
             const std::uint32_t second = MarkerPixel(frame, 1);
             Check("the second mission's marker now shows it current", second != g_SecondMarkerBefore,
                   Hex(g_SecondMarkerBefore) + " -> " + Hex(second));
             Check("a mission still to come looks as before", MarkerPixel(frame, 2) == g_ThirdMarkerBefore);
             CopyAside(platform::ToUtf8(GetDataFolder()) + "/profile.dat", g_Aside + "/profile.dat.after");
             PressKey(platform::VK_F4);
             std::printf("script done\n");
         }},
    };
    const int result = Run(script);
    std::printf("entry returned %d, initialised %d\n", result, theApp.IsInitialised() ? 1 : 0);
    // What the game wrote, read back with its own loader.
    theApp.Profiles().Load();
    if (const PlayerProfile* saved = Profile())
        std::printf("saved profile: %s, level %d, money %d\n", platform::ToUtf8(saved->m_szName).c_str(),
                    saved->m_nLevel, saved->m_nMoney);
    return result;
}
