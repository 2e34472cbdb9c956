// The device's GLSL program: sources, compilation and the inputs it is sent.
#include "platform/gfx/gl/Pipeline.h"

#include <cstring>

#include "platform/gfx/gl/Functions.h"
#include "platform/gfx/gl/Program.h"

namespace platform {

namespace {

// Colours arrive as the bytes of an ARGB value in memory (B, G, R, A), so the
// shader reads them swizzled. Matrices are sent as stored: GL reads the rows
// of a row-vector matrix as columns, so M * v here is v M.
const char* const kVertexSource = R"(#version 120
attribute vec4 a_position;
attribute vec3 a_normal;
attribute vec4 a_diffuse;
attribute vec4 a_specular;
attribute vec2 a_texcoord;

uniform bool u_pretransformed;
uniform mat4 u_screenToClip;
uniform mat4 u_objectToClip;
uniform mat4 u_worldView;
uniform bool u_lighting;
uniform vec4 u_ambient;
uniform vec4 u_materialDiffuse;
uniform vec4 u_materialAmbient;
uniform vec4 u_materialEmissive;
uniform int u_diffuseSource;
uniform int u_ambientSource;
uniform int u_emissiveSource;

varying vec4 v_diffuse;
varying vec4 v_specular;
varying vec2 v_texcoord;
varying float v_fogDistance;

vec4 Source(int source, vec4 material, vec4 diffuse, vec4 specular) {
    if (source == 1) return diffuse;
    if (source == 2) return specular;
    return material;
}

void main() {
    vec4 diffuse = a_diffuse.zyxw;
    vec4 specular = a_specular.zyxw;
    if (u_pretransformed) {
        float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;
        vec4 screen = vec4(a_position.xy, clamp(a_position.z, 0.0, 1.0), 1.0);
        gl_Position = (u_screenToClip * screen) * w;
        v_fogDistance = a_position.z;
    } else {
        vec4 object = vec4(a_position.xyz, 1.0);
        gl_Position = u_objectToClip * object;
        v_fogDistance = abs((u_worldView * object).z);
        if (u_lighting) {
            vec4 d = Source(u_diffuseSource, u_materialDiffuse, diffuse, specular);
            vec4 a = Source(u_ambientSource, u_materialAmbient, diffuse, specular);
            vec4 e = Source(u_emissiveSource, u_materialEmissive, diffuse, specular);
            diffuse = vec4(clamp(e.rgb + u_ambient.rgb * a.rgb, 0.0, 1.0), clamp(d.a, 0.0, 1.0));
            specular = vec4(0.0);
        }
    }
    v_diffuse = diffuse;
    v_specular = specular;
    v_texcoord = a_texcoord;
}
)";

// The colour starts as the vertex diffuse and passes through stage 0, then stage 1; an operation
// of 1 in stage 0 skips both. A stage without a texture reads white, so a product with it leaves
// the other argument unchanged. Specular is added after the stages, so they can't scale it, and
// fog comes next and mixes only rgb, leaving alpha to the test as the stages made it. The test
// rounds alpha to a whole step of 0 to 255 first: 0.5 becomes 127.5 + 0.5 = 128, which makes the
// equality comparisons exact.
const char* const kFragmentSource = R"(#version 120
uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
uniform bool u_hasTexture0;
uniform bool u_hasTexture1;
uniform int u_colorOp0;
uniform int u_colorArg10;
uniform int u_colorArg20;
uniform int u_alphaOp0;
uniform int u_alphaArg10;
uniform int u_alphaArg20;
uniform int u_colorOp1;
uniform int u_colorArg11;
uniform int u_colorArg21;
uniform int u_alphaOp1;
uniform int u_alphaArg11;
uniform int u_alphaArg21;
uniform vec4 u_textureFactor;
uniform bool u_specular;
uniform int u_fogMode;
uniform float u_fogStart;
uniform float u_fogScale;
uniform float u_fogDensity;
uniform vec3 u_fogColor;
uniform bool u_alphaTest;
uniform int u_alphaFunc;
uniform float u_alphaRef;

varying vec4 v_diffuse;
varying vec4 v_specular;
varying vec2 v_texcoord;
varying float v_fogDistance;

vec4 Arg(int arg, vec4 current, vec4 texel) {
    if (arg == 0) return v_diffuse;
    if (arg == 2) return texel;
    if (arg == 3) return u_textureFactor;
    if (arg == 4) return v_specular;
    return current;
}

vec4 Op(int op, vec4 a, vec4 b) {
    if (op == 2) return a;
    if (op == 3) return b;
    if (op == 5) return clamp(a * b * 2.0, 0.0, 1.0);
    if (op == 6) return clamp(a * b * 4.0, 0.0, 1.0);
    if (op == 7) return clamp(a + b, 0.0, 1.0);
    return a * b;
}

vec4 Stage(int cop, int ca1, int ca2, int aop, int aa1, int aa2, vec4 current, vec4 texel) {
    vec3 rgb = Op(cop, Arg(ca1, current, texel), Arg(ca2, current, texel)).rgb;
    float a = aop == 1 ? current.a : Op(aop, Arg(aa1, current, texel), Arg(aa2, current, texel)).a;
    return vec4(rgb, a);
}

bool Compare(int func, float value, float reference) {
    if (func == 1) return false;
    if (func == 2) return value < reference;
    if (func == 3) return value == reference;
    if (func == 4) return value <= reference;
    if (func == 5) return value > reference;
    if (func == 6) return value != reference;
    if (func == 7) return value >= reference;
    return true;
}

void main() {
    vec4 color = v_diffuse;
    if (u_colorOp0 != 1) {
        vec4 texel = u_hasTexture0 ? texture2D(u_texture0, v_texcoord) : vec4(1.0);
        color = Stage(u_colorOp0, u_colorArg10, u_colorArg20, u_alphaOp0, u_alphaArg10, u_alphaArg20, color, texel);
        if (u_colorOp1 != 1) {
            vec4 texel1 = u_hasTexture1 ? texture2D(u_texture1, v_texcoord) : vec4(1.0);
            color = Stage(u_colorOp1, u_colorArg11, u_colorArg21, u_alphaOp1, u_alphaArg11, u_alphaArg21, color,
                          texel1);
        }
    }
    if (u_specular) {
        color.rgb = min(color.rgb + v_specular.rgb, vec3(1.0));
    }
    if (u_fogMode != 0) {
        float d = v_fogDistance;
        float f = 1.0;
        if (u_fogMode == 3) f = 1.0 - (d - u_fogStart) * u_fogScale;
        else if (u_fogMode == 1) f = exp(-u_fogDensity * d);
        else if (u_fogMode == 2) f = exp(-(u_fogDensity * d) * (u_fogDensity * d));
        color.rgb = mix(u_fogColor, color.rgb, clamp(f, 0.0, 1.0));
    }
    if (u_alphaTest) {
        float a = floor(clamp(color.a, 0.0, 1.0) * 255.0 + 0.5);
        if (!Compare(u_alphaFunc, a, u_alphaRef)) discard;
    }
    gl_FragColor = color;
}
)";

}  // namespace

