// StandInScreen: the place-holding page and its way back to the menu.
#include "game/screens/StandInScreen.h"

#include "engine/ui/UIHotSpot.h"
#include "engine/ui/UIPage.h"
#include "game/screens/GameMenu.h"

StandInScreen::StandInScreen(int number) : m_nNumber(number) {}

void StandInScreen::Create() {
    CreatePage(u"standin", -1, 0, 0, 0);
    m_lpPage->SetBackground(LoadImage(u"Resource\\UI\\black.pic"), false);
    m_lpPage->SetSize(1024, 768);
    UIHotSpot* back = AddHotSpot(u"back", 0, 0, 1024, 768, -1);
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    back->SetEventHandler(EVENT_CLICK, &StandInScreen::OnLeave, self);
    back->SetEventHandler(EVENT_CHAR, &StandInScreen::OnLeave, self);
}

void StandInScreen::OnLeave(const char16_t* /*name*/, UIEventArgs* args) {
    const auto* screen = reinterpret_cast<const StandInScreen*>(args->context);
    // The menu's own place holder has nowhere to lead.
    if (screen->m_nNumber == SCREEN_MAIN_MENU) return;
    GameMenu::Instance()->GoToScreen(SCREEN_MAIN_MENU, screen->m_nNumber);
}
