// A game object with a floor footprint, which the shop blocks in its
// path-finding grid.
#pragma once

#include <cstdint>

#include "game/shop/GameObject.h"

/// Type 3; also the base of garments, money pop-ups and interactive objects.
class Obstacle : public GameObject {
public:
    Obstacle();
    ~Obstacle() override;

    /// The common fields, then the footprint flag and, when it is set, the
    /// footprint's left, top, right and bottom offsets.
    void Load(TemplateReader& reader) override;
    /// All four -1 without a footprint; else the offsets around the frame:
    /// left + trunc(x) - width / 2, top + trunc(y) - height,
    /// right + trunc(x) + width / 2, bottom + trunc(y).
    platform::Rect GetFootprint() const;

    bool m_bNoFootprint = true;
    std::int32_t m_nFootLeft = 0;
    std::int32_t m_nFootTop = 0;
    std::int32_t m_nFootRight = 0;
    std::int32_t m_nFootBottom = 0;
};
