// The device wrapper on the recording graphics double: the display modes
// tried for each desktop shape, the formats tried for each colour depth, the
// failure messages, frames, lost devices and the frame-time factor.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/CSingleton.h"
#include "engine/core/Input.h"
#include "engine/graphics/CCamera.h"
#include "engine/graphics/GraphicsUtil.h"
#include "platform/gfx/Math.h"
#include "platform/system/Clock.h"
#include "tests/engine/graphics/RecordingRendererFixture.h"

using namespace platform;
using namespace gfxtest;

namespace {

// One row of the mode table. The desktop, the request and the accepted sizes go in. The attempts
// are listed in the order they must be made, and the last one listed is the one that succeeds,
// because trying stops at the first success.
struct ModeCase {
    const char* name;
    std::uint32_t desktopWidth, desktopHeight;
    int requestWidth, requestHeight;
    std::vector<SizeRule> accept;  // empty: every size is accepted
    std::vector<SizeRule> expectedAttempts;
    // The back buffer is what the device is created with, and the area is the part of it that
    // holds the picture. They differ only in letterboxed rows, such as a 1024 by 768 picture in a
    // 1280 by 800 buffer.
    std::uint32_t bufferWidth, bufferHeight;
    int areaWidth, areaHeight;
    bool letterbox;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failures instead of the raw bytes of the struct. It has to stay in the same namespace as
// ModeCase for that.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class DeviceModeTest : public RecordingRendererTest, public ::testing::WithParamInterface<ModeCase> {};

// Runs one row: it sets up the double, initialises the renderer, then compares the recorded
// attempts and the resulting device state with the row.
TEST_P(DeviceModeTest, TriesTheModesOfTheDesktopShape) {
    const ModeCase& c = GetParam();
    // The desktop and the size rule must be in place before Init, since the attempts are made
    // inside that call.
    Config().desktop = GfxDisplayMode{c.desktopWidth, c.desktopHeight, 60, FMT_X8R8G8B8};
    // An empty list in a row means no restriction, so the double is then left at its default
    // rather than handed an empty list.
    if (!c.accept.empty()) AcceptOnly(c.accept);

    CRenderer& renderer = Init(c.requestWidth, c.requestHeight);
    CDevice* device = renderer.GetDevice();

    const std::vector<SizeRule> attempts = AttemptedSizes();
    // This has to stop the test on a mismatch: the loop below indexes the expected list by the
    // number of recorded attempts and would read past its end if there were more.
    ASSERT_EQ(attempts.size(), c.expectedAttempts.size());
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        EXPECT_EQ(attempts[i].width, c.expectedAttempts[i].width) << "attempt " << i;
        EXPECT_EQ(attempts[i].height, c.expectedAttempts[i].height) << "attempt " << i;
        EXPECT_EQ(attempts[i].flags, c.expectedAttempts[i].flags) << "attempt " << i;
    }
    EXPECT_EQ(device->m_PresentParams.backBufferWidth, c.bufferWidth);
    EXPECT_EQ(device->m_PresentParams.backBufferHeight, c.bufferHeight);
    EXPECT_EQ(device->m_nAreaWidth, c.areaWidth);
    EXPECT_EQ(device->m_nAreaHeight, c.areaHeight);
    EXPECT_EQ(device->m_bLetterbox != 0, c.letterbox);
    EXPECT_EQ(renderer.IsLetterboxed(), c.letterbox);
    // The request is remembered as it was made, even when another size was chosen. In the
    // Only800x600Software row it stays 1024 by 768 while the picture area is 800 by 600.
    EXPECT_EQ(device->m_nRequestedWidth, c.requestWidth);
    EXPECT_EQ(device->m_nRequestedHeight, c.requestHeight);
}

// Each size is tried with hardware and then software vertex processing before the next size.
// Desktops that are not 4:3 start with a 1280-wide buffer, and the shape decides which height
// comes first: 1680 / 1050 = 1.6 starts with 800, while 1920 / 1080 = 1.78 starts with 768. The
// case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Desktops, DeviceModeTest,
    ::testing::Values(
        // 1.25 is not 4:3: letterboxed at 1280 by 800 first.
        ModeCase{"Desktop1280x1024", 1280, 1024, 1024, 768, {}, {{1280, 800, HW}}, 1280, 800, 1024, 768, true},
        ModeCase{"Desktop1680x1050", 1680, 1050, 1024, 768, {}, {{1280, 800, HW}}, 1280, 800, 1024, 768, true},
        // About 1.78: 768 first, then 800.
        ModeCase{"Desktop1920x1080",
                 1920,
                 1080,
                 1024,
                 768,
                 {{1280, 800, HW}},
                 {{1280, 768, HW}, {1280, 768, SW}, {1280, 800, HW}},
                 1280,
                 800,
                 1024,
                 768,
                 true},
        // 4:3 desktops use the requested size.
        ModeCase{"Desktop1024x768Request800", 1024, 768, 800, 600, {}, {{800, 600, HW}}, 800, 600, 800, 600, false},
        ModeCase{"Desktop800x600Request1024", 800, 600, 1024, 768, {}, {{1024, 768, HW}}, 1024, 768, 1024, 768, false},
        // Only 800 by 600 with software vertex processing.
        ModeCase{"Only800x600Software",
                 1024,
                 768,
                 1024,
                 768,
                 {{800, 600, SW}},
                 {{1024, 768, HW}, {1024, 768, SW}, {800, 600, HW}, {800, 600, SW}},
                 800,
                 600,
                 800,
                 600,
                 false},
        // All four letterboxed attempts fail: the plain ones follow.
        ModeCase{"LetterboxFailsThenPlain",
                 1280,
                 1024,
                 1024,
                 768,
                 {{1024, 768, HW}},
                 {{1280, 800, HW}, {1280, 800, SW}, {1280, 768, HW}, {1280, 768, SW}, {1024, 768, HW}},
                 1024,
                 768,
                 1024,
                 768,
                 false}),
    [](const ::testing::TestParamInfo<ModeCase>& param) { return std::string(param.param.name); });

