// The game program played by a script on the virtual clock: the real
// application and entry; an idle hook moves the clock on one frame (16 or
// 17 ms) per idle pass and plays the first run of a new player through the
// platform's synthetic mouse and keys: name a profile, change the options,
// watch the credits and leave them by a key, quit. The script reads the
// game's state only to aim and to wait; before quitting it copies the
// profile file and the settings store aside, so a test can tell that
// quitting writes nothing. Prints each step, then the entry's result.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/app/driver/ScriptRunner.h"

#include "engine/core/DataFolders.h"
#include "engine/core/SystemOptions.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIRadioButton.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UIScrollButton.h"
#include "engine/ui/UITextButton.h"
#include "game/app/MainApp.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/GameMenu.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/OptionsScreen.h"
#include "game/screens/TransitionScreen.h"
#include "platform/system/Clock.h"
#include "platform/system/Registry.h"
#include "platform/system/Text.h"
#include "platform/window/Window.h"

namespace {

CMainApp theApp;

}  // namespace

using namespace scripted;

int main(int argc, char** argv) {
    static Script script;
    const std::string asideFolder = argc > 1 ? argv[1] : ".";
    script.steps = {
        {"name the profile",
         [] { return ScreenOf(SCREEN_NEW_PROFILE) && Modal() == ScreenOf(SCREEN_NEW_PROFILE)->m_lpPage; },
         [] {
             platform::synthetic::Text(u"Ann");
             PressKey(platform::VK_RETURN);
         }},
        {"open the options",
         [] { return Quiet() && ScreenOf(SCREEN_MAIN_MENU)->m_bShown && theApp.Profiles().GetCount() == 1; },
         [] { Click(As<MainMenuScreen>(SCREEN_MAIN_MENU)->m_lpOptions); }},
        // One click per step: the pages read the cursor where it is when
        // they handle a button, so each click waits for the one before.
        {"choose the other size",
         [] { return Modal() && Modal() == ScreenOf(SCREEN_OPTIONS)->m_lpPage; },
         [] { Click(As<OptionsScreen>(SCREEN_OPTIONS)->m_lpRightArrow); }},
        {"choose 16 bits", [] { return As<OptionsScreen>(SCREEN_OPTIONS)->m_nChosenWidth == 800; },
         [] { Click(As<OptionsScreen>(SCREEN_OPTIONS)->m_lp16Bits); }},
        {"one step down on the sound volume", [] { return As<OptionsScreen>(SCREEN_OPTIONS)->m_lp16Bits->IsChecked(); },
         [] {
             OptionsScreen* options = As<OptionsScreen>(SCREEN_OPTIONS);
             UIScrollButton* arrows = options->m_lpSoundVolume->m_lpScrollButton.get();
             platform::Rect r = arrows->GetArrowRect(UIScrollButton::kArrowFirst);
             const platform::Rect page = options->m_lpPage->m_Rect;
             r = {r.left + page.left, r.top + page.top, r.right + page.left, r.bottom + page.top};
             VirtualToDeviceRect(r);
             ClickAt(r);
         }},
        {"accept",
         [] {
             OptionsScreen* options = As<OptionsScreen>(SCREEN_OPTIONS);
             return options->m_lpSoundVolume->GetPos() == options->m_lpMusicVolume->GetPos() - 1;
         },
         [] { Click(As<OptionsScreen>(SCREEN_OPTIONS)->m_lpAccept); }},
        {"open the credits", [] { return Quiet(); },
         [] { Click(As<MainMenuScreen>(SCREEN_MAIN_MENU)->m_lpCredits); }},
        {"leave the credits by a key", [] { return Quiet() && ScreenOf(SCREEN_CREDITS)->m_bShown; },
         [] { PressKey(platform::VK_ESCAPE); }},
        {"quit",
         [] { return Quiet() && ScreenOf(SCREEN_MAIN_MENU)->m_bShown && !ScreenOf(SCREEN_CREDITS)->m_bShown; },
         [asideFolder] {
             CopyAside(platform::ToUtf8(GetDataFolder()) + "/profile.dat", asideFolder + "/profile.dat.before");
             CopyAside(platform::RegistryFileFor(SystemOptions::kRegistryKey), asideFolder + "/settings.before");
             Click(As<MainMenuScreen>(SCREEN_MAIN_MENU)->m_lpQuit);
             std::printf("script done\n");
         }},
    };
    const int result = Run(script);
    std::printf("entry returned %d, initialised %d\n", result, theApp.IsInitialised() ? 1 : 0);
    std::printf("data folder %s\nsettings %s\n", platform::ToUtf8(GetDataFolder()).c_str(),
                platform::RegistryFileFor(SystemOptions::kRegistryKey).c_str());
    return result;
}
