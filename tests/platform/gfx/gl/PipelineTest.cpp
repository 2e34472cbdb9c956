// The pipeline's variants against its general program: for a table of inputs
// (stage operations and arguments, the specular colour, lighting sources, fog
// modes, alpha test functions), a quad drawn with the variant of the inputs
// must give the very pixels of the same quad drawn with the general program;
// and the number of variants kept is bounded.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "platform/gfx/gl/BackBuffer.h"
#include "platform/gfx/gl/Functions.h"
#include "platform/gfx/gl/Pipeline.h"
#include "tests/platform/gfx/gl/DeviceTestFixture.h"

using namespace platform;
using namespace gfxdevicetest;

namespace {

// Side of the square target in pixels. The screen mapping, the viewport, the quad's corners and
// the read-back all derive from it, so one picture is 4 * 48 * 48 = 9216 bytes.
constexpr std::uint32_t kSize = 48;

/// The target's pixels as bytes B, G, R, A, top row first.
using Pixels = std::vector<std::uint8_t>;

/// A vertex as the pipeline's attributes read it.
struct Vertex {
    // The attribute pointers set in Draw depend on this layout: position at byte 0, the two
    // colours at 16 and 20, texture coordinates at 24, stride 32.
    float x, y, z, w;
    std::uint8_t diffuse[4];  // B, G, R, A
    std::uint8_t specular[4];
    float u, v;
};

/// A row-major identity.
void Identity(float (&m)[16]) {
    // sizeof gives all 64 bytes only because m is a reference to an array; with a plain pointer
    // parameter it would be the size of a pointer.
    std::memset(m, 0, sizeof(m));
    // Steps of 5 walk the diagonal of a 4 x 4 matrix: elements 0, 5, 10 and 15.
    for (int i = 0; i < 4; ++i) m[i * 5] = 1.0f;
}

/// Inputs of a drawing of the quad: back-buffer pixels to clip space as the
/// device maps them, object space as clip space, an opaque texture factor.
GfxGLPipelineInputs BaseInputs() {
    // Lighting, fog mode, specular, alpha test and the colour sources are not assigned here, so
    // they start with whatever the type itself gives them and the cases switch them on.
    GfxGLPipelineInputs in;
    const float s = static_cast<float>(kSize);
    std::memset(in.screenToClip, 0, sizeof(in.screenToClip));
    in.screenToClip[0] = 2.0f / s;
    in.screenToClip[5] = -2.0f / s;
    in.screenToClip[10] = 2.0f;
    // The half-pixel shift makes the range -0.5 to 47.5 fill clip space: x = -0.5 gives -1/48 +
    // 1/48 - 1 = -1, and x = 47.5 gives 95/48 + 1/48 - 1 = 1. Y is the same with its sign turned,
    // so row 0 is at the top. The translation sits in elements 12 to 14, as for row vectors.
    in.screenToClip[12] = 1.0f / s - 1.0f;
    in.screenToClip[13] = 1.0f - 1.0f / s;
    in.screenToClip[14] = -1.0f;
    in.screenToClip[15] = 1.0f;
    Identity(in.objectToClip);
    Identity(in.worldView);
    const float ambient[4] = {0.3f, 0.5f, 0.7f, 1.0f};
    const float diffuse[4] = {0.9f, 0.2f, 0.4f, 0.6f};
    const float emissive[4] = {0.1f, 0.3f, 0.05f, 0.0f};
    const float factor[4] = {0.25f, 0.75f, 0.5f, 0.8f};
    std::memcpy(in.ambient, ambient, sizeof(ambient));
    std::memcpy(in.materialDiffuse, diffuse, sizeof(diffuse));
    std::memcpy(in.materialAmbient, diffuse, sizeof(diffuse));
    std::memcpy(in.materialEmissive, emissive, sizeof(emissive));
    std::memcpy(in.textureFactor, factor, sizeof(factor));
    in.colorOp[0] = 4;  // modulate texture and diffuse
    in.colorArg1[0] = 2;
    in.colorArg2[0] = 0;
    in.alphaOp[0] = 4;
    in.alphaArg1[0] = 2;
    in.alphaArg2[0] = 0;
    in.colorOp[1] = 1;  // disabled
    in.alphaOp[1] = 1;
    in.hasTexture[0] = 1;
    in.hasTexture[1] = 1;
    // Start 0.2 and a range of 0.6 lie inside the quad's depths of 0 to 0.95, so a linear fog case
    // has vertices on both sides of the range.
    in.fogStart = 0.2f;
    in.fogScale = 1.0f / 0.6f;
    in.fogDensity = 1.7f;
    in.fogColor[0] = 0.6f;
    in.fogColor[1] = 0.1f;
    in.fogColor[2] = 0.9f;
    // The quad's vertex alphas are 255, 30, 140 and 200, so this reference value falls between
    // them and the comparing functions have something to tell apart.
    in.alphaRef = 128.0f;
    return in;
}

// Sets the switch together with the function, because the function alone has no effect while the
// test is off. The reference value stays that of BaseInputs.
void AlphaTest(GfxGLPipelineInputs& in, std::int32_t func) {
    in.alphaTest = 1;
    in.alphaFunc = func;
}

// The change is a plain function pointer, so the lambdas in the table must not capture anything.
struct Case {
    const char* name;
    void (*change)(GfxGLPipelineInputs&);
};

// Each entry changes only what differs from BaseInputs with pre-transformed vertices. The tests
// rely on two things: other tests pick entries by index, so new ones belong at the end, and each
// entry must lead to a variant of its own, or the count in VariantsDrawTheGeneralProgramsPixels no
// longer matches.
const Case kCases[] = {
    {"modulate", [](GfxGLPipelineInputs&) {}},
    {"untextured modulate", [](GfxGLPipelineInputs& in) { in.hasTexture[0] = 0; }},
    {"stage off, specular",
     [](GfxGLPipelineInputs& in) {
         in.colorOp[0] = 1;
         in.specular = 1;
     }},
    {"select texture, alpha kept",
     [](GfxGLPipelineInputs& in) {
         in.colorOp[0] = 2;
         in.alphaOp[0] = 1;
     }},
    {"select diffuse, alpha from factor",
     [](GfxGLPipelineInputs& in) {
         // Operation 3 takes the second argument, which BaseInputs leaves at 0, the diffuse
         // colour; operation 2 below takes the first, here 3, the texture factor.
         in.colorOp[0] = 3;
         in.alphaOp[0] = 2;
         in.alphaArg1[0] = 3;
     }},
    {"modulate 2x with factor",
     [](GfxGLPipelineInputs& in) {
         in.colorOp[0] = 5;
         in.colorArg2[0] = 3;
     }},
    {"modulate 4x with specular",
     [](GfxGLPipelineInputs& in) {
         in.colorOp[0] = 6;
         in.colorArg2[0] = 4;
     }},
    {"add, second stage modulates current by its texture",
     [](GfxGLPipelineInputs& in) {
         // Both stages are active here. The second reads its own texture as argument 2 and the
         // first stage's result as argument 1, for colour and alpha alike, but with different
         // operations for the two.
         in.colorOp[0] = 7;
         in.colorOp[1] = 4;
         in.colorArg1[1] = 2;
         in.colorArg2[1] = 1;
         in.alphaOp[1] = 7;
         in.alphaArg1[1] = 1;
         in.alphaArg2[1] = 2;
     }},
    {"second stage adds the factor, untextured",
     [](GfxGLPipelineInputs& in) {
         in.colorOp[1] = 7;
         in.colorArg1[1] = 1;
         in.colorArg2[1] = 3;
         in.alphaOp[1] = 3;
         in.alphaArg2[1] = 0;
         in.hasTexture[1] = 0;
     }},
    {"untextured second stage modulates, specular, alpha test",
     [](GfxGLPipelineInputs& in) {
         in.colorOp[1] = 4;
         in.colorArg1[1] = 2;
         in.colorArg2[1] = 1;
         in.hasTexture[1] = 0;
         in.specular = 1;
         AlphaTest(in, 7);
     }},
    {"untextured second stage modulates colour and alpha, specular",
     [](GfxGLPipelineInputs& in) {
         in.colorOp[1] = 4;
         in.colorArg1[1] = 2;
         in.colorArg2[1] = 1;
         in.alphaOp[1] = 4;
         in.alphaArg1[1] = 2;
         in.alphaArg2[1] = 1;
         in.hasTexture[1] = 0;
         in.specular = 1;
     }},
    {"lit by material", [](GfxGLPipelineInputs& in) {
         // Leaving the pre-transformed path also changes the quad: Draw then gives its corners in
         // clip space, which the identity matrices pass through.
         in.pretransformed = 0;
         in.lighting = 1;
     }},
    {"lit by vertex colours",
     [](GfxGLPipelineInputs& in) {
         in.pretransformed = 0;
         in.lighting = 1;
         // The sources are not all alike, and the quad's diffuse and specular colours differ at
         // every corner, so reading the wrong one changes the picture.
         in.diffuseSource = 1;
         in.ambientSource = 2;
         in.emissiveSource = 1;
     }},
    {"linear fog",
     [](GfxGLPipelineInputs& in) {
         in.pretransformed = 0;
         in.fogMode = 3;
     }},
    {"exp fog, specular",
     [](GfxGLPipelineInputs& in) {
         in.pretransformed = 0;
         in.fogMode = 1;
         in.specular = 1;
     }},
    {"exp2 fog", [](GfxGLPipelineInputs& in) {
         in.pretransformed = 0;
         in.fogMode = 2;
     }},
    {"pre-transformed fog", [](GfxGLPipelineInputs& in) { in.fogMode = 3; }},
    {"alpha test never", [](GfxGLPipelineInputs& in) { AlphaTest(in, 1); }},
    {"alpha test less", [](GfxGLPipelineInputs& in) { AlphaTest(in, 2); }},
    {"alpha test equal", [](GfxGLPipelineInputs& in) { AlphaTest(in, 3); }},
    {"alpha test less or equal", [](GfxGLPipelineInputs& in) { AlphaTest(in, 4); }},
    {"alpha test greater", [](GfxGLPipelineInputs& in) { AlphaTest(in, 5); }},
    {"alpha test not equal", [](GfxGLPipelineInputs& in) { AlphaTest(in, 6); }},
    {"alpha test greater or equal", [](GfxGLPipelineInputs& in) { AlphaTest(in, 7); }},
    {"alpha test always", [](GfxGLPipelineInputs& in) { AlphaTest(in, 8); }},
};

}  // namespace

