// Frame pacing where the swap does not wait for the display.
#include "platform/gfx/gl/FramePacer.h"

#include <thread>

namespace platform {

// An empty function, which is what the default arguments give, is replaced here, so the other
// methods call both without testing them.
GfxGLFramePacer::GfxGLFramePacer(Now now, Sleep sleep) : m_Now(std::move(now)), m_Sleep(std::move(sleep)) {
    if (!m_Now) {
        m_Now = [] { return Clock::now(); };
    }
    if (!m_Sleep) {
        m_Sleep = [](Clock::duration d) { std::this_thread::sleep_for(d); };
    }
}

void GfxGLFramePacer::SetSyncExpected(bool expected) {
    m_bSyncExpected = expected;
    m_nQuickSwaps = 0;
}

void GfxGLFramePacer::BeforeSwap() { m_SwapStart = m_Now(); }

void GfxGLFramePacer::AfterSwap() {
    const Clock::time_point end = m_Now();
    if (!m_bEnabled) {
        // Forgetting the last frame makes the first swap after pacing is switched on again start a
        // new cadence.
        m_bHolding = false;
        m_bHasLastFrame = false;
        return;
    }
    if (end - m_SwapStart < kQuickSwap) {
        if (m_nQuickSwaps < kQuickSwapsToHold) {
            ++m_nQuickSwaps;
        }
    } else {
        m_nQuickSwaps = 0;
    }
    m_bHolding = !m_bSyncExpected || m_nQuickSwaps >= kQuickSwapsToHold;
    Clock::time_point frameEnd = end;
    // With the last frame at 0 us, a swap ending at 10000 sleeps 6667 and one ending at 20000 does
    // not; both record 16667. One ending at 40000 is over a period late and records 40000, so lost
    // frames aren't caught up in a burst.
    if (m_bHolding && m_bHasLastFrame) {
        const Clock::time_point due = m_LastFrame + kPeriod;
        if (end < due) {
            m_Sleep(due - end);
            frameEnd = due;
        } else if (end - due < kPeriod) {
            // A little late: keep the cadence rather than drift.
            frameEnd = due;
        }
    }
    m_LastFrame = frameEnd;
    m_bHasLastFrame = true;
}

}  // namespace platform
