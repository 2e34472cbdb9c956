// What the device last told GL about its fixed state (switches, blending,
// depth, culling, fill, masks, viewport, scissor, depth range, the bound
// framebuffer and textures), so that a draw only sends what changed: on
// software renderers even a repeated state call can cost as much as a draw.
// Not for use outside platform/.
#pragma once

#include <cstdint>

namespace platform {

class GfxGLStateCache {
public:
    /// Forgets everything (after GL state was changed behind the cache's back).
    void Invalidate() { *this = GfxGLStateCache(); }

    /// GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST or GL_DITHER.
    void Enable(std::uint32_t cap, bool on);
    void BlendFunc(std::uint32_t source, std::uint32_t destination);
    void BlendEquation(std::uint32_t equation);
    void DepthFunc(std::uint32_t func);
    void DepthMask(bool write);
    void CullFace(std::uint32_t face);
    void FrontFace(std::uint32_t winding);
    void PolygonMode(std::uint32_t mode);
    void ColorMask(bool alpha);
    void Viewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void Scissor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void DepthRange(float nearZ, float farZ);
    void BindFramebuffer(std::uint32_t name);
    /// Binds a texture (serial: the object's own never-reused number, 0 for
    /// none) to a unit, making that unit active.
    void BindTexture(std::uint32_t unit, std::uint64_t serial, std::uint32_t name);
    /// Makes a unit active.
    void ActiveTexture(std::uint32_t unit);

private:
    static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
    static constexpr int kCaps = 5;
    static int CapIndex(std::uint32_t cap);

    std::int8_t m_Caps[kCaps] = {-1, -1, -1, -1, -1};
    std::uint32_t m_nBlendSource = kUnknown;
    std::uint32_t m_nBlendDestination = kUnknown;
    std::uint32_t m_nBlendEquation = kUnknown;
    std::uint32_t m_nDepthFunc = kUnknown;
    std::int8_t m_nDepthMask = -1;
    std::uint32_t m_nCullFace = kUnknown;
    std::uint32_t m_nFrontFace = kUnknown;
    std::uint32_t m_nPolygonMode = kUnknown;
    std::int8_t m_nColorMaskAlpha = -1;
    std::int32_t m_Viewport[4] = {-1, -1, -1, -1};
    std::int32_t m_Scissor[4] = {-1, -1, -1, -1};
    float m_DepthRange[2] = {-1.0f, -1.0f};
    std::uint32_t m_nFramebuffer = kUnknown;
    std::uint32_t m_nActiveUnit = kUnknown;
    std::uint64_t m_BoundSerial[2] = {~0ull, ~0ull};
};

}  // namespace platform
