// The level controller: loading a level file, the per-frame day, the
// end-of-level banner, the shop's clicks, pause and restart, scoring, the
// result's confirmation and the typed codes.
#include "game/level/GameUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/CSingleton.h"
#include "engine/core/ContentPath.h"
#include "engine/core/Exception.h"
#include "engine/core/GameApp.h"
#include "engine/core/Input.h"
#include "engine/core/StringTable.h"
#include "engine/core/Tokenizer.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/particles/ParticleManager.h"
#include "engine/ui/UIManager.h"
#include "game/level/InputFilter.h"
#include "game/level/MessageQueue.h"
#include "game/level/PlayerProfile.h"
#include "game/level/PlayerProfiles.h"
#include "game/screens/GameMenu.h"
#include "game/screens/FairyNoteScreen.h"
#include "game/screens/FixtureUpgradeScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/HudScreen.h"
#include "game/screens/LevelResultScreen.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/GameObject.h"
#include "game/shop/InteractiveObject.h"
#include "game/shop/Player.h"
#include "game/shop/TemplateReader.h"
#include "platform/system/Format.h"
#include "platform/system/Text.h"

namespace {

/// The day timer's interval.
constexpr std::uint32_t kDayTickMs = 1000;
/// The texts of the two end-of-level banners and how long they stay.
constexpr std::int32_t kPassedText = 72;
constexpr std::int32_t kFailedText = 73;
constexpr std::int32_t kBannerHoldMs = 2000;
/// Board counts that decide the bonus kinds and end the mini-game.
constexpr std::int32_t kBoardsForFourKinds = 5;
constexpr std::int32_t kBoardsForSixKinds = 21;
constexpr std::int32_t kBoardsWithoutMiniGame = 37;
/// Money the money code adds to the profile, and earnings the earnings code adds.
constexpr std::int32_t kProfileMoneyCode = 1000;
constexpr std::int32_t kEarningsCode = 300;

/// A screen of the container as its class; null when there is no container,
/// no such screen, or the screen is of another class (a stand-in).
template <class T>
T* MenuScreen(int index) {
    if (!GameMenu::Exists()) return nullptr;
    return dynamic_cast<T*>(GameMenu::Instance()->GetScreen(index));
}

void ShowScreen(int index, bool show) {
    if (GameScreen* screen = MenuScreen<GameScreen>(index)) screen->Show(show);
}

void RefreshScreen(int index) {
    if (GameScreen* screen = MenuScreen<GameScreen>(index)) screen->Refresh();
}

PlayerProfile* CurrentProfile() {
    PlayerProfiles* profiles = PlayerProfiles::Instance();
    return profiles->GetProfile(profiles->m_nCurrentProfile);
}

bool ModalPageUp() { return UIManager::Exists() && UIManager::Instance()->GetModalPage() != nullptr; }

/// A name read from a level file or a profile must stay inside the content;
/// any other is refused as a file that cannot be opened would be.
void RequireContentPath(std::u16string_view name, std::u16string_view file) {
    if (IsContentPath(name)) return;
    const std::u16string named(name);
    const std::u16string from(file);
    CWStringHolder* parameters =
        FormatString(new CWStringHolder, u"Name: \"%s\" in \"%s\"", named.c_str(), from.c_str());
    throw new Exception(u"Not a content path", u"GameUI", parameters, __LINE__, BV_WFILE);
}

/// A stored fixture's place must lie where a template could have placed it
/// (the shop's objects are drawn at whole pixels of their places).
void RequireOnScreen(const ProfileShopItem& item, std::u16string_view file) {
    const auto inRange = [](float v) {
        return std::isfinite(v) && v >= -TemplateReader::kNumberLimit && v <= TemplateReader::kNumberLimit;
    };
    if (inRange(item.m_fX) && inRange(item.m_fY)) return;
    const std::u16string from(file);
    CWStringHolder* parameters = FormatString(new CWStringHolder, u"In \"%s\"", from.c_str());
    throw new Exception(u"A stored fixture's place lies outside -100000 to 100000", u"GameUI", parameters, __LINE__,
                        BV_WFILE);
}

/// The tutorial's click restriction lifted: the filter off, no rectangle left.
void LiftInputFilter() {
    if (!InputFilter::Exists()) return;
    InputFilter::Instance()->SetEnabled(false);
    InputFilter::Instance()->ClearRects();
}

/// The int32 result of a wider computation, wrapped as the 32-bit figures wrap.
std::int32_t ToInt32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

}  // namespace

