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
// Filled in with the classes Player, ClothRack, Customer, FittingRoom,
// CashDesk and DiscardBin: their includes, their factory cases and the four
// link functions below. Until then their type ids are refused.
namespace {

/// The object for the type ids of the persons and fixtures; null for others.
std::unique_ptr<GameObject> CreatePersonOrFixture(std::int32_t type) {
    switch (type) {
        case GameObject::kTypePlayer:
        case GameObject::kTypeClothRack:
        case GameObject::kTypeCustomer:
        case GameObject::kTypeFittingRoom:
        case GameObject::kTypeCashDesk:
        case GameObject::kTypeDiscardBin: {
            CWStringHolder* parameters = FormatString(new CWStringHolder, u"Type id: %d", type);
            throw new Exception(u"This object class is not built into the shop yet", u"CreateGameObject",
                                parameters, __LINE__, BV_WFILE);
        }
        default:
            return nullptr;
    }
}

}  // namespace

bool IsFittingRoomReserved(const GameObject& /*room*/) { return false; }

const char16_t* GetRackFirstItemTemplate(const GameObject& /*rack*/) { return nullptr; }

void RemovePlayerTarget(GameObject& /*player*/, GameObject& /*target*/) {}

void QueuePlayerAction(GameObject& /*player*/, InteractiveObject& /*target*/) {}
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
