// CMessageQueue: the tutorial's queue of shop events. The shop's objects post
// numbered events (a customer has chosen, the player has taken a garment, a
// customer has paid, ...) while a tutorial runs; the tutorial searches the
// queue for the event its page waits for. Each message carries the queue's
// stamp, which the main loop advances on every pass.
#pragma once

#include <cstdint>
#include <deque>

#include "engine/core/Singleton.h"

class GameObject;

/// One event as the queue keeps it (copied by value).
struct QueuedMessage {
    std::int32_t m_nId = 0;            ///< the event number
    float m_fX = 0.0f;                 ///< where it happened, virtual-screen pixels
    float m_fY = 0.0f;
    std::int32_t m_nValue = 0;         ///< every poster sends 0
    GameObject* m_lpSender = nullptr;  ///< not owned; may be gone by the time it is read
    std::int32_t m_nStamp = 0;         ///< the queue's stamp when posted
};

class CMessageQueue : public Singleton<CMessageQueue> {
public:
    /// Registers the singleton; empty queue, stamp 0.
    CMessageQueue() = default;
    CMessageQueue(const CMessageQueue&) = delete;
    CMessageQueue& operator=(const CMessageQueue&) = delete;

    /// Appends a copy of message (or, without one, x 0, y 0, value -1, no
    /// sender) with its id replaced by id and its stamp set to the current stamp.
    void Post(std::int32_t id, const QueuedMessage* message = nullptr);
    /// Drops messages from the front until one with id is at the front; that
    /// one is copied into out (when given), stays queued, and true is
    /// returned. False when the queue runs empty.
    bool Find(std::int32_t id, QueuedMessage* out = nullptr);
    /// One more pass of the main loop.
    void AdvanceStamp() { ++m_nStamp; }
    /// Drops every message (the stamp stays).
    void Clear() { m_Messages.clear(); }

    std::int32_t GetStamp() const { return m_nStamp; }
    std::size_t GetCount() const { return m_Messages.size(); }
    const std::deque<QueuedMessage>& GetMessages() const { return m_Messages; }

private:
    std::deque<QueuedMessage> m_Messages;
    std::int32_t m_nStamp = 0;
};
