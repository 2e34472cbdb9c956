// The OpenGL graphics device. It draws into an offscreen back buffer of
// exactly the chosen size and shows it in the window aspect-fit with black
// borders (a full-screen device makes its window cover the desktop; a windowed
// one gives its window a client of the back-buffer size) and tells the window
// how its mouse positions map onto the back buffer.
//
// Coordinates follow the conventions the engine was written for: pixel
// centres lie on integer coordinates, so a pre-transformed vertex (x, y) is
// drawn at GL window position (x + 0.5, height - (y + 0.5)); untransformed
// vertices go through world, view and projection (row vectors, depth 0 to 1)
// and the viewport, with the same half-pixel placement. The viewport clips
// pre-transformed vertices but does not move them. Triangles wound clockwise
// on the screen face the viewer. Only stream 0 and texture stages 0 and 1
// take part in drawing; stages 2 and on must stay disabled, as they start.
// Not for use outside platform/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/StateBlock.h"
#include "platform/gfx/VertexLayout.h"
#include "platform/gfx/gl/BackBuffer.h"
#include "platform/gfx/gl/FramePacer.h"
#include "platform/gfx/gl/Pipeline.h"
#include "platform/gfx/gl/StateCache.h"
#include "platform/gfx/gl/System.h"
#include "platform/gfx/gl/Texture.h"
#include "platform/window/Window.h"

namespace platform {

class GfxGLContext;
class GfxGLTexture;
class GfxGLVertexBuffer;
class GfxGLVertexDeclaration;

/// Everything a draw asks of GL besides its vertices, as plain values that
/// are compared bitwise: the fixed state, the two texture stages (each
/// texture's serial and content version, 0 for none, and its sampler
/// settings), the layout of the packed vertices, the GL primitive mode and
/// the program's inputs. Draws of equal states can share one GL draw.
struct GfxGLDrawState {
    std::uint64_t textureSerial[2] = {};
    std::uint64_t textureVersion[2] = {};
    GfxGLSamplerSettings sampler[2];
    std::uint32_t blend = 0;            ///< 0 or 1; the blend function and equation count only when 1
    std::uint32_t blendSource = 0;
    std::uint32_t blendDestination = 0;
    std::uint32_t blendEquation = 0;
    std::uint32_t depthTest = 0;        ///< 0 or 1; the depth function and mask count only when 1
    std::uint32_t depthFunc = 0;
    std::uint32_t depthWrite = 0;
    std::uint32_t cullFace = 0;         ///< GL_FRONT, GL_BACK or 0 for no culling
    std::uint32_t polygonMode = 0;
    std::int32_t scissor[4] = {};       ///< GL window coordinates: x, y, width, height
    float depthRange[2] = {};
    std::int32_t pretransformed = 0;
    std::int32_t position = -1;         ///< byte offsets in a packed vertex, -1 when absent
    std::int32_t normal = -1;
    std::int32_t diffuse = -1;
    std::int32_t specular = -1;
    std::int32_t texcoord = -1;
    std::uint32_t vertexSize = 0;       ///< bytes from one packed vertex to the next
    std::uint32_t mode = 0;             ///< GL_TRIANGLES, GL_LINES, GL_LINE_STRIP or GL_POINTS
    std::uint32_t unused = 0;           ///< fills what would be padding: the state is compared bytewise
    GfxGLPipelineInputs inputs;

    bool operator==(const GfxGLDrawState& other) const;
};

class GfxGLDevice : public GfxDevice {
public:
    /// Creates a device on the window. Back-buffer formats A8R8G8B8,
    /// X8R8G8B8, A4R4G4B4, A1R5G5B5, R5G6B5 and X1R5G5B5 are accepted (and
    /// FMT_UNKNOWN for a windowed device, which takes the desktop's format
    /// and writes it back); other formats, a size of 0 or one beyond the
    /// adapter's maximum fail with GFXERR_NOTAVAILABLE, as does a window
    /// without OpenGL.
    static GfxResult Create(WindowHandle window, std::uint32_t behaviourFlags, GfxPresentParameters& parameters,
                            const GfxGLSystem::Adapter& adapter, GfxGLDevice** device);

