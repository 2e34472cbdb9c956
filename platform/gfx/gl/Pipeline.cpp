// The device's GLSL program: sources, compilation and the inputs it is sent.
#include "platform/gfx/gl/Pipeline.h"

#include <array>
#include <cstring>
#include <iterator>
#include <string>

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

// Stage 0 starts from the diffuse colour and stage 1 from the result of stage 0; colour operation
// 1 ends the chain, and a stage without a texture reads white. The fog factor is the share of the
// colour that is kept: in mode 3 with start 10 and scale 0.1, a distance of 15 gives 1 - 5 * 0.1 =
// 0.5. The alpha test compares whole steps of 0 to 255, so alpha 0.5 becomes 128 and u_alphaRef
// must be on that scale. WithConstants looks for the declarations as exact text, so keep one
// uniform per declaration with single spaces.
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

// The discrete inputs: the uniforms a variant makes constants, in the order
// of a key.
struct Discrete {
    // Must be spelled as in the GLSL text, since it is searched for there. A name that is not
    // found simply stays a uniform.
    const char* name;
    // Picks the GLSL type in the searched declaration as well as the form of the constant: true or
    // false, or a decimal number.
    bool boolean;
};
// Entry i describes slot i of a key, so the order here and in DiscreteIndex must change together.
constexpr Discrete kDiscrete[] = {
    {"u_pretransformed", true}, {"u_lighting", true},    {"u_diffuseSource", false},
    {"u_ambientSource", false}, {"u_emissiveSource", false},
    {"u_hasTexture0", true},    {"u_colorOp0", false},   {"u_colorArg10", false},
    {"u_colorArg20", false},    {"u_alphaOp0", false},   {"u_alphaArg10", false},
    {"u_alphaArg20", false},    {"u_hasTexture1", true}, {"u_colorOp1", false},
    {"u_colorArg11", false},    {"u_colorArg21", false}, {"u_alphaOp1", false},
    {"u_alphaArg11", false},    {"u_alphaArg21", false}, {"u_specular", true},
    {"u_fogMode", false},       {"u_alphaTest", true},   {"u_alphaFunc", false},
};
// Slots of a key. Each stage takes seven, so stage 0 fills 5 to 11, stage 1 fills 12 to 18, and
// u_specular follows at 19, which gives 23 slots in all.
enum DiscreteIndex : std::size_t {
    K_PRETRANSFORMED,
    K_LIGHTING,
    K_DIFFUSESOURCE,
    K_AMBIENTSOURCE,
    K_EMISSIVESOURCE,
    K_STAGE0,  // hasTexture, colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2
    K_STAGE1 = K_STAGE0 + 7,
    K_SPECULAR = K_STAGE1 + 7,
    K_FOGMODE,
    K_ALPHATEST,
    K_ALPHAFUNC,
    K_COUNT,
};
// Catches an entry added on one side only. Two entries swapped in the table would still pass, as
// only the counts are compared.
static_assert(K_COUNT == std::size(kDiscrete));

using Key = std::array<std::int32_t, K_COUNT>;

