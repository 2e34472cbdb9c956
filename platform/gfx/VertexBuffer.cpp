// Vertex buffers in memory.
#include "platform/gfx/VertexBuffer.h"

namespace platform {

// Hands out direct pointers into a zero-filled byte vector that keeps its size for the buffer's
// life, counting each successful Lock until its Unlock.
GfxGLVertexBuffer::GfxGLVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, GfxPool pool)
    : m_Bytes(length, 0), m_nUsage(usage), m_nFvf(fvf), m_nPool(pool) {}

GfxResult GfxGLVertexBuffer::Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t /*flags*/) {
    if (data == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *data = nullptr;
    const std::uint64_t end = static_cast<std::uint64_t>(offset) + size;
    // The end is summed in 64 bits so it cannot wrap: offset 0xFFFFFFFF with size 2 is refused
    // instead of passing as 1.
    if (offset > m_Bytes.size() || end > m_Bytes.size() || (size == 0 && offset == m_Bytes.size() && offset != 0)) {
        return GFXERR_INVALIDCALL;
    }
    *data = m_Bytes.data() + offset;
    ++m_nLocks;
    return GFX_OK;
}

GfxResult GfxGLVertexBuffer::Unlock() {
    if (m_nLocks == 0) {
        return GFXERR_INVALIDCALL;
    }
    --m_nLocks;
    return GFX_OK;
}

}  // namespace platform