// Holds what both pipelines of a test draw with: one target and two textures. With everything else
// equal, a difference between two pictures can only come from the programs used.
class GfxPipelineTest : public GfxDeviceTest {
protected:
    void SetUp() override {
        GfxDeviceTest::SetUp();
        ASSERT_NE(Make2D(), nullptr);  // for its context
        ASSERT_TRUE(m_Target.Create(kSize, kSize, false));
        GfxGLFunctions& gl = GL();
        for (int t = 0; t < 2; ++t) {
            std::vector<std::uint8_t> texels(4 * 16 * 16);
            for (std::uint32_t i = 0; i < 16 * 16; ++i) {
                const std::uint32_t x = i % 16, y = i / 16;
                // The cast keeps the low byte, so large values wrap: for x = 15 in the second
                // texture, 255 + 40 = 295 becomes 39. The t terms make the two textures differ, so
                // a stage that samples the wrong one shows.
                texels[4 * i + 0] = static_cast<std::uint8_t>(x * 17 + t * 40);
                texels[4 * i + 1] = static_cast<std::uint8_t>(y * 15 + 7);
                texels[4 * i + 2] = static_cast<std::uint8_t>((x ^ y) * 13 + t * 90);
                texels[4 * i + 3] = static_cast<std::uint8_t>((x + y) * 8);
            }
            gl.GenTextures(1, &m_Textures[t]);
            gl.ActiveTexture(GL_TEXTURE0 + t);
            gl.BindTexture(GL_TEXTURE_2D, m_Textures[t]);
            // Only level 0 is uploaded. GL's default minifying filter uses mipmaps and would leave
            // such a texture incomplete, so a filter without them is required.
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        }
        // The textures stay bound to units 0 and 1 from here on; Draw does not bind them again.
        gl.ActiveTexture(GL_TEXTURE0);
    }

