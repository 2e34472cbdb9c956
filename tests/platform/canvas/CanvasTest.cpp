// The offscreen picture and its images: loading through the image helpers,
// fills and copies within the clip, alpha blending, showing rectangles in a
// window's surface, and writing the picture as PNG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasImage.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/image/Image.h"
#include "platform/system/Text.h"
#include "platform/window/Window.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::Canvas;
using platform::CanvasImage;
using platform::Rect;

/// Writes a PNG whose pixels (0xAARRGGBB) are given row by row.
void WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& argb) {
    platform::GfxSurface* surface = platform::GfxCreateMemorySurface(
        static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), platform::FMT_A8R8G8B8,
        platform::POOL_SCRATCH);
    // A failed ASSERT leaves only this function, not the test that called it. The callers then
    // stop at their own ASSERT when the image does not load.
    ASSERT_NE(surface, nullptr);
    platform::GfxLockedRect locked;
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), platform::GFX_OK);
    auto* row = static_cast<std::uint8_t*>(locked.bits);
    // Rows are stepped by the pitch, in bytes, because a locked surface may hold more bytes per
    // row than width * 4.
    for (int y = 0; y < height; ++y, row += locked.pitch) {
        for (int x = 0; x < width; ++x) {
            // Four bytes per pixel in this format. The colours are indexed row by row: in a 2 by 2
            // picture, pixel (1, 1) is element 1 * 2 + 1 = 3.
            platform::GfxWritePixel(row + x * 4, platform::FMT_A8R8G8B8, argb[static_cast<std::size_t>(y * width + x)]);
        }
    }
    surface->UnlockRect();
    // EXPECT rather than ASSERT, so that the surface is released below even when saving fails.
    EXPECT_EQ(platform::GfxSaveSurfaceToPng(surface, platform::FromUtf8(path)), platform::GFX_OK);
    surface->Release();
}

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 2 by 2: opaque red, half-transparent white, transparent, opaque blue.
        WritePng(m_Dir.file("quad.png"), 2, 2, {0xFFFF0000u, 0x80FFFFFFu, 0x00000000u, 0xFF0000FFu});
        // The file is written by its full path but loaded by its bare name, so loading relies on
        // names being resolved inside the temporary directory.
        ASSERT_TRUE(m_Quad.Load(u"quad.png"));
    }

    bvtest::TempDir m_Dir;
    CanvasImage m_Quad;
};

TEST_F(CanvasTest, ImagesLoadAsArgbRowsTopToBottom) {
    EXPECT_FALSE(m_Quad.IsNull());
    EXPECT_EQ(m_Quad.GetWidth(), 2);
    EXPECT_EQ(m_Quad.GetHeight(), 2);
    EXPECT_EQ(m_Quad.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(m_Quad.GetPixel(1, 0), 0x80FFFFFFu);
    EXPECT_EQ(m_Quad.GetPixel(1, 1), 0xFF0000FFu);
    // Reading outside the image gives 0, the same value as a fully transparent pixel, so GetPixel
    // alone cannot tell the two apart.
    EXPECT_EQ(m_Quad.GetPixel(2, 0), 0u);
    EXPECT_EQ(m_Quad.GetPixel(-1, 0), 0u);
}

TEST_F(CanvasTest, UnreadableFilesLeaveTheImageEmpty) {
    bvtest::WriteText(m_Dir.file("text.png"), "not an image at all");
    // The eight bytes of the PNG signature and then two more: the file looks like a PNG but breaks
    // off inside the length of its first chunk.
    bvtest::WriteBytes(m_Dir.file("cut.png"), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0});
    for (const char16_t* path : {u"absent.png", u"text.png", u"cut.png", u""}) {
        CanvasImage image;
        EXPECT_FALSE(image.Load(path)) << platform::ToUtf8(path);
        EXPECT_TRUE(image.IsNull());
        EXPECT_EQ(image.GetWidth(), 0);
    }
    // A failed load also empties an image that held a picture.
    EXPECT_FALSE(m_Quad.Load(u"absent.png"));
    // The old picture is not kept as a fallback, so a caller that reloads an image has to check
    // the result before drawing.
    EXPECT_TRUE(m_Quad.IsNull());
}

TEST_F(CanvasTest, PathsResolveIgnoringCaseAndBackslashes) {
    bvtest::MakeDirs(m_Dir.file("Skin"));
    WritePng(m_Dir.file("Skin/button.png"), 1, 1, {0xFF123456u});
    CanvasImage image;
    ASSERT_TRUE(image.Load(u"skin\\BUTTON.png"));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF123456u);
}

