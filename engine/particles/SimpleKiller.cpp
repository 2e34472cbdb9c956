// The killer of particles whose life has run out.
#include "engine/particles/SimpleKiller.h"

#include "engine/particles/Particle.h"

void SimpleKiller::Process(Particle* first, int count) {
    for (int i = 0; i < count; ++i)
        if (first[i].fLife <= 0.0f) first[i].bAlive = false;
}
