// The base of the components that work on a block of particle records:
// emitters, killers and actions.
#pragma once

#include "engine/particles/ParticleComponent.h"

struct Particle;

/// A component that processes count consecutive particle records. Listed as
/// an emitter it processes each newly emitted block; as an action or a
/// killer, all live particles on every update.
class ParticleProcessor : public ParticleComponent {
public:
    /// Works on the count records from first on.
    virtual void Process(Particle* first, int count) = 0;
};
