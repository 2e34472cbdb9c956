// The renderer on the recording graphics double: initialisation, screen size
// and coordinate conversions, the 2D and 3D state sequences, clipping,
// filtering, the quad's vertices, culling, the texture cache, frame-time
// scaling and the path helpers.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/Input.h"

#include "engine/core/CSingleton.h"
#include "engine/graphics/CCamera.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/graphics/ImgInfo.h"
#include "platform/gfx/Math.h"
#include "tests/engine/graphics/RecordingRendererFixture.h"

using namespace platform;
using namespace gfxtest;

namespace {

/// One expected device call: its name and its leading arguments.
struct Expected {
    std::string name;
    // Kept as doubles so that one list can hold flags, enum values and 32-bit masks; a double
    // represents each 32-bit integer exactly, so comparing with EXPECT_EQ loses nothing.
    std::vector<double> args;
};

/// Compares recorded calls with the expected ones (arguments compared as far as given).
void ExpectCalls(const std::vector<GfxCall>& calls, const std::vector<Expected>& expected) {
    // A failed ASSERT leaves only this helper, not the test that called it. It stops the loop from
    // indexing past the end of the shorter list.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].name, expected[i].name) << "call " << i;
        // An expected entry may give fewer arguments than were recorded, never more. An empty
        // list, as for SetVertexShader, therefore checks the name alone, and the count check keeps
        // the inner loop within the recorded arguments.
        ASSERT_GE(calls[i].args.size(), expected[i].args.size()) << "call " << i << " " << calls[i].name;
        for (std::size_t a = 0; a < expected[i].args.size(); ++a)
            EXPECT_EQ(calls[i].args[a], expected[i].args[a]) << "call " << i << " " << calls[i].name << " arg " << a;
    }
}

// The full sequence of a switch to 3D. ExpectCalls matches by index, so the order counts as much
// as the values: adding, dropping or moving one state in the renderer means the same edit here.
// Against the 2D sequence, lighting and depth testing are on, the alpha test is off, and stage 1
// is modulated with sphere-map coordinates.
const std::vector<Expected> k3DStates = {
    {"SetRenderState", {RS_LIGHTING, 1}},
    {"SetRenderState", {RS_SPECULARENABLE, 1}},
    {"SetRenderState", {RS_ZENABLE, 1}},
    {"SetRenderState", {RS_AMBIENT, 0xFFFFFFFFu}},
    {"SetSamplerState", {0, SAMP_MAGFILTER, TEXF_LINEAR}},
    {"SetSamplerState", {0, SAMP_MINFILTER, TEXF_LINEAR}},
    {"SetSamplerState", {0, SAMP_MIPFILTER, TEXF_POINT}},
    {"SetSamplerState", {1, SAMP_MAGFILTER, TEXF_LINEAR}},
    {"SetSamplerState", {1, SAMP_MINFILTER, TEXF_LINEAR}},
    {"SetSamplerState", {1, SAMP_MIPFILTER, TEXF_POINT}},
    {"SetSamplerState", {2, SAMP_MAGFILTER, TEXF_LINEAR}},
    {"SetSamplerState", {2, SAMP_MINFILTER, TEXF_LINEAR}},
    {"SetSamplerState", {2, SAMP_MIPFILTER, TEXF_POINT}},
    {"SetSamplerState", {3, SAMP_MAGFILTER, TEXF_LINEAR}},
    {"SetSamplerState", {3, SAMP_MINFILTER, TEXF_LINEAR}},
    {"SetSamplerState", {3, SAMP_MIPFILTER, TEXF_POINT}},
    {"SetVertexShader", {}},
    {"SetFVF", {0x1D2}},
    {"SetRenderState", {RS_FOGENABLE, 0}},
    {"SetTextureStageState", {0, TSS_COLOROP, TOP_MODULATE}},
    {"SetTextureStageState", {0, TSS_COLORARG1, TA_TEXTURE}},
    {"SetTextureStageState", {0, TSS_COLORARG2, TA_DIFFUSE}},
    {"SetTextureStageState", {0, TSS_ALPHAOP, TOP_MODULATE}},
    {"SetTextureStageState", {0, TSS_ALPHAARG1, TA_TEXTURE}},
    {"SetTextureStageState", {0, TSS_ALPHAARG2, TA_DIFFUSE}},
    {"SetTextureStageState", {1, TSS_COLORARG1, TA_TEXTURE}},
    {"SetTextureStageState", {1, TSS_COLOROP, TOP_MODULATE}},
    {"SetTextureStageState", {1, TSS_COLORARG2, TA_CURRENT}},
    {"SetTextureStageState", {1, TSS_ALPHAOP, TOP_MODULATE}},
    {"SetTextureStageState", {1, TSS_ALPHAARG1, TA_TEXTURE}},
    {"SetTextureStageState", {1, TSS_ALPHAARG2, TA_CURRENT}},
    {"SetTextureStageState", {1, TSS_TEXCOORDINDEX, TSS_TCI_SPHEREMAP}},
    {"SetSamplerState", {0, SAMP_ADDRESSU, TADDRESS_CLAMP}},
    {"SetSamplerState", {0, SAMP_ADDRESSV, TADDRESS_CLAMP}},
    {"SetSamplerState", {0, SAMP_ADDRESSW, TADDRESS_CLAMP}},
    {"SetSamplerState", {1, SAMP_ADDRESSU, TADDRESS_CLAMP}},
    {"SetSamplerState", {1, SAMP_ADDRESSV, TADDRESS_CLAMP}},
    {"SetSamplerState", {1, SAMP_ADDRESSW, TADDRESS_CLAMP}},
    {"SetRenderState", {RS_ALPHABLENDENABLE, 1}},
    {"SetRenderState", {RS_SRCBLEND, BLEND_SRCALPHA}},
    {"SetRenderState", {RS_DESTBLEND, BLEND_INVSRCALPHA}},
    {"SetRenderState", {RS_ALPHATESTENABLE, 0}},
    {"SetRenderState", {RS_ALPHAREF, 1}},
    {"SetRenderState", {RS_ALPHAFUNC, CMP_GREATEREQUAL}},
};

