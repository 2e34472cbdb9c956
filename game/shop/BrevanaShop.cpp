// The shop: layout, spawning, spots, fitting rooms, catalog, edit mode,
// stored layout, path finding, money pop-ups and bonus drops.
#include "game/shop/BrevanaShop.h"

#include <algorithm>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/core/Random.h"
#include "engine/graphics/CRenderer.h"
#include "game/level/PlayerProfiles.h"
#include "game/shop/BonusItem.h"
#include "game/shop/ClothItem.h"
#include "game/shop/InteractiveObject.h"
#include "game/shop/MoneyPopup.h"
#include "game/shop/ObjectFactory.h"
#include "game/shop/ShopHost.h"
#include "game/shop/ShopSound.h"
#include "game/shop/TemplateReader.h"
#include "platform/system/Format.h"
#include "platform/system/Text.h"

namespace {

/// The spawn timer's interval: one tick per second of play.
constexpr std::uint32_t kSpawnTickMs = 1000;
/// The obstacle code footprints leave in the grid.
constexpr int kObstacleValue = 8;
/// The chance, in 100, that a customer's preferred garment is chosen.
constexpr int kPreferenceChance = 65;

/// Whether two objects stand on the same place (within 0.1 on both axes).
bool SamePlace(const GameObject& a, const GameObject& b) {
    return NearlyEqual(a.m_fX, b.m_fX) && NearlyEqual(a.m_fY, b.m_fY);
}

// Template paths are compared without regard to case, so differently written names count as one
// template.
bool ContainsPath(std::span<const std::u16string> paths, std::u16string_view path) {
    return std::any_of(paths.begin(), paths.end(),
                       [path](const std::u16string& p) { return platform::EqualsNoCase(p, path); });
}

[[noreturn]] void ThrowWrongClass(const char16_t* description, std::u16string_view file) {
    // A view need not end in a null character, which %s relies on, so the text is copied first.
    const std::u16string name(file);
    CWStringHolder* parameters = FormatString(new CWStringHolder, u"File: \"%s\"", name.c_str());
    throw new Exception(description, u"BrevanaShop", parameters, __LINE__, BV_WFILE);
}

}  // namespace

BrevanaShop::BrevanaShop()
    : m_SpawnTimer(kSpawnTickMs), m_lpPathFinder(std::make_unique<AStar::PathFindEngine>()) {}

BrevanaShop::~BrevanaShop() {
    // The placeholder slots hold plain pointers to listed objects, so they go before the objects
    // do.
    m_CustomerTemplates.clear();
    while (!m_Catalog.empty()) m_Catalog.pop_back();
    m_Placeholders.clear();
    m_lpPathFinder.reset();
    // The objects go while the shop is still registered, so that their
    // destructors may still reach it.
    while (!m_ObjectList.empty()) m_ObjectList.pop_back();
}

void BrevanaShop::LoadLevel(std::u16string_view layoutPath) {
    // Objects already in the list before the load are not part of it; the undo keeps those below
    // this index.
    const std::size_t firstNew = m_ObjectList.size();
    try {
        ReadLayout(layoutPath);
    } catch (Exception*) {
        // The half-read level is taken back before the same exception goes on to the caller, who
        // therefore finds no partial layout.
        UndoLoad(firstNew);
        throw;
    }
}

