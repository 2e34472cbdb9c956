// The fixed-function pipeline of the device as one GLSL 1.20 program:
// pre-transformed and untransformed positions, lighting by the ambient term,
// two texture stages (select, modulate, add), the added (specular) colour,
// fog and the alpha test. Its inputs are plain values that the device derives
// from its states; they are sent to GL only when they change. Not for use
// outside platform/.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
    GfxGLPipeline();
    ~GfxGLPipeline();
    GfxGLPipeline(const GfxGLPipeline&) = delete;
    GfxGLPipeline& operator=(const GfxGLPipeline&) = delete;

    /// Compiles and links the program in the current context; false (with the
    /// driver's log in error) when that fails.
    bool Create(std::string* error);
    /// Deletes the program (the context must be current, or already gone:
    /// pass contextAlive false then).
    void Destroy(bool contextAlive);
    /// Makes the program current and sends the inputs that changed.
    void Use(const GfxGLPipelineInputs& inputs);
    /// Forgets what was sent (after another program was used).
    void Invalidate() { m_bSent = false; m_bBound = false; }

private:
    struct Locations;
    void Send(const GfxGLPipelineInputs& inputs);

    std::uint32_t m_nProgram = 0;
    std::unique_ptr<Locations> m_lpLocations;
    GfxGLPipelineInputs m_Sent;
    bool m_bSent = false;
    bool m_bBound = false;
};

}  // namespace platform
