// The 2D point renderer's quads in device pixels.
#include "engine/particles/PointRender2D.h"

#include "engine/core/CSingleton.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/graphics/ImgInfo.h"
#include "engine/particles/Particle.h"
#include "platform/gfx/Device.h"

static_assert(sizeof(PointRender2D::Vertex) == 28);

PointRender2D::PointRender2D() : ParticleRenderer(kVerticesPerParticle, sizeof(Vertex), kFvf2D) {}

void PointRender2D::Render(Particle* first, int count, int texture) {
    Fill fill;
    if (!BeginFill(count, texture, fill)) return;
    const CRenderer* renderer = CSingleton::GetRenderer();
    const float aspect = fill.image->nHeight != 0
                             ? static_cast<float>(fill.image->nWidth) / static_cast<float>(fill.image->nHeight)
                             : 1.0f;
    // The picture's place in a letterboxed back buffer, as image draws have it.
    // (The renderer's view offset is not applied: its switch is never on, so
    // image draws never apply it either.)
    const float offsetX = renderer->IsLetterboxed() ? static_cast<float>(renderer->GetPictureRect().left) : 0.0f;
    const float offsetY = renderer->IsLetterboxed() ? static_cast<float>(renderer->GetPictureRect().top) : 0.0f;

    auto* out = static_cast<Vertex*>(fill.vertices);
    for (int i = 0; i < fill.count; ++i) {
        const Particle& p = first[i];
        const float h = p.fSize;
        const float w = p.fSize * aspect;
        float corner[4][2] = {{p.vPos.x - w, p.vPos.y - h},   // A: top left
                              {p.vPos.x + w, p.vPos.y - h},   // B: top right
                              {p.vPos.x + w, p.vPos.y + h},   // C: bottom right
                              {p.vPos.x - w, p.vPos.y + h}};  // D: bottom left
        for (auto& xy : corner) {
            VirtualToDevicePoint(xy[0], xy[1]);
            xy[0] += offsetX;
            xy[1] += offsetY;
        }
        const std::uint32_t c = VertexColor(p);
        const auto vertex = [&](int k, float u, float v) {
            return Vertex{corner[k][0], corner[k][1], 0.0f, 1.0f, c, u, v};
        };
        // A, C, D, A, B, C.
        *out++ = vertex(0, 0.0f, fill.vmax);
        *out++ = vertex(2, fill.umax, 0.0f);
        *out++ = vertex(3, 0.0f, 0.0f);
        *out++ = vertex(0, 0.0f, fill.vmax);
        *out++ = vertex(1, fill.umax, fill.vmax);
        *out++ = vertex(2, fill.umax, 0.0f);
    }
    if (platform::GfxDevice* device = EndFill(fill)) {
        device->SetFVF(kFvf2D);
        device->DrawPrimitive(platform::PT_TRIANGLELIST, 0, static_cast<std::uint32_t>(2 * fill.count));
        device->SetFVF(kFvf3D);
    }
}