GameUI::GameUI() : m_BannerTimer(0), m_DayTimer(kDayTickMs) {
    m_szBanner[0] = 0;
    ShopHost::Register(this);
}

GameUI::~GameUI() {
    // Leaving the program drops unconfirmed gifts by not saving them; the
    // profile file is not read again here.
    m_bGiftsPending = false;
    ClearLevel();
    m_FairyNotes.shrink_to_fit();
    if (ShopHost::Get() == this) ShopHost::Register(nullptr);
}

std::int32_t GameUI::ClampLevel(std::int32_t level) {
    return std::clamp(level, std::int32_t{0}, kLevelCount - 1);
}

void GameUI::LoadLevel(const LevelRequest& request) {
    const LevelRequest wanted = request;
    // The profile file is read again below, which drops any gifts booked in
    // memory by a level that was never confirmed.
    m_bGiftsPending = false;
    ClearLevel();
    try {
        ReadLevel(wanted);
    } catch (Exception*) {
        // A refused level leaves no half-made shop and no gifts booked.
        m_bGiftsPending = false;
        ClearLevel();
        PlayerProfiles::Instance()->Load();
        throw;
    }
    BeginLevel();
}

void GameUI::ReadLevel(const LevelRequest& request) {
    PlayerProfiles::Instance()->Load();
    PlayerProfile* profile = CurrentProfile();
    const bool gameCompleted = profile->m_nGameCompleted > 0;

    m_Request = request;
    m_Request.m_nLevel = ClampLevel(request.m_nLevel);
    const std::u16string levelFile = platform::Format(u"Level\\level%d.lvl", m_Request.m_nLevel);
    CTokenizer tokens;
    TemplateReader::CheckFileSize(levelFile);
    tokens.LoadFile(levelFile.c_str());

    m_nItemsSold = m_nCustomersEntered = m_nCustomersServed = 0;
    m_nResultEarnings = m_nBaseScore = m_nBonusScore = m_nNewMoney = m_nResultGoal = m_nTotalScore = 0;

    m_lpBrevanaShop = std::make_unique<BrevanaShop>();
    BV_ASSERT(m_lpBrevanaShop != nullptr, "m_lpBrevanaShop != NULL");
    const std::u16string layout = tokens.NextString();
    RequireContentPath(layout, levelFile);
    m_lpBrevanaShop->LoadLevel(layout);

    const int intervalUpper = tokens.NextInt();
    const int intervalLower = tokens.NextInt();
    const int maxCustomers = tokens.NextInt();
    const int minCustomers = tokens.NextInt();
    m_lpBrevanaShop->SetSpawnParams(intervalUpper, intervalLower, maxCustomers, minCustomers);

    m_lpPlayer = dynamic_cast<Player*>(m_lpBrevanaShop->FindByType(GameObject::kTypePlayer));
    BV_ASSERT(m_lpPlayer != nullptr, "m_lpPlayer != NULL");

    m_nEarnings = 0;
    m_nGoal = tokens.NextInt();
    m_nSecondTarget = tokens.NextInt();
    m_nSeconds = 0;
    m_nDayLength = tokens.NextInt();
    if (HudScreen* hud = MenuScreen<HudScreen>(SCREEN_HUD)) hud->SetClockMax(m_nDayLength);
    m_DayTimer.SetInterval(kDayTickMs);

    m_nMaxBonusItems = tokens.NextInt();
    tokens.NextInt();  // the bonus kinds come from the boards won
    if (profile->m_nBoardIndex < kBoardsForFourKinds) {
        m_nBonusKinds = 2;
    } else if (profile->m_nBoardIndex < kBoardsForSixKinds) {
        m_nBonusKinds = 4;
    } else {
        m_nBonusKinds = 6;
    }
    m_nBonusItemsCollected = 0;

    m_bUpgradeMode = tokens.NextInt() != 0;
    m_bLevelFlag = tokens.NextInt() != 0;

    const std::int32_t gift = tokens.NextInt();
    if (tokens.NextInt() != 0) {
        profile->ClearShopItems();
        profile->m_nMoney = 0;
        profile->m_nExtra = 0;
    }
    // The profile's figures wrap as the 32-bit figures do, whatever a
    // damaged profile or level holds.
    profile->m_nMoney = ToInt32(std::int64_t{profile->m_nMoney} + gift);
    m_bGiftsPending = true;

    m_bMiniGameAllowed = tokens.NextInt() != 0;
    platform::CopyTruncated(m_szLevelText, kBannerLength, tokens.NextString());
    // A negative count comes only from a damaged profile: no mini-game then.
    if (profile->m_nBoardIndex >= kBoardsWithoutMiniGame || profile->m_nBoardIndex < 0) m_bMiniGameAllowed = false;

    for (std::int32_t& count : profile->m_nItemCount) count = ToInt32(std::int64_t{count} + tokens.NextInt());

    for (const ProfileShopItem& item : profile->m_ShopItems) {
        const std::u16string path(item.m_szTemplate, platform::StrLen(item.m_szTemplate));
        RequireContentPath(path, u"profile.dat");
        RequireOnScreen(item, u"profile.dat");
        GameObject* object = m_lpBrevanaShop->CreateFromTemplate(path, false);
        object->m_fX = item.m_fX;
        object->m_fY = item.m_fY;
        object->m_nFacing = item.m_nFacing;
        if (object->m_nType >= 10) m_lpBrevanaShop->ReplaceObjectAt(object);
    }

    CRenderer* renderer = CSingleton::GetRenderer();
    const std::u16string background = tokens.NextString();
    RequireContentPath(background, levelFile);
    const int backgroundImage = renderer->LoadImage(background, true);
    if (HudScreen* hud = MenuScreen<HudScreen>(SCREEN_HUD)) hud->SetBackground(backgroundImage);

    // The count is not trusted for allocation: each note is read before it is kept.
    const int noteCount = tokens.NextInt();
    for (int i = 0; i < noteCount; ++i) {
        FairyNote note;
        note.m_nStringId = tokens.NextInt();
        const std::u16string picture = tokens.NextString();
        if (!picture.empty()) {
            RequireContentPath(picture, levelFile);
            note.m_nImage = renderer->LoadImage(picture, true);
        }
        m_FairyNotes.push_back(note);
    }

    m_bTutorialRunning = false;
    if (tokens.GetTokensLeft() > 0) {
        const std::u16string tutorial = tokens.NextString();
        if (!tutorial.empty() && !gameCompleted) {
            RequireContentPath(tutorial, levelFile);
            m_Tutorial.Load(tutorial);
            m_bTutorialRunning = true;
        }
    }
}

