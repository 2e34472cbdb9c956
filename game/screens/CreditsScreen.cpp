// CreditsScreen: the page, the lines from the texts, and the way back.
#include "game/screens/CreditsScreen.h"

#include <memory>

#include "engine/ui/UICredits.h"
#include "engine/ui/UIHotSpot.h"
#include "engine/ui/UIPage.h"
#include "game/screens/GameMenu.h"

// Fills a roll of credits once, from consecutive texts, and sets its scroll position back each
// time the screen is shown. A hot spot over the whole page sends clicks and keys to one handler,
// which asks GameMenu for the main menu.
CreditsScreen::CreditsScreen() { m_bKeepImages = false; }

void CreditsScreen::Create() {
    CreatePage(u"main", -1, 0, 0, 0);
    m_lpPage->SetBackground(LoadImage(u"Resource\\UI\\black.pic"), false);
    m_lpPage->SetSize(1024, 768);
    m_lpBack = AddHotSpot(u"back", 0, 0, 1024, 768, -1);
    m_lpBack->SetEventHandler(EVENT_CLICK, &CreditsScreen::OnBack, 0);
    m_lpBack->SetEventHandler(EVENT_CHAR, &CreditsScreen::OnBack, 0);
    auto credits = std::make_unique<UICredits>(u"credit");
    credits->SetPosition(0, 0);
    credits->SetSize(1024, 768);
    credits->SetFont(0);
    m_lpCredits = m_lpPage->AddControl(std::move(credits));
    FillLines();
    RestartRoll();
}

void CreditsScreen::Show(bool show) {
    GameScreen::Show(show);
    if (show) RestartRoll();
}

// Reads the roll's bottom edge, so Create sets the size first: with a bottom of 768 the roll
// starts at 768 + 25 = 793.
void CreditsScreen::RestartRoll() { m_lpCredits->m_nScrollPos = m_lpCredits->m_Rect.bottom + UICredits::kStartBelow; }

void CreditsScreen::FillLines() {
    for (int i = 0; i < UICredits::kLineCount; ++i) {
        const char16_t* text = FindText(kFirstLineText + i);
        // The null test must come first, as text[0] would read through it.
        if (!text || text[0] == u'@') break;
        m_lpCredits->SetLine(text, i);
    }
}

void CreditsScreen::OnBack(const char16_t* /*name*/, UIEventArgs* /*args*/) {
    GameMenu::Instance()->GoToScreen(SCREEN_MAIN_MENU, SCREEN_CREDITS);
}