TEST_F(CanvasTest, StartsBlackAndClearsWhatever) {
    Canvas canvas(4, 3);
    EXPECT_EQ(canvas.GetWidth(), 4);
    EXPECT_EQ(canvas.GetHeight(), 3);
    EXPECT_EQ(canvas.GetPixel(3, 2), 0u);
    canvas.SetClip(Rect{0, 0, 1, 1});
    canvas.Clear(0xFF112233u);  // the clip does not limit Clear; alpha is dropped
    // (3, 2) is the last pixel of the 4 by 3 picture and lies far outside the clip set above.
    EXPECT_EQ(canvas.GetPixel(3, 2), 0x112233u);
    EXPECT_EQ(canvas.GetPixel(4, 0), 0u);
    // A negative width becomes 0, and reads from such a canvas give 0 like other reads outside the
    // picture.
    Canvas empty(-5, 10);
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetPixel(0, 0), 0u);
}

TEST_F(CanvasTest, FillStaysInsideTheClipAndThePicture) {
    Canvas canvas(10, 10);
    // Right and bottom are exclusive: of this rectangle, columns and rows 0 to 2 are painted and
    // (3, 3) stays black.
    canvas.Fill(Rect{-5, -5, 3, 3}, 0x00FF00u);
    EXPECT_EQ(canvas.GetPixel(0, 0), 0x00FF00u);
    EXPECT_EQ(canvas.GetPixel(2, 2), 0x00FF00u);
    EXPECT_EQ(canvas.GetPixel(3, 3), 0u);
    canvas.SetClip(Rect{5, 5, 7, 20});
    // SetClip cuts the rectangle to the picture, so the bottom of 20 becomes 10. What remains is
    // columns 5 and 6, rows 5 to 9.
    EXPECT_EQ(canvas.GetClip().bottom, 10);
    canvas.Fill(Rect{0, 0, 10, 10}, 0x0000FFu);
    EXPECT_EQ(canvas.GetPixel(4, 5), 0u);
    EXPECT_EQ(canvas.GetPixel(5, 5), 0x0000FFu);
    EXPECT_EQ(canvas.GetPixel(6, 9), 0x0000FFu);
    EXPECT_EQ(canvas.GetPixel(7, 9), 0u);
    canvas.ResetClip();
    // Left and top lie beyond right and bottom. The corners are not swapped; if they were, columns
    // and rows 6 and 7 would be painted and (7, 7) would turn white.
    canvas.Fill(Rect{8, 8, 6, 6}, 0xFFFFFFu);  // an empty rectangle
    EXPECT_EQ(canvas.GetPixel(7, 7), 0u);
}

TEST_F(CanvasTest, CopyIsOpaqueAtTheImagesSize) {
    Canvas canvas(4, 4);
    canvas.Clear(0x00FF00u);
    canvas.CopyImage(m_Quad, 1, 1);
    EXPECT_EQ(canvas.GetPixel(0, 0), 0x00FF00u);
    EXPECT_EQ(canvas.GetPixel(1, 1), 0xFF0000u);
    EXPECT_EQ(canvas.GetPixel(2, 1), 0xFFFFFFu);  // alpha ignored
    // The transparent pixel of the image replaces the green with black. BlendImage would leave the
    // green there.
    EXPECT_EQ(canvas.GetPixel(1, 2), 0x000000u);
    EXPECT_EQ(canvas.GetPixel(2, 2), 0x0000FFu);
    EXPECT_EQ(canvas.GetPixel(3, 3), 0x00FF00u);
}

TEST_F(CanvasTest, CopyIsClippedAtEveryEdge) {
    Canvas canvas(3, 3);
    // Image pixel (x, y) lands on (x - 1, y - 1), so only (1, 1) falls inside the picture, at (0,
    // 0).
    canvas.CopyImage(m_Quad, -1, -1);  // only the blue corner lands
    EXPECT_EQ(canvas.GetPixel(0, 0), 0x0000FFu);
    EXPECT_EQ(canvas.GetPixel(1, 0), 0u);
    canvas.CopyImage(m_Quad, 2, 2);  // only the red corner lands
    EXPECT_EQ(canvas.GetPixel(2, 2), 0xFF0000u);
    // The clip is the single pixel (0, 2). The copy puts the image's lower left pixel there, while
    // the red one above it would land on (0, 1) and is held back.
    canvas.SetClip(Rect{0, 2, 1, 3});
    canvas.CopyImage(m_Quad, 0, 1);
    EXPECT_EQ(canvas.GetPixel(0, 2), 0x000000u);  // the transparent pixel, copied
    EXPECT_EQ(canvas.GetPixel(0, 1), 0u);
    canvas.ResetClip();
    canvas.CopyImage(m_Quad, 2147483000, 2147483000);  // far away: nothing, no overflow
    canvas.CopyImage(CanvasImage(), 0, 0);
    // The red from the earlier copy is still there, so neither the far copy nor the empty image
    // touched it.
    EXPECT_EQ(canvas.GetPixel(2, 2), 0xFF0000u);
}