void GameUI::BeginLevel() {
    if (m_lpBrevanaShop) m_lpBrevanaShop->SetEditMode(m_bUpgradeMode);
    if (m_bUpgradeMode) {
        ShowScreen(SCREEN_UPGRADE_MODE, true);
        RefreshScreen(SCREEN_UPGRADE_MODE);
    } else {
        ShowScreen(SCREEN_HUD, true);
        if (m_lpBrevanaShop) m_lpBrevanaShop->RebuildCatalog();
    }
    // The renderer's view centre stays in the middle of the virtual screen,
    // where its start-up put it and nothing moves it.
    RefreshScreen(SCREEN_HUD);
    m_nState = kStatePlaying;

    if (!m_FairyNotes.empty()) {
        SetPaused(true);
        for (const FairyNote& note : m_FairyNotes) {
            if (FairyNoteScreen* screen = MenuScreen<FairyNoteScreen>(SCREEN_FAIRY_NOTE)) {
                screen->SetMessage(note.m_nStringId, note.m_nImage);
                screen->Show(true);
            }
        }
        SetPaused(false);
    }
}

void GameUI::Update() {
    if (m_bPaused) return;

    switch (m_nState) {
        case kStatePassed:
            ShowMessage(GetStringTable()->GetString(kPassedText), kBannerHoldMs);
            m_nState = kStatePassedBanner;
            break;
        case kStatePassedBanner:
            if (m_bBannerFinished) ShowResult(true);
            break;
        case kStateFailed:
            ShowMessage(GetStringTable()->GetString(kFailedText), kBannerHoldMs);
            m_nState = kStateFailedBanner;
            break;
        case kStateFailedBanner:
            if (m_bBannerFinished) ShowResult(false);
            break;
        default:
            break;
    }

    if (m_szBanner[0] != 0) UpdateBanner();

    m_Tutorial.Update();
    if (m_bTutorialRunning && m_Tutorial.HasEnded()) {
        m_bTutorialRunning = false;
        // The last page's rectangles would go on swallowing clicks on the
        // result page and in the menus.
        LiftInputFilter();
    }

    if (m_lpBrevanaShop) m_lpBrevanaShop->Update();
    if (!m_bUpgradeMode) TickDay();
    // Only now: the shop's and the day's timers of this frame count nothing
    // for a pause that has just ended.
    SetGameTimeSkip(false);

    UpdateHover();
}

