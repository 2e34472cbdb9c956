// The killer of particles that reach the clip line.
#pragma once

#include "engine/particles/ParticleProcessor.h"

/// Clears the alive flag of every particle whose y is 590.0 or less.
class ClipKiller : public ParticleProcessor {
public:
    void Process(Particle* first, int count) override;
};