    void TearDown() override {
        // The GL objects go before the base class's TearDown, since deleting them needs the
        // context obtained in SetUp.
        GL().DeleteTextures(2, m_Textures);
        m_Target.Destroy(true);
        GfxDeviceTest::TearDown();
    }

    /// The inputs of these cases.
    static std::vector<GfxGLPipelineInputs> Inputs(const std::vector<std::size_t>& cases) {
        std::vector<GfxGLPipelineInputs> inputs;
        for (std::size_t c : cases) {
            GfxGLPipelineInputs in = BaseInputs();
            // Set before the change is applied, so that the lit and fogged cases can turn it off
            // again.
            in.pretransformed = 1;
            kCases[c].change(in);
            inputs.push_back(in);
        }
        return inputs;
    }

    /// Draws each of the inputs in turn with the pipeline (the other
    /// pipeline of a test having used its own programs before).
    std::vector<Pixels> DrawAll(GfxGLPipeline& pipeline, const std::vector<GfxGLPipelineInputs>& inputs) {
        // Done once per batch, not per picture, so draws of two pipelines must not be interleaved
        // within a batch.
        pipeline.Invalidate();
        std::vector<Pixels> pictures;
        for (const GfxGLPipelineInputs& in : inputs) pictures.push_back(Draw(pipeline, in));
        return pictures;
    }

