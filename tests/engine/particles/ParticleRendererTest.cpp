// The three particle renderers against the recording device: their vertex
// buffers, the vertices of every particle, the states around the one draw,
// the 2D renderer's placement in scaled and letterboxed pictures, and the
// draws they skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/ImgInfo.h"
#include "engine/particles/LineRender3D.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/PointRender2D.h"
#include "engine/particles/PointRender3D.h"
#include "tests/engine/particles/ParticleTestFixture.h"

using namespace ptest;
using namespace platform;

namespace {

// Unlike the manager's fixture, this one leaves Init to each test, because the picture and desktop
// sizes vary. Init must run before System, which needs the manager.
class ParticleRendererTest : public RecordingParticleTest {
protected:
    /// A system of the named template with `count` particles emitted.
    ParticleSystem* System(const std::string& name, const std::string& entries, int count) {
        // The system is not auto-removed and stays the manager's property. Use a new name for each
        // different template text within one test, since templates are cached by name.
        TexturedTemplate(name, entries);
        ParticleSystem* s = Manager().CreateSystem(FromUtf8(name), false);
        s->Emit(count);
        return s;
    }

    /// The index of the first call of that name at or after from (calls.size() when none).
    static std::size_t Find(const std::vector<GfxCall>& calls, const std::string& name, std::size_t from = 0) {
        for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].name == name) return i;
        // The size serves as "not found", so callers must compare the result with calls.size()
        // before they index with it.
        return calls.size();
    }

    /// The vertex format in force at a call: the last SetFVF before it.
    static double FvfAt(const std::vector<GfxCall>& calls, std::size_t at) {
        // Stays -1 when no format was set before the call, a value that no real format can equal.
        double fvf = -1;
        for (std::size_t i = 0; i < at && i < calls.size(); ++i)
            if (calls[i].name == "SetFVF") fvf = calls[i].args[0];
        return fvf;
    }

    /// The image record of the particles' texture.
    ImgInfo* ImageOf(const ParticleSystem& s) { return m_renderer->GetImage(s.GetTexture()); }
};

// Works for any vertex type with these members. Colours must match exactly and the floats up to
// rounding; the rhw of the 2D vertex is not covered and needs its own check.
template <class Vertex>
void ExpectVertex(const Vertex& v, float x, float y, float z, std::uint32_t c, float u, float tv) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
    EXPECT_EQ(v.diffuse, c);
    EXPECT_FLOAT_EQ(v.u, u);
    EXPECT_FLOAT_EQ(v.v, tv);
}