using DeviceTest = RecordingRendererTest;

// The picture is centred in the 1280 by 800 buffer. The side borders are (1280 - 1024) / 2 = 128
// pixels and the top one is (800 - 768) / 2 = 16, so the right and bottom edges are 128 + 1024 =
// 1152 and 16 + 768 = 784.
TEST_F(DeviceTest, LetterboxedPictureHasItsBorders) {
    Config().desktop = GfxDisplayMode{1280, 1024, 60, FMT_X8R8G8B8};
    CRenderer& renderer = Init(1024, 768);
    const Rect picture = renderer.GetPictureRect();
    EXPECT_EQ(picture.left, 128);
    EXPECT_EQ(picture.top, 16);
    EXPECT_EQ(picture.right, 1152);
    EXPECT_EQ(picture.bottom, 784);
}

// A 1024-wide request can fall back to 800 by 600, but an 800-wide one is already at that size, so
// only the vertex processing is left to vary.
TEST_F(DeviceTest, RequestedWidth800GetsNoFallback) {
    AcceptOnly({});
    // This predicate refuses every size with every flag, so Init runs out of choices and throws.
    // The attempts stay recorded after the exception and can still be inspected.
    Config().acceptSize = [](std::uint32_t, std::uint32_t, std::uint32_t) { return false; };
    auto e = CatchException([&] { Init(800, 600); });
    ASSERT_NE(e, nullptr);
    for (const SizeRule& a : AttemptedSizes()) {
        EXPECT_EQ(a.width, 800u);
        EXPECT_EQ(a.height, 600u);
    }
    EXPECT_EQ(AttemptedSizes().size(), 2u);  // hardware, then software
}