// Compares bytes, not values: 0.0 and -0.0 differ, and any padding counts too. In Use a false
// mismatch costs only a needless Send, while equal bytes mean equal inputs.
bool GfxGLPipelineInputs::operator==(const GfxGLPipelineInputs& other) const {
    return std::memcmp(this, &other, sizeof(*this)) == 0;
}

// Signed, because GL reports a uniform that the linked program doesn't use as -1, and the Uniform
// calls silently ignore that location. No entry therefore needs a check before it is sent.
struct GfxGLPipeline::Locations {
    GLint pretransformed, screenToClip, objectToClip, worldView, lighting, ambient, materialDiffuse,
        materialAmbient, materialEmissive, diffuseSource, ambientSource, emissiveSource;
    // Indexed by texture stage, 0 or 1.
    GLint colorOp[2], colorArg1[2], colorArg2[2], alphaOp[2], alphaArg1[2], alphaArg2[2], hasTexture[2];
    GLint textureFactor, specular, fogMode, fogStart, fogScale, fogDensity, fogColor, alphaTest, alphaFunc,
        alphaRef;
};

// Defaulted here, below the definition of Locations, because destroying the owned Locations needs
// the complete type.
GfxGLPipeline::GfxGLPipeline() = default;
GfxGLPipeline::~GfxGLPipeline() = default;

