// The OpenGL device on Mesa's software renderer, checked by reading the back
// buffer back: the system's reports, creation rules, exact pixel coverage
// under the half-pixel convention, the viewport as a clip, back-buffer sizes
// and formats, clearing, present and reset.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/gl/SystemFactory.h"
#include "tests/platform/gfx/gl/DeviceTestFixture.h"

using namespace platform;
using namespace gfxdevicetest;

// --- the system -------------------------------------------------------------

TEST_F(GfxDeviceTest, SystemReportsTheDesktopAndTheAdapter) {
    GfxDisplayMode mode{};
    ASSERT_EQ(m_lpSystem->GetAdapterDisplayMode(ADAPTER_DEFAULT, &mode), GFX_OK);
    EXPECT_GT(mode.width, 0u);
    EXPECT_GT(mode.height, 0u);
    EXPECT_GT(mode.refreshRate, 0u);
    EXPECT_EQ(mode.format, FMT_X8R8G8B8);
    // Only the default adapter exists, and another index is an invalid call rather than an
    // unavailable mode.
    EXPECT_EQ(m_lpSystem->GetAdapterDisplayMode(1, &mode), GFXERR_INVALIDCALL);

    GfxCaps caps;
    ASSERT_EQ(m_lpSystem->GetDeviceCaps(ADAPTER_DEFAULT, DEVTYPE_HAL, &caps), GFX_OK);
    EXPECT_EQ(caps.deviceType, DEVTYPE_HAL);
    EXPECT_NE(caps.devCaps & DEVCAPS_HWTRANSFORMANDLIGHT, 0u);
    // The mask keeps the low 16 bits, where 0x0200 stands for major version 2, minor 0; the upper
    // bits are left unchecked.
    EXPECT_EQ(caps.vertexShaderVersion & 0xFFFFu, 0x0200u);
    EXPECT_EQ(caps.pixelShaderVersion & 0xFFFFu, 0x0200u);
    EXPECT_GE(caps.maxTextureWidth, 2048u);
    EXPECT_EQ(caps.maxTextureWidth, caps.maxTextureHeight);

    GfxAdapterIdentifier id{};
    ASSERT_EQ(m_lpSystem->GetAdapterIdentifier(ADAPTER_DEFAULT, 0, &id), GFX_OK);
    EXPECT_GT(std::strlen(id.description), 0u);

    // The caps above were asked for before this test made a device. The device must report the
    // same limit, so that a caller can plan its textures from the system alone.
    ASSERT_NE(Make(Parameters(1024, 768)), nullptr);
    EXPECT_EQ(m_lpDevice->MaxTextureSize(), caps.maxTextureWidth);
}

TEST_F(GfxDeviceTest, SystemAcceptsTheEngineTextureFormats) {
    struct Case {
        GfxFormat format;
        bool accepted;
    };
    // This list is narrower than what ConvertToRgba can expand: FMT_R8G8B8 and FMT_A8 have a
    // conversion but are not offered as textures.
    const Case cases[] = {{FMT_A8R8G8B8, true}, {FMT_X8R8G8B8, true},  {FMT_A4R4G4B4, true}, {FMT_A1R5G5B5, true},
                          {FMT_X1R5G5B5, true}, {FMT_R5G6B5, true},    {FMT_P8, false},      {FMT_R8G8B8, false},
                          {FMT_A8, false},      {FMT_UNKNOWN, false}};
    for (const Case& c : cases) {
        const GfxResult r =
            m_lpSystem->CheckDeviceFormat(ADAPTER_DEFAULT, DEVTYPE_HAL, FMT_X8R8G8B8, 0, RTYPE_TEXTURE, c.format);
        EXPECT_EQ(r, c.accepted ? GFX_OK : GFXERR_NOTAVAILABLE) << "format " << c.format;
    }
}

TEST_F(GfxDeviceTest, OnlyTheSdkVersionMakesASystem) {
    // A version other than SDK_VERSION gives null instead of a system, so callers must check the
    // pointer before using it.
    EXPECT_EQ(GfxCreateSystem(30), nullptr);
    // A second system can be made while the fixture still holds its own, and whoever made it
    // releases it.
    GfxSystem* again = GfxCreateSystem(SDK_VERSION);
    ASSERT_NE(again, nullptr);
    again->Release();
}

// --- creation ---------------------------------------------------------------

