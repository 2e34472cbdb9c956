// Untransformed drawing and vertex buffers on the OpenGL device: perspective
// projection through world, view and projection transforms, dynamic vertex
// buffers of the particle formats (0x142, 0x144), line and point lists,
// strips and fans, lighting by the ambient term, linear fog, the depth
// buffer, and the rules of streams and declarations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/platform/gfx/gl/DeviceTestFixture.h"

using namespace platform;
using namespace gfxdevicetest;

namespace {

// Draws small shapes with known coordinates and checks the pixels read back, so that a wrong
// matrix, state or vertex layout shows up as a wrong colour or pixel count. Every test begins with
// Make3D, which leaves a device with a projection, an open scene and a black target; the test then
// sets its states, draws from a vertex buffer or straight from memory, and calls Read. States,
// transforms and pixels carry over from one draw to the next within a test, so the order of calls
// matters. Buffers made by the Buffer helper belong to the test, which releases them.
constexpr float kPi = 3.14159265f;

/// Fills a new dynamic vertex buffer with the vertices.
template <class Vertex>
GfxVertexBuffer* Buffer(GfxDevice* device, const std::vector<Vertex>& vertices, std::uint32_t fvf) {
    GfxVertexBuffer* buffer = nullptr;
    // The length is in bytes and has no slack: three 28-byte vertices give 84. The bounds checks
    // in StreamsDeclarationsAndBounds rely on this exact size.
    const auto length = static_cast<std::uint32_t>(vertices.size() * sizeof(Vertex));
    // EXPECT is used here because ASSERT returns without a value and cannot stand in a function
    // that returns a pointer. The null check below therefore ends the helper by hand, and the
    // caller owns the buffer it gets.
    EXPECT_EQ(device->CreateVertexBuffer(length, USAGE_DYNAMIC | USAGE_WRITEONLY, fvf, POOL_DEFAULT, &buffer), GFX_OK);
    if (buffer == nullptr) return nullptr;
    void* data = nullptr;
    // Offset 0 with size 0 locks the whole buffer. The discard flag goes with the dynamic usage
    // given at creation and fits here, because every byte is then overwritten.
    EXPECT_EQ(buffer->Lock(0, 0, &data, LOCK_DISCARD), GFX_OK);
    std::memcpy(data, vertices.data(), length);
    EXPECT_EQ(buffer->Unlock(), GFX_OK);
    return buffer;
}

}  // namespace

// Adds a starting point for untransformed drawing to the shared device fixture. The tests use
// Make3D's return value only to check for null and reach the device through m_lpDevice afterwards.
class GfxDevice3DTest : public GfxDeviceTest {
protected:
    /// A device with the camera's projection for its size, lighting off, no
    /// culling, cleared to black.
    GfxDevice* Make3D(std::uint32_t width = 1024, std::uint32_t height = 768, bool depth = false) {
        // The depth argument decides two things that must agree: whether the device gets a depth
        // buffer, and whether the clear below includes it. By default there is none, so later
        // draws simply cover earlier ones.
        GfxPresentParameters p = Parameters(width, height);
        p.enableAutoDepthStencil = depth;
        GfxDevice* d = Make(p);
        if (d == nullptr) return nullptr;
        // The aspect ratio comes from the same width and height as the back buffer, so one unit
        // covers as many pixels across as down. At 1024 by 768 and a distance of 5 units, one unit
        // is about 185 pixels both ways.
        const GfxMatrix projection =
            PerspectiveRH(kPi / 4, static_cast<float>(width) / static_cast<float>(height), 0.1f, 80.0f);
        d->SetTransform(TS_PROJECTION, &projection);
        // With lighting off the vertex colours reach the target unchanged, and without culling a
        // test may list its corners in either winding.
        d->SetRenderState(RS_LIGHTING, 0);
        d->SetRenderState(RS_CULLMODE, CULL_NONE);
        d->SetFVF(kFvfL);
        // Depth is cleared to 1.0, the far end of the range, so the first thing drawn in front of
        // the camera passes the depth test.
        d->Clear(0, nullptr, CLEAR_TARGET | (depth ? CLEAR_ZBUFFER : 0), 0xFF000000u, 1.0f, 0);
        d->BeginScene();
        return d;
    }
};

