// The emitter that fills a box in front of the emitter with new particles.
#include "engine/particles/VolumnEmitter.h"

#include "engine/core/Random.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleParams.h"
#include "platform/gfx/Math.h"

// Builds side, up and forward axes from the emitter's directions and scatters new particles
// through a box along them, each flying forward at its own speed. The normalised directions are
// written back to the parameter block.
void VolumnEmitter::Process(Particle* first, int count) {
    ParticleParams& params = *m_lpParams;
    platform::GfxVec3Normalize(&params.EmitterUp, &params.EmitterUp);
    platform::GfxVec3Normalize(&params.EmitterDir, &params.EmitterDir);
    const platform::GfxVector3& dir = params.EmitterDir;
    const platform::GfxVector3& up = params.EmitterUp;
    platform::GfxVector3 side;
    platform::GfxVec3Cross(&side, &up, &dir);
    // Up and forward need not be perpendicular, and their cross product is then shorter than 1;
    // without this step the box would be narrower than size.x.
    platform::GfxVec3Normalize(&side, &side);
    const platform::GfxVector3& size = params.EmitterSize;
    for (int i = 0; i < count; ++i) {
        Particle& p = first[i];
        // The depth is not centred: a size.z of 10 puts particles 0 to 10 ahead of EmitterPos.
        const float c = RandomFloat(0.0f, size.z);
        const float b = RandomFloat(0.0f, size.y) - size.y / 2.0f;
        const float a = RandomFloat(0.0f, size.x) - size.x / 2.0f;
        p.vPos = platform::GfxVector3{params.EmitterPos.x + a * side.x + b * up.x + c * dir.x,
                                      params.EmitterPos.y + a * side.y + b * up.y + c * dir.y,
                                      params.EmitterPos.z + a * side.z + b * up.z + c * dir.z};
        const float speed = params.Speed + RandomFloat(0.0f, params.SpeedFuzzy);
        p.vVelocity = platform::GfxVector3{speed * dir.x, speed * dir.y, speed * dir.z};
        p.vPrevPos = p.vPos;
    }
}
