// The steady shop player's choice of the next click.
#include "tests/support/shop/PlayerPolicy.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/shop/BrevanaShop.h"
#include "game/shop/CashDesk.h"
#include "game/shop/ClothItem.h"
#include "game/shop/ClothRack.h"
#include "game/shop/Customer.h"
#include "game/shop/Player.h"
#include "platform/system/Text.h"

namespace shoptest {
namespace {

// Picks the next click by going through a fixed order of needs and returning at the first that
// applies. Garments match when their template names are equal without regard to case, not when
// they are the same object, because a customer's wanted item and the player's carried one are
// compared across separate lists. Nothing is changed, so the function can be asked again after
// each click.
bool SameTemplate(const ClothItem* a, const ClothItem* b) {
    return platform::CompareNoCase(a->m_szTemplate, b->m_szTemplate) == 0;
}

bool Wants(const Customer& customer, const ClothItem* item) {
    return std::any_of(customer.m_WantedItems.begin(), customer.m_WantedItems.end(),
                       [item](const ClothItem* wanted) { return SameTemplate(wanted, item); });
}

bool Holds(const Player& player, const ClothItem* item) {
    return std::any_of(player.m_CarriedItems.begin(), player.m_CarriedItems.end(),
                       [item](const ClothItem* held) { return SameTemplate(held, item); });
}

}  // namespace

const GameObject* NextClick(const BrevanaShop& shop, const Player& player) {
    // A queued or running action must finish first; a choice made now would rest on a state about
    // to change.
    if (!player.m_ActionQueue.empty() || player.m_nActionState != Player::kStateIdle) return nullptr;
    std::vector<const Customer*> customers;
    for (const auto& object : shop.GetObjects())
        if (const auto* customer = dynamic_cast<const Customer*>(object.get())) customers.push_back(customer);
    const std::size_t held = player.m_CarriedItems.size();
    // Counts garments against the player's capacity, so "full" follows that field and not a fixed
    // two hands.
    const bool full = static_cast<std::int32_t>(held) >= player.m_nCapacity;

    // Taking garments back needs room, so a full player passes over this step and has to hand over
    // or discard first.
    for (const Customer* c : customers)
        if (c->m_nState == Customer::kDisliked && !full) return c;
    for (const Customer* c : customers) {
        if (c->m_nState != Customer::kWaitGarments) continue;
        for (const ClothItem* item : player.m_CarriedItems)
            if (Wants(*c, item)) return c;
    }
    // Reached only when no waiting customer wants anything held. Past this line the player has
    // room for at least one garment.
    if (full) return shop.FindByType(GameObject::kTypeDiscardBin);
    for (const Customer* c : customers) {
        if (c->m_nState != Customer::kWaitGarments) continue;
        for (const ClothItem* wanted : c->m_WantedItems) {
            if (Holds(player, wanted)) continue;
            for (const auto& object : shop.GetObjects()) {
                const auto* rack = dynamic_cast<const ClothRack*>(object.get());
                // Objects that are not racks, and placeholder racks, are passed over; the first
                // rack in shop order that stocks the garment wins.
                if (!rack || rack->m_bPlaceholder) continue;
                const auto& stocked = rack->m_Templates;
                const bool stocks = std::any_of(stocked.begin(), stocked.end(), [wanted](const std::u16string& t) {
                    return platform::CompareNoCase(t.c_str(), wanted->m_szTemplate) == 0;
                });
                if (stocks) return rack;
            }
        }
    }
    for (const Customer* c : customers)
        if (c->m_nState >= Customer::kFindDeskSpot && c->m_nState <= Customer::kWaitDesk) {
            const auto* desk = dynamic_cast<const CashDesk*>(shop.FindByType(GameObject::kTypeCashDesk));
            // The first such customer settles it: with the desk already manned, or no desk found,
            // there is nothing to click.
            return desk && !desk->m_bManned ? desk : nullptr;
        }
    return nullptr;
}

}  // namespace shoptest