// Draws the same triangle in front of and behind the camera, each from its own buffer. The one
// behind is drawn last and there is no depth buffer, so only clipping can keep its green off the
// screen.
TEST_F(GfxDevice3DTest, TriangleInFrontOfTheCameraAppearsFromAVertexBuffer) {
    ASSERT_NE(Make3D(), nullptr);
    // A triangle around the view axis, 5 units in front (the camera looks down -z).
    const std::vector<LVertex> front = {{-1.0f, -1.0f, -5.0f, 0xFFFF0000u, 0, 0},
                                        {1.0f, -1.0f, -5.0f, 0xFFFF0000u, 0, 0},
                                        {0.0f, 1.0f, -5.0f, 0xFFFF0000u, 0, 0}};
    const std::vector<LVertex> behind = {{-1.0f, -1.0f, 5.0f, 0xFF00FF00u, 0, 0},
                                         {1.0f, -1.0f, 5.0f, 0xFF00FF00u, 0, 0},
                                         {0.0f, 1.0f, 5.0f, 0xFF00FF00u, 0, 0}};
    GfxVertexBuffer* a = Buffer(m_lpDevice, front, kFvfL);
    GfxVertexBuffer* b = Buffer(m_lpDevice, behind, kFvfL);
    // The stride must be that of the format Make3D selected. Both buffers are bound to stream 0 in
    // turn, so the second draw also shows that a changed stream takes effect.
    ASSERT_EQ(m_lpDevice->SetStreamSource(0, a, 0, sizeof(LVertex)), GFX_OK);
    ASSERT_EQ(m_lpDevice->DrawPrimitive(PT_TRIANGLELIST, 0, 1), GFX_OK);
    ASSERT_EQ(m_lpDevice->SetStreamSource(0, b, 0, sizeof(LVertex)), GFX_OK);
    ASSERT_EQ(m_lpDevice->DrawPrimitive(PT_TRIANGLELIST, 0, 1), GFX_OK);
    const bvtest::Pixels pixels = Read();
    EXPECT_EQ(Rgb(pixels.At(512, 384)), 0xFF0000u);
    EXPECT_EQ(Count(pixels, 0x00FF00), 0);
    // The apex (y up in the world) is above the base on the screen.
    EXPECT_EQ(Rgb(pixels.At(512, 300)), 0xFF0000u);
    EXPECT_EQ(Rgb(pixels.At(512, 600)), 0u);
    EXPECT_EQ(Rgb(pixels.At(0, 0)), 0u);
    // Its base at y = -1, 5 units away, lies where the projection puts it.
    const float ys = 1.0f / std::tan(kPi / 8);
    // The scale is 1 / tan(22.5 degrees) = 2.414. At distance 5 the base lies 2.414 / 5 * 384 =
    // 185.4 pixels below the centre row, which rounds to row 569. The checks stand two rows to
    // either side, so rounding of the edge does not matter.
    const int baseRow = static_cast<int>(std::lround(384.0f + ys * (1.0f / 5.0f) * 384.0f));
    EXPECT_EQ(Rgb(pixels.At(512, baseRow - 2)), 0xFF0000u);
    EXPECT_EQ(Rgb(pixels.At(512, baseRow + 2)), 0u);
    // The stream is unset before the buffers are released, so the device is not left with a
    // released buffer as its source.
    m_lpDevice->SetStreamSource(0, nullptr, 0, 0);
    a->Release();
    b->Release();
}

