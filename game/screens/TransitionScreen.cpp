// TransitionScreen: the fade out, the action at full black, the fade in.
#include "game/screens/TransitionScreen.h"

#include "engine/core/CSingleton.h"
#include "engine/core/GameApp.h"
#include "engine/graphics/CRenderer.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "game/level/GameUI.h"
#include "game/screens/GameMenu.h"

namespace {

// With these steps unscaled, the fade out sets 255, 240, ... 0 in 18 updates and the fade in sets
// 0, 8, ... 248 in 32.
constexpr int kOutStep = 15;
constexpr int kInStep = 8;

}  // namespace

TransitionScreen::TransitionScreen() { m_nFont = 1; }

void TransitionScreen::Create() {
    CreatePage(u"trans", -1, 0, 0, 2);
    m_nBlack = LoadImage(u"Resource\\UI\\black.pic");
}

void TransitionScreen::SwitchScreens(int to, int from) {
    m_nAction = kActionSwitch;
    m_nTo = to;
    m_nFrom = from;
    Start();
}

// The request is copied because the level starts many updates later, at full black, when the
// caller's object may be gone.
void TransitionScreen::StartLevel(const LevelRequest& request) {
    m_nAction = kActionStartLevel;
    m_Request = request;
    Start();
}

void TransitionScreen::ReturnToMenu(int target) {
    m_nAction = kActionReturnToMenu;
    m_nTo = target;
    Start();
}

// Needs Create first, which makes the page and loads m_nBlack. The callers store their action
// before this, and Update does the rest; a call during a running fade jumps back to clear.
void TransitionScreen::Start() {
    m_lpPage->SetBackground(m_nBlack, false);
    m_lpPage->SetSize(1024, 768);
    m_lpPage->SetFadeAlpha(255);
    m_nState = kStateFadeOut;
    m_nFade = 255;
    Show(true);
    CSingleton::GetRenderer()->EnableCursor(false);
}

void TransitionScreen::Update() {
    const std::int32_t out = ClampFrameStep(kOutStep);
    const std::int32_t in = ClampFrameStep(kInStep);
    switch (m_nState) {
        case kStateFadeOut:
            m_lpPage->SetFadeAlpha(m_nFade);
            m_nFade -= out;
            if (m_nFade < 0) m_nState = kStateBlack;
            break;
        case kStateBlack:
            // The steps need not land on 0 (a step of 20 would last show 15), so full black is set
            // here. The action waits for the next update, so that a black frame can be drawn
            // before it.
            m_lpPage->SetFadeAlpha(0);
            m_nState = kStateAction;
            break;
        case kStateAction:
            // Set before the action runs: should the action call Start, its new state and fade
            // value are not overwritten.
            m_nState = kStateFadeIn;
            m_nFade = 0;
            RunAction();
            break;
        case kStateFadeIn:
            m_lpPage->SetFadeAlpha(m_nFade);
            m_nFade += in;
            if (m_nFade >= 255) {
                m_nState = kStateIdle;
                Show(false);
                CSingleton::GetRenderer()->EnableCursor(true);
            }
            break;
        default:
            break;
    }
}

void TransitionScreen::RunAction() {
    GameMenu* menu = GameMenu::Instance();
    switch (m_nAction) {
        case kActionSwitch:
            // Hiding before showing leaves the screen shown when both numbers are the same.
            if (GameScreen* from = menu->GetScreen(m_nFrom)) from->Show(false);
            if (GameScreen* to = menu->GetScreen(m_nTo)) to->Show(true);
            break;
        case kActionStartLevel:
            CGameApp::Instance()->StartGame(&m_Request);
            break;
        case kActionReturnToMenu:
            if (GameUI::Exists()) {
                GameUI::Instance()->ReleaseShopImages();
                GameUI::Instance()->ClearLevel();
            }
            menu->ShowMainMenu();
            // The main menu is set up in either case; a target above 0 then takes its place, while
            // 0 keeps the menu.
            if (m_nTo > 0) {
                if (GameScreen* mainMenu = menu->GetScreen(SCREEN_MAIN_MENU)) mainMenu->Show(false);
                if (GameScreen* target = menu->GetScreen(m_nTo)) target->Show(true);
            }
            break;
        default:
            break;
    }
    // Pages shown at full black went on top of the order; the fade stays
    // above them, so nothing under it takes a click while it runs.
    if (m_bShown) {
        UIManager* manager = UIManager::Instance();
        manager->RemoveFromZOrder(m_lpPage);
        manager->AddToZOrder(m_lpPage);
    }
}
