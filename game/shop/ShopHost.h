// The shop's view of the level that plays it: the few flags, figures and
// calls of the level controller and its tutorial queue that the shop's
// objects use. The level controller implements it and registers itself;
// tests register a stand-in.
#pragma once

#include <cstdint>

class GameObject;

/// What the shop's objects ask of the running level. Everything the shop
/// needs from the level controller goes through here, so the shop is built
/// and tested without it.
class ShopHost {
public:
    virtual ~ShopHost();

    /// Whether the level's tutorial runs (objects post events only then).
    virtual bool IsTutorialRunning() const = 0;
    /// Whether the level is played in upgrade mode (price tags show).
    virtual bool IsUpgradeMode() const = 0;
    /// Posts a tutorial event to the tutorial's message queue (its Post):
    /// event id, a point, a value and the object that sent it.
    virtual void PostTutorialEvent(std::int32_t id, float x, float y, std::int32_t value, GameObject* sender) = 0;
    /// Adds a payment to the level's earnings.
    virtual void AddMoney(std::int32_t amount) = 0;

    /// The level's number of bonus kinds (bonus items are of kind 1 to this - 1).
    virtual std::int32_t GetBonusKinds() const = 0;
    /// The most bonus items the level lets the player collect.
    virtual std::int32_t GetMaxBonusItems() const = 0;
    /// The bonus items collected in this level so far.
    virtual std::int32_t GetBonusItemsCollected() const = 0;
    /// One more bonus item collected.
    virtual void AddBonusItemCollected() = 0;

    /// Level figures: one more customer entered, count more garments sold,
    /// one more customer served.
    virtual void AddCustomerEntered() = 0;
    virtual void AddItemsSold(std::int32_t count) = 0;
    virtual void AddCustomerServed() = 0;

    /// The shop is about to delete object (or has replaced it): the level
    /// lets go of any pointer it keeps to it.
    virtual void ForgetObject(const GameObject* /*object*/) {}

    /// Registers the host of the running level (null: none).
    static void Register(ShopHost* host);
    /// The registered host; without one, a host that runs no tutorial, is
    /// not in upgrade mode, allows no bonus items and drops the figures.
    static ShopHost* Get();
};
