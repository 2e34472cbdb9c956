// The device's back buffer: an offscreen framebuffer with an RGBA8 texture of
// exactly the back-buffer size (and a depth buffer when one was asked for),
// read back top row first, and shown in the window's drawable aspect-fit,
// centred, with black borders. Not for use outside platform/.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/Geometry.h"

namespace platform {

/// Where a picture of one size lands when fitted into another: uniform scale,
/// centred, in whole pixels.
struct GfxGLFit {
    float scale = 1.0f;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    /// Fits width by height into outerWidth by outerHeight.
    static GfxGLFit Compute(std::uint32_t width, std::uint32_t height, std::int32_t outerWidth,
                            std::int32_t outerHeight);
};

class GfxGLBackBuffer {
public:
    GfxGLBackBuffer() = default;
    ~GfxGLBackBuffer() = default;
    GfxGLBackBuffer(const GfxGLBackBuffer&) = delete;
    GfxGLBackBuffer& operator=(const GfxGLBackBuffer&) = delete;

    /// Makes the framebuffer in the current context, cleared to opaque black
    /// (depth to 1), and leaves it bound. False when GL refuses it.
    bool Create(std::uint32_t width, std::uint32_t height, bool depth);
    /// Deletes the GL objects (contextAlive false: only forgets them).
    void Destroy(bool contextAlive);

    std::uint32_t Width() const { return m_nWidth; }
    std::uint32_t Height() const { return m_nHeight; }
    bool HasDepth() const { return m_nDepth != 0; }
    /// The framebuffer object's name.
    std::uint32_t Framebuffer() const { return m_nFramebuffer; }

    /// Binds the framebuffer as the target of drawing.
    void Bind() const;
    /// Reads the pixels as A8R8G8B8 (bytes B, G, R, A), top row first, rows
    /// pitch bytes apart; opaque forces alpha to 255.
    void Read(std::uint8_t* out, std::uint32_t pitch, bool opaque) const;
    /// Shows the picture in the default framebuffer of drawableWidth by
    /// drawableHeight aspect-fit, clearing only the black borders around it
    /// (point sampling when it is shown at its own size, linear otherwise).
    /// Leaves GL state changed: the caller restores its own.
    void Show(std::int32_t drawableWidth, std::int32_t drawableHeight);

private:
    bool CreatePresentProgram();

    std::uint32_t m_nWidth = 0;
    std::uint32_t m_nHeight = 0;
    std::uint32_t m_nFramebuffer = 0;
    std::uint32_t m_nColor = 0;
    std::uint32_t m_nDepth = 0;
    std::uint32_t m_nPresentProgram = 0;
    std::int32_t m_nPresentTexture = -1;
};

}  // namespace platform