// The same desktop makes a full-screen device letterbox. The last argument of Init asks for a
// window here, which takes the desktop's shape out of the decision.
TEST_F(DeviceTest, WindowedUsesTheRequestedSizeOnAnyDesktop) {
    Config().desktop = GfxDisplayMode{1920, 1080, 60, FMT_X8R8G8B8};
    CRenderer& renderer = Init(1024, 768, 32, false);
    EXPECT_FALSE(renderer.IsLetterboxed());
    // Calling front() on an empty list is undefined, so the test stops here if nothing was
    // attempted.
    ASSERT_FALSE(GfxRecordingSystem::Attempts().empty());
    EXPECT_EQ(GfxRecordingSystem::Attempts().front().width, 1024u);
    EXPECT_TRUE(GfxRecordingSystem::Attempts().front().windowed);
    EXPECT_TRUE(renderer.GetDevice()->m_PresentParams.windowed);
}

TEST_F(DeviceTest, PresentParametersAsPrepared) {
    // Without further arguments Init asks for full screen at 32 bits, which is why the checks
    // below expect no window and the first format of the 32-bit list.
    CRenderer& renderer = Init(1024, 768);
    const GfxPresentParameters& p = renderer.GetDevice()->m_PresentParams;
    EXPECT_EQ(p.backBufferCount, 1u);
    EXPECT_EQ(p.swapEffect, SWAPEFFECT_DISCARD);
    EXPECT_EQ(p.deviceWindow, m_window.handle());
    EXPECT_FALSE(p.windowed);
    EXPECT_FALSE(p.enableAutoDepthStencil);
    EXPECT_EQ(p.presentationInterval, PRESENT_INTERVAL_DEFAULT);
    EXPECT_EQ(p.backBufferFormat, FMT_A8R8G8B8);
}

