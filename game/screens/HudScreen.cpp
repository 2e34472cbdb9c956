// HudScreen: the strip over the shop, its clock and labels, and the pause
// control with the choices of the pause dialog.
#include "game/screens/HudScreen.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/core/StringTable.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/ImgInfo.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "game/level/GameUI.h"
#include "game/screens/GameMenu.h"
#include "game/screens/PauseScreen.h"
#include "game/screens/TransitionScreen.h"
#include "game/screens/UIClock.h"
#include "platform/system/Format.h"

namespace {

constexpr std::uint32_t kHoverColor = 0xFFF994D8u;

// Text id of the language file filled with one number.
std::u16string FormatText(std::int32_t id, std::int32_t value) {
    return platform::Format(GetStringTable()->GetString(id), value);
}

}  // namespace

HudScreen::HudScreen() {
    m_nFont = 1;
    m_nHoverColor = kHoverColor;
}

void HudScreen::Create() {
    CreatePage(u"gpage", LoadImage(u"Resource\\GameBk1.pic"), 0, 0, 0);

    auto clock = std::make_unique<UIClock>(u"sb");
    clock->SetImage(LoadImage(u"Resource\\TimerHand.pic"));
    clock->m_nDial = LoadImage(u"Resource\\ClockBk.pic");
    const ImgInfo* dial = CSingleton::GetRenderer()->PeekImage(clock->m_nDial);
    BV_ASSERT(dial != nullptr, "lpImgInfo != NULL");
    clock->SetSize(dial->nWidth, dial->nHeight);
    clock->SetPosition(11, 5);
    clock->m_nRange = 100;
    clock->m_nTarget = 0;
    clock->m_nShown = 0;
    clock->m_nSpeed = 1;
    m_lpClock = m_lpPage->AddControl(std::move(clock));

    m_nFont = 1;
    m_lpEarnings = AddLabel(u"money", 180, 10, 200, u"", false);
    m_lpSecondTarget = AddLabel(u"money", 820, 7, 200, u"", false);
    m_lpGoal = AddLabel(u"money", 650, 7, 200, u"", false);

    m_nHoverColor = kHoverColor;
    m_lpPause = AddLabel(u"but", 400, 5, 200, GetStringTable()->GetString(75), false);
    m_lpPause->SetHoverColor(true, m_nHoverColor);
    m_lpPause->SetEventHandler(EVENT_CLICK, &HudScreen::OnPause, 0);
    m_lpPause->m_nDefaultKey = UIControl::kDefaultKeyEscape;
}

void HudScreen::Refresh() {
    const GameUI* level = GameUI::Instance();
    m_lpEarnings->SetText(FormatText(128, level->GetEarnings()).c_str());
    m_lpGoal->SetText(FormatText(129, level->GetGoal()).c_str());
    m_lpSecondTarget->SetText(FormatText(130, level->GetSecondTarget()).c_str());
}

void HudScreen::SetBackground(int image) { m_lpPage->SetBackground(image, false); }

void HudScreen::SetClockMax(std::int32_t seconds) {
    m_lpClock->m_nRange = seconds;
    m_lpClock->m_nTarget = 0;
    m_lpClock->m_nShown = 0;
}

void HudScreen::SetClockValue(std::int32_t seconds) {
    // A day without length holds the value at 0 (never a bound below 0);
    // twice a long day's length is worked out without overflow.
    const std::int64_t most = std::max<std::int64_t>(0, 2 * static_cast<std::int64_t>(m_lpClock->m_nRange));
    const auto value = static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, 0, most));
    m_lpClock->m_nTarget = value;
    m_lpClock->m_nShown = value;
}

void HudScreen::OnPause(const char16_t* /*name*/, UIEventArgs* /*args*/) {
    GameUI* level = GameUI::Instance();
    if (level->GetState() != GameUI::kStatePlaying) return;
    // During a tutorial the pause control closes the tutorial.
    if (level->IsTutorialRunning()) {
        level->CloseTutorial();
        return;
    }
    PauseScreen::PauseLevel();
}
