// The emitter that shoots new particles from one point in a spread of
// directions.
#include "engine/particles/ConeEmitter.h"

#include "engine/core/Random.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleParams.h"
#include "platform/gfx/Math.h"

// Gives each particle a start position and a velocity drawn from the shared parameters; m_lpParams
// must be set beforehand, since it is dereferenced even when count is 0.
void ConeEmitter::Process(Particle* first, int count) {
    const ParticleParams& params = *m_lpParams;
    const platform::GfxVector3& dir = params.EmitterDir;
    const platform::GfxVector3& up = params.EmitterUp;
    platform::GfxVector3 side;
    platform::GfxVec3Cross(&side, &up, &dir);
    for (int i = 0; i < count; ++i) {
        Particle& p = first[i];
        p.vPos = params.EmitterPos;
        // Subtracting half the size centres the shift on zero: a size of 0.5 gives -0.25 to 0.25.
        const float a = RandomFloat(0.0f, params.EmitterSize.y) - params.EmitterSize.y / 2.0f;
        const float b = RandomFloat(0.0f, params.EmitterSize.x) - params.EmitterSize.x / 2.0f;
        platform::GfxVector3 d{dir.x + b * side.x + a * up.x, dir.y + b * side.y + a * up.y,
                               dir.z + b * side.z + a * up.z};
        // Back to unit length, so that speed alone sets the pace; otherwise particles shifted
        // further sideways would fly faster.
        platform::GfxVec3Normalize(&d, &d);
        const float speed = params.Speed + RandomFloat(0.0f, params.SpeedFuzzy);
        p.vVelocity = platform::GfxVector3{speed * d.x, speed * d.y, speed * d.z};
        p.vPrevPos = p.vPos;
    }
}
