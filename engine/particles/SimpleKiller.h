// The killer of particles whose life has run out.
#pragma once

#include "engine/particles/ParticleProcessor.h"

/// Clears the alive flag of every particle whose life is 0 or less.
class SimpleKiller : public ParticleProcessor {
public:
    void Process(Particle* first, int count) override;
};