// One row of the format table: the colour depth asked for, the formats the double accepts, and the
// formats that must be tried in order. The last format tried is the one the back buffer gets.
struct FormatCase {
    const char* name;
    int bits;
    std::set<std::uint32_t> accepted;
    std::vector<GfxFormat> expectedTried;
    // This is not always the depth of the chosen back buffer. A 32-bit request that ends on R5G6B5
    // reports 16, while a 16-bit request that ends on the desktop's X8R8G8B8 still reports 16.
    int reportedBits;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class DeviceFormatTest : public RecordingRendererTest, public ::testing::WithParamInterface<FormatCase> {};

// Each format appears once in the expected lists, so a refused format is not tried again with
// software processing before the next format has its turn.
TEST_P(DeviceFormatTest, TriesTheFormatListOfTheDepth) {
    const FormatCase& c = GetParam();
    // A 4:3 desktop of the requested size keeps letterboxing out of the test, so the format is the
    // only thing that changes between attempts.
    Config().desktop = GfxDisplayMode{1024, 768, 60, FMT_X8R8G8B8};
    Config().formats = c.accepted;
    CRenderer& renderer = Init(1024, 768, c.bits);
    std::vector<GfxFormat> tried;
    // The raw attempts are read here instead of AttemptedSizes, because the format is what matters
    // and the size stays the same.
    for (const auto& a : GfxRecordingSystem::Attempts()) tried.push_back(a.format);
    EXPECT_EQ(tried, c.expectedTried);
    EXPECT_EQ(renderer.GetDevice()->GetAdapterInfo().m_nBits, c.reportedBits);
    EXPECT_EQ(renderer.GetDevice()->m_PresentParams.backBufferFormat, c.expectedTried.back());
}

// The order of a list decides, not the best match: the Sixteen row accepts A8R8G8B8 as well, yet
// A4R4G4B4 is taken because it comes first in the 16-bit list. The 16-bit list ends with the
// desktop's own format as a last resort.
INSTANTIATE_TEST_SUITE_P(
    Depths, DeviceFormatTest,
    ::testing::Values(
        FormatCase{"ThirtyTwo", 32, {FMT_A8R8G8B8}, {FMT_A8R8G8B8}, 32},
        FormatCase{"ThirtyTwoWithoutAlpha", 32, {FMT_X8R8G8B8}, {FMT_A8R8G8B8, FMT_X8R8G8B8}, 32},
        // Only 16-bit back buffers: the device is 16-bit and the adapter information says so.
        FormatCase{"ThirtyTwoOnlySixteen",
                   32,
                   {FMT_R5G6B5},
                   {FMT_A8R8G8B8, FMT_X8R8G8B8, FMT_A4R4G4B4, FMT_A1R5G5B5, FMT_R5G6B5},
                   16},
        FormatCase{"Sixteen", 16, {FMT_A4R4G4B4, FMT_A8R8G8B8}, {FMT_A4R4G4B4}, 16},
        FormatCase{"SixteenFallsToDesktop",
                   16,
                   {FMT_X8R8G8B8},
                   {FMT_A4R4G4B4, FMT_A1R5G5B5, FMT_R5G6B5, FMT_X1R5G5B5, FMT_X8R8G8B8},
                   16},
        // A depth without a list is taken as 32.
        FormatCase{"TwentyFourTakenAs32", 24, {FMT_A8R8G8B8}, {FMT_A8R8G8B8}, 32},
        FormatCase{"ZeroTakenAs32", 0, {FMT_X8R8G8B8}, {FMT_A8R8G8B8, FMT_X8R8G8B8}, 32}),
    [](const ::testing::TestParamInfo<FormatCase>& param) { return std::string(param.param.name); });

// With every attempt refused, the message carries the desktop's format, not one of the formats
// that were tried. The CDevice object still exists after the exception and can be queried; only
// its Direct3D device is null.
TEST_F(DeviceTest, NoAttemptSucceedsNamesTheDesktopFormat) {
    Config().acceptSize = [](std::uint32_t, std::uint32_t, std::uint32_t) { return false; };
    auto e = CatchException([&] { Init(1024, 768); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), u"Cannot initialize D3D9. Invalid display format.");
    EXPECT_EQ(e->GetSource(), u"CDevice");
    EXPECT_EQ(ParametersOf(*e), u"Current Format: D3DFMT_X8R8G8B8");
    // Nothing was registered for a device that does not exist.
    EXPECT_EQ(m_renderer->GetDevice()->GetD3DDevice(), nullptr);
    EXPECT_EQ(m_renderer->GetDevice()->IsFrameSkipped(), false);
}

TEST_F(DeviceTest, MissingSystemShowsTheMessageThenThrows) {
    // Here the graphics system itself is missing, so the failure comes before any mode is tried
    // and has its own description.
    Config().available = false;
    ::testing::internal::CaptureStderr();
    auto e = CatchException([&] { Init(1024, 768); });
    // The capture is ended before the first assertion, so stderr is restored even if that
    // assertion leaves the test early.
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), u"Cannot initialize a Direct3D object");
    EXPECT_EQ(e->GetSource(), u"CDevice");
    // Unlike the display format failure, this exception has no parameter text, and the getter
    // returns null rather than an empty string.
    EXPECT_EQ(e->GetParameters(), nullptr);
    EXPECT_NE(err.find("Error: This game requires DirectX 9.0. Please install DirectX 9.0 and try again."),
              std::string::npos)
        << err;
}

// After Init the global accessors must return the same objects the renderer owns. Shutdown has to
// undo this, or later callers would reach a device that is gone.
TEST_F(DeviceTest, CreateRegistersTheDeviceAndTheInputHooks) {
    CRenderer& renderer = Init(1024, 768);
    EXPECT_EQ(CSingleton::GetDevice(), renderer.GetDevice());
    EXPECT_EQ(CSingleton::GetD3DDevice(), renderer.GetDevice()->GetD3DDevice());
    EXPECT_EQ(CSingleton::GetRenderer(), &renderer);
    EXPECT_EQ(CSingleton::GetCamera(), renderer.GetCamera());
    EXPECT_EQ(GetGameWindow(), m_window.handle());
    EXPECT_EQ(renderer.GetDevice()->GetWindow(), m_window.handle());
    // The viewport covers the back buffer.
    const GfxViewport v = Device()->Viewport();
    EXPECT_EQ(v.width, 1024u);
    EXPECT_EQ(v.height, 768u);

    renderer.Shutdown();
    EXPECT_EQ(GetGameWindow(), nullptr);
    // Once nothing is registered, the accessor throws instead of returning null, so callers need
    // no null check of their own.
    auto e = CatchException([] { CSingleton::GetD3DDevice(); });
    EXPECT_NE(e, nullptr);
}