void GameUI::ShowResult(bool won) {
    ComputeScore();
    m_nState = won ? kStatePassedResult : kStateFailedResult;
    ShowScreen(SCREEN_HUD, false);
    if (LevelResultScreen* result = MenuScreen<LevelResultScreen>(SCREEN_LEVEL_RESULT)) result->SetResult(won);
    ShowScreen(SCREEN_LEVEL_RESULT, true);
}

void GameUI::UpdateBanner() {
    const std::int32_t length = static_cast<std::int32_t>(platform::StrLen(m_szBanner));
    switch (m_nBannerState) {
        case 1:
            m_fBannerGrowth += ScaleByFrameTime(0.1f);
            if (m_fBannerGrowth >= 1.0f) {
                ++m_nBannerShown;
                // A blank does not grow: it is shown with the character before it.
                if (m_nBannerShown < length && m_szBanner[m_nBannerShown] == u' ') ++m_nBannerShown;
                if (m_nBannerShown >= length) {
                    m_nBannerShown = length;
                    m_nBannerState = 2;
                } else {
                    m_fBannerGrowth = 0.0f;
                }
            }
            break;
        case 2:
            m_BannerTimer.SetInterval(static_cast<std::uint32_t>(std::max(m_nBannerHold, 0)));
            m_nBannerState = 0;
            break;
        case 0:
            if (m_BannerTimer.Tick()) m_nBannerState = 3;
            break;
        case 3:
            m_nBannerAlpha -= ClampFrameStep(15);
            if (m_nBannerAlpha <= 0) {
                m_nBannerAlpha = 0;
                m_nBannerState = 4;
            }
            break;
        case 4:
            m_szBanner[0] = 0;
            m_bBannerFinished = true;
            break;
        default:
            break;
    }
}

void GameUI::TickDay() {
    if (!m_DayTimer.Tick()) return;
    if (!m_bDayOver) {
        ++m_nSeconds;
        if (HudScreen* hud = MenuScreen<HudScreen>(SCREEN_HUD)) hud->SetClockValue(m_nSeconds);
        if (m_nSeconds >= m_nDayLength) {
            m_bDayOver = true;
            if (m_lpBrevanaShop) m_lpBrevanaShop->EnableSpawning(false);
        }
    }
    if (m_bDayOver && (!m_lpBrevanaShop || m_lpBrevanaShop->CountByType(GameObject::kTypeCustomer) <= 0)) {
        if (m_nEarnings >= m_nGoal) {
            EndLevel();
        } else {
            AbortLevel();
        }
    }
}

void GameUI::UpdateHover() {
    if (ModalPageUp() || !m_bUpgradeMode || !m_lpBrevanaShop) return;
    InteractiveObject* under = m_lpBrevanaShop->PickHover(GetCursorGamePos());
    if (InteractiveObject* previous = InteractiveObject::FromObject(m_lpHovered)) previous->SetHovered(false);
    m_lpHovered = under;
    if (under) {
        under->SetHovered(true);
        RefreshScreen(SCREEN_UPGRADE_MODE);
    }
}

void GameUI::Draw(int layer) {
    if (layer == 0) {
        if (m_lpBrevanaShop) {
            m_lpBrevanaShop->DrawLayer(0);
            m_lpBrevanaShop->DrawLayerOverlay(0);
        }
        if (ParticleManager::Exists()) ParticleManager::Instance()->Render(0);
        if (CRenderer* renderer = CSingleton::GetRenderer()) renderer->SetCursor(0);
        if (m_szBanner[0] != 0) DrawBanner();
    } else if (layer == 1) {
        if (m_bTutorialRunning) m_Tutorial.DrawPanels();
    }
}