// Checks the two transforms one after the other: first world alone, then world and view together,
// whose sideways shifts cancel.
TEST_F(GfxDevice3DTest, WorldAndViewTransformsMoveTheGeometry) {
    ASSERT_NE(Make3D(), nullptr);
    const std::vector<LVertex> tri = {{-0.2f, -0.2f, 0.0f, 0xFFFFFFFFu, 0, 0},
                                      {0.2f, -0.2f, 0.0f, 0xFFFFFFFFu, 0, 0},
                                      {0.0f, 0.2f, 0.0f, 0xFFFFFFFFu, 0, 0}};
    // World moves it 5 units away and 1 to the right; view moves everything 1 to the left again.
    GfxMatrix world = IdentityMatrix();
    // Translation sits in the fourth row of the matrix, as the convention with row vectors wants
    // it. Written into the fourth column, these values would disturb w instead of moving the
    // triangle.
    world.m[3][0] = 1.0f;
    world.m[3][2] = -5.0f;
    GfxMatrix view = IdentityMatrix();
    view.m[3][0] = -1.0f;
    m_lpDevice->SetTransform(TS_WORLD, &world);
    ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLELIST, 1, tri.data(), sizeof(LVertex)), GFX_OK);
    bvtest::Pixels pixels = Read();
    // One unit to the right at distance 5 puts the triangle's middle near column 697, and it
    // reaches only about 37 pixels to either side, so the centre pixel stays black. The count
    // below shows that it was drawn at all.
    EXPECT_EQ(Rgb(pixels.At(512, 384)), 0u);
    EXPECT_GT(Count(pixels, 0xFFFFFF), 0);
    m_lpDevice->SetTransform(TS_VIEW, &view);
    // Removes the triangle of the first draw, so the second read shows only the moved one. The
    // world matrix is still set and is not given again.
    m_lpDevice->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLELIST, 1, tri.data(), sizeof(LVertex)), GFX_OK);
    pixels = Read();
    EXPECT_EQ(Rgb(pixels.At(512, 384)), 0xFFFFFFu);
}

TEST_F(GfxDevice3DTest, ViewportPlacesUntransformedGeometry) {
    ASSERT_NE(Make3D(), nullptr);
    // A quad covering all of clip space fills exactly the viewport.
    GfxMatrix identity = IdentityMatrix();
    // Replaces the camera's projection, so the vertex positions are clip coordinates already, with
    // w = 1. World and view are left as the device starts with them, and the test needs them to be
    // identity.
    m_lpDevice->SetTransform(TS_PROJECTION, &identity);
    const GfxViewport viewport{100, 50, 64, 32, 0.0f, 1.0f};
    m_lpDevice->SetViewport(&viewport);
    const std::vector<LVertex> quad = {{-1, 1, 0.5f, 0xFFFFFFFFu, 0, 0}, {1, 1, 0.5f, 0xFFFFFFFFu, 0, 0},
                                       {-1, -1, 0.5f, 0xFFFFFFFFu, 0, 0}, {1, -1, 0.5f, 0xFFFFFFFFu, 0, 0}};
    ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad.data(), sizeof(LVertex)), GFX_OK);
    const bvtest::Pixels pixels = Read();
    // An exact count of 2048 over the whole back buffer rules out both a missing edge and a spill
    // past the viewport. The two corners checked next are its first and last pixels: 100 + 64 - 1
    // = 163 and 50 + 32 - 1 = 81.
    EXPECT_EQ(Count(pixels, 0xFFFFFF), 64 * 32);
    EXPECT_EQ(Rgb(pixels.At(100, 50)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(pixels.At(163, 81)), 0xFFFFFFu);
}

TEST_F(GfxDevice3DTest, PreTransformedParticleQuadsFromADynamicBuffer) {
    ASSERT_NE(Make3D(), nullptr);
    // FVF 0x144 as the 2D particle renderer draws: two quads, one draw call.
    std::vector<TLVertexNoSpecular> vertices;
    // Pixel centres lie on whole coordinates, so the half-pixel shift puts the edges between
    // pixels: x = 10 runs from 9.5 to 19.5 and covers columns 10 to 19. The corners a and b are
    // shared by both triangles and form the diagonal.
    const auto quad = [&](float x, float y, std::uint32_t colour) {
        const TLVertexNoSpecular a{x - 0.5f, y + 9.5f, 0, 1, colour, 0, 1};
        const TLVertexNoSpecular b{x + 9.5f, y - 0.5f, 0, 1, colour, 1, 0};
        const TLVertexNoSpecular c{x - 0.5f, y - 0.5f, 0, 1, colour, 0, 0};
        const TLVertexNoSpecular d{x + 9.5f, y + 9.5f, 0, 1, colour, 1, 1};
        vertices.insert(vertices.end(), {a, b, c, a, d, b});
    };
    quad(10, 10, 0xFFFF0000u);
    quad(30, 10, 0xFF0000FFu);
    GfxVertexBuffer* buffer = Buffer(m_lpDevice, vertices, kFvfTLNoSpecular);
    // The format has to follow the vertices, because Make3D left the untransformed one selected.
    // The four triangles are the twelve vertices of both quads.
    m_lpDevice->SetFVF(kFvfTLNoSpecular);
    m_lpDevice->SetStreamSource(0, buffer, 0, sizeof(TLVertexNoSpecular));
    ASSERT_EQ(m_lpDevice->DrawPrimitive(PT_TRIANGLELIST, 0, 4), GFX_OK);
    const bvtest::Pixels pixels = Read();
    // Ten by ten pixels for each quad. A gap along the diagonal, or an edge falling on the wrong
    // side of a pixel centre, would change the count.
    EXPECT_EQ(Count(pixels, 0xFF0000), 100);
    EXPECT_EQ(Count(pixels, 0x0000FF), 100);
    m_lpDevice->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();
}