// The full sequence of a switch to 2D, in order. It is a function because the magnification and
// minification filters follow the point-filtering setting, TEXF_POINT or TEXF_LINEAR, while the
// mip filter is linear in both cases. The casts are needed because an integer variable, unlike a
// constant, may not be narrowed to double inside braces.
std::vector<Expected> States2D(std::uint32_t filter) {
    return {
        {"SetVertexShader", {}},
        {"SetFVF", {0x1C4}},
        {"SetSamplerState", {0, SAMP_MAGFILTER, static_cast<double>(filter)}},
        {"SetSamplerState", {0, SAMP_MINFILTER, static_cast<double>(filter)}},
        {"SetSamplerState", {0, SAMP_MIPFILTER, TEXF_LINEAR}},
        {"SetRenderState", {RS_SPECULARENABLE, 1}},
        {"SetRenderState", {RS_ZENABLE, 0}},
        {"SetRenderState", {RS_ZWRITEENABLE, 0}},
        {"SetRenderState", {RS_LIGHTING, 0}},
        {"SetRenderState", {RS_FOGENABLE, 0}},
        {"SetTextureStageState", {0, TSS_COLOROP, TOP_MODULATE}},
        {"SetTextureStageState", {0, TSS_COLORARG1, TA_TEXTURE}},
        {"SetTextureStageState", {0, TSS_COLORARG2, TA_DIFFUSE}},
        {"SetTextureStageState", {0, TSS_ALPHAOP, TOP_MODULATE}},
        {"SetTextureStageState", {0, TSS_ALPHAARG1, TA_TEXTURE}},
        {"SetTextureStageState", {0, TSS_ALPHAARG2, TA_DIFFUSE}},
        {"SetTextureStageState", {1, TSS_COLORARG1, TA_TEXTURE}},
        {"SetTextureStageState", {1, TSS_COLOROP, TOP_MODULATE}},
        {"SetTextureStageState", {1, TSS_COLORARG2, TA_CURRENT}},
        {"SetTextureStageState", {1, TSS_ALPHAARG1, TA_CURRENT}},
        {"SetTextureStageState", {1, TSS_ALPHAOP, TOP_DISABLE}},
        {"SetRenderState", {RS_ALPHABLENDENABLE, 1}},
        {"SetRenderState", {RS_SRCBLEND, BLEND_SRCALPHA}},
        {"SetRenderState", {RS_DESTBLEND, BLEND_INVSRCALPHA}},
        {"SetRenderState", {RS_ALPHATESTENABLE, 1}},
        {"SetRenderState", {RS_ALPHAREF, 8}},
        {"SetRenderState", {RS_ALPHAFUNC, CMP_GREATEREQUAL}},
        {"SetRenderState", {RS_CULLMODE, CULL_NONE}},
        {"SetSamplerState", {0, SAMP_ADDRESSU, TADDRESS_CLAMP}},
        {"SetSamplerState", {0, SAMP_ADDRESSV, TADDRESS_CLAMP}},
        {"SetSamplerState", {0, SAMP_ADDRESSW, TADDRESS_CLAMP}},
    };
}

// Adds two shortcuts to the recording fixture. Tests that draw go through Start, which also opens
// a frame; tests that need only an initialised renderer, or must prepare the device before the
// frame begins, call Init themselves. Changes to Config() are made before either call, so that the
// renderer is initialised with them.
class RendererTest : public RecordingRendererTest {
protected:
    /// Initialises the renderer in a mode and starts a frame.
    CRenderer& Start(int width, int height, std::uint32_t desktopWidth = 1024, std::uint32_t desktopHeight = 768) {
        // The desktop mode must be in place before Init because the picture's layout depends on
        // it: 1024 by 768 fills a desktop of the same size but is letterboxed on one of 1280 by
        // 1024.
        Config().desktop = GfxDisplayMode{desktopWidth, desktopHeight, 60, FMT_X8R8G8B8};
        CRenderer& renderer = Init(width, height);
        renderer.GetDevice()->BeginFrame();
        return renderer;
    }

    /// The vertices of the only draw since the calls were cleared.
    std::vector<QuadVertex> OnlyDraw() {
        // The function returns a value, so the fatal ASSERT macros cannot be used here. A wrong
        // number of draws is recorded as a failure and gives an empty vector, which is why callers
        // assert a size of 6 before they index. Clear the recorded calls first, or earlier draws
        // are counted too.
        const auto draws = Draws();
        EXPECT_EQ(draws.size(), 1u);
        if (draws.size() != 1) return {};
        EXPECT_EQ(draws[0].args.at(0), PT_TRIANGLELIST);
        // Two triangles in a list make six vertices: top-left, top-right, bottom-left, then
        // top-right, bottom-right, bottom-left. Index 0 is therefore the top-left corner and index
        // 4 the bottom-right one throughout these tests.
        EXPECT_EQ(draws[0].args.at(1), 2);
        return VerticesOf(draws[0]);
    }
};

TEST_F(RendererTest, ScreenSizeIsVirtualOnceInitialised) {
    CRenderer before;
    // Starting from -1 shows that a renderer that was never initialised really writes zeros
    // instead of leaving the array alone. The call also returns the address it was given.
    int size[2] = {-1, -1};
    EXPECT_EQ(before.GetScreenSize(size), size);
    EXPECT_EQ(size[0], 0);
    EXPECT_EQ(size[1], 0);

    struct Case {
        int width, height;
        std::uint32_t desktopWidth, desktopHeight;
    };
    // A picture that fills its desktop, a smaller mode and a letterboxed one. The reported size is
    // 1024 by 768 in all three, so callers can lay out in virtual coordinates whatever the device
    // mode is.
    for (const Case& c : {Case{1024, 768, 1024, 768}, Case{800, 600, 1024, 768}, Case{1024, 768, 1280, 1024}}) {
        Config().desktop = GfxDisplayMode{c.desktopWidth, c.desktopHeight, 60, FMT_X8R8G8B8};
        CRenderer& renderer = Init(c.width, c.height);
        renderer.GetScreenSize(size);
        EXPECT_EQ(size[0], 1024);
        EXPECT_EQ(size[1], 768);
        // Each round shuts down and destroys its renderer, so the next Init starts afresh with the
        // new desktop mode.
        m_renderer->Shutdown();
        m_renderer.reset();
    }
}

