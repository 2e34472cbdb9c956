// Frame pacing where the swap does not wait for the display.
#include "platform/gfx/gl/FramePacer.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "platform/system/Clock.h"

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

int GfxGLFramePacer::RefreshRateOf(SDL_Window* window) {
    if (window == nullptr) {
        return 0;
    }
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate < 0) {
        return 0;
    }
    return mode.refresh_rate;
}

void GfxGLFramePacer::SetSyncExpected(bool expected, int refreshRate) {
    m_bSyncExpected = expected;
    m_Period = refreshRate > 0 ? Clock::duration(std::chrono::seconds(1)) / refreshRate : kDefaultPeriod;
    m_bHoldingQuick = false;
    m_nQuickFrames = 0;
    m_nSlowFrames = 0;
}

void GfxGLFramePacer::AfterSwap() {
    const Clock::time_point end = m_Now();
    if (!m_bEnabled || !IsSystemClock()) {
        m_bHolding = false;
        m_bHoldingQuick = false;
        m_nQuickFrames = 0;
        m_nSlowFrames = 0;
        m_bHasLastFrame = false;
        return;
    }
    if (!m_bHasLastFrame) {
        // Nothing to measure the first frame against.
        m_bHolding = !m_bSyncExpected;
        m_LastFrame = m_LastReturn = end;
        m_bHasLastFrame = true;
        return;
    }
    // A swap that waits for the display makes frames come about a period
    // apart; one that returns at once, or a skipped one, lets them come as
    // fast as they are drawn.
    if ((end - m_LastReturn) * 4 < m_Period * kQuickQuarters) {
        m_nQuickFrames = std::min(m_nQuickFrames + 1, kFramesToSwitch);
        m_nSlowFrames = 0;
    } else {
        m_nSlowFrames = std::min(m_nSlowFrames + 1, kFramesToSwitch);
        m_nQuickFrames = 0;
    }
    if (m_nQuickFrames >= kFramesToSwitch) {
        m_bHoldingQuick = true;
    } else if (m_nSlowFrames >= kFramesToSwitch) {
        m_bHoldingQuick = false;
    }
    m_bHolding = !m_bSyncExpected || m_bHoldingQuick;
    Clock::time_point frame = end;
    Clock::time_point returned = end;
    if (m_bHolding) {
        const Clock::time_point due = m_LastFrame + m_Period;
        if (end < due) {
            m_Sleep(due - end);
            frame = due;
            returned = m_Now();
        } else if (end - due < m_Period) {
            // A little late: keep the cadence rather than drift.
            frame = due;
        }
    }
    m_LastFrame = frame;
    m_LastReturn = returned;
}

}  // namespace platform
