// One row of the high-score table: a name, a score and the levels passed.
#pragma once

#include <cstddef>
#include <cstdint>

struct HighScoreEntry {
    /// Capacity, in characters, of the name (its terminating 0 included).
    static constexpr std::size_t kTextLength = 512;

    char16_t m_szName[kTextLength] = {};
    std::int32_t m_nScore = 0;
    std::int32_t m_nLevel = 0;
};
