// The OpenGL graphics system and the system factory.
#include "platform/gfx/gl/System.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/gfx/gl/Device.h"
#include "platform/gfx/gl/Functions.h"
#include "platform/gfx/gl/SystemFactory.h"
#include "platform/window/WindowSystem.h"

namespace platform {

namespace {

// Returns a reference to the one stored pointer, so SetGfxSystemFactory assigns through it and
// GfxCreateSystem reads the same variable. Null stands for the OpenGL system.
GfxSystemFactory& Factory() {
    static GfxSystemFactory factory = nullptr;
    return factory;
}

// Every early return hands back the defaults: available false and both size limits 2048. Once a
// context is current and the functions are loaded, the defaults are replaced by what the driver
// reports.
GfxGLSystem::Adapter ReadAdapter() {
    GfxGLSystem::Adapter adapter;
    if (!windowsystem::EnsureVideo()) {
        return adapter;
    }
    // Making the probe's context current displaces the one the calling thread was using, so that
    // window and context are remembered here and restored at the end.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        return adapter;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context != nullptr && SDL_GL_MakeCurrent(window, context) == 0) {
        GfxGLFunctions& gl = GL();
        // Loading comes after MakeCurrent because GL queries need a current context; the strings
        // and limits below depend on both steps.
        if (gl.Load()) {
            adapter.available = true;
            const auto text = [&gl](GLenum name) {
                const GLubyte* value = gl.GetString(name);
                return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
            };
            adapter.renderer = text(GL_RENDERER);
            adapter.version = text(GL_VERSION);
            // Starting from 0 lets a query that writes nothing be told apart from a real limit, in
            // which case the default of 2048 stays.
            GLint size = 0;
            gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
            if (size > 0) adapter.maxTextureSize = static_cast<std::uint32_t>(size);
            size = 0;
            gl.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &size);
            // Without a usable renderbuffer limit the texture limit stands in for it.
            adapter.maxRenderbufferSize = size > 0 ? static_cast<std::uint32_t>(size) : adapter.maxTextureSize;
            GLint viewport[2] = {0, 0};
            gl.GetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
            if (viewport[0] > 0 && viewport[1] > 0) {
                // A render target larger than the viewport could not be drawn in full, so the
                // smaller viewport side caps the limit. With renderbuffers up to 16384 and a
                // viewport of 16384 by 8192, the result is 8192.
                const auto side = static_cast<std::uint32_t>(std::min(viewport[0], viewport[1]));
                adapter.maxRenderbufferSize = std::min(adapter.maxRenderbufferSize, side);
            }
            adapter.s3tc = gl.HasExtension("GL_EXT_texture_compression_s3tc");
        }
        // The context is released from the thread first, then deleted, and the window it was made
        // for goes last.
        SDL_GL_MakeCurrent(window, nullptr);
    }
    if (context != nullptr) {
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    if (previousContext != nullptr) {
        SDL_GL_MakeCurrent(previousWindow, previousContext);
    }
    return adapter;
}

// Cuts the text to 511 bytes and ends it with a zero; bytes after that zero are left as they were.
// The reference to an array of 512 makes the compiler refuse a buffer of another size.
void CopyText(char (&out)[512], const std::string& text) {
    const std::size_t n = std::min(text.size(), sizeof(out) - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace

// The static is filled on the first call and kept for the life of the process, a failed reading
// included: later calls do not try again.
const GfxGLSystem::Adapter& GfxGLSystem::Probe() {
    static const Adapter adapter = ReadAdapter();
    return adapter;
}

// Reports the desktop mode of display 0. The mode is written only on success, and its format is
// FMT_X8R8G8B8 whatever the desktop uses.
GfxResult GfxGLSystem::GetAdapterDisplayMode(std::uint32_t adapter, GfxDisplayMode* mode) {
    if (adapter != ADAPTER_DEFAULT || mode == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    SDL_DisplayMode desktop;
    if (!windowsystem::EnsureVideo() || SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        return GFXERR_NOTAVAILABLE;
    }
    mode->width = static_cast<std::uint32_t>(desktop.w);
    mode->height = static_cast<std::uint32_t>(desktop.h);
    // SDL gives a refresh rate of 0 when it is unknown; 60 is reported then, so callers do not get
    // a zero rate.
    mode->refreshRate = desktop.refresh_rate > 0 ? static_cast<std::uint32_t>(desktop.refresh_rate) : 60u;
    mode->format = FMT_X8R8G8B8;
    return GFX_OK;
}

// Fills in only the fields assigned below and leaves the rest of caps as the caller had it. The
// first call may open the hidden window through Probe; if that reading failed, the texture limits
// are the default 2048.
GfxResult GfxGLSystem::GetDeviceCaps(std::uint32_t adapter, std::uint32_t deviceType, GfxCaps* caps) {
    if (adapter != ADAPTER_DEFAULT || caps == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    if (deviceType != DEVTYPE_HAL) {
        return GFXERR_NOTAVAILABLE;
    }
    const Adapter& info = Probe();
    caps->deviceType = DEVTYPE_HAL;
    caps->devCaps = DEVCAPS_HWTRANSFORMANDLIGHT;
    caps->vertexShaderVersion = 0xFFFE0200u;
    caps->pixelShaderVersion = 0xFFFF0200u;
    caps->maxTextureWidth = info.maxTextureSize;
    caps->maxTextureHeight = info.maxTextureSize;
    return GFX_OK;
}

// Both texts come from the probe. After a failed reading the description is empty and the driver
// text is just the "OpenGL " prefix.
GfxResult GfxGLSystem::GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t /*flags*/,
                                            GfxAdapterIdentifier* identifier) {
    if (adapter != ADAPTER_DEFAULT || identifier == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    const Adapter& info = Probe();
    CopyText(identifier->driver, "OpenGL " + info.version);
    CopyText(identifier->description, info.renderer);
    return GFX_OK;
}

// The answer comes from a fixed list and does not depend on the driver, the adapter format or the
// usage, so no probe is needed.
GfxResult GfxGLSystem::CheckDeviceFormat(std::uint32_t adapter, std::uint32_t deviceType, GfxFormat /*adapterFormat*/,
                                         std::uint32_t /*usage*/, GfxResourceType type, GfxFormat checkFormat) {
    if (adapter != ADAPTER_DEFAULT) {
        return GFXERR_INVALIDCALL;
    }
    if (deviceType != DEVTYPE_HAL || (type != RTYPE_TEXTURE && type != RTYPE_SURFACE)) {
        return GFXERR_NOTAVAILABLE;
    }
    switch (checkFormat) {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
    case FMT_A4R4G4B4:
    case FMT_A1R5G5B5:
    case FMT_X1R5G5B5:
    case FMT_R5G6B5: return GFX_OK;
    default: return GFXERR_NOTAVAILABLE;
    }
}

GfxResult GfxGLSystem::CreateDevice(std::uint32_t adapter, std::uint32_t deviceType, WindowObject* focusWindow,
                                    std::uint32_t behaviourFlags, GfxPresentParameters* parameters,
                                    GfxDevice** device) {
    // Cleared before the arguments are checked, so a caller that passed a pointer finds null after
    // each of the early returns below.
    if (device != nullptr) {
        *device = nullptr;
    }
    if (adapter != ADAPTER_DEFAULT || parameters == nullptr || device == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    if (deviceType != DEVTYPE_HAL) {
        return GFXERR_NOTAVAILABLE;
    }
    // The window in the parameters takes precedence; the focus window is used only when that one
    // is null.
    WindowHandle window = parameters->deviceWindow != nullptr ? parameters->deviceWindow : focusWindow;
    if (!IsWindow(window)) {
        return GFXERR_INVALIDCALL;
    }
    // Create writes to a local that starts as null, and the caller's pointer is set from it
    // together with the result.
    GfxGLDevice* created = nullptr;
    const GfxResult result = GfxGLDevice::Create(window, behaviourFlags, *parameters, Probe(), &created);
    *device = created;
    return result;
}

// An installed factory decides alone: it receives the version unchecked and OpenGL is not probed.
GfxSystem* GfxCreateSystem(std::uint32_t sdkVersion) {
    if (Factory() != nullptr) {
        return Factory()(sdkVersion);
    }
    // The version is compared first, so a mismatch returns without opening the probe window.
    if (sdkVersion != SDK_VERSION || !GfxGLSystem::Probe().available) {
        return nullptr;
    }
    return new GfxGLSystem();
}

// Affects later GfxCreateSystem calls only; systems that already exist are unchanged.
void SetGfxSystemFactory(GfxSystemFactory factory) { Factory() = factory; }

}  // namespace platform
