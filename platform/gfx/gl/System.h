// The OpenGL graphics system: the desktop's mode, the adapter's capabilities
// and name (read once from a hidden OpenGL window), the texture formats it
// takes, and device creation. GfxCreateSystem makes it unless a test has
// installed another factory. Not for use outside platform/.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx/Device.h"

namespace platform {

class GfxGLSystem : public GfxSystem {
public:
    /// What the OpenGL driver reported (read once per process).
    struct Adapter {
        bool available = false;
        std::string renderer;
        std::string version;
        std::uint32_t maxTextureSize = 2048;
        std::uint32_t maxRenderbufferSize = 2048;
        bool s3tc = false;
    };
    /// Reads the adapter on first use from a hidden 1 by 1 OpenGL window.
    static const Adapter& Probe();

    GfxGLSystem() = default;

    GfxResult GetAdapterDisplayMode(std::uint32_t adapter, GfxDisplayMode* mode) override;
    GfxResult GetDeviceCaps(std::uint32_t adapter, std::uint32_t deviceType, GfxCaps* caps) override;
    GfxResult GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t flags,
                                   GfxAdapterIdentifier* identifier) override;
    /// Textures and surfaces of A8R8G8B8, X8R8G8B8, A4R4G4B4, A1R5G5B5,
    /// X1R5G5B5 and R5G6B5 are accepted; anything else is GFXERR_NOTAVAILABLE.
    GfxResult CheckDeviceFormat(std::uint32_t adapter, std::uint32_t deviceType, GfxFormat adapterFormat,
                                std::uint32_t usage, GfxResourceType type, GfxFormat checkFormat) override;
    GfxResult CreateDevice(std::uint32_t adapter, std::uint32_t deviceType, WindowObject* focusWindow,
                           std::uint32_t behaviourFlags, GfxPresentParameters* parameters,
                           GfxDevice** device) override;

protected:
    ~GfxGLSystem() override = default;
};

}  // namespace platform