// The key of the inputs. What the path taken does not read stays 0, so that
// inputs differing only there share a variant: the lighting sources without
// lighting, the stages after a disabled one, an argument its operation does
// not take (select arg1 takes no arg2, select arg2 no arg1), the alpha
// arguments of a stage that keeps the alpha, the function of an alpha test
// that is off.
Key KeyOf(const GfxGLPipelineInputs& in) {
    // The zero fill matters: slots skipped below must be equal in two keys for their inputs to
    // share a variant.
    Key key{};
    key[K_PRETRANSFORMED] = in.pretransformed != 0 ? 1 : 0;
    // The vertex shader looks at u_lighting only on the path that is not pretransformed, so
    // lighting set together with pretransformed is dropped from the key.
    if (in.pretransformed == 0 && in.lighting != 0) {
        key[K_LIGHTING] = 1;
        key[K_DIFFUSESOURCE] = in.diffuseSource;
        key[K_AMBIENTSOURCE] = in.ambientSource;
        key[K_EMISSIVESOURCE] = in.emissiveSource;
    }
    // Example: a textured stage 0 with colour operation 4, arguments 2 and 0, alpha operation 2
    // and alpha arguments 2 and 0 fills slots 5 to 11 with 1, 4, 2, 0, 2, 2, 0. With stage 1
    // disabled, slot 13 is 1 and the rest of its slots stay 0.
    for (std::size_t s = 0; s < 2; ++s) {
        std::int32_t* stage = key.data() + (s == 0 ? K_STAGE0 : K_STAGE1);
        const std::int32_t op = in.colorOp[s];
        stage[1] = op;
        // The operation is stored before leaving, because the shader has to see the 1 to skip the
        // stage. Leaving the loop at stage 0 also keeps stage 1 at 0, which is harmless as the
        // shader reads stage 1 only inside the branch of stage 0.
        if (op == 1) {
            break;
        }
        stage[0] = in.hasTexture[s] != 0 ? 1 : 0;
        stage[2] = op != 3 ? in.colorArg1[s] : 0;
        stage[3] = op != 2 ? in.colorArg2[s] : 0;
        const std::int32_t alphaOp = in.alphaOp[s];
        stage[4] = alphaOp;
        // With alpha operation 1 the shader passes the current alpha through and never uses the
        // two alpha arguments, so they stay 0.
        if (alphaOp != 1) {
            stage[5] = alphaOp != 3 ? in.alphaArg1[s] : 0;
            stage[6] = alphaOp != 2 ? in.alphaArg2[s] : 0;
        }
    }
    // Flags are reduced to 0 or 1, so that two different nonzero values do not make two variants.
    key[K_SPECULAR] = in.specular != 0 ? 1 : 0;
    // Only the choice of formula goes into the key. Start, scale, density and colour remain
    // uniforms, so animated fog needs no new program.
    key[K_FOGMODE] = in.fogMode;
    if (in.alphaTest != 0) {
        key[K_ALPHATEST] = 1;
        key[K_ALPHAFUNC] = in.alphaFunc;
    }
    return key;
}

// The source with each discrete uniform it declares turned into a constant of
// the key's value; the rest of the text is unchanged.
std::string WithConstants(const char* source, const Key& key) {
    std::string text = source;
    for (std::size_t i = 0; i < K_COUNT; ++i) {
        const Discrete& d = kDiscrete[i];
        const std::string type = d.boolean ? "bool " : "int ";
        const std::string declaration = "uniform " + type + d.name + ";";
        // The closing semicolon is part of the search, so a name cannot match the beginning of a
        // longer one.
        const std::size_t at = text.find(declaration);
        // Expected for much of the table, since each shader declares only its own inputs:
        // u_fogMode, for one, is not in the vertex source.
        if (at == std::string::npos) {
            continue;
        }
        // For example, a value of 4 turns "uniform int u_colorOp0;" into "const int u_colorOp0 =
        // 4;". The GLSL compiler can then drop the branches that are not taken.
        const std::string value = d.boolean ? (key[i] != 0 ? "true" : "false") : std::to_string(key[i]);
        text.replace(at, declaration.size(), "const " + type + d.name + " = " + value + ";");
    }
    return text;
}

}  // namespace

// Compares raw bytes, so any padding would count too. A NaN equals the same NaN, and 0.0 differs
// from -0.0, which costs no more than an extra pass through Send.
bool GfxGLPipelineInputs::operator==(const GfxGLPipelineInputs& other) const {
    return std::memcmp(this, &other, sizeof(*this)) == 0;
}

// Where a program's uniforms are; -1 for those a variant has as constants or
// does not read.
struct GfxGLPipeline::Locations {
    GLint pretransformed, screenToClip, objectToClip, worldView, lighting, ambient, materialDiffuse,
        materialAmbient, materialEmissive, diffuseSource, ambientSource, emissiveSource;
    // Indexed by texture stage.
    GLint colorOp[2], colorArg1[2], colorArg2[2], alphaOp[2], alphaArg1[2], alphaArg2[2], hasTexture[2];
    GLint textureFactor, specular, fogMode, fogStart, fogScale, fogDensity, fogColor, alphaTest, alphaFunc,
        alphaRef;
};

