// A recording double of the graphics system for tests: a system whose
// desktop mode, capabilities and acceptable device sizes and formats are set
// by the test, and a device that keeps every call in order (and the states it
// was left in) instead of drawing. Textures and surfaces live in memory.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/StateBlock.h"

namespace platform {

/// One recorded device call: its name ("SetRenderState", "DrawPrimitiveUP",
/// ...) and its arguments as numbers (states, values, counts, formats; floats
/// stored as their value; pointers as 0 for null and 1 otherwise; matrices as
/// their 16 numbers row by row), plus the bytes of the vertices a draw used.
/// The arguments of each call, in order:
///   TestCooperativeLevel, BeginScene, EndScene, GetBackBufferData,
///   MaxTextureSize, GetViewport: none
///   Reset: width, height, format, windowed (nothing for a null pointer)
///   SetViewport: x, y, width, height, minZ, maxZ (nothing for null)
///   SetTransform: state, then the 16 numbers (nothing more for null)
///   GetTransform, GetRenderState: state
///   Clear: count, rects pointer, flags, colour, z, stencil, then the
///          left, top, right, bottom of every rect
///   Present: source, destination, window and dirty-region pointers
///   SetRenderState: state, value
///   SetTextureStageState: stage, state, value
///   SetSamplerState: sampler, state, value; GetSamplerState: sampler, state
///   SetTexture: stage, texture pointer
///   SetMaterial: diffuse, ambient, specular, emissive (r, g, b, a each), power
///   SetFVF: fvf; SetVertexShader, SetVertexDeclaration: the pointer
///   CreateVertexDeclaration: the number of elements before the end element
///   DrawPrimitiveUP: type, count, vertices pointer, stride (vertices: the
///          bytes of every vertex drawn)
///   CreateVertexBuffer: length, usage, fvf, pool
///   SetStreamSource: stream, buffer pointer, offset, stride
///   DrawPrimitive: type, start, count (vertices: the bytes of every vertex
///          drawn from stream 0, when it holds them)
///   CreateTexture: width, height, levels, usage, format, pool
///   CreateOffscreenPlainSurface: width, height, format, pool
struct GfxCall {
    std::string name;
    std::vector<double> args;
    std::vector<std::uint8_t> vertices;
};

class GfxRecordingDevice;

/// The system double. Install with SetGfxSystemFactory(&GfxRecordingSystem::Factory)
/// after configuring GfxRecordingSystem::Config().
class GfxRecordingSystem : public GfxSystem {
public:
    struct Settings {
        GfxDisplayMode desktop{1024, 768, 60, FMT_X8R8G8B8};
        GfxCaps caps{DEVTYPE_HAL, DEVCAPS_HWTRANSFORMANDLIGHT, 0xFFFE0200u, 0xFFFF0200u, 2048, 2048};
        std::string description = "Recording adapter";
        /// Back-buffer formats CreateDevice accepts (any size unless acceptSize says otherwise).
        std::set<std::uint32_t> formats{FMT_A8R8G8B8, FMT_X8R8G8B8, FMT_R5G6B5, FMT_X1R5G5B5, FMT_A1R5G5B5,
                                        FMT_A4R4G4B4};
        /// Decides whether a size with a vertex-processing flag can be created; null accepts all.
        std::function<bool(std::uint32_t width, std::uint32_t height, std::uint32_t behaviourFlags)> acceptSize;
        /// Formats CheckDeviceFormat accepts as textures.
        std::set<std::uint32_t> textureFormats{FMT_A8R8G8B8, FMT_X8R8G8B8, FMT_A4R4G4B4, FMT_R5G6B5,
                                               FMT_A1R5G5B5, FMT_X1R5G5B5};
        /// Results TestCooperativeLevel returns, front first, before it settles on GFX_OK.
        std::vector<GfxResult> cooperativeLevels;
        /// Whether Reset succeeds.
        bool resetSucceeds = true;
        /// Whether GfxCreateSystem succeeds at all.
        bool available = true;
    };

    /// The settings the next system is made with (reset with Config() = {}).
    static Settings& Config();
    /// The factory to pass to SetGfxSystemFactory.
    static GfxSystem* Factory(std::uint32_t sdkVersion);
    /// Every CreateDevice attempt: width, height, format, behaviour flags and whether it succeeded.
    struct Attempt {
        std::uint32_t width, height;
        GfxFormat format;
        std::uint32_t behaviourFlags;
        bool windowed;
        bool succeeded;
    };
    static std::vector<Attempt>& Attempts();
    /// The device created last (null before the first).
    static GfxRecordingDevice* LastDevice();

    GfxResult GetAdapterDisplayMode(std::uint32_t adapter, GfxDisplayMode* mode) override;
    GfxResult GetDeviceCaps(std::uint32_t adapter, std::uint32_t deviceType, GfxCaps* caps) override;
    GfxResult GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t flags,
                                   GfxAdapterIdentifier* identifier) override;
    GfxResult CheckDeviceFormat(std::uint32_t adapter, std::uint32_t deviceType, GfxFormat adapterFormat,
                                std::uint32_t usage, GfxResourceType type, GfxFormat checkFormat) override;
    GfxResult CreateDevice(std::uint32_t adapter, std::uint32_t deviceType, WindowObject* focusWindow,
                           std::uint32_t behaviourFlags, GfxPresentParameters* parameters,
                           GfxDevice** device) override;

    /// A system with these settings (Factory passes Config()).
    explicit GfxRecordingSystem(const Settings& settings);

protected:
    ~GfxRecordingSystem() override = default;

private:
    Settings m_Settings;
};

