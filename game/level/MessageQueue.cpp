// The tutorial's event queue: first in, first out, searched from the front.
#include "game/level/MessageQueue.h"

// Stamps and queues events, then searches them destructively, so looking for a later event loses
// those before it.
void CMessageQueue::Post(std::int32_t id, const QueuedMessage* message) {
    QueuedMessage copy;
    if (message) {
        copy = *message;
    } else {
        copy.m_nValue = -1;
    }
    copy.m_nId = id;
    copy.m_nStamp = m_nStamp;
    m_Messages.push_back(copy);
}

bool CMessageQueue::Find(std::int32_t id, QueuedMessage* out) {
    while (!m_Messages.empty()) {
        const QueuedMessage& front = m_Messages.front();
        if (front.m_nId == id) {
            if (out) *out = front;
            return true;
        }
        // With 3, 5, 7 queued, Find(5) leaves 5, 7; Find(3) then empties the queue.
        m_Messages.pop_front();
    }
    return false;
}
