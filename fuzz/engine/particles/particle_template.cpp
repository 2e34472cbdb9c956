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

platform::WindowHandle g_window = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bvfuzz::Sandbox();
    // The texture the generated templates name.
    bvfuzz::WriteSmallPicture("Resource/spark.pic");
    platform::GfxRecordingSystem::Config() = {};
    platform::SetGfxSystemFactory(&platform::GfxRecordingSystem::Factory);
    g_window = bvfuzz::MakeWindow(u"BvFuzzParticleWindow", 640, 480);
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