void GameUI::DrawBanner() {
    CRenderer* renderer = CSingleton::GetRenderer();
    CFont* font = renderer ? renderer->GetFont(1) : nullptr;
    if (!font) return;
    const std::uint32_t colour = (static_cast<std::uint32_t>(m_nBannerAlpha) << 24) | 0xFFFFFFu;
    const TextSize whole = font->MeasureText(nullptr, m_szBanner, 1.0f);
    const platform::GfxVector2 origin{static_cast<float>((1024 - whole.cx) / 2),
                                      static_cast<float>((768 - whole.cy) / 2)};
    const std::u16string text(m_szBanner, platform::StrLen(m_szBanner));
    const std::size_t shown = std::min(text.size(), static_cast<std::size_t>(std::max(m_nBannerShown, 0)));
    TextSize shownSize;
    if (shown > 0) font->DrawText(text.substr(0, shown).c_str(), origin, colour, 1.0f, false, &shownSize);
    if (shown < text.size()) {
        const std::u16string next = text.substr(shown, 1);
        const TextSize cell = font->MeasureText(nullptr, next.c_str(), 1.0f);
        const float growth = std::clamp(m_fBannerGrowth, 0.0f, 1.0f);
        const platform::GfxVector2 at{
            origin.x + static_cast<float>(shownSize.cx) + (cell.cx - cell.cx * growth) / 2.0f,
            origin.y + (cell.cy - cell.cy * growth) / 2.0f};
        font->DrawText(next.c_str(), at, colour, growth, false, nullptr);
    }
}

void GameUI::OnMouse(int code) {
    if (ModalPageUp() || m_nState != kStatePlaying || !m_lpBrevanaShop) return;
    const platform::Point cursor = GetCursorGamePos();
    if (code == 3) {
        if (m_bUpgradeMode) {
            InteractiveObject* fixture = m_lpBrevanaShop->PickHover(cursor);
            if (fixture && fixture->m_bUpgradable) {
                if (auto* dialog = MenuScreen<FixtureUpgradeScreen>(SCREEN_FIXTURE_UPGRADE)) dialog->Open(fixture);
            }
        } else if (InteractiveObject* target = m_lpBrevanaShop->PickAt(cursor, -1)) {
            if (target->m_nType >= 10 && m_lpPlayer) m_lpPlayer->QueueAction(target);
        }
    } else if (code == 4) {
        if (m_lpPlayer) m_lpPlayer->CancelCurrentAction();
    }
}

void GameUI::OnChar(std::uintptr_t key) {
    if (m_nState != kStatePlaying) return;
    m_TypedCodes.Push(key <= 0x7FFFFFFFu ? static_cast<std::int32_t>(key) : -1);
    if (m_TypedCodes.EndsWith("vuq") && m_nState == kStatePlaying) EndLevel();
    if (m_TypedCodes.EndsWith("zanth") && m_nState == kStatePlaying) AbortLevel();
    if (m_TypedCodes.EndsWith("vornaquelle")) {
        CurrentProfile()->m_nMoney += kProfileMoneyCode;
        RefreshScreen(SCREEN_HUD);
    }
    if (m_TypedCodes.EndsWith("kyp")) AddMoney(kEarningsCode);
}

void GameUI::SetPaused(bool paused) {
    SetGamePaused(paused);
    m_bPaused = paused;
    if (m_lpBrevanaShop) m_lpBrevanaShop->SetPaused(paused);
}

void GameUI::RestartLevel() {
    m_Request.m_bRestart = 1;
    LevelRequest request = m_Request;
    CGameApp::Instance()->StartGame(&request);
}

void GameUI::EndLevel() {
    if (m_nState != kStatePlaying) return;
    m_nState = kStatePassed;
    CloseTutorial();
    // Stored in memory only: the result's confirmation saves it with the reward.
    if (m_lpBrevanaShop) m_lpBrevanaShop->StoreLayout();
}

void GameUI::AbortLevel() {
    if (m_nState != kStatePlaying) return;
    m_nState = kStateFailed;
    CloseTutorial();
}

