// The device's record of GL's fixed state.
#include "platform/gfx/gl/StateCache.h"

#include "platform/gfx/gl/Functions.h"

namespace platform {

// Maps a switch to its slot in m_Caps; -1 means the switch has no slot and Enable passes it on
// unrecorded. A new case here needs kCaps and the initialisers of m_Caps to grow with it.
int GfxGLStateCache::CapIndex(std::uint32_t cap) {
    switch (cap) {
    case GL_BLEND: return 0;
    case GL_DEPTH_TEST: return 1;
    case GL_CULL_FACE: return 2;
    case GL_SCISSOR_TEST: return 3;
    case GL_DITHER: return 4;
    default: return -1;
    }
}

// A slot holds -1 until its first use, which equals neither 0 nor 1, so the first call after
// Invalidate reaches GL whichever way it switches.
void GfxGLStateCache::Enable(std::uint32_t cap, bool on) {
    const int index = CapIndex(cap);
    if (index >= 0 && m_Caps[index] == (on ? 1 : 0)) {
        return;
    }
    if (on) {
        GL().Enable(cap);
    } else {
        GL().Disable(cap);
    }
    if (index >= 0) {
        m_Caps[index] = on ? 1 : 0;
    }
}

// Both factors go to GL in one call, so a change in either sends the pair. The setters below
// follow the same pattern: compare, send, then record.
void GfxGLStateCache::BlendFunc(std::uint32_t source, std::uint32_t destination) {
    if (m_nBlendSource != source || m_nBlendDestination != destination) {
        GL().BlendFunc(source, destination);
        m_nBlendSource = source;
        m_nBlendDestination = destination;
    }
}

void GfxGLStateCache::BlendEquation(std::uint32_t equation) {
    if (m_nBlendEquation != equation) {
        GL().BlendEquation(equation);
        m_nBlendEquation = equation;
    }
}

void GfxGLStateCache::DepthFunc(std::uint32_t func) {
    if (m_nDepthFunc != func) {
        GL().DepthFunc(func);
        m_nDepthFunc = func;
    }
}

// The record has three values, -1 for unknown besides 0 and 1, which is why the bool is turned
// into a number before comparing.
void GfxGLStateCache::DepthMask(bool write) {
    if (m_nDepthMask != (write ? 1 : 0)) {
        GL().DepthMask(write ? GL_TRUE : GL_FALSE);
        m_nDepthMask = write ? 1 : 0;
    }
}

void GfxGLStateCache::CullFace(std::uint32_t face) {
    if (m_nCullFace != face) {
        GL().CullFace(face);
        m_nCullFace = face;
    }
}

void GfxGLStateCache::FrontFace(std::uint32_t winding) {
    if (m_nFrontFace != winding) {
        GL().FrontFace(winding);
        m_nFrontFace = winding;
    }
}

// One mode covers front and back faces, so a single recorded value describes the whole state.
void GfxGLStateCache::PolygonMode(std::uint32_t mode) {
    if (m_nPolygonMode != mode) {
        GL().PolygonMode(GL_FRONT_AND_BACK, mode);
        m_nPolygonMode = mode;
    }
}

// Red, green and blue are written in both cases; only the alpha channel varies, so it alone is
// recorded.
void GfxGLStateCache::ColorMask(bool alpha) {
    if (m_nColorMaskAlpha != (alpha ? 1 : 0)) {
        GL().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, alpha ? GL_TRUE : GL_FALSE);
        m_nColorMaskAlpha = alpha ? 1 : 0;
    }
}

// The unknown state is -1 in all four fields. GL rejects a negative width or height, so no valid
// rectangle can match it and be skipped by mistake.
void GfxGLStateCache::Viewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    if (m_Viewport[0] != x || m_Viewport[1] != y || m_Viewport[2] != width || m_Viewport[3] != height) {
        GL().Viewport(x, y, width, height);
        m_Viewport[0] = x;
        m_Viewport[1] = y;
        m_Viewport[2] = width;
        m_Viewport[3] = height;
    }
}

void GfxGLStateCache::Scissor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    if (m_Scissor[0] != x || m_Scissor[1] != y || m_Scissor[2] != width || m_Scissor[3] != height) {
        GL().Scissor(x, y, width, height);
        m_Scissor[0] = x;
        m_Scissor[1] = y;
        m_Scissor[2] = width;
        m_Scissor[3] = height;
    }
}

void GfxGLStateCache::DepthRange(float nearZ, float farZ) {
    if (m_DepthRange[0] != nearZ || m_DepthRange[1] != farZ) {
        GL().DepthRange(nearZ, farZ);
        m_DepthRange[0] = nearZ;
        m_DepthRange[1] = farZ;
    }
}

// Name 0 is a real value here, the default framebuffer, so the unknown state needs a different
// number. GL_FRAMEBUFFER sets the draw and the read binding together.
void GfxGLStateCache::BindFramebuffer(std::uint32_t name) {
    if (m_nFramebuffer != name) {
        GL().BindFramebuffer(GL_FRAMEBUFFER, name);
        m_nFramebuffer = name;
    }
}

void GfxGLStateCache::ActiveTexture(std::uint32_t unit) {
    if (m_nActiveUnit != unit) {
        GL().ActiveTexture(GL_TEXTURE0 + unit);
        m_nActiveUnit = unit;
    }
}

// The unit is made active even when the bind is then skipped, because callers may go on to change
// the texture through the active unit. The comparison uses the serial, not the name: GL can hand
// out a deleted texture's name again, and an equal name would then hide a different texture.
void GfxGLStateCache::BindTexture(std::uint32_t unit, std::uint64_t serial, std::uint32_t name) {
    ActiveTexture(unit);
    // Only units 0 and 1 have a record; a higher unit is bound on every call, and the test on unit
    // comes first to keep the array index in range.
    if (unit >= 2 || m_BoundSerial[unit] != serial) {
        GL().BindTexture(GL_TEXTURE_2D, name);
        if (unit < 2) {
            m_BoundSerial[unit] = serial;
        }
    }
}

}  // namespace platform
