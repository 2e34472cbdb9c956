// Holds presented frames to the display's period where the swap does not wait
// for the display: when vertical sync could not be switched on, or when frames
// keep coming much faster than the period (a window system that shows no real
// display, or a swap that was skipped), each frame waits until a period has
// passed since the one before. Frames that already come a period apart (the
// swap waits for the display) are left alone. No frame is held while a test's
// clock stands in for the system clock: such a program runs as fast as it
// can, whatever the window system. Time and sleep can be replaced for tests.
// Not for use outside platform/.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

struct SDL_Window;

namespace platform {

class GfxGLFramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using Sleep = std::function<void(Clock::duration)>;

    /// The period held to when the display's refresh rate is unknown (60 Hz).
    static constexpr Clock::duration kDefaultPeriod = std::chrono::microseconds(16667);
    /// A frame that ends less than this many quarters of the period after the
    /// last one (not counting the time the pacer held it) is quick.
    static constexpr std::uint32_t kQuickQuarters = 3;
    /// Quick frames in a row after which frames are held, and frames in a
    /// row that are not quick after which they are let go again: a frame now
    /// and then that took longer to draw does not stop the holding.
    static constexpr std::uint32_t kFramesToSwitch = 3;

    /// The steady clock and a real sleep unless given others.
    explicit GfxGLFramePacer(Now now = nullptr, Sleep sleep = nullptr);

    /// The refresh rate of the display showing window in hertz; 0 when unknown
    /// or without a window.
    static int RefreshRateOf(SDL_Window* window);

    /// Whether the swap is expected to wait for the display (vertical sync
    /// was switched on; false holds every frame), and the display's refresh
    /// rate in hertz (0 when unknown: 60 is assumed).
    void SetSyncExpected(bool expected, int refreshRate = 0);
    /// Switches pacing off altogether (an immediate presentation interval was
    /// asked for).
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

    /// Call right before the swap, or where a skipped swap would be. Nothing
    /// is measured here: the rule needs only the time between swaps' ends.
    void BeforeSwap() {}
    /// Call right after the swap (or a skipped one): waits when frames are held.
    void AfterSwap();

    /// True when the last frame was held to the period.
    bool Holding() const { return m_bHolding; }
    /// The period frames are held to.
    Clock::duration Period() const { return m_Period; }

private:
    Now m_Now;
    Sleep m_Sleep;
    Clock::duration m_Period = kDefaultPeriod;
    bool m_bEnabled = true;
    bool m_bSyncExpected = true;
    bool m_bHolding = false;
    // Whether quick frames switched holding on (vertical sync aside).
    bool m_bHoldingQuick = false;
    // Quick frames in a row, or frames in a row that are not quick (up to
    // kFramesToSwitch).
    std::uint32_t m_nQuickFrames = 0;
    std::uint32_t m_nSlowFrames = 0;
    // When the last AfterSwap returned (after any wait): the next frame's own
    // time is measured from here.
    Clock::time_point m_LastReturn{};
    // The moment the last frame counts as shown at: the next one is due a
    // period later.
    Clock::time_point m_LastFrame{};
    bool m_bHasLastFrame = false;
};

}  // namespace platform
