// A steady shop player for tests and scripted runs: given the shop as it
// stands, the object to click next, so that every customer is served. It
// reads the shop's state only to aim; the caller clicks.
#pragma once

class BrevanaShop;
class GameObject;
class Player;

namespace shoptest {

/// The object to click next, or null while the player is busy or nothing
/// needs doing. In order: take back a disliked customer's garments; hand a
/// waiting customer a garment it wants that the player holds; with both
/// hands full of garments nobody waits for, the discard bin; fetch a wanted
/// garment from a rack that stocks it; man the desk for a customer headed
/// there.
const GameObject* NextClick(const BrevanaShop& shop, const Player& player);

}  // namespace shoptest
