// The base of the particle renderers: one dynamic vertex buffer sized for
// the system's capacity, rewritten with a single discard lock and sent with
// a single draw call every frame.
#pragma once

#include <cstdint>

#include "engine/particles/ParticleComponent.h"

struct ImgInfo;
struct Particle;
namespace platform {
class GfxDevice;
class GfxVertexBuffer;
}  // namespace platform

/// A component that draws the live particles of its system. Templates list
/// renderers under the kind Renderer; the system's first renderer draws.
class ParticleRenderer : public ParticleComponent {
public:
    /// The vertex format of the 3D renderers and of the particle pass.
    static constexpr std::uint32_t kFvf3D = 0x142;
    /// The pre-transformed vertex format of the 2D renderer.
    static constexpr std::uint32_t kFvf2D = 0x144;

    /// Draws count particles from first on with the image of the given index.
    /// Nothing is drawn while the renderer has no buffer (released, or not
    /// recreated after a failed device reset) or when the lock fails; an
    /// invalid image index fails the assertion "texture >= 0".
    virtual void Render(Particle* first, int count, int texture) = 0;
    /// Creates the dynamic vertex buffer for capacity particles in the
    /// default pool (an existing one is released first); a buffer that cannot
    /// be made (no device, capacity below 1, a length beyond 32 bits, or a
    /// failed creation) fails the assertion "m_lpParticleBuffer != NULL".
    virtual void CreateBuffers(int capacity);
    /// Releases the vertex buffer; it is null afterwards.
    virtual void ReleaseBuffers();
    /// Releases the vertex buffer first.
    ~ParticleRenderer() override;

    /// The vertex buffer (null while released).
    platform::GfxVertexBuffer* GetBuffer() const { return m_lpParticleBuffer; }
    /// The number of particles the buffer holds (0 while released).
    int GetCapacity() const { return m_lpParticleBuffer ? m_nCapacity : 0; }
    int GetVerticesPerParticle() const { return m_nVerticesPerParticle; }
    std::uint32_t GetVertexSize() const { return m_nVertexSize; }
    std::uint32_t GetFvf() const { return m_nFvf; }

protected:
    /// A renderer writing verticesPerParticle vertices of vertexSize bytes
    /// in the vertex format fvf for each particle.
    ParticleRenderer(int verticesPerParticle, std::uint32_t vertexSize, std::uint32_t fvf);

    /// What a draw fills: the image's record, the part of its texture the
    /// image covers (umax, vmax), the locked vertices and the particle count
    /// that fits the buffer.
    struct Fill {
        ImgInfo* image = nullptr;
        float umax = 1.0f;
        float vmax = 1.0f;
        void* vertices = nullptr;
        int count = 0;
    };
    /// Checks the buffer and the image index, reads the image and locks the
    /// whole buffer with the discard flag; false when nothing is to be drawn.
    bool BeginFill(int count, int texture, Fill& fill);
    /// Unlocks, sets the system's blend factors, the image's texture on stage
    /// 0 and the buffer as stream 0; returns the device to draw with (null
    /// when there is none).
    platform::GfxDevice* EndFill(const Fill& fill);

    /// Opacity and colour of a particle: its alpha over the colour's red, green and blue.
    static std::uint32_t VertexColor(const Particle& p);

    platform::GfxVertexBuffer* m_lpParticleBuffer = nullptr;

private:
    int m_nVerticesPerParticle;
    std::uint32_t m_nVertexSize;
    std::uint32_t m_nFvf;
    int m_nCapacity = 0;
};
