// The renderer on the real OpenGL device (headless): images are drawn and the
// back buffer is read back — colour, modulated and added colour, the alpha
// test at 8, blending over black and over a colour, mirroring, clipping, the
// 800 by 600 scaling, the letterboxed picture, split sheets and companion
// alpha. A failing test leaves the back buffer as a PNG (see
// bvtest::FailureImageFolder).
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/ImgInfo.h"
#include "platform/gfx/gl/SystemFactory.h"
#include "platform/system/Text.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace platform;

namespace {

/// The OpenGL system with a desktop mode chosen by the test, so that the
/// display-mode rules can be exercised on any machine.
class DesktopSystem : public GfxSystem {
public:
    // Takes over the reference to inner that Factory obtained; the destructor gives it back. The
    // desktop mode is copied, so later changes to Desktop() don't reach a system that already
    // exists.
    DesktopSystem(GfxSystem* inner, GfxDisplayMode desktop) : m_inner(inner), m_desktop(desktop) {}

    // Answers from the stored mode without asking the real adapter, and ignores the adapter index.
    // The other queries go to the inner system, so capabilities and formats are those of the
    // machine running the test.
    GfxResult GetAdapterDisplayMode(std::uint32_t, GfxDisplayMode* mode) override {
        *mode = m_desktop;
        return GFX_OK;
    }
    GfxResult GetDeviceCaps(std::uint32_t adapter, std::uint32_t deviceType, GfxCaps* caps) override {
        return m_inner->GetDeviceCaps(adapter, deviceType, caps);
    }
    GfxResult GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t flags,
                                   GfxAdapterIdentifier* identifier) override {
        return m_inner->GetAdapterIdentifier(adapter, flags, identifier);
    }
    GfxResult CheckDeviceFormat(std::uint32_t adapter, std::uint32_t deviceType, GfxFormat adapterFormat,
                                std::uint32_t usage, GfxResourceType type, GfxFormat checkFormat) override {
        return m_inner->CheckDeviceFormat(adapter, deviceType, adapterFormat, usage, type, checkFormat);
    }
    // The device comes straight from the inner system, unwrapped, so drawing and reading back run
    // on the real implementation.
    GfxResult CreateDevice(std::uint32_t adapter, std::uint32_t deviceType, WindowObject* focusWindow,
                           std::uint32_t behaviourFlags, GfxPresentParameters* parameters,
                           GfxDevice** device) override {
        return m_inner->CreateDevice(adapter, deviceType, focusWindow, behaviourFlags, parameters, device);
    }

    // One mode shared by the whole process. Factory reads it when a system is created, so it must
    // be set before the renderer is initialised. A value left by one test stays until the next
    // Start overwrites it.
    static GfxDisplayMode& Desktop() {
        static GfxDisplayMode desktop{1024, 768, 60, FMT_X8R8G8B8};
        return desktop;
    }
    static GfxSystem* Factory(std::uint32_t version) {
        // Factory takes itself out first, so that GfxCreateSystem builds the default system. Left
        // installed, it would be called again from inside itself without end. It is put back
        // afterwards even when creation failed, and a null inner system is passed on as null.
        SetGfxSystemFactory(nullptr);
        GfxSystem* inner = GfxCreateSystem(version);
        SetGfxSystemFactory(&Factory);
        return inner ? new DesktopSystem(inner, Desktop()) : nullptr;
    }

private:
    // Private, so a test can't delete the wrapper or put it on the stack; it goes away through the
    // base class. It releases the one reference taken over at construction.
    ~DesktopSystem() override { m_inner->Release(); }

    GfxSystem* m_inner;
    GfxDisplayMode m_desktop;
};

// Colours are 0xAARRGGBB. Black also stands for "nothing drawn here": the tests rely on the back
// buffer being black when the frame begins.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

// A test calls Start, makes images with Image or Solid, draws, and calls Read while the frame is
// still open. TearDown closes the frame and the renderer, also when an ASSERT left the test early.
class RendererPixelTest : public ::testing::Test {
protected:
    void SetUp() override { SetGfxSystemFactory(&DesktopSystem::Factory); }

    void TearDown() override {
        // The guard goes first because it was given the raw device and saves the back buffer on
        // failure, so the device must still be alive. The frame is ended next, then the renderer
        // is shut down and destroyed.
        m_guard.reset();
        if (m_renderer) {
            // The flag is set after BeginFrame, so if Init throws in Start the renderer is still
            // shut down here, but no frame is ended that was never begun.
            if (m_inFrame) m_renderer->GetDevice()->EndFrame();
            m_renderer->Shutdown();
            m_renderer.reset();
        }
        SetGfxSystemFactory(nullptr);
    }

