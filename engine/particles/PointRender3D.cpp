// The 3D point renderer's quads.
#include "engine/particles/PointRender3D.h"

#include "engine/particles/Particle.h"
#include "platform/gfx/Device.h"

// Writes six vertices per particle into the memory BeginFill provides, then draws them as a
// triangle list. When BeginFill returns false nothing is written or drawn. EndFill comes after the
// last vertex and yields the device for the draw, or null to skip it.
static_assert(sizeof(PointRender3D::Vertex) == 24);

PointRender3D::PointRender3D() : ParticleRenderer(kVerticesPerParticle, sizeof(Vertex), kFvf3D) {}

void PointRender3D::Render(Particle* first, int count, int texture) {
    Fill fill;
    if (!BeginFill(count, texture, fill)) return;
    auto* out = static_cast<Vertex*>(fill.vertices);
    // The bound is fill.count, the number BeginFill settled on, and the draw below uses the same
    // number.
    for (int i = 0; i < fill.count; ++i) {
        const Particle& p = first[i];
        const float s = p.fSize;
        const float x = p.vPos.x, y = p.vPos.y, z = p.vPos.z;
        const std::uint32_t c = VertexColor(p);
        // P - R - U, P + R + U, P - R + U, P - R - U, P + R - U, P + R + U.
        *out++ = Vertex{x - s, y - s, z, c, 0.0f, fill.vmax};
        *out++ = Vertex{x + s, y + s, z, c, fill.umax, 0.0f};
        *out++ = Vertex{x - s, y + s, z, c, 0.0f, 0.0f};
        *out++ = Vertex{x - s, y - s, z, c, 0.0f, fill.vmax};
        *out++ = Vertex{x + s, y - s, z, c, fill.umax, fill.vmax};
        *out++ = Vertex{x + s, y + s, z, c, fill.umax, 0.0f};
    }
    // Each square is two triangles, so 10 particles give 60 vertices and a primitive count of 20.
    if (platform::GfxDevice* device = EndFill(fill))
        device->DrawPrimitive(platform::PT_TRIANGLELIST, 0, static_cast<std::uint32_t>(2 * fill.count));
}