// Pairs a GL program with a record of the uniform values it holds. GL keeps uniform values in each
// program object, so every program needs its own record. There is no destructor that deletes the
// GL object: Destroy does that, as it needs a living context.
struct GfxGLPipeline::Program {
    GLuint name = 0;
    Locations at{};
    GfxGLPipelineInputs sent;
    std::uint32_t sentGeneration = 0;  ///< sent holds while this is the pipeline's generation
};

// One key and the program built for it. An entry without a program is kept on purpose: it
// remembers the failure, so the same key is not compiled again on each use.
struct GfxGLPipeline::Variant {
    Key key;
    std::unique_ptr<Program> program;  ///< null when it failed to build
};

// Makes no GL call, so it needs no context. A limit of 0 means that no variant is built and the
// general program serves all inputs.
GfxGLPipeline::GfxGLPipeline(std::size_t maxVariants) : m_nMaxVariants(maxVariants) {}
// Defined here because the owned Program and Variant types are complete only in this source file.
// It frees memory but calls no GL, so Destroy has to come first for the GL programs to be deleted.
GfxGLPipeline::~GfxGLPipeline() = default;

// Counts failed builds as well, as they take up places under the limit.
std::size_t GfxGLPipeline::VariantCount() const { return m_Variants.size(); }

// Builds the general program from the unchanged sources, with each discrete input still a uniform,
// so that it can draw any combination. Needs a current context and a loaded function table. On
// failure the members keep their values.
bool GfxGLPipeline::Create(std::string* error) {
    std::unique_ptr<Program> general = Build(kVertexSource, kFragmentSource, error);
    if (general == nullptr) {
        return false;
    }
    m_lpGeneral = std::move(general);
    // Build leaves the new program in use, so this only records what GL already has.
    m_lpBound = m_lpGeneral.get();
    // A new generation makes earlier records of sent values stale: the next Send to a program
    // sends all the uniforms it has.
    ++m_nGeneration;
    return true;
}

// Pass false when the context is already gone: its programs went with it, and only the C++ side is
// cleared. Afterwards Use does nothing until Create succeeds again.
void GfxGLPipeline::Destroy(bool contextAlive) {
    if (contextAlive) {
        GfxGLFunctions& gl = GL();
        for (const Variant& variant : m_Variants) {
            if (variant.program != nullptr) {
                gl.DeleteProgram(variant.program->name);
            }
        }
        if (m_lpGeneral != nullptr) {
            gl.DeleteProgram(m_lpGeneral->name);
        }
    }
    // Comes after the loop, which still needs the names. Remembered failures are dropped too, so
    // those keys are tried again later.
    m_Variants.clear();
    m_lpGeneral.reset();
    // Points into the programs just freed, so it must not outlive them.
    m_lpBound = nullptr;
}

// Chooses a program for the inputs, binds it if needed and sends what changed. Without a general
// program it returns at once, which also lets Select rely on having one to fall back to.
void GfxGLPipeline::Use(const GfxGLPipelineInputs& inputs) {
    if (m_lpGeneral == nullptr) {
        return;
    }
    // Repeated equal inputs stop here, before a key is even built. A null m_lpBound forces the
    // full path, because then no program is known to be in use.
    if (m_lpBound != nullptr && inputs == m_Last) {
        return;
    }
    Program* program = Select(inputs);
    // Select may have built a program and left it in use, in which case m_lpBound already names it
    // and no second bind is made.
    if (program != m_lpBound) {
        GL().UseProgram(program->name);
        m_lpBound = program;
    }
    // Must follow the bind: the glUniform calls act on the program in use.
    Send(*program, inputs);
    m_Last = inputs;
}