    /// A full-screen renderer on a desktop of the given size; the frame is begun.
    CRenderer& Start(int width, int height, std::uint32_t desktopWidth = 1024, std::uint32_t desktopHeight = 768) {
        // Must come before Init, which picks its display mode from the desktop reported by the
        // factory's system.
        DesktopSystem::Desktop() = GfxDisplayMode{desktopWidth, desktopHeight, 60, FMT_X8R8G8B8};
        m_renderer = std::make_unique<CRenderer>();
        m_renderer->Init(m_window.handle(), width, height, 32, true);
        m_guard = std::make_unique<bvtest::SaveBackBufferOnFailure>(m_renderer->GetDevice()->GetD3DDevice());
        m_renderer->GetDevice()->BeginFrame();
        m_inFrame = true;
        return *m_renderer;
    }

    // Reads in the middle of the frame, without ending it, so a test may draw more and read again.
    // Each result is a snapshot and doesn't show later draws.
    bvtest::Pixels Read() const { return bvtest::ReadBackBuffer(m_renderer->GetDevice()->GetD3DDevice()); }

    // Pixels are listed row by row from the top left. The file is written into m_dir but loaded by
    // its bare name, so the loader has to find names in that folder. A failed write is recorded
    // and the load is still tried.
    int Image(const std::string& name, int width, int height, const std::vector<std::uint32_t>& argb) {
        EXPECT_TRUE(bvtest::WritePng(m_dir.file(name), width, height, argb));
        return m_renderer->LoadImage(FromUtf8(name), true);
    }
    int Solid(const std::string& name, int width, int height, std::uint32_t argb) {
        return Image(name, width, height,
                     std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), argb));
    }

    bvtest::TempDir m_dir;
    bvtest::TestWindow m_window{1024, 768};
    std::unique_ptr<CRenderer> m_renderer;
    std::unique_ptr<bvtest::SaveBackBufferOnFailure> m_guard;
    bool m_inFrame = false;
};

::testing::AssertionResult PixelIs(const bvtest::Pixels& pixels, int x, int y, std::uint32_t expected,
                                   int tolerance = 0) {
    const std::uint32_t actual = pixels.At(x, y) | 0xFF000000u;  // the back buffer's alpha is not compared
    if (bvtest::ColorsNear(actual, expected | 0xFF000000u, tolerance)) return ::testing::AssertionSuccess();
    // The coordinates go out before std::hex, so they print in decimal and the two colours in
    // hexadecimal.
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << actual
                                         << ", expected " << expected;
}

TEST_F(RendererPixelTest, ImageCoversExactlyItsPixels) {
    CRenderer& renderer = Start(1024, 768);
    const int img = Solid("red.png", 4, 4, kRed);
    renderer.DrawImage(img, GfxVector2{10, 10}, 255, 0);
    const bvtest::Pixels p = Read();
    // The size is asserted, not just expected, because the pixel positions below mean nothing on a
    // back buffer of another size.
    ASSERT_EQ(p.width, 1024);
    ASSERT_EQ(p.height, 768);
    for (int y = 10; y < 14; ++y)
        for (int x = 10; x < 14; ++x) EXPECT_TRUE(PixelIs(p, x, y, kRed));
    // One pixel beyond each of the four edges. An image 4 wide at 10 covers 10 to 13, so 9 and 14
    // must be untouched; a half-pixel offset error would show here.
    EXPECT_TRUE(PixelIs(p, 9, 10, kBlack));
    EXPECT_TRUE(PixelIs(p, 14, 10, kBlack));
    EXPECT_TRUE(PixelIs(p, 10, 9, kBlack));
    EXPECT_TRUE(PixelIs(p, 10, 14, kBlack));
}

TEST_F(RendererPixelTest, TexelsLandOnPixels) {
    CRenderer& renderer = Start(1024, 768);
    // With point filtering each pixel takes a single texel, so the four colours can be compared
    // exactly instead of as blends with their neighbours.
    renderer.SetPointFiltering(true);
    const std::vector<std::uint32_t> checker = {kRed, kBlue, kWhite, 0xFF00FF00u};
    const int img = Image("checker.png", 2, 2, checker);
    renderer.DrawImage(img, GfxVector2{100, 50}, 255, 0);
    const bvtest::Pixels p = Read();
    EXPECT_TRUE(PixelIs(p, 100, 50, kRed));
    EXPECT_TRUE(PixelIs(p, 101, 50, kBlue));
    EXPECT_TRUE(PixelIs(p, 100, 51, kWhite));
    EXPECT_TRUE(PixelIs(p, 101, 51, 0xFF00FF00u));
}