    /// Always GFX_OK: an OpenGL device is never lost.
    GfxResult TestCooperativeLevel() override;
    /// Makes the back buffer again at the parameters' size and format, applies
    /// the window mode and puts every state back to its default.
    GfxResult Reset(GfxPresentParameters* parameters) override;
    GfxResult SetViewport(const GfxViewport* viewport) override;
    GfxResult GetViewport(GfxViewport* viewport) override;
    GfxResult SetTransform(GfxTransformState state, const GfxMatrix* matrix) override;
    GfxResult GetTransform(GfxTransformState state, GfxMatrix* matrix) override;
    /// Clears the target and/or depth within the viewport (and the rects, when
    /// given). There is no stencil buffer: CLEAR_STENCIL fails, as does
    /// CLEAR_ZBUFFER without a depth buffer.
    GfxResult Clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color, float z,
                    std::uint32_t stencil) override;
    GfxResult BeginScene() override;
    GfxResult EndScene() override;
    /// Carries out the frame's drawing, shows the back buffer in the device's
    /// window (source, destination and the window argument are not used) and
    /// swaps. Drawing and clears are held back until the present (or until
    /// something needs GL or the back buffer: a read-back, a texture change,
    /// a reset). A frame that begins with a clear of the whole back buffer,
    /// needed nothing carried out early and repeats the previous presented
    /// frame command for command (states, textures and their contents,
    /// vertices, clears) is not drawn again: the back buffer holds its
    /// picture. Nor is it shown again unless the window's drawable size
    /// changed or the window was exposed since the last swap.
    GfxResult Present(const Rect* source, const Rect* destination, WindowObject* window,
                      const void* dirtyRegion) override;
    GfxResult SetRenderState(GfxRenderState state, std::uint32_t value) override;
    GfxResult GetRenderState(GfxRenderState state, std::uint32_t* value) override;
    GfxResult SetTextureStageState(std::uint32_t stage, GfxTextureStageState state, std::uint32_t value) override;
    GfxResult SetSamplerState(std::uint32_t sampler, GfxSamplerState state, std::uint32_t value) override;
    GfxResult GetSamplerState(std::uint32_t sampler, GfxSamplerState state, std::uint32_t* value) override;
    /// Only textures this device made are accepted.
    GfxResult SetTexture(std::uint32_t stage, GfxTexture* texture) override;
    GfxResult SetMaterial(const GfxMaterial* material) override;
    GfxResult SetFVF(std::uint32_t fvf) override;
    GfxResult SetVertexShader(const void* shader) override;
    GfxResult CreateVertexDeclaration(const GfxVertexElement* elements, GfxVertexDeclaration** declaration) override;
    GfxResult SetVertexDeclaration(GfxVertexDeclaration* declaration) override;
    /// Draws from memory; afterwards stream 0 is unset.
    GfxResult DrawPrimitiveUP(GfxPrimitiveType type, std::uint32_t count, const void* vertices,
                              std::uint32_t stride) override;
    GfxResult CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, GfxPool pool,
                                 GfxVertexBuffer** buffer) override;
    /// Stream 0 only.
    GfxResult SetStreamSource(std::uint32_t stream, GfxVertexBuffer* buffer, std::uint32_t offset,
                              std::uint32_t stride) override;
    GfxResult DrawPrimitive(GfxPrimitiveType type, std::uint32_t start, std::uint32_t count) override;
    GfxResult CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                            GfxFormat format, GfxPool pool, GfxTexture** texture) override;
    GfxResult CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, GfxFormat format, GfxPool pool,
                                          GfxSurface** surface) override;
    GfxResult GetBackBufferData(GfxSurface** surface) override;
    std::uint32_t MaxTextureSize() override;

    /// Presented frames whose commands were carried out; a frame equal to
    /// the one before (see Present) is not.
    std::uint64_t FramesDrawn() const { return m_nFramesDrawn; }
    /// Presented frames that were shown in the window (swapped).
    std::uint64_t FramesShown() const { return m_nFramesShown; }


protected:
    ~GfxGLDevice() override;

