// LevelResultScreen: the result page's layout, its figures, the slide up and
// the way on once the result is confirmed.
#include "game/screens/LevelResultScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/StringTable.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UITextButton.h"
#include "game/level/GameUI.h"
#include "game/level/PlayerProfiles.h"
#include "game/screens/GameMenu.h"
#include "game/screens/MiniGameScreen.h"
#include "game/screens/TransitionScreen.h"
#include "platform/system/Format.h"

namespace {

// The y the page is moved to when shown: just below the screen.
constexpr int kBelowScreen = 768;
// The colour of the last row, the profile's new money.
constexpr std::uint32_t kMoneyColor = 0xFFA9FF55u;

std::u16string Decimal(long long value) { return platform::Format(u"%d", value); }

// The number comes in as long long, so both 32-bit figures and the widened ones that Refresh works
// out go through one helper without narrowing. The language file supplies the words around it.
std::u16string FormatText(std::int32_t id, long long value) {
    return platform::Format(GetStringTable()->GetString(id), value);
}

}  // namespace

LevelResultScreen::LevelResultScreen() = default;

void LevelResultScreen::Create() {
    CreatePage(u"sld", -1, 0, 0, 0);
    // The size has to be set before the page is centred. The top that results is kept in m_nRestY
    // straight away, because Show later overwrites the page's own position and Update needs the
    // resting place as its goal.
    m_lpPage->SetSize(500, 580);
    CentrePage(m_lpPage);
    m_nRestY = m_lpPage->m_Rect.top;
    AddFrame(u"bk", LoadImage(u"Resource\\UI\\PageBk2.pic"), 0, 0, 0, 0, 55, 125, true);
    const StringTable* strings = GetStringTable();
    // The click handler is static, so the screen travels as an integer in the event's context and
    // OnOk casts it back. The screen must therefore live as long as the button.
    const auto self = reinterpret_cast<std::uintptr_t>(this);

    m_nFont = 1;
    // Both captions stand on the same spot; SetResult shows one and hides the other.
    m_lpPassedCaption = AddLabel(u"cap", 155, 135, 200, strings->GetString(101), false);
    m_lpFailedCaption = AddLabel(u"cap", 155, 135, 200, strings->GetString(102), false);

    m_nFont = 0;
    m_lpOk = AddTextButton(u"but", LoadImage(u"Resource\\UI\\button.pic"), strings->GetString(100), 160, 490, 1, -1);
    m_lpOk->SetEventHandler(EVENT_CLICK, &LevelResultScreen::OnOk, self);
    m_lpOk->m_nDefaultKey = UIControl::kDefaultKeyEnter;

    // Rows 0-3 are every level's, 4-6 the scores of a passed level, 7 the
    // money; a little space parts the groups.
    int y = 180;
    // The tops come out at 180, 215, 250 and 285, then 330, 365 and 400, and last 445: each row
    // adds 35, and 10 more follow rows 3 and 6. The captions are the consecutive texts 103 to 110,
    // so their order in the language file must match the order of the values in Refresh.
    for (int i = 0; i < 8; ++i) {
        m_lpRowCaption[i] = AddLabel(u"cap", 30, y, 200, strings->GetString(103 + i), false);
        m_lpRowValue[i] = AddLabel(u"info", 390, y, 200, u"", false);
        y += 35;
        if (i == 3 || i == 6) y += 10;
    }
    // The failure lines take the area that rows 4 to 7 use on a passed level. They may overlap
    // because SetResult shows only one of the two groups at a time.
    m_lpGoalCaption = AddLabel(u"cap", 30, 320, 200, strings->GetString(121), false);
    m_lpGoalValue = AddLabel(u"info", 370, 320, 200, u"", false);
    m_lpFailureText = AddLabel(u"cap", 30, 370, 420, strings->GetString(122), true);
    m_lpRowCaption[7]->SetTextColor(kMoneyColor);
    m_lpRowValue[7]->SetTextColor(kMoneyColor);

    m_lpStar = AddPicture(u"star", LoadImage(u"Resource\\ExpertStar.pic"), 430, 40);
    m_lpStarText = AddLabel(u"lbl", 460, 100, 200, strings->GetString(123), false);
}

// Call SetResult first: the Refresh made here reads m_bPassed to decide on the star. The page
// starts at y 768, and Update then brings it up frame by frame.
void LevelResultScreen::Show(bool show) {
    GameScreen::Show(show);
    if (!show) return;
    m_lpPage->SetPosition(m_lpPage->m_Rect.left, kBelowScreen);
    Refresh();
}

