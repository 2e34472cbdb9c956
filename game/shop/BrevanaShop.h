// The shop of a level: the layout it is read from, customer spawning, the
// waiting spots, fitting rooms, the garment catalog, edit mode, the profile's
// shop layout, and the path finder over the shop floor.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/Timer.h"
#include "engine/pathfind/PathFindEngine.h"
#include "game/shop/ObjectManager.h"
#include "game/shop/PlaceholderSlot.h"
#include "game/shop/ShopSpot.h"
#include "platform/gfx/Types.h"

class BonusItem;
class ClothItem;
class MoneyPopup;

/// One shop at a time, reached through Singleton<BrevanaShop>::Instance.
/// Made by the level controller: construction, LoadLevel, SetSpawnParams.
class BrevanaShop : public ObjectManager, public Singleton<BrevanaShop> {
public:
    /// The spot lists.
    static constexpr int kSpotListCount = 4;
    static constexpr int kSpotBrowse = 0;    ///< where an arriving customer stands to choose
    static constexpr int kSpotWaitRoom = 1;  ///< where a customer waits for a fitting room
    static constexpr int kSpotDesk = 2;      ///< the queue before the cash desk
    static constexpr int kSpotBonus = 3;     ///< where bonus items appear
    /// The player's template, loaded for every level.
    static constexpr const char16_t* kPlayerTemplate = u"Template\\player.obj";
    /// The path finder's grid: cells of 8 pixels, 128 by 128 (1024 by 1024 pixels).
    static constexpr float kCellSize = 8.0f;
    static constexpr int kGridSize = 128;

    /// Registers the shop (a second live shop throws); empty lists, spawning
    /// disabled, obstacle map not built.
    BrevanaShop();
    /// Frees the templates, deletes the catalog (last first), the slots and
    /// the path finder; then every listed object goes, the last first.
    ~BrevanaShop() override;

    /// Reads the shop layout: background, player, entry and exit, the four
    /// spot lists, customer templates, placeholders and placed objects. A
    /// refused layout (broken, a count beyond its tokens, a path outside the
    /// content, a plain placeholder, no cash desk) throws an Exception naming
    /// the file and leaves the shop as empty as before.
    void LoadLevel(std::u16string_view layoutPath);
    /// Stores the level's spawn rules (file order: interval upper bound,
    /// lower bound, maximum and minimum customers), the 1000 ms spawn timer,
    /// tick counter 0 and a new threshold RandomInt(lower, upper).
    void SetSpawnParams(int intervalUpper, int intervalLower, int maxCustomers, int minCustomers);
    /// Spawning on or off; the spawn timer restarts.
    void EnableSpawning(bool enabled);
    /// The objects' update, one path request, the spawn tick and the spawn rule.
    void Update() override;
    /// Layer 0 starts with the background; then the layer's objects.
    void DrawLayer(int layer) override;

    /// While spawning is enabled and the layout names customer templates: a
    /// customer of a random template at the entry point, on the list; null otherwise.
    GameObject* SpawnCustomer();
    /// Listed customers (type 12).
    int CountCustomers() const;
    /// Takes a random free spot of the list for object and writes its place;
    /// false with none free. A null object only tests (the spot stays free,
    /// the random draw is made all the same).
    bool ReserveSpot(int list, GameObject* object, float* x, float* y);
    /// Frees the first spot object holds (lists 0 to 3 in order); false when it holds none.
    bool ReleaseSpot(GameObject* object);
    /// The first listed fitting room that is no placeholder and not reserved, or null.
    GameObject* FindFreeFittingRoom() const;
    /// Marks the listed objects' footprints in the path finder's grid, the
    /// first time only (the walking code calls it before every request).
    void BuildObstacleMap();
    /// A route request from from to to over free cells, queued at the back
    /// (the obstacle map is built first); the shop's update solves one
    /// request per frame. The caller owns the request.
    std::unique_ptr<AStar::PathRequest> RequestPath(const platform::GfxVector2& from, const platform::GfxVector2& to);