TEST_F(RendererTest, InitSetsUpTheRegistryTheCameraAndThe2DMode) {
    CRenderer& renderer = Start(1024, 768);
    EXPECT_EQ(CSingleton::GetRenderer(), &renderer);
    EXPECT_EQ(CSingleton::GetCamera(), renderer.GetCamera());
    EXPECT_EQ(renderer.GetRenderMode(), CRenderer::kMode2D);
    EXPECT_EQ(renderer.GetTextureFormat(), FMT_A8R8G8B8);
    EXPECT_EQ(renderer.GetCoordMode(), CRenderer::kCoordVirtual);
    EXPECT_FALSE(renderer.GetPointFiltering());
    EXPECT_EQ(Device()->Fvf(), 0x1C4u);
    // The alpha reference tells the modes apart: the 2D sequence sets 8, the 3D one 1. Reading 8
    // from the device shows that the states were really sent, not just that the mode variable says
    // 2D.
    EXPECT_EQ(Device()->RenderState(RS_ALPHAREF), 8u);
    // The world transform is the identity.
    const GfxMatrix world = Device()->Transform(TS_WORLD);
    EXPECT_FLOAT_EQ(world.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(world.m[3][0], 0.0f);
    EXPECT_EQ(Device()->CallsNamed("CreateVertexDeclaration").size(), 1u);
}

TEST_F(RendererTest, PaletteTextureFormatFallsBackWithoutA8R8G8B8) {
    // With A8R8G8B8 absent, the choice falls on A4R4G4B4, which still has an alpha channel, and
    // not on X8R8G8B8, which is listed too but has none.
    Config().textureFormats = {FMT_A4R4G4B4, FMT_X8R8G8B8};
    CRenderer& renderer = Init(1024, 768);
    EXPECT_EQ(renderer.GetTextureFormat(), FMT_A4R4G4B4);
}

TEST_F(RendererTest, StateSequencesAreAppliedOnlyOnAChange) {
    CRenderer& renderer = Start(1024, 768);
    // Initialisation has already applied the 2D mode. Clearing its calls lets the next check prove
    // that asking for the current mode sends nothing to the device.
    Device()->ClearCalls();
    renderer.SetRenderMode(false);  // already 2D
    EXPECT_TRUE(Device()->Calls().empty());

    renderer.SetRenderMode(true);
    ExpectCalls(Device()->Calls(), k3DStates);
    EXPECT_EQ(renderer.GetRenderMode(), CRenderer::kMode3D);

    Device()->ClearCalls();
    renderer.SetRenderMode(false);
    ExpectCalls(Device()->Calls(), States2D(TEXF_LINEAR));
    EXPECT_EQ(renderer.GetRenderMode(), CRenderer::kMode2D);

    // Not applied: the next request applies every state, even of the same mode.
    Device()->ClearCalls();
    // Invalidation makes the renderer forget which mode is applied. Without it this request would
    // be skipped like the first one in this test, and states changed on the device in the meantime
    // would stay wrong.
    renderer.InvalidateRenderMode();
    renderer.SetRenderMode(false);
    ExpectCalls(Device()->Calls(), States2D(TEXF_LINEAR));
}

TEST_F(RendererTest, PointFilteringIsAppliedByTheNext2DMode) {
    CRenderer& renderer = Start(1024, 768);
    renderer.SetPointFiltering(true);
    EXPECT_TRUE(renderer.GetPointFiltering());
    // Changing the setting does not touch the sampler itself; it marks the mode as not applied.
    // Otherwise the SetRenderMode(false) below would count as a repeat and the new filter would
    // never reach the device.
    EXPECT_EQ(renderer.GetRenderMode(), CRenderer::kModeNotApplied);
    Device()->ClearCalls();
    renderer.SetRenderMode(false);
    ExpectCalls(Device()->Calls(), States2D(TEXF_POINT));
    // Asking for the same value again changes nothing.
    renderer.SetPointFiltering(true);
    // A repeated value must leave the mode applied, or each such call would cost a full resend of
    // the 2D states.
    EXPECT_EQ(renderer.GetRenderMode(), CRenderer::kMode2D);
}

TEST_F(RendererTest, PointFilteringIsForcedOffAt800x600) {
    CRenderer& renderer = Start(800, 600);
    // In this mode the virtual 1024 by 768 picture is scaled down to the device, and the request
    // for point filtering is refused: the getter still answers false.
    renderer.SetPointFiltering(true);
    EXPECT_FALSE(renderer.GetPointFiltering());
}

TEST_F(RendererTest, Draw800x600ScalesTheDestination) {
    CRenderer& renderer = Start(800, 600);
    const int img = renderer.LoadImage(SolidImage("a.png", 100, 100), true);
    Device()->ClearCalls();
    const Rect destination{100, 100, 200, 200};
    renderer.DrawImageRect(img, &destination, 0, 0, 100, 100, 255, 0);
    const auto v = OnlyDraw();
    ASSERT_EQ(v.size(), 6u);
    // 100 x 800 / 1024 = 78.125 and 100 x 600 / 768 = 78.125, truncated; then the pixel-centre half.
    EXPECT_FLOAT_EQ(v[0].x, 77.5f);
    EXPECT_FLOAT_EQ(v[0].y, 77.5f);
    // Index 4 is the bottom-right corner: 200 x 800 / 1024 = 156.25, truncated to 156, less the
    // half pixel gives 155.5. Each edge is truncated separately, so the quad is 78 pixels wide,
    // not 78.125.
    EXPECT_FLOAT_EQ(v[4].x, 155.5f);
    EXPECT_FLOAT_EQ(v[4].y, 155.5f);
}

TEST_F(RendererTest, LetterboxedDrawIsShiftedIntoThePicture) {
    CRenderer& renderer = Start(1024, 768, 1280, 1024);
    ASSERT_TRUE(renderer.IsLetterboxed());
    const int img = renderer.LoadImage(SolidImage("a.png", 10, 10), true);
    Device()->ClearCalls();
    renderer.DrawImage(img, GfxVector2{0.0f, 0.0f}, 255, 0);
    const auto v = OnlyDraw();
    ASSERT_EQ(v.size(), 6u);
    // The picture starts at device pixel (128, 16), so the virtual origin lands at 127.5 and 15.5
    // after the half pixel is taken off. The image keeps its 10 pixels, because a letterboxed
    // picture is shifted but not scaled.
    EXPECT_FLOAT_EQ(v[0].x, 127.5f);
    EXPECT_FLOAT_EQ(v[0].y, 15.5f);
    EXPECT_FLOAT_EQ(v[4].x, 137.5f);
    EXPECT_FLOAT_EQ(v[4].y, 25.5f);
}

TEST_F(RendererTest, MousePositionsBecomePictureRelative) {
    CRenderer& renderer = Start(1024, 768, 1280, 1024);
    ASSERT_TRUE(renderer.IsLetterboxed());
    // The window's client coordinates start at the picture's top-left corner.
    const Point corner = WindowToClient(m_window.handle(), Point{128, 16});
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
    // Points on the border outside the picture come out negative instead of being held at zero:
    // 100 - 128 = -28 and 10 - 16 = -6.
    const Point border = WindowToClient(m_window.handle(), Point{100, 10});
    EXPECT_EQ(border.x, -28);
    EXPECT_EQ(border.y, -6);
    // So the device-to-virtual conversion of a client point matches what is drawn there.
    Point p{512, 384};
    ClientToGamePoint(p);
    EXPECT_EQ(p.x, 512);
    EXPECT_EQ(p.y, 384);
    // Shutdown must withdraw the offset as well. Afterwards the same window point comes back
    // unchanged, where it was (0, 0) while the renderer was running.
    renderer.Shutdown();
    const Point after = WindowToClient(m_window.handle(), Point{128, 16});
    EXPECT_EQ(after.x, 128);
    EXPECT_EQ(after.y, 16);
}

TEST_F(RendererTest, QuadVerticesColoursAndTextureCoordinates) {
    CRenderer& renderer = Start(1024, 768);
    const int img = renderer.LoadImage(SolidImage("wide.png", 600, 300), true);
    Device()->ClearCalls();
    // The position is truncated to whole pixels before the half is taken off: 10.7 becomes 10 and
    // then 9.5, and 20.2 becomes 20 and then 19.5. The source is 300 by 100 pixels, which puts the
    // opposite corner at 309.5 and 119.5.
    const GfxVector2 at{10.7f, 20.2f};
    const Rect source{100, 50, 400, 150};
    renderer.DrawImageSource(img, at, &source, 0x80, 0x00102030u);
    const auto v = OnlyDraw();
    ASSERT_EQ(v.size(), 6u);
    // (p0; uL, vT), (p1; uR, vT), (p2; uL, vB), (p1; uR, vT), (p3; uR, vB), (p2; uL, vB).
    const float uL = 100.0f / 1024.0f, uR = 400.0f / 1024.0f, vT = 50.0f / 512.0f, vB = 150.0f / 512.0f;
    const float xs[6] = {9.5f, 309.5f, 9.5f, 309.5f, 309.5f, 9.5f};
    const float ys[6] = {19.5f, 19.5f, 119.5f, 19.5f, 119.5f, 119.5f};
    const float us[6] = {uL, uR, uL, uR, uR, uL};
    const float vs[6] = {vT, vT, vB, vT, vB, vB};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(v[i].y, ys[i]) << i;
        EXPECT_FLOAT_EQ(v[i].z, -0.5f) << i;
        EXPECT_FLOAT_EQ(v[i].rhw, 1.0f) << i;
        // Texture coordinates are the result of divisions whose rounding depends on the order of
        // the steps, hence a small tolerance here.
        EXPECT_NEAR(v[i].u, us[i], 1e-6) << i;
        EXPECT_NEAR(v[i].v, vs[i], 1e-6) << i;
        // The alpha argument becomes the top byte over white, so 0x80 gives 0x80FFFFFF, while the
        // last argument reaches the specular colour unchanged.
        EXPECT_EQ(v[i].diffuse, 0x80FFFFFFu) << i;
        EXPECT_EQ(v[i].specular, 0x00102030u) << i;
    }
    // A draw at the image's own size is not stretched: the filter is left alone.
    for (const GfxCall& call : Device()->CallsNamed("SetSamplerState"))
        EXPECT_TRUE(call.args.at(1) != static_cast<double>(SAMP_MAGFILTER) &&
                    call.args.at(1) != static_cast<double>(SAMP_MINFILTER));
}