// Needs a current context and a loaded function table. When the build fails, the members keep
// their former values. An earlier program has to go through Destroy first, since its name is
// overwritten here.
bool GfxGLPipeline::Create(std::string* error) {
    GfxGLFunctions& gl = GL();
    // Giving each attribute a fixed slot lets the code that sets vertex arrays use the ATTRIB_
    // constants without asking the program.
    const GLuint program = GfxGLBuildProgram(kVertexSource, kFragmentSource,
                                             {{ATTRIB_POSITION, "a_position"},
                                              {ATTRIB_NORMAL, "a_normal"},
                                              {ATTRIB_DIFFUSE, "a_diffuse"},
                                              {ATTRIB_SPECULAR, "a_specular"},
                                              {ATTRIB_TEXCOORD, "a_texcoord"}},
                                             error);
    if (program == 0) {
        return false;
    }
    m_nProgram = program;
    m_lpLocations = std::make_unique<Locations>();
    Locations& l = *m_lpLocations;
    const auto at = [&](const char* name) { return gl.GetUniformLocation(program, name); };
    l.pretransformed = at("u_pretransformed");
    l.screenToClip = at("u_screenToClip");
    l.objectToClip = at("u_objectToClip");
    l.worldView = at("u_worldView");
    l.lighting = at("u_lighting");
    l.ambient = at("u_ambient");
    l.materialDiffuse = at("u_materialDiffuse");
    l.materialAmbient = at("u_materialAmbient");
    l.materialEmissive = at("u_materialEmissive");
    l.diffuseSource = at("u_diffuseSource");
    l.ambientSource = at("u_ambientSource");
    l.emissiveSource = at("u_emissiveSource");
    for (int s = 0; s < 2; ++s) {
        // The last digit of these names is the stage: "u_colorArg1" + "0" gives u_colorArg10,
        // which is argument 1 of stage 0.
        const std::string n = std::to_string(s);
        l.colorOp[s] = at(("u_colorOp" + n).c_str());
        l.colorArg1[s] = at(("u_colorArg1" + n).c_str());
        l.colorArg2[s] = at(("u_colorArg2" + n).c_str());
        l.alphaOp[s] = at(("u_alphaOp" + n).c_str());
        l.alphaArg1[s] = at(("u_alphaArg1" + n).c_str());
        l.alphaArg2[s] = at(("u_alphaArg2" + n).c_str());
        l.hasTexture[s] = at(("u_hasTexture" + n).c_str());
    }
    l.textureFactor = at("u_textureFactor");
    l.specular = at("u_specular");
    l.fogMode = at("u_fogMode");
    l.fogStart = at("u_fogStart");
    l.fogScale = at("u_fogScale");
    l.fogDensity = at("u_fogDensity");
    l.fogColor = at("u_fogColor");
    l.alphaTest = at("u_alphaTest");
    l.alphaFunc = at("u_alphaFunc");
    l.alphaRef = at("u_alphaRef");
    // Uniform calls write to the program in use, so it has to be bound before the samplers are
    // set. The samplers hold the texture units 0 and 1; these stay the same for the program's
    // life, so Send leaves them out.
    gl.UseProgram(program);
    gl.Uniform1i(at("u_texture0"), 0);
    gl.Uniform1i(at("u_texture1"), 1);
    m_bBound = true;
    // A new program starts with its uniforms at zero, so the next Use has to send even if its
    // inputs equal those sent to an earlier program.
    m_bSent = false;
    return true;
}

// Without a live context the program has already gone with it, so only the members are cleared.
// Use then does nothing until Create succeeds again, and a second Destroy has no effect.
void GfxGLPipeline::Destroy(bool contextAlive) {
    if (m_nProgram != 0 && contextAlive) {
        GL().DeleteProgram(m_nProgram);
    }
    m_nProgram = 0;
    m_lpLocations.reset();
    m_bSent = false;
    m_bBound = false;
}

// Brings the bound program and its uniforms in line with the inputs, and makes no GL call when
// both already match.
void GfxGLPipeline::Use(const GfxGLPipelineInputs& inputs) {
    if (m_nProgram == 0) {
        return;
    }
    // The flag records what this class last did; GL isn't asked. Binding comes before sending, or
    // the uniforms would go to another program.
    if (!m_bBound) {
        GL().UseProgram(m_nProgram);
        m_bBound = true;
    }
    // Uniform values belong to the program and survive another one being bound, so binding again
    // doesn't by itself call for sending again. m_bSent is tested first because m_Sent means
    // nothing before the first send.
    if (!m_bSent || !(inputs == m_Sent)) {
        Send(inputs);
        m_Sent = inputs;
        m_bSent = true;
    }
}