TEST_F(DeviceTest, QueryCapsFillsTheAdapterInformation) {
    // The two shader versions carry their major number in the second lowest byte and the minor one
    // in the lowest. 0xFFFE0101 is vertex shader 1.1, which is below 2.0 and gives 0 further down.
    // 0xFFFF0200 is pixel shader 2.0, which just reaches the limit and gives 1.
    Config().caps = GfxCaps{DEVTYPE_HAL, DEVCAPS_HWTRANSFORMANDLIGHT, 0xFFFE0101u, 0xFFFF0200u, 0, 4096};
    // The description is a byte string, and E9 on its own is not valid UTF-8. It has to arrive as
    // U+00E9, so the name is converted from a single-byte code page.
    Config().description = "Test \xE9 adapter";
    CRenderer& renderer = Init(1024, 768);
    const CAdapterInfo& info = renderer.GetDevice()->GetAdapterInfo();
    EXPECT_EQ(info.m_nDeviceKind, 3);
    EXPECT_EQ(info.m_szName, u"Test \u00E9 adapter");
    EXPECT_EQ(info.m_bPixelShader20, 1);
    EXPECT_EQ(info.m_nPixelShaderVersion, 0xFFFF0200u);
    EXPECT_EQ(info.m_bVertexShader20, 0);
    // A reported width of 0 is replaced by 256, while the height of 4096 is passed on as it is.
    // The two limits are handled separately.
    EXPECT_EQ(info.m_nMaxTextureWidth, 256);  // 0 reported
    EXPECT_EQ(info.m_nMaxTextureHeight, 4096);
}

// Without the hardware transform and lighting flag the kind is 2. With it the kind is 3, and 1 is
// the value before any adapter has been queried.
TEST_F(DeviceTest, DeviceKinds) {
    Config().caps.devCaps = 0;
    EXPECT_EQ(Init(1024, 768).GetDevice()->GetAdapterInfo().m_nDeviceKind, 2);
}

// These objects are built without Init, so the values come from the constructors alone. Code that
// reads them before a device exists depends on them.
TEST_F(DeviceTest, AdapterDefaults) {
    const CAdapterInfo info;
    EXPECT_EQ(info.m_nDeviceKind, 1);
    EXPECT_EQ(info.m_szName, u"Unknown Device");
    EXPECT_EQ(info.m_nBits, 32);
    EXPECT_EQ(info.m_nMaxTextureWidth, 2048);
    EXPECT_EQ(info.m_nMaxTextureHeight, 2048);
    const CDevice device;
    EXPECT_EQ(device.m_nClearColor, 0xFF000000u);
    EXPECT_EQ(device.m_bLetterbox, 0);
    EXPECT_FLOAT_EQ(device.m_fFrameTime, 1.0f);  // defined before the first frame
    EXPECT_EQ(device.GetD3DDevice(), nullptr);
    EXPECT_EQ(device.GetD3D(), nullptr);
}

