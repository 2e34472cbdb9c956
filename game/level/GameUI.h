// GameUI: the level controller, the one object that runs a shop day. It reads
// the level file, makes the shop and sets its spawn rules, books the level's
// gifts into the current profile, shows the level's notes and tutorial, then
// once a frame drives the day clock, decides at the end of the day whether
// the level is passed or failed, shows the end-of-level banner and hands over
// to the result page. It turns the player's clicks in the shop into actions of
// the player's character, pauses, resumes and restarts the level, scores it,
// and reads the typed codes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/Timer.h"
#include "game/level/LevelRequest.h"
#include "game/level/TutorialScript.h"
#include "game/level/TypedCodeBuffer.h"
#include "game/shop/ShopHost.h"

class BrevanaShop;
class GameObject;
class Player;
class PlayerProfile;

/// One fairy note of a level: its text's string id and its picture (-1: none).
struct FairyNote {
    std::int32_t m_nStringId = 0;
    std::int32_t m_nImage = -1;
};

class GameUI : public Singleton<GameUI>, public ShopHost {
public:
    /// The level states.
    static constexpr std::int32_t kStatePlaying = 2;
    static constexpr std::int32_t kStatePassed = 3;
    static constexpr std::int32_t kStatePassedBanner = 4;
    static constexpr std::int32_t kStatePassedResult = 5;
    static constexpr std::int32_t kStateFailed = 7;
    static constexpr std::int32_t kStateFailedBanner = 8;
    static constexpr std::int32_t kStateFailedResult = 9;
    /// The number of levels; level numbers run 0 to kLevelCount - 1.
    static constexpr std::int32_t kLevelCount = 45;
    /// The banner text's capacity (characters, with the terminating NUL).
    static constexpr std::size_t kBannerLength = 512;

    /// Registers the singleton (and the shop host); empty banner, flags
    /// clear, day timer 1000 ms, rewards 250 and 150, maximum bonus items 5,
    /// no shop, player or hovered object.
    GameUI();
    /// Clears the level, frees its lists and clears the singleton.
    ~GameUI();
    GameUI(const GameUI&) = delete;
    GameUI& operator=(const GameUI&) = delete;

    /// Loads and begins the level of request (see the source for the steps).
    /// A missing or damaged level file throws an Exception.
    void LoadLevel(const LevelRequest& request);
    /// Edit mode, the upgrade-mode overlay or the HUD, state 2, the notes.
    void BeginLevel();
    /// The per-frame step while the application plays a level.
    void Update();
    /// Layer 0: the shop, particles, cursor 0 and the banner; layer 1: the
    /// tutorial's panels.
    void Draw(int layer);
    /// Mouse codes: 0-2 down, 3-5 up (left, right, middle), 6-8 double
    /// clicks, 9 and 10 the wheel. Only 3 and 4 act.
    void OnMouse(int code);
    /// A key pressed in a level (typed codes).
    void OnChar(std::uintptr_t key);
    /// The global game pause, the paused flag and the shop's pause.
    void SetPaused(bool paused);
    /// Reloads the level through the application's StartGame.
    void RestartLevel();
    /// Passed: state 3, the tutorial closed, the layout stored (not saved).
    void EndLevel();
    /// Failed: state 7, the tutorial closed.
    void AbortLevel();
    /// Empties the level: codes, banner, flags, shop, player, hovered
    /// object, notes.
    void ClearLevel();
    /// Releases the shop's pictures.
    void ReleaseShopImages();
    /// Ends upgrade mode: the day begins with the HUD.
    void LeaveEditMode();
    /// Starts the banner with text (cut to 511 characters), held holdMs.
    void ShowMessage(std::u16string_view text, std::int32_t holdMs);

    /// Adds a payment to the day's earnings and refreshes the HUD.
    void AddMoney(std::int32_t amount) override;
    /// Fills the six result figures.
    void ComputeScore();
    /// The result page's OK: a passed level raises the profile's level,
    /// books the reward, adds the high score and saves; an unconfirmed or
    /// failed level's gifts are dropped by re-reading the profile file.
    void ConfirmLevelEnd(bool won);
    /// Closes a running tutorial (false when none runs).
    bool CloseTutorial();

    // ---- ShopHost ----
    bool IsTutorialRunning() const override { return m_bTutorialRunning; }
    bool IsUpgradeMode() const override { return m_bUpgradeMode; }
    void PostTutorialEvent(std::int32_t id, float x, float y, std::int32_t value, GameObject* sender) override;
    std::int32_t GetBonusKinds() const override { return m_nBonusKinds; }
    std::int32_t GetMaxBonusItems() const override { return m_nMaxBonusItems; }
    std::int32_t GetBonusItemsCollected() const override { return m_nBonusItemsCollected; }
    void AddBonusItemCollected() override { ++m_nBonusItemsCollected; }
    void AddCustomerEntered() override { ++m_nCustomersEntered; }
    void AddItemsSold(std::int32_t count) override { m_nItemsSold += count; }
    void AddCustomerServed() override { ++m_nCustomersServed; }

