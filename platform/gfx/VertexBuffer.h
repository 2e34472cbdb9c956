// A vertex buffer whose bytes live in memory: the OpenGL device draws from it
// with client-side arrays, and the recording double uses it as it is. Not for
// use outside platform/.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/Device.h"

namespace platform {

class GfxGLVertexBuffer : public GfxVertexBuffer {
public:
    /// A zero-filled buffer of length bytes (length must not be 0).
    GfxGLVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, GfxPool pool);

    /// Maps size bytes from offset; offset 0 with size 0 maps the whole
    /// buffer, size 0 the rest from offset. Fails for a part beyond the end.
    GfxResult Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) override;
    GfxResult Unlock() override;

    std::uint32_t Length() const { return static_cast<std::uint32_t>(m_Bytes.size()); }
    std::uint32_t Usage() const { return m_nUsage; }
    std::uint32_t Fvf() const { return m_nFvf; }
    GfxPool Pool() const { return m_nPool; }
    const std::uint8_t* Bytes() const { return m_Bytes.data(); }
    /// True while a Lock waits for its Unlock.
    bool IsLocked() const { return m_nLocks > 0; }

protected:
    ~GfxGLVertexBuffer() override = default;

private:
    std::vector<std::uint8_t> m_Bytes;
    std::uint32_t m_nUsage;
    std::uint32_t m_nFvf;
    GfxPool m_nPool;
    std::uint32_t m_nLocks = 0;
};

}  // namespace platform
