// The action that fades new particles in.
#include "engine/particles/FadeIn.h"

#include <cstdint>

#include "engine/particles/Particle.h"
#include "engine/particles/ParticleParams.h"

namespace {
/// The life at which a particle has faded in completely, and the factor
/// that maps life 1.0 down to it onto 1 down to 0.
constexpr float kOpaqueLife = 0.85f;
constexpr float kFadeScale = 6.6666665f;
}  // namespace

void FadeIn::Process(Particle* first, int count) {
    const float limit = m_lpParams->DecayLimit;
    for (int i = 0; i < count; ++i) {
        Particle& p = first[i];
        if (!(p.fLife > limit)) continue;
        const float t = (p.fLife - kOpaqueLife) * kFadeScale;
        if (t <= 0.0f) {
            p.nAlpha = 255;
        } else {
            const float a = (1.0f - t) * 255.0f;
            p.nAlpha = a > 0.0f ? (a >= 255.0f ? 255 : static_cast<std::uint8_t>(a)) : 0;
        }
    }
}
