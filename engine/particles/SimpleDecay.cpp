// The action that ages particles, fades them out and blends their colour.
#include "engine/particles/SimpleDecay.h"

#include <cstdint>

#include "engine/particles/Particle.h"
#include "engine/particles/ParticleParams.h"

namespace {

/// One sixtieth: the life a particle of Age 1 loses per update.
constexpr float kLifeStep = 0.016666668f;

/// A value truncated into a byte (0 for anything not above 0, NaN included).
std::uint8_t TruncateToByte(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<std::uint8_t>(value);
}

/// One channel of the blend of two colours at t.
std::uint32_t BlendChannel(std::uint32_t from, std::uint32_t to, int shift, float t) {
    const float c0 = static_cast<float>((from >> shift) & 0xFFu) / 255.0f;
    const float c1 = static_cast<float>((to >> shift) & 0xFFu) / 255.0f;
    const float c = c0 + (c1 - c0) * t;
    std::uint32_t channel = 0;
    if (c >= 1.0f)
        channel = 255;
    else if (c > 0.0f)
        channel = TruncateToByte(c * 255.0f + 0.5f);
    return channel << shift;
}

}  // namespace

void SimpleDecay::Process(Particle* first, int count) {
    const ParticleParams& params = *m_lpParams;
    const float step = kLifeStep / params.Age;
    for (int i = 0; i < count; ++i) {
        Particle& p = first[i];
        p.fLife -= step;
        if (!(p.fLife > 0.0f)) {
            p.fLife = 0.0f;
            p.bAlive = false;
        }
        if (params.DecayLimit == 0.0f)
            p.nAlpha = 255;
        else if (p.fLife <= params.DecayLimit)
            p.nAlpha = TruncateToByte(p.fLife / params.DecayLimit * 255.0f);
        const float t = 1.0f - p.fLife;
        p.nColor = BlendChannel(params.InitColor, params.FinalColor, 24, t) |
                   BlendChannel(params.InitColor, params.FinalColor, 16, t) |
                   BlendChannel(params.InitColor, params.FinalColor, 8, t) |
                   BlendChannel(params.InitColor, params.FinalColor, 0, t);
    }
}