TEST_F(GfxDeviceTest, CreationAcceptsTheBackBufferFormatsAndRejectsOthers) {
    struct Case {
        GfxFormat format;
        bool windowed;
        GfxResult result;
    };
    // FMT_UNKNOWN appears twice because its result depends on the mode: refused in full screen,
    // accepted in a window. Formats outside the 16-bit and 32-bit RGB ones are unavailable, not
    // invalid calls.
    const Case cases[] = {
        {FMT_A8R8G8B8, false, GFX_OK},         {FMT_X8R8G8B8, false, GFX_OK},
        {FMT_A4R4G4B4, false, GFX_OK},         {FMT_A1R5G5B5, false, GFX_OK},
        {FMT_R5G6B5, false, GFX_OK},           {FMT_X1R5G5B5, false, GFX_OK},
        {FMT_R8G8B8, false, GFXERR_NOTAVAILABLE}, {FMT_P8, false, GFXERR_NOTAVAILABLE},
        {FMT_DXT1, false, GFXERR_NOTAVAILABLE}, {FMT_UNKNOWN, false, GFXERR_NOTAVAILABLE},
        {FMT_UNKNOWN, true, GFX_OK},
    };
    for (const Case& c : cases) {
        // The parameters are built anew for each case because CreateDevice writes the chosen
        // back-buffer format into them.
        GfxPresentParameters p = Parameters(640, 480, c.windowed, c.format);
        GfxDevice* device = nullptr;
        EXPECT_EQ(m_lpSystem->CreateDevice(ADAPTER_DEFAULT, DEVTYPE_HAL, m_window.handle(),
                                           CREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
                  c.result)
            << "format " << c.format << " windowed " << c.windowed;
        // A failed creation leaves the pointer null, so the release below runs only for a device
        // that was made.
        EXPECT_EQ(device != nullptr, c.result == GFX_OK);
        if (device != nullptr) {
            // A windowed device asked for no format takes the desktop's.
            EXPECT_EQ(p.backBufferFormat, c.format == FMT_UNKNOWN ? FMT_X8R8G8B8 : c.format);
            // Each device goes before the next case creates another on the same window.
            device->Release();
        }
    }
}

TEST_F(GfxDeviceTest, CreationRejectsSizesTheAdapterCannotShow) {
    GfxCaps caps;
    ASSERT_EQ(m_lpSystem->GetDeviceCaps(ADAPTER_DEFAULT, DEVTYPE_HAL, &caps), GFX_OK);
    // The sizes fail one axis at a time: zero width, zero height, one texel over the widest
    // texture, and a huge height with a harmless width. All of them report GFXERR_NOTAVAILABLE,
    // the same code as a refused format.
    const std::uint32_t sizes[][2] = {{0, 768}, {1024, 0}, {caps.maxTextureWidth + 1, 16}, {16, 0x7FFFFFFFu}};
    for (const auto& size : sizes) {
        GfxPresentParameters p = Parameters(size[0], size[1]);
        GfxDevice* device = nullptr;
        EXPECT_EQ(m_lpSystem->CreateDevice(ADAPTER_DEFAULT, DEVTYPE_HAL, m_window.handle(),
                                           CREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
                  GFXERR_NOTAVAILABLE)
            << size[0] << " x " << size[1];
        EXPECT_EQ(device, nullptr);
    }
}

TEST_F(GfxDeviceTest, CreationNeedsAWindowAndTheHardwareDevice) {
    GfxPresentParameters p = Parameters(640, 480);
    // Both sources of a window are taken away here, the one in the parameters and the one passed
    // to CreateDevice.
    p.deviceWindow = nullptr;
    GfxDevice* device = nullptr;
    EXPECT_EQ(m_lpSystem->CreateDevice(ADAPTER_DEFAULT, DEVTYPE_HAL, nullptr, CREATE_HARDWARE_VERTEXPROCESSING, &p,
                                       &device),
              GFXERR_INVALIDCALL);
    // The parameters are restored with their window, so the next failure can only come from the
    // device type.
    p = Parameters(640, 480);
    EXPECT_EQ(m_lpSystem->CreateDevice(ADAPTER_DEFAULT, DEVTYPE_REF, m_window.handle(),
                                       CREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              GFXERR_NOTAVAILABLE);
    EXPECT_EQ(m_lpSystem->CreateDevice(ADAPTER_DEFAULT, DEVTYPE_HAL, m_window.handle(),
                                       CREATE_HARDWARE_VERTEXPROCESSING, nullptr, &device),
              GFXERR_INVALIDCALL);
    // Checked once at the end: none of the three failed calls may have stored a device.
    EXPECT_EQ(device, nullptr);
}

TEST_F(GfxDeviceTest, FullScreenCoversTheDesktopWindowedTakesTheBackBufferSize) {
    GfxDisplayMode desktop{};
    ASSERT_EQ(m_lpSystem->GetAdapterDisplayMode(ADAPTER_DEFAULT, &desktop), GFX_OK);
    // In full screen the window takes the desktop's size, not the 800 x 600 of the back buffer, so
    // the two sizes have to be kept apart.
    ASSERT_NE(Make(Parameters(800, 600)), nullptr);
    Rect client = GetClientRect(m_window.handle());
    EXPECT_EQ(client.right, static_cast<int>(desktop.width));
    EXPECT_EQ(client.bottom, static_cast<int>(desktop.height));

    // The same window is used again, so its client area must come back from the desktop's size to
    // exactly the back buffer's.
    ASSERT_NE(Make(Parameters(640, 480, true)), nullptr);
    client = GetClientRect(m_window.handle());
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
}

// --- coverage ---------------------------------------------------------------

TEST_F(GfxDeviceTest, SolidQuadCoversExactlyItsPixels) {
    ASSERT_NE(Make2D(), nullptr);
    // The quad should cover columns 10 to 109 and rows 20 to 69. The count alone would pass for a
    // quad shifted by a pixel, so the four inner corners and a neighbour beyond each edge are read
    // as well.
    DrawTriangles(PixelQuad(10, 20, 100, 50, 0xFFFFFFFFu));
    const bvtest::Pixels pixels = Read();
    ASSERT_EQ(pixels.width, 1024);
    ASSERT_EQ(pixels.height, 768);
    EXPECT_EQ(Count(pixels, 0xFFFFFF), 100 * 50);
    EXPECT_EQ(pixels.At(10, 20), 0xFFFFFFFFu);
    EXPECT_EQ(pixels.At(109, 20), 0xFFFFFFFFu);
    EXPECT_EQ(pixels.At(10, 69), 0xFFFFFFFFu);
    EXPECT_EQ(pixels.At(109, 69), 0xFFFFFFFFu);
    EXPECT_EQ(Rgb(pixels.At(9, 20)), 0u);
    EXPECT_EQ(Rgb(pixels.At(10, 19)), 0u);
    EXPECT_EQ(Rgb(pixels.At(110, 69)), 0u);
    EXPECT_EQ(Rgb(pixels.At(109, 70)), 0u);
}

TEST_F(GfxDeviceTest, WholeBackBufferQuadFillsEveryPixelOnce) {
    // Additive blending shows a pixel covered twice (by both triangles).
    ASSERT_NE(Make2D(800, 600), nullptr);
    // With both factors at one, source and destination add up: a pixel drawn twice along the
    // shared diagonal reads 0x808080 instead of 0x404040 and drops out of the count, as does a
    // pixel that was missed.
    m_lpDevice->SetRenderState(RS_ALPHABLENDENABLE, 1);
    m_lpDevice->SetRenderState(RS_SRCBLEND, BLEND_ONE);
    m_lpDevice->SetRenderState(RS_DESTBLEND, BLEND_ONE);
    // Pixel centres lie on whole coordinates, so pixel 0 reaches from -0.5 to 0.5 and the right
    // edge of pixel 799 is at 799.5.
    DrawTriangles(Quad(-0.5f, -0.5f, 799.5f, 599.5f, 0xFF404040u));
    const bvtest::Pixels pixels = Read();
    ASSERT_EQ(pixels.width, 800);
    ASSERT_EQ(pixels.height, 600);
    EXPECT_EQ(Count(pixels, 0x404040), 800 * 600);
}

TEST_F(GfxDeviceTest, RowsReadBackTopToBottom) {
    ASSERT_NE(Make2D(), nullptr);
    // One-pixel rows in different colours mark the top and the bottom. OpenGL counts rows from the
    // bottom, so a read-back without the flip would swap red and blue.
    DrawTriangles(PixelQuad(0, 0, 1024, 1, 0xFFFF0000u));
    DrawTriangles(PixelQuad(0, 767, 1024, 1, 0xFF0000FFu));
    const bvtest::Pixels pixels = Read();
    EXPECT_EQ(Rgb(pixels.At(500, 0)), 0xFF0000u);
    EXPECT_EQ(Rgb(pixels.At(500, 767)), 0x0000FFu);
    EXPECT_EQ(Rgb(pixels.At(500, 1)), 0u);
}

TEST_F(GfxDeviceTest, PreTransformedDepthOutsideZeroToOneIsStillDrawn) {
    // The renderer sends z - 0.5 (that is -0.5) for every image.
    ASSERT_NE(Make2D(), nullptr);
    std::vector<TLVertex> quad = PixelQuad(5, 5, 10, 10, 0xFF00FF00u);
    // This depth lies outside the 0 to 1 range, so clipping by depth would lose the whole quad;
    // all 10 x 10 pixels must appear.
    for (TLVertex& v : quad) v.z = -0.5f;
    DrawTriangles(quad);
    EXPECT_EQ(Count(Read(), 0x00FF00), 100);
}

TEST_F(GfxDeviceTest, ViewportClipsButDoesNotMovePreTransformedVertices) {
    ASSERT_NE(Make2D(), nullptr);
    const GfxViewport clip{100, 200, 50, 40, 0.0f, 1.0f};
    ASSERT_EQ(m_lpDevice->SetViewport(&clip), GFX_OK);
    GfxViewport back{};
    ASSERT_EQ(m_lpDevice->GetViewport(&back), GFX_OK);
    EXPECT_EQ(back.x, 100u);
    EXPECT_EQ(back.height, 40u);
    // The quad covers the entire back buffer, so whatever shows is the clip itself: columns 100 to
    // 149 and rows 200 to 239, which is 2000 pixels.
    DrawTriangles(PixelQuad(0, 0, 1024, 768, 0xFFFFFFFFu));
    bvtest::Pixels pixels = Read();
    EXPECT_EQ(Count(pixels, 0xFFFFFF), 50 * 40);
    EXPECT_EQ(Rgb(pixels.At(100, 200)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(pixels.At(149, 239)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(pixels.At(99, 200)), 0u);
    EXPECT_EQ(Rgb(pixels.At(150, 239)), 0u);
    EXPECT_EQ(Rgb(pixels.At(149, 240)), 0u);

    // A quad inside the clip lands at its own coordinates, not shifted by the viewport's origin.
    DrawTriangles(PixelQuad(110, 210, 5, 5, 0xFFFF0000u));
    pixels = Read();
    // Had the viewport's origin been added, the quad would start at (210, 410), outside the clip,
    // and the count would be 0.
    EXPECT_EQ(Count(pixels, 0xFF0000), 25);
    EXPECT_EQ(Rgb(pixels.At(110, 210)), 0xFF0000u);
}

TEST_F(GfxDeviceTest, ViewportBeyondTheBackBufferIsCutToIt) {
    ASSERT_NE(Make2D(), nullptr);
    // A viewport that reaches past the edge is accepted, and only the overlap takes drawing: 1024
    // - 1000 = 24 columns by 768 - 700 = 68 rows.
    const GfxViewport clip{1000, 700, 200, 200, 0.0f, 1.0f};
    ASSERT_EQ(m_lpDevice->SetViewport(&clip), GFX_OK);
    DrawTriangles(PixelQuad(0, 0, 1024, 768, 0xFFFFFFFFu));
    EXPECT_EQ(Count(Read(), 0xFFFFFF), 24 * 68);
}

TEST_F(GfxDeviceTest, LetterboxedPictureDrawnWithTheCallersOffset) {
    // 1280 by 800 with the 1024 by 768 picture in its middle: the caller adds (128, 16).
    ASSERT_NE(Make2D(1280, 800), nullptr);
    // The bars are (1280 - 1024) / 2 = 128 and (800 - 768) / 2 = 16 wide, so the picture spans
    // columns 128 to 1151 and rows 16 to 783.
    const GfxViewport picture{128, 16, 1024, 768, 0.0f, 1.0f};
    m_lpDevice->SetViewport(&picture);
    // The offset is added to corners that already carry the half-pixel shift: the left edge is
    // -0.5 + 128 = 127.5, where pixel 128 begins. The device adds nothing for the viewport, so a
    // caller that left the offset out would draw too far up and to the left.
    DrawTriangles(Quad(0 - 0.5f + 128, 0 - 0.5f + 16, 1024 - 0.5f + 128, 768 - 0.5f + 16, 0xFF00FF00u));
    DrawTriangles(PixelQuad(0, 0, 1280, 800, 0xFF00FF00u));  // clipped to the picture
    const bvtest::Pixels pixels = Read();
    ASSERT_EQ(pixels.width, 1280);
    ASSERT_EQ(pixels.height, 800);
    EXPECT_EQ(Count(pixels, 0x00FF00), 1024 * 768);
    EXPECT_EQ(Rgb(pixels.At(128, 16)), 0x00FF00u);
    EXPECT_EQ(Rgb(pixels.At(1151, 783)), 0x00FF00u);
    EXPECT_EQ(Rgb(pixels.At(127, 16)), 0u);
    EXPECT_EQ(Rgb(pixels.At(128, 15)), 0u);
    EXPECT_EQ(Rgb(pixels.At(1152, 783)), 0u);
    EXPECT_EQ(Rgb(pixels.At(1151, 784)), 0u);
}

// --- formats, clearing, read-back ------------------------------------------

TEST_F(GfxDeviceTest, BackBufferSizesAndFormatsReadBackAsArgb) {
    struct Case {
        std::uint32_t width, height;
        GfxFormat format;
        bool keepsAlpha;
    };
    const Case cases[] = {{1024, 768, FMT_A8R8G8B8, true}, {800, 600, FMT_X8R8G8B8, false},
                          {1280, 800, FMT_R5G6B5, false},  {640, 480, FMT_A4R4G4B4, true},
                          {320, 200, FMT_X1R5G5B5, false}, {256, 256, FMT_A1R5G5B5, true}};
    for (const Case& c : cases) {
        ASSERT_NE(Make(Parameters(c.width, c.height, false, c.format)), nullptr);
        // The colour is picked to expose lost precision. In five bits 0x33 would come back as
        // 0x31, and in one bit the alpha 0x80 could only be 0 or 0xFF.
        m_lpDevice->Clear(0, nullptr, CLEAR_TARGET, 0x80336699u, 1.0f, 0);
        const bvtest::Pixels pixels = Read();
        ASSERT_EQ(pixels.width, static_cast<int>(c.width));
        ASSERT_EQ(pixels.height, static_cast<int>(c.height));
        // The colour must return exactly for the 16-bit formats too, so the requested format does
        // not reduce what the back buffer stores. It decides only whether alpha is kept or reads
        // as 0xFF.
        const std::uint32_t expected = c.keepsAlpha ? 0x80336699u : 0xFF336699u;
        EXPECT_EQ(pixels.At(0, 0), expected) << "format " << c.format;
        EXPECT_EQ(pixels.At(static_cast<int>(c.width) - 1, static_cast<int>(c.height) - 1), expected);
    }
}

TEST_F(GfxDeviceTest, ClearKeepsToTheViewportAndTheRects) {
    ASSERT_NE(Make2D(), nullptr);
    const GfxViewport clip{10, 10, 100, 100, 0.0f, 1.0f};
    m_lpDevice->SetViewport(&clip);
    // With no rectangles the clear covers the viewport, not the whole back buffer.
    ASSERT_EQ(m_lpDevice->Clear(0, nullptr, CLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), GFX_OK);
    bvtest::Pixels pixels = Read();
    EXPECT_EQ(Count(pixels, 0xFF0000), 100 * 100);
    EXPECT_EQ(Rgb(pixels.At(10, 10)), 0xFF0000u);
    EXPECT_EQ(Rgb(pixels.At(9, 10)), 0u);

    // Rects are cut to the viewport too.
    const Rect rects[] = {{0, 0, 20, 20}, {50, 50, 60, 55}};
    // Right and bottom edges are exclusive. The first rectangle loses everything before 10 and
    // leaves 10 x 10, the second is 10 x 5, together 150 pixels; (60, 54) is just outside and
    // stays red.
    ASSERT_EQ(m_lpDevice->Clear(2, rects, CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), GFX_OK);
    pixels = Read();
    EXPECT_EQ(Count(pixels, 0x0000FF), 10 * 10 + 10 * 5);
    EXPECT_EQ(Rgb(pixels.At(10, 10)), 0x0000FFu);
    EXPECT_EQ(Rgb(pixels.At(59, 54)), 0x0000FFu);
    EXPECT_EQ(Rgb(pixels.At(60, 54)), 0xFF0000u);

    // A rectangle count without a rectangle array is refused and not taken as a clear of
    // everything.
    EXPECT_EQ(m_lpDevice->Clear(1, nullptr, CLEAR_TARGET, 0, 1.0f, 0), GFXERR_INVALIDCALL);
}

TEST_F(GfxDeviceTest, DepthAndStencilClearsNeedTheirBuffers) {
    ASSERT_NE(Make(Parameters(320, 240)), nullptr);
    // Without a depth buffer these clears fail instead of being ignored, so callers have to match
    // the flags to the way the device was made.
    EXPECT_EQ(m_lpDevice->Clear(0, nullptr, CLEAR_ZBUFFER, 0, 1.0f, 0), GFXERR_INVALIDCALL);
    EXPECT_EQ(m_lpDevice->Clear(0, nullptr, CLEAR_STENCIL, 0, 1.0f, 0), GFXERR_INVALIDCALL);
    GfxPresentParameters p = Parameters(320, 240);
    // The same size with the automatic depth buffer switched on, so that flag alone turns the
    // refusal into success.
    p.enableAutoDepthStencil = true;
    ASSERT_NE(Make(p), nullptr);
    EXPECT_EQ(m_lpDevice->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0, 1.0f, 0), GFX_OK);
}

// --- frames ----------------------------------------------------------------

TEST_F(GfxDeviceTest, ScenesPairAndPresentShowsTheFrame) {
    ASSERT_NE(Make2D(), nullptr);
    EXPECT_EQ(m_lpDevice->BeginScene(), GFXERR_INVALIDCALL);  // already begun
    DrawTriangles(PixelQuad(0, 0, 10, 10, 0xFFFFFFFFu));
    EXPECT_EQ(m_lpDevice->EndScene(), GFX_OK);
    // A second EndScene without a BeginScene is refused, the counterpart of the nested begin
    // above.
    EXPECT_EQ(m_lpDevice->EndScene(), GFXERR_INVALIDCALL);
    EXPECT_EQ(m_lpDevice->TestCooperativeLevel(), GFX_OK);
    // Presenting repeatedly with no drawing in between has to work, and it must not use up the
    // picture.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(m_lpDevice->Present(nullptr, nullptr, m_window.handle(), nullptr), GFX_OK);
    }
    // The back buffer is still the device's after presenting, and drawing goes on.
    m_lpDevice->BeginScene();
    DrawTriangles(PixelQuad(20, 0, 10, 10, 0xFFFFFFFFu));
    // 100 pixels come from the quad drawn before the three presents and 100 from the new one, so
    // the contents must survive presenting.
    EXPECT_EQ(Count(Read(), 0xFFFFFF), 200);
}

TEST_F(GfxDeviceTest, ResetMakesTheBackBufferAgainAndRestoresDefaults) {
    ASSERT_NE(Make2D(1024, 768), nullptr);
    // Blending is moved off its default, so the zero read after Reset shows a restored state and
    // not one that was never touched.
    m_lpDevice->SetRenderState(RS_ALPHABLENDENABLE, 1);
    GfxPresentParameters p = Parameters(800, 600);
    ASSERT_EQ(m_lpDevice->Reset(&p), GFX_OK);
    std::uint32_t value = 0;
    ASSERT_EQ(m_lpDevice->GetRenderState(RS_ALPHABLENDENABLE, &value), GFX_OK);
    EXPECT_EQ(value, 0u);
    ASSERT_EQ(m_lpDevice->GetRenderState(RS_LIGHTING, &value), GFX_OK);
    EXPECT_EQ(value, 1u);
    GfxViewport viewport{};
    m_lpDevice->GetViewport(&viewport);
    // The viewport follows the new back buffer; one left at 1024 x 768 would no longer match it.
    EXPECT_EQ(viewport.width, 800u);
    EXPECT_EQ(viewport.height, 600u);
    EXPECT_EQ(m_lpDevice->TestCooperativeLevel(), GFX_OK);

    // Reset has put lighting back on and the drawing states are defaults again, so the 2D setup
    // must be repeated before drawing.
    m_lpDevice->SetRenderState(RS_LIGHTING, 0);
    m_lpDevice->SetFVF(kFvfTL);
    m_lpDevice->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // Half of the quad hangs over each of the two far edges, leaving 10 x 10 = 100 pixels. A
    // buffer still at the old size would show all 400.
    DrawTriangles(PixelQuad(790, 590, 20, 20, 0xFFFFFFFFu));
    const bvtest::Pixels pixels = Read();
    ASSERT_EQ(pixels.width, 800);
    ASSERT_EQ(pixels.height, 600);
    EXPECT_EQ(Count(pixels, 0xFFFFFF), 100);
    // With no window named the present still succeeds, unlike the earlier test, which passes the
    // window's handle.
    EXPECT_EQ(m_lpDevice->Present(nullptr, nullptr, nullptr, nullptr), GFX_OK);

    // A size the adapter cannot show fails and keeps the device as it was.
    p = Parameters(0, 600);
    EXPECT_EQ(m_lpDevice->Reset(&p), GFXERR_NOTAVAILABLE);
    // Reading back at the old width shows that the refused Reset did not give up the existing back
    // buffer.
    EXPECT_EQ(Read().width, 800);
    EXPECT_EQ(m_lpDevice->Reset(nullptr), GFXERR_INVALIDCALL);
}

TEST_F(GfxDeviceTest, DefaultStatesAreTheDocumentedOnes) {
    ASSERT_NE(Make(Parameters(320, 240)), nullptr);
    struct Case {
        GfxRenderState state;
        std::uint32_t value;
    };
    // RS_ZENABLE is 0 because this device has no depth buffer. States are 32-bit words, so a float
    // such as the fog end is stored and compared by its bit pattern, 0x3F800000 for 1.0.
    const Case cases[] = {{RS_ZENABLE, 0},        {RS_ZWRITEENABLE, 1},       {RS_SRCBLEND, BLEND_ONE},
                          {RS_DESTBLEND, BLEND_ZERO}, {RS_CULLMODE, CULL_CCW}, {RS_ALPHAFUNC, CMP_ALWAYS},
                          {RS_LIGHTING, 1},       {RS_AMBIENT, 0},            {RS_TEXTUREFACTOR, 0xFFFFFFFFu},
                          {RS_COLORVERTEX, 1},    {RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1},
                          {RS_FOGEND, GfxFloatBits(1.0f)}};
    for (const Case& c : cases) {
        // No case expects 0xDEAD, so a getter that reports success without writing the value is
        // caught.
        std::uint32_t value = 0xDEADu;
        ASSERT_EQ(m_lpDevice->GetRenderState(c.state, &value), GFX_OK);
        EXPECT_EQ(value, c.value) << "state " << c.state;
    }
    std::uint32_t value = 0;
    ASSERT_EQ(m_lpDevice->GetSamplerState(0, SAMP_ADDRESSU, &value), GFX_OK);
    EXPECT_EQ(value, TADDRESS_WRAP);
    ASSERT_EQ(m_lpDevice->GetSamplerState(3, SAMP_MAGFILTER, &value), GFX_OK);
    EXPECT_EQ(value, TEXF_POINT);
    // Samplers run from 0 to 15 and stage 8 is out of range; the device turns the state block's
    // false into GFXERR_INVALIDCALL.
    EXPECT_EQ(m_lpDevice->GetSamplerState(16, SAMP_MAGFILTER, &value), GFXERR_INVALIDCALL);
    EXPECT_EQ(m_lpDevice->SetTextureStageState(8, TSS_COLOROP, TOP_DISABLE), GFXERR_INVALIDCALL);
    // The matrix starts as all zeros, so the 1 on the diagonal can only come from the device's
    // default identity.
    GfxMatrix m{};
    ASSERT_EQ(m_lpDevice->GetTransform(TS_WORLD, &m), GFX_OK);
    EXPECT_EQ(m.m[0][0], 1.0f);
    EXPECT_EQ(m.m[3][0], 0.0f);
    EXPECT_EQ(m_lpDevice->GetTransform(static_cast<GfxTransformState>(17), &m), GFXERR_INVALIDCALL);
}

TEST_F(GfxDeviceTest, OnlyTheFixedPipelineIsOffered) {
    ASSERT_NE(Make(Parameters(320, 240)), nullptr);
    // The integer merely supplies an address that is not null. Null is accepted because it selects
    // the fixed pipeline, while a pointer to a shader is refused.
    int shader = 0;
    EXPECT_EQ(m_lpDevice->SetVertexShader(nullptr), GFX_OK);
    EXPECT_EQ(m_lpDevice->SetVertexShader(&shader), GFXERR_INVALIDCALL);
}
