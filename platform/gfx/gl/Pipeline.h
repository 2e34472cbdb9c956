// The fixed-function pipeline of the device as GLSL 1.20 programs:
// pre-transformed and untransformed positions, lighting by the ambient term,
// two texture stages (select, modulate, add), the added (specular) colour,
// fog and the alpha test. Its inputs are plain values that the device derives
// from its states. A general program takes every input as a uniform; for each
// combination of the discrete inputs (switches, sources, operations and
// arguments, fog mode, alpha function) a variant is built on first use with
// those inputs as constants of the same source, so that the compiled code has
// only the path taken. Uniforms are sent to a program only when they change.
// Not for use outside platform/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// Vertex attribute slots of the program.
enum GfxGLAttribute : std::uint32_t {
    ATTRIB_POSITION = 0,
    ATTRIB_NORMAL = 1,
    ATTRIB_DIFFUSE = 2,
    ATTRIB_SPECULAR = 3,
    ATTRIB_TEXCOORD = 4,
};

/// The program's inputs. Matrices are row-major for row vectors (v' = v M).
struct GfxGLPipelineInputs {
    std::int32_t pretransformed = 0;
    float screenToClip[16] = {};    ///< back-buffer pixels (pixel centres on integers) to GL clip space
    float objectToClip[16] = {};    ///< world x view x projection x viewport mapping
    float worldView[16] = {};       ///< for the fog distance
    std::int32_t lighting = 0;
    float ambient[4] = {};          ///< the global ambient colour
    float materialDiffuse[4] = {};
    float materialAmbient[4] = {};
    float materialEmissive[4] = {};
    std::int32_t diffuseSource = 0;   ///< 0 material, 1 vertex diffuse, 2 vertex specular
    std::int32_t ambientSource = 0;
    std::int32_t emissiveSource = 0;
    std::int32_t colorOp[2] = {};     ///< GfxTextureOp per stage
    std::int32_t colorArg1[2] = {};   ///< TA_* per stage
    std::int32_t colorArg2[2] = {};
    std::int32_t alphaOp[2] = {};
    std::int32_t alphaArg1[2] = {};
    std::int32_t alphaArg2[2] = {};
    std::int32_t hasTexture[2] = {};
    float textureFactor[4] = {};
    std::int32_t specular = 0;       ///< add the specular colour after texturing
    std::int32_t fogMode = 0;        ///< GfxFogMode, 0 for no fog
    float fogStart = 0.0f;
    float fogScale = 1.0f;           ///< 1 / (end - start)
    float fogDensity = 1.0f;
    float fogColor[3] = {};
    std::int32_t alphaTest = 0;
    std::int32_t alphaFunc = 8;      ///< GfxCmpFunc
    float alphaRef = 0.0f;           ///< 0 to 255

    bool operator==(const GfxGLPipelineInputs& other) const;
};

class GfxGLPipeline {
public:
    /// How many variants are kept by default; inputs beyond them use the
    /// general program.
    static constexpr std::size_t kMaxVariants = 64;

    /// maxVariants 0 draws everything with the general program.
    explicit GfxGLPipeline(std::size_t maxVariants = kMaxVariants);
    ~GfxGLPipeline();
    GfxGLPipeline(const GfxGLPipeline&) = delete;
    GfxGLPipeline& operator=(const GfxGLPipeline&) = delete;

    /// Compiles and links the general program in the current context; false
    /// (with the driver's log in error) when that fails.
    bool Create(std::string* error);
    /// Deletes the programs (the context must be current, or already gone:
    /// pass contextAlive false then).
    void Destroy(bool contextAlive);
    /// Makes the program for the inputs current (building its variant on
    /// first use) and sends the inputs that changed.
    void Use(const GfxGLPipelineInputs& inputs);
    /// Forgets what was sent and bound (after another program was used).
    void Invalidate() {
        ++m_nGeneration;
        m_lpBound = nullptr;
    }
    /// How many variants were tried so far (built, or failed and left to the
    /// general program).
    std::size_t VariantCount() const;

private:
    struct Locations;
    struct Program;
    struct Variant;
    /// Builds a program of the two sources and finds its uniforms; leaves it
    /// the current program. Null when it does not build.
    static std::unique_ptr<Program> Build(const char* vertexSource, const char* fragmentSource,
                                          std::string* error);
    Program* Select(const GfxGLPipelineInputs& inputs);
    void Send(Program& program, const GfxGLPipelineInputs& inputs);

    std::size_t m_nMaxVariants;
    std::unique_ptr<Program> m_lpGeneral;
    std::vector<Variant> m_Variants;
    Program* m_lpBound = nullptr;
    std::uint32_t m_nGeneration = 1;
    GfxGLPipelineInputs m_Last;  ///< the inputs of the last Use while m_lpBound is set
};

}  // namespace platform