TEST_F(RendererTest, MirrorFlagsSwapTheTextureCoordinates) {
    CRenderer& renderer = Start(1024, 768);
    const int img = renderer.LoadImage(SolidImage("m.png", 64, 32), true);
    ImgInfo* info = renderer.GetImage(img);
    // The flag is set on the image's own record, and the next draw reads it from there. Only the
    // texture coordinates swap: u runs from 1 at the left to 0 at the right while v is untouched.
    // At 64 by 32 the image fills its texture, so the ends are exactly 0 and 1.
    info->bMirrorX = 1;
    Device()->ClearCalls();
    renderer.DrawImage(img, GfxVector2{0, 0}, 255, 0);
    auto v = OnlyDraw();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].u, 1.0f);
    EXPECT_FLOAT_EQ(v[1].u, 0.0f);
    EXPECT_FLOAT_EQ(v[0].v, 0.0f);
    info->bMirrorX = 0;
    // The vertical flag is tested by itself, with the horizontal one cleared first. Now v is 1 at
    // the top-left corner and 0 at the bottom-left one, and u runs from 0 again.
    info->bMirrorY = 1;
    Device()->ClearCalls();
    renderer.DrawImage(img, GfxVector2{0, 0}, 255, 0);
    v = OnlyDraw();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);
    EXPECT_FLOAT_EQ(v[0].v, 1.0f);
    EXPECT_FLOAT_EQ(v[2].v, 0.0f);
}

TEST_F(RendererTest, StretchedDrawFiltersLinearlyAndRestoresPointFiltering) {
    CRenderer& renderer = Start(1024, 768);
    renderer.SetPointFiltering(true);
    const int img = renderer.LoadImage(SolidImage("s.png", 16, 16), true);
    // Turning point filtering on left the mode unapplied. This draw brings the whole 2D sequence
    // out before the calls are cleared; otherwise its own filter calls would mix with those of the
    // stretched draw.
    renderer.DrawImage(img, GfxVector2{0, 0}, 255, 0);  // applies the 2D mode
    Device()->ClearCalls();
    const Rect bigger{0, 0, 64, 64};
    renderer.DrawImageStretch(img, &bigger, 255, 0);
    // Only the magnification and minification filters and the draw itself are kept. The order is
    // the point: linear must be set before the draw and point filtering restored after it, while
    // unrelated calls in between do not matter.
    std::vector<GfxCall> relevant;
    for (const GfxCall& call : Device()->Calls()) {
        if (call.name == "DrawPrimitiveUP" ||
            (call.name == "SetSamplerState" && (call.args.at(1) == static_cast<double>(SAMP_MAGFILTER) ||
                                                call.args.at(1) == static_cast<double>(SAMP_MINFILTER))))
            relevant.push_back(call);
    }
    ExpectCalls(relevant, {{"SetSamplerState", {0, SAMP_MAGFILTER, TEXF_LINEAR}},
                           {"SetSamplerState", {0, SAMP_MINFILTER, TEXF_LINEAR}},
                           {"DrawPrimitiveUP", {PT_TRIANGLELIST, 2}},
                           {"SetSamplerState", {0, SAMP_MAGFILTER, TEXF_POINT}},
                           {"SetSamplerState", {0, SAMP_MINFILTER, TEXF_POINT}}});
    EXPECT_EQ(Device()->SamplerState(0, SAMP_MAGFILTER), TEXF_POINT);

    // Without point filtering the linear filter simply stays.
    renderer.SetPointFiltering(false);
    renderer.DrawImage(img, GfxVector2{0, 0}, 255, 0);
    renderer.DrawImageStretch(img, &bigger, 255, 0);
    EXPECT_EQ(Device()->SamplerState(0, SAMP_MAGFILTER), TEXF_LINEAR);
}

