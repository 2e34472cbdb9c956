// The base of the components that receive the dead particles a system hands
// over (templates list them under the kind Spawner).
#pragma once

#include "engine/particles/ParticleComponent.h"

struct Particle;

/// A component that may fill free particle records when a particle dies.
class ParticleSpawner : public ParticleComponent {
public:
    /// Receives the free records after the live ones (freeCount of them) and
    /// the particle that died; returns how many records it filled from the
    /// first one on. The system takes at most freeCount of them. The records
    /// filled should be alive: a dead one would be handed over again.
    virtual int Spawn(Particle* freeRecords, int freeCount, const Particle& dead) = 0;
};