TEST_F(GfxDevice3DTest, LineListsDrawThinLines) {
    ASSERT_NE(Make3D(), nullptr);
    // Pre-transformed: a horizontal line covers its start pixel up to, not including, its end.
    m_lpDevice->SetFVF(kFvfTLNoSpecular);
    const TLVertexNoSpecular line[] = {{10, 20, 0, 1, 0xFFFFFFFFu, 0, 0}, {30, 20, 0, 1, 0xFFFFFFFFu, 0, 0},
                                       {50, 40, 0, 1, 0xFFFF0000u, 0, 0}, {50, 60, 0, 1, 0xFFFF0000u, 0, 0}};
    ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_LINELIST, 2, line, sizeof(TLVertexNoSpecular)), GFX_OK);
    bvtest::Pixels pixels = Read();
    // From 10 up to but not including 30 is 20 pixels. The vertical line from 40 to 60 gives 20 in
    // the same way, which shows that the rule holds along both axes.
    EXPECT_EQ(Count(pixels, 0xFFFFFF), 20);
    EXPECT_EQ(Rgb(pixels.At(10, 20)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(pixels.At(29, 20)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(pixels.At(30, 20)), 0u);
    EXPECT_EQ(Rgb(pixels.At(20, 19)), 0u);
    EXPECT_EQ(Rgb(pixels.At(20, 21)), 0u);
    EXPECT_EQ(Count(pixels, 0xFF0000), 20);

    // Untransformed, from a buffer: a streak in front of the camera.
    m_lpDevice->SetFVF(kFvfL);
    const std::vector<LVertex> streak = {{-1.0f, 0.0f, -5.0f, 0xFF00FF00u, 0, 0}, {1.0f, 0.0f, -5.0f, 0xFF00FF00u, 0, 1}};
    GfxVertexBuffer* buffer = Buffer(m_lpDevice, streak, kFvfL);
    // The lines above came from memory, and such a draw unsets stream 0, so the buffer has to be
    // bound after it.
    m_lpDevice->SetStreamSource(0, buffer, 0, sizeof(LVertex));
    ASSERT_EQ(m_lpDevice->DrawPrimitive(PT_LINELIST, 0, 1), GFX_OK);
    pixels = Read();
    // The streak spans two units at distance 5, about 371 pixels, so 100 is a loose lower bound.
    // Green is new in this test, so the pixels of the earlier lines need no clearing.
    EXPECT_GT(Count(pixels, 0x00FF00), 100);
    int rows = 0;
    // Counts the green pixels in one column around the centre row. Exactly one means that the
    // perspective line is one pixel thick; the range leaves room for the row it rounds to.
    for (int y = 370; y < 400; ++y) rows += Rgb(pixels.At(512, y)) == 0x00FF00u ? 1 : 0;
    EXPECT_EQ(rows, 1);
    m_lpDevice->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();
}

TEST_F(GfxDevice3DTest, PointsStripsAndFans) {
    ASSERT_NE(Make3D(), nullptr);
    m_lpDevice->SetFVF(kFvfTLNoSpecular);
    // Points are placed on whole coordinates, without the half-pixel shift, because they have to
    // hit a pixel centre and not an edge.
    const TLVertexNoSpecular points[] = {{5, 5, 0, 1, 0xFFFFFFFFu, 0, 0}, {7, 9, 0, 1, 0xFFFFFFFFu, 0, 0}};
    ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_POINTLIST, 2, points, sizeof(TLVertexNoSpecular)), GFX_OK);
    bvtest::Pixels pixels = Read();
    EXPECT_EQ(Count(pixels, 0xFFFFFF), 2);
    EXPECT_EQ(Rgb(pixels.At(5, 5)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(pixels.At(7, 9)), 0xFFFFFFu);

    // Moves a corner half a pixel up and left, so whole numbers name the edges of pixels: 100 to
    // 110 covers 100 to 109.
    const auto v = [](float x, float y, std::uint32_t c) { return TLVertexNoSpecular{x - 0.5f, y - 0.5f, 0, 1, c, 0, 0}; };
    const TLVertexNoSpecular strip[] = {v(100, 100, 0xFFFF0000u), v(110, 100, 0xFFFF0000u), v(100, 110, 0xFFFF0000u),
                                        v(110, 110, 0xFFFF0000u)};
    // A fan takes its corners in order around the outline, a strip in a zigzag. In the strip's
    // order the fan's two triangles would overlap and leave part of the square empty.
    const TLVertexNoSpecular fan[] = {v(200, 100, 0xFF0000FFu), v(210, 100, 0xFF0000FFu), v(210, 110, 0xFF0000FFu),
                                      v(200, 110, 0xFF0000FFu)};
    const TLVertexNoSpecular lineStrip[] = {v(300, 100, 0xFF00FF00u), v(310, 100, 0xFF00FF00u),
                                            v(310, 110, 0xFF00FF00u)};
    ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, strip, sizeof(TLVertexNoSpecular)), GFX_OK);
    ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLEFAN, 2, fan, sizeof(TLVertexNoSpecular)), GFX_OK);
    ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_LINESTRIP, 2, lineStrip, sizeof(TLVertexNoSpecular)), GFX_OK);
    pixels = Read();
    EXPECT_EQ(Count(pixels, 0xFF0000), 100);
    EXPECT_EQ(Count(pixels, 0x0000FF), 100);
    // Two segments of 10 pixels each. Both leave out their end pixel, so the shared corner is
    // drawn once, by the second segment.
    EXPECT_EQ(Count(pixels, 0x00FF00), 20);
}

