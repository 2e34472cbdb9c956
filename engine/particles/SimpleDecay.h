// The action that ages particles, fades them out and blends their colour.
#pragma once

#include "engine/particles/ParticleProcessor.h"

/// Per update: life falls by 1/60 per Age (a particle at 0 dies); at or below DecayLimit the alpha follows life /
/// DecayLimit; the colour runs from InitColor to FinalColor as life falls.
class SimpleDecay : public ParticleProcessor {
public:
    void Process(Particle* first, int count) override;
};
