// The offscreen back buffer: creation, read-back and presentation.
#include "platform/gfx/gl/BackBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/gl/Functions.h"
#include "platform/gfx/gl/Program.h"

namespace platform {

namespace {

// Keeps the frame in an offscreen framebuffer, an RGBA8 texture with an optional depth
// renderbuffer, and copies it out to memory or draws it into the window. Create makes the GL
// objects and the small program that Show draws with; Destroy drops them and zeroes the ids, which
// the other methods take to mean "none". Bind directs drawing to the offscreen picture, while Show
// leaves the window's framebuffer bound, so Bind has to come again before the next frame is drawn.
const char* const kPresentVertex = R"(#version 120
attribute vec2 a_position;
attribute vec2 a_texcoord;
varying vec2 v_texcoord;
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_texcoord = a_texcoord;
}
)";

const char* const kPresentFragment = R"(#version 120
uniform sampler2D u_picture;
varying vec2 v_texcoord;
void main() {
    gl_FragColor = vec4(texture2D(u_picture, v_texcoord).rgb, 1.0);
}
)";

}  // namespace

// Scales the picture by the smaller of the two ratios, so it fits whole and keeps its proportions,
// then centres it. 640 by 480 in 1920 by 1080 gives ratios 3 and 2.25, hence 1440 by 1080 at x
// 240, y 0.
GfxGLFit GfxGLFit::Compute(std::uint32_t width, std::uint32_t height, std::int32_t outerWidth,
                           std::int32_t outerHeight) {
    GfxGLFit fit;
    // Guards the divisions below; the picture then keeps its own size.
    if (width == 0 || height == 0 || outerWidth <= 0 || outerHeight <= 0) {
        fit.width = static_cast<std::int32_t>(width);
        fit.height = static_cast<std::int32_t>(height);
        return fit;
    }
    const double sx = static_cast<double>(outerWidth) / width;
    const double sy = static_cast<double>(outerHeight) / height;
    const double scale = std::min(sx, sy);
    fit.scale = static_cast<float>(scale);
    fit.width = std::min(outerWidth, static_cast<std::int32_t>(std::lround(width * scale)));
    fit.height = std::min(outerHeight, static_cast<std::int32_t>(std::lround(height * scale)));
    // An odd spare pixel goes to the right or bottom: 5 spare columns put 2 on the left and 3 on
    // the right. y counts from the top.
    fit.x = (outerWidth - fit.width) / 2;
    fit.y = (outerHeight - fit.height) / 2;
    return fit;
}

// Leaves the new framebuffer bound and cleared on success. Ids from an earlier Create are
// overwritten without being deleted, so Destroy must come first when making a new size.
bool GfxGLBackBuffer::Create(std::uint32_t width, std::uint32_t height, bool depth) {
    GfxGLFunctions& gl = GL();
    m_nWidth = width;
    m_nHeight = height;
    GLuint color = 0;
    gl.GenTextures(1, &color);
    m_nColor = color;
    gl.BindTexture(GL_TEXTURE_2D, color);
    // GL's default minifying filter needs mipmaps, and this texture has a single level. Clamping
    // keeps Show's linear filter from blending in the opposite edge.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The null pointer only allocates storage; the contents are undefined until the clear at the
    // end.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, nullptr);
    GLuint framebuffer = 0;
    gl.GenFramebuffers(1, &framebuffer);
    m_nFramebuffer = framebuffer;
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (depth) {
        GLuint renderbuffer = 0;
        gl.GenRenderbuffers(1, &renderbuffer);
        m_nDepth = renderbuffer;
        gl.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(width),
                               static_cast<GLsizei>(height));
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    }
    // The program is built only once the framebuffer is complete. On either failure Destroy
    // deletes whatever was made and zeroes the size.
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || !CreatePresentProgram()) {
        Destroy(true);
        return false;
    }
    // A GL clear obeys the scissor and the write masks, so state left by earlier drawing could
    // leave parts uncleared.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.ClearDepth(1.0);
    gl.Clear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    return true;
}

// Attributes are fixed at 0 for position and 1 for texture coordinates, the numbers Show feeds its
// quad to. An existing program is reused.
bool GfxGLBackBuffer::CreatePresentProgram() {
    if (m_nPresentProgram != 0) {
        return true;
    }
    const GLuint program =
        GfxGLBuildProgram(kPresentVertex, kPresentFragment, {{0, "a_position"}, {1, "a_texcoord"}}, nullptr);
    if (program == 0) {
        return false;
    }
    m_nPresentProgram = program;
    m_nPresentTexture = GL().GetUniformLocation(program, "u_picture");
    return true;
}

// With contextAlive false no GL call is made and the ids are just forgotten. Calling it twice does
// no harm, since zero ids are skipped.
void GfxGLBackBuffer::Destroy(bool contextAlive) {
    if (contextAlive) {
        GfxGLFunctions& gl = GL();
        if (m_nFramebuffer != 0) {
            gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            const GLuint framebuffer = m_nFramebuffer;
            gl.DeleteFramebuffers(1, &framebuffer);
        }
        if (m_nDepth != 0) {
            const GLuint depth = m_nDepth;
            gl.DeleteRenderbuffers(1, &depth);
        }
        if (m_nColor != 0) {
            const GLuint color = m_nColor;
            gl.DeleteTextures(1, &color);
        }
        if (m_nPresentProgram != 0) {
            gl.DeleteProgram(m_nPresentProgram);
        }
    }
    m_nFramebuffer = 0;
    m_nDepth = 0;
    m_nColor = 0;
    m_nPresentProgram = 0;
    // 0 is a valid uniform location, so -1 stands for none.
    m_nPresentTexture = -1;
    m_nWidth = 0;
    m_nHeight = 0;
}