// Draws one triangle three times over itself while changing where the ambient colour comes from.
// No light is set up, so the material's white diffuse must add nothing. With no depth buffer each
// draw replaces the last, and no clear is needed.
TEST_F(GfxDevice3DTest, LightingUsesTheAmbientTermAndNeverLightsPreTransformedVertices) {
    ASSERT_NE(Make3D(), nullptr);
    GfxMaterial material{};
    material.ambient = GfxColorValue{1.0f, 0.0f, 0.5f, 1.0f};
    material.emissive = GfxColorValue{0.0f, 0.25f, 0.0f, 1.0f};
    material.diffuse = GfxColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    m_lpDevice->SetMaterial(&material);
    m_lpDevice->SetRenderState(RS_LIGHTING, 1);
    m_lpDevice->SetRenderState(RS_AMBIENT, 0xFF808080u);
    const std::vector<LVertex> tri = {{-1.0f, -1.0f, -5.0f, 0xFF00FF00u, 0, 0},
                                      {1.0f, -1.0f, -5.0f, 0xFF00FF00u, 0, 0},
                                      {0.0f, 1.0f, -5.0f, 0xFF00FF00u, 0, 0}};
    ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLELIST, 1, tri.data(), sizeof(LVertex)), GFX_OK);
    // Lit: ambient x material ambient + emissive = (0.5, 0.25, 0.25); the vertex colour is not used.
    std::uint32_t lit = Read().At(512, 384);
    // In bytes: red 0x80 * 1 = 0x80, green 0 + 0x40 from the emissive term, blue 0x80 / 2 = 0x40.
    // The tolerance of 1 allows for rounding, as 0x80 is slightly more than a half.
    EXPECT_TRUE(bvtest::ColorsNear(Rgb(lit), 0x804040u, 1)) << std::hex << lit;

    // With the ambient taken from the vertex colour (green): (0, 0.5 + 0.25, 0).
    m_lpDevice->SetRenderState(RS_AMBIENTMATERIALSOURCE, MCS_COLOR1);
    ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLELIST, 1, tri.data(), sizeof(LVertex)), GFX_OK);
    lit = Read().At(512, 384);
    EXPECT_TRUE(bvtest::ColorsNear(Rgb(lit), 0x00C000u, 1)) << std::hex << lit;

    // Without vertex colours the material's own colours count.
    m_lpDevice->SetRenderState(RS_COLORVERTEX, 0);
    ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLELIST, 1, tri.data(), sizeof(LVertex)), GFX_OK);
    lit = Read().At(512, 384);
    EXPECT_TRUE(bvtest::ColorsNear(Rgb(lit), 0x804040u, 1)) << std::hex << lit;

    // Pre-transformed vertices keep their colour with lighting on.
    m_lpDevice->SetFVF(kFvfTL);
    DrawTriangles(PixelQuad(0, 0, 4, 4, 0xFF123456u));
    EXPECT_EQ(Rgb(Read().At(1, 1)), 0x123456u);
}