TEST_F(RendererTest, ClampedTextureCountsAsStretched) {
    // The limit is below the image's width of 128, so its texture is only 64 wide. Source pixels 0
    // to 128 are halved to 0 to 64, which gives u = 1 at the right edge, while the quad on screen
    // keeps its 128 pixels and ends at 127.5.
    Config().caps.maxTextureWidth = 64;
    CRenderer& renderer = Start(1024, 768);
    renderer.SetPointFiltering(true);
    const int img = renderer.LoadImage(SolidImage("long.png", 128, 16), true);
    renderer.DrawImage(img, GfxVector2{0, 0}, 255, 0);
    // The source is scaled into texture pixels: the whole texture.
    const auto draws = Draws();
    ASSERT_FALSE(draws.empty());
    const auto v = VerticesOf(draws.back());
    EXPECT_FLOAT_EQ(v[1].u, 1.0f);
    EXPECT_FLOAT_EQ(v[4].x, 127.5f);
    EXPECT_EQ(Device()->SamplerState(0, SAMP_MAGFILTER), TEXF_POINT);  // restored after the linear draw
}

// Clip rectangles include their right and bottom edges, so a width is right - left + 1: 10 to 109
// makes 100 pixels. Expected viewports are in device pixels, with the letterbox offset of (128,
// 16) added.
TEST_F(RendererTest, ClipViewportsInEveryMode) {
    struct Case {
        const char* name;
        int width, height;
        std::uint32_t desktopWidth, desktopHeight;
        Rect clip;
        GfxViewport expected;
    };
    // Worked cases: 900 to 1100 would be 201 wide but is cut to 1024 - 900 = 124. With a left edge
    // of -100 the origin is pulled to 0 while the width stays 201, as that still fits. A rectangle
    // wholly beyond the letterboxed picture ends at its far corner, 128 + 1024 = 1152 and 16 + 768
    // = 784, with no size.
    const Case cases[] = {
        {"800x600 whole", 800, 600, 1024, 768, {0, 0, 1023, 767}, {0, 0, 800, 600, 0, 1}},
        {"letterbox whole", 1024, 768, 1280, 1024, {0, 0, 1023, 767}, {128, 16, 1024, 768, 0, 1}},
        {"1024 part", 1024, 768, 1024, 768, {10, 20, 109, 69}, {10, 20, 100, 50, 0, 1}},
        // The viewport never leaves the picture.
        {"1024 beyond right", 1024, 768, 1024, 768, {900, 700, 1100, 900}, {900, 700, 124, 68, 0, 1}},
        {"1024 before left", 1024, 768, 1024, 768, {-100, -50, 100, 100}, {0, 0, 201, 151, 0, 1}},
        {"letterbox beyond right", 1024, 768, 1280, 1024, {1000, 0, 1100, 100}, {1128, 16, 24, 101, 0, 1}},
        {"letterbox before left", 1024, 768, 1280, 1024, {-200, -100, 10, 10}, {128, 16, 211, 111, 0, 1}},
        {"letterbox far outside", 1024, 768, 1280, 1024, {2000, 2000, 2100, 2100}, {1152, 784, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRenderer& renderer = Start(c.width, c.height, c.desktopWidth, c.desktopHeight);
        renderer.SetClipRect(&c.clip);
        const GfxViewport v = Device()->Viewport();
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
        // Checked apart from the expected numbers: whatever the case, origin plus size must stay
        // within the back buffer, which in a letterboxed mode is larger than the picture.
        EXPECT_LE(v.x + v.width, renderer.GetDevice()->m_PresentParams.backBufferWidth);
        EXPECT_LE(v.y + v.height, renderer.GetDevice()->m_PresentParams.backBufferHeight);
        EXPECT_FLOAT_EQ(v.minZ, 0.0f);
        EXPECT_FLOAT_EQ(v.maxZ, 1.0f);
        // Without a rectangle: the whole picture.
        renderer.SetClipRect(nullptr);
        const GfxViewport whole = Device()->Viewport();
        const bool letterbox = renderer.IsLetterboxed();
        EXPECT_EQ(whole.x, letterbox ? 128u : 0u);
        EXPECT_EQ(whole.y, letterbox ? 16u : 0u);
        EXPECT_EQ(whole.width, static_cast<std::uint32_t>(renderer.GetDevice()->m_nAreaWidth));
        EXPECT_EQ(whole.height, static_cast<std::uint32_t>(renderer.GetDevice()->m_nAreaHeight));
        m_renderer->Shutdown();
        m_renderer.reset();
    }
}

TEST_F(RendererTest, CullingAgainstThePictureArea) {
    struct Case {
        Rect destination;
        bool drawn;
    };
    // The limits leave one pixel of slack on each side. A quad is dropped when its bottom-right
    // corner is below -1 or its top-left corner is beyond 1025 across or 769 down; a corner
    // exactly on a limit is still drawn.
    const Case cases[] = {
        {{-50, 10, -2, 50}, false},    // bottom-right x -2 < -1
        {{-50, 10, -1, 50}, true},     // -1 is kept
        {{10, -50, 50, -2}, false},
        {{10, -50, 50, -1}, true},
        {{1026, 10, 1100, 50}, false},  // top-left x beyond the area width + 1
        {{1025, 10, 1100, 50}, true},
        {{10, 770, 50, 800}, false},
        {{10, 769, 50, 800}, true},
        {{0, 0, 1024, 768}, true},
    };
    CRenderer& renderer = Start(1024, 768);
    const int img = renderer.LoadImage(SolidImage("c.png", 8, 8), true);
    for (const Case& c : cases) {
        Device()->ClearCalls();
        renderer.DrawImageStretch(img, &c.destination, 255, 0);
        EXPECT_EQ(Draws().size(), c.drawn ? 1u : 0u)
            << c.destination.left << "," << c.destination.top << "," << c.destination.right << ","
            << c.destination.bottom;
    }
}

TEST_F(RendererTest, DrawsNearTheIntegerLimitsAreCulledOrDrawnWithoutOverflow) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        Rect destination;
        bool drawn;
    };
    // The spans overflow 32 bits; in the 800 by 600 mode the scaling to
    // device pixels multiplies them too.
    const Case cases[] = {
        {{kMin, kMin, kMax, kMax}, true},
        {{kMax - 5, 10, kMax, 50}, false},
        {{kMin, 10, kMin + 5, 50}, false},
        {{10, 10, kMin, kMax}, false},  // mirrored to the far left
    };
    for (const int width : {1024, 800}) {
        // The height follows from the width at 4 to 3: 1024 gives 768 and 800 gives 600.
        CRenderer& renderer = Start(width, width * 3 / 4);
        const int img = renderer.LoadImage(SolidImage("c.png", 8, 8), true);
        for (const Case& c : cases) {
            Device()->ClearCalls();
            renderer.DrawImageStretch(img, &c.destination, 255, 0);
            // The same destination is drawn a second time with a source rectangle that also spans
            // the int range. That is why a visible case counts two draws and a culled one none.
            renderer.DrawImageRect(img, &c.destination, kMin, kMin, kMax, kMax, 255, 0);
            EXPECT_EQ(Draws().size(), c.drawn ? 2u : 0u) << width << ": " << c.destination.left << ","
                                                         << c.destination.top << "," << c.destination.right << ","
                                                         << c.destination.bottom;
        }
        // Positions beyond the int range are held at its ends, so these are off the picture.
        Device()->ClearCalls();
        // These values do not fit an int, whose largest value is 2147483647, and converting such a
        // float directly is undefined in C++. The position has to be limited before the
        // conversion, and adding the image's 8 pixels to the upper end must not wrap round to a
        // visible place.
        for (const float at : {3.0e9f, -3.0e9f, std::numeric_limits<float>::infinity()}) {
            renderer.DrawImage(img, GfxVector2{at, at}, 255, 0);
            const Rect source{0, 0, 8, 8};
            renderer.DrawImageSource(img, GfxVector2{at, 0.0f}, &source, 255, 0);
        }
        EXPECT_TRUE(Draws().empty()) << width;
        renderer.Shutdown();
        m_renderer.reset();
    }
}