TEST_F(CanvasTest, BlendUsesTheImagesAlpha) {
    Canvas canvas(2, 2);
    canvas.Clear(0x000000u);
    canvas.BlendImage(m_Quad, 0, 0);
    EXPECT_EQ(canvas.GetPixel(0, 0), 0xFF0000u);
    // The image's colours are not premultiplied: white at alpha 0x80 adds 255 * 128 / 255 = 128,
    // or 0x80, per channel. Added at full strength it would give 0xFFFFFF.
    EXPECT_EQ(canvas.GetPixel(1, 0), 0x808080u);  // half white over black
    EXPECT_EQ(canvas.GetPixel(0, 1), 0x000000u);  // transparent leaves the picture
    EXPECT_EQ(canvas.GetPixel(1, 1), 0x0000FFu);
    canvas.Clear(0x00FF00u);
    canvas.BlendImage(m_Quad, 0, 0);
    EXPECT_EQ(canvas.GetPixel(0, 1), 0x00FF00u);
    // Red and blue get 128 from the white alone. Green also keeps 127 of its own 255, and 128 +
    // 127 is 0xFF again.
    EXPECT_EQ(canvas.GetPixel(1, 0), 0x80FF80u);
}

TEST_F(CanvasTest, SavesAnOpaquePng) {
    Canvas canvas(3, 2);
    canvas.Fill(Rect{1, 0, 2, 1}, 0xABCDEFu);
    ASSERT_TRUE(canvas.SaveToPng(u"shot.png"));
    CanvasImage shot;
    ASSERT_TRUE(shot.Load(u"shot.png"));
    EXPECT_EQ(shot.GetWidth(), 3);
    EXPECT_EQ(shot.GetHeight(), 2);
    EXPECT_EQ(shot.GetPixel(1, 0), 0xFFABCDEFu);
    // The canvas pixel reads as 0 with no alpha, but the file stores it as opaque black.
    EXPECT_EQ(shot.GetPixel(0, 1), 0xFF000000u);
    // A canvas without pixels cannot be saved, and the call reports that by returning false.
    EXPECT_FALSE(Canvas(0, 0).SaveToPng(u"empty.png"));
}

std::intptr_t QuietProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                        std::intptr_t lParam) {
    return platform::DefWindowProc(window, message, wParam, lParam);
}

TEST_F(CanvasTest, PresentsRectanglesInTheWindow) {
    // The class has to be registered before CreateWindow names it.
    platform::RegisterWindowClass(platform::WindowClass{0, &QuietProc, 0, u"CanvasTestWindow"});
    platform::WindowHandle window =
        platform::CreateWindow(u"CanvasTestWindow", u"canvas", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0, 64, 48);
    ASSERT_NE(window, nullptr);
    Canvas canvas(64, 48);
    canvas.Fill(Rect{0, 0, 64, 48}, 0x336699u);
    // One rectangle inside the window, one reaching past its right and bottom edges, and one that
    // is empty. None of them makes Present fail.
    const Rect rects[] = {Rect{0, 0, 10, 10}, Rect{50, 40, 100, 100}, Rect{5, 5, 5, 5}};
    EXPECT_TRUE(canvas.Present(window, rects));
    // An empty list counts as success, so a caller with nothing to redraw need not treat it
    // specially.
    EXPECT_TRUE(canvas.Present(window, {}));
    // A picture larger than the window is cut to it.
    Canvas large(200, 200);
    const Rect all[] = {Rect{0, 0, 200, 200}};
    EXPECT_TRUE(large.Present(window, all));
    platform::DestroyWindow(window);
    // The handle still has its old value but its window is gone. Present has to notice that and
    // return false, as it does for a null handle.
    EXPECT_FALSE(canvas.Present(window, rects));
    EXPECT_FALSE(canvas.Present(nullptr, rects));
}

}  // namespace
