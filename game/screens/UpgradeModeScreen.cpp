// UpgradeModeScreen: the overlay's layout, its texts, the white fade into the
// shop day and the pause control.
#include "game/screens/UpgradeModeScreen.h"

#include <string>

#include "engine/core/StringTable.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UITextButton.h"
#include "game/level/GameUI.h"
#include "game/level/PlayerProfile.h"
#include "game/level/PlayerProfiles.h"
#include "game/screens/GameMenu.h"
#include "game/screens/PauseScreen.h"
#include "game/screens/TransitionScreen.h"
#include "game/shop/InteractiveObject.h"
#include "platform/system/Format.h"

namespace {

// The texts: nothing hovered yet, a fixture by name, an empty fixture
// place, the player's money, and the two buttons.
constexpr std::int32_t kNoFixtureText = 136;
constexpr std::int32_t kFixtureText = 137;
constexpr std::int32_t kEmptyPlaceText = 138;
constexpr std::int32_t kMoneyText = 145;
constexpr std::int32_t kFinishText = 146;
constexpr std::int32_t kPauseText = 75;
// The cover's transparency when it lets the shop show through fully.
constexpr std::int32_t kClear = 255;

}  // namespace

UpgradeModeScreen::UpgradeModeScreen() = default;

// Must run before Show, Refresh and Update, which use the controls made here without testing them.
// The handlers are static, so the screen's own address goes along as their context, and OnFinish
// casts it back.
void UpgradeModeScreen::Create() {
    CreatePage(u"upgrade", -1, 0, 0, 0);
    m_lpPage->SetSize(1024, 768);
    const StringTable* strings = GetStringTable();
    const auto self = reinterpret_cast<std::uintptr_t>(this);

    AddPicture(u"pic", LoadImage(u"Resource\\UpgradeMenu.pic"), 0, 698);

    const int button = LoadImage(u"Resource\\UI\\button.pic");
    m_lpFinish = AddTextButton(u"cmd", button, strings->GetString(kFinishText), 850, 720, 0, -1);
    m_lpFinish->SetEventHandler(EVENT_CLICK, &UpgradeModeScreen::OnFinish, self);
    m_lpFinish->m_nDefaultKey = UIControl::kDefaultKeyEnter;

    m_lpPause = AddTextButton(u"but", button, strings->GetString(kPauseText), 35, 720, 0, -1);
    m_lpPause->SetEventHandler(EVENT_CLICK, &UpgradeModeScreen::OnPause, self);
    m_lpPause->m_nDefaultKey = UIControl::kDefaultKeyEscape;

    // m_nFont is switched around the labels: 0 for the fixture text, 1 for the money, then back to
    // 0.
    m_nFont = 0;
    m_lpFixtureText = AddLabel(u"lbl", 300, 670, 100, u"", false);
    m_nFont = 1;
    m_lpMoney = AddLabel(u"lbl", 360, 725, 100, u"", false);
    m_nFont = 0;

    m_lpCover = AddPicture(u"cover", LoadImage(u"Resource\\UI\\white.pic"), 0, 0);
    m_lpCover->SetSize(1024, 768);
    m_lpCover->SetVisible(false);
}

// Showing resets the fade, so an overlay used before starts afresh. Hiding changes no fade state,
// which lets Update hide the screen at the end and stay in kFadeDone.
void UpgradeModeScreen::Show(bool show) {
    GameScreen::Show(show);
    if (!show) return;
    m_nFadeState = kFadeIdle;
    m_lpCover->SetVisible(false);
    m_lpFinish->SetVisible(true);
    Refresh();
}

void UpgradeModeScreen::Refresh() {
    const StringTable* strings = GetStringTable();
    // Without a level there is nothing to ask for a hovered object, and the text falls back to
    // kNoFixtureText.
    const InteractiveObject* hovered =
        GameUI::Exists() ? InteractiveObject::FromObject(GameUI::Instance()->GetHovered()) : nullptr;
    std::u16string text;
    if (!hovered) {
        text = strings->GetString(kNoFixtureText);
    } else if (hovered->m_bPlaceholder) {
        text = strings->GetString(kEmptyPlaceText);
    } else {
        text = platform::Format(strings->GetString(kFixtureText), hovered->m_szName);
    }
    m_lpFixtureText->SetText(text.c_str());

    PlayerProfiles* profiles = PlayerProfiles::Instance();
    const PlayerProfile* profile = profiles->GetProfile(profiles->m_nCurrentProfile);
    // With no current profile the label shows 0.
    const std::int32_t money = profile ? profile->m_nMoney : 0;
    m_lpMoney->SetText(platform::Format(strings->GetString(kMoneyText), money).c_str());
}

// With a step of 20 the cover goes from 255 to 15 in twelve updates and is held at 0 by the
// thirteenth. One update then ends the edit mode, and thirteen more bring the cover back to 255.
void UpgradeModeScreen::Update() {
    // 20 transparency steps a frame at 60 frames per second, 1 to 60 whatever the frame time.
    const std::int32_t step = ClampFrameStep(20);
    switch (m_nFadeState) {
        case kFadeCovering:
            m_lpCover->m_nTransparency -= step;
            if (m_lpCover->m_nTransparency <= 0) {
                m_lpCover->m_nTransparency = 0;
                m_nFadeState = kFadeSwitching;
            }
            break;
        // This has an update of its own, so the full white can be drawn before the shop changes
        // beneath it.
        case kFadeSwitching:
            // The screen is white: the day begins under the cover.
            GameUI::Instance()->LeaveEditMode();
            m_nFadeState = kFadeUncovering;
            break;
        case kFadeUncovering:
            m_lpCover->m_nTransparency += step;
            if (m_lpCover->m_nTransparency >= kClear) {
                m_lpCover->m_nTransparency = kClear;
                // Set before the screen is hidden, so a later update finds nothing left to do.
                m_nFadeState = kFadeDone;
                Show(false);
            }
            break;
        default:
            break;
    }
}

// Only starts the fade; Update carries it on. The cover becomes visible at full transparency, so
// the first frame shows no jump, and the transparency is set here because Show resets only the
// visibility.
void UpgradeModeScreen::OnFinish(const char16_t* /*name*/, UIEventArgs* args) {
    auto* self = reinterpret_cast<UpgradeModeScreen*>(args->context);
    self->m_nFadeState = kFadeCovering;
    self->m_lpCover->SetVisible(true);
    self->m_lpCover->m_nTransparency = kClear;
    // Hidden until the overlay is shown again, so Finish cannot run twice.
    self->m_lpFinish->SetVisible(false);
}

void UpgradeModeScreen::OnPause(const char16_t* /*name*/, UIEventArgs* /*args*/) {
    GameUI* level = GameUI::Instance();
    // A click in another level state is ignored, so the pause dialog opens only over a level in
    // play.
    if (level->GetState() != GameUI::kStatePlaying) return;
    PauseScreen::PauseLevel();
}