TEST_F(RendererTest, CulledStretchedDrawStillRestoresPointFiltering) {
    CRenderer& renderer = Start(1024, 768);
    renderer.SetPointFiltering(true);
    const int img = renderer.LoadImage(SolidImage("c.png", 8, 8), true);
    const Rect outside{-100, -100, -50, -50};
    renderer.DrawImageStretch(img, &outside, 255, 0);
    EXPECT_TRUE(Draws().empty());
    // The restore has to run even when the quad is culled. If it were skipped on that path, later
    // unstretched draws would be filtered linearly although point filtering is on.
    EXPECT_EQ(Device()->SamplerState(0, SAMP_MAGFILTER), TEXF_POINT);
    EXPECT_EQ(Device()->SamplerState(0, SAMP_MINFILTER), TEXF_POINT);
}

TEST_F(RendererTest, ShadowCornersSlantTheQuad) {
    CRenderer& renderer = Start(1024, 768);
    const int img = renderer.LoadImage(SolidImage("obj.png", 100, 100), true);
    // Four x, y pairs for top-left, top-right, bottom-left and bottom-right, as fractions of the
    // quad's size measured from its position. The first pair gives 200 - 0.2 x 100 = 180 and 100 +
    // 0.6 x 100 = 160.
    const float shadow[8] = {-0.2f, 0.6f, 0.8f, 0.6f, 0.0f, 1.0f, 1.0f, 1.0f};
    renderer.SetQuadCorners(shadow);
    Device()->ClearCalls();
    renderer.DrawImage(img, GfxVector2{200, 100}, 255, 0);
    // Custom corners stay in force until they are replaced. Passing null brings back the plain
    // rectangle, which the second draw below depends on.
    renderer.SetQuadCorners(nullptr);
    auto v = OnlyDraw();
    ASSERT_EQ(v.size(), 6u);
    // p0 (180, 160), p1 (280, 160), p2 (200, 200), p3 (300, 200), less the half pixel.
    EXPECT_FLOAT_EQ(v[0].x, 179.5f);
    EXPECT_FLOAT_EQ(v[0].y, 159.5f);
    EXPECT_FLOAT_EQ(v[1].x, 279.5f);
    EXPECT_FLOAT_EQ(v[1].y, 159.5f);
    EXPECT_FLOAT_EQ(v[2].x, 199.5f);
    EXPECT_FLOAT_EQ(v[2].y, 199.5f);
    EXPECT_FLOAT_EQ(v[4].x, 299.5f);
    EXPECT_FLOAT_EQ(v[4].y, 199.5f);
    // The default corners are back.
    Device()->ClearCalls();
    renderer.DrawImage(img, GfxVector2{200, 100}, 255, 0);
    v = OnlyDraw();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 199.5f);
    EXPECT_FLOAT_EQ(v[0].y, 99.5f);
}

TEST_F(RendererTest, WorldTransformServesOneDraw) {
    CRenderer& renderer = Start(800, 600);
    const int img = renderer.LoadImage(SolidImage("hand.png", 16, 16), true);
    GfxMatrix translation;
    GfxMatrixTranslation(&translation, 512.0f, 384.0f, 0.0f);
    renderer.SetWorldTransform(translation);
    // When it is set, the matrix reaches the device as given, still in virtual units. The
    // conversion to device pixels happens only in the draw.
    EXPECT_FLOAT_EQ(Device()->Transform(TS_WORLD).m[3][0], 512.0f);
    Device()->ClearCalls();
    renderer.DrawImage(img, GfxVector2{0, 0}, 255, 0);
    const auto v = OnlyDraw();
    ASSERT_EQ(v.size(), 6u);
    // The translation is converted to device pixels (400, 300) in place.
    EXPECT_FLOAT_EQ(v[0].x, 399.5f);
    EXPECT_FLOAT_EQ(v[0].y, 299.5f);
    // The renderer's own matrix now holds 400 instead of 512: the draw has overwritten the virtual
    // value. The transform therefore has to be set again before another draw, or reset as below.
    EXPECT_FLOAT_EQ(renderer.GetWorldMatrix().m[3][0], 400.0f);
    renderer.ResetWorldTransform();
    EXPECT_FLOAT_EQ(renderer.GetWorldMatrix().m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(Device()->Transform(TS_WORLD).m[3][0], 0.0f);
}

TEST_F(RendererTest, TextureIsSetOnlyWhenItChanges) {
    CRenderer& renderer = Start(1024, 768);
    const int a = renderer.LoadImage(SolidImage("a.png", 8, 8), true);
    const int b = renderer.LoadImage(SolidImage("b.png", 8, 8), true);
    Device()->ClearCalls();
    renderer.DrawImage(a, GfxVector2{0, 0}, 255, 0);
    renderer.DrawImage(a, GfxVector2{10, 0}, 255, 0);
    // Counts run on from the one ClearCalls above. Two draws of the same image need one
    // SetTexture; going to the second image and back adds two, making three.
    EXPECT_EQ(Device()->CallsNamed("SetTexture").size(), 1u);
    renderer.DrawImage(b, GfxVector2{20, 0}, 255, 0);
    renderer.DrawImage(a, GfxVector2{30, 0}, 255, 0);
    EXPECT_EQ(Device()->CallsNamed("SetTexture").size(), 3u);
    EXPECT_EQ(Device()->Texture(0), renderer.GetImage(a)->lpTexture);
    // Applying a mode clears the cache.
    renderer.SetRenderMode(true);
    renderer.DrawImage(a, GfxVector2{0, 0}, 255, 0);
    // The same image is drawn as just before, yet its texture is set once more, because the mode
    // change made the renderer forget what it had bound.
    EXPECT_EQ(Device()->CallsNamed("SetTexture").size(), 4u);
    EXPECT_EQ(Draws().size(), 5u);
}

TEST_F(RendererTest, DrawsOfASplitSheetUseTheFrameTexture) {
    CRenderer& renderer = Start(1024, 768);
    // With a frame size given, the sheet is cut into 128-pixel frames spread over several
    // textures. Its second argument being false, LoadImage only registers the image here and
    // leaves the loading to the first draw.
    const int frame[2] = {128, 128};
    const int img = renderer.LoadImage(SolidImage("sheet.png", 1024, 256), false, false, frame);
    // Drawn before anything loaded it: the sheet is built on the way.
    Device()->ClearCalls();
    const Rect destination{0, 0, 128, 128};
    renderer.DrawImageEx(img, destination, Rect{128, 128, 256, 256}, 0xFFFFFFFFu, 0, 0);
    const auto v = OnlyDraw();
    ImgInfo* info = renderer.GetImage(img);
    // Asserted because the next line indexes the second texture. The frame at (128, 128) is the
    // first one in that texture, so u starts at 0, and its 128 pixels cover a quarter of the
    // texture each way.
    ASSERT_EQ(info->m_SplitTextures.size(), 2u);
    EXPECT_EQ(Device()->Texture(0), info->m_SplitTextures[1]);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);
    EXPECT_FLOAT_EQ(v[1].u, 0.25f);
    EXPECT_FLOAT_EQ(v[2].v, 0.25f);

    // After an unload the draw rebuilds the sheet.
    renderer.UnloadImage(img);
    Device()->ClearCalls();
    renderer.DrawImageEx(img, destination, Rect{0, 0, 128, 128}, 0xFFFFFFFFu, 0, 0);
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_NE(info->m_SplitTextures[0], nullptr);
    EXPECT_EQ(Device()->Texture(0), info->m_SplitTextures[0]);
    // The mirror flags reach the frame's record.
    info->bMirrorX = 1;
    Device()->ClearCalls();
    renderer.DrawImageEx(img, destination, Rect{0, 0, 128, 128}, 0xFFFFFFFFu, 0, 0);
    // Mirroring swaps the ends of the frame's own range, so the left edge gets 0.25 and not 1; a
    // swap over the whole texture would show a different frame. Using at() turns an empty result
    // into an exception instead of an invalid read.
    EXPECT_FLOAT_EQ(OnlyDraw().at(0).u, 0.25f);
}