// Reads strictly in file order: background, entry, exit, the spots of each list, customer
// templates, placeholders, placed objects. The player is not in the file but made from its own
// template. A change in the order of these reads would shift every value after it.
void BrevanaShop::ReadLayout(std::u16string_view layoutPath) {
    m_lpPathFinder->Init(kCellSize, kGridSize, kGridSize);
    TemplateReader reader(layoutPath);
    const std::u16string background = reader.NextPath();
    m_nBackground = CSingleton::GetRenderer()->LoadImage(background, false);
    CreateFromTemplate(kPlayerTemplate, false);

    m_Entry.x = reader.NextFloat();
    m_Entry.y = reader.NextFloat();
    m_Exit.x = reader.NextFloat();
    m_Exit.y = reader.NextFloat();
    for (std::vector<ShopSpot>& spots : m_Spots) {
        // The number passed for spots, templates and placed objects equals the values read for
        // each entry: 2 for x and y, 1 for a path, 4 for path, x, y and facing.
        const int count = reader.NextCount(2);
        for (int i = 0; i < count; ++i) {
            ShopSpot spot;
            spot.m_fX = reader.NextFloat();
            spot.m_fY = reader.NextFloat();
            spots.push_back(spot);
        }
    }
    const int templates = reader.NextCount(1);
    for (int i = 0; i < templates; ++i) m_CustomerTemplates.push_back(reader.NextPath());

    const int placeholders = reader.NextCount(4);
    for (int i = 0; i < placeholders; ++i) {
        PlaceholderSlot slot;
        slot.Load(reader, *this);
        m_Placeholders.push_back(slot);
    }
    const int placed = reader.NextCount(4);
    for (int i = 0; i < placed; ++i) {
        const std::u16string path = reader.NextPath();
        const float x = reader.NextFloat();
        const float y = reader.NextFloat();
        const std::int32_t facing = reader.NextInt();
        // With false the object stays in the manager's list and the pointer here is only borrowed;
        // with true, as in AddCatalogItem, the caller owns it.
        GameObject* object = CreateFromTemplate(path, false);
        object->m_fX = x;
        object->m_fY = y;
        object->m_nFacing = facing;
    }
    // Customers pay at the cash desk; a shop without one could never end a day.
    const bool hasDesk = std::any_of(m_ObjectList.begin(), m_ObjectList.end(), [](const auto& object) {
        // An empty place for a desk does not count, as no one can pay there.
        const InteractiveObject* desk = InteractiveObject::FromObject(object.get());
        return desk && desk->m_nType == GameObject::kTypeCashDesk && !desk->m_bPlaceholder;
    });
    if (!hasDesk) reader.Fail(u"The shop layout places no cash desk");
}

// Slots are cleared before the objects they point to. Objects then go from the back: with 5 before
// the load and 9 now, indices 8 down to 5 are removed. The host forgets each one before it is
// deleted, so it keeps no dangling pointer.
void BrevanaShop::UndoLoad(std::size_t firstNew) {
    m_Placeholders.clear();
    while (m_ObjectList.size() > firstNew) {
        ShopHost::Get()->ForgetObject(m_ObjectList.back().get());
        m_ObjectList.pop_back();
    }
    m_CustomerTemplates.clear();
    for (std::vector<ShopSpot>& spots : m_Spots) spots.clear();
    m_Entry = platform::GfxVector2{0.0f, 0.0f};
    m_Exit = platform::GfxVector2{0.0f, 0.0f};
    m_nBackground = -1;
}

// The upper bound comes first in each pair of parameters, but RandomInt takes the lower one first.
// The waiting time starts over, with a freshly drawn threshold.
void BrevanaShop::SetSpawnParams(int intervalUpper, int intervalLower, int maxCustomers, int minCustomers) {
    m_nIntervalUpper = intervalUpper;
    m_nIntervalLower = intervalLower;
    m_nMaxCustomers = maxCustomers;
    m_nMinCustomers = minCustomers;
    m_SpawnTimer.SetInterval(kSpawnTickMs);
    m_nSpawnTicks = 0;
    m_nSpawnThreshold = RandomInt(m_nIntervalLower, m_nIntervalUpper);
}

void BrevanaShop::EnableSpawning(bool enabled) {
    m_bSpawning = enabled;
    // Time spent before the switch does not count toward the next tick. The ticks already gathered
    // are kept.
    m_SpawnTimer.Reset();
}

void BrevanaShop::Update() {
    ObjectManager::Update();
    // Runs after the objects, so a path they asked for in this update can already be worked on.
    m_lpPathFinder->ProcessRequest();
    if (m_SpawnTimer.Tick()) ++m_nSpawnTicks;
    const int customers = CountCustomers();
    bool spawn = false;
    // The comparison is strict: a threshold of 5 is passed at the sixth tick. Ticks go on counting
    // while the shop is full, so an overdue customer comes as soon as there is room.
    if (m_nSpawnTicks > m_nSpawnThreshold && customers < m_nMaxCustomers) {
        spawn = true;
    } else if (customers < m_nMinCustomers) {
        spawn = true;
    }
    if (spawn) {
        // Reset even if SpawnCustomer then makes nobody, so ticks do not pile up while spawning is
        // off.
        m_nSpawnTicks = 0;
        m_nSpawnThreshold = RandomInt(m_nIntervalLower, m_nIntervalUpper);
        SpawnCustomer();
    }
}