TEST_F(DeviceTest, FrameBeginsAndEndsInOrder) {
    // A window gets exactly the requested size, so the back buffer is 1280 by 800 without borders
    // and matches the viewport used for the projection below.
    CRenderer& renderer = Init(1280, 800, 32, false);
    CDevice* device = renderer.GetDevice();
    // The calls made while creating the device are dropped, so the list holds this one frame only.
    Device()->ClearCalls();
    device->BeginFrame();
    EXPECT_FALSE(device->IsFrameSkipped());
    device->EndFrame();

    std::vector<std::string> names;
    for (const GfxCall& call : Device()->Calls()) {
        // The cooperative level query draws nothing and is left out, so the expected order covers
        // only the calls that build the frame.
        if (call.name != "TestCooperativeLevel") names.push_back(call.name);
    }
    const std::vector<std::string> expected = {"SetViewport", "SetTransform", "Clear", "BeginScene", "EndScene",
                                               "Present"};
    EXPECT_EQ(names, expected);

    // The projection is the camera's for the back buffer's viewport.
    GfxMatrix projection;
    renderer.GetCamera()->GetProjectionMatrix(&projection, GfxViewport{0, 0, 1280, 800, 0.0f, 1.0f});
    const GfxMatrix set = Device()->Transform(TS_PROJECTION);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(set.m[r][c], projection.m[r][c]);
    // at(0) throws if Clear was never called. In the recorded arguments, index 2 holds the clear
    // flags and index 3 the colour, following the parameter order of the Direct3D 9 method.
    const GfxCall clear = Device()->CallsNamed("Clear").at(0);
    ASSERT_GE(clear.args.size(), 4u);
    EXPECT_EQ(static_cast<std::uint32_t>(clear.args[2]), CLEAR_TARGET);
    EXPECT_EQ(static_cast<std::uint32_t>(clear.args[3]), 0xFF000000u);  // black, whatever m_nClearColor says
}

TEST_F(DeviceTest, LostDeviceSkipsFramesUntilItIsBack) {
    CRenderer& renderer = Init(1024, 768);
    CDevice* device = renderer.GetDevice();
    // The image is loaded while the device still works, so the missing draws below can only come
    // from the skipped frames.
    const int img = renderer.LoadImage(SolidImage("a.png", 8, 8), true);
    // Each BeginFrame takes one queued result. Two lost results cover the two frames of the loop,
    // and the third frame then finds a working device.
    Device()->QueueCooperativeLevels({GFXERR_DEVICELOST, GFXERR_DEVICELOST});
    Device()->ClearCalls();
    for (int frame = 0; frame < 2; ++frame) {
        device->BeginFrame();
        EXPECT_TRUE(device->IsFrameSkipped());
        renderer.DrawImage(img, GfxVector2{0, 0}, 255, 0);
        // A draw in a skipped frame must not apply any render state. The mode stays marked as not
        // applied, so the first real draw afterwards sets everything up.
        EXPECT_EQ(renderer.GetRenderMode(), CRenderer::kModeNotApplied);
        device->EndFrame();
    }
    EXPECT_TRUE(Device()->CallsNamed("Present").empty());
    EXPECT_TRUE(Device()->CallsNamed("BeginScene").empty());
    EXPECT_TRUE(Draws().empty());
    // A lost device cannot be reset yet. A reset is tried only when the device reports that it is
    // ready for one.
    EXPECT_TRUE(Device()->CallsNamed("Reset").empty());

    device->BeginFrame();
    EXPECT_FALSE(device->IsFrameSkipped());
    renderer.DrawImage(img, GfxVector2{0, 0}, 255, 0);
    device->EndFrame();
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Device()->CallsNamed("Present").size(), 1u);
}

TEST_F(DeviceTest, NotResetDeviceIsResetAroundTheRenderer) {
    CRenderer& renderer = Init(1024, 768);
    CDevice* device = renderer.GetDevice();
    // The mode is known to be applied before the reset, so finding it not applied afterwards shows
    // that the reset cleared it.
    ASSERT_EQ(renderer.GetRenderMode(), CRenderer::kMode2D);
    Device()->QueueCooperativeLevels({GFXERR_DEVICENOTRESET});
    Device()->ClearCalls();
    device->BeginFrame();
    EXPECT_FALSE(device->IsFrameSkipped());
    const auto resets = Device()->CallsNamed("Reset");
    ASSERT_EQ(resets.size(), 1u);
    // The renderer applies every state again on the next draw.
    EXPECT_EQ(renderer.GetRenderMode(), CRenderer::kModeNotApplied);
    EXPECT_EQ(Device()->CallsNamed("BeginScene").size(), 1u);
}

