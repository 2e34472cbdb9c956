// Interval timers, the game timer and the pause and time-skip flags.
#include "engine/core/Timer.h"

#include "platform/system/Clock.h"

namespace {
// Both flags are shared by every CGameTimer; a plain CTimer ignores them.
bool g_bGamePaused = false;
bool g_bGameTimeSkip = false;
}  // namespace

CTimer::CTimer(std::uint32_t interval) : m_nElapsed(0), m_nInterval(interval), m_nLast(platform::GetMilliseconds()) {}

void CTimer::SetInterval(std::uint32_t milliseconds) {
    m_nInterval = milliseconds;
    Reset();
}

void CTimer::Reset() {
    m_nElapsed = 0;
    m_nLast = platform::GetMilliseconds();
}

bool CTimer::Tick() {
    const std::uint32_t now = platform::GetMilliseconds();
    // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFF0 to 0x10 gives 32.
    m_nElapsed += now - m_nLast;
    m_nLast = now;
    if (m_nElapsed >= m_nInterval) {
        m_nElapsed = 0;
        return true;
    }
    return false;
}

bool CGameTimer::Tick() {
    const std::uint32_t now = platform::GetMilliseconds();
    std::uint32_t previous = m_nLast;
    // Moves on even while paused, so ticks made during a pause discard that time.
    m_nLast = now;
    if (g_bGameTimeSkip) previous = now;
    if (!g_bGamePaused) m_nElapsed += now - previous;
    if (m_nElapsed >= m_nInterval && !g_bGamePaused) {
        m_nElapsed = 0;
        return true;
    }
    return false;
}

void SetGamePaused(bool paused) {
    g_bGamePaused = paused;
    // Covers timers not ticked during the pause, whose last reading is old. The flag stays set
    // until SetGameTimeSkip(false); until then game timers gain no time.
    if (!paused) g_bGameTimeSkip = true;
}

void SetGameTimeSkip(bool skip) { g_bGameTimeSkip = skip; }

bool IsGamePaused() { return g_bGamePaused; }

bool IsGameTimeSkip() { return g_bGameTimeSkip; }