    /// Adds the garment of the first stock place of every listed rack that
    /// is no placeholder and has stock. It only adds.
    void RebuildCatalog();
    /// Adds an off-list garment of the template unless the catalog holds one
    /// of that path (letter case ignored).
    void AddCatalogItem(std::u16string_view path);
    /// A catalog garment of the kind for a customer: with a 65 in 100 draw
    /// the first preferred one, else a random one; excluded paths never.
    /// Null when the kind has none.
    ClothItem* ChooseCatalogItem(std::span<const std::u16string> preferred,
                                 std::span<const std::u16string> excluded, std::int32_t kind);

    /// Edit mode on or off: spawning the opposite, placeholders shown where
    /// their place is empty (on) or hidden (off), every interactive object's
    /// edit flag, hover and highlight reset.
    void SetEditMode(bool on);
    /// The first other listed object of the slot object's type within 0.1 of
    /// its position, or null.
    GameObject* FindFixtureAtSlot(const PlaceholderSlot& slot) const;
    /// Deletes the first other listed interactive object, no placeholder,
    /// within 0.1 of object's position (types not compared): it leaves the
    /// player's queue and frees its spots first.
    void ReplaceObjectAt(GameObject* object);
    /// The current profile's shop items become the listed objects with
    /// no-layout clear, in list order. The caller saves the profile.
    void StoreLayout() const;

    /// A money pop-up ("Template\money.obj", placed by its template) on the
    /// list, showing amount and tip.
    MoneyPopup* CreateMoneyPopup(std::int32_t amount, std::int32_t tip);
    /// A customer's bonus drop from from: nothing when the level's bonus
    /// items are used up or list 3 has no free spot; else an item of a random
    /// kind 1 .. kinds - 1 flies to a random free spot of list 3, with the
    /// "sound\swap_correct.wav" effect.
    BonusItem* SpawnBonusItem(const platform::GfxVector2& from);

    /// Read access.
    const platform::GfxVector2& GetEntryPoint() const { return m_Entry; }
    const platform::GfxVector2& GetExitPoint() const { return m_Exit; }
    const std::vector<ShopSpot>& GetSpots(int list) const { return m_Spots[list]; }
    const std::vector<std::unique_ptr<ClothItem>>& GetCatalog() const { return m_Catalog; }
    const std::vector<PlaceholderSlot>& GetPlaceholders() const { return m_Placeholders; }
    const std::vector<std::u16string>& GetCustomerTemplates() const { return m_CustomerTemplates; }
    AStar::PathFindEngine& GetPathFinder() { return *m_lpPathFinder; }
    int GetBackground() const { return m_nBackground; }
    bool IsSpawningEnabled() const { return m_bSpawning; }
    bool IsObstacleMapBuilt() const { return m_bObstacleMapBuilt; }
    int GetSpawnTicks() const { return m_nSpawnTicks; }
    int GetSpawnThreshold() const { return m_nSpawnThreshold; }

private:
    /// LoadLevel's reading, undone by LoadLevel when it throws.
    void ReadLayout(std::u16string_view layoutPath);
    /// Empties what LoadLevel read and deletes the listed objects from
    /// index firstNew on.
    void UndoLoad(std::size_t firstNew);

    int m_nBackground = -1;
    int m_nSpawnTicks = 0;
    int m_nSpawnThreshold = 0;
    CGameTimer m_SpawnTimer;
    int m_nIntervalUpper = 0;
    int m_nIntervalLower = 0;
    int m_nMaxCustomers = 0;
    int m_nMinCustomers = 0;
    platform::GfxVector2 m_Entry{0.0f, 0.0f};
    platform::GfxVector2 m_Exit{0.0f, 0.0f};
    std::vector<std::u16string> m_CustomerTemplates;
    std::vector<ShopSpot> m_Spots[kSpotListCount];
    std::vector<std::unique_ptr<ClothItem>> m_Catalog;
    std::unique_ptr<AStar::PathFindEngine> m_lpPathFinder;  ///< the one path finder, gone before the objects
    bool m_bObstacleMapBuilt = false;
    bool m_bSpawning = false;
    std::vector<PlaceholderSlot> m_Placeholders;
};
