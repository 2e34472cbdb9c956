// A vertex declaration: its elements up to the end element. Not for use
// outside platform/.
#pragma once

#include <vector>

#include "platform/gfx/Device.h"

namespace platform {

class GfxGLVertexDeclaration : public GfxVertexDeclaration {
public:
    /// Copies the elements up to and without the end element (at most 64).
    explicit GfxGLVertexDeclaration(const GfxVertexElement* elements);

    const std::vector<GfxVertexElement>& Elements() const { return m_Elements; }

protected:
    ~GfxGLVertexDeclaration() override = default;

private:
    std::vector<GfxVertexElement> m_Elements;
};

}  // namespace platform
