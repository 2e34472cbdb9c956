// Where the parts of a vertex lie, read from a flexible vertex format or a
// vertex declaration: the position (pre-transformed x, y, z, rhw or
// untransformed x, y, z), normal, diffuse and specular colours and the first
// texture-coordinate pair. Not for use outside platform/.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/Types.h"

namespace platform {

struct GfxGLVertexLayout {
    bool valid = false;           ///< false for a format the device cannot draw
    bool pretransformed = false;  ///< x, y in back-buffer pixels, z depth, rhw
    std::uint32_t size = 0;       ///< bytes the format's parts take
    std::int32_t position = -1;   ///< byte offsets of the parts, -1 when absent
    std::int32_t normal = -1;
    std::int32_t diffuse = -1;
    std::int32_t specular = -1;
    std::int32_t texcoord = -1;

    /// The layout of a flexible vertex format (position XYZ or XYZRHW, with
    /// optional normal, point size, diffuse, specular and texture sets).
    static GfxGLVertexLayout FromFvf(std::uint32_t fvf);
    /// The layout of stream 0 of a declaration (up to its end element).
    static GfxGLVertexLayout FromElements(const std::vector<GfxVertexElement>& elements);
    /// Vertices that count primitives of a type take (0 for an unknown type).
    static std::uint64_t VertexCount(GfxPrimitiveType type, std::uint32_t count);
};

}  // namespace platform