TEST_F(RendererTest, SourceInNoSingleFrameDrawsNothing) {
    CRenderer& renderer = Start(1024, 768);
    const int frame[2] = {128, 128};
    const int img = renderer.LoadImage(SolidImage("sheet.png", 1024, 256), true, false, frame);
    Device()->ClearCalls();
    // The source covers two 128-pixel frames side by side, and no single frame contains it. The
    // draw is dropped quietly: an exception would fail this test, since nothing here catches one.
    renderer.DrawImageEx(img, Rect{0, 0, 256, 128}, Rect{0, 0, 256, 128}, 0xFFFFFFFFu, 0, 0);
    EXPECT_TRUE(Draws().empty());
}

TEST_F(RendererTest, BadImageIndexFailsEveryDraw) {
    CRenderer& renderer = Start(1024, 768);
    renderer.LoadImage(SolidImage("a.png", 8, 8), true);
    const Rect r{0, 0, 8, 8};
    // One image is loaded, so 0 is the only valid index; -1 and 1 are the nearest values on either
    // side of it.
    for (int bad : {-1, 1}) {
        const std::vector<std::function<void()>> draws = {
            [&] { renderer.DrawImageEx(bad, r, r, 0xFFFFFFFFu, 0, 0); },
            [&] { renderer.DrawImageRect(bad, &r, 0, 0, 8, 8, 255, 0); },
            [&] { renderer.DrawImage(bad, GfxVector2{0, 0}, 255, 0); },
            [&] { renderer.DrawImageSource(bad, GfxVector2{0, 0}, &r, 255, 0); },
            [&] { renderer.DrawImageStretch(bad, &r, 255, 0); },
        };
        for (const auto& draw : draws) {
            auto e = CatchException(draw);
            // A null result means that nothing was thrown. The assertion has to come first because
            // the next line dereferences the exception.
            ASSERT_NE(e, nullptr) << bad;
            // The text must match the failed condition as it is written in the renderer. Rewording
            // that check, even without changing its meaning, breaks this comparison.
            EXPECT_NE(ParametersOf(*e).find(u"img < (int)m_ImageList.size()"), std::u16string::npos);
        }
    }
}

TEST_F(RendererTest, SkippedFrameDrawsAndClipsNothing) {
    CRenderer& renderer = Init(1024, 768);
    const int img = renderer.LoadImage(SolidImage("a.png", 8, 8), true);
    // Init is used instead of Start because the lost-device answer must be queued before the frame
    // begins; BeginFrame then marks the frame as skipped.
    Device()->QueueCooperativeLevels({GFXERR_DEVICELOST});
    renderer.GetDevice()->BeginFrame();
    ASSERT_TRUE(renderer.GetDevice()->IsFrameSkipped());
    Device()->ClearCalls();
    renderer.DrawImage(img, GfxVector2{0, 0}, 255, 0);
    const Rect clip{0, 0, 10, 10};
    renderer.SetClipRect(&clip);
    renderer.SetRenderMode(true);
    GfxMatrix identity;
    GfxMatrixIdentity(&identity);
    renderer.SetWorldTransform(identity);
    EXPECT_TRUE(Device()->Calls().empty());
    // The refused switch must not be remembered as 3D. If it were, the same request in the next
    // drawable frame would be taken for a repeat and the states would never be sent.
    EXPECT_EQ(renderer.GetRenderMode(), CRenderer::kModeNotApplied);
}

TEST_F(RendererTest, ConversionsFollowThePictureArea) {
    struct Case {
        int width, height;
        std::uint32_t desktopWidth, desktopHeight;
        Rect virtualRect, deviceRect;
        float vx, vy, dx, dy;
    };
    // Rectangles are truncated to whole pixels, 100 to 78 and 200 to 156 in the 800 by 600 mode,
    // while points keep their fractions. The letterboxed case converts to the same numbers: these
    // helpers scale but do not add the picture's offset, which drawing applies itself.
    const Case cases[] = {
        {800, 600, 1024, 768, {100, 100, 200, 200}, {78, 78, 156, 156}, 512.0f, 384.0f, 400.0f, 300.0f},
        {1024, 768, 1024, 768, {100, 100, 200, 200}, {100, 100, 200, 200}, 512.0f, 384.0f, 512.0f, 384.0f},
        {1024, 768, 1280, 1024, {100, 100, 200, 200}, {100, 100, 200, 200}, 512.0f, 384.0f, 512.0f, 384.0f},
    };
    for (const Case& c : cases) {
        Config().desktop = GfxDisplayMode{c.desktopWidth, c.desktopHeight, 60, FMT_X8R8G8B8};
        Init(c.width, c.height);
        Rect r = c.virtualRect;
        VirtualToDeviceRect(r);
        EXPECT_EQ(r.left, c.deviceRect.left);
        EXPECT_EQ(r.top, c.deviceRect.top);
        EXPECT_EQ(r.right, c.deviceRect.right);
        EXPECT_EQ(r.bottom, c.deviceRect.bottom);
        float x = c.vx, y = c.vy;
        VirtualToDevicePoint(x, y);
        EXPECT_FLOAT_EQ(x, c.dx);
        EXPECT_FLOAT_EQ(y, c.dy);
        // Continues with the converted values, so it checks the round trip: 512 to 400 and back to
        // 512.
        DeviceToVirtualPoint(x, y);
        EXPECT_FLOAT_EQ(x, c.vx);
        EXPECT_FLOAT_EQ(y, c.vy);
        m_renderer->Shutdown();
        m_renderer.reset();
    }
}

