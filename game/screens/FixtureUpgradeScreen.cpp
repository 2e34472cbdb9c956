// FixtureUpgradeScreen: the dialog's layout, showing one upgrade, paging and
// buying.
#include "game/screens/FixtureUpgradeScreen.h"

#include <string>

#include "engine/core/StringTable.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITextButton.h"
#include "game/level/GameUI.h"
#include "game/level/PlayerProfile.h"
#include "game/level/PlayerProfiles.h"
#include "game/screens/GameMenu.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/GameObject.h"
#include "game/shop/InteractiveObject.h"
#include "game/shop/ShopSound.h"
#include "platform/system/Format.h"
#include "platform/system/Text.h"

namespace {

constexpr std::int32_t kButtonText = 17;
constexpr std::int32_t kBuyText = 139;
constexpr std::int32_t kCaptionText = 142;
constexpr std::int32_t kPriceText = 144;
// Where the upgrade's picture is centred, in page pixels.
constexpr int kPictureCentreX = 250;
constexpr int kPictureCentreY = 180;

PlayerProfile* CurrentProfile() {
    PlayerProfiles* profiles = PlayerProfiles::Instance();
    return profiles->GetProfile(profiles->m_nCurrentProfile);
}

/// Moves label so that it is centred across the page's width, its y kept.
void CentreAcross(UILabel* label, const UIPage* page) {
    const int pageWidth = page->m_Rect.right - page->m_Rect.left;
    label->SetPosition((pageWidth - label->GetWidth()) / 2, label->m_Rect.top);
}

void OnNextClick(const char16_t* /*name*/, UIEventArgs* args) {
    reinterpret_cast<FixtureUpgradeScreen*>(args->context)->OnNext();
}

void OnPreviousClick(const char16_t* /*name*/, UIEventArgs* args) {
    reinterpret_cast<FixtureUpgradeScreen*>(args->context)->OnPrevious();
}

void OnConfirmClick(const char16_t* /*name*/, UIEventArgs* args) {
    reinterpret_cast<FixtureUpgradeScreen*>(args->context)->OnConfirm();
}

void OnCancelClick(const char16_t* /*name*/, UIEventArgs* /*args*/) { UIManager::Instance()->EndModal(-1); }

}  // namespace

FixtureUpgradeScreen::FixtureUpgradeScreen() = default;

void FixtureUpgradeScreen::Create() {
    CreatePage(u"sld", LoadImage(u"Resource\\NotePadBk.pic"), 0, 0, 0);
    m_lpPage->SetSize(500, 450);
    CentrePage(m_lpPage);
    const StringTable* strings = GetStringTable();
    const auto self = reinterpret_cast<std::uintptr_t>(this);

    const int button = LoadImage(u"Resource\\UI\\button.pic");
    m_lpCancel = AddTextButton(u"but", button, strings->GetString(kButtonText), 300, 380, 0, -1);
    m_lpCancel->SetEventHandler(EVENT_CLICK, &OnCancelClick, self);
    m_lpCancel->m_nDefaultKey = UIControl::kDefaultKeyEscape;
    m_lpBuy = AddTextButton(u"but", button, strings->GetString(kButtonText), 50, 380, 0, -1);
    m_lpBuy->SetEventHandler(EVENT_CLICK, &OnConfirmClick, self);
    m_lpBuy->m_nDefaultKey = UIControl::kDefaultKeyEnter;

    m_nFont = 0;
    m_lpCaption = AddLabel(u"lbl", 0, 30, 200, u"Captions", false);
    m_lpPrice = AddLabel(u"lbl", 0, 70, 200, u"Prices", false);
    m_lpDescription = AddLabel(u"lbl", 50, 280, 400, u"Description", true);

    m_lpPicture = AddSprite(u"anim", 100, 110, nullptr, nullptr);

    m_lpPrevious = AddButton(u"prev", LoadImage(u"Resource\\UI\\LeftArrow.pic"), 60, 150, -1, -1);
    m_lpPrevious->SetEventHandler(EVENT_CLICK, &OnPreviousClick, self);
    m_lpNext = AddButton(u"prev", LoadImage(u"Resource\\UI\\RightArrow.pic"), 390, 150, -1, -1);
    m_lpNext->SetEventHandler(EVENT_CLICK, &OnNextClick, self);
}

void FixtureUpgradeScreen::Open(GameObject* fixture) {
    InteractiveObject* interactive = InteractiveObject::FromObject(fixture);
    // A fixture marked upgradable whose template names no upgrade has
    // nothing to page through or buy.
    if (!interactive || !interactive->m_bUpgradable || interactive->m_Upgrades.empty()) return;
    m_lpFixture = interactive;
    Refresh();
    UIManager::Instance()->DoModal(m_lpPage);
    // Once closed the dialog keeps no fixture: a purchase may have deleted it.
    m_lpFixture = nullptr;
}