TEST_F(DeviceTest, FailedResetIsRetriedEveryFrame) {
    // This affects resets only; creating the device in Init still succeeds.
    Config().resetSucceeds = false;
    CRenderer& renderer = Init(1024, 768);
    CDevice* device = renderer.GetDevice();
    Device()->QueueCooperativeLevels({GFXERR_DEVICENOTRESET, GFXERR_DEVICENOTRESET});
    Device()->ClearCalls();
    device->BeginFrame();
    EXPECT_TRUE(device->IsFrameSkipped());
    device->EndFrame();
    device->BeginFrame();
    EXPECT_TRUE(device->IsFrameSkipped());
    device->EndFrame();
    // Two frames reported that a reset was needed, so there are two tries, one for each
    // BeginFrame.
    EXPECT_EQ(Device()->CallsNamed("Reset").size(), 2u);
    EXPECT_TRUE(Device()->CallsNamed("Present").empty());
    // The queue is used up, so the device reports no problem. The frame then runs without another
    // reset.
    device->BeginFrame();
    EXPECT_FALSE(device->IsFrameSkipped());
}

TEST_F(DeviceTest, FrameTimeFactorMeasuresPresentedFrames) {
    ManualClock clock;
    // The clock is installed before Init, because the device takes its starting time when it is
    // made.
    SetClockSource(&clock);
    {
        CRenderer& renderer = Init(1024, 768);
        CDevice* device = renderer.GetDevice();
        EXPECT_FLOAT_EQ(device->m_fFrameTime, 1.0f);

        clock.Advance(33);  // 33 ms since the device was made: just under 2 frames
        device->BeginFrame();
        device->EndFrame();
        // The factor is the elapsed time in units of one sixtieth of a second: 33 * 60 / 1000 =
        // 1.98.
        EXPECT_NEAR(device->m_fFrameTime, 33.0 * 60.0 / 1000.0, 1e-4);

        // While the device is lost nothing is measured; the first frame back covers all of it.
        Device()->QueueCooperativeLevels({GFXERR_DEVICELOST, GFXERR_DEVICELOST, GFXERR_DEVICELOST});
        for (int i = 0; i < 3; ++i) {
            clock.Advance(100);
            device->BeginFrame();
            device->EndFrame();
            EXPECT_NEAR(device->m_fFrameTime, 1.98f, 1e-4);
        }
        clock.Advance(50);
        device->BeginFrame();
        device->EndFrame();
        // Three lost frames of 100 ms and the last 50 ms add up to 350 ms, which gives 350 * 60 /
        // 1000 = 21.
        EXPECT_NEAR(device->m_fFrameTime, 350.0 * 60.0 / 1000.0, 1e-3);
        // The scaling holds its effect to a doubling.
        EXPECT_FLOAT_EQ(ScaleByFrameTime(3.0f), 6.0f);
        renderer.Shutdown();
    }
    // The renderer goes first and the clock source is cleared after it. The source is a pointer to
    // a local variable, so it must not remain installed once this test returns.
    m_renderer.reset();
    SetClockSource(nullptr);
}

TEST_F(DeviceTest, ChangeModeResetsUnderTheSizeRules) {
    Config().desktop = GfxDisplayMode{1280, 1024, 60, FMT_X8R8G8B8};
    CRenderer& renderer = Init(1024, 768);
    CDevice* device = renderer.GetDevice();
    ASSERT_TRUE(device->m_bLetterbox);

    // Windowed: the requested size, not letterboxed.
    GfxPresentParameters windowed = device->m_PresentParams;
    windowed.windowed = true;
    Device()->ClearCalls();
    ASSERT_TRUE(device->ChangeMode(windowed));
    EXPECT_EQ(Device()->CallsNamed("Reset").size(), 1u);
    EXPECT_TRUE(device->m_PresentParams.windowed);
    EXPECT_EQ(device->m_PresentParams.backBufferWidth, 1024u);
    EXPECT_EQ(device->m_PresentParams.backBufferHeight, 768u);
    EXPECT_EQ(device->m_bLetterbox, 0);
    EXPECT_EQ(device->m_nAreaWidth, 1024);

    // Full screen on a desktop that is not 4:3: 1280 wide again.
    GfxPresentParameters fullscreen = device->m_PresentParams;
    fullscreen.windowed = false;
    ASSERT_TRUE(device->ChangeMode(fullscreen));
    EXPECT_FALSE(device->m_PresentParams.windowed);
    EXPECT_EQ(device->m_PresentParams.backBufferWidth, 1280u);
    EXPECT_EQ(device->m_PresentParams.backBufferHeight, 800u);
    EXPECT_EQ(device->m_bLetterbox, 1);
    EXPECT_EQ(device->m_nAreaWidth, 1024);
    EXPECT_EQ(device->m_nAreaHeight, 768);
}

