// A fixture for UI tests drawn on the real OpenGL device and read back pixel
// by pixel: a private folder with the generated font and the English glyph
// list, a 1024 by 768 window and full-screen renderer with point filtering
// and font 0 (normal, English), and the UI manager.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/CSingleton.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CharSet.h"
#include "engine/ui/UIManager.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/TestSupport.h"

namespace uitest {

class UIPixelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        for (const char* item : {"Font", "eng.lang.code"})
            fs::copy(fs::path(BV_BIN_DIR) / item, fs::path(m_dir.path()) / item, fs::copy_options::recursive);
        m_charSet.Load(u"eng.lang");
        m_renderer = std::make_unique<CRenderer>();
        m_renderer->Init(m_window.handle(), 1024, 768, 32, true);
        m_renderer->SetPointFiltering(true);
        ASSERT_EQ(m_renderer->AddFont(u"Font\\normal_eng.font", 12), 0);
        m_manager = std::make_unique<UIManager>();
    }

    void TearDown() override {
        m_manager.reset();
        m_renderer->Shutdown();
        m_renderer.reset();
    }

    /// One frame of the manager's layer 0 (the shown pages), read back.
    bvtest::Pixels Frame() {
        CDevice* device = CSingleton::GetDevice();
        device->BeginFrame();
        m_manager->Render(0);
        bvtest::Pixels pixels = bvtest::ReadBackBuffer(device->GetD3DDevice());
        device->EndFrame();
        return pixels;
    }

    bvtest::TempDir m_dir;
    bvtest::TestWindow m_window{1024, 768};
    CharSet m_charSet;
    std::unique_ptr<CRenderer> m_renderer;
    std::unique_ptr<UIManager> m_manager;
};

}  // namespace uitest
