// The killer of particles that reach the clip line.
#include "engine/particles/ClipKiller.h"

#include "engine/particles/Particle.h"

namespace {
constexpr float kClipLine = 590.0f;
}  // namespace

void ClipKiller::Process(Particle* first, int count) {
    for (int i = 0; i < count; ++i)
        if (first[i].vPos.y <= kClipLine) first[i].bAlive = false;
}