void BrevanaShop::DrawLayer(int layer) {
    // The background belongs to layer 0 and is drawn before its objects, or it would cover them.
    // An index of -1 means that none is loaded.
    if (layer == 0 && m_nBackground >= 0) {
        CSingleton::GetRenderer()->DrawImage(m_nBackground, platform::GfxVector2{0.0f, 0.0f}, 255, 0);
    }
    ObjectManager::DrawLayer(layer);
}

GameObject* BrevanaShop::SpawnCustomer() {
    // A layout without customer templates spawns nothing (and draws nothing).
    if (!m_bSpawning || m_CustomerTemplates.empty()) return nullptr;
    // RandomInt leaves out its upper bound, so the size gives a valid index: three templates yield
    // 0, 1 or 2.
    const int index = RandomInt(0, static_cast<int>(m_CustomerTemplates.size()));
    GameObject* customer = CreateFromTemplate(m_CustomerTemplates[static_cast<std::size_t>(index)], false);
    customer->m_fX = m_Entry.x;
    customer->m_fY = m_Entry.y;
    return customer;
}

int BrevanaShop::CountCustomers() const {
    return static_cast<int>(std::count_if(m_ObjectList.begin(), m_ObjectList.end(), [](const auto& object) {
        return object->m_nType == GameObject::kTypeCustomer;
    }));
}

// Picks at random among the free spots of one list. On false the outputs keep their values, and
// either output may be null. A null object leaves the chosen spot free, which turns the call into
// a mere test for space, as SpawnBonusItem uses it.
bool BrevanaShop::ReserveSpot(int list, GameObject* object, float* x, float* y) {
    if (list < 0 || list >= kSpotListCount) return false;
    // The pointers lead into m_Spots itself, so marking the chosen one marks the real spot; no
    // list grows meanwhile, which keeps them valid.
    std::vector<ShopSpot*> free;
    for (ShopSpot& spot : m_Spots[list]) {
        if (!spot.m_lpOccupant) free.push_back(&spot);
    }
    if (free.empty()) return false;
    ShopSpot* spot = free[static_cast<std::size_t>(RandomInt(0, static_cast<int>(free.size())))];
    spot->m_lpOccupant = object;
    if (x) *x = spot->m_fX;
    if (y) *y = spot->m_fY;
    return true;
}

bool BrevanaShop::ReleaseSpot(GameObject* object) {
    // A free spot has a null occupant, so a null object would otherwise match one and be reported
    // as released.
    if (!object) return false;
    for (std::vector<ShopSpot>& spots : m_Spots) {
        for (ShopSpot& spot : spots) {
            if (spot.m_lpOccupant == object) {
                spot.m_lpOccupant = nullptr;
                // Frees one spot per call; a caller that wants all spots of an object repeats the
                // call until it returns false.
                return true;
            }
        }
    }
    return false;
}

// Returns the first suitable room in list order and does not reserve it, so the caller must do
// that before someone else asks.
GameObject* BrevanaShop::FindFreeFittingRoom() const {
    for (const auto& object : m_ObjectList) {
        const InteractiveObject* room = InteractiveObject::FromObject(object.get());
        if (room && room->m_nType == GameObject::kTypeFittingRoom && !room->m_bPlaceholder &&
            !IsFittingRoomReserved(*room)) {
            return object.get();
        }
    }
    return nullptr;
}

void BrevanaShop::BuildObstacleMap() {
    // The footprints are entered once; while the flag stays set, later calls leave the grid as it
    // is.
    if (m_bObstacleMapBuilt) return;
    if (m_lpPathFinder->GetRows() > 0) {
        for (const auto& object : m_ObjectList) {
            // The cast gives null for objects that are no obstacles, and these leave the grid
            // untouched.
            const Obstacle* obstacle = dynamic_cast<const Obstacle*>(object.get());
            if (obstacle && !obstacle->m_bNoFootprint) {
                m_lpPathFinder->SetArea(obstacle->GetFootprint(), false, kObstacleValue);
            }
        }
    }
    m_bObstacleMapBuilt = true;
}