TEST_F(ParticleRendererTest, PointRender3DDrawsAViewerFacingSquarePerParticle) {
    Init();
    Image("wide.png", 24, 12);  // a texture larger than the image: only part of it is drawn
    // The capacity of 5 differs from the two particles emitted, so the buffer size and the draw
    // size cannot be confused.
    Template("p3d", "DATA Texture wide.png DATA Size 5 DATA SrcBlend 2 DATA DestBlend 9 ADD PointRender3D Renderer\n");
    ParticleSystem* s = Manager().CreateSystem(u"p3d", false);
    s->Emit(2);
    Particle* p = s->GetParticles();
    p[0].vPos = {1.0f, 2.0f, 3.0f};
    // fSize is half the side of the square: around x = 1 it reaches from 0.5 to 1.5.
    p[0].fSize = 0.5f;
    p[0].nColor = 0x11AABBCCu;
    // nAlpha replaces the top byte of nColor, so 0x11AABBCC with alpha 0x80 is drawn as
    // 0x80AABBCC. The second particle keeps its emitted colour and comes out opaque white.
    p[0].nAlpha = 0x80;
    p[1].vPos = {-1.0f, 0.0f, -5.0f};
    p[1].fSize = 2.0f;

    Device()->ClearCalls();
    Manager().Render(0);
    const std::vector<GfxCall> calls = Device()->Calls();

    const std::size_t create = Find(calls, "CreateVertexBuffer");
    ASSERT_LT(create, calls.size());
    // Sized for the capacity, not for the live particles: 5 * 6 * 24 = 720 bytes.
    EXPECT_EQ(calls[create].args, (std::vector<double>{5 * 6 * 24, USAGE_DYNAMIC, 0x142, POOL_DEFAULT}));

    const std::size_t draw = Find(calls, "DrawPrimitive");
    ASSERT_LT(draw, calls.size());
    // The arguments are the primitive type, the first vertex and the number of primitives: two
    // particles of two triangles each make 4.
    EXPECT_EQ(calls[draw].args, (std::vector<double>{PT_TRIANGLELIST, 0, 4}));
    EXPECT_EQ(FvfAt(calls, draw), 0x142);
    EXPECT_EQ(Device()->RenderState(RS_SRCBLEND), 2u);
    EXPECT_EQ(Device()->RenderState(RS_DESTBLEND), 9u);
    EXPECT_EQ(Device()->Texture(0), ImageOf(*s)->lpTexture);
    EXPECT_EQ(Device()->StreamStride(), 24u);

    const ImgInfo* image = ImageOf(*s);
    // The texture coordinates end where the image ends and not at 1. A 24 pixel image in a texture
    // 32 wide, for example, would end at 0.75; going on to 1 would draw the unused margin.
    const float umax = static_cast<float>(image->nWidth) / static_cast<float>(image->nTexWidth);
    const float vmax = static_cast<float>(image->nHeight) / static_cast<float>(image->nTexHeight);
    const auto v = VerticesOf<PointRender3D::Vertex>(calls[draw]);
    ASSERT_EQ(v.size(), 12u);
    const std::uint32_t c = 0x80AABBCCu;
    ExpectVertex(v[0], 0.5f, 1.5f, 3.0f, c, 0.0f, vmax);   // P - R - U
    ExpectVertex(v[1], 1.5f, 2.5f, 3.0f, c, umax, 0.0f);   // P + R + U
    ExpectVertex(v[2], 0.5f, 2.5f, 3.0f, c, 0.0f, 0.0f);   // P - R + U
    ExpectVertex(v[3], 0.5f, 1.5f, 3.0f, c, 0.0f, vmax);   // P - R - U
    ExpectVertex(v[4], 1.5f, 1.5f, 3.0f, c, umax, vmax);   // P + R - U
    ExpectVertex(v[5], 1.5f, 2.5f, 3.0f, c, umax, 0.0f);   // P + R + U
    // Vertices 6 and 10 are the first and fifth corners of the second particle, whose square runs
    // from -3 to 1 in x and from -2 to 2 in y.
    ExpectVertex(v[6], -3.0f, -2.0f, -5.0f, 0xFFFFFFFFu, 0.0f, vmax);
    ExpectVertex(v[10], 1.0f, -2.0f, -5.0f, 0xFFFFFFFFu, umax, vmax);
}

