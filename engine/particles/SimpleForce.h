// The action that moves particles by their velocity, with damping.
#pragma once

#include "engine/particles/ParticleProcessor.h"

/// Remembers the position, adds the velocity to it, then scales the velocity by 1 - Damping held within 0 to 1. Once
/// per update, not scaled by the frame time.
class SimpleForce : public ParticleProcessor {
public:
    void Process(Particle* first, int count) override;
};
