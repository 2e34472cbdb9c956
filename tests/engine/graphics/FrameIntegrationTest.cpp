// One whole frame on the real OpenGL device with the generated content: an
// image, an animated sprite, text with colour markup in the language's font
// and the cursor over them, read back pixel by pixel.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/CSingleton.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSprite.h"
#include "engine/graphics/CSpriteManager.h"
#include "engine/graphics/CharSet.h"
#include "platform/window/Window.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The brightest channel of a pixel.
int Brightness(std::uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return std::max(r, std::max(g, b));
}

using bvtest::CountPixels;

TEST(FrameIntegration, ImageSpriteMarkupTextAndCursor) {
    bvtest::TempDir dir;
    for (const char* item : {"Font", "Resource", "Cursors.cif", "eng.lang.code"})
        fs::copy(fs::path(BV_BIN_DIR) / item, fs::path(dir.path()) / item, fs::copy_options::recursive);
    ASSERT_TRUE(bvtest::WriteSolidPng(dir.file("red.pic"), 64, 48, 0xFFFF0000u));

    bvtest::TestWindow window(1024, 768);
    CharSet charSet;
    charSet.Load(u"eng.lang");
    auto renderer = std::make_unique<CRenderer>();
    CSpriteManager sprites;
    renderer->Init(window.handle(), 1024, 768, 32, true);
    renderer->SetPointFiltering(true);
    renderer->LoadCursors(u"Cursors.cif");
    renderer->SetCursor(0);
    ASSERT_EQ(renderer->AddFont(u"Font\\normal_eng.font", 12), 0);

    CSprite hourglass;
    ASSERT_EQ(hourglass.Load(u"Resource\\Cursor\\wait.spt", true), 0);

    // The mouse at (600, 500) of the picture.
    platform::synthetic::MouseMove(600, 500);
    platform::Message msg;
    while (platform::PeekMessage(msg)) platform::DispatchMessage(msg);

    const int red = renderer->LoadImage(u"red.pic", true);
    CDevice* device = CSingleton::GetDevice();
    bvtest::SaveBackBufferOnFailure save(device->GetD3DDevice());
    device->BeginFrame();
    renderer->DrawImage(red, {100.0f, 100.0f}, 255, 0);
    hourglass.Draw(300, 100, 0xFFFFFFFFu, 255, 0);
    renderer->DrawText(0, u"Plain \\c0x255x0xGreen\\c white", {100.0f, 300.0f}, 0xFFFFFFFFu, 1.0f);
    renderer->DrawCursor();
    bvtest::Pixels pixels = bvtest::ReadBackBuffer(device->GetD3DDevice());
    device->EndFrame();
    ASSERT_EQ(pixels.width, 1024);
    ASSERT_EQ(pixels.height, 768);

    // The image covers exactly its 64 by 48 pixels.
    EXPECT_EQ(pixels.At(100, 100), 0xFFFF0000u);
    EXPECT_EQ(pixels.At(163, 147), 0xFFFF0000u);
    EXPECT_EQ(pixels.At(164, 147) & 0x00FFFFFFu, 0u);
    EXPECT_EQ(pixels.At(163, 148) & 0x00FFFFFFu, 0u);
    EXPECT_EQ(pixels.At(99, 100) & 0x00FFFFFFu, 0u);

    // The hourglass's first cell (32 by 32) shows something there, nothing beside it.
    EXPECT_GT(CountPixels(pixels, 300, 100, 332, 132, [](std::uint32_t p) { return Brightness(p) > 64; }), 20);
    EXPECT_EQ(CountPixels(pixels, 332, 100, 364, 132, [](std::uint32_t p) { return Brightness(p) > 0; }), 0);

    // The text: white glyphs before the markup, green ones inside it.
    const auto white = [](std::uint32_t p) {
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
    };
    const auto green = [](std::uint32_t p) {
        return ((p >> 8) & 0xFF) > 150 && ((p >> 16) & 0xFF) < 60 && (p & 0xFF) < 60;
    };
    EXPECT_GT(CountPixels(pixels, 100, 300, 400, 330, white), 30);
    EXPECT_GT(CountPixels(pixels, 100, 300, 400, 330, green), 30);
    EXPECT_EQ(CountPixels(pixels, 100, 340, 400, 370, white), 0) << "one line only";

    // The arrow cursor: its hot spot (1, 1) at the mouse, drawn over black.
    EXPECT_GT(CountPixels(pixels, 599, 499, 631, 531, white), 20);
    EXPECT_EQ(CountPixels(pixels, 560, 460, 598, 498, [](std::uint32_t p) { return Brightness(p) > 0; }), 0);

    renderer->Shutdown();
}

}  // namespace
