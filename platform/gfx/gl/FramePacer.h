// Holds presented frames to 60 per second where the swap does not wait for
// the display: when vertical sync could not be switched on, or when swaps keep
// returning in under 2 ms, each frame waits until a sixtieth of a second has
// passed since the one before. Time and sleep can be replaced for tests. Not
// for use outside platform/.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

class GfxGLFramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using Sleep = std::function<void(Clock::duration)>;

    /// Swaps this quick count as not waiting for the display.
    static constexpr Clock::duration kQuickSwap = std::chrono::milliseconds(2);
    /// Quick swaps in a row after which frames are held.
    static constexpr std::uint32_t kQuickSwapsToHold = 3;
    /// The frame period held to.
    static constexpr Clock::duration kPeriod = std::chrono::microseconds(16667);

    /// The steady clock and a real sleep unless given others.
    explicit GfxGLFramePacer(Now now = nullptr, Sleep sleep = nullptr);

    /// Whether the swap is expected to wait for the display (vertical sync
    /// was switched on). False holds every frame.
    void SetSyncExpected(bool expected);
    /// Switches pacing off altogether (no display to pace for, or an
    /// immediate presentation interval was asked for).
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

    /// Call right before the swap.
    void BeforeSwap();
    /// Call right after the swap: measures it and waits when frames are held.
    void AfterSwap();

    /// True when the last frame was held (the swap did not wait).
    bool Holding() const { return m_bHolding; }

private:
    Now m_Now;
    Sleep m_Sleep;
    bool m_bEnabled = true;
    bool m_bSyncExpected = true;
    bool m_bHolding = false;
    std::uint32_t m_nQuickSwaps = 0;
    Clock::time_point m_SwapStart{};
    Clock::time_point m_LastFrame{};
    bool m_bHasLastFrame = false;
};

}  // namespace platform
