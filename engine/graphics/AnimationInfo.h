// One animation of a sprite: one row of the sprite sheet, as a line of the
// sprite table describes it.
#pragma once

#include <cstdint>
#include <string>

/// One animation (one row of the sheet). Plain data read and written by the
/// sprite.
class AnimationInfo {
public:
    /// Mode values: loop, continue with m_nNext; any other value stops on the last frame.
    static constexpr std::int32_t kModeLoop = 0;
    static constexpr std::int32_t kModeStop = 1;
    static constexpr std::int32_t kModeNext = 2;
    /// Defaults of the table's missing columns.
    static constexpr std::int32_t kDefaultFrames = 1;
    static constexpr std::int32_t kDefaultFrameTime = 30;

    /// Copies name (asserts "name != NULL"); every other field takes its default.
    explicit AnimationInfo(const char16_t* name);

    std::u16string m_szName;                       ///< matched without regard to case
    std::int32_t m_nFrames = kDefaultFrames;       ///< cells used in the row
    std::int32_t m_nFrameTime = kDefaultFrameTime; ///< milliseconds per frame
    std::int32_t m_nLine = 0;                      ///< 0-based table line it was read from (informative)
    std::int32_t m_nNext = -1;                     ///< animation to continue with in mode 2
    bool m_bFlag = false;                          ///< the table's sixth column; nothing depends on it
    std::int32_t m_nMode = kModeLoop;              ///< 0 loop, 2 continue with next, other: stop
};
