// The OpenGL entry points the graphics device calls, loaded through SDL once a
// context is current (core names, with the EXT names of framebuffer objects as
// a fall-back), and the extension query. Not for use outside platform/.
#pragma once

// Turns two lists of function names into one struct of typed OpenGL function pointers, so that a
// name is written once and its member and type follow from it. The define has to come before
// SDL_opengl.h: it makes the GL headers declare prototypes for the newer functions, and the struct
// takes each pointer's type from such a declaration. Control runs from a current context to Load,
// which fills the table, and from then on callers reach GL through the reference that GL()
// returns. The pointers are null until then, so a call made too early goes through a null pointer.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <string>

namespace platform {

// Every function of the table: its name without the "gl" prefix.
#define BV_GL_FUNCTIONS(X)                                                                                            \
    X(GetError)                                                                                                       \
    X(GetString)                                                                                                      \
    X(GetIntegerv)                                                                                                    \
    X(Enable)                                                                                                         \
    X(Disable)                                                                                                        \
    X(Viewport)                                                                                                       \
    X(Scissor)                                                                                                        \
    X(ClearColor)                                                                                                     \
    X(ClearDepth)                                                                                                     \
    X(Clear)                                                                                                          \
    X(ColorMask)                                                                                                      \
    X(DepthMask)                                                                                                      \
    X(DepthFunc)                                                                                                      \
    X(DepthRange)                                                                                                     \
    X(BlendFunc)                                                                                                      \
    X(BlendEquation)                                                                                                  \
    X(CullFace)                                                                                                       \
    X(FrontFace)                                                                                                      \
    X(PolygonMode)                                                                                                    \
    X(PixelStorei)                                                                                                    \
    X(ReadPixels)                                                                                                     \
    X(Finish)                                                                                                         \
    X(GenTextures)                                                                                                    \
    X(DeleteTextures)                                                                                                 \
    X(BindTexture)                                                                                                    \
    X(ActiveTexture)                                                                                                  \
    X(TexImage2D)                                                                                                     \
    X(TexSubImage2D)                                                                                                  \
    X(GetTexImage)                                                                                                    \
    X(CompressedTexImage2D)                                                                                           \
    X(TexParameteri)                                                                                                  \
    X(DrawArrays)                                                                                                     \
    X(CreateShader)                                                                                                   \
    X(ShaderSource)                                                                                                   \
    X(CompileShader)                                                                                                  \
    X(GetShaderiv)                                                                                                    \
    X(GetShaderInfoLog)                                                                                               \
    X(DeleteShader)                                                                                                   \
    X(CreateProgram)                                                                                                  \
    X(AttachShader)                                                                                                   \
    X(BindAttribLocation)                                                                                             \
    X(LinkProgram)                                                                                                    \
    X(GetProgramiv)                                                                                                   \
    X(GetProgramInfoLog)                                                                                              \
    X(DeleteProgram)                                                                                                  \
    X(UseProgram)                                                                                                     \
    X(GetUniformLocation)                                                                                             \
    X(Uniform1i)                                                                                                      \
    X(Uniform3f)                                                                                                      \
    X(Uniform1f)                                                                                                      \
    X(Uniform2f)                                                                                                      \
    X(Uniform4f)                                                                                                      \
    X(UniformMatrix4fv)                                                                                               \
    X(VertexAttribPointer)                                                                                            \
    X(EnableVertexAttribArray)                                                                                        \
    X(DisableVertexAttribArray)                                                                                       \
    X(VertexAttrib4f)                                                                                                 \
    X(VertexAttrib3f)                                                                                                 \
    X(VertexAttrib2f)                                                                                                 \
    X(BindBuffer)

// Framebuffer objects: core names first, then the EXT ones.
#define BV_GL_FRAMEBUFFER_FUNCTIONS(X)                                                                                \
    X(GenFramebuffers)                                                                                                \
    X(DeleteFramebuffers)                                                                                             \
    X(BindFramebuffer)                                                                                                \
    X(FramebufferTexture2D)                                                                                           \
    X(FramebufferRenderbuffer)                                                                                        \
    X(CheckFramebufferStatus)                                                                                         \
    X(GenRenderbuffers)                                                                                               \
    X(DeleteRenderbuffers)                                                                                            \
    X(BindRenderbuffer)                                                                                               \
    X(RenderbufferStorage)

/// The loaded entry points (gl.Clear(...) calls glClear).
struct GfxGLFunctions {
// Makes one member from one list entry: X(Clear) becomes decltype(&::glClear) Clear = nullptr. The
// operand of decltype is not evaluated, so only the declaration of glClear is needed here and the
// struct itself does not ask the linker for the symbol. Taking the type from the declaration also
// brings along the parameter list and the platform's calling convention, which a type written by
// hand could get wrong. The :: makes the lookup start in the global namespace, where the GL
// headers declare their functions. The null initializer gives an unloaded table a known state
// instead of random addresses.
#define BV_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
    // Both lists expand into the same struct, so callers see no difference between ordinary
    // functions and framebuffer functions. To add a function, add its name to one list; the member
    // then appears here by itself. The name must be the GL name with the "gl" taken off, in the
    // same case, or the declaration that decltype looks for is not found and the build stops. A
    // name entered twice, even once in each list, declares the same member twice and does not
    // compile either. The helper macro is undefined after use, while the two lists stay defined
    // for code that includes this header.
    BV_GL_FUNCTIONS(BV_GL_MEMBER)
    BV_GL_FRAMEBUFFER_FUNCTIONS(BV_GL_MEMBER)
#undef BV_GL_MEMBER

    /// Loads every entry point; needs a current context. False when one is
    /// missing (the table is then unusable).
    bool Load();
    /// True when the current context's extension list names this extension.
    bool HasExtension(const std::string& name) const;
    /// True once Load has succeeded.
    bool IsLoaded() const { return m_bLoaded; }

private:
    // One flag stands for both lists together; there is no state kept for single functions. That
    // is why callers such as the pipeline call straight through the pointers without testing each
    // for null, and why a table with even one entry missing has to count as not loaded. The
    // pointers are public but the flag is private, so outside code can read it through IsLoaded
    // and cannot set it. It starts false, in step with the null pointers above.
    bool m_bLoaded = false;
};

/// The process's table, loaded by the first context that needs it.
GfxGLFunctions& GL();

}  // namespace platform
