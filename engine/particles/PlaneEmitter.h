// The emitter that scatters new particles over a box around the emitter position, all flying one way.
#pragma once

#include "engine/particles/ParticleProcessor.h"

/// Normalises EmitterDir in place; each particle starts at EmitterPos plus a random offset within EmitterSize centred
/// on it (drawn x, y, z) and flies at Speed along EmitterDir.
class PlaneEmitter : public ParticleProcessor {
public:
    void Process(Particle* first, int count) override;
};