void GameUI::ClearLevel() {
    m_TypedCodes.Clear();
    m_szBanner[0] = 0;
    m_bDayOver = false;
    // A tutorial dropped here must not leave its click restriction behind,
    // nor go on turning pages (and pausing) in the next level.
    m_bTutorialRunning = false;
    m_Tutorial.SetEnded(true);
    LiftInputFilter();
    m_lpBrevanaShop.reset();
    m_lpHovered = nullptr;
    m_lpPlayer = nullptr;
    m_FairyNotes.clear();
    // A level left without confirming its result: its gifts were booked in
    // memory only, and reading the file again drops them.
    if (m_bGiftsPending) {
        m_bGiftsPending = false;
        if (PlayerProfiles::Exists()) PlayerProfiles::Instance()->Load();
    }
}

void GameUI::ReleaseShopImages() {
    if (m_lpBrevanaShop) m_lpBrevanaShop->ReleaseImages();
}

void GameUI::LeaveEditMode() {
    m_bUpgradeMode = false;
    if (m_lpBrevanaShop) m_lpBrevanaShop->SetEditMode(false);
    ShowScreen(SCREEN_HUD, true);
    if (m_lpBrevanaShop) m_lpBrevanaShop->RebuildCatalog();
}

void GameUI::ShowMessage(std::u16string_view text, std::int32_t holdMs) {
    platform::CopyTruncated(m_szBanner, kBannerLength, text);
    m_nBannerShown = 0;
    m_fBannerGrowth = 0.0f;
    m_nBannerAlpha = 255;
    m_nBannerHold = holdMs;
    // An empty text has nothing to type, hold or fade: it is finished at once.
    m_bBannerFinished = m_szBanner[0] == 0;
    m_nBannerState = m_bBannerFinished ? 4 : 1;
}

void GameUI::AddMoney(std::int32_t amount) {
    m_nEarnings = ToInt32(std::int64_t{m_nEarnings} + amount);
    RefreshScreen(SCREEN_HUD);
}

void GameUI::ComputeScore() {
    const std::int64_t earnings = m_nEarnings;
    const std::int64_t target = m_nSecondTarget;
    // No customer entered (a level ended by a code before the first came):
    // nobody was served, so the share is 0.
    const std::int64_t share =
        m_nCustomersEntered != 0 ? std::int64_t{m_nCustomersServed} * 100 / m_nCustomersEntered : 0;
    m_nResultEarnings = m_nEarnings;
    m_nBaseScore = ToInt32((share + earnings / 20) * 100);
    m_nBonusScore = earnings < target ? 0 : ToInt32(((earnings - target) / 10 + target / 10) * 100);
    m_nResultGoal = m_nGoal;
    std::int64_t money = std::int64_t{CurrentProfile()->m_nMoney} + m_nPassReward;
    if (m_nBonusScore > 0) money += m_nBonusReward;
    m_nNewMoney = ToInt32(money);
    m_nTotalScore = ToInt32(std::int64_t{m_nBonusScore} + m_nBaseScore);
}

void GameUI::ConfirmLevelEnd(bool won) {
    PlayerProfiles* profiles = PlayerProfiles::Instance();
    m_bGiftsPending = false;
    if (!won) {
        // A failed level keeps nothing: not its gifts, not its layout.
        profiles->Load();
        return;
    }
    PlayerProfile* profile = CurrentProfile();
    profile->m_nLevel += 1;
    profile->m_nMoney = m_nNewMoney;
    profiles->AddHighScore(m_nTotalScore);
    profiles->Save();
}

bool GameUI::CloseTutorial() {
    if (!m_bTutorialRunning) return false;
    m_bTutorialRunning = false;
    m_Tutorial.SetEnded(true);
    LiftInputFilter();
    if (m_bPaused) SetPaused(false);
    return true;
}

void GameUI::PostTutorialEvent(std::int32_t id, float x, float y, std::int32_t value, GameObject* sender) {
    if (!m_bTutorialRunning || !CMessageQueue::Exists()) return;
    QueuedMessage message;
    message.m_fX = x;
    message.m_fY = y;
    message.m_nValue = value;
    message.m_lpSender = sender;
    CMessageQueue::Instance()->Post(id, &message);
}

void GameUI::ForgetObject(const GameObject* object) {
    if (!object) return;
    if (object == m_lpHovered) m_lpHovered = nullptr;
    if (object == m_lpPlayer) m_lpPlayer = nullptr;
}