TEST_F(ParticleRendererTest, LineRender3DDrawsAStreakBehindTheLastMove) {
    Init();
    ParticleSystem* s = System("lines", "ADD LineRender3D Renderer\n", 2);
    Particle* p = s->GetParticles();
    p[0].vPrevPos = {0.0f, 1.0f, 0.0f};
    p[0].vPos = {0.0f, 4.0f, 4.0f};  // moved along (0, 3, 4)
    p[0].fSize = 10.0f;
    p[0].nAlpha = 0;
    // Equal positions give a move of length zero. The direction must then come out as zero too;
    // dividing by that length would put invalid numbers into the vertices.
    p[1].vPrevPos = {7.0f, 7.0f, 7.0f};
    p[1].vPos = {7.0f, 7.0f, 7.0f};  // has not moved

    Device()->ClearCalls();
    Manager().Render(0);
    const auto draws = Device()->CallsNamed("DrawPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args, (std::vector<double>{PT_LINELIST, 0, 2}));
    const auto creates = Device()->CallsNamed("CreateVertexBuffer");
    ASSERT_EQ(creates.size(), 1u);
    // The template gives no Size, so the default capacity of 100 applies, with two vertices of 24
    // bytes per particle: 4800 bytes.
    EXPECT_EQ(creates[0].args[0], 100 * 2 * 24);
    const auto v = VerticesOf<LineRender3D::Vertex>(draws[0]);
    ASSERT_EQ(v.size(), 4u);
    ExpectVertex(v[0], 0.0f, 4.0f, 4.0f, 0x00FFFFFFu, 0.0f, 0.0f);
    // The move (0, 3, 4) has length 5, so its direction is (0, 0.6, 0.8). Times fSize 10 that is
    // (0, 6, 8), and the tail lies at (0, 4 - 6, 4 - 8). The streak's length comes from fSize, not
    // from the distance moved.
    ExpectVertex(v[1], 0.0f, -2.0f, -4.0f, 0x00FFFFFFu, 0.0f, 1.0f);
    // Without a move the streak has no length.
    ExpectVertex(v[2], 7.0f, 7.0f, 7.0f, 0xFFFFFFFFu, 0.0f, 0.0f);
    ExpectVertex(v[3], 7.0f, 7.0f, 7.0f, 0xFFFFFFFFu, 0.0f, 1.0f);
}

// The scale and offset are the expected mapping from virtual coordinates to pixels; the sizes are
// what Init receives.
struct Quad2DCase {
    const char* name;
    int width, height;
    std::uint32_t desktopWidth, desktopHeight;
    float scaleX, scaleY, offsetX, offsetY;
};

TEST_F(ParticleRendererTest, PointRender2DPlacesImageShapedQuadsInThePicture) {
    const Quad2DCase cases[] = {
        {"1024 by 768", 1024, 768, 1024, 768, 1.0f, 1.0f, 0.0f, 0.0f},
        {"800 by 600", 800, 600, 1024, 768, 800.0f / 1024.0f, 600.0f / 768.0f, 0.0f, 0.0f},
        {"letterboxed", 1024, 768, 1280, 1024, 1.0f, 1.0f, 128.0f, 16.0f},
    };
    for (const Quad2DCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs a renderer of its own, so the loop body ends by shutting it down before
        // the next Init.
        Init(c.width, c.height, c.desktopWidth, c.desktopHeight);
        Image("bar.png", 32, 16);
        Template("p2d", "DATA Texture bar.png DATA Size 3 DATA DestBlend 2 ADD PointRender2D Renderer\n");
        ParticleSystem* s = Manager().CreateSystem(u"p2d", false);
        s->Emit(1);
        Particle& p = s->GetParticles()[0];
        // The z of 55 must have no effect: the vertices are expected at z = 0.
        p.vPos = {100.0f, 200.0f, 55.0f};
        // fSize is half the height, and the width follows the image's 32 to 16 shape: 100 ± 8
        // gives 92 to 108, and 200 ± 4 gives 196 to 204.
        p.fSize = 4.0f;  // the quad is 16 by 8 virtual pixels
        p.nColor = 0xFF00FF00u;
        p.nAlpha = 0x40;

        Device()->ClearCalls();
        Manager().Render(0);
        const std::vector<GfxCall> calls = Device()->Calls();
        const std::size_t create = Find(calls, "CreateVertexBuffer");
        ASSERT_LT(create, calls.size());
        // The 2D vertex is 28 bytes long, four more than the 3D one, because it also carries rhw.
        // Capacity 3 makes 504 bytes.
        EXPECT_EQ(calls[create].args, (std::vector<double>{3 * 6 * 28, USAGE_DYNAMIC, 0x144, POOL_DEFAULT}));
        const std::size_t draw = Find(calls, "DrawPrimitive");
        ASSERT_LT(draw, calls.size());
        EXPECT_EQ(calls[draw].args, (std::vector<double>{PT_TRIANGLELIST, 0, 2}));
        // The pre-transformed format for the draw only.
        ASSERT_GT(draw, 0u);
        EXPECT_EQ(calls[draw - 1].name, "SetFVF");
        EXPECT_EQ(calls[draw - 1].args[0], 0x144);
        ASSERT_LT(draw + 1, calls.size());
        EXPECT_EQ(calls[draw + 1].name, "SetFVF");
        EXPECT_EQ(calls[draw + 1].args[0], 0x142);
        EXPECT_EQ(Device()->StreamStride(), 28u);
        // The template sets only DestBlend, so the source factor shows the default.
        EXPECT_EQ(Device()->RenderState(RS_SRCBLEND), 5u);
        EXPECT_EQ(Device()->RenderState(RS_DESTBLEND), 2u);

        const ImgInfo* image = ImageOf(*s);
        const float umax = static_cast<float>(image->nWidth) / static_cast<float>(image->nTexWidth);
        const float vmax = static_cast<float>(image->nHeight) / static_cast<float>(image->nTexHeight);
        const auto v = VerticesOf<PointRender2D::Vertex>(calls[draw]);
        ASSERT_EQ(v.size(), 6u);
        // For the corner (92, 196) this gives (71.875, 153.125) at 800 by 600, and (220, 212) in
        // the letterboxed picture.
        const auto at = [&](float x, float y) {
            return std::pair<float, float>{x * c.scaleX + c.offsetX, y * c.scaleY + c.offsetY};
        };
        const std::pair<float, float> a = at(92, 196), b = at(108, 196), cc = at(108, 204), d = at(92, 204);
        const std::pair<float, float> corners[6] = {a, cc, d, a, b, cc};
        // The corners come in the same order and with the same texture coordinates as in the 3D
        // renderer. Since y grows downwards here, the upper edge at 196 gets vmax and the lower
        // edge gets 0.
        const float us[6] = {0, umax, 0, 0, umax, umax};
        const float vs[6] = {vmax, 0, 0, vmax, vmax, 0};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)].x, corners[i].first);
            EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)].y, corners[i].second);
            EXPECT_EQ(v[static_cast<std::size_t>(i)].z, 0.0f);
            EXPECT_EQ(v[static_cast<std::size_t>(i)].rhw, 1.0f);
            EXPECT_EQ(v[static_cast<std::size_t>(i)].diffuse, 0x4000FF00u);
            EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)].u, us[i]);
            EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)].v, vs[i]);
        }
        m_renderer->Shutdown();
        m_renderer.reset();
    }
}

