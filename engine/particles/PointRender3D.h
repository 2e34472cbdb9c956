// The 3D point renderer: every particle a square facing the viewer.
#pragma once

#include <cstdint>

#include "engine/particles/ParticleRenderer.h"

/// Draws each particle as a square of half side size around its position,
/// along the x and y axes of the (identity) view: two triangles of six
/// untransformed vertices (FVF 0x142), the image's top row at the bottom.
class PointRender3D : public ParticleRenderer {
public:
    /// One vertex: position, colour, texture coordinates (24 bytes).
    struct Vertex {
        float x, y, z;
        std::uint32_t diffuse;
        float u, v;
    };
    static constexpr int kVerticesPerParticle = 6;

    PointRender3D();
    void Render(Particle* first, int count, int texture) override;
};
