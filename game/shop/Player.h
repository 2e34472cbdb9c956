// The player's character: the queue of clicked shop objects, the walk to
// each one's use point and the arrival at it, handing garments to customers.
#pragma once

#include <cstdint>
#include <list>

#include "game/shop/Person.h"

class Customer;

class Player : public Person {
public:
    /// Action states.
    static constexpr std::int32_t kStateIdle = 0;
    static constexpr std::int32_t kStateWalking = 1;
    static constexpr std::int32_t kStateArrived = 2;
    static constexpr std::int32_t kStateCashier = 3;

    /// Speed 4, capacity 2, idle.
    Player();

    /// The walk, then one step of the action state machine.
    void Update() override;
    /// Hides the carried items while the "cashier" animation plays, then draws the person.
    void Draw() override;

    /// Appends target to the queue unless its queue limit is reached.
    void QueueAction(InteractiveObject* target);
    /// Drops the most recently queued target (the right-click).
    void CancelCurrentAction();
    /// Drops every queued target and stops.
    void CancelAllActions();
    /// Drops every queue entry of object (leaving the shop); stops when it was being served.
    void RemoveTarget(GameObject* object);
    /// Offers the carried items, first to last, to customer; returns how many it took.
    std::int32_t HandOverItems(Customer* customer);

    /// 0 idle, 1 walking to a target, 2 arrived, 3 cashier animation.
    std::int32_t m_nActionState = kStateIdle;
    /// The clicked targets, first the one being served; not owned.
    std::list<InteractiveObject*> m_ActionQueue;
};
