// OpenGL contexts on the program's windows.
#include "platform/gfx/gl/Context.h"

#include <SDL.h>

namespace platform {

// Creates, makes current and deletes one SDL OpenGL context for a window handle. Create hands back
// the shared object only once the context is current; if that last step fails, the new context is
// deleted first. The SDL window is looked up from its handle on each use, so MakeCurrent can
// report that it is gone, and Destroy may run repeatedly because it clears the pointer.
std::shared_ptr<GfxGLContext> GfxGLContext::Create(WindowHandle window) {
    SDL_Window* native = static_cast<SDL_Window*>(GetNativeWindow(window));
    if (native == nullptr || (SDL_GetWindowFlags(native) & SDL_WINDOW_OPENGL) == 0) {
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GLContext context = SDL_GL_CreateContext(native);
    if (context == nullptr) {
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(native, context) != 0) {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    return std::shared_ptr<GfxGLContext>(new GfxGLContext(window, context));
}

GfxGLContext::~GfxGLContext() { Destroy(); }

SDL_Window* GfxGLContext::NativeWindow() const { return static_cast<SDL_Window*>(GetNativeWindow(m_hWindow)); }

bool GfxGLContext::MakeCurrent() {
    SDL_Window* native = NativeWindow();
    if (m_lpContext == nullptr || native == nullptr) {
        return false;
    }
    if (SDL_GL_GetCurrentContext() == m_lpContext && SDL_GL_GetCurrentWindow() == native) {
        return true;
    }
    return SDL_GL_MakeCurrent(native, m_lpContext) == 0;
}

void GfxGLContext::Destroy() {
    if (m_lpContext == nullptr) {
        return;
    }
    // Unbound before deletion, so the thread is not left with a dead current context.
    if (SDL_GL_GetCurrentContext() == m_lpContext) {
        SDL_GL_MakeCurrent(nullptr, nullptr);
    }
    SDL_GL_DeleteContext(m_lpContext);
    m_lpContext = nullptr;
}

}  // namespace platform