TEST_F(RendererPixelTest, ColourMultipliesAndAddedColourAdds) {
    CRenderer& renderer = Start(1024, 768);
    const int white = Solid("white.png", 8, 8, kWhite);
    const int dark = Solid("dark.png", 8, 8, 0xFF000040u);
    // White times 0x808040 gives 0x808040 itself. In the next draw white leaves 0x000040 unchanged
    // and the added 0x400000 makes it 0x400040. The tolerance of 2 allows for rounding on the
    // device.
    renderer.DrawImageEx(white, Rect{0, 0, 8, 8}, Rect{0, 0, 8, 8}, 0xFF808040u, 0, 0);
    renderer.DrawImageEx(dark, Rect{20, 0, 28, 8}, Rect{0, 0, 8, 8}, kWhite, 0, 0x00400000u);
    const bvtest::Pixels p = Read();
    EXPECT_TRUE(PixelIs(p, 4, 4, 0xFF808040u, 2));
    EXPECT_TRUE(PixelIs(p, 24, 4, 0xFF400040u, 2));
}

TEST_F(RendererPixelTest, AlphaBelow8IsNotDrawnAndTheRestBlends) {
    CRenderer& renderer = Start(1024, 768);
    // Alphas just below the limit, exactly on it, and about half. White over black shows the alpha
    // as the colour: 8 gives 0x080808 and 0x80 gives 0x808080, while 7 is dropped.
    const int img = Image("alpha.png", 3, 1, {0x07FFFFFFu, 0x08FFFFFFu, 0x80FFFFFFu});
    const int red = Solid("under.png", 3, 1, kRed);
    renderer.DrawImage(img, GfxVector2{0, 0}, 255, 0);
    // Over red, a pixel the alpha test drops leaves the red untouched.
    renderer.DrawImage(red, GfxVector2{0, 2}, 255, 0);
    renderer.DrawImage(img, GfxVector2{0, 2}, 255, 0);
    const bvtest::Pixels p = Read();
    EXPECT_TRUE(PixelIs(p, 0, 0, kBlack));
    EXPECT_TRUE(PixelIs(p, 1, 0, 0xFF080808u, 1));
    EXPECT_TRUE(PixelIs(p, 2, 0, 0xFF808080u, 2));
    // Compared without tolerance: had the pixel with alpha 7 been blended, green and blue would
    // have risen to about 7.
    EXPECT_TRUE(PixelIs(p, 0, 2, kRed));
    // The draw's alpha scales the opacity too.
    renderer.DrawImage(Solid("w.png", 4, 4, kWhite), GfxVector2{10, 10}, 64, 0);
    // A second read is needed because p was taken before this draw. White at 64 of 255 over black
    // gives 64, which is 0x40.
    EXPECT_TRUE(PixelIs(Read(), 11, 11, 0xFF404040u, 2));
}

TEST_F(RendererPixelTest, TranslucentDrawsMixWithTheColourUnderThem) {
    // Over black the destination's share of the blend cannot be seen, so the
    // draws go over an opaque colour: a quarter of 0xF08020 over 0x3060C0.
    CRenderer& renderer = Start(1024, 768);
    renderer.DrawImage(Solid("under.png", 64, 32, 0xFF3060C0u), GfxVector2{0, 0}, 255, 0);
    const int orange = Solid("orange.png", 8, 8, 0xFFF08020u);
    renderer.DrawImage(Solid("quarter.png", 8, 8, 0x40F08020u), GfxVector2{8, 8}, 255, 0);  // the image's alpha
    renderer.DrawImage(orange, GfxVector2{24, 8}, 64, 0);                                      // the draw's alpha
    renderer.DrawImageEx(orange, Rect{40, 8, 48, 16}, Rect{0, 0, 8, 8}, 0x40FFFFFFu, 0, 0);   // the colour's alpha
    const bvtest::Pixels p = Read();
    // With alpha 64/255, about 0.251: red 240 × 0.251 + 48 × 0.749 = 96 (0x60), green 128 and 96
    // give 104 (0x68), blue 32 and 192 give 152 (0x98). The three ways of setting the alpha must
    // agree.
    constexpr std::uint32_t kMix = 0xFF606898u;
    EXPECT_TRUE(PixelIs(p, 12, 12, kMix, 2));
    EXPECT_TRUE(PixelIs(p, 28, 12, kMix, 2));
    EXPECT_TRUE(PixelIs(p, 44, 12, kMix, 2));
    EXPECT_TRUE(PixelIs(p, 4, 4, 0xFF3060C0u));
}

