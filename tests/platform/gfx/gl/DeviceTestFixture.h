// A fixture for the OpenGL device tests: the real graphics system, a window,
// a device of a chosen size and format, the vertex layouts the engine draws
// with, quad and texture helpers, and the back buffer read back as pixels
// (saved as PNG when a test fails).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/StateBlock.h"
#include "platform/gfx/gl/SystemFactory.h"
#include "tests/support/GfxTestSupport.h"

namespace gfxdevicetest {

/// FVF 0x1C4: pre-transformed, diffuse, specular, one texture pair (32 bytes).
struct TLVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse, specular;
    float u, v;
};
static_assert(sizeof(TLVertex) == 32);
constexpr std::uint32_t kFvfTL = 0x1C4;

/// FVF 0x144: pre-transformed, diffuse, one texture pair (28 bytes).
struct TLVertexNoSpecular {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(TLVertexNoSpecular) == 28);
constexpr std::uint32_t kFvfTLNoSpecular = 0x144;

/// FVF 0x142: untransformed, diffuse, one texture pair (24 bytes).
struct LVertex {
    float x, y, z;
    std::uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(LVertex) == 24);
constexpr std::uint32_t kFvfL = 0x142;

/// FVF 0x1D2: untransformed, normal, diffuse, specular, one texture pair.
struct LNVertex {
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t diffuse, specular;
    float u, v;
};
static_assert(sizeof(LNVertex) == 40);
constexpr std::uint32_t kFvfLN = 0x1D2;

/// The six vertices of a quad as the renderer sends them: left, top, right,
/// bottom are the quad's corner coordinates (the renderer's "- 0.5" already applied).
inline std::vector<TLVertex> Quad(float left, float top, float right, float bottom, std::uint32_t diffuse,
                                  std::uint32_t specular = 0, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    const TLVertex p0{left, top, 0, 1, diffuse, specular, u0, v0};
    const TLVertex p1{right, top, 0, 1, diffuse, specular, u1, v0};
    const TLVertex p2{left, bottom, 0, 1, diffuse, specular, u0, v1};
    const TLVertex p3{right, bottom, 0, 1, diffuse, specular, u1, v1};
    return {p0, p1, p2, p1, p3, p2};
}

/// A quad covering the pixels x..x+w-1, y..y+h-1 under the half-pixel convention.
inline std::vector<TLVertex> PixelQuad(int x, int y, int w, int h, std::uint32_t diffuse, std::uint32_t specular = 0) {
    return Quad(static_cast<float>(x) - 0.5f, static_cast<float>(y) - 0.5f, static_cast<float>(x + w) - 0.5f,
                static_cast<float>(y + h) - 0.5f, diffuse, specular);
}

/// A right-handed perspective projection with depth 0 to 1 (row vectors).
inline platform::GfxMatrix PerspectiveRH(float fovY, float aspect, float zn, float zf) {
    const float ys = 1.0f / std::tan(fovY / 2.0f);
    platform::GfxMatrix m{};
    m.m[0][0] = ys / aspect;
    m.m[1][1] = ys;
    m.m[2][2] = zf / (zn - zf);
    m.m[2][3] = -1.0f;
    m.m[3][2] = zn * zf / (zn - zf);
    return m;
}

