// Vertex declarations.
#include "platform/gfx/VertexDeclaration.h"

namespace platform {

// Copies elements until one has stream 0xFF or 64 are taken; a null pointer leaves the list empty.
GfxGLVertexDeclaration::GfxGLVertexDeclaration(const GfxVertexElement* elements) {
    constexpr std::size_t kMaxElements = 64;
    for (std::size_t i = 0; elements != nullptr && i < kMaxElements && elements[i].stream != 0xFF; ++i) {
        m_Elements.push_back(elements[i]);
    }
}

}  // namespace platform
