// What the graphics fuzz targets share: the recording graphics double made
// the graphics system once (with the sprite list and the ASCII glyph list the
// fonts and sprites need), and a renderer on it for one input, shut down
// afterwards so that no image, font or cursor of an input outlives it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSpriteManager.h"
#include "engine/graphics/CharSet.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/gl/SystemFactory.h"
#include "platform/gfx/image/Image.h"
#include "platform/system/Text.h"

namespace bvfuzz {

/// Installs the recording double and makes the sprite list and the glyph
/// list (ASCII mode until a target loads one) once per process; call from
/// LLVMFuzzerInitialize. Returns the glyph list.
inline CharSet& InstallRecordingGraphics() {
    Sandbox();
    platform::GfxRecordingSystem::Config() = {};
    platform::SetGfxSystemFactory(&platform::GfxRecordingSystem::Factory);
    static CSpriteManager sprites;
    static CharSet charSet;
    return charSet;
}

/// Writes a width by height PNG picture of stripes (so that cut cells
/// differ) as relativePath in the sandbox: the pictures an input names.
inline void WritePicture(std::string_view relativePath, std::uint32_t width, std::uint32_t height) {
    WriteText(relativePath, "");  // makes the folders
    platform::GfxSurface* surface = platform::GfxCreateMemorySurface(width, height, platform::FMT_A8R8G8B8,
                                                                     platform::POOL_SCRATCH);
    if (!surface) std::abort();
    platform::GfxLockedRect locked;
    if (platform::GfxSucceeded(surface->LockRect(&locked, nullptr, 0))) {
        for (std::uint32_t y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.bits) +
                                                         static_cast<std::size_t>(y) * locked.pitch);
            for (std::uint32_t x = 0; x < width; ++x) row[x] = (x / 3 + y) % 2 ? 0xFFFFFFFFu : 0x80FF0000u;
        }
        surface->UnlockRect();
    }
    const std::u16string path = platform::FromUtf8(relativePath);
    if (platform::GfxFailed(platform::GfxSaveSurfaceToPng(surface, path))) std::abort();
    surface->Release();
}

/// A renderer started on a 1024 by 768 recording device for one input.
class RendererForInput {
public:
    RendererForInput() : m_renderer(std::make_unique<CRenderer>()) {
        m_renderer->Init(nullptr, 1024, 768, 32, true);
    }
    ~RendererForInput() { m_renderer->Shutdown(); }
    RendererForInput(const RendererForInput&) = delete;
    RendererForInput& operator=(const RendererForInput&) = delete;

    CRenderer& operator*() const { return *m_renderer; }
    CRenderer* operator->() const { return m_renderer.get(); }
    /// Forgets the device's recorded calls (they would pile up over a long input).
    static void ClearCalls() {
        if (platform::GfxRecordingDevice* device = platform::GfxRecordingSystem::LastDevice()) device->ClearCalls();
    }

private:
    std::unique_ptr<CRenderer> m_renderer;
};

}  // namespace bvfuzz