TEST_F(GfxDevice3DTest, LinearFogBlendsTowardsTheFogColourWithDistance) {
    ASSERT_NE(Make3D(), nullptr);
    m_lpDevice->SetRenderState(RS_FOGENABLE, 1);
    m_lpDevice->SetRenderState(RS_FOGTABLEMODE, FOG_LINEAR);
    // Render states hold 32-bit integers, so the distances are passed as the bit patterns of
    // floats. A plain conversion to 4 and 8 would be read back as numbers close to zero.
    m_lpDevice->SetRenderState(RS_FOGSTART, GfxFloatBits(4.0f));
    m_lpDevice->SetRenderState(RS_FOGEND, GfxFloatBits(8.0f));
    m_lpDevice->SetRenderState(RS_FOGCOLOR, 0xFF0000FFu);
    // Clears, draws a red quad at the given depth and returns the centre pixel. On the view axis
    // the distance along it and the straight distance to the eye are practically equal, so the
    // result does not depend on which one the fog uses.
    const auto quadAt = [&](float z) {
        const std::vector<LVertex> quad = {{-0.5f, 0.5f, z, 0xFFFF0000u, 0, 0}, {0.5f, 0.5f, z, 0xFFFF0000u, 0, 0},
                                           {-0.5f, -0.5f, z, 0xFFFF0000u, 0, 0}, {0.5f, -0.5f, z, 0xFFFF0000u, 0, 0}};
        m_lpDevice->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        EXPECT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad.data(), sizeof(LVertex)), GFX_OK);
        return Read().At(512, 384);
    };
    EXPECT_TRUE(bvtest::ColorsNear(Rgb(quadAt(-3.0f)), 0xFF0000u, 1));  // before the start: no fog
    // The part of the own colour is (8 - d) / (8 - 4). It is 0.5 at 6, an even mix of red and
    // blue; at 3 it is 1.25, clamped to 1, and at 10 it is -0.5, clamped to 0.
    const std::uint32_t half = quadAt(-6.0f);                           // half way
    EXPECT_TRUE(bvtest::ColorsNear(Rgb(half), 0x800080u, 2)) << std::hex << half;
    EXPECT_TRUE(bvtest::ColorsNear(Rgb(quadAt(-10.0f)), 0x0000FFu, 1));  // beyond the end: all fog
    m_lpDevice->SetRenderState(RS_FOGENABLE, 0);
    // The same quad as the one drawn just before, now red, so the blue came from the fog alone.
    EXPECT_TRUE(bvtest::ColorsNear(Rgb(quadAt(-10.0f)), 0xFF0000u, 1));
}

