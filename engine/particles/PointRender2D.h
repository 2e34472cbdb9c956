// The 2D point renderer: every particle an image-shaped quad on the virtual
// screen, drawn pre-transformed.
#pragma once

#include <cstdint>

#include "engine/particles/ParticleRenderer.h"

/// Draws each particle as a quad of half height size and the image's aspect
/// ratio around its position in virtual-screen pixels (z ignored): two
/// triangles of six pre-transformed vertices (FVF 0x144) placed in the
/// device's picture like every image draw, the image's top row at the
/// bottom. The vertex format is switched back to 0x142 after the draw.
class PointRender2D : public ParticleRenderer {
public:
    /// One vertex: pre-transformed position, colour, texture coordinates (28 bytes).
    struct Vertex {
        float x, y, z, rhw;
        std::uint32_t diffuse;
        float u, v;
    };
    static constexpr int kVerticesPerParticle = 6;

    PointRender2D();
    void Render(Particle* first, int count, int texture) override;
};
