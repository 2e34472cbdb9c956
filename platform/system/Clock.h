// Clocks: the millisecond clock (32 bits, wrapping) and the high-resolution
// performance counter. Tests may swap in their own source of time.
#pragma once

#include <cstdint>

namespace platform {

/// A source of time. The system source is used unless a test installs another.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual std::uint32_t Milliseconds() = 0;
    virtual std::int64_t Counter() = 0;
    virtual std::int64_t Frequency() = 0;
};

/// A clock that moves only when told: a test advances it by a fixed step per frame.
class ManualClock : public ClockSource {
public:
    explicit ManualClock(std::uint32_t startMs = 0) : m_ms(startMs) {}
    std::uint32_t Milliseconds() override { return m_ms; }
    std::int64_t Counter() override { return static_cast<std::int64_t>(m_ticks); }
    std::int64_t Frequency() override { return 1000000; }
    void Advance(std::uint32_t ms) { m_ms += ms; m_ticks += static_cast<std::uint64_t>(ms) * 1000u; }
    void Set(std::uint32_t ms) { m_ms = ms; }

private:
    std::uint32_t m_ms;
    std::uint64_t m_ticks = 0;
};

/// Milliseconds since an arbitrary start, wrapping at 2^32.
std::uint32_t GetMilliseconds();
/// Performance counter and its ticks per second.
std::int64_t GetPerformanceCounter();
std::int64_t GetPerformanceFrequency();
/// Installs a source of time (null restores the system clock). Not owned.
void SetClockSource(ClockSource* source);
/// True unless a source other than the system clock is installed.
bool IsSystemClock();

}  // namespace platform
