// The player's character: the action queue and its states, arrival at the
// targets, cancelling and handing garments over.
#include "game/shop/Player.h"

#include <algorithm>

#include "engine/graphics/CSprite.h"
#include "game/shop/ClothItem.h"
#include "game/shop/Customer.h"

// Serves clicked targets one at a time from a queue. Update takes the front target, walks to its
// use point, lets it react to the arrival, then drops it and returns to idle, where the next one
// starts. Each queue entry is matched by one count in the target's m_nQueuedClicks, so code that
// adds or removes entries has to keep the two in step.
Player::Player() {
    m_fSpeed = 4.0f;
    m_nCapacity = 2;
}

void Player::Update() {
    GameObject::Update();
    switch (m_nActionState) {
        case kStateIdle:
            if (!m_ActionQueue.empty()) {
                MoveTo(m_ActionQueue.front()->GetUsePoint());
                m_nActionState = kStateWalking;
            }
            break;
        case kStateWalking:
            // UpdateWalk clears m_bMoving at the end of the route and also when no route is found,
            // so both lead to the arrival state.
            if (!m_bMoving) m_nActionState = kStateArrived;
            break;
        case kStateArrived:
            if (!m_ActionQueue.empty()) m_ActionQueue.front()->OnPlayerArrive(this);
            // The queue is tested again because OnPlayerArrive receives this player and may have
            // emptied it.
            if (!m_ActionQueue.empty()) {
                --m_ActionQueue.front()->m_nQueuedClicks;
                m_ActionQueue.pop_front();
            }
            m_nActionState = kStateIdle;
            PlayIdle();
            break;
        case kStateCashier:
            if (m_lpImage && m_lpImage->IsLastFrame()) {
                m_nActionState = kStateIdle;
                PlayIdle();
            }
            break;
        default:
            break;
    }
}

void Player::Draw() {
    // Set before Person::Draw, which reads the flag.
    m_bDrawCarriedItems = GetAnimSlot() != kSlotCashier;
    Person::Draw();
}

void Player::QueueAction(InteractiveObject* target) {
    if (!target) return;
    // The same target may wait several times, up to its own limit; with a limit of 1 a second
    // click is ignored until the first is served.
    const auto queued = std::count(m_ActionQueue.begin(), m_ActionQueue.end(), target);
    if (queued >= target->m_nQueueLimit) return;
    ++target->m_nQueuedClicks;
    m_ActionQueue.push_back(target);
}

void Player::CancelCurrentAction() {
    if (!m_ActionQueue.empty()) {
        --m_ActionQueue.back()->m_nQueuedClicks;
        m_ActionQueue.pop_back();
        if (!m_ActionQueue.empty()) {
            // Entries remain, so the front target still stands. Going idle makes the next Update
            // call MoveTo for it again, from wherever the player is now.
            m_nActionState = kStateIdle;
            m_nFacing = 1;
            return;
        }
    }
    m_bMoving = false;
    PlayIdle();
    m_nActionState = kStateIdle;
    m_nFacing = 1;
}

void Player::CancelAllActions() {
    while (!m_ActionQueue.empty()) {
        // Zero instead of a decrement is enough, since all entries of the target leave the queue
        // in this loop.
        m_ActionQueue.back()->m_nQueuedClicks = 0;
        m_ActionQueue.pop_back();
    }
    m_nActionState = kStateIdle;
    m_bMoving = false;
    m_nFacing = 1;
    PlayIdle();
}

void Player::RemoveTarget(GameObject* object) {
    // Only the front entry can be the one being walked to or served; removing later entries leaves
    // the current walk alone.
    if (!m_ActionQueue.empty() && m_ActionQueue.front() == object) {
        m_bMoving = false;
        PlayIdle();
        m_nActionState = kStateIdle;
    }
    m_ActionQueue.remove_if([object](const InteractiveObject* entry) { return entry == object; });
}

std::int32_t Player::HandOverItems(Customer* customer) {
    std::int32_t handed = 0;
    for (auto it = m_CarriedItems.begin(); it != m_CarriedItems.end();) {
        if (customer->ReceiveItem(*it)) {
            // The taken garment is unlinked but not deleted, because it now belongs to the
            // customer. Refused ones keep their place and order.
            it = m_CarriedItems.erase(it);
            ++handed;
        } else {
            ++it;
        }
    }
    return handed;
}
