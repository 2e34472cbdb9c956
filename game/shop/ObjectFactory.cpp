// The factory by type id and the shop's calls into the classes of persons
// and fixtures: the one source that includes every class of the shop.
#include "game/shop/ObjectFactory.h"

#include "engine/core/Exception.h"
#include "game/shop/BonusItem.h"
#include "game/shop/ClothItem.h"
#include "game/shop/GameObject.h"
#include "game/shop/InteractiveObject.h"
#include "game/shop/MoneyPopup.h"
#include "game/shop/Obstacle.h"

// ---- BEGIN persons and fixtures block -------------------------------------
// The classes Player, ClothRack, Customer, FittingRoom, CashDesk and
// DiscardBin: their factory cases and the four link functions below.
#include "game/shop/CashDesk.h"
#include "game/shop/ClothRack.h"
#include "game/shop/Customer.h"
#include "game/shop/DiscardBin.h"
#include "game/shop/FittingRoom.h"
#include "game/shop/Player.h"

namespace {

/// The object for the type ids of the persons and fixtures; null for others.
std::unique_ptr<GameObject> CreatePersonOrFixture(std::int32_t type) {
    switch (type) {
        case GameObject::kTypePlayer: return std::make_unique<Player>();
        case GameObject::kTypeClothRack: return std::make_unique<ClothRack>();
        case GameObject::kTypeCustomer: return std::make_unique<Customer>();
        case GameObject::kTypeFittingRoom: return std::make_unique<FittingRoom>();
        case GameObject::kTypeCashDesk: return std::make_unique<CashDesk>();
        case GameObject::kTypeDiscardBin: return std::make_unique<DiscardBin>();
        default: return nullptr;
    }
}

}  // namespace

bool IsFittingRoomReserved(const GameObject& room) {
    const FittingRoom* fittingRoom = dynamic_cast<const FittingRoom*>(&room);
    return fittingRoom && fittingRoom->m_bReserved;
}

const char16_t* GetRackFirstItemTemplate(const GameObject& rack) {
    const ClothRack* clothRack = dynamic_cast<const ClothRack*>(&rack);
    if (!clothRack || clothRack->m_Stock.empty()) return nullptr;
    return clothRack->m_Stock.front()->m_szTemplate;
}

void RemovePlayerTarget(GameObject& player, GameObject& target) {
    if (Player* p = dynamic_cast<Player*>(&player)) p->RemoveTarget(&target);
}

void QueuePlayerAction(GameObject& player, InteractiveObject& target) {
    if (Player* p = dynamic_cast<Player*>(&player)) p->QueueAction(&target);
}
// ---- END persons and fixtures block ---------------------------------------

std::unique_ptr<GameObject> CreateGameObject(std::int32_t type) {
    std::unique_ptr<GameObject> object = CreatePersonOrFixture(type);
    if (!object) {
        switch (type) {
            case GameObject::kTypeClothItem: object = std::make_unique<ClothItem>(); break;
            case GameObject::kTypeMoneyPopup: object = std::make_unique<MoneyPopup>(); break;
            case GameObject::kTypeObstacle: object = std::make_unique<Obstacle>(); break;
            case GameObject::kTypeBonusItem: object = std::make_unique<BonusItem>(); break;
            default: object = std::make_unique<GameObject>(); break;
        }
    }
    BV_ASSERT(object != nullptr, "obj != NULL");
    object->m_nType = type;
    return object;
}