TEST_F(GfxDevice3DTest, DepthBufferTestsAndWritesWhenEnabled) {
    ASSERT_NE(Make3D(1024, 768, true), nullptr);
    std::uint32_t z = 0;
    m_lpDevice->GetRenderState(RS_ZENABLE, &z);
    EXPECT_EQ(z, 1u);  // on by default with a depth buffer
    // Does not clear between draws, unlike the helper in the fog test: each result depends on the
    // depth left by the quads before it, so the calls below cannot be reordered.
    const auto quadAt = [&](float depth, std::uint32_t colour) {
        const std::vector<LVertex> quad = {{-0.5f, 0.5f, depth, colour, 0, 0}, {0.5f, 0.5f, depth, colour, 0, 0},
                                           {-0.5f, -0.5f, depth, colour, 0, 0}, {0.5f, -0.5f, depth, colour, 0, 0}};
        EXPECT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad.data(), sizeof(LVertex)), GFX_OK);
        return Rgb(Read().At(512, 384));
    };
    EXPECT_EQ(quadAt(-4.0f, 0xFFFF0000u), 0xFF0000u);
    EXPECT_EQ(quadAt(-6.0f, 0xFF00FF00u), 0xFF0000u);  // behind: hidden
    EXPECT_EQ(quadAt(-3.0f, 0xFF0000FFu), 0x0000FFu);  // in front
    m_lpDevice->SetRenderState(RS_ZWRITEENABLE, 0);
    EXPECT_EQ(quadAt(-2.0f, 0xFFFFFFFFu), 0xFFFFFFu);
    // At 2.5 this quad lies behind the white one at 2 but in front of the blue one at 3, the last
    // to write its depth. It can show only if the white quad wrote none.
    EXPECT_EQ(quadAt(-2.5f, 0xFFFF00FFu), 0xFF00FFu);  // the white one left no depth
    m_lpDevice->SetRenderState(RS_ZENABLE, 0);
    // The farthest quad of all covers everything once the test is off.
    EXPECT_EQ(quadAt(-9.0f, 0xFF00FF00u), 0x00FF00u);
}

TEST_F(GfxDevice3DTest, ZEnableWithoutADepthBufferTestsNothing) {
    // The particle states turn depth on, but the engine's device has no depth buffer.
    ASSERT_NE(Make3D(), nullptr);
    m_lpDevice->SetRenderState(RS_ZENABLE, 1);
    // The triangle fills the upper left half of a square and its long edge runs through the screen
    // centre. That is why the pixel read below is (500, 370), a little up and left, inside both
    // the near and the far triangle.
    const std::vector<LVertex> near = {{-0.5f, 0.5f, -3.0f, 0xFFFF0000u, 0, 0}, {0.5f, 0.5f, -3.0f, 0xFFFF0000u, 0, 0},
                                       {-0.5f, -0.5f, -3.0f, 0xFFFF0000u, 0, 0}};
    std::vector<LVertex> far = near;
    for (LVertex& v : far) {
        v.z = -6.0f;
        v.diffuse = 0xFF00FF00u;
    }
    m_lpDevice->DrawPrimitiveUP(PT_TRIANGLELIST, 1, near.data(), sizeof(LVertex));
    m_lpDevice->DrawPrimitiveUP(PT_TRIANGLELIST, 1, far.data(), sizeof(LVertex));
    // The far triangle is drawn second, so it is visible only if no depth test took place.
    EXPECT_EQ(Rgb(Read().At(500, 370)), 0x00FF00u);
}

