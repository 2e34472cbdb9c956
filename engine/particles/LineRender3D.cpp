// The 3D line renderer's streaks.
#include "engine/particles/LineRender3D.h"

#include "engine/particles/Particle.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"

// Draws each particle as a two-vertex line with its head at the position and its tail fSize behind
// it. BeginFill locks the buffer, the loop writes the vertices in pairs, and EndFill unlocks it
// and hands back the device for the draw.
static_assert(sizeof(LineRender3D::Vertex) == 24);

LineRender3D::LineRender3D() : ParticleRenderer(kVerticesPerParticle, sizeof(Vertex), kFvf3D) {}

void LineRender3D::Render(Particle* first, int count, int texture) {
    Fill fill;
    if (!BeginFill(count, texture, fill)) return;
    auto* out = static_cast<Vertex*>(fill.vertices);
    for (int i = 0; i < fill.count; ++i) {
        const Particle& p = first[i];
        // A move from x 3 to x 7 with size 2 gives d = 4, then 1, then 2, so the tail lies at x 5.
        platform::GfxVector3 d{p.vPos.x - p.vPrevPos.x, p.vPos.y - p.vPrevPos.y, p.vPos.z - p.vPrevPos.z};
        platform::GfxVec3Normalize(&d, &d);  // a zero move stays zero
        d = platform::GfxVector3{d.x * p.fSize, d.y * p.fSize, d.z * p.fSize};
        const std::uint32_t c = VertexColor(p);
        *out++ = Vertex{p.vPos.x, p.vPos.y, p.vPos.z, c, 0.0f, 0.0f};
        *out++ = Vertex{p.vPos.x - d.x, p.vPos.y - d.y, p.vPos.z - d.z, c, 0.0f, 1.0f};
    }
    // The draw call counts lines, not vertices.
    if (platform::GfxDevice* device = EndFill(fill))
        device->DrawPrimitive(platform::PT_LINELIST, 0, static_cast<std::uint32_t>(fill.count));
}
