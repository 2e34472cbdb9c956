// A particle template file of any bytes, read the way the game asks for an
// effect: the particle manager of a renderer on the recording graphics double
// loads Template\fuzz.tpl through its template cache and builds a system from
// it; the system then emits, runs a few updates and is drawn once.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Singleton.h"
#include "engine/graphics/CRenderer.h"
#include "engine/particles/ParticleManager.h"
#include "engine/particles/ParticleSystem.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/gl/SystemFactory.h"
#include "platform/window/Window.h"

namespace {

constexpr char16_t kWindowClass[] = u"BvFuzzParticleWindow";

std::intptr_t WindowProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam) {
    return platform::DefWindowProc(window, message, wParam, lParam);
}

platform::WindowHandle g_window = nullptr;

/// A 2 by 2 white BMP, the texture the generated templates name.
void WriteTexture() {
    const std::uint8_t bmp[] = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,            // file header
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,          // info header
        0, 0, 0, 0, 16, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0,
        255, 255, 255, 255, 255, 255, 0, 0,                        // two rows, padded to 8 bytes
        255, 255, 255, 255, 255, 255, 0, 0,
    };
    bvfuzz::WriteInput("Resource/spark.pic", bmp, sizeof bmp);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bvfuzz::Sandbox();
    WriteTexture();
    platform::GfxRecordingSystem::Config() = {};
    platform::SetGfxSystemFactory(&platform::GfxRecordingSystem::Factory);
    platform::RegisterWindowClass(platform::WindowClass{0, &WindowProc, 0, kWindowClass});
    g_window = platform::CreateWindow(kWindowClass, u"particles", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0,
                                      640, 480);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bvfuzz::WriteInput("Template/fuzz.tpl", data, size);
    // A fresh renderer for every input: its manager, template cache and
    // images start empty, so nothing grows from one input to the next.
    auto renderer = std::make_unique<CRenderer>();
    bvfuzz::RunLoader([&] {
        renderer->Init(g_window, 640, 480, 32, true);
        ParticleManager* manager = Singleton<ParticleManager>::Instance();
        ParticleSystem* system = manager->CreateSystem(u"fuzz", false);
        system->Emit(system->GetParams().EmitCount);
        for (int step = 0; step < 4; ++step) manager->Update();
        manager->Render(system->GetParams().nLayer);
        manager->OnDeviceLost();
        manager->OnDeviceReset();
    });
    renderer->Shutdown();
    renderer.reset();
    return 0;
}
