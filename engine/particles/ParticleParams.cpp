// The colour packing of the particle parameter block.
#include "engine/particles/ParticleParams.h"

std::uint32_t ParticleParams::PackColor(int r, int g, int b) {
    return 0xFF000000u | (static_cast<std::uint32_t>(r) & 0xFFu) << 16 | (static_cast<std::uint32_t>(g) & 0xFFu) << 8 |
           (static_cast<std::uint32_t>(b) & 0xFFu);
}
