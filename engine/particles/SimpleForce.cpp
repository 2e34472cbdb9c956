// The action that moves particles by their velocity, with damping.
#include "engine/particles/SimpleForce.h"

#include <algorithm>

#include "engine/particles/Particle.h"
#include "engine/particles/ParticleParams.h"

// Moves each particle by its velocity and only then damps it: at velocity 10 and Damping 0.1 it
// moves 10, and the next update 9.
void SimpleForce::Process(Particle* first, int count) {
    // Without the clamp, a Damping above 1 would reverse the velocity.
    const float keep = std::clamp(1.0f - m_lpParams->Damping, 0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        Particle& p = first[i];
        p.vPrevPos = p.vPos;
        p.vPos.x += p.vVelocity.x;
        p.vPos.y += p.vVelocity.y;
        p.vPos.z += p.vVelocity.z;
        p.vVelocity.x *= keep;
        p.vVelocity.y *= keep;
        p.vVelocity.z *= keep;
    }
}