GameObject* FixtureUpgradeScreen::ShownUpgrade() const {
    if (!m_lpFixture || m_lpFixture->m_Upgrades.empty()) return nullptr;
    const auto count = static_cast<std::int32_t>(m_lpFixture->m_Upgrades.size());
    if (m_lpFixture->m_nUpgradeChoice < 0 || m_lpFixture->m_nUpgradeChoice >= count) m_lpFixture->m_nUpgradeChoice = 0;
    return m_lpFixture->m_Upgrades[static_cast<std::size_t>(m_lpFixture->m_nUpgradeChoice)].get();
}

void FixtureUpgradeScreen::Refresh() {
    GameObject* upgrade = ShownUpgrade();
    if (!upgrade) return;
    // A prototype of a plain class carries no texts or cost.
    const InteractiveObject* offer = InteractiveObject::FromObject(upgrade);
    const std::u16string name = offer ? offer->m_szName : std::u16string();
    const std::u16string description = offer ? offer->m_szDescription : std::u16string();
    const std::int32_t cost = offer ? offer->m_nCost : 0;
    const StringTable* strings = GetStringTable();

    m_lpBuy->SetText(strings->GetString(kBuyText));
    m_lpPrevious->SetVisible(true);
    m_lpNext->SetVisible(true);
    const std::u16string caption = platform::Format(strings->GetString(kCaptionText), name);
    const std::u16string price = platform::Format(strings->GetString(kPriceText), cost);
    const PlayerProfile* profile = CurrentProfile();
    m_lpBuy->SetEnabled(profile && profile->m_nMoney >= cost);

    m_lpPicture->LoadSprite(upgrade->m_szSprite);
    m_lpPicture->SetPosition(
        kPictureCentreX - m_lpPicture->GetWidth() / 2,
        static_cast<int>(static_cast<float>(kPictureCentreY - m_lpPicture->GetHeight() / 2) +
                         upgrade->m_fDrawOffsetY * 0.5f));

    m_lpDescription->SetText(description.c_str());
    m_lpCaption->SetText(caption.c_str());
    CentreAcross(m_lpCaption, m_lpPage);
    m_lpPrice->SetText(price.c_str());
    CentreAcross(m_lpPrice, m_lpPage);

    const bool several = m_lpFixture->m_Upgrades.size() > 1;
    m_lpPrevious->SetVisible(several);
    m_lpNext->SetVisible(several);
}

void FixtureUpgradeScreen::OnNext() {
    if (!ShownUpgrade()) return;
    const auto count = static_cast<std::int32_t>(m_lpFixture->m_Upgrades.size());
    m_lpFixture->m_nUpgradeChoice = m_lpFixture->m_nUpgradeChoice + 1 >= count ? 0 : m_lpFixture->m_nUpgradeChoice + 1;
    Refresh();
}

void FixtureUpgradeScreen::OnPrevious() {
    if (!ShownUpgrade()) return;
    const auto count = static_cast<std::int32_t>(m_lpFixture->m_Upgrades.size());
    m_lpFixture->m_nUpgradeChoice = m_lpFixture->m_nUpgradeChoice <= 0 ? count - 1 : m_lpFixture->m_nUpgradeChoice - 1;
    Refresh();
}

void FixtureUpgradeScreen::OnConfirm() {
    GameObject* upgrade = ShownUpgrade();
    BrevanaShop* shop = GameUI::Exists() ? GameUI::Instance()->GetShop() : nullptr;
    PlayerProfile* profile = CurrentProfile();
    if (!upgrade || !shop || !profile) return;
    const InteractiveObject* offer = InteractiveObject::FromObject(upgrade);
    // Only what the player can pay for is bought, whatever reaches the button.
    if (profile->m_nMoney < (offer ? offer->m_nCost : 0)) return;

    // The prototype belongs to the old fixture and goes with it: its template
    // is copied before the old fixture is replaced.
    const std::u16string path(upgrade->m_szTemplate, platform::StrLen(upgrade->m_szTemplate));
    GameObject* bought = shop->CreateFromTemplate(path, false);
    bought->m_fX = m_lpFixture->m_fX;
    bought->m_fY = m_lpFixture->m_fY;
    bought->m_nFacing = m_lpFixture->m_nFacing;
    // The old fixture is deleted here (a placeholder stays, hidden below):
    // the level forgets it as its hovered object and the player's queue
    // lets it go, and this dialog does not touch it again.
    shop->ReplaceObjectAt(bought);
    m_lpFixture = nullptr;

    const InteractiveObject* placed = InteractiveObject::FromObject(bought);
    profile->m_nMoney -= placed ? placed->m_nCost : 0;

    shop->SetEditMode(true);
    if (GameMenu::Exists()) {
        if (GameScreen* overlay = GameMenu::Instance()->GetScreen(SCREEN_UPGRADE_MODE)) overlay->Refresh();
    }
    UIManager::Instance()->EndModal(0);
    PlayShopSound(kSoundCashier);
}
