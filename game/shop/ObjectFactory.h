// The factory that maps a template's type id to a class, and the few calls
// the shop makes into the classes of persons and fixtures. Both live in
// ObjectFactory.cpp, the one source that knows every class of the shop.
#pragma once

#include <cstdint>
#include <memory>

class GameObject;
class InteractiveObject;

/// A new object of the class for the type id, with its constructor
/// defaults and the type id stored: 0 Player, 1 ClothItem, 2 MoneyPopup, 3
/// Obstacle, 11 ClothRack, 12 Customer, 14 FittingRoom, 15 CashDesk, 16
/// DiscardBin, 17 BonusItem, any other id a plain GameObject.
std::unique_ptr<GameObject> CreateGameObject(std::int32_t type);

/// Whether a fitting room (type 14) is held by a customer; false for any
/// other object.
bool IsFittingRoomReserved(const GameObject& room);
/// The template path of the garment at the first place of a rack's stock
/// (type 11), or null when the stock is empty or the object is no rack.
const char16_t* GetRackFirstItemTemplate(const GameObject& rack);
/// Player::RemoveTarget of the player (type 0): the target leaves its
/// action queue. Nothing for an object that is no player.
void RemovePlayerTarget(GameObject& player, GameObject& target);
/// Player::QueueAction of the player (type 0), as a click does. Nothing for
/// an object that is no player.
void QueuePlayerAction(GameObject& player, InteractiveObject& target);