TEST_F(RendererPixelTest, MirroredDraw) {
    CRenderer& renderer = Start(1024, 768);
    renderer.SetPointFiltering(true);
    const int img = Image("pair.png", 2, 1, {kRed, kBlue});
    // Mirroring is a property of the loaded image, not a draw argument. It is read as each draw is
    // made, so clearing it for the second draw leaves the first row flipped.
    renderer.GetImage(img)->bMirrorX = 1;
    renderer.DrawImage(img, GfxVector2{0, 0}, 255, 0);
    renderer.GetImage(img)->bMirrorX = 0;
    renderer.DrawImage(img, GfxVector2{0, 1}, 255, 0);
    const bvtest::Pixels p = Read();
    EXPECT_TRUE(PixelIs(p, 0, 0, kBlue));
    EXPECT_TRUE(PixelIs(p, 1, 0, kRed));
    EXPECT_TRUE(PixelIs(p, 0, 1, kRed));
    EXPECT_TRUE(PixelIs(p, 1, 1, kBlue));
}

TEST_F(RendererPixelTest, ClipRectLimitsDrawing) {
    CRenderer& renderer = Start(1024, 768);
    const int img = Solid("big.png", 100, 100, kWhite);
    // The clip rectangle includes its right and bottom edges: pixel 49 is drawn and 50 is not.
    // Draw rectangles such as {0, 0, 8, 8} leave theirs out.
    const Rect clip{0, 0, 49, 49};
    renderer.SetClipRect(&clip);
    renderer.DrawImage(img, GfxVector2{0, 0}, 255, 0);
    // Null lifts the limit. The next draw covers x 200 to 299, wholly outside the old rectangle,
    // so it would vanish if the clip were still in force.
    renderer.SetClipRect(nullptr);
    renderer.DrawImage(img, GfxVector2{200, 0}, 255, 0);
    const bvtest::Pixels p = Read();
    EXPECT_TRUE(PixelIs(p, 49, 49, kWhite));
    EXPECT_TRUE(PixelIs(p, 50, 49, kBlack));
    EXPECT_TRUE(PixelIs(p, 49, 50, kBlack));
    EXPECT_TRUE(PixelIs(p, 299, 99, kWhite));
}

TEST_F(RendererPixelTest, Mode800x600ScalesTheVirtualScreen) {
    CRenderer& renderer = Start(800, 600);
    const int img = Solid("w.png", 100, 100, kWhite);
    renderer.DrawImage(img, GfxVector2{100, 100}, 255, 0);
    const bvtest::Pixels p = Read();
    ASSERT_EQ(p.width, 800);
    ASSERT_EQ(p.height, 600);
    // Both axes scale by 800/1024 = 600/768 = 0.78125. The edges 100 and 200 land on 78.125 and
    // 156.25, so pixels 78 to 155 are covered.
    EXPECT_TRUE(PixelIs(p, 78, 78, kWhite));
    EXPECT_TRUE(PixelIs(p, 155, 155, kWhite));
    EXPECT_TRUE(PixelIs(p, 77, 100, kBlack));
    EXPECT_TRUE(PixelIs(p, 156, 100, kBlack));
    EXPECT_TRUE(PixelIs(p, 100, 77, kBlack));
    EXPECT_TRUE(PixelIs(p, 100, 156, kBlack));
    // The whole virtual screen clips to, and stretches over, the whole back
    // buffer (a power-of-two image, so the linear filter meets no padding).
    const Rect all{0, 0, 1023, 767};
    renderer.SetClipRect(&all);
    // The far edges are excluded here, hence 1024 by 768 where the inclusive clip has 1023 and
    // 767. Scaled by 0.78125 they reach exactly 800 and 600.
    const Rect full{0, 0, 1024, 768};
    renderer.DrawImageStretch(Solid("w128.png", 128, 128, kWhite), &full, 255, 0);
    const bvtest::Pixels q = Read();
    EXPECT_TRUE(PixelIs(q, 0, 0, kWhite));
    EXPECT_TRUE(PixelIs(q, 799, 599, kWhite));
}