    /// Clears the target, draws the quad (colours, depths and texture
    /// coordinates varying over it) with the pipeline and reads it back.
    Pixels Draw(GfxGLPipeline& pipeline, const GfxGLPipelineInputs& in) {
        GfxGLFunctions& gl = GL();
        m_Target.Bind();
        gl.Viewport(0, 0, kSize, kSize);
        gl.Disable(GL_BLEND);
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_CULL_FACE);
        gl.Disable(GL_SCISSOR_TEST);
        // The colour mask and the scissor test also limit glClear, so both are reset before the
        // target is cleared.
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        const float s = static_cast<float>(kSize) - 0.5f;
        // Pre-transformed: back-buffer pixels; untransformed: clip space.
        const bool screen = in.pretransformed != 0;
        // Both ranges cover the whole target. In pixels y runs downwards and in clip space
        // upwards, so the quad is upside down and wound the other way between the two paths;
        // culling is off, so both show.
        const float lo = screen ? -0.5f : -1.0f;
        const float hi = screen ? s : 1.0f;
        const Vertex quad[4] = {
            {lo, lo, 0.0f, 1.0f, {10, 200, 40, 255}, {90, 10, 30, 0}, -0.2f, -0.1f},
            {hi, lo, 0.3f, 1.0f, {250, 60, 120, 30}, {5, 80, 20, 0}, 1.3f, -0.1f},
            {lo, hi, 0.6f, 1.0f, {30, 90, 250, 140}, {60, 60, 200, 0}, -0.2f, 1.2f},
            {hi, hi, 0.95f, 1.0f, {128, 128, 128, 200}, {0, 150, 40, 0}, 1.3f, 1.2f},
        };
        pipeline.Use(in);
        // With no buffer bound, the pointers below are addresses in client memory. GL reads them
        // at DrawArrays, so the quad must live until then.
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
        gl.EnableVertexAttribArray(ATTRIB_POSITION);
        gl.EnableVertexAttribArray(ATTRIB_DIFFUSE);
        gl.EnableVertexAttribArray(ATTRIB_SPECULAR);
        gl.EnableVertexAttribArray(ATTRIB_TEXCOORD);
        // Vertex has no normal. Its array stays disabled, so this constant applies to all four
        // vertices.
        gl.VertexAttrib3f(ATTRIB_NORMAL, 0.0f, 0.0f, 1.0f);
        gl.VertexAttribPointer(ATTRIB_POSITION, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), &quad[0].x);
        gl.VertexAttribPointer(ATTRIB_DIFFUSE, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), quad[0].diffuse);
        gl.VertexAttribPointer(ATTRIB_SPECULAR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), quad[0].specular);
        gl.VertexAttribPointer(ATTRIB_TEXCOORD, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &quad[0].u);
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl.DisableVertexAttribArray(ATTRIB_POSITION);
        gl.DisableVertexAttribArray(ATTRIB_DIFFUSE);
        gl.DisableVertexAttribArray(ATTRIB_SPECULAR);
        gl.DisableVertexAttribArray(ATTRIB_TEXCOORD);
        Pixels pixels(4 * kSize * kSize);
        m_Target.Read(pixels.data(), 4 * kSize, false);
        return pixels;
    }

    GfxGLBackBuffer m_Target;
    // Zero until SetUp generates them; glDeleteTextures ignores zeros, so TearDown can pass them
    // if SetUp stopped at creating the target.
    GLuint m_Textures[2] = {};
};

