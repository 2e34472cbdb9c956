// The action that pulls particles down by a constant step.
#pragma once

#include "engine/particles/ParticleProcessor.h"

/// Moves every particle's y by -9.8 / Mass per update (x, z and the velocity stay); nothing with Mass 0.
class Gravity : public ParticleProcessor {
public:
    void Process(Particle* first, int count) override;
};
