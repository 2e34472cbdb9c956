// The emitter that scatters new particles over a box around the emitter
// position, all flying one way.
#include "engine/particles/PlaneEmitter.h"

#include "engine/core/Random.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleParams.h"
#include "platform/gfx/Math.h"

// Scatters a block of new particles over a box aligned with the world axes and gives them one
// shared velocity. EmitterDir sets only the flight direction; it does not turn the box.
void PlaneEmitter::Process(Particle* first, int count) {
    ParticleParams& params = *m_lpParams;
    // With a direction of length 1, the velocity set below has exactly the length Speed.
    platform::GfxVec3Normalize(&params.EmitterDir, &params.EmitterDir);
    const platform::GfxVector3& size = params.EmitterSize;
    for (int i = 0; i < count; ++i) {
        Particle& p = first[i];
        // Taking off half the size centres the range: a size.x of 4 gives offsets from -2 to 2.
        const float dx = RandomFloat(0.0f, size.x) - size.x / 2.0f;
        const float dy = RandomFloat(0.0f, size.y) - size.y / 2.0f;
        const float dz = RandomFloat(0.0f, size.z) - size.z / 2.0f;
        p.vPos = platform::GfxVector3{params.EmitterPos.x + dx, params.EmitterPos.y + dy, params.EmitterPos.z + dz};
        p.vVelocity = platform::GfxVector3{params.Speed * params.EmitterDir.x, params.Speed * params.EmitterDir.y,
                                           params.Speed * params.EmitterDir.z};
        p.vPrevPos = p.vPos;
    }
}