inline platform::GfxMatrix IdentityMatrix() {
    platform::GfxMatrix m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

class GfxDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetGfxSystemFactory(nullptr);
        m_lpSystem = platform::GfxCreateSystem(platform::SDK_VERSION);
        ASSERT_NE(m_lpSystem, nullptr) << "no OpenGL system";
        ASSERT_NE(m_window.handle(), nullptr);
    }

    void TearDown() override {
        if (m_lpDevice != nullptr) {
            if (HasFailure()) {
                const std::string path = bvtest::SaveBackBufferForFailure(m_lpDevice);
                if (!path.empty()) std::fprintf(stderr, "back buffer saved to %s\n", path.c_str());
            }
            m_lpDevice->Release();
            m_lpDevice = nullptr;
        }
        if (m_lpSystem != nullptr) m_lpSystem->Release();
    }

    /// Present parameters as the engine prepares them.
    platform::GfxPresentParameters Parameters(std::uint32_t width, std::uint32_t height, bool windowed = false,
                                              platform::GfxFormat format = platform::FMT_A8R8G8B8) const {
        platform::GfxPresentParameters p;
        p.backBufferWidth = width;
        p.backBufferHeight = height;
        p.backBufferFormat = format;
        p.backBufferCount = 1;
        p.swapEffect = platform::SWAPEFFECT_DISCARD;
        p.deviceWindow = m_window.handle();
        p.windowed = windowed;
        p.autoDepthStencilFormat = platform::FMT_D16;
        return p;
    }

    /// Creates the device (replacing one made before); fails the test when it cannot.
    platform::GfxDevice* Make(platform::GfxPresentParameters p) {
        if (m_lpDevice != nullptr) {
            m_lpDevice->Release();
            m_lpDevice = nullptr;
        }
        const platform::GfxResult r =
            m_lpSystem->CreateDevice(platform::ADAPTER_DEFAULT, platform::DEVTYPE_HAL, m_window.handle(),
                                     platform::CREATE_HARDWARE_VERTEXPROCESSING, &p, &m_lpDevice);
        EXPECT_EQ(r, platform::GFX_OK);
        return m_lpDevice;
    }

    /// A device ready for drawing pre-transformed quads: no lighting, no
    /// culling, the frame cleared to opaque black and begun.
    platform::GfxDevice* Make2D(std::uint32_t width = 1024, std::uint32_t height = 768, bool windowed = false,
                                platform::GfxFormat format = platform::FMT_A8R8G8B8) {
        platform::GfxDevice* d = Make(Parameters(width, height, windowed, format));
        if (d == nullptr) return nullptr;
        d->SetRenderState(platform::RS_LIGHTING, 0);
        d->SetRenderState(platform::RS_CULLMODE, platform::CULL_NONE);
        d->SetFVF(kFvfTL);
        d->Clear(0, nullptr, platform::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        d->BeginScene();
        return d;
    }

    /// Draws pre-transformed vertices from memory as a triangle list.
    void DrawTriangles(const std::vector<TLVertex>& vertices) {
        ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(platform::PT_TRIANGLELIST, static_cast<std::uint32_t>(vertices.size() / 3),
                                              vertices.data(), sizeof(TLVertex)),
                  platform::GFX_OK);
    }

    /// A texture of A8R8G8B8 (or another 32-bit or 16-bit format) filled
    /// from 0xAARRGGBB texels written with fill(x, y).
    template <class Fill>
    platform::GfxTexture* Texture(std::uint32_t width, std::uint32_t height, Fill fill, std::uint32_t levels = 1,
                                  platform::GfxFormat format = platform::FMT_A8R8G8B8) {
        platform::GfxTexture* texture = nullptr;
        EXPECT_EQ(m_lpDevice->CreateTexture(width, height, levels, 0, format, platform::POOL_MANAGED, &texture),
                  platform::GFX_OK);
        if (texture == nullptr) return nullptr;
        for (std::uint32_t level = 0; level < levels; ++level) {
            platform::GfxLockedRect locked;
            EXPECT_EQ(texture->LockRect(level, &locked, nullptr, 0), platform::GFX_OK);
            const std::uint32_t w = std::max(1u, width >> level);
            const std::uint32_t h = std::max(1u, height >> level);
            for (std::uint32_t y = 0; y < h; ++y) {
                auto* row = static_cast<std::uint8_t*>(locked.bits) + static_cast<std::ptrdiff_t>(y) * locked.pitch;
                for (std::uint32_t x = 0; x < w; ++x) {
                    const std::uint32_t value = fill(x, y, level);
                    if (format == platform::FMT_A8R8G8B8 || format == platform::FMT_X8R8G8B8) {
                        std::memcpy(row + 4 * x, &value, 4);
                    } else {
                        const auto v16 = static_cast<std::uint16_t>(value);
                        std::memcpy(row + 2 * x, &v16, 2);
                    }
                }
            }
            texture->UnlockRect(level);
        }
        return texture;
    }

    bvtest::Pixels Read() const { return bvtest::ReadBackBuffer(m_lpDevice); }

    /// How many pixels of the picture have this colour (alpha ignored).
    static int Count(const bvtest::Pixels& pixels, std::uint32_t rgb) {
        int n = 0;
        for (std::uint32_t p : pixels.argb) n += (p & 0xFFFFFFu) == (rgb & 0xFFFFFFu) ? 1 : 0;
        return n;
    }

    static std::uint32_t Rgb(std::uint32_t argb) { return argb & 0xFFFFFFu; }

    bvtest::TestWindow m_window;
    platform::GfxSystem* m_lpSystem = nullptr;
    platform::GfxDevice* m_lpDevice = nullptr;
};

}  // namespace gfxdevicetest