TEST_F(GfxDevice3DTest, StreamsDeclarationsAndBounds) {
    ASSERT_NE(Make3D(), nullptr);
    m_lpDevice->SetFVF(kFvfTLNoSpecular);
    const std::vector<TLVertexNoSpecular> tri = {{0, 0, 0, 1, 0xFFFFFFFFu, 0, 0}, {10, 0, 0, 1, 0xFFFFFFFFu, 0, 0},
                                                 {0, 10, 0, 1, 0xFFFFFFFFu, 0, 0}};
    GfxVertexBuffer* buffer = Buffer(m_lpDevice, tri, kFvfTLNoSpecular);
    // No stream yet.
    EXPECT_EQ(m_lpDevice->DrawPrimitive(PT_TRIANGLELIST, 0, 1), GFXERR_INVALIDCALL);
    m_lpDevice->SetStreamSource(0, buffer, 0, sizeof(TLVertexNoSpecular));
    EXPECT_EQ(m_lpDevice->DrawPrimitive(PT_TRIANGLELIST, 0, 1), GFX_OK);
    // Beyond the buffer's end.
    EXPECT_EQ(m_lpDevice->DrawPrimitive(PT_TRIANGLELIST, 1, 1), GFXERR_INVALIDCALL);
    EXPECT_EQ(m_lpDevice->DrawPrimitive(PT_TRIANGLELIST, 0, 2), GFXERR_INVALIDCALL);
    EXPECT_EQ(m_lpDevice->DrawPrimitive(static_cast<GfxPrimitiveType>(9), 0, 1), GFXERR_INVALIDCALL);
    EXPECT_EQ(m_lpDevice->SetStreamSource(1, buffer, 0, 28), GFXERR_INVALIDCALL);
    // Drawing from memory unsets stream 0.
    EXPECT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLELIST, 1, tri.data(), sizeof(TLVertexNoSpecular)), GFX_OK);
    // The same call succeeded earlier. It fails now because the draw from memory in between took
    // the stream away.
    EXPECT_EQ(m_lpDevice->DrawPrimitive(PT_TRIANGLELIST, 0, 1), GFXERR_INVALIDCALL);
    // A stride shorter than the format, a format without a position, no vertices.
    EXPECT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLELIST, 1, tri.data(), 16), GFXERR_INVALIDCALL);
    EXPECT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLELIST, 1, nullptr, 28), GFXERR_INVALIDCALL);
    m_lpDevice->SetFVF(FVF_DIFFUSE);
    EXPECT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLELIST, 1, tri.data(), 28), GFXERR_INVALIDCALL);
    // Buffer creation and locking rules.
    GfxVertexBuffer* other = nullptr;
    EXPECT_EQ(m_lpDevice->CreateVertexBuffer(0, USAGE_DYNAMIC, 0, POOL_DEFAULT, &other), GFXERR_INVALIDCALL);
    // Ten bytes do not hold even one vertex of the format.
    EXPECT_EQ(m_lpDevice->CreateVertexBuffer(10, USAGE_DYNAMIC, kFvfL, POOL_DEFAULT, &other), GFXERR_INVALIDCALL);
    void* data = nullptr;
    // Bytes 80 to 88 run past the end at 84, while the next lock takes exactly the second vertex.
    EXPECT_EQ(buffer->Lock(80, 8, &data, 0), GFXERR_INVALIDCALL);
    EXPECT_EQ(buffer->Lock(28, 28, &data, 0), GFX_OK);
    EXPECT_EQ(buffer->Unlock(), GFX_OK);
    // Each unlock needs a lock of its own, so the second in a row is refused.
    EXPECT_EQ(buffer->Unlock(), GFXERR_INVALIDCALL);
    buffer->Release();

    // A declaration of a pre-transformed position and a texture pair draws like an FVF.
    const GfxVertexElement elements[] = {{0, 0, DECLTYPE_FLOAT4, 0, DECLUSAGE_POSITIONT, 0},
                                         {0, 16, DECLTYPE_FLOAT2, 0, DECLUSAGE_TEXCOORD, 0},
                                         {0, 24, DECLTYPE_FLOAT2, 0, DECLUSAGE_TEXCOORD, 1},
                                         GFX_DECL_END};
    GfxVertexDeclaration* declaration = nullptr;
    ASSERT_EQ(m_lpDevice->CreateVertexDeclaration(elements, &declaration), GFX_OK);
    ASSERT_EQ(m_lpDevice->SetVertexDeclaration(declaration), GFX_OK);
    struct Declared {
        float x, y, z, rhw, u0, v0, u1, v1;
    };
    // Eight floats make 32 bytes, matching the offsets 0, 16 and 24 of the declaration. The
    // corners at half pixels cover 10 by 10 pixels.
    const Declared quad[] = {{199.5f, 99.5f, 0, 1, 0, 0, 0, 0}, {209.5f, 99.5f, 0, 1, 1, 0, 0, 0},
                             {199.5f, 109.5f, 0, 1, 0, 1, 0, 0}, {209.5f, 109.5f, 0, 1, 1, 1, 0, 0}};
    // The white triangles drawn earlier would be counted along with the quad.
    m_lpDevice->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, sizeof(Declared)), GFX_OK);
    EXPECT_EQ(Count(Read(), 0xFFFFFF), 100);  // no colour: white
    m_lpDevice->SetFVF(kFvfTL);  // the FVF replaces the declaration
    declaration->Release();
}
