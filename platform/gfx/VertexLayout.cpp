// Vertex layouts from flexible vertex formats and declarations.
#include "platform/gfx/VertexLayout.h"

#include <algorithm>

namespace platform {

namespace {

// Turns a flexible vertex format or a declaration into byte offsets within one vertex, and counts
// the vertices a draw takes. FromFvf derives the offsets by walking the format's parts in their
// memory order with a running offset, while FromElements takes the offsets as given and picks
// elements by usage and type. Both begin with an invalid layout, and some offsets may already be
// filled in when it comes back invalid, so test valid before using the rest.
constexpr std::uint32_t kPositionMask = 0x400E;
constexpr std::uint32_t kPointSize = 0x020;
constexpr std::uint32_t kTexCountShift = 8;

/// Floats of texture set i: the two bits at 16 + 2i say 2 (0), 3 (1), 4 (2) or 1 (3).
std::uint32_t TexSetFloats(std::uint32_t fvf, std::uint32_t set) {
    static constexpr std::uint32_t kFloats[4] = {2, 3, 4, 1};
    return kFloats[(fvf >> (16 + 2 * set)) & 3u];
}

std::uint32_t DeclTypeSize(std::uint8_t type) {
    switch (type) {
    case DECLTYPE_FLOAT1: return 4;
    case DECLTYPE_FLOAT2: return 8;
    case DECLTYPE_FLOAT3: return 12;
    case DECLTYPE_FLOAT4: return 16;
    case DECLTYPE_COLOR: return 4;
    default: return 0;
    }
}

}  // namespace

GfxGLVertexLayout GfxGLVertexLayout::FromFvf(std::uint32_t fvf) {
    GfxGLVertexLayout layout;
    std::uint32_t offset = 0;
    // The position field is compared as a whole, so 0x006, which contains the XYZ bit, reaches the
    // default case and is not mistaken for plain XYZ.
    switch (fvf & kPositionMask) {
    case FVF_XYZ: offset = 12; break;
    case FVF_XYZRHW:
        offset = 16;
        layout.pretransformed = true;
        break;
    default: return layout;  // no position, blend weights or XYZW
    }
    layout.position = 0;
    if ((fvf & FVF_NORMAL) != 0) {
        layout.normal = static_cast<std::int32_t>(offset);
        offset += 12;
    }
    // No offset is kept for the point size, but its four bytes must be stepped over or the colours
    // and texture sets after it would be misplaced.
    if ((fvf & kPointSize) != 0) {
        offset += 4;
    }
    if ((fvf & FVF_DIFFUSE) != 0) {
        layout.diffuse = static_cast<std::int32_t>(offset);
        offset += 4;
    }
    if ((fvf & FVF_SPECULAR) != 0) {
        layout.specular = static_cast<std::int32_t>(offset);
        offset += 4;
    }
    const std::uint32_t sets = (fvf >> kTexCountShift) & 0xFu;
    // The count field can hold up to 15, but the format has room for eight sets; a larger count
    // leaves the layout invalid.
    if (sets > 8) {
        return layout;
    }
    // For example, XYZ with diffuse and one two-float set (0x142) gives diffuse at 12, texcoord at
    // 16 and a size of 24.
    for (std::uint32_t set = 0; set < sets; ++set) {
        const std::uint32_t floats = TexSetFloats(fvf, set);
        if (set == 0 && floats >= 2) {
            layout.texcoord = static_cast<std::int32_t>(offset);
        }
        offset += 4 * floats;
    }
    layout.size = offset;
    layout.valid = true;
    return layout;
}

GfxGLVertexLayout GfxGLVertexLayout::FromElements(const std::vector<GfxVertexElement>& elements) {
    GfxGLVertexLayout layout;
    std::uint32_t end = 0;
    for (const GfxVertexElement& e : elements) {
        if (e.stream == 0xFF) {
            break;
        }
        if (e.stream != 0) {
            continue;
        }
        const std::uint32_t size = DeclTypeSize(e.type);
        if (size == 0) {
            continue;
        }
        const auto offset = static_cast<std::int32_t>(e.offset);
        if (e.usage == DECLUSAGE_POSITIONT && e.type == DECLTYPE_FLOAT4 && e.usageIndex == 0) {
            layout.position = offset;
            layout.pretransformed = true;
        } else if (e.usage == DECLUSAGE_POSITION && e.type == DECLTYPE_FLOAT3 && e.usageIndex == 0) {
            layout.position = offset;
            layout.pretransformed = false;
        } else if (e.usage == DECLUSAGE_NORMAL && e.type == DECLTYPE_FLOAT3 && e.usageIndex == 0) {
            layout.normal = offset;
        } else if (e.usage == DECLUSAGE_COLOR && e.type == DECLTYPE_COLOR && e.usageIndex == 0) {
            layout.diffuse = offset;
        } else if (e.usage == DECLUSAGE_COLOR && e.type == DECLTYPE_COLOR && e.usageIndex == 1) {
            layout.specular = offset;
        } else if (e.usage == DECLUSAGE_TEXCOORD && e.usageIndex == 0 &&
                   (e.type == DECLTYPE_FLOAT2 || e.type == DECLTYPE_FLOAT3 || e.type == DECLTYPE_FLOAT4)) {
            layout.texcoord = offset;
        }
        // Elements may come in any order, so the size is the furthest end seen, including that of
        // elements no branch above picked.
        end = std::max(end, static_cast<std::uint32_t>(e.offset) + size);
    }
    layout.size = end;
    layout.valid = layout.position >= 0;
    return layout;
}

std::uint64_t GfxGLVertexLayout::VertexCount(GfxPrimitiveType type, std::uint32_t count) {
    // Widened first so the products cannot overflow: 1,500,000,000 listed triangles take
    // 4,500,000,000 vertices, more than 32 bits hold.
    const std::uint64_t n = count;
    switch (type) {
    case PT_POINTLIST: return n;
    case PT_LINELIST: return 2 * n;
    case PT_LINESTRIP: return n == 0 ? 0 : n + 1;
    case PT_TRIANGLELIST: return 3 * n;
    case PT_TRIANGLESTRIP:
    case PT_TRIANGLEFAN: return n == 0 ? 0 : n + 2;
    default: return 0;
    }
}

}  // namespace platform