std::unique_ptr<AStar::PathRequest> BrevanaShop::RequestPath(const platform::GfxVector2& from,
                                                             const platform::GfxVector2& to) {
    // Built on the first request rather than during loading, because placed objects get their
    // position only after they are created. The request itself is worked on by ProcessRequest in
    // Update, and the caller owns it.
    BuildObstacleMap();
    return m_lpPathFinder->RequestPath(from, to, 0, false);
}

// Only adds garments: those already in the catalog stay. The paths are gathered first and the
// garments made afterwards, so no object is created while the list is being walked.
void BrevanaShop::RebuildCatalog() {
    std::vector<std::u16string> paths;
    for (const auto& object : m_ObjectList) {
        const InteractiveObject* rack = InteractiveObject::FromObject(object.get());
        if (!rack || rack->m_nType != GameObject::kTypeClothRack || rack->m_bPlaceholder) continue;
        // A rack that names no first item adds nothing.
        if (const char16_t* path = GetRackFirstItemTemplate(*rack)) paths.emplace_back(path);
    }
    for (const std::u16string& path : paths) AddCatalogItem(path);
}

void BrevanaShop::AddCatalogItem(std::u16string_view path) {
    for (const auto& item : m_Catalog) {
        // One garment per template is enough, so racks with the same goods share an entry.
        if (platform::EqualsNoCase(item->m_szTemplate, path)) return;
    }
    // Catalog garments are not shop objects, so ownership is taken here at once; if the class
    // proves wrong, the object is freed as the exception leaves.
    std::unique_ptr<GameObject> object(CreateFromTemplate(path, true));
    if (!dynamic_cast<ClothItem*>(object.get())) ThrowWrongClass(u"A catalog template does not make a garment", path);
    m_Catalog.emplace_back(static_cast<ClothItem*>(object.release()));
}

ClothItem* BrevanaShop::ChooseCatalogItem(std::span<const std::u16string> preferred,
                                          std::span<const std::u16string> excluded, std::int32_t kind) {
    // Rolled once for the whole choice: 0 to 64 favours the preferred garments, 65 to 99 does not.
    const bool preference = RandomInt(0, 100) < kPreferenceChance;
    std::vector<ClothItem*> candidates;
    for (const auto& item : m_Catalog) {
        if (item->m_nKind != kind) continue;
        // Tested before the preference, so an excluded garment is never chosen even if it is also
        // preferred.
        if (ContainsPath(excluded, item->m_szTemplate)) continue;
        // Takes the first preferred match in catalog order, not a random one. If none matches, or
        // the roll went the other way, the draw is among all candidates, which may include
        // preferred ones.
        if (preference && ContainsPath(preferred, item->m_szTemplate)) return item.get();
        candidates.push_back(item.get());
    }
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(RandomInt(0, static_cast<int>(candidates.size())))];
}

void BrevanaShop::SetEditMode(bool on) {
    // Edit mode and spawning exclude each other: leaving edit mode turns spawning on, whatever it
    // was before.
    m_bSpawning = !on;
    m_SpawnTimer.Reset();
    for (const PlaceholderSlot& slot : m_Placeholders) {
        if (slot.m_lpObject) slot.m_lpObject->m_bVisible = on && FindFixtureAtSlot(slot) == nullptr;
    }
    for (const auto& object : m_ObjectList) {
        InteractiveObject* interactive = InteractiveObject::FromObject(object.get());
        if (!interactive) continue;
        interactive->m_bEditMode = on;
        // Hover and highlight are cleared in both directions, so no mark from one mode is left in
        // the other.
        interactive->m_bHovered = false;
        interactive->m_nHighlight = 0xFF000000u;
    }
}