// Sets the flag and switches the two layouts, but leaves the star alone, since that also depends
// on the bonus and is settled in Refresh. Rows 0 to 3 are not touched and show for either result.
void LevelResultScreen::SetResult(bool won) {
    m_bPassed = won;
    for (int i = 4; i < 8; ++i) {
        m_lpRowCaption[i]->SetVisible(won);
        m_lpRowValue[i]->SetVisible(won);
    }
    m_lpPassedCaption->SetVisible(won);
    for (UILabel* failed : {m_lpGoalCaption, m_lpGoalValue, m_lpFailureText, m_lpFailedCaption})
        failed->SetVisible(!won);
}

void LevelResultScreen::Refresh() {
    const GameUI* level = GameUI::Instance();
    // A day ended before any customer came in (a typed code) served nobody
    // out of nobody: 0 per cent.
    const long long served =
        level->m_nCustomersEntered > 0
            ? static_cast<long long>(level->m_nCustomersServed) * 100 / level->m_nCustomersEntered
            : 0;
    // Widened before they are added for row 6, so the sum of two large 32-bit scores cannot
    // overflow.
    const long long base = level->m_nBaseScore;
    const long long bonus = level->m_nBonusScore;
    // The index here is the row index of Create. The percentage in row 2 is cut, not rounded: 7
    // served of 9 entered gives 700 / 9 = 77.
    const std::u16string values[8] = {
        Decimal(level->m_nItemsSold),
        Decimal(level->m_nCustomersEntered),
        FormatText(125, served),
        FormatText(124, level->m_nResultEarnings),
        Decimal(base),
        Decimal(bonus),
        Decimal(base + bonus),
        FormatText(124, level->m_nNewMoney),
    };
    for (int i = 0; i < 8; ++i) m_lpRowValue[i]->SetText(values[i].c_str());
    m_lpGoalValue->SetText(FormatText(124, level->m_nResultGoal).c_str());
    // The star and its text need both a passed level and a bonus above 0.
    const bool star = m_bPassed && level->m_nBonusScore > 0;
    m_lpStar->SetVisible(star);
    m_lpStarText->SetVisible(star);
}

// Works from the page's current top alone, so there is no separate flag for a running slide: once
// the top reaches m_nRestY, the first test ends each later call.
void LevelResultScreen::Update() {
    const int top = m_lpPage->m_Rect.top;
    if (top <= m_nRestY) return;
    // 10 pixels a frame at 60 frames per second, 1 to 30 whatever the frame time.
    const int step = ClampFrameStep(10);
    // The larger value wins, so the last step cannot overshoot: 4 pixels short of the rest with a
    // step of 10, the page stops exactly at m_nRestY.
    m_lpPage->SetPosition(m_lpPage->m_Rect.left, std::max(m_nRestY, top - step));
}

void LevelResultScreen::OnOk(const char16_t* /*name*/, UIEventArgs* args) {
    auto* self = reinterpret_cast<LevelResultScreen*>(args->context);
    GameUI* level = GameUI::Instance();
    GameMenu* menu = GameMenu::Instance();
    // Read before ConfirmLevelEnd, so the choice of the next screen rests on the level just
    // played, whatever confirming does to the controller.
    const std::int32_t finished = level->GetLevel();
    self->Show(false);
    level->ConfirmLevelEnd(self->m_bPassed);

    int target = SCREEN_MISSION_MAP;
    // Levels count from 0, so the last one is kLevelCount - 1. This test comes first and therefore
    // wins over the mini-game.
    if (finished + 1 >= GameUI::kLevelCount) {
        target = SCREEN_MAIN_MENU;
    } else if (level->IsMiniGameAllowed() && self->m_bPassed) {
        target = SCREEN_MINI_GAME;
        PlayerProfiles* profiles = PlayerProfiles::Instance();
        const PlayerProfile* profile = profiles->GetProfile(profiles->m_nCurrentProfile);
        // A board index of 3 gives "Template\Othello3.tpl". The board has to be loaded here,
        // because MiniGameScreen::Show only refreshes the item counters and does not load one.
        const std::u16string board = platform::Format(u"Template\\Othello%d.tpl", profile->m_nBoardIndex);
        static_cast<MiniGameScreen*>(menu->GetScreen(SCREEN_MINI_GAME))->LoadBoard(board);
    }
    static_cast<TransitionScreen*>(menu->GetScreen(SCREEN_TRANSITION))->ReturnToMenu(target);
}