void GfxGLBackBuffer::Bind() const { GL().BindFramebuffer(GL_FRAMEBUFFER, m_nFramebuffer); }

// Writes rows top to bottom, four bytes a pixel in the order blue, green, red, alpha. pitch must
// be at least width * 4, and bytes between the end of a row and the next pitch are left alone. The
// offscreen framebuffer stays bound afterwards.
void GfxGLBackBuffer::Read(std::uint8_t* out, std::uint32_t pitch, bool opaque) const {
    GfxGLFunctions& gl = GL();
    const std::size_t row = static_cast<std::size_t>(m_nWidth) * 4;
    std::vector<std::uint8_t> pixels(row * m_nHeight);
    Bind();
    // The pixels vector is sized for tightly packed rows; a leftover row length would make GL
    // write with another stride.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl.ReadPixels(0, 0, static_cast<GLsizei>(m_nWidth), static_cast<GLsizei>(m_nHeight), GL_BGRA, GL_UNSIGNED_BYTE,
                  pixels.data());
    // GL's rows run bottom to top.
    for (std::uint32_t y = 0; y < m_nHeight; ++y) {
        std::uint8_t* dst = out + static_cast<std::size_t>(y) * pitch;
        // With 480 rows, output row 0 comes from GL row 479.
        std::memcpy(dst, pixels.data() + (m_nHeight - 1 - y) * row, row);
        if (opaque) {
            for (std::uint32_t x = 0; x < m_nWidth; ++x) {
                dst[4 * x + 3] = 255;
            }
        }
    }
}

// Changes blend, depth, cull, scissor, fill, viewport and program state without restoring it, so
// later drawing must set what it relies on.
void GfxGLBackBuffer::Show(std::int32_t drawableWidth, std::int32_t drawableHeight) {
    GfxGLFunctions& gl = GL();
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.Viewport(0, 0, drawableWidth, drawableHeight);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Without a picture or program the window just turns black.
    if (m_nPresentProgram == 0 || m_nColor == 0) {
        gl.Clear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const GfxGLFit fit = GfxGLFit::Compute(m_nWidth, m_nHeight, drawableWidth, drawableHeight);
    // GL's window rows run bottom to top.
    const std::int32_t bottom = drawableHeight - fit.y - fit.height;
    // Only the borders around the picture are cleared (scissored), none when
    // it covers the drawable.
    if (fit.width < drawableWidth || fit.height < drawableHeight) {
        const std::int32_t right = fit.x + fit.width;
        const std::int32_t top = bottom + fit.height;
        // The strips do not overlap: the first two span the full width, the others only the
        // picture's height. For 1440 by 1080 in 1920 by 1080, the first two have height 0 and are
        // skipped, leaving two 240-wide side strips.
        const std::int32_t borders[4][4] = {
            {0, 0, drawableWidth, bottom},                       // below
            {0, top, drawableWidth, drawableHeight - top},       // above
            {0, bottom, fit.x, fit.height},                      // left
            {right, bottom, drawableWidth - right, fit.height},  // right
        };
        gl.Enable(GL_SCISSOR_TEST);
        for (const auto& border : borders) {
            if (border[2] > 0 && border[3] > 0) {
                gl.Scissor(border[0], border[1], border[2], border[3]);
                gl.Clear(GL_COLOR_BUFFER_BIT);
            }
        }
        gl.Disable(GL_SCISSOR_TEST);
    }
    const bool ownSize = fit.width == static_cast<std::int32_t>(m_nWidth) &&
                         fit.height == static_cast<std::int32_t>(m_nHeight);
    // The picture is drawn even at its own size: a framebuffer blit there
    // copies the same colours (with the picture's alpha, where this draw
    // writes opaque) but measured slower on the software renderer.
    gl.Viewport(fit.x, bottom, fit.width, fit.height);
    gl.UseProgram(m_nPresentProgram);
    gl.Uniform1i(m_nPresentTexture, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, m_nColor);
    // At its own size each texel lands on one pixel, so nearest copies it exactly; a scaled
    // picture is smoothed. The filter is stored in the texture, so it is set on every call.
    const GLint filter = ownSize ? GL_NEAREST : GL_LINEAR;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Each row is x, y, u, v. v is 0 at the bottom, matching GL's row order, so the picture needs
    // no flip.
    static const float kQuad[] = {
        -1.0f, -1.0f, 0.0f, 0.0f,  //
        1.0f,  -1.0f, 1.0f, 0.0f,  //
        -1.0f, 1.0f,  0.0f, 1.0f,  //
        1.0f,  1.0f,  1.0f, 1.0f,  //
    };
    // With a buffer bound, the kQuad pointers below would be taken as offsets into it.
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.EnableVertexAttribArray(0);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), kQuad);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), kQuad + 2);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.DisableVertexAttribArray(0);
    gl.DisableVertexAttribArray(1);
}

}  // namespace platform