TEST_F(ParticleRendererTest, AllLiveParticlesGoInOneDrawFromOneLock) {
    Init();
    // 37 live particles in a capacity of 50 tell a draw of the live ones from a draw of the whole
    // buffer.
    ParticleSystem* s = System("many", "DATA Size 50 ADD PointRender2D Renderer\n", 37);
    Device()->ClearCalls();
    Manager().Render(0);
    Manager().Render(0);
    const auto draws = Device()->CallsNamed("DrawPrimitive");
    ASSERT_EQ(draws.size(), 2u);
    // 37 particles make 74 triangles. The recorded vertices are counted in bytes: 37 * 6 * 28 =
    // 6216.
    EXPECT_EQ(draws[1].args[2], 74);
    EXPECT_EQ(draws[1].vertices.size(), 37u * 6u * 28u);
    EXPECT_EQ(Device()->CallsNamed("CreateVertexBuffer").size(), 1u) << "the buffer is made once";
    EXPECT_EQ(s->GetLiveCount(), 37);
}

TEST_F(ParticleRendererTest, RendererWithoutBufferSkipsTheDraw) {
    Init();
    for (const char* cls : {"PointRender3D", "LineRender3D", "PointRender2D"}) {
        SCOPED_TRACE(cls);
        const std::string name = std::string("skip") + cls;
        // Three particles are live, so only the missing buffer can be the reason for the missing
        // draw. Render must not bring a released buffer back by itself.
        ParticleSystem* s = System(name, std::string("ADD ") + cls + " Renderer\n", 3);
        s->CreateBuffers();
        s->ReleaseBuffers();  // as before a device reset that then fails
        Device()->ClearCalls();
        EXPECT_EQ(CatchException([&] { s->Render(); }), nullptr);
        EXPECT_TRUE(Device()->CallsNamed("DrawPrimitive").empty());
        Manager().DestroySystem(s);
    }
}

