// UICreditLine: one line of the credits roll: its text, font, colour, the
// x offset that centres it, and whether it is a blank line.
#pragma once

#include <cstdint>
#include <string>

struct UICreditLine {
    std::u16string m_szText;           ///< the text as drawn (empty for a blank line)
    std::int32_t m_nFont = 0;
    std::uint32_t m_nColor = 0xFFFFFFFFu;
    std::int32_t m_nOffsetX = 0;       ///< added to the roll's left edge
    bool m_bBlank = false;             ///< takes its line's room, draws nothing
};
