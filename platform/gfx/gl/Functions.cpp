// Loading of the OpenGL entry points through SDL, and the extension query.
#include "platform/gfx/gl/Functions.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

template <typename Fn>
bool LoadOne(Fn& slot, const char* name) {
    slot = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
    return slot != nullptr;
}

}  // namespace

bool GfxGLFunctions::Load() {
    // Later calls keep the pointers of the first success and look nothing up again.
    if (m_bLoaded) {
        return true;
    }
    bool ok = true;
// LoadOne stands before "&& ok" so that a miss doesn't stop the remaining lookups.
#define BV_GL_LOAD(name) ok = LoadOne(name, "gl" #name) && ok;
    BV_GL_FUNCTIONS(BV_GL_LOAD)
#undef BV_GL_LOAD
    if (!ok) {
        return false;
    }
    // Framebuffer objects are core from 3.0 and an extension before; a 2.1
    // context may offer either set of names.
    const char* version = reinterpret_cast<const char*>(GetString(GL_VERSION));
    // The names are looked up only when the version or the extension promises them, because a
    // lookup can return a pointer for a function the driver lacks. atoi stops at the point, so
    // "2.1" gives 2.
    const bool core = HasExtension("GL_ARB_framebuffer_object") || (version != nullptr && std::atoi(version) >= 3);
    const bool ext = HasExtension("GL_EXT_framebuffer_object");
    bool framebuffers = core;
    if (core) {
#define BV_GL_LOAD_CORE(name) framebuffers = LoadOne(name, "gl" #name) && framebuffers;
        BV_GL_FRAMEBUFFER_FUNCTIONS(BV_GL_LOAD_CORE)
#undef BV_GL_LOAD_CORE
    }
    if (!framebuffers && ext) {
        // This pass writes every framebuffer slot again, so core and EXT functions are not mixed.
        framebuffers = true;
#define BV_GL_LOAD_EXT(name) framebuffers = LoadOne(name, "gl" #name "EXT") && framebuffers;
        BV_GL_FRAMEBUFFER_FUNCTIONS(BV_GL_LOAD_EXT)
#undef BV_GL_LOAD_EXT
    }
    m_bLoaded = framebuffers;
    return m_bLoaded;
}

bool GfxGLFunctions::HasExtension(const std::string& name) const {
    if (GetString == nullptr) {
        return false;
    }
    const char* list = reinterpret_cast<const char*>(GetString(GL_EXTENSIONS));
    if (list == nullptr) {
        return false;
    }
    const std::string_view all(list);
    std::size_t at = 0;
    // Only a whole word counts: looking for GL_EXT_texture in "GL_EXT_texture3D GL_EXT_texture"
    // rejects the hit at 0, because a 3 follows it, and accepts the one at 17.
    while ((at = all.find(name, at)) != std::string_view::npos) {
        const bool startsWord = at == 0 || all[at - 1] == ' ';
        const std::size_t end = at + name.size();
        const bool endsWord = end == all.size() || all[end] == ' ';
        if (startsWord && endsWord) {
            return true;
        }
        at = end;
    }
    return false;
}

GfxGLFunctions& GL() {
    static GfxGLFunctions functions;
    return functions;
}

}  // namespace platform
