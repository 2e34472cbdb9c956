// A fixture for tests that run the engine's renderer on the recording
// graphics double (header only, for the test programs that link the engine's
// graphics): a private folder, a window, the double installed for the test,
// and the renderer, shut down before the double goes.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/CRenderer.h"
#include "platform/gfx/Recorder.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/TestSupport.h"

namespace bvtest {

class RecordingRendererFixture : public ::testing::Test {
protected:
    /// The window is windowWidth by windowHeight.
    explicit RecordingRendererFixture(int windowWidth = 320, int windowHeight = 240)
        : m_window(windowWidth, windowHeight) {}

    void SetUp() override { InstallRecordingGfx(); }

    void TearDown() override {
        if (m_renderer) {
            m_renderer->Shutdown();
            m_renderer.reset();
        }
        RemoveRecordingGfx();
    }

    /// The double's settings for the devices made from now on.
    platform::GfxRecordingSystem::Settings& Config() { return platform::GfxRecordingSystem::Config(); }

    /// The recording device the renderer draws on.
    static platform::GfxRecordingDevice* Device() { return platform::GfxRecordingSystem::LastDevice(); }

    /// Makes and initialises the renderer on the window.
    CRenderer& StartRenderer(int width, int height, int bits = 32, bool fullscreen = true) {
        m_renderer = std::make_unique<CRenderer>();
        m_renderer->Init(m_window.handle(), width, height, bits, fullscreen);
        return *m_renderer;
    }

    TempDir m_dir;
    TestWindow m_window;
    std::unique_ptr<CRenderer> m_renderer;
};

}  // namespace bvtest