TEST_F(DeviceTest, ChangeModeFailsWhenNoResetSucceeds) {
    Config().resetSucceeds = false;
    CRenderer& renderer = Init(1024, 768);
    CDevice* device = renderer.GetDevice();
    // This is a copy and not a reference, because the comparison below needs the values from
    // before the call.
    const GfxPresentParameters before = device->m_PresentParams;
    GfxPresentParameters parameters = before;
    Device()->ClearCalls();
    EXPECT_FALSE(device->ChangeMode(parameters));
    // The current size, then 800 by 600 for a 1024-wide picture.
    const auto resets = Device()->CallsNamed("Reset");
    // There is one reset for each size. The vertex processing of an existing Direct3D 9 device is
    // fixed when it is created, so there is no software try as there is during creation.
    EXPECT_EQ(resets.size(), 2u);
    // A failed change leaves the old size in place, although 800 by 600 was tried in between.
    EXPECT_EQ(device->m_PresentParams.backBufferWidth, before.backBufferWidth);
    EXPECT_EQ(device->m_nAreaWidth, 1024);
}

// A row gives a format number and its name with and without the D3DFMT_ prefix. Unknown numbers
// give the same text in both columns.
struct FormatNameCase {
    std::uint32_t format;
    const char16_t* withPrefix;
    const char16_t* withoutPrefix;
};

TEST(D3DFormatNameTest, NamesKnownFormats) {
    // The rows cover the plain numbers, the four-character codes and the unknown ones. MET1 is
    // named MULTI2_ARGB8, so a name cannot be rebuilt from the characters of its code. 37 and 65
    // lie between known numbers and must not be given a neighbour's name.
    const FormatNameCase cases[] = {
        {22, u"D3DFMT_X8R8G8B8", u"X8R8G8B8"},
        {0, u"D3DFMT_UNKNOWN", u"UNKNOWN"},
        {21, u"D3DFMT_A8R8G8B8", u"A8R8G8B8"},
        {36, u"D3DFMT_A16B16G16R16", u"A16B16G16R16"},
        {41, u"D3DFMT_P8", u"P8"},
        {67, u"D3DFMT_A2W10V10U10", u"A2W10V10U10"},
        {70, u"D3DFMT_D16_LOCKABLE", u"D16_LOCKABLE"},
        {117, u"D3DFMT_CxV8U8", u"CxV8U8"},
        {GfxFourCC('D', 'X', 'T', '5'), u"D3DFMT_DXT5", u"DXT5"},
        {GfxFourCC('U', 'Y', 'V', 'Y'), u"D3DFMT_UYVY", u"UYVY"},
        {GfxFourCC('M', 'E', 'T', '1'), u"D3DFMT_MULTI2_ARGB8", u"MULTI2_ARGB8"},
        {999, u"Unknown format", u"Unknown format"},
        {37, u"Unknown format", u"Unknown format"},
        {65, u"Unknown format", u"Unknown format"},
    };
    for (const FormatNameCase& c : cases) {
        // Building a std::u16string makes the comparison look at the characters and not at the
        // addresses of two literals.
        EXPECT_EQ(std::u16string(D3DFormatName(c.format, true)), c.withPrefix) << c.format;
        EXPECT_EQ(std::u16string(D3DFormatName(c.format, false)), c.withoutPrefix) << c.format;
    }
}

}  // namespace
