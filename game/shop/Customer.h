// A customer of the shop: browses, thinks of garments (shown in a think
// balloon), waits for them with falling patience, tries them on, likes or
// dislikes them, queues at the cash desk, pays and walks out.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "engine/core/Timer.h"
#include "game/shop/Person.h"

class FittingRoom;

class Customer : public Person {
public:
    /// The states of the customer's day in the shop.
    enum State : std::int32_t {
        kEntering = 0,        ///< waits for a browsing spot, invisible
        kWalkToBrowse = 1,    ///< walks to the browsing spot
        kBrowsing = 2,        ///< browses until the browse timer
        kWaitGarments = 3,    ///< waits for the garments it thought of
        kFindWaitSpot = 4,    ///< looks for a spot to wait for a room
        kWalkToWait = 5,      ///< walks to that spot
        kWaitRoom = 6,        ///< waits for a free fitting room
        kWalkToRoom = 7,      ///< walks to the room's use point
        kEnterRoom = 8,       ///< steps into the room
        kTryingOn = 9,        ///< in the room, invisible
        kDeciding = 10,       ///< out of the room, about to decide
        kLiked = 11,          ///< shows its liking
        kDisliked = 12,       ///< waits for the player to take the garments back
        kUnused = 13,         ///< does nothing
        kFindDeskSpot = 14,   ///< looks for a spot in the desk queue
        kWalkToDesk = 15,     ///< walks to that spot
        kWaitDesk = 16,       ///< waits for the desk to be manned, then pays
        kLeaving = 17,        ///< walks to the exit
    };
    /// Balloon modes.
    static constexpr std::int32_t kBalloonHidden = 0;
    static constexpr std::int32_t kBalloonGrowing = 1;
    static constexpr std::int32_t kBalloonShown = 2;
    static constexpr std::int32_t kBalloonShrinking = 3;
    /// Most garments the think balloon has pictures for.
    static constexpr std::int32_t kMaxWanted = 3;
    /// Percent chance of a bonus item when garments are handed over.
    static constexpr std::int32_t kBonusChance = 65;

    /// Speed 2.2, capacity 4, invisible, not pickable, state 0, browse timer 1000 ms.
    Customer();
    ~Customer() override;

    /// The person's fields, then wanted counts, like chance, browse and
    /// patience times, hearts, voice, preferred templates and wanted kinds.
    /// Counts outside 0 <= minimum <= maximum <= 3, hearts below 1 and
    /// template paths that are not content paths are refused.
    void Load(TemplateReader& reader) override;
    /// The interactive update, the state step, the patience tick, the balloon.
    void Update() override;
    /// The person, then the row of hearts.
    void Draw() override;
    /// The think balloon with its garments.
    void DrawOverlay() override;
    /// Takes back disliked garments (state 12) or receives the player's garments.
    void OnPlayerArrive(Player* player) override;
    /// Takes item when it matches a wanted garment and the hands have room.
    bool ReceiveItem(ClothItem* item) override;

    /// Books the payment for the carried garments, starts the player's
    /// cashier animation and returns the payment.
    std::int32_t Pay();
    /// Patience on or off; the patience timer restarts.
    void RunPatience(bool on);
    /// True when a room is held, or the shop's first free room could be reserved.
    bool ReserveFittingRoom();
    /// Draws the wanted garments from the catalog by kind.
    void ChooseWantedItems(bool excludeTried);
    /// One of the four greeting sounds of the customer's voice.
    void PlayVoice();
    /// Starts growing the think balloon.
    void OpenThinkBalloon();
    /// Remembers the templates of the carried garments as tried.
    void RememberTriedItems();
    /// Lays out and draws the garments shown in the balloon centred on c.
    void DrawWantedItems(const platform::GfxVector2& c);
    /// Drops a bonus item onto a free floor spot, if the level allows one.
    void SpawnBonusItem();

    std::int32_t m_nState = kEntering;
    std::vector<std::int32_t> m_WantedKinds;
    std::vector<std::u16string> m_PreferredTemplates;
    std::vector<std::u16string> m_TriedTemplates;
    /// Catalog garments still wanted; not owned.
    std::list<ClothItem*> m_WantedItems;
    std::int32_t m_nMinWanted = 0;
    std::int32_t m_nMaxWanted = 0;
    std::int32_t m_nLikeChance = 0;
    std::int32_t m_nFittings = 0;
    CGameTimer m_BrowseTimer;
    CGameTimer m_StateTimer;
    CGameTimer m_PatienceTimer;
    bool m_bPatienceRunning = false;
    std::int32_t m_nHearts = 0;
    std::int32_t m_nMaxHearts = 1;
    FittingRoom* m_lpReservedRoom = nullptr;
    bool m_bMaleVoice = false;
    bool m_bShowDisliked = false;
    /// Set when the customer found nothing to want: it leaves without paying
    /// and is not counted as served.
    bool m_bLeavingUnserved = false;
    platform::GfxVector2 m_BalloonOffset{-10.0f, 20.0f};
    float m_fBalloonScale[3] = {0.0f, 0.0f, 0.0f};
    std::int32_t m_nBalloonPart = 0;
    std::int32_t m_nBalloonMode = kBalloonHidden;
    std::int32_t m_nBalloonSmallImage = -1;
    std::int32_t m_nBalloonImage[kMaxWanted + 1] = {-1, -1, -1, -1};
    std::int32_t m_nWrongClothImage = -1;
    std::int32_t m_nFullHeartImage = -1;
    std::int32_t m_nEmptyHeartImage = -1;

private:
    /// One frame of the current state.
    void UpdateState();
    /// The patience tick after the state step.
    void UpdatePatience();
    /// The balloon's growing and shrinking.
    void UpdateBalloon();
    /// Frees spot and room and walks out, unpaid and not served.
    void LeaveUnserved();
};