GameObject* BrevanaShop::FindFixtureAtSlot(const PlaceholderSlot& slot) const {
    if (!slot.m_lpObject) return nullptr;
    for (const auto& object : m_ObjectList) {
        // The placeholder is itself in the list at this position, so it has to be skipped, or each
        // slot would seem filled.
        if (object.get() != slot.m_lpObject && object->m_nType == slot.m_lpObject->m_nType &&
            SamePlace(*object, *slot.m_lpObject)) {
            return object.get();
        }
    }
    return nullptr;
}

// The new object must already stand at its final position, since that is what finds the old one.
// Placeholders are spared, so the place can show as empty again later. The type is not compared,
// and at most one object is removed.
void BrevanaShop::ReplaceObjectAt(GameObject* object) {
    if (!object) return;
    for (const auto& listed : m_ObjectList) {
        const InteractiveObject* victim = InteractiveObject::FromObject(listed.get());
        if (!victim || listed.get() == object || victim->m_bPlaceholder || !SamePlace(*listed, *object)) continue;
        // Copied out because the list entry does not survive the deletion.
        GameObject* gone = listed.get();
        // Nothing may keep pointing at it: the player's queue and the spots let it go first.
        if (GameObject* player = FindByType(GameObject::kTypePlayer)) RemovePlayerTarget(*player, *gone);
        while (ReleaseSpot(gone)) {
        }
        DeleteObject(gone);
        // Leaves at once, as the deletion changes the list this loop walks.
        return;
    }
}

void BrevanaShop::StoreLayout() const {
    PlayerProfiles* profiles = Singleton<PlayerProfiles>::Instance();
    PlayerProfile* profile = profiles->GetProfile(profiles->m_nCurrentProfile);
    // The stored layout is replaced as a whole, so fixtures that are gone from the shop do not
    // linger in the profile.
    profile->ClearShopItems();
    for (const auto& object : m_ObjectList) {
        if (object->m_bNoLayout) continue;
        ProfileShopItem item;
        platform::CopyTruncated(item.m_szTemplate, ProfileShopItem::kTextLength, object->m_szTemplate);
        item.m_fX = object->m_fX;
        item.m_fY = object->m_fY;
        item.m_nFacing = object->m_nFacing;
        profile->AddShopItem(item);
    }
}

MoneyPopup* BrevanaShop::CreateMoneyPopup(std::int32_t amount, std::int32_t tip) {
    GameObject* object = CreateFromTemplate(MoneyPopup::kTemplate, false);
    MoneyPopup* popup = dynamic_cast<MoneyPopup*>(object);
    if (!popup) {
        // The manager already holds the object, so it must be removed before the exception, or it
        // would stay in the shop.
        DeleteObject(object);
        ThrowWrongClass(u"The money template does not make a money pop-up", MoneyPopup::kTemplate);
    }
    popup->m_nAmount = amount;
    popup->m_nTip = tip;
    return popup;
}

BonusItem* BrevanaShop::SpawnBonusItem(const platform::GfxVector2& from) {
    ShopHost* host = ShopHost::Get();
    // Counts collected items only; those still flying or waiting do not use up the limit.
    if (host->GetBonusItemsCollected() >= host->GetMaxBonusItems()) return nullptr;
    // With no object this reserves nothing and only asks for a free spot, which avoids making an
    // item that has nowhere to land.
    if (!ReserveSpot(kSpotBonus, nullptr, nullptr, nullptr)) return nullptr;
    const int kind = RandomInt(1, host->GetBonusKinds());
    const std::u16string path = platform::Format(BonusItem::kTemplateFormat, kind);
    GameObject* object = CreateFromTemplate(path, false);
    BonusItem* item = dynamic_cast<BonusItem*>(object);
    if (!item) {
        DeleteObject(object);
        ThrowWrongClass(u"A bonus template does not make a bonus item", path);
    }
    platform::GfxVector2 spot{0.0f, 0.0f};
    // The real reservation needs the item as occupant, so it comes after creation and draws its
    // own spot. If it fails after all, the item is removed again.
    if (!ReserveSpot(kSpotBonus, item, &spot.x, &spot.y)) {
        DeleteObject(item);
        return nullptr;
    }
    item->StartFlight(from, spot);
    // OnPlayerArrive uses the kind to choose the profile's counter.
    item->m_nKind = kind;
    PlayShopSound(kSoundSwapCorrect);
    return item;
}