// Looks for the key among the known variants, builds one if there is room, and otherwise returns
// the general program. It can change m_lpBound, so the caller must compare with m_lpBound after
// the call and not before.
GfxGLPipeline::Program* GfxGLPipeline::Select(const GfxGLPipelineInputs& inputs) {
    const Key key = KeyOf(inputs);
    for (const Variant& variant : m_Variants) {
        if (variant.key == key) {
            return variant.program != nullptr ? variant.program.get() : m_lpGeneral.get();
        }
    }
    // Variants are not evicted. With a limit of 2, the third distinct key and those after it draw
    // with the general program.
    if (m_Variants.size() >= m_nMaxVariants) {
        return m_lpGeneral.get();
    }
    const std::string vertex = WithConstants(kVertexSource, key);
    const std::string fragment = WithConstants(kFragmentSource, key);
    // No error text is asked for, since a failed variant is not fatal. Programs are held by
    // pointer, so m_lpBound stays valid when the list grows and moves its entries.
    m_Variants.push_back(Variant{key, Build(vertex.c_str(), fragment.c_str(), nullptr)});
    // Building binds the new program (or, when it failed, none).
    m_lpBound = m_Variants.back().program.get();
    // After a failed build m_lpBound is null and so differs from the general program returned
    // here, which makes Use bind that one.
    return m_lpBound != nullptr ? m_lpBound : m_lpGeneral.get();
}

// Compiles and links one pair of sources, looks up the uniforms and leaves the program in use;
// callers record that in m_lpBound. The general program and the variants are given the same
// attribute slots, so changing program does not call for a new vertex layout.
std::unique_ptr<GfxGLPipeline::Program> GfxGLPipeline::Build(const char* vertexSource,
                                                            const char* fragmentSource, std::string* error) {
    GfxGLFunctions& gl = GL();
    const GLuint name = GfxGLBuildProgram(vertexSource, fragmentSource,
                                          {{ATTRIB_POSITION, "a_position"},
                                           {ATTRIB_NORMAL, "a_normal"},
                                           {ATTRIB_DIFFUSE, "a_diffuse"},
                                           {ATTRIB_SPECULAR, "a_specular"},
                                           {ATTRIB_TEXCOORD, "a_texcoord"}},
                                          error);
    if (name == 0) {
        return nullptr;
    }
    auto program = std::make_unique<Program>();
    program->name = name;
    Locations& l = program->at;
    // GL answers -1 for a name that is a constant or was optimized away. The senders skip such
    // locations, so one list serves general program and variants alike.
    const auto at = [&](const char* uniform) { return gl.GetUniformLocation(name, uniform); };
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
        // The stage number is the last digit: u_colorArg10 is argument 1 of stage 0, not argument
        // ten.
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
    // Needed before the two calls below, which write to the program in use.
    gl.UseProgram(name);
    // The samplers read texture units 0 and 1 for the life of the program, so they are set once
    // here and not in Send. GL ignores a location of -1, so a variant without a sampler needs no
    // test.
    gl.Uniform1i(at("u_texture0"), 0);
    gl.Uniform1i(at("u_texture1"), 1);
    return program;
}

namespace {

// Senders of one uniform: only when the program has it and its value is not
// the one it was last sent (every time when all).
void SendInt(GLint at, std::int32_t value, std::int32_t sent, bool all) {
    if (at >= 0 && (all || value != sent)) {
        GL().Uniform1i(at, value);
    }
}

void SendFloat(GLint at, float value, float sent, bool all) {
    // Compares bits and not values: a NaN, which is unequal to itself, would otherwise be sent
    // every time.
    if (at >= 0 && (all || std::memcmp(&value, &sent, sizeof(value)) != 0)) {
        GL().Uniform1f(at, value);
    }
}

// The reference to an array keeps its length, so sizeof covers all three floats. A plain pointer
// parameter would give the size of the pointer.
void SendVec3(GLint at, const float (&value)[3], const float (&sent)[3], bool all) {
    if (at >= 0 && (all || std::memcmp(value, sent, sizeof(value)) != 0)) {
        GL().Uniform3f(at, value[0], value[1], value[2]);
    }
}

void SendVec4(GLint at, const float (&value)[4], const float (&sent)[4], bool all) {
    if (at >= 0 && (all || std::memcmp(value, sent, sizeof(value)) != 0)) {
        GL().Uniform4f(at, value[0], value[1], value[2], value[3]);
    }
}

void SendMat4(GLint at, const float (&value)[16], const float (&sent)[16], bool all) {
    if (at >= 0 && (all || std::memcmp(value, sent, sizeof(value)) != 0)) {
        // GL_FALSE sends the matrix without transposing it, which the order of multiplication in
        // the vertex shader relies on.
        GL().UniformMatrix4fv(at, 1, GL_FALSE, value);
    }
}

}  // namespace

