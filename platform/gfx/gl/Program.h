// Building a GLSL program from a vertex and a fragment source in the current
// context (internal to the platform layer): compile both, bind the attribute
// locations, link, and report the compiler's or linker's log on a failure.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace platform {

/// An attribute of a vertex shader and the location it is bound to.
struct GfxGLAttributeBinding {
    std::uint32_t index;
    const char* name;
};

/// Compiles and links a program from the two sources with the attributes
/// bound at their locations; the shaders are deleted once linked. Returns the
/// program's name, or 0 when a step fails (with its log in error when given;
/// nothing is left behind).
std::uint32_t GfxGLBuildProgram(const char* vertexSource, const char* fragmentSource,
                                std::initializer_list<GfxGLAttributeBinding> attributes, std::string* error);

}  // namespace platform
