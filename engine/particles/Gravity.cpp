// The action that pulls particles down by a constant step.
#include "engine/particles/Gravity.h"

#include "engine/particles/Particle.h"
#include "engine/particles/ParticleParams.h"

void Gravity::Process(Particle* first, int count) {
    const float mass = m_lpParams->Mass;
    if (mass == 0.0f) return;
    const float step = -9.8f / mass;
    for (int i = 0; i < count; ++i) first[i].vPos.y += step;
}