TEST_F(ParticleRendererTest, DrawWithoutValidImageStopsTheProgram) {
    Init();
    ParticleParams params;
    std::vector<Particle> particles(2);
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not share one list.
    for (auto make : {+[]() -> std::unique_ptr<ParticleRenderer> { return std::make_unique<PointRender3D>(); },
                      +[]() -> std::unique_ptr<ParticleRenderer> { return std::make_unique<LineRender3D>(); },
                      +[]() -> std::unique_ptr<ParticleRenderer> { return std::make_unique<PointRender2D>(); }}) {
        std::unique_ptr<ParticleRenderer> r = make();
        r->SetParams(&params);
        // The buffer exists, so the skip for a missing buffer cannot hide the texture check.
        r->CreateBuffers(2);
        ExpectAssertion([&] { r->Render(particles.data(), 2, -1); }, "texture >= 0");
    }
}

TEST_F(ParticleRendererTest, BufferThatCannotBeMadeStopsTheProgram) {
    Init();
    // A capacity of 100000000 needs 100000000 * 6 * 28 = 16800000000 bytes, beyond the 4294967295
    // that 32 bits hold. Cut to 32 bits it would become 3915098112, a plausible length for a
    // buffer far too small.
    for (int capacity : {0, -3, 100000000}) {
        SCOPED_TRACE(capacity);
        PointRender2D r;
        Device()->ClearCalls();
        ExpectAssertion([&] { r.CreateBuffers(capacity); }, "m_lpParticleBuffer != NULL");
        // A length that does not fit 32 bits is never passed on cut short.
        for (const GfxCall& call : Device()->CallsNamed("CreateVertexBuffer")) EXPECT_EQ(call.args[0], 0.0);
        EXPECT_TRUE(Device()->CallsNamed("CreateVertexBuffer").empty());
        // After the failure the renderer holds no buffer, so its later release has nothing to
        // free.
        EXPECT_EQ(r.GetBuffer(), nullptr);
    }
}

TEST_F(ParticleRendererTest, MoreParticlesThanTheBufferHoldsAreCutToIt) {
    Init();
    Image("spark.png");
    const int texture = m_renderer->LoadImage(u"spark.png", true);
    ParticleParams params;
    PointRender3D r;
    r.SetParams(&params);
    // Room for two particles, while five are handed over below. Writing all five would run past
    // the end of the buffer.
    r.CreateBuffers(2);
    std::vector<Particle> particles(5);
    Device()->ClearCalls();
    r.Render(particles.data(), 5, texture);
    const auto draws = Device()->CallsNamed("DrawPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    // Two particles of two triangles each; the other three are dropped without an assertion.
    EXPECT_EQ(draws[0].args[2], 4);
}

TEST_F(ParticleRendererTest, ReleaseEmptiesTheBufferAndTheDestructorReleasesIt) {
    Init();
    auto r = std::make_unique<LineRender3D>();
    r->CreateBuffers(4);
    ASSERT_NE(r->GetBuffer(), nullptr);
    EXPECT_EQ(r->GetCapacity(), 4);
    r->ReleaseBuffers();
    EXPECT_EQ(r->GetBuffer(), nullptr);
    // The capacity falls to 0 together with the buffer, so it never promises room that is no
    // longer there.
    EXPECT_EQ(r->GetCapacity(), 0);
    r->ReleaseBuffers();  // twice is harmless
    // A released renderer can be filled again. This second buffer is left in place so that the
    // destructor has something to release.
    r->CreateBuffers(4);
    r.reset();  // the sanitizer build sees a leak if the buffer stayed
}

}  // namespace
