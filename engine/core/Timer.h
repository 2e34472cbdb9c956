// Interval timers over the millisecond clock, the game timer that obeys the
// process-wide pause and time-skip flags, and those two flags.
#pragma once

#include <cstdint>

/// Fires once each time at least the interval has passed since it last fired
/// (or was reset). The clock wraps at 2^32; differences are unsigned.
class CTimer {
public:
    /// Starts counting now, with nothing elapsed.
    explicit CTimer(std::uint32_t interval = 0);

    /// Stores the interval (milliseconds), then restarts through Reset.
    virtual void SetInterval(std::uint32_t milliseconds);
    /// Counts the time since the previous tick; true (and elapsed back to 0)
    /// when the interval is reached. Fires at most once per call; the time
    /// beyond the interval is dropped.
    virtual bool Tick();
    /// Elapsed back to 0, counting from now.
    virtual void Reset();

    virtual ~CTimer() = default;

protected:
    std::uint32_t m_nElapsed = 0;   ///< time counted towards the next firing
    std::uint32_t m_nInterval = 0;  ///< firing interval
    std::uint32_t m_nLast = 0;      ///< clock reading at the previous tick or reset
};

/// A timer of the level's simulation: it neither counts nor fires while the
/// game is paused, and a tick while time skip is set counts nothing.
class CGameTimer : public CTimer {
public:
    using CTimer::CTimer;

    bool Tick() override;
};

/// Sets the game-paused flag; clearing it also sets the time-skip flag.
void SetGamePaused(bool paused);
/// Sets the time-skip flag.
void SetGameTimeSkip(bool skip);
/// Whether the game is paused.
bool IsGamePaused();
/// Whether game timers skip the time since their previous tick.
bool IsGameTimeSkip();
