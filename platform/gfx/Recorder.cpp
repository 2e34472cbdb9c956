// The recording graphics double: a system configured by the test and a
// device that records every call, keeps its states and draws nothing.
#include "platform/gfx/Recorder.h"

#include <algorithm>
#include <new>

#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/VertexDeclaration.h"
#include "platform/gfx/VertexLayout.h"

namespace platform {

namespace {

// Gives tests a graphics system and device that draw nothing but remember what was asked of them.
// The factory builds a system from the shared settings; CreateDevice logs the attempt, judges it
// by those settings and builds a device. Each device call appends a name with numeric arguments to
// the call list, as a rule before checking them, so rejected calls appear too, and then updates
// the state it keeps. Settings, attempts and the latest device live in process-wide statics, so
// they carry over from one test to the next unless cleared. Bound textures, the stream and the
// declaration are held by reference and given back on rebinding, reset or destruction.
GfxRecordingDevice*& LastDeviceSlot() {
    static GfxRecordingDevice* device = nullptr;
    return device;
}

// The value transforms start with after a reset, and the answer of Transform for a state that has
// no slot.
GfxMatrix Identity() {
    GfxMatrix m{};
    for (int i = 0; i < 4; ++i) {
        m.m[i][i] = 1.0f;
    }
    return m;
}

// Index into m_Transforms; -1 marks a state the device does not keep, which callers must test
// before indexing.
int TransformSlot(GfxTransformState state) {
    switch (state) {
    case TS_VIEW: return 0;
    case TS_PROJECTION: return 1;
    case TS_WORLD: return 2;
    default: return -1;
    }
}

// Pointers are recorded only as present or absent, so a recording does not depend on addresses.
double Ptr(const void* p) { return p != nullptr ? 1.0 : 0.0; }

void AppendColor(std::vector<double>& args, const GfxColorValue& c) {
    args.insert(args.end(), {c.r, c.g, c.b, c.a});
}

/// Whether a device of these parameters may exist under the settings.
bool Accepts(const GfxRecordingSystem::Settings& settings, const GfxPresentParameters& p,
             std::uint32_t behaviourFlags) {
    // A windowed request may leave the format unknown and passes even when the set does not list
    // it; a full-screen one must name a listed format.
    const bool format = settings.formats.count(p.backBufferFormat) != 0 ||
                        (p.windowed && p.backBufferFormat == FMT_UNKNOWN);
    // Without a callback any size is accepted.
    const bool size = !settings.acceptSize || settings.acceptSize(p.backBufferWidth, p.backBufferHeight, behaviourFlags);
    return format && size;
}

}  // namespace

// ---------------------------------------------------------------------------
// The system.

GfxRecordingSystem::Settings& GfxRecordingSystem::Config() {
    // Created on first use and shared by all callers, so a test changes the settings through the
    // returned reference before asking for a system.
    static Settings settings;
    return settings;
}

GfxSystem* GfxRecordingSystem::Factory(std::uint32_t sdkVersion) {
    // A version mismatch and a system configured as unavailable look the same to the caller: null.
    if (sdkVersion != SDK_VERSION || !Config().available) {
        return nullptr;
    }
    return new GfxRecordingSystem(Config());
}

std::vector<GfxRecordingSystem::Attempt>& GfxRecordingSystem::Attempts() {
    static std::vector<Attempt> attempts;
    return attempts;
}

// Null when no device exists, but also after the newest one was destroyed while an older one lives
// on.
GfxRecordingDevice* GfxRecordingSystem::LastDevice() { return LastDeviceSlot(); }

GfxRecordingSystem::GfxRecordingSystem(const Settings& settings) : m_Settings(settings) {}

GfxResult GfxRecordingSystem::GetAdapterDisplayMode(std::uint32_t adapter, GfxDisplayMode* mode) {
    if (adapter != ADAPTER_DEFAULT || mode == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *mode = m_Settings.desktop;
    return GFX_OK;
}

GfxResult GfxRecordingSystem::GetDeviceCaps(std::uint32_t adapter, std::uint32_t /*deviceType*/, GfxCaps* caps) {
    if (adapter != ADAPTER_DEFAULT || caps == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *caps = m_Settings.caps;
    return GFX_OK;
}

GfxResult GfxRecordingSystem::GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t /*flags*/,
                                                   GfxAdapterIdentifier* identifier) {
    if (adapter != ADAPTER_DEFAULT || identifier == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *identifier = GfxAdapterIdentifier{};
    // At most the array size less one is copied, so a longer description is cut and the zero left
    // by the initialisation above still ends it.
    const std::size_t n = std::min(m_Settings.description.size(), sizeof(identifier->description) - 1);
    std::copy_n(m_Settings.description.begin(), n, identifier->description);
    const char driver[] = "recording";
    // The range includes the literal's terminating zero.
    std::copy(std::begin(driver), std::end(driver), identifier->driver);
    return GFX_OK;
}

GfxResult GfxRecordingSystem::CheckDeviceFormat(std::uint32_t adapter, std::uint32_t /*deviceType*/,
                                                GfxFormat /*adapterFormat*/, std::uint32_t /*usage*/,
                                                GfxResourceType /*type*/, GfxFormat checkFormat) {
    if (adapter != ADAPTER_DEFAULT) {
        return GFXERR_INVALIDCALL;
    }
    // Only the format being asked about decides; device type, adapter format, usage and resource
    // type are ignored.
    return m_Settings.textureFormats.count(checkFormat) != 0 ? GFX_OK : GFXERR_NOTAVAILABLE;
}

GfxResult GfxRecordingSystem::CreateDevice(std::uint32_t adapter, std::uint32_t /*deviceType*/,
                                           WindowObject* focusWindow, std::uint32_t behaviourFlags,
                                           GfxPresentParameters* parameters, GfxDevice** device) {
    // Cleared before the checks so that failures, too, leave the caller with null.
    if (device != nullptr) {
        *device = nullptr;
    }
    if (adapter != ADAPTER_DEFAULT || parameters == nullptr || device == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    const bool ok = Accepts(m_Settings, *parameters, behaviourFlags);
    // Malformed requests have already returned and are not logged, whereas one the settings refuse
    // is logged with ok false. ok records the settings' verdict, not whether the allocation below
    // succeeded.
    Attempts().push_back(Attempt{parameters->backBufferWidth, parameters->backBufferHeight,
                                 parameters->backBufferFormat, behaviourFlags, parameters->windowed, ok});
    if (!ok) {
        return GFXERR_NOTAVAILABLE;
    }
    // The window is filled in on a local, so the caller's parameters keep their null deviceWindow.
    GfxPresentParameters made = *parameters;
    if (made.deviceWindow == nullptr) {
        made.deviceWindow = focusWindow;
    }
    auto* created = new (std::nothrow) GfxRecordingDevice(made, m_Settings, behaviourFlags);
    if (created == nullptr) {
        return GFXERR_OUTOFMEMORY;
    }
    *device = created;
    return GFX_OK;
}

// ---------------------------------------------------------------------------
// The device.

GfxRecordingDevice::GfxRecordingDevice(const GfxPresentParameters& parameters,
                                       const GfxRecordingSystem::Settings& settings, std::uint32_t behaviourFlags)
    : m_Parameters(parameters), m_Settings(settings), m_nBehaviourFlags(behaviourFlags),
      m_CooperativeLevels(settings.cooperativeLevels.begin(), settings.cooperativeLevels.end()) {
    // ResetStates releases any pointer that is not null and reads m_Parameters, so the pointer
    // members must be null and the parameters set by the time it runs.
    ResetStates();
    // The newest device takes the slot, even while an older one is still alive.
    LastDeviceSlot() = this;
}

GfxRecordingDevice::~GfxRecordingDevice() {
    for (GfxTexture*& texture : m_Textures) {
        if (texture != nullptr) texture->Release();
    }
    if (m_lpStream != nullptr) m_lpStream->Release();
    if (m_lpDeclaration != nullptr) m_lpDeclaration->Release();
    // A newer device may have taken the slot since: with A created before B, destroying A must
    // leave B registered.
    if (LastDeviceSlot() == this) {
        LastDeviceSlot() = nullptr;
    }
}

// Brings the device to its starting state, both on construction and after a successful Reset. The
// recorded calls and the queued cooperative levels are left alone, so a test can follow a sequence
// across the reset.
void GfxRecordingDevice::ResetStates() {
    m_States.Reset(m_Parameters.enableAutoDepthStencil);
    for (GfxTexture*& texture : m_Textures) {
        if (texture != nullptr) texture->Release();
        // Nulled after the release so that neither a later reset nor the destructor releases it a
        // second time.
        texture = nullptr;
    }
    if (m_lpStream != nullptr) m_lpStream->Release();
    m_lpStream = nullptr;
    m_nStreamOffset = 0;
    m_nStreamStride = 0;
    if (m_lpDeclaration != nullptr) m_lpDeclaration->Release();
    m_lpDeclaration = nullptr;
    m_nFvf = 0;
    // The viewport covers the whole back buffer, so m_Parameters must already hold the new size
    // when this runs.
    m_Viewport = GfxViewport{0, 0, m_Parameters.backBufferWidth, m_Parameters.backBufferHeight, 0.0f, 1.0f};
    for (GfxMatrix& m : m_Transforms) {
        m = Identity();
    }
    m_Material = GfxMaterial{};
    m_bInScene = false;
}

// The vectors are taken by value and moved on, so vertex data handed over with std::move is not
// copied again.
void GfxRecordingDevice::Record(const std::string& name, std::vector<double> args, std::vector<std::uint8_t> vertices) {
    m_Calls.push_back(GfxCall{name, std::move(args), std::move(vertices)});
}

// Returns copies in the order of the calls; later calls do not show up in a list already fetched.
std::vector<GfxCall> GfxRecordingDevice::CallsNamed(const std::string& name) const {
    std::vector<GfxCall> named;
    for (const GfxCall& call : m_Calls) {
        if (call.name == name) {
            named.push_back(call);
        }
    }
    return named;
}

std::uint32_t GfxRecordingDevice::RenderState(GfxRenderState state) const { return m_States.RenderState(state); }

std::uint32_t GfxRecordingDevice::SamplerState(std::uint32_t sampler, GfxSamplerState state) const {
    return m_States.SamplerState(sampler, state);
}

std::uint32_t GfxRecordingDevice::TextureStageState(std::uint32_t stage, GfxTextureStageState state) const {
    return m_States.StageState(stage, state);
}

// Adds no reference, so the pointer is good only while the texture stays bound or the caller holds
// it otherwise. A stage out of range gives null.
GfxTexture* GfxRecordingDevice::Texture(std::uint32_t stage) const {
    return stage < GfxGLStateBlock::kStages ? m_Textures[stage] : nullptr;
}

// An unsupported state reads as the identity here, while GetTransform reports an error for it.
GfxMatrix GfxRecordingDevice::Transform(GfxTransformState state) const {
    const int slot = TransformSlot(state);
    return slot >= 0 ? m_Transforms[slot] : Identity();
}

void GfxRecordingDevice::QueueCooperativeLevels(std::vector<GfxResult> results) {
    // New results go behind those still waiting, including the ones the device got from its
    // settings.
    m_CooperativeLevels.insert(m_CooperativeLevels.end(), results.begin(), results.end());
}

GfxResult GfxRecordingDevice::TestCooperativeLevel() {
    Record("TestCooperativeLevel", {});
    // Each call uses up one queued result, and an empty queue means the device is fine: with two
    // results queued, the third call returns GFX_OK.
    if (m_CooperativeLevels.empty()) {
        return GFX_OK;
    }
    // Taken by value because pop_front destroys the element that front refers to.
    const GfxResult result = m_CooperativeLevels.front();
    m_CooperativeLevels.pop_front();
    return result;
}

GfxResult GfxRecordingDevice::Reset(GfxPresentParameters* parameters) {
    if (parameters == nullptr) {
        Record("Reset", {});
        return GFXERR_INVALIDCALL;
    }
    Record("Reset", {static_cast<double>(parameters->backBufferWidth),
                     static_cast<double>(parameters->backBufferHeight),
                     static_cast<double>(parameters->backBufferFormat), parameters->windowed ? 1.0 : 0.0});
    // A refused reset returns before anything is touched, so parameters, states and bindings stay
    // as they were. The request is judged by the same rule as at creation, with the behaviour
    // flags the device was created with.
    if (!m_Settings.resetSucceeds || !Accepts(m_Settings, *parameters, m_nBehaviourFlags)) {
        return GFXERR_DEVICELOST;
    }
    // Saved first because the assignment below overwrites it; a request without a window keeps the
    // previous one.
    WindowObject* window = m_Parameters.deviceWindow;
    m_Parameters = *parameters;
    if (m_Parameters.deviceWindow == nullptr) {
        m_Parameters.deviceWindow = window;
    }
    // Bindings and states fall back to their defaults, so the caller has to set textures, stream
    // and transforms again.
    ResetStates();
    return GFX_OK;
}

GfxResult GfxRecordingDevice::SetViewport(const GfxViewport* viewport) {
    // A null viewport is recorded with no arguments, which tells it apart from a real one with its
    // six.
    if (viewport == nullptr) {
        Record("SetViewport", {});
        return GFXERR_INVALIDCALL;
    }
    Record("SetViewport", {static_cast<double>(viewport->x), static_cast<double>(viewport->y),
                           static_cast<double>(viewport->width), static_cast<double>(viewport->height),
                           viewport->minZ, viewport->maxZ});
    // Stored as given, without checking it against the back buffer.
    m_Viewport = *viewport;
    return GFX_OK;
}

GfxResult GfxRecordingDevice::GetViewport(GfxViewport* viewport) {
    Record("GetViewport", {});
    if (viewport == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *viewport = m_Viewport;
    return GFX_OK;
}

GfxResult GfxRecordingDevice::SetTransform(GfxTransformState state, const GfxMatrix* matrix) {
    std::vector<double> args{static_cast<double>(state)};
    // The matrix follows the state row by row, giving 17 arguments, or just 1 when the matrix is
    // null. The translation is therefore in arguments 13 to 15, counted from 0.
    if (matrix != nullptr) {
        for (const auto& row : matrix->m) {
            args.insert(args.end(), std::begin(row), std::end(row));
        }
    }
    Record("SetTransform", std::move(args));
    const int slot = TransformSlot(state);
    // Checked after recording, so the attempt is visible although no transform changes.
    if (matrix == nullptr || slot < 0) {
        return GFXERR_INVALIDCALL;
    }
    m_Transforms[slot] = *matrix;
    return GFX_OK;
}

GfxResult GfxRecordingDevice::GetTransform(GfxTransformState state, GfxMatrix* matrix) {
    Record("GetTransform", {static_cast<double>(state)});
    const int slot = TransformSlot(state);
    if (matrix == nullptr || slot < 0) {
        return GFXERR_INVALIDCALL;
    }
    *matrix = m_Transforms[slot];
    return GFX_OK;
}

GfxResult GfxRecordingDevice::Clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color,
                                    float z, std::uint32_t stencil) {
    std::vector<double> args{static_cast<double>(count), Ptr(rects), static_cast<double>(flags),
                             static_cast<double>(color), z, static_cast<double>(stencil)};
    // Each rectangle adds four values after the six fixed ones, so two rectangles make 14
    // arguments. The null test keeps a bad call with a count but no array from being read.
    for (std::uint32_t i = 0; rects != nullptr && i < count; ++i) {
        args.insert(args.end(), {static_cast<double>(rects[i].left), static_cast<double>(rects[i].top),
                                 static_cast<double>(rects[i].right), static_cast<double>(rects[i].bottom)});
    }
    Record("Clear", std::move(args));
    // A count of zero is valid with or without an array; only a count lacking its rectangles is
    // refused.
    return count != 0 && rects == nullptr ? GFXERR_INVALIDCALL : GFX_OK;
}

GfxResult GfxRecordingDevice::BeginScene() {
    Record("BeginScene", {});
    // Scenes cannot nest: BeginScene and EndScene must alternate, and a reset closes an open
    // scene. The flag serves these two calls only; drawing, clearing and presenting do not consult
    // it.
    if (m_bInScene) {
        return GFXERR_INVALIDCALL;
    }
    m_bInScene = true;
    return GFX_OK;
}

GfxResult GfxRecordingDevice::EndScene() {
    Record("EndScene", {});
    if (!m_bInScene) {
        return GFXERR_INVALIDCALL;
    }
    m_bInScene = false;
    return GFX_OK;
}

GfxResult GfxRecordingDevice::Present(const Rect* source, const Rect* destination, WindowObject* window,
                                      const void* dirtyRegion) {
    Record("Present", {Ptr(source), Ptr(destination), Ptr(window), Ptr(dirtyRegion)});
    return GFX_OK;
}

GfxResult GfxRecordingDevice::SetRenderState(GfxRenderState state, std::uint32_t value) {
    Record("SetRenderState", {static_cast<double>(state), static_cast<double>(value)});
    // The state block decides whether the state can be set, and its refusal becomes the error
    // code.
    return m_States.SetRenderState(state, value) ? GFX_OK : GFXERR_INVALIDCALL;
}

GfxResult GfxRecordingDevice::GetRenderState(GfxRenderState state, std::uint32_t* value) {
    Record("GetRenderState", {static_cast<double>(state)});
    // Validated before the state block is read, and on failure the caller's value is left
    // untouched.
    if (value == nullptr || !GfxGLStateBlock::IsRenderState(state)) {
        return GFXERR_INVALIDCALL;
    }
    *value = m_States.RenderState(state);
    return GFX_OK;
}

GfxResult GfxRecordingDevice::SetTextureStageState(std::uint32_t stage, GfxTextureStageState state,
                                                   std::uint32_t value) {
    Record("SetTextureStageState", {static_cast<double>(stage), static_cast<double>(state), static_cast<double>(value)});
    return m_States.SetStageState(stage, state, value) ? GFX_OK : GFXERR_INVALIDCALL;
}

GfxResult GfxRecordingDevice::SetSamplerState(std::uint32_t sampler, GfxSamplerState state, std::uint32_t value) {
    Record("SetSamplerState", {static_cast<double>(sampler), static_cast<double>(state), static_cast<double>(value)});
    return m_States.SetSamplerState(sampler, state, value) ? GFX_OK : GFXERR_INVALIDCALL;
}

GfxResult GfxRecordingDevice::GetSamplerState(std::uint32_t sampler, GfxSamplerState state, std::uint32_t* value) {
    Record("GetSamplerState", {static_cast<double>(sampler), static_cast<double>(state)});
    // Both indices are checked against the state block's bounds before the lookup.
    if (value == nullptr || sampler >= GfxGLStateBlock::kSamplers || state >= GfxGLStateBlock::kSamplerStates) {
        return GFXERR_INVALIDCALL;
    }
    *value = m_States.SamplerState(sampler, state);
    return GFX_OK;
}

GfxResult GfxRecordingDevice::SetTexture(std::uint32_t stage, GfxTexture* texture) {
    Record("SetTexture", {static_cast<double>(stage), Ptr(texture)});
    if (stage >= GfxGLStateBlock::kStages) {
        return GFXERR_INVALIDCALL;
    }
    // The new reference is taken before the old one is dropped. If the same texture is bound again
    // and the device holds its last reference, the opposite order would destroy it before it is
    // stored. A null texture simply empties the stage.
    if (texture != nullptr) {
        texture->AddRef();
    }
    if (m_Textures[stage] != nullptr) {
        m_Textures[stage]->Release();
    }
    m_Textures[stage] = texture;
    return GFX_OK;
}

GfxResult GfxRecordingDevice::SetMaterial(const GfxMaterial* material) {
    if (material == nullptr) {
        Record("SetMaterial", {});
        return GFXERR_INVALIDCALL;
    }
    // Four colours of four components and the power make 17 arguments: diffuse from 0, ambient
    // from 4, specular from 8, emissive from 12 and power at 16.
    std::vector<double> args;
    AppendColor(args, material->diffuse);
    AppendColor(args, material->ambient);
    AppendColor(args, material->specular);
    AppendColor(args, material->emissive);
    args.push_back(material->power);
    Record("SetMaterial", std::move(args));
    m_Material = *material;
    return GFX_OK;
}

GfxResult GfxRecordingDevice::SetFVF(std::uint32_t fvf) {
    Record("SetFVF", {static_cast<double>(fvf)});
    m_nFvf = fvf;
    // A vertex format code replaces the declaration, so the reference held on the old one is given
    // back. SetVertexDeclaration does not clear the code in return.
    if (m_lpDeclaration != nullptr) {
        m_lpDeclaration->Release();
        m_lpDeclaration = nullptr;
    }
    return GFX_OK;
}

GfxResult GfxRecordingDevice::SetVertexShader(const void* shader) {
    Record("SetVertexShader", {Ptr(shader)});
    // Only null, which selects no shader, is accepted.
    return shader == nullptr ? GFX_OK : GFXERR_INVALIDCALL;
}

GfxResult GfxRecordingDevice::CreateVertexDeclaration(const GfxVertexElement* elements,
                                                      GfxVertexDeclaration** declaration) {
    std::size_t count = 0;
    // Counts the entries before the one whose stream is 0xFF, looking at no more than 64, so the
    // number recorded leaves out the end marker. A null array counts as 0.
    while (elements != nullptr && count < 64 && elements[count].stream != 0xFF) {
        ++count;
    }
    Record("CreateVertexDeclaration", {static_cast<double>(count)});
    if (elements == nullptr || declaration == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *declaration = new (std::nothrow) GfxGLVertexDeclaration(elements);
    return *declaration != nullptr ? GFX_OK : GFXERR_OUTOFMEMORY;
}

GfxResult GfxRecordingDevice::SetVertexDeclaration(GfxVertexDeclaration* declaration) {
    Record("SetVertexDeclaration", {Ptr(declaration)});
    // Same order as in SetTexture: add first, then release, so that setting the current
    // declaration again cannot destroy it.
    if (declaration != nullptr) {
        declaration->AddRef();
    }
    if (m_lpDeclaration != nullptr) {
        m_lpDeclaration->Release();
    }
    m_lpDeclaration = declaration;
    return GFX_OK;
}

GfxResult GfxRecordingDevice::DrawPrimitiveUP(GfxPrimitiveType type, std::uint32_t count, const void* vertices,
                                              std::uint32_t stride) {
    const std::uint64_t n = GfxGLVertexLayout::VertexCount(type, count);
    std::vector<std::uint8_t> bytes;
    // The vertices are copied now because the caller may reuse its memory after the call. With 3
    // vertices and a stride of 20 that is 60 bytes; beyond 0x10000000 bytes the call is recorded
    // without vertex data.
    if (vertices != nullptr && n * stride <= 0x10000000u) {
        const auto* first = static_cast<const std::uint8_t*>(vertices);
        bytes.assign(first, first + n * stride);
    }
    Record("DrawPrimitiveUP",
           {static_cast<double>(type), static_cast<double>(count), Ptr(vertices), static_cast<double>(stride)},
           std::move(bytes));
    // The type is tested with a single primitive, so a type that yields no vertices is refused
    // while a count of zero still passes. A refused call returns here and leaves the stream bound.
    if (vertices == nullptr || GfxGLVertexLayout::VertexCount(type, 1) == 0) {
        return GFXERR_INVALIDCALL;
    }
    // Drawing from memory leaves stream 0 unset.
    if (m_lpStream != nullptr) {
        m_lpStream->Release();
        m_lpStream = nullptr;
    }
    // After this, DrawPrimitive fails until SetStreamSource binds a buffer again.
    m_nStreamOffset = 0;
    m_nStreamStride = 0;
    return GFX_OK;
}

GfxResult GfxRecordingDevice::CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                                 GfxPool pool, GfxVertexBuffer** buffer) {
    Record("CreateVertexBuffer",
           {static_cast<double>(length), static_cast<double>(usage), static_cast<double>(fvf), static_cast<double>(pool)});
    if (buffer == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *buffer = nullptr;
    // The caller's pointer is already null at this point, so a refused length does not leave a
    // stale buffer behind.
    if (length == 0) {
        return GFXERR_INVALIDCALL;
    }
    try {
        *buffer = new GfxGLVertexBuffer(length, usage, fvf, pool);
    } catch (const std::bad_alloc&) {
        // An exception from the allocation is turned into a result code, so it does not escape
        // through the device interface.
        return GFXERR_OUTOFVIDEOMEMORY;
    }
    return GFX_OK;
}

GfxResult GfxRecordingDevice::SetStreamSource(std::uint32_t stream, GfxVertexBuffer* buffer, std::uint32_t offset,
                                              std::uint32_t stride) {
    Record("SetStreamSource",
           {static_cast<double>(stream), Ptr(buffer), static_cast<double>(offset), static_cast<double>(stride)});
    // The device keeps a single stream; any other index is recorded and refused without touching
    // the current binding.
    if (stream != 0) {
        return GFXERR_INVALIDCALL;
    }
    // Adding before releasing keeps a buffer alive when it is bound again, perhaps only to change
    // its offset or stride.
    if (buffer != nullptr) {
        buffer->AddRef();
    }
    if (m_lpStream != nullptr) {
        m_lpStream->Release();
    }
    m_lpStream = buffer;
    m_nStreamOffset = offset;
    m_nStreamStride = stride;
    return GFX_OK;
}

GfxResult GfxRecordingDevice::DrawPrimitive(GfxPrimitiveType type, std::uint32_t start, std::uint32_t count) {
    const std::uint64_t n = GfxGLVertexLayout::VertexCount(type, count);
    std::vector<std::uint8_t> bytes;
    // Yields null when no stream is set or when the buffer is of another class; the call is then
    // recorded without vertex bytes.
    const auto* source = dynamic_cast<GfxGLVertexBuffer*>(m_lpStream);
    if (source != nullptr && n != 0) {
        // Widened to 64 bits before multiplying so a large start cannot wrap. With offset 16,
        // start 2, stride 20 and 3 vertices, the bytes run from 56 up to, but not including, 116.
        const std::uint64_t first = m_nStreamOffset + static_cast<std::uint64_t>(start) * m_nStreamStride;
        const std::uint64_t end = first + n * m_nStreamStride;
        // A range that runs past the buffer is not read: the recorded call then carries no bytes,
        // and the result code does not reflect it.
        if (end <= source->Length()) {
            bytes.assign(source->Bytes() + first, source->Bytes() + end);
        }
    }
    Record("DrawPrimitive", {static_cast<double>(type), static_cast<double>(start), static_cast<double>(count)},
           std::move(bytes));
    // The condition covers both tests: the call fails without a stream or for a type that yields
    // no vertices, whatever the count.
    return m_lpStream == nullptr || GfxGLVertexLayout::VertexCount(type, 1) == 0 ? GFXERR_INVALIDCALL : GFX_OK;
}

GfxResult GfxRecordingDevice::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                            std::uint32_t usage, GfxFormat format, GfxPool pool, GfxTexture** texture) {
    Record("CreateTexture", {static_cast<double>(width), static_cast<double>(height), static_cast<double>(levels),
                             static_cast<double>(usage), static_cast<double>(format), static_cast<double>(pool)});
    if (texture == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *texture = nullptr;
    // A limit of 0 in the caps means that this side is not limited here, though the memory
    // texture's own maximum still applies.
    if ((m_Settings.caps.maxTextureWidth != 0 && width > m_Settings.caps.maxTextureWidth) ||
        (m_Settings.caps.maxTextureHeight != 0 && height > m_Settings.caps.maxTextureHeight)) {
        return GFXERR_INVALIDCALL;
    }
    *texture = GfxCreateMemoryTexture(width, height, levels, usage, format, pool);
    // The creation function returns null for a bad request and for exhausted memory alike, so both
    // are reported as an invalid call.
    return *texture != nullptr ? GFX_OK : GFXERR_INVALIDCALL;
}

GfxResult GfxRecordingDevice::CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height,
                                                          GfxFormat format, GfxPool pool, GfxSurface** surface) {
    Record("CreateOffscreenPlainSurface",
           {static_cast<double>(width), static_cast<double>(height), static_cast<double>(format), static_cast<double>(pool)});
    if (surface == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *surface = GfxCreateMemorySurface(width, height, format, pool);
    // The texture limits from the caps are not applied to surfaces; only the checks of the memory
    // surface count.
    return *surface != nullptr ? GFX_OK : GFXERR_INVALIDCALL;
}

// Nothing is ever drawn, so each call makes a new zero-filled surface of the back buffer's current
// size, which the caller then owns. Writing to it does not affect later calls.
GfxResult GfxRecordingDevice::GetBackBufferData(GfxSurface** surface) {
    Record("GetBackBufferData", {});
    if (surface == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *surface = GfxCreateMemorySurface(m_Parameters.backBufferWidth, m_Parameters.backBufferHeight, FMT_A8R8G8B8,
                                      POOL_SYSTEMMEM);
    return *surface != nullptr ? GFX_OK : GFXERR_OUTOFMEMORY;
}

std::uint32_t GfxRecordingDevice::MaxTextureSize() {
    Record("MaxTextureSize", {});
    // One number has to hold for both sides, so the smaller limit is reported; if either is 0, the
    // result is 0.
    return std::min(m_Settings.caps.maxTextureWidth, m_Settings.caps.maxTextureHeight);
}

}  // namespace platform
