// Compiling and linking the device's GLSL programs.
#include "platform/gfx/gl/Program.h"

#include "platform/gfx/gl/Functions.h"

namespace platform {

namespace {

// The size of the buffer a compile or link log is read into.
constexpr GLsizei kLogSize = 2048;

// Hands back a compiled shader name, or 0 after deleting the failed one, so the caller only has to
// release shaders it received earlier. The null length array makes GL read the source up to its
// terminating zero.
GLuint Compile(GLenum kind, const char* source, std::string* error) {
    GfxGLFunctions& gl = GL();
    const GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error != nullptr) {
            char log[kLogSize] = {};
            // The log has to be read before the shader is deleted. The zeroed buffer reads as an
            // empty string if the driver writes nothing, and a longer log is cut to fit.
            gl.GetShaderInfoLog(shader, kLogSize - 1, nullptr, log);
            *error = log;
        }
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::uint32_t GfxGLBuildProgram(const char* vertexSource, const char* fragmentSource,
                                std::initializer_list<GfxGLAttributeBinding> attributes, std::string* error) {
    GfxGLFunctions& gl = GL();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vertex == 0) {
        return 0;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fragment == 0) {
        gl.DeleteShader(vertex);
        return 0;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    // A location binding only takes effect at the next link, so this loop must stay ahead of
    // LinkProgram.
    for (const GfxGLAttributeBinding& attribute : attributes) {
        gl.BindAttribLocation(program, attribute.index, attribute.name);
    }
    gl.LinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program. This holds
    // for a failed link too, where DeleteProgram below releases all three objects.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error != nullptr) {
            char log[kLogSize] = {};
            gl.GetProgramInfoLog(program, kLogSize - 1, nullptr, log);
            *error = log;
        }
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace platform
