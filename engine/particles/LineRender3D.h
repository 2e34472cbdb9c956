// The 3D line renderer: every particle a streak behind it along its last move.
#pragma once

#include <cstdint>

#include "engine/particles/ParticleRenderer.h"

/// Draws each particle as a line of length size from its position back
/// along the direction of its last move (FVF 0x142, a line list). A particle
/// that has not moved has no direction, and its line has no length.
class LineRender3D : public ParticleRenderer {
public:
    /// One vertex: position, colour, texture coordinates (24 bytes).
    struct Vertex {
        float x, y, z;
        std::uint32_t diffuse;
        float u, v;
    };
    static constexpr int kVerticesPerParticle = 2;

    LineRender3D();
    void Render(Particle* first, int count, int texture) override;
};
