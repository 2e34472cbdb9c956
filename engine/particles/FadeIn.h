// The action that fades new particles in.
#pragma once

#include "engine/particles/ParticleProcessor.h"

/// For a particle whose life is above DecayLimit: transparent at life 1.0, opaque from life 0.85 on, linear between.
class FadeIn : public ParticleProcessor {
public:
    void Process(Particle* first, int count) override;
};
