// The emitter that fills a box in front of the emitter with new particles.
#pragma once

#include "engine/particles/ParticleProcessor.h"

/// Normalises EmitterUp and EmitterDir in place; each particle starts in the box spanned by the side axis, EmitterUp
/// and EmitterDir (EmitterSize.x and .y centred, .z from the emitter forward) and flies along EmitterDir at Speed
/// plus a random extra up to SpeedFuzzy.
class VolumnEmitter : public ParticleProcessor {
public:
    void Process(Particle* first, int count) override;
};