private:
    GfxGLDevice(WindowHandle window, const GfxGLSystem::Adapter& adapter);

    /// Checks the size and format of parameters (filling FMT_UNKNOWN in).
    GfxResult CheckParameters(GfxPresentParameters& parameters) const;
    /// Builds the back buffer and the window mode for the parameters.
    GfxResult Configure(const GfxPresentParameters& parameters);
    void ApplyWindowMode();
    void UpdateClientMapping();
    void ResetStates();
    bool BackBufferHasAlpha() const;
    bool Activate();
    /// The state a draw of this layout and primitive type asks for under the
    /// current states, and the textures it draws with.
    void DeriveDrawState(const GfxGLVertexLayout& layout, GfxPrimitiveType type, GfxGLDrawState& state,
                         GfxGLTexture* (&textures)[2]) const;
    /// Sends the state to GL (only what differs from what GL has).
    void ApplyDrawState(const GfxGLDrawState& state, GfxGLTexture* const (&textures)[2]);
    GfxResult Draw(GfxPrimitiveType type, std::uint64_t vertexCount, const std::uint8_t* vertices,
                   std::uint32_t stride);
    /// Records a clear of one rectangle (back-buffer pixels, top-down).
    void RecordClear(std::uint32_t mask, std::uint32_t color, float z, const Rect& area);
    /// Carries out the held-back commands (the context must be current).
    void Execute();
    /// Carries out and forgets the held-back commands before the present:
    /// something else needs GL or the back buffer, so the frame is not
    /// compared with the one before.
    void Flush();
    /// Flush for a texture about to change: only when a held-back draw uses it.
    void OnTextureChange(std::uint64_t serial);
    /// Forgets the held-back commands without carrying them out, releasing their textures.
    void DropBatches();
    /// True when the held-back frame starts with a clear of the whole back
    /// buffer (its colour, and its depth when there is one).
    bool BeginsWithFullClear() const;
    /// True when the held-back frame is the previous presented frame again.
    bool SameAsPrevious() const;
    const GfxGLVertexLayout& CurrentLayout() const;
    void ReleaseBindings();

    /// What a held-back command does, compared bytewise between frames: a
    /// draw (clearMask 0) of its state and packed vertices, or a clear of a
    /// rectangle.
    struct CommandKey {
        GfxGLDrawState state;
        std::uint64_t firstByte = 0;     ///< of the draw's vertices in the frame's vertex bytes
        std::uint32_t vertexCount = 0;
        std::uint32_t clearMask = 0;     ///< GL_COLOR_BUFFER_BIT and/or GL_DEPTH_BUFFER_BIT
        std::uint32_t clearColor = 0;    ///< ARGB
        float clearDepth = 0.0f;
        std::int32_t clearRect[4] = {};  ///< GL scissor: x, y, width, height
    };
    static_assert(sizeof(CommandKey) == sizeof(GfxGLDrawState) + 40, "compared bytewise: no padding");
    /// A held-back command and the textures it holds a reference to.
    struct Batch {
        CommandKey key;
        GfxGLTexture* textures[2] = {};
    };

    std::shared_ptr<GfxGLContext> m_lpContext;
    WindowHandle m_hWindow;
    GfxGLSystem::Adapter m_Adapter;
    GfxPresentParameters m_Parameters;
    GfxGLBackBuffer m_BackBuffer;
    GfxGLPipeline m_Pipeline;
    GfxGLFramePacer m_Pacer;
    GfxGLStateBlock m_States;
    GfxGLStateCache m_Cache;
    GfxViewport m_Viewport{};
    GfxMatrix m_World{};
    GfxMatrix m_View{};
    GfxMatrix m_Projection{};
    GfxMaterial m_Material{};
    GfxGLTexture* m_Textures[GfxGLStateBlock::kStages] = {};
    std::uint32_t m_nFvf = 0;
    GfxGLVertexLayout m_FvfLayout;
    GfxGLVertexDeclaration* m_lpDeclaration = nullptr;
    GfxGLVertexLayout m_DeclarationLayout;
    GfxGLVertexBuffer* m_lpStream = nullptr;
    std::uint32_t m_nStreamOffset = 0;
    std::uint32_t m_nStreamStride = 0;
    bool m_bInScene = false;
    bool m_bConfigured = false;  ///< a back buffer and window mode were set up
    std::vector<Batch> m_Batches;         ///< the frame's clears and draws held back, in order
    std::vector<std::uint8_t> m_Vertices; ///< the draws' packed vertices
    bool m_bExecuting = false;            ///< Execute is running (textures upload, ignore their hook)
    bool m_bFlushedEarly = false;         ///< commands were carried out, or the back buffer read, since the last present
    /// The commands carried out at the previous present, when they began
    /// with a full clear: the back buffer holds the picture they draw.
    std::vector<CommandKey> m_Previous;
    std::vector<std::uint8_t> m_PreviousVertices;
    bool m_bPreviousValid = false;
    /// What the window last showed: a swap was made at this drawable size
    /// with this many exposures of the window seen.
    bool m_bShown = false;
    std::int32_t m_nShownWidth = 0;
    std::int32_t m_nShownHeight = 0;
    std::uint64_t m_nShownExposures = 0;
    std::uint64_t m_nFramesDrawn = 0;
    std::uint64_t m_nFramesShown = 0;
};

}  // namespace platform
