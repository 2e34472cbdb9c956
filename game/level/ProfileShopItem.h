// One fixture a player placed in the shop, kept in the profile and re-created
// at every level start.
#pragma once

#include <cstddef>
#include <cstdint>

struct ProfileShopItem {
    /// Capacity, in characters, of the template name (its terminating 0 included).
    static constexpr std::size_t kTextLength = 512;

    char16_t m_szTemplate[kTextLength] = {};  ///< the object template name
    float m_fX = 0.0f;                        ///< position
    float m_fY = 0.0f;
    std::int32_t m_nFacing = 0;
};
