// The shared part of the particle renderers: the dynamic vertex buffer, its
// lock and the states set around the one draw call.
#include "engine/particles/ParticleRenderer.h"

#include <algorithm>
#include <limits>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/graphics/ImgInfo.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleParams.h"
#include "platform/gfx/Device.h"

using namespace platform;

namespace {

/// The device interface the renderer draws on, or null.
GfxDevice* CurrentDevice() {
    CRenderer* renderer = nullptr;
    // A missing renderer arrives as a thrown Exception pointer. It is deleted here and reported as
    // no device, so callers need only a null check.
    try {
        renderer = CSingleton::GetRenderer();
    } catch (Exception* e) {
        delete e;
        return nullptr;
    }
    CDevice* device = renderer->GetDevice();
    return device ? device->GetD3DDevice() : nullptr;
}

}  // namespace

ParticleRenderer::ParticleRenderer(int verticesPerParticle, std::uint32_t vertexSize, std::uint32_t fvf)
    : m_nVerticesPerParticle(verticesPerParticle), m_nVertexSize(vertexSize), m_nFvf(fvf) {}

ParticleRenderer::~ParticleRenderer() { ReleaseBuffers(); }

void ParticleRenderer::CreateBuffers(int capacity) {
    ReleaseBuffers();
    // Computed in 64 bits so that the check against the 32-bit limit sees the true length: 16384
    // particles of 2 vertices with 24 bytes each take 786432 bytes.
    const unsigned long long length = static_cast<unsigned long long>(std::max(capacity, 0)) *
                                      static_cast<unsigned long long>(m_nVerticesPerParticle) * m_nVertexSize;
    GfxDevice* device = CurrentDevice();
    if (device && length > 0 && length <= std::numeric_limits<std::uint32_t>::max()) {
        GfxVertexBuffer* buffer = nullptr;
        if (GfxSucceeded(device->CreateVertexBuffer(static_cast<std::uint32_t>(length), USAGE_DYNAMIC, m_nFvf,
                                                    POOL_DEFAULT, &buffer)))
            m_lpParticleBuffer = buffer;
        else if (buffer)
            buffer->Release();
    }
    // The old buffer was released at the start, so a pointer that is not null can only come from
    // this creation.
    BV_ASSERT(m_lpParticleBuffer != nullptr, "m_lpParticleBuffer != NULL");
    m_nCapacity = capacity;
}

void ParticleRenderer::ReleaseBuffers() {
    SafeRelease(&m_lpParticleBuffer);
    m_nCapacity = 0;
}

// When this returns true the buffer is locked, and the caller must finish with EndFill; when it
// returns false there is nothing to unlock.
bool ParticleRenderer::BeginFill(int count, int texture, Fill& fill) {
    if (!m_lpParticleBuffer) return false;
    BV_ASSERT(texture >= 0, "texture >= 0");
    // Particles beyond the buffer's capacity are left out, so callers must loop to fill.count and
    // not to their own count.
    fill.count = std::min(count, m_nCapacity);
    if (fill.count <= 0) return false;
    fill.image = CSingleton::GetRenderer()->GetImage(texture);
    // An image 200 wide in a texture 256 wide gives umax 0.78125, which keeps the padding out of
    // the drawn quad.
    fill.umax = fill.image->nTexWidth > 0
                    ? static_cast<float>(fill.image->nWidth) / static_cast<float>(fill.image->nTexWidth)
                    : 1.0f;
    fill.vmax = fill.image->nTexHeight > 0
                    ? static_cast<float>(fill.image->nHeight) / static_cast<float>(fill.image->nTexHeight)
                    : 1.0f;
    // Discard gives up the old contents, so the driver need not wait for a draw still reading
    // them; every vertex to be drawn must be written anew.
    if (GfxFailed(m_lpParticleBuffer->Lock(0, 0, &fill.vertices, LOCK_DISCARD))) return false;
    if (!fill.vertices) {
        m_lpParticleBuffer->Unlock();
        return false;
    }
    return true;
}

GfxDevice* ParticleRenderer::EndFill(const Fill& fill) {
    m_lpParticleBuffer->Unlock();
    GfxDevice* device = CurrentDevice();
    if (!device) return nullptr;
    // Stands in for the blend factors of a renderer whose SetParams was not called.
    static const ParticleParams kDefaults;
    const ParticleParams& params = m_lpParams ? *m_lpParams : kDefaults;
    device->SetRenderState(RS_SRCBLEND, static_cast<std::uint32_t>(params.SrcBlend));
    device->SetRenderState(RS_DESTBLEND, static_cast<std::uint32_t>(params.DestBlend));
    device->SetTexture(0, fill.image->lpTexture);
    device->SetStreamSource(0, m_lpParticleBuffer, 0, m_nVertexSize);
    return device;
}

std::uint32_t ParticleRenderer::VertexColor(const Particle& p) {
    // The colour's own alpha byte is replaced: nAlpha 0x80 with nColor 0xFF336699 gives
    // 0x80336699.
    return static_cast<std::uint32_t>(p.nAlpha) << 24 | (p.nColor & 0x00FFFFFFu);
}