// Brings the uniforms of a program up to date with the inputs; the program must be in use. A
// variant has its discrete inputs as constants, so in practice only matrices, colours, fog values
// and the like are sent to it.
void GfxGLPipeline::Send(Program& program, const GfxGLPipelineInputs& in) {
    const Locations& l = program.at;
    const GfxGLPipelineInputs& sent = program.sent;
    // True for a program that has not been sent to in this generation, when its record says
    // nothing about what GL holds.
    const bool all = program.sentGeneration != m_nGeneration;
    // A bool uniform may be set through glUniform1i, where any nonzero value is true. That matches
    // the 0 or 1 that KeyOf stores.
    SendInt(l.pretransformed, in.pretransformed, sent.pretransformed, all);
    SendMat4(l.screenToClip, in.screenToClip, sent.screenToClip, all);
    SendMat4(l.objectToClip, in.objectToClip, sent.objectToClip, all);
    SendMat4(l.worldView, in.worldView, sent.worldView, all);
    SendInt(l.lighting, in.lighting, sent.lighting, all);
    SendVec4(l.ambient, in.ambient, sent.ambient, all);
    SendVec4(l.materialDiffuse, in.materialDiffuse, sent.materialDiffuse, all);
    SendVec4(l.materialAmbient, in.materialAmbient, sent.materialAmbient, all);
    SendVec4(l.materialEmissive, in.materialEmissive, sent.materialEmissive, all);
    SendInt(l.diffuseSource, in.diffuseSource, sent.diffuseSource, all);
    SendInt(l.ambientSource, in.ambientSource, sent.ambientSource, all);
    SendInt(l.emissiveSource, in.emissiveSource, sent.emissiveSource, all);
    for (int s = 0; s < 2; ++s) {
        SendInt(l.colorOp[s], in.colorOp[s], sent.colorOp[s], all);
        SendInt(l.colorArg1[s], in.colorArg1[s], sent.colorArg1[s], all);
        SendInt(l.colorArg2[s], in.colorArg2[s], sent.colorArg2[s], all);
        SendInt(l.alphaOp[s], in.alphaOp[s], sent.alphaOp[s], all);
        SendInt(l.alphaArg1[s], in.alphaArg1[s], sent.alphaArg1[s], all);
        SendInt(l.alphaArg2[s], in.alphaArg2[s], sent.alphaArg2[s], all);
        SendInt(l.hasTexture[s], in.hasTexture[s], sent.hasTexture[s], all);
    }
    SendVec4(l.textureFactor, in.textureFactor, sent.textureFactor, all);
    SendInt(l.specular, in.specular, sent.specular, all);
    SendInt(l.fogMode, in.fogMode, sent.fogMode, all);
    SendFloat(l.fogStart, in.fogStart, sent.fogStart, all);
    SendFloat(l.fogScale, in.fogScale, sent.fogScale, all);
    SendFloat(l.fogDensity, in.fogDensity, sent.fogDensity, all);
    SendVec3(l.fogColor, in.fogColor, sent.fogColor, all);
    SendInt(l.alphaTest, in.alphaTest, sent.alphaTest, all);
    SendInt(l.alphaFunc, in.alphaFunc, sent.alphaFunc, all);
    // Stays a uniform in variants too, so a changed reference value costs one call and not a new
    // program.
    SendFloat(l.alphaRef, in.alphaRef, sent.alphaRef, all);
    // Has to come after the comparisons, because sent refers to this same record. Inputs the
    // program has no location for are copied as well, which does no harm since they are not sent.
    program.sent = in;
    program.sentGeneration = m_nGeneration;
}

}  // namespace platform
