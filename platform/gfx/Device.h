// The graphics device interface the engine draws with: a system object that
// reports the adapter and creates devices, the device with its render,
// texture-stage and sampler states, transforms, viewport and draw calls, and
// the textures, surfaces and vertex buffers it creates. Objects are counted
// references: Release frees an object when its last reference goes.
//
// The real implementation runs on OpenGL 2.1 (compatibility profile) through
// SDL2: a full-screen device covers the desktop with its window and draws
// into an offscreen back buffer of the chosen size, which Present shows
// aspect-fit with black borders. Tests may install another system (a
// recording double) with SetGfxSystemFactory.
#pragma once

#include <cstdint>

#include "platform/gfx/Types.h"
#include "platform/system/RefCounted.h"

namespace platform {

/// A two-dimensional array of pixels: a texture level or a plain surface.
class GfxSurface : public RefCounted {
public:
    virtual GfxResult GetDesc(GfxSurfaceDesc* desc) = 0;
    /// Maps the pixels (or the part rect names) for the CPU; rows lie pitch bytes apart.
    virtual GfxResult LockRect(GfxLockedRect* locked, const Rect* rect, std::uint32_t flags) = 0;
    virtual GfxResult UnlockRect() = 0;
};

class GfxTexture : public RefCounted {
public:
    virtual std::uint32_t GetLevelCount() = 0;
    virtual GfxResult GetLevelDesc(std::uint32_t level, GfxSurfaceDesc* desc) = 0;
    /// The surface of one level (a new reference the caller releases).
    virtual GfxResult GetSurfaceLevel(std::uint32_t level, GfxSurface** surface) = 0;
    virtual GfxResult LockRect(std::uint32_t level, GfxLockedRect* locked, const Rect* rect, std::uint32_t flags) = 0;
    virtual GfxResult UnlockRect(std::uint32_t level) = 0;
};

class GfxVertexBuffer : public RefCounted {
public:
    /// Maps size bytes from offset (0, 0 maps the whole buffer).
    virtual GfxResult Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) = 0;
    virtual GfxResult Unlock() = 0;
};

class GfxVertexDeclaration : public RefCounted {};

/// The device: every drawing call of the engine goes through it.
class GfxDevice : public RefCounted {
public:
    /// GFX_OK while usable; GFXERR_DEVICELOST while it cannot be drawn on;
    /// GFXERR_DEVICENOTRESET when Reset would make it usable again.
    virtual GfxResult TestCooperativeLevel() = 0;
    virtual GfxResult Reset(GfxPresentParameters* parameters) = 0;

    virtual GfxResult SetViewport(const GfxViewport* viewport) = 0;
    virtual GfxResult GetViewport(GfxViewport* viewport) = 0;
    virtual GfxResult SetTransform(GfxTransformState state, const GfxMatrix* matrix) = 0;
    virtual GfxResult GetTransform(GfxTransformState state, GfxMatrix* matrix) = 0;
    virtual GfxResult Clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color, float z,
                            std::uint32_t stencil) = 0;
    virtual GfxResult BeginScene() = 0;
    virtual GfxResult EndScene() = 0;
    /// Shows the back buffer; paced by vertical sync, or held to 60 frames per
    /// second where the driver gives none.
    virtual GfxResult Present(const Rect* source, const Rect* destination, WindowObject* window,
                              const void* dirtyRegion) = 0;

    virtual GfxResult SetRenderState(GfxRenderState state, std::uint32_t value) = 0;
    virtual GfxResult GetRenderState(GfxRenderState state, std::uint32_t* value) = 0;
    virtual GfxResult SetTextureStageState(std::uint32_t stage, GfxTextureStageState state, std::uint32_t value) = 0;
    virtual GfxResult SetSamplerState(std::uint32_t sampler, GfxSamplerState state, std::uint32_t value) = 0;
    virtual GfxResult GetSamplerState(std::uint32_t sampler, GfxSamplerState state, std::uint32_t* value) = 0;
    virtual GfxResult SetTexture(std::uint32_t stage, GfxTexture* texture) = 0;
    virtual GfxResult SetMaterial(const GfxMaterial* material) = 0;

    virtual GfxResult SetFVF(std::uint32_t fvf) = 0;
    /// Only the fixed pipeline exists: null is the one shader accepted.
    virtual GfxResult SetVertexShader(const void* shader) = 0;
    virtual GfxResult CreateVertexDeclaration(const GfxVertexElement* elements,
                                              GfxVertexDeclaration** declaration) = 0;
    virtual GfxResult SetVertexDeclaration(GfxVertexDeclaration* declaration) = 0;

    /// Draws from memory: count primitives, vertices stride bytes apart in the current FVF.
    virtual GfxResult DrawPrimitiveUP(GfxPrimitiveType type, std::uint32_t count, const void* vertices,
                                      std::uint32_t stride) = 0;
    virtual GfxResult CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, GfxPool pool,
                                         GfxVertexBuffer** buffer) = 0;
    virtual GfxResult SetStreamSource(std::uint32_t stream, GfxVertexBuffer* buffer, std::uint32_t offset,
                                      std::uint32_t stride) = 0;
    /// Draws count primitives from stream 0 starting at vertex start.
    virtual GfxResult DrawPrimitive(GfxPrimitiveType type, std::uint32_t start, std::uint32_t count) = 0;

    virtual GfxResult CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                    std::uint32_t usage, GfxFormat format, GfxPool pool, GfxTexture** texture) = 0;
    virtual GfxResult CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, GfxFormat format,
                                                  GfxPool pool, GfxSurface** surface) = 0;

    /// Copies the back buffer into a new 32-bit A8R8G8B8 surface in system
    /// memory (for tests and screenshots; rows top to bottom).
    virtual GfxResult GetBackBufferData(GfxSurface** surface) = 0;
    /// The largest texture side the device accepts.
    virtual std::uint32_t MaxTextureSize() = 0;
};

/// The adapter and the factory of devices.
class GfxSystem : public RefCounted {
public:
    virtual GfxResult GetAdapterDisplayMode(std::uint32_t adapter, GfxDisplayMode* mode) = 0;
    virtual GfxResult GetDeviceCaps(std::uint32_t adapter, std::uint32_t deviceType, GfxCaps* caps) = 0;
    virtual GfxResult GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t flags,
                                           GfxAdapterIdentifier* identifier) = 0;
    virtual GfxResult CheckDeviceFormat(std::uint32_t adapter, std::uint32_t deviceType, GfxFormat adapterFormat,
                                        std::uint32_t usage, GfxResourceType type, GfxFormat checkFormat) = 0;
    /// Creates a device on the window for the back-buffer size and format in
    /// parameters; fails (GFXERR_NOTAVAILABLE) for a size or format the
    /// adapter cannot show.
    virtual GfxResult CreateDevice(std::uint32_t adapter, std::uint32_t deviceType, WindowObject* focusWindow,
                                   std::uint32_t behaviourFlags, GfxPresentParameters* parameters,
                                   GfxDevice** device) = 0;
};

/// Bytes per pixel of an uncompressed format (0 for block-compressed and unknown ones).
std::uint32_t GfxBytesPerPixel(GfxFormat format);

/// A texture and plain surfaces kept in memory, in any format the image
/// helpers know; the OpenGL device derives its textures from it, and test
/// doubles use it as it is.
GfxTexture* GfxCreateMemoryTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                   std::uint32_t usage, GfxFormat format, GfxPool pool);
GfxSurface* GfxCreateMemorySurface(std::uint32_t width, std::uint32_t height, GfxFormat format, GfxPool pool);

}  // namespace platform