/// The device double: records calls, keeps states (starting at the device's
/// documented defaults), draws nothing. Textures and surfaces are memory
/// ones; GetBackBufferData gives a zero-filled surface of the back-buffer
/// size. Reset succeeds when the settings say so and they accept the
/// parameters' format and size; a successful Reset puts every state back to
/// its default.
class GfxRecordingDevice : public GfxDevice {
public:
    explicit GfxRecordingDevice(const GfxPresentParameters& parameters,
                                const GfxRecordingSystem::Settings& settings = GfxRecordingSystem::Settings{},
                                std::uint32_t behaviourFlags = 0);

    const std::vector<GfxCall>& Calls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }
    /// The calls with this name, in order.
    std::vector<GfxCall> CallsNamed(const std::string& name) const;
    std::uint32_t RenderState(GfxRenderState state) const;
    std::uint32_t SamplerState(std::uint32_t sampler, GfxSamplerState state) const;
    std::uint32_t TextureStageState(std::uint32_t stage, GfxTextureStageState state) const;
    GfxTexture* Texture(std::uint32_t stage) const;
    GfxViewport Viewport() const { return m_Viewport; }
    GfxMatrix Transform(GfxTransformState state) const;
    GfxMaterial Material() const { return m_Material; }
    std::uint32_t Fvf() const { return m_nFvf; }
    GfxVertexBuffer* StreamSource() const { return m_lpStream; }
    std::uint32_t StreamStride() const { return m_nStreamStride; }
    GfxVertexDeclaration* VertexDeclaration() const { return m_lpDeclaration; }
    bool InScene() const { return m_bInScene; }
    const GfxPresentParameters& Parameters() const { return m_Parameters; }
    /// Makes the next TestCooperativeLevel calls answer these results.
    void QueueCooperativeLevels(std::vector<GfxResult> results);

    GfxResult TestCooperativeLevel() override;
    GfxResult Reset(GfxPresentParameters* parameters) override;
    GfxResult SetViewport(const GfxViewport* viewport) override;
    GfxResult GetViewport(GfxViewport* viewport) override;
    GfxResult SetTransform(GfxTransformState state, const GfxMatrix* matrix) override;
    GfxResult GetTransform(GfxTransformState state, GfxMatrix* matrix) override;
    GfxResult Clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color, float z,
                    std::uint32_t stencil) override;
    GfxResult BeginScene() override;
    GfxResult EndScene() override;
    GfxResult Present(const Rect* source, const Rect* destination, WindowObject* window,
                      const void* dirtyRegion) override;
    GfxResult SetRenderState(GfxRenderState state, std::uint32_t value) override;
    GfxResult GetRenderState(GfxRenderState state, std::uint32_t* value) override;
    GfxResult SetTextureStageState(std::uint32_t stage, GfxTextureStageState state, std::uint32_t value) override;
    GfxResult SetSamplerState(std::uint32_t sampler, GfxSamplerState state, std::uint32_t value) override;
    GfxResult GetSamplerState(std::uint32_t sampler, GfxSamplerState state, std::uint32_t* value) override;
    GfxResult SetTexture(std::uint32_t stage, GfxTexture* texture) override;
    GfxResult SetMaterial(const GfxMaterial* material) override;
    GfxResult SetFVF(std::uint32_t fvf) override;
    GfxResult SetVertexShader(const void* shader) override;
    GfxResult CreateVertexDeclaration(const GfxVertexElement* elements, GfxVertexDeclaration** declaration) override;
    GfxResult SetVertexDeclaration(GfxVertexDeclaration* declaration) override;
    GfxResult DrawPrimitiveUP(GfxPrimitiveType type, std::uint32_t count, const void* vertices,
                              std::uint32_t stride) override;
    GfxResult CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, GfxPool pool,
                                 GfxVertexBuffer** buffer) override;
    GfxResult SetStreamSource(std::uint32_t stream, GfxVertexBuffer* buffer, std::uint32_t offset,
                              std::uint32_t stride) override;
    GfxResult DrawPrimitive(GfxPrimitiveType type, std::uint32_t start, std::uint32_t count) override;
    GfxResult CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                            GfxFormat format, GfxPool pool, GfxTexture** texture) override;
    GfxResult CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, GfxFormat format, GfxPool pool,
                                          GfxSurface** surface) override;
    GfxResult GetBackBufferData(GfxSurface** surface) override;
    std::uint32_t MaxTextureSize() override;

protected:
    ~GfxRecordingDevice() override;

private:
    void Record(const std::string& name, std::vector<double> args, std::vector<std::uint8_t> vertices = {});
    void ResetStates();

    GfxPresentParameters m_Parameters;
    GfxRecordingSystem::Settings m_Settings;
    std::uint32_t m_nBehaviourFlags;
    std::vector<GfxCall> m_Calls;
    std::deque<GfxResult> m_CooperativeLevels;
    GfxGLStateBlock m_States;
    GfxTexture* m_Textures[GfxGLStateBlock::kStages] = {};
    GfxViewport m_Viewport{};
    GfxMatrix m_Transforms[3]{};
    GfxMaterial m_Material{};
    std::uint32_t m_nFvf = 0;
    GfxVertexDeclaration* m_lpDeclaration = nullptr;
    GfxVertexBuffer* m_lpStream = nullptr;
    std::uint32_t m_nStreamOffset = 0;
    std::uint32_t m_nStreamStride = 0;
    bool m_bInScene = false;
};

}  // namespace platform
