// One particle of a particle system: where it is, where it was before its
// last move, how it moves, and how it looks while its life runs down.
#pragma once

#include <cstdint>

#include "platform/gfx/Types.h"

/// A particle record. A fresh record sits at the origin, does not move, is
/// opaque white of size 1 with a full life. Coordinates are virtual-screen
/// pixels for the 2D renderer (y downwards) and world units for the 3D ones.
struct Particle {
    platform::GfxVector3 vPos{0.0f, 0.0f, 0.0f};       ///< position
    platform::GfxVector3 vPrevPos{0.0f, 0.0f, 0.0f};   ///< the position before the last move
    platform::GfxVector3 vVelocity{0.0f, 0.0f, 0.0f};  ///< added to the position once per update
    std::uint32_t nColor = 0xFFFFFFFFu;                 ///< ARGB; its alpha byte is not drawn
    float fSize = 1.0f;   ///< half the height of the drawn quad, or the length of a line
    float fLife = 1.0f;   ///< runs down to 0
    bool bAlive = true;   ///< cleared by a killer; the particle goes in the same update
    std::uint8_t nAlpha = 255;  ///< the opacity the renderers draw with
};
