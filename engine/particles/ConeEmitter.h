// The emitter that shoots new particles from one point in a spread of directions.
#pragma once

#include "engine/particles/ParticleProcessor.h"

/// Each particle starts at EmitterPos and flies along EmitterDir turned by random amounts (within EmitterSize.y along
/// EmitterUp and EmitterSize.x along the side axis EmitterUp x EmitterDir), at Speed plus a random extra up to
/// SpeedFuzzy.
class ConeEmitter : public ParticleProcessor {
public:
    void Process(Particle* first, int count) override;
};