TEST_F(RendererTest, InputConvertsClientPointsThroughTheDevice) {
    Init(800, 600);
    // The inverse of the drawing scale: 400 x 1024 / 800 = 512 and 300 x 768 / 600 = 384.
    Point p{400, 300};
    ClientToGamePoint(p);
    EXPECT_EQ(p.x, 512);
    EXPECT_EQ(p.y, 384);
}

TEST_F(RendererTest, ScaleByFrameTimeHoldsToADoubling) {
    CRenderer& renderer = Init(1024, 768);
    CDevice* device = renderer.GetDevice();
    struct Case {
        float x, factor, expected;
    };
    // The frame-time factor counts up to 2 and no further, so one long frame cannot more than
    // double a step: 3 at a factor of 7 gives 6, not 21. The limit works on the size of the value,
    // so -2 at a factor of 3 stops at -4, and zero stays zero.
    const Case cases[] = {
        {3.0f, 1.0f, 3.0f}, {3.0f, 1.5f, 4.5f}, {3.0f, 2.0f, 6.0f}, {3.0f, 7.0f, 6.0f},
        {-2.0f, 0.5f, -1.0f}, {-2.0f, 3.0f, -4.0f}, {0.0f, 1.7f, 0.0f}, {0.0f, 9.0f, 0.0f},
    };
    for (const Case& c : cases) {
        device->m_fFrameTime = c.factor;
        EXPECT_FLOAT_EQ(ScaleByFrameTime(c.x), c.expected) << c.x << " at " << c.factor;
    }
}

TEST_F(RendererTest, ViewOffsetIsZeroAtTheScreenCentre) {
    CRenderer& renderer = Init(800, 600);
    float point[2] = {10.0f, 20.0f};
    // Right after initialisation the view offset is zero, so neither the single point nor the
    // vertex array below may move.
    renderer.ApplyViewOffsetToPoint(point);
    EXPECT_FLOAT_EQ(point[0], 10.0f);
    EXPECT_FLOAT_EQ(point[1], 20.0f);
    QuadVertex v[2] = {{5, 6, 0, 1, 0, 0, 0, 0}, {7, 8, 0, 1, 0, 0, 0, 0}};
    // The stride and the count let the function step through any vertex layout. The second vertex
    // is the one checked, as it is reached only if the stride is applied.
    renderer.ApplyViewOffset(v, sizeof(QuadVertex), 2);
    EXPECT_FLOAT_EQ(v[1].x, 7.0f);
    EXPECT_FLOAT_EQ(v[1].y, 8.0f);
}

TEST_F(RendererTest, ShutdownReleasesEverything) {
    CRenderer& renderer = Init(1024, 768);
    renderer.LoadImage(SolidImage("a.png", 8, 8), true);
    renderer.Shutdown();
    // The renderer object still exists after Shutdown and must answer queries: no images, a screen
    // size of zero, and a device wrapper without its underlying device.
    EXPECT_EQ(renderer.GetImageCount(), 0);
    int size[2];
    renderer.GetScreenSize(size);
    EXPECT_EQ(size[0], 0);
    EXPECT_EQ(renderer.GetDevice()->GetD3DDevice(), nullptr);
    // Destroying the object is what the registry checks below depend on. Its getters throw when
    // nothing is registered instead of returning null.
    m_renderer.reset();
    // The registry no longer names the renderer or its camera.
    EXPECT_NE(CatchException([] { CSingleton::GetRenderer(); }), nullptr);
    EXPECT_NE(CatchException([] { CSingleton::GetCamera(); }), nullptr);
    EXPECT_NE(CatchException([] { CSingleton::GetDevice(); }), nullptr);
}

TEST(PathHelpersTest, DirectoryAndBaseName) {
    struct Case {
        const char16_t* path;
        const char16_t* directory;
        const char16_t* baseName;
    };
    // The last backslash separates directory and name, and the extension is cut at the last dot of
    // the name only. So "a.b.c" keeps "a.b", and the dot in "dir.v2" is not taken for an
    // extension. A path that ends in a backslash has an empty base name.
    const Case cases[] = {
        {u"a\\b\\c.exe", u"a\\b", u"c"},
        {u"name", u"", u"name"},
        {u"Template\\x.tpl", u"Template", u"x"},
        {u"a.b.c", u"", u"a.b"},
        {u"dir.v2\\file", u"dir.v2", u"file"},
        {u"\\root.txt", u"", u"root"},
        {u"trailing\\", u"trailing", u""},
    };
    for (const Case& c : cases) {
        char16_t out[kPathBufferSize];
        GetPathDirectory(out, c.path);
        EXPECT_EQ(std::u16string(out), c.directory) << platform::ToUtf8(c.path);
        GetFileBaseName(out, c.path);
        EXPECT_EQ(std::u16string(out), c.baseName) << platform::ToUtf8(c.path);
    }
    // A path longer than the buffer is cut, never overflowed.
    const std::u16string longPath = std::u16string(600, u'x') + u"\\" + std::u16string(600, u'y') + u".z";
    char16_t out[kPathBufferSize];
    GetPathDirectory(out, longPath);
    EXPECT_EQ(std::u16string(out).size(), kPathBufferSize - 1);
    GetFileBaseName(out, longPath);
    EXPECT_EQ(std::u16string(out), std::u16string(511, u'y'));
}

TEST(SafeReleaseTest, ReleasesAndClears) {
    GfxSurface* surface = GfxCreateMemorySurface(2, 2, FMT_A8R8G8B8, POOL_SCRATCH);
    ASSERT_NE(surface, nullptr);
    // The function takes the pointer's address so that it can clear the pointer as well as release
    // the surface. That makes the second call harmless: it finds null and releases nothing twice.
    SafeRelease(&surface);
    EXPECT_EQ(surface, nullptr);
    SafeRelease(&surface);  // null: nothing
    GfxSurface** none = nullptr;
    // Here the address itself is null, one level above the case before, and it must be accepted
    // too.
    SafeRelease(none);
}

}  // namespace
