// An OpenGL context on a window, shared by the device that made it and the
// textures it created: whoever outlives the device learns that the context
// (and every name in it) is gone. Not for use outside platform/.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/window/Window.h"

struct SDL_Window;

namespace platform {

class GfxGLContext {
public:
    /// Creates a 2.1 compatibility context on the window and makes it
    /// current; null when the window has no OpenGL or the driver refuses.
    static std::shared_ptr<GfxGLContext> Create(WindowHandle window);

    ~GfxGLContext();
    GfxGLContext(const GfxGLContext&) = delete;
    GfxGLContext& operator=(const GfxGLContext&) = delete;

    /// Makes the context current on its window (nothing when it already is);
    /// false when the context or its window is gone or the driver refuses.
    bool MakeCurrent();
    /// Deletes the context; its names die with it.
    void Destroy();
    bool IsAlive() const { return m_lpContext != nullptr; }
    WindowHandle Window() const { return m_hWindow; }
    /// The SDL window, or null once the window has been destroyed.
    SDL_Window* NativeWindow() const;

    /// A texture of the context calls this before its content or its GL
    /// texture changes (serial: the texture's), so that the device first draws
    /// what it has held back with the texture as it was.
    void BeforeTextureChange(std::uint64_t serial) {
        if (m_TextureHook) m_TextureHook(serial);
    }
    /// Sets (or, with null, removes) what BeforeTextureChange calls.
    void SetTextureHook(std::function<void(std::uint64_t)> hook) { m_TextureHook = std::move(hook); }

private:
    GfxGLContext(WindowHandle window, void* context) : m_hWindow(window), m_lpContext(context) {}

    WindowHandle m_hWindow;
    void* m_lpContext;
    std::function<void(std::uint64_t)> m_TextureHook;
};

}  // namespace platform