// Sends the whole set, even if a single field changed. The program has to be in use and its
// locations filled in, which Use sees to.
void GfxGLPipeline::Send(const GfxGLPipelineInputs& in) {
    GfxGLFunctions& gl = GL();
    const Locations& l = *m_lpLocations;
    // GLSL bools are set through Uniform1i: zero is false and anything else true.
    gl.Uniform1i(l.pretransformed, in.pretransformed);
    // GL_FALSE keeps GL from transposing. A row-vector matrix holds its translation in floats 12
    // to 14, which is where GL expects a column-vector one to have it.
    gl.UniformMatrix4fv(l.screenToClip, 1, GL_FALSE, in.screenToClip);
    gl.UniformMatrix4fv(l.objectToClip, 1, GL_FALSE, in.objectToClip);
    gl.UniformMatrix4fv(l.worldView, 1, GL_FALSE, in.worldView);
    gl.Uniform1i(l.lighting, in.lighting);
    gl.Uniform4f(l.ambient, in.ambient[0], in.ambient[1], in.ambient[2], in.ambient[3]);
    // With lighting on, only the alpha of the diffuse source reaches the result. The rgb is
    // emissive + ambient * material ambient: 0.1 + 0.5 * 0.8 gives 0.5.
    gl.Uniform4f(l.materialDiffuse, in.materialDiffuse[0], in.materialDiffuse[1], in.materialDiffuse[2],
                 in.materialDiffuse[3]);
    gl.Uniform4f(l.materialAmbient, in.materialAmbient[0], in.materialAmbient[1], in.materialAmbient[2],
                 in.materialAmbient[3]);
    gl.Uniform4f(l.materialEmissive, in.materialEmissive[0], in.materialEmissive[1], in.materialEmissive[2],
                 in.materialEmissive[3]);
    // For these three, 1 picks the vertex diffuse, 2 the vertex specular and any other value the
    // material colour.
    gl.Uniform1i(l.diffuseSource, in.diffuseSource);
    gl.Uniform1i(l.ambientSource, in.ambientSource);
    gl.Uniform1i(l.emissiveSource, in.emissiveSource);
    for (int s = 0; s < 2; ++s) {
        gl.Uniform1i(l.colorOp[s], in.colorOp[s]);
        gl.Uniform1i(l.colorArg1[s], in.colorArg1[s]);
        gl.Uniform1i(l.colorArg2[s], in.colorArg2[s]);
        gl.Uniform1i(l.alphaOp[s], in.alphaOp[s]);
        gl.Uniform1i(l.alphaArg1[s], in.alphaArg1[s]);
        gl.Uniform1i(l.alphaArg2[s], in.alphaArg2[s]);
        gl.Uniform1i(l.hasTexture[s], in.hasTexture[s]);
    }
    gl.Uniform4f(l.textureFactor, in.textureFactor[0], in.textureFactor[1], in.textureFactor[2],
                 in.textureFactor[3]);
    gl.Uniform1i(l.specular, in.specular);
    gl.Uniform1i(l.fogMode, in.fogMode);
    // Start and scale count only in mode 3, density only in modes 1 and 2. The scale is a factor,
    // not an end distance: start 10 and scale 0.05 at distance 20 give 1 - 10 * 0.05 = 0.5, half
    // fog colour.
    gl.Uniform1f(l.fogStart, in.fogStart);
    gl.Uniform1f(l.fogScale, in.fogScale);
    gl.Uniform1f(l.fogDensity, in.fogDensity);
    gl.Uniform3f(l.fogColor, in.fogColor[0], in.fogColor[1], in.fogColor[2]);
    gl.Uniform1i(l.alphaTest, in.alphaTest);
    gl.Uniform1i(l.alphaFunc, in.alphaFunc);
    // On the 0 to 255 scale the shader rounds alpha to, not 0 to 1: a reference of 0.5 would let
    // alpha step 1 pass a "greater" test.
    gl.Uniform1f(l.alphaRef, in.alphaRef);
}

}  // namespace platform