TEST_F(RendererPixelTest, LetterboxedPictureSitsInTheMiddle) {
    CRenderer& renderer = Start(1024, 768, 1280, 1024);
    ASSERT_TRUE(renderer.IsLetterboxed());
    const int img = Solid("r.png", 10, 10, kRed);
    renderer.DrawImage(img, GfxVector2{0, 0}, 255, 0);
    // Resetting the clip in letterbox mode must restore the picture's area, not the whole back
    // buffer; otherwise the next draw would spill into the border.
    renderer.SetClipRect(nullptr);
    renderer.DrawImage(img, GfxVector2{1019, 763}, 255, 0);  // half outside the picture's corner
    const bvtest::Pixels p = Read();
    ASSERT_EQ(p.width, 1280);
    // The back buffer is 1280 by 800, not the desktop's 1024 lines. The picture's offsets are
    // (1280 - 1024) / 2 = 128 and (800 - 768) / 2 = 16, so virtual (0, 0) is pixel (128, 16).
    ASSERT_EQ(p.height, 800);
    EXPECT_TRUE(PixelIs(p, 128, 16, kRed));
    EXPECT_TRUE(PixelIs(p, 137, 25, kRed));
    EXPECT_TRUE(PixelIs(p, 127, 16, kBlack));
    EXPECT_TRUE(PixelIs(p, 128, 15, kBlack));
    EXPECT_TRUE(PixelIs(p, 138, 20, kBlack));
    // The picture ends at (1151, 783); the border stays black.
    EXPECT_TRUE(PixelIs(p, 1151, 783, kRed));
    EXPECT_TRUE(PixelIs(p, 1152, 783, kBlack));
    EXPECT_TRUE(PixelIs(p, 1151, 784, kBlack));
}

TEST_F(RendererPixelTest, SplitSheetFramesDrawTheirOwnPixels) {
    CRenderer& renderer = Start(1024, 768);
    renderer.SetPointFiltering(true);
    // Sixteen cells of 128 by 128, eight to a row, each in its own colour: cell number plus one,
    // times 0x0F0A05. The largest, 16 times, is 0xF0A050, so no channel carries into the next.
    std::vector<std::uint32_t> sheet(1024 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 1024; ++x)
            sheet[static_cast<std::size_t>(y * 1024 + x)] = 0xFF000000u | static_cast<std::uint32_t>((y / 128) * 8 + x / 128 + 1) * 0x0F0A05u;
    ASSERT_TRUE(bvtest::WritePng(m_dir.file("sheet.png"), 1024, 256, sheet));
    // The frame size is handed to the loader so that a split of the wide sheet can follow frame
    // borders.
    const int frame[2] = {128, 128};
    const int img = renderer.LoadImage(u"sheet.png", true, false, frame);
    for (int f : {0, 4, 9, 15}) {
        // Frame 9 is column 1 of row 1, so its source starts at (128, 128). The chosen frames come
        // from both rows and both halves of the sheet.
        const int fx = (f % 8) * 128, fy = (f / 8) * 128;
        renderer.DrawImageEx(img, Rect{f * 60, 300, f * 60 + 128, 428}, Rect{fx, fy, fx + 128, fy + 128}, kWhite, 0,
                             0);
    }
    const bvtest::Pixels p = Read();
    for (int f : {0, 4, 9, 15}) {
        const std::uint32_t colour = 0xFF000000u | static_cast<std::uint32_t>(f + 1) * 0x0F0A05u;
        // Sampled 30 pixels in from the frame's left edge. Frame 15 starts at x 900 and runs 4
        // pixels past the screen, but 930 is well inside.
        EXPECT_TRUE(PixelIs(p, f * 60 + 30, 360, colour)) << "frame " << f;
    }
}

TEST_F(RendererPixelTest, PaletteImageIsDrawnWithItsCompanionAlpha) {
    CRenderer& renderer = Start(1024, 768);
    // All three pixels use palette entry 0, red, so any difference between them on screen comes
    // from the companion file.
    ASSERT_TRUE(bvtest::WriteBmp8(m_dir.file("p.pic"), 3, 1, {0, 0, 0}, {0x00FF0000u}));
    // Each companion pixel is itself opaque; its brightness becomes the opacity. White gives full
    // red, black gives nothing, and 0x80 gives half red, 0x800000, over black.
    ASSERT_TRUE(bvtest::WritePng(m_dir.file("p.pica"), 3, 1, {kWhite, kBlack, 0xFF808080u}));
    // Just the picture is named; the loader has to find p.pica beside it by itself.
    const int img = renderer.LoadImage(u"p.pic", true);
    renderer.DrawImage(img, GfxVector2{0, 0}, 255, 0);
    const bvtest::Pixels p = Read();
    EXPECT_TRUE(PixelIs(p, 0, 0, kRed));
    EXPECT_TRUE(PixelIs(p, 1, 0, kBlack));
    EXPECT_TRUE(PixelIs(p, 2, 0, 0xFF800000u, 2));
}

}  // namespace