    /// The hovered object is forgotten when its object goes (the shop calls
    /// this before deleting or replacing an object).
    void ForgetObject(const GameObject* object) override;

    /// The level number held to 0 .. 44 (a damaged profile may hold others).
    static std::int32_t ClampLevel(std::int32_t level);

    // ---- read by the screens and the shop ----
    std::int32_t GetState() const { return m_nState; }
    bool IsPaused() const { return m_bPaused; }
    bool IsMiniGameAllowed() const { return m_bMiniGameAllowed; }
    bool IsDayOver() const { return m_bDayOver; }
    std::int32_t GetLevel() const { return m_Request.m_nLevel; }
    const LevelRequest& GetRequest() const { return m_Request; }
    std::int32_t GetEarnings() const { return m_nEarnings; }
    std::int32_t GetGoal() const { return m_nGoal; }
    std::int32_t GetSecondTarget() const { return m_nSecondTarget; }
    std::int32_t GetSeconds() const { return m_nSeconds; }
    std::int32_t GetDayLength() const { return m_nDayLength; }
    GameObject* GetHovered() const { return m_lpHovered; }
    BrevanaShop* GetShop() const { return m_lpBrevanaShop.get(); }
    Player* GetPlayer() const { return m_lpPlayer; }
    const std::vector<FairyNote>& GetFairyNotes() const { return m_FairyNotes; }
    const char16_t* GetBannerText() const { return m_szBanner; }
    TutorialScript& GetTutorial() { return m_Tutorial; }

    // The level figures (set to 0 by LoadLevel).
    std::int32_t m_nItemsSold = 0;         ///< garments carried out by paying customers
    std::int32_t m_nCustomersEntered = 0;
    std::int32_t m_nCustomersServed = 0;
    std::int32_t m_nResultEarnings = 0;
    std::int32_t m_nBaseScore = 0;
    std::int32_t m_nBonusScore = 0;
    std::int32_t m_nNewMoney = 0;          ///< the profile's money once the result is confirmed
    std::int32_t m_nResultGoal = 0;
    std::int32_t m_nTotalScore = 0;

    std::int32_t m_nPassReward = 250;
    std::int32_t m_nBonusReward = 150;

protected:
    // The level's own state; protected so that tests can stand a level in
    // any state without playing up to it.

    /// LoadLevel's reading of the level file, steps 2 to 17; throws on a
    /// refused level (LoadLevel then clears what was made).
    void ReadLevel(const LevelRequest& request);
    /// The end of the banner: the score, the result page (passed or failed).
    void ShowResult(bool won);
    /// The banner's per-frame step.
    void UpdateBanner();
    /// The banner's drawing in the big font.
    void DrawBanner();
    /// Step 7 of Update: the one-second day tick and the end-of-day rule.
    void TickDay();
    /// Step 8 of Update: the hovered fixture in upgrade mode.
    void UpdateHover();

    LevelRequest m_Request;
    TypedCodeBuffer m_TypedCodes;
    TutorialScript m_Tutorial;
    bool m_bTutorialRunning = false;
    std::int32_t m_nState = kStatePlaying;

    char16_t m_szBanner[kBannerLength] = {};
    std::int32_t m_nBannerShown = 0;
    float m_fBannerGrowth = 0.0f;
    std::int32_t m_nBannerAlpha = 0;
    std::int32_t m_nBannerState = 0;
    CTimer m_BannerTimer;
    std::int32_t m_nBannerHold = 0;
    bool m_bBannerFinished = false;

    bool m_bPaused = false;
    std::unique_ptr<BrevanaShop> m_lpBrevanaShop;
    Player* m_lpPlayer = nullptr;

    CGameTimer m_DayTimer;
    std::int32_t m_nSeconds = 0;
    std::int32_t m_nDayLength = 0;
    std::int32_t m_nEarnings = 0;
    std::int32_t m_nGoal = 0;
    std::int32_t m_nSecondTarget = 0;

    bool m_bDayOver = false;
    bool m_bUpgradeMode = false;
    bool m_bMiniGameAllowed = false;
    bool m_bLevelFlag = false;                ///< token 12: stored, not used
    char16_t m_szLevelText[kBannerLength] = {};  ///< token 16: stored, not used
    GameObject* m_lpHovered = nullptr;

    std::int32_t m_nMaxBonusItems = 5;
    std::int32_t m_nBonusItemsCollected = 0;
    std::int32_t m_nBonusKinds = 2;
    std::vector<FairyNote> m_FairyNotes;
    /// Whether the gifts booked at LoadLevel still wait for the result's
    /// confirmation (a level left without it re-reads the profile file).
    bool m_bGiftsPending = false;
};