TEST_F(GfxPipelineTest, VariantsDrawTheGeneralProgramsPixels) {
    // A limit of 0 keeps no variants, so each draw falls to the general program; the count checked
    // at the end confirms it.
    GfxGLPipeline general(0);
    GfxGLPipeline variants;
    std::string error;
    ASSERT_TRUE(general.Create(&error)) << error;
    ASSERT_TRUE(variants.Create(&error)) << error;
    std::vector<std::size_t> all(std::size(kCases));
    std::iota(all.begin(), all.end(), std::size_t{0});
    const std::vector<GfxGLPipelineInputs> inputs = Inputs(all);
    const std::vector<Pixels> expected = DrawAll(general, inputs);
    const std::vector<Pixels> actual = DrawAll(variants, inputs);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(kCases[i].name);
        EXPECT_TRUE(expected[i] == actual[i]);
        // The quad shows (unless the alpha test rejects all of it).
        if (!(inputs[i].alphaTest != 0 && inputs[i].alphaFunc == 1)) {
            // An untouched target is all zero. Without this check two pipelines that both draw
            // nothing would compare as equal.
            EXPECT_NE(expected[i], Pixels(expected[i].size(), 0));
        }
    }
    EXPECT_EQ(general.VariantCount(), 0u);
    // One variant per case, so the default limit must be at least the table's size.
    EXPECT_EQ(variants.VariantCount(), std::size(kCases));
    general.Destroy(true);
    variants.Destroy(true);
}

TEST_F(GfxPipelineTest, InputsThePathDoesNotReadShareAVariant) {
    GfxGLPipeline pipeline;
    ASSERT_TRUE(pipeline.Create(nullptr));
    GfxGLPipelineInputs in = Inputs({0})[0];
    const Pixels first = Draw(pipeline, in);
    // Lighting sources of pre-transformed vertices, the arguments of the
    // disabled second stage and the function of an alpha test that is off.
    in.diffuseSource = 2;
    in.colorArg1[1] = 3;
    in.alphaArg2[1] = 4;
    in.alphaFunc = 3;
    EXPECT_TRUE(Draw(pipeline, in) == first);
    EXPECT_EQ(pipeline.VariantCount(), 1u);
    // The first stage's operation is read on this path, so changing it from 4 to 5 must add a
    // variant.
    in.colorOp[0] = 5;
    Draw(pipeline, in);
    EXPECT_EQ(pipeline.VariantCount(), 2u);
    pipeline.Destroy(true);
}

TEST_F(GfxPipelineTest, InputsBeyondTheKeptVariantsUseTheGeneralProgram) {
    GfxGLPipeline general(0);
    GfxGLPipeline bounded(2);
    ASSERT_TRUE(general.Create(nullptr));
    ASSERT_TRUE(bounded.Create(nullptr));
    // Two kept, then the general program, then back to a kept one and to the
    // general program with another texture factor: each program keeps its
    // own record of what it was sent.
    std::vector<GfxGLPipelineInputs> inputs = Inputs({0, 5, 9, 11, 0, 5, 9, 5});
    // Entry 6 goes to the general program and entry 7 to the kept variant of case 5, which
    // multiplies by the factor. Entry 5 drew that variant with green 0.75, so a value not sent
    // again for 0.125 would show in entry 7.
    inputs[6].textureFactor[1] = 0.125f;
    inputs[7].textureFactor[1] = 0.125f;
    const std::vector<Pixels> expected = DrawAll(general, inputs);
    const std::vector<Pixels> actual = DrawAll(bounded, inputs);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(expected[i] == actual[i]);
    }
    // Cases 0 and 5 came first and fill the limit; cases 9 and 11 add nothing and do not push them
    // out.
    EXPECT_EQ(bounded.VariantCount(), 2u);
    general.Destroy(true);
    bounded.Destroy(true);
}
