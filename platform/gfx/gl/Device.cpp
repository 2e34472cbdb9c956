// The OpenGL graphics device: creation and reset on a window, states, the
// coordinate mapping onto GL, drawing, clearing, presenting and read-back.
#include "platform/gfx/gl/Device.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "platform/gfx/Memory.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/VertexDeclaration.h"
#include "platform/gfx/gl/Context.h"
#include "platform/gfx/gl/Functions.h"
#include "platform/gfx/gl/Texture.h"
#include "platform/window/WindowSystem.h"

namespace platform {

namespace {

// Starts from a zeroed matrix and sets the diagonal. The constructor and ResetStates give it to
// the world, view and projection transforms, so geometry drawn before the first SetTransform is
// taken as clip-space positions.
GfxMatrix Identity() {
    GfxMatrix m{};
    for (int i = 0; i < 4; ++i) {
        m.m[i][i] = 1.0f;
    }
    return m;
}

// Row-vector order: Multiply(a, b) is the transform that applies a first and then b.
// DeriveDrawState depends on this when it chains world, view, projection and the mapping onto GL;
// swapping the arguments changes the result.
GfxMatrix Multiply(const GfxMatrix& a, const GfxMatrix& b) {
    GfxMatrix out{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[r][k] * b.m[k][c];
            }
            out.m[r][c] = sum;
        }
    }
    return out;
}

// Lays the matrix out row by row, element (r, c) at r * 4 + c. The translation row m[3] therefore
// ends up in elements 12 to 15.
void Store(const GfxMatrix& m, float (&out)[16]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[r * 4 + c] = m.m[r][c];
        }
    }
}

/// An ARGB colour as red, green, blue, alpha floats.
void ToFloats(std::uint32_t argb, float* out, int channels = 4) {
    // Shifts each byte out and divides by 255: 0x80FF0000 gives red 1, green 0, blue 0 and alpha
    // 128 / 255, about 0.502. With channels at 3, as for the fog colour, out[3] is never written,
    // so a three-float array is enough. Channels must not exceed the four values built here.
    const float rgba[4] = {static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                           static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                           static_cast<float>(argb & 0xFF) / 255.0f,
                           static_cast<float>((argb >> 24) & 0xFF) / 255.0f};
    for (int i = 0; i < channels; ++i) {
        out[i] = rgba[i];
    }
}

void ToFloats(const GfxColorValue& c, float (&out)[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// The format is a promise to the caller, not the storage: Configure passes the back buffer just a
// size and a depth flag. Afterwards the format decides whether alpha is kept, through
// BackBufferHasAlpha.
bool IsBackBufferFormat(GfxFormat format) {
    switch (format) {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
    case FMT_A4R4G4B4:
    case FMT_A1R5G5B5:
    case FMT_R5G6B5:
    case FMT_X1R5G5B5: return true;
    default: return false;
    }
}

// The source flag matters for the two BOTH values, which name a pair of factors at once, and for
// the default. An unknown value becomes ONE for the source and ZERO for the destination, which is
// plain replacement, as if blending were off.
GLenum BlendFactor(std::uint32_t blend, bool source) {
    switch (blend) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_ONE: return GL_ONE;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA: return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case BLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case BLEND_BOTHSRCALPHA: return source ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_BOTHINVSRCALPHA: return source ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    default: return source ? GL_ONE : GL_ZERO;
    }
}

// Values outside 2 to 5 fall back to addition, so an unknown operation still blends.
GLenum BlendEquation(std::uint32_t op) {
    switch (op) {
    case 2: return GL_FUNC_SUBTRACT;
    case 3: return GL_FUNC_REVERSE_SUBTRACT;
    case 4: return GL_MIN;
    case 5: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// CMP_ALWAYS has no case of its own and shares the default with unknown values, which thus let
// every fragment pass.
GLenum DepthFunc(std::uint32_t func) {
    switch (func) {
    case CMP_NEVER: return GL_NEVER;
    case CMP_LESS: return GL_LESS;
    case CMP_EQUAL: return GL_EQUAL;
    case CMP_LESSEQUAL: return GL_LEQUAL;
    case CMP_GREATER: return GL_GREATER;
    case CMP_NOTEQUAL: return GL_NOTEQUAL;
    case CMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

/// A material colour source as the pipeline takes it: the vertex colour only
/// when vertex colours are on and the vertex has that colour.
std::int32_t MaterialSource(std::uint32_t source, bool colorVertex, const GfxGLVertexLayout& layout) {
    // The result is 0 for the material's own colour, 1 for the vertex's diffuse and 2 for its
    // specular. An offset of 0 counts as present, since absence is a negative offset. MCS_COLOR2
    // on a vertex without specular therefore gives 0 and the material colour is used.
    if (!colorVertex) return 0;
    if (source == MCS_COLOR1 && layout.diffuse >= 0) return 1;
    if (source == MCS_COLOR2 && layout.specular >= 0) return 2;
    return 0;
}

/// The part of the viewport inside the back buffer, in back-buffer pixels.
Rect ClampedViewport(const GfxViewport& v, std::uint32_t width, std::uint32_t height) {
    // Sums are made in 64 bits before they are clamped. With x 100 and width 0xFFFFFFFF a 32-bit
    // sum would wrap to 99 and put the right edge left of the left one; here it clamps to the back
    // buffer's width. A viewport wholly outside collapses to an empty rectangle: x 900 and width
    // 100 on an 800 wide buffer give left and right 800.
    const auto clampTo = [](std::uint64_t value, std::uint32_t limit) {
        return static_cast<std::int32_t>(std::min<std::uint64_t>(value, limit));
    };
    return Rect{clampTo(v.x, width), clampTo(v.y, height), clampTo(static_cast<std::uint64_t>(v.x) + v.width, width),
                clampTo(static_cast<std::uint64_t>(v.y) + v.height, height)};
}

/// The vertex of a triangle strip or fan that position i of its triangle
/// list takes: each triangle keeps the vertex order GL gives it
/// (odd triangles of a strip start with their second vertex, which keeps
/// every triangle's winding).
std::uint32_t ListVertex(GfxPrimitiveType type, std::uint32_t i) {
    // Position i belongs to triangle i / 3, corner i % 3. For positions 3, 4 and 5 a strip gives
    // vertices 2, 1, 3 and a fan gives 0, 2, 3. The highest vertex used is triangle + 2, so a
    // source of n vertices serves n - 2 triangles, which is how Draw sizes its copy.
    const std::uint32_t triangle = i / 3;
    const std::uint32_t corner = i % 3;
    if (type == PT_TRIANGLEFAN) {
        return corner == 0 ? 0 : triangle + corner;
    }
    if ((triangle & 1u) != 0 && corner < 2) {
        return triangle + 1 - corner;
    }
    return triangle + corner;
}

/// The most vertex bytes and commands held back before they are carried out anyway.
constexpr std::size_t kMaxHeldBytes = 4u << 20;
// Counts batches, not calls to Draw, because draws with equal state share one batch. Both limits
// are tested before something is added, so a single draw larger than kMaxHeldBytes is still
// recorded whole, on its own after a flush.
constexpr std::size_t kMaxHeldCommands = 16384;

}  // namespace

// ---------------------------------------------------------------------------
// Creation and lifetime.

GfxGLDevice::GfxGLDevice(WindowHandle window, const GfxGLSystem::Adapter& adapter)
    : m_hWindow(window), m_Adapter(adapter) {
    m_World = m_View = m_Projection = Identity();
}

GfxResult GfxGLDevice::Create(WindowHandle window, std::uint32_t /*behaviourFlags*/, GfxPresentParameters& parameters,
                              const GfxGLSystem::Adapter& adapter, GfxGLDevice** device) {
    *device = nullptr;
    if (!adapter.available) {
        return GFXERR_NOTAVAILABLE;
    }
    // Software GL drivers allocate and free a large block for every draw;
    // without this the C library hands it back to the system each time, and
    // the page faults cost more than the drawing. Setting the trim threshold
    // stops the C library from raising its mmap threshold by itself, so
    // blocks of a few megabytes (a read-back, a driver's scene) are taken
    // from the heap too, or each one would be mapped and faulted in anew.
    static const bool keepFreedMemory = mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024) != 0 &&
                                        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) != 0;
    // The static initialiser runs both mallopt calls once per process, on the first Create that
    // finds an available adapter. The outcome is not acted on: a refusal costs speed, not
    // correctness.
    static_cast<void>(keepFreedMemory);
    GfxGLDevice* made = new (std::nothrow) GfxGLDevice(window, adapter);
    if (made == nullptr) {
        return GFXERR_OUTOFMEMORY;
    }
    // This may fill in the back-buffer format in the caller's own structure, so the caller sees
    // which format was chosen. It comes before any GL work, so bad parameters never create a
    // context.
    GfxResult result = made->CheckParameters(parameters);
    if (GfxSucceeded(result)) {
        // The context has to exist and be current before the GL functions are loaded, and both
        // have to be done before the pipeline and the back buffer are made below. Each later step
        // is skipped once result holds a failure.
        made->m_lpContext = GfxGLContext::Create(window);
        if (!made->m_lpContext || !GL().Load()) {
            result = GFXERR_NOTAVAILABLE;
        }
    }
    if (GfxSucceeded(result)) {
        // The hook holds a bare pointer to the device, while textures share ownership of the
        // context and can outlive the device. The destructor must therefore remove the hook before
        // the device's memory goes.
        made->m_lpContext->SetTextureHook([made](std::uint64_t serial) { made->OnTextureChange(serial); });
    }
    if (GfxSucceeded(result) && !made->m_Pipeline.Create(nullptr)) {
        result = GFXERR_NOTAVAILABLE;
    }
    if (GfxSucceeded(result)) {
        result = made->Configure(parameters);
    }
    // Failures from any step after construction meet here. The destructor copes with a half-made
    // device: it tests for a missing context and leaves the window alone unless Configure got far
    // enough to change it. The caller's pointer stays null.
    if (GfxFailed(result)) {
        made->Release();
        return result;
    }
    *device = made;
    return GFX_OK;
}

GfxGLDevice::~GfxGLDevice() {
    // Tear-down order matters. Held draws need the current context and their textures, so they go
    // first; then the hook is removed, the bindings are released and the GL objects deleted, and
    // the context goes last. When the context can't be made current, held commands are dropped
    // unexecuted and the GL objects are merely forgotten.
    const bool current = m_lpContext && m_lpContext->MakeCurrent();
    if (current) {
        Flush();
    }
    DropBatches();
    if (m_lpContext) {
        m_lpContext->SetTextureHook(nullptr);
    }
    ReleaseBindings();
    m_Pipeline.Destroy(current);
    m_BackBuffer.Destroy(current);
    if (m_lpContext) {
        m_lpContext->Destroy();
    }
    // The window belongs to someone else and may be gone before the device, hence the IsWindow
    // test. Without a completed back buffer in Configure the device never touched the window's
    // mode or mapping, so there is nothing to undo.
    if (m_bConfigured && IsWindow(m_hWindow)) {
        SetClientMapping(m_hWindow, Rect{}, 0, 0);
        if (!m_Parameters.windowed) {
            SDL_SetWindowFullscreen(static_cast<SDL_Window*>(GetNativeWindow(m_hWindow)), 0);
        }
    }
}

// Gives up the references taken by SetTexture, SetStreamSource and SetVertexDeclaration and nulls
// the pointers, so a second call does nothing. Held batches are unaffected: they have their own
// texture references and a copy of their vertices.
void GfxGLDevice::ReleaseBindings() {
    for (GfxGLTexture*& texture : m_Textures) {
        if (texture != nullptr) {
            texture->Release();
            texture = nullptr;
        }
    }
    if (m_lpStream != nullptr) {
        m_lpStream->Release();
        m_lpStream = nullptr;
    }
    if (m_lpDeclaration != nullptr) {
        m_lpDeclaration->Release();
        m_lpDeclaration = nullptr;
    }
    m_nStreamOffset = 0;
    m_nStreamStride = 0;
}

GfxResult GfxGLDevice::CheckParameters(GfxPresentParameters& parameters) const {
    // An unknown format is filled in for windowed mode alone; full screen has to name one and
    // otherwise fails the next test.
    if (parameters.backBufferFormat == FMT_UNKNOWN && parameters.windowed) {
        parameters.backBufferFormat = FMT_X8R8G8B8;
    }
    if (!IsBackBufferFormat(parameters.backBufferFormat)) {
        return GFXERR_NOTAVAILABLE;
    }
    // The picture is a texture and the depth buffer may be a renderbuffer, so the size has to fit
    // both limits. With limits of 8192 and 4096 a side of 4096 passes and 4097 is refused. A zero
    // size is refused too, not taken from the window.
    const std::uint32_t limit = std::min(m_Adapter.maxTextureSize, m_Adapter.maxRenderbufferSize);
    if (parameters.backBufferWidth == 0 || parameters.backBufferHeight == 0 || parameters.backBufferWidth > limit ||
        parameters.backBufferHeight > limit) {
        return GFXERR_NOTAVAILABLE;
    }
    return GFX_OK;
}

// Shared by Create and Reset, and expects parameters that CheckParameters has passed. m_Parameters
// is overwritten only once the new back buffer exists, so after a failure it still describes the
// last good configuration.
GfxResult GfxGLDevice::Configure(const GfxPresentParameters& parameters) {
    if (!Activate()) {
        DropBatches();
        return GFXERR_NOTAVAILABLE;
    }
    // Held commands carry scissor and clear rectangles worked out for the old back buffer's size,
    // so they are carried out before it is destroyed. The flush also marks the frame as begun
    // early, which keeps the next Present from treating it as a repeat.
    Flush();
    // A new back buffer holds no presented frame, and the window mode may change.
    m_bPreviousValid = false;
    m_bShown = false;
    // The old back buffer goes before the new one is made, so the two never take memory together.
    // If creation then fails there is no back buffer at all until another Configure succeeds,
    // which is why Reset tries again with the previous parameters.
    m_BackBuffer.Destroy(true);
    if (!m_BackBuffer.Create(parameters.backBufferWidth, parameters.backBufferHeight,
                             parameters.enableAutoDepthStencil)) {
        return GFXERR_NOTAVAILABLE;
    }
    m_Parameters = parameters;
    m_Parameters.deviceWindow = m_hWindow;
    m_bConfigured = true;
    if (m_Parameters.backBufferCount == 0) {
        m_Parameters.backBufferCount = 1;
    }
    // Making the back buffer binds objects and clears directly, behind the cache's back. Without
    // this the cache could go on believing in bindings that no longer hold.
    m_Cache.Invalidate();
    // Has to follow the back buffer's creation, since the default viewport and the depth states
    // are taken from its size and its depth buffer.
    ResetStates();
    ApplyWindowMode();
    const bool immediate = parameters.presentationInterval == PRESENT_INTERVAL_IMMEDIATE;
    // SDL returns 0 when it accepts the interval. If a synchronised swap is refused, syncOn is
    // false and the pacer is told not to count on the swap to wait. For immediate presentation the
    // pacer is switched off on the line below.
    const bool syncOn = SDL_GL_SetSwapInterval(immediate ? 0 : 1) == 0;
    m_Pacer.SetEnabled(!immediate);
    m_Pacer.SetSyncExpected(syncOn, GfxGLFramePacer::RefreshRateOf(SDL_GL_GetCurrentWindow()));
    m_Pipeline.Invalidate();
    return GFX_OK;
}

// Puts the device back to its defaults: no bindings, a viewport over the whole back buffer with
// depth 0 to 1, identity transforms and no vertex format. It also ends an open scene, so
// BeginScene succeeds after a Reset made in the middle of one.
void GfxGLDevice::ResetStates() {
    ReleaseBindings();
    m_States.Reset(m_BackBuffer.HasDepth());
    m_Viewport = GfxViewport{0, 0, m_BackBuffer.Width(), m_BackBuffer.Height(), 0.0f, 1.0f};
    m_World = m_View = m_Projection = Identity();
    m_Material = GfxMaterial{};
    m_nFvf = 0;
    m_FvfLayout = GfxGLVertexLayout{};
    m_DeclarationLayout = GfxGLVertexLayout{};
    m_bInScene = false;
}

void GfxGLDevice::ApplyWindowMode() {
    SDL_Window* native = static_cast<SDL_Window*>(GetNativeWindow(m_hWindow));
    if (native == nullptr) {
        return;
    }
    if (m_Parameters.windowed) {
        // Full screen is left before the size is set, because SDL sizes a full-screen window to
        // the display and the wanted size has to apply to the ordinary window.
        SDL_SetWindowFullscreen(native, 0);
        SDL_SetWindowSize(native, static_cast<int>(m_Parameters.backBufferWidth),
                          static_cast<int>(m_Parameters.backBufferHeight));
    } else {
        // Desktop full screen keeps the display's current mode. The back buffer may then differ in
        // size from the screen, and Show fits it in.
        SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN_DESKTOP);
        // Drivers without a desktop leave the window's size alone: make it
        // cover the display as a desktop would.
        SDL_Rect bounds;
        // SDL reports a failure as a negative index; the first display is used then.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(native));
        if (windowsystem::IsHeadless() && SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowPosition(native, bounds.x, bounds.y);
            SDL_SetWindowSize(native, bounds.w, bounds.h);
        }
    }
    // Comes after the size changes, because the mapping is computed from the window's size as it
    // is now.
    UpdateClientMapping();
}

// Tells the window system which part of the client area shows the picture, so positions can be
// turned into back-buffer pixels. It uses the window's size in window units, whereas Present shows
// in drawable pixels; the two differ on high-density displays. For 800 by 600 in a 1920 by 1080
// window the scale is 1.8 and the rectangle runs from 240, 0 to 1680, 1080.
void GfxGLDevice::UpdateClientMapping() {
    SDL_Window* native = static_cast<SDL_Window*>(GetNativeWindow(m_hWindow));
    if (native == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(native, &width, &height);
    const GfxGLFit fit = GfxGLFit::Compute(m_BackBuffer.Width(), m_BackBuffer.Height(), width, height);
    SetClientMapping(m_hWindow, Rect{fit.x, fit.y, fit.x + fit.width, fit.y + fit.height},
                     static_cast<int>(m_BackBuffer.Width()), static_cast<int>(m_BackBuffer.Height()));
}

// Drives two things that have to agree: whether drawing and clearing may write alpha, and whether
// GetBackBufferData forces alpha to 255 in its copy.
bool GfxGLDevice::BackBufferHasAlpha() const {
    const GfxFormat f = m_Parameters.backBufferFormat;
    return f == FMT_A8R8G8B8 || f == FMT_A4R4G4B4 || f == FMT_A1R5G5B5;
}

// To be called before any GL work, since other code may have made a different context current.
// False means the context or its window is gone, and the callers then drop their commands or
// report a lost device.
bool GfxGLDevice::Activate() { return m_lpContext && m_lpContext->MakeCurrent(); }

// ---------------------------------------------------------------------------
// Device state.

GfxResult GfxGLDevice::TestCooperativeLevel() { return GFX_OK; }

GfxResult GfxGLDevice::Reset(GfxPresentParameters* parameters) {
    if (parameters == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    // Works on a copy, so the caller's structure stays as it was unless the reset succeeds, and
    // then only its format is written. A request refused by CheckParameters leaves the running
    // device untouched, states included.
    GfxPresentParameters wanted = *parameters;
    if (const GfxResult checked = CheckParameters(wanted); GfxFailed(checked)) {
        return checked;
    }
    // Has to be a copy, because Configure assigns to m_Parameters. When the fallback succeeds the
    // device keeps its old size and mode but not its states: bindings, transforms and render
    // states are back at their defaults although Reset reports failure.
    const GfxPresentParameters previous = m_Parameters;
    if (GfxFailed(Configure(wanted))) {
        // Keep a usable device at the size it had.
        Configure(previous);
        return GFXERR_NOTAVAILABLE;
    }
    parameters->backBufferFormat = wanted.backBufferFormat;
    return GFX_OK;
}

GfxResult GfxGLDevice::SetViewport(const GfxViewport* viewport) {
    if (viewport == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    // Stored as given, even when it reaches outside the back buffer; the clamping is done where it
    // is used. Like the other state setters this makes no GL call and needs no flush, because held
    // draws already carry the values they were recorded with.
    m_Viewport = *viewport;
    return GFX_OK;
}

GfxResult GfxGLDevice::GetViewport(GfxViewport* viewport) {
    if (viewport == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *viewport = m_Viewport;
    return GFX_OK;
}

// The three matrices are kept apart and combined at each draw, so they may be set in any order.
GfxResult GfxGLDevice::SetTransform(GfxTransformState state, const GfxMatrix* matrix) {
    if (matrix == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    switch (state) {
    case TS_WORLD: m_World = *matrix; return GFX_OK;
    case TS_VIEW: m_View = *matrix; return GFX_OK;
    case TS_PROJECTION: m_Projection = *matrix; return GFX_OK;
    default: return GFXERR_INVALIDCALL;
    }
}

GfxResult GfxGLDevice::GetTransform(GfxTransformState state, GfxMatrix* matrix) {
    if (matrix == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    switch (state) {
    case TS_WORLD: *matrix = m_World; return GFX_OK;
    case TS_VIEW: *matrix = m_View; return GFX_OK;
    case TS_PROJECTION: *matrix = m_Projection; return GFX_OK;
    default: return GFXERR_INVALIDCALL;
    }
}

GfxResult GfxGLDevice::SetRenderState(GfxRenderState state, std::uint32_t value) {
    return m_States.SetRenderState(state, value) ? GFX_OK : GFXERR_INVALIDCALL;
}

GfxResult GfxGLDevice::GetRenderState(GfxRenderState state, std::uint32_t* value) {
    if (value == nullptr || !GfxGLStateBlock::IsRenderState(state)) {
        return GFXERR_INVALIDCALL;
    }
    *value = m_States.RenderState(state);
    return GFX_OK;
}

GfxResult GfxGLDevice::SetTextureStageState(std::uint32_t stage, GfxTextureStageState state, std::uint32_t value) {
    return m_States.SetStageState(stage, state, value) ? GFX_OK : GFXERR_INVALIDCALL;
}

GfxResult GfxGLDevice::SetSamplerState(std::uint32_t sampler, GfxSamplerState state, std::uint32_t value) {
    return m_States.SetSamplerState(sampler, state, value) ? GFX_OK : GFXERR_INVALIDCALL;
}

GfxResult GfxGLDevice::GetSamplerState(std::uint32_t sampler, GfxSamplerState state, std::uint32_t* value) {
    // Stage and state are range-checked here, before the state block is asked for the value.
    if (value == nullptr || sampler >= GfxGLStateBlock::kSamplers || state >= GfxGLStateBlock::kSamplerStates) {
        return GFXERR_INVALIDCALL;
    }
    *value = m_States.SamplerState(sampler, state);
    return GFX_OK;
}

GfxResult GfxGLDevice::SetTexture(std::uint32_t stage, GfxTexture* texture) {
    if (stage >= GfxGLStateBlock::kStages) {
        return GFXERR_INVALIDCALL;
    }
    GfxGLTexture* ours = nullptr;
    if (texture != nullptr) {
        // A texture name means something only in its own context, so a texture made by another
        // device, or one of another class, is refused and the stage keeps what it had.
        ours = dynamic_cast<GfxGLTexture*>(texture);
        if (ours == nullptr || ours->Context() != m_lpContext.get()) {
            return GFXERR_INVALIDCALL;
        }
        // The new reference is taken before the old one is given up. Setting the texture that is
        // already bound would otherwise let its count reach zero for a moment and destroy it.
        ours->AddRef();
    }
    if (m_Textures[stage] != nullptr) {
        m_Textures[stage]->Release();
    }
    m_Textures[stage] = ours;
    return GFX_OK;
}

GfxResult GfxGLDevice::SetMaterial(const GfxMaterial* material) {
    if (material == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    m_Material = *material;
    return GFX_OK;
}

// An FVF and a declaration exclude each other: setting the FVF drops the declaration so that
// CurrentLayout picks the new layout. An unusable code is still accepted here and shows up as an
// invalid call in Draw, which tests the layout.
GfxResult GfxGLDevice::SetFVF(std::uint32_t fvf) {
    m_nFvf = fvf;
    m_FvfLayout = GfxGLVertexLayout::FromFvf(fvf);
    if (m_lpDeclaration != nullptr) {
        m_lpDeclaration->Release();
        m_lpDeclaration = nullptr;
    }
    return GFX_OK;
}

// Drawing goes through the device's own pipeline, so the one value accepted is null, meaning no
// shader.
GfxResult GfxGLDevice::SetVertexShader(const void* shader) { return shader == nullptr ? GFX_OK : GFXERR_INVALIDCALL; }

GfxResult GfxGLDevice::CreateVertexDeclaration(const GfxVertexElement* elements,
                                               GfxVertexDeclaration** declaration) {
    if (elements == nullptr || declaration == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *declaration = new (std::nothrow) GfxGLVertexDeclaration(elements);
    return *declaration != nullptr ? GFX_OK : GFXERR_OUTOFMEMORY;
}

// The layout is worked out once here, not at each draw. Null goes back to the layout of the last
// SetFVF, which is kept for that purpose. As with textures, the new reference is taken before the
// old one is released.
GfxResult GfxGLDevice::SetVertexDeclaration(GfxVertexDeclaration* declaration) {
    GfxGLVertexDeclaration* ours = nullptr;
    if (declaration != nullptr) {
        ours = dynamic_cast<GfxGLVertexDeclaration*>(declaration);
        if (ours == nullptr) {
            return GFXERR_INVALIDCALL;
        }
        ours->AddRef();
        m_DeclarationLayout = GfxGLVertexLayout::FromElements(ours->Elements());
    }
    if (m_lpDeclaration != nullptr) {
        m_lpDeclaration->Release();
    }
    m_lpDeclaration = ours;
    return GFX_OK;
}

// A declaration takes precedence over the FVF. The result refers to a member of the device and
// changes with the next SetFVF, SetVertexDeclaration or Reset.
const GfxGLVertexLayout& GfxGLDevice::CurrentLayout() const {
    return m_lpDeclaration != nullptr ? m_DeclarationLayout : m_FvfLayout;
}

// ---------------------------------------------------------------------------
// Resources.

GfxResult GfxGLDevice::CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                          GfxPool pool, GfxVertexBuffer** buffer) {
    if (buffer == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *buffer = nullptr;
    // A buffer created with an FVF has to hold at least one whole vertex of it; with an FVF of 0
    // any length but zero will do.
    if (length == 0 || (fvf != 0 && length < GfxGLVertexLayout::FromFvf(fvf).size)) {
        return GFXERR_INVALIDCALL;
    }
    try {
        *buffer = new GfxGLVertexBuffer(length, usage, fvf, pool);
    } catch (const std::bad_alloc&) {
        return GFXERR_OUTOFVIDEOMEMORY;
    }
    return GFX_OK;
}

GfxResult GfxGLDevice::SetStreamSource(std::uint32_t stream, GfxVertexBuffer* buffer, std::uint32_t offset,
                                       std::uint32_t stride) {
    // Stream 0 is the one stream there is. Offset and stride are stored unchecked, because whether
    // they fit depends on the draw; DrawPrimitive tests them against the buffer's length.
    if (stream != 0) {
        return GFXERR_INVALIDCALL;
    }
    GfxGLVertexBuffer* ours = nullptr;
    if (buffer != nullptr) {
        ours = dynamic_cast<GfxGLVertexBuffer*>(buffer);
        if (ours == nullptr) {
            return GFXERR_INVALIDCALL;
        }
        ours->AddRef();
    }
    if (m_lpStream != nullptr) {
        m_lpStream->Release();
    }
    m_lpStream = ours;
    m_nStreamOffset = offset;
    m_nStreamStride = stride;
    return GFX_OK;
}

GfxResult GfxGLDevice::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                     std::uint32_t usage, GfxFormat format, GfxPool pool, GfxTexture** texture) {
    if (texture == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *texture = nullptr;
    // Sizes are tested against the adapter's limit here, because the memory texture's own check
    // knows nothing of the adapter. The new texture is given the shared context, so it can still
    // ask whether the context lives after the device has gone.
    if (!GfxGLTexture::IsDeviceFormat(format) || width > m_Adapter.maxTextureSize ||
        height > m_Adapter.maxTextureSize ||
        GfxFailed(GfxMemoryTexture::CheckParameters(width, height, levels, format, nullptr))) {
        return GFXERR_INVALIDCALL;
    }
    try {
        *texture = new GfxGLTexture(m_lpContext, m_Adapter.s3tc, width, height, levels, usage, format, pool);
    } catch (const std::bad_alloc&) {
        return GFXERR_OUTOFVIDEOMEMORY;
    }
    return GFX_OK;
}

GfxResult GfxGLDevice::CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, GfxFormat format,
                                                   GfxPool pool, GfxSurface** surface) {
    if (surface == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *surface = GfxCreateMemorySurface(width, height, format, pool);
    return *surface != nullptr ? GFX_OK : GFXERR_INVALIDCALL;
}

std::uint32_t GfxGLDevice::MaxTextureSize() { return m_Adapter.maxTextureSize; }

// ---------------------------------------------------------------------------
// Frames.

GfxResult GfxGLDevice::BeginScene() {
    // The flag serves to pair BeginScene with EndScene: a second begin or a stray end is refused.
    // Draw, Clear and Present do not consult it.
    if (m_bInScene) {
        return GFXERR_INVALIDCALL;
    }
    m_bInScene = true;
    return GFX_OK;
}

GfxResult GfxGLDevice::EndScene() {
    if (!m_bInScene) {
        return GFXERR_INVALIDCALL;
    }
    m_bInScene = false;
    return GFX_OK;
}

GfxResult GfxGLDevice::Clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color,
                             float z, std::uint32_t /*stencil*/) {
    const bool target = (flags & CLEAR_TARGET) != 0;
    const bool depth = (flags & CLEAR_ZBUFFER) != 0;
    // Refused as a whole before anything is recorded: stencil clears, depth clears without a depth
    // buffer, and a count without rectangles. The target part of such a call is not carried out
    // either.
    if ((flags & CLEAR_STENCIL) != 0 || (depth && !m_BackBuffer.HasDepth()) || (count != 0 && rects == nullptr)) {
        return GFXERR_INVALIDCALL;
    }
    if (!Activate()) {
        return GFXERR_DEVICELOST;
    }
    if (!target && !depth) {
        return GFX_OK;
    }
    const auto width = m_BackBuffer.Width();
    const auto height = m_BackBuffer.Height();
    const Rect area = ClampedViewport(m_Viewport, width, height);
    const std::uint32_t mask = (target ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0);
    // Cuts a rectangle to the viewport and records what is left. In a viewport from 100 to 300 a
    // rectangle from 50 to 150 clears 100 to 150, and one from 0 to 100 leaves nothing and records
    // no command. Each surviving rectangle becomes a command of its own.
    const auto clearRect = [&](const Rect& r) {
        const Rect c{std::max(r.left, area.left), std::max(r.top, area.top), std::min(r.right, area.right),
                     std::min(r.bottom, area.bottom)};
        if (c.right > c.left && c.bottom > c.top) {
            RecordClear(mask, color, z, c);
        }
    };
    if (count == 0) {
        clearRect(area);
    } else {
        for (std::uint32_t i = 0; i < count; ++i) {
            clearRect(rects[i]);
        }
    }
    return GFX_OK;
}

// A clear is queued among the draws so that their order is kept. A non-zero clearMask is what
// tells it from a draw in Execute, in Draw's merging test and in BeginsWithFullClear.
void GfxGLDevice::RecordClear(std::uint32_t mask, std::uint32_t color, float z, const Rect& area) {
    if (m_Batches.size() >= kMaxHeldCommands) {
        Flush();
    }
    Batch batch;
    batch.key.clearMask = mask;
    batch.key.clearColor = color;
    batch.key.clearDepth = std::clamp(z, 0.0f, 1.0f);
    batch.key.clearRect[0] = area.left;
    // GL counts rows from the bottom. On a 600 row back buffer an area from top 10 to bottom 110
    // starts at row 490 and is 100 high.
    batch.key.clearRect[1] = static_cast<std::int32_t>(m_BackBuffer.Height()) - area.bottom;
    batch.key.clearRect[2] = area.right - area.left;
    batch.key.clearRect[3] = area.bottom - area.top;
    m_Batches.push_back(batch);
}

GfxResult GfxGLDevice::Present(const Rect* /*source*/, const Rect* /*destination*/, WindowObject* /*window*/,
                               const void* /*dirtyRegion*/) {
    SDL_Window* native = static_cast<SDL_Window*>(GetNativeWindow(m_hWindow));
    if (native == nullptr || !Activate()) {
        return GFXERR_DEVICELOST;
    }
    // Commands that begin with a full clear draw the same picture whatever
    // the back buffer held (textures are as they were when drawn with: a
    // change carries the draws out first). When they are the previous
    // present's again and nothing was carried out or read in between, the
    // back buffer already holds that picture.
    const bool whole = BeginsWithFullClear();
    // m_bFlushedEarly matters because a list that was partly carried out is no longer the whole
    // frame, so comparing the remainder would prove nothing about what the back buffer holds.
    const bool repeated = !m_bFlushedEarly && whole && m_bPreviousValid && SameAsPrevious();
    if (!repeated) {
        // Execute, not Flush: the commands are still needed below as the record for the next
        // comparison, and the frame must not be marked as flushed early.
        Execute();
        ++m_nFramesDrawn;
    }
    // Holds even after an early flush, because a list that begins with a full clear determines the
    // picture by itself. Without such a clear the picture depends on what was there before, and
    // the next frame cannot be compared with it.
    m_bPreviousValid = whole;
    if (whole) {
        m_Previous.clear();
        // Keeps the keys but no texture references. Serial and content version in the key are
        // enough to recognise a texture, so remembering a frame doesn't keep its textures alive.
        for (const Batch& batch : m_Batches) {
            m_Previous.push_back(batch.key);
        }
        // Swapping avoids copying up to several megabytes. m_Vertices then holds the older frame's
        // bytes until DropBatches clears it, so the swap has to come before that call.
        m_PreviousVertices.swap(m_Vertices);
    }
    DropBatches();
    m_bFlushedEarly = false;

    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(native, &width, &height);
    const std::uint64_t exposures = m_hWindow->m_nExposures;
    // An unchanged back buffer is not enough to skip the swap: the window must have been shown
    // this picture at the same drawable size, and the exposure count must not have moved since.
    if (repeated && m_bShown && width == m_nShownWidth && height == m_nShownHeight &&
        exposures == m_nShownExposures) {
        // The window shows this picture already: only keep the frame rate.
        m_Pacer.BeforeSwap();
        m_Pacer.AfterSwap();
    } else {
        m_BackBuffer.Show(width, height);
        m_Pacer.BeforeSwap();
        SDL_GL_SwapWindow(native);
        m_Pacer.AfterSwap();
        // Show leaves GL bindings and states changed, so neither the pipeline nor the cache may
        // trust what it remembers. The path that skips Show leaves them valid.
        m_Pipeline.Invalidate();
        m_Cache.Invalidate();
        m_bShown = true;
        m_nShownWidth = width;
        m_nShownHeight = height;
        m_nShownExposures = exposures;
        ++m_nFramesShown;
    }
    // Repeated at every present because the window may have been resized since the last one.
    UpdateClientMapping();
    return GFX_OK;
}

// Looks at the first command alone. For a 640 by 480 back buffer with depth it must clear both
// colour and depth over 0, 0, 640, 480. Two clears that cover the same between them, or colour and
// depth cleared by separate calls, do not count; the frame is then simply drawn again.
bool GfxGLDevice::BeginsWithFullClear() const {
    if (m_Batches.empty()) {
        return false;
    }
    const CommandKey& first = m_Batches.front().key;
    const std::uint32_t needed = GL_COLOR_BUFFER_BIT | (m_BackBuffer.HasDepth() ? GL_DEPTH_BUFFER_BIT : 0);
    return (first.clearMask & needed) == needed && first.clearRect[0] == 0 && first.clearRect[1] == 0 &&
           first.clearRect[2] == static_cast<std::int32_t>(m_BackBuffer.Width()) &&
           first.clearRect[3] == static_cast<std::int32_t>(m_BackBuffer.Height());
}

// Compares the cheap sizes first, then the vertex bytes, then the keys bytewise. Texture content
// is covered by the version in each key, so a repainted texture makes the frames differ even when
// every draw call is the same.
bool GfxGLDevice::SameAsPrevious() const {
    if (m_Batches.size() != m_Previous.size() || m_Vertices != m_PreviousVertices) {
        return false;
    }
    for (std::size_t i = 0; i < m_Batches.size(); ++i) {
        if (std::memcmp(&m_Batches[i].key, &m_Previous[i], sizeof(CommandKey)) != 0) {
            return false;
        }
    }
    return true;
}

GfxResult GfxGLDevice::GetBackBufferData(GfxSurface** surface) {
    if (surface == nullptr) {
        return GFXERR_INVALIDCALL;
    }
    *surface = nullptr;
    if (!Activate()) {
        return GFXERR_DEVICELOST;
    }
    // Held draws have to reach the framebuffer before it is read. The flush also makes the next
    // Present carry out its commands even if they match the last frame's.
    Flush();
    GfxSurface* copy = GfxCreateMemorySurface(m_BackBuffer.Width(), m_BackBuffer.Height(), FMT_A8R8G8B8,
                                              POOL_SYSTEMMEM);
    if (copy == nullptr) {
        return GFXERR_OUTOFMEMORY;
    }
    GfxLockedRect locked;
    if (GfxFailed(copy->LockRect(&locked, nullptr, 0))) {
        copy->Release();
        return GFXERR_FAIL;
    }
    m_BackBuffer.Read(static_cast<std::uint8_t*>(locked.bits), static_cast<std::uint32_t>(locked.pitch),
                      !BackBufferHasAlpha());
    // Reading works on GL directly, so the cached bindings can't be relied on any more. The
    // surface handed back is an independent copy, and the caller owns its reference.
    m_Cache.Invalidate();
    copy->UnlockRect();
    *surface = copy;
    return GFX_OK;
}

// ---------------------------------------------------------------------------
// Drawing.

void GfxGLDevice::DeriveDrawState(const GfxGLVertexLayout& layout, GfxPrimitiveType type, GfxGLDrawState& out,
                                  GfxGLTexture* (&textures)[2]) const {
    // Captures what a held draw depends on, so later state changes can't alter it. It makes no GL
    // calls and takes no texture references; Draw takes those if it starts a new batch.
    const GfxGLStateBlock& s = m_States;
    const auto width = m_BackBuffer.Width();
    const auto height = m_BackBuffer.Height();

    // Fixed GL state.
    out.blend = s.RenderState(RS_ALPHABLENDENABLE) != 0 ? 1 : 0;
    // Settings of a feature that is off are left as they came in. Two draws that differ just in an
    // unused blend factor therefore still compare equal and share a batch. Depth and fog below
    // work the same way.
    if (out.blend != 0) {
        out.blendSource = BlendFactor(s.RenderState(RS_SRCBLEND), true);
        out.blendDestination = BlendFactor(s.RenderState(RS_DESTBLEND), false);
        out.blendEquation = BlendEquation(s.RenderState(RS_BLENDOP));
    }
    // Depth writing is considered only with the test on, because GL writes no depth while the
    // depth test is disabled.
    out.depthTest = m_BackBuffer.HasDepth() && s.RenderState(RS_ZENABLE) != 0 ? 1 : 0;
    if (out.depthTest != 0) {
        out.depthFunc = DepthFunc(s.RenderState(RS_ZFUNC));
        out.depthWrite = s.RenderState(RS_ZWRITEENABLE) != 0 ? 1 : 0;
    }
    const std::uint32_t cull = s.RenderState(RS_CULLMODE);
    // ApplyDrawState makes clockwise triangles the front faces, so culling clockwise ones means
    // culling GL_FRONT. The two choices have to change together.
    out.cullFace = cull == CULL_CW ? GL_FRONT : cull == CULL_CCW ? GL_BACK : 0;
    const std::uint32_t fill = s.RenderState(RS_FILLMODE);
    out.polygonMode = fill == 1 ? GL_POINT : fill == 2 ? GL_LINE : GL_FILL;
    const Rect clip = ClampedViewport(m_Viewport, width, height);
    out.scissor[0] = clip.left;
    // The scissor does the clipping to the viewport, since the GL viewport always covers the whole
    // back buffer. Its rows are flipped as in RecordClear.
    out.scissor[1] = static_cast<GLint>(height) - clip.bottom;
    out.scissor[2] = clip.right - clip.left;
    out.scissor[3] = clip.bottom - clip.top;
    // Pre-transformed depth is already final and passes through 0 to 1 unscaled; other geometry is
    // squeezed into the viewport's minZ to maxZ.
    out.depthRange[0] = layout.pretransformed ? 0.0f : m_Viewport.minZ;
    out.depthRange[1] = layout.pretransformed ? 1.0f : m_Viewport.maxZ;

    // The packed vertex: the layout's bytes, rounded up to whole words.
    out.pretransformed = layout.pretransformed ? 1 : 0;
    out.position = layout.position;
    out.normal = layout.normal;
    out.diffuse = layout.diffuse;
    out.specular = layout.specular;
    out.texcoord = layout.texcoord;
    // Rounds up to a multiple of four: 22 bytes become 24 and 24 stay 24.
    out.vertexSize = (layout.size + 3u) & ~3u;
    // Strips and fans are drawn as lists of their triangles.
    out.mode = type == PT_POINTLIST ? GL_POINTS
               : type == PT_LINELIST ? GL_LINES
               : type == PT_LINESTRIP ? GL_LINE_STRIP
                                      : GL_TRIANGLES;

    // Textures of the enabled stages.
    GfxGLPipelineInputs& in = out.inputs;
    bool stageOn = true;
    for (std::uint32_t stage = 0; stage < 2; ++stage) {
        // A disabled stage also switches off the one after it: with stage 0 disabled, stage 1 gets
        // no texture whatever its own operation says.
        stageOn = stageOn && s.StageState(stage, TSS_COLOROP) != TOP_DISABLE;
        in.colorOp[stage] = static_cast<std::int32_t>(s.StageState(stage, TSS_COLOROP));
        in.colorArg1[stage] = static_cast<std::int32_t>(s.StageState(stage, TSS_COLORARG1) & 0xF);
        in.colorArg2[stage] = static_cast<std::int32_t>(s.StageState(stage, TSS_COLORARG2) & 0xF);
        in.alphaOp[stage] = static_cast<std::int32_t>(s.StageState(stage, TSS_ALPHAOP));
        in.alphaArg1[stage] = static_cast<std::int32_t>(s.StageState(stage, TSS_ALPHAARG1) & 0xF);
        in.alphaArg2[stage] = static_cast<std::int32_t>(s.StageState(stage, TSS_ALPHAARG2) & 0xF);
        GfxGLTexture* texture = m_Textures[stage];
        if (stageOn && texture != nullptr) {
            GfxGLSamplerSettings& sampler = out.sampler[stage];
            sampler.magFilter = s.SamplerState(stage, SAMP_MAGFILTER);
            sampler.minFilter = s.SamplerState(stage, SAMP_MINFILTER);
            sampler.mipFilter = s.SamplerState(stage, SAMP_MIPFILTER);
            sampler.addressU = s.SamplerState(stage, SAMP_ADDRESSU);
            sampler.addressV = s.SamplerState(stage, SAMP_ADDRESSV);
            sampler.maxMipLevel = s.SamplerState(stage, SAMP_MAXMIPLEVEL);
            out.textureSerial[stage] = texture->Serial();
            // Together with the serial this tells apart two uses of one texture with different
            // content, both when draws are merged and when whole frames are compared.
            out.textureVersion[stage] = texture->ContentVersion();
            textures[stage] = texture;
            in.hasTexture[stage] = 1;
        } else {
            textures[stage] = nullptr;
        }
    }

    // Positions: pre-transformed vertices are back-buffer pixels whose
    // centres lie on integers; GL's pixel centres lie half a pixel further
    // and its rows run bottom to top. An edge through a pixel centre counts
    // for the pixel below a top edge and not above a bottom edge, the
    // opposite of GL's own tie rule. Untransformed geometry (whose clip-space
    // edges land on pixel centres) and lines and points are lifted by a
    // fraction of a pixel (more than GL's sub-pixel grid, far less than a
    // pixel) so that such ties fall the expected way. Pre-transformed
    // triangles are not: drawn on pixel edges, as the renderer draws them,
    // they never tie, and their texels must be sampled exactly.
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const bool lines = type == PT_POINTLIST || type == PT_LINELIST || type == PT_LINESTRIP;
    // The condition reads as (not pre-transformed, or lines) ? 1/64 : 0, because || binds tighter
    // than the conditional operator.
    const float lift = !layout.pretransformed || lines ? 1.0f / 64.0f : 0.0f;
    GfxMatrix screen{};
    screen.m[0][0] = 2.0f / w;
    screen.m[1][1] = -2.0f / h;
    screen.m[2][2] = 2.0f;
    // Centres pixel x in its column. With w 800, x 0 gives 1/800 - 1, which GL's viewport turns
    // into 0.5, and x 799 gives 799.5.
    screen.m[3][0] = 1.0f / w - 1.0f;
    // With h 600 and no lift, y 0 lands at 599.5, the centre of GL's topmost row. The lift adds
    // exactly its own fraction of a pixel upwards: 1/64 makes it 599.515625.
    screen.m[3][1] = 1.0f - (1.0f - 2.0f * lift) / h;
    screen.m[3][2] = -1.0f;
    screen.m[3][3] = 1.0f;
    Store(screen, in.screenToClip);
    // Untransformed vertices: clip space of depth 0..w onto the viewport, with
    // the same half-pixel placement; GL's depth range maps minZ..maxZ.
    const float vx = static_cast<float>(m_Viewport.x);
    // The viewport is used unclamped here. One that sticks out of the back buffer keeps its full
    // scale and is cut by the scissor, where a clamped one would squash the picture.
    const float vy = static_cast<float>(m_Viewport.y);
    const float vw = static_cast<float>(m_Viewport.width);
    const float vh = static_cast<float>(m_Viewport.height);
    GfxMatrix toGL{};
    toGL.m[0][0] = vw / w;
    toGL.m[1][1] = vh / h;
    toGL.m[2][2] = 2.0f;
    // The offsets sit in the translation row, so they are multiplied by the vertex's w and survive
    // the perspective division. For a viewport at x 100, 200 wide, on an 800 wide buffer, clip
    // positions -1 and 1 come out at 100.5 and 300.5.
    toGL.m[3][0] = (2.0f * vx + 1.0f + vw) / w - 1.0f;
    toGL.m[3][1] = 1.0f - (2.0f * vy + 1.0f - 2.0f * lift + vh) / h;
    toGL.m[3][2] = -1.0f;
    toGL.m[3][3] = 1.0f;
    const GfxMatrix worldView = Multiply(m_World, m_View);
    Store(Multiply(Multiply(worldView, m_Projection), toGL), in.objectToClip);
    Store(worldView, in.worldView);
    in.pretransformed = layout.pretransformed ? 1 : 0;

    // Lighting (ambient and emissive terms: there are no lights).
    in.lighting = !layout.pretransformed && s.RenderState(RS_LIGHTING) != 0 ? 1 : 0;
    ToFloats(s.RenderState(RS_AMBIENT), in.ambient);
    ToFloats(m_Material.diffuse, in.materialDiffuse);
    ToFloats(m_Material.ambient, in.materialAmbient);
    ToFloats(m_Material.emissive, in.materialEmissive);
    const bool colorVertex = s.RenderState(RS_COLORVERTEX) != 0;
    in.diffuseSource = MaterialSource(s.RenderState(RS_DIFFUSEMATERIALSOURCE), colorVertex, layout);
    in.ambientSource = MaterialSource(s.RenderState(RS_AMBIENTMATERIALSOURCE), colorVertex, layout);
    in.emissiveSource = MaterialSource(s.RenderState(RS_EMISSIVEMATERIALSOURCE), colorVertex, layout);

    ToFloats(s.RenderState(RS_TEXTUREFACTOR), in.textureFactor);
    in.specular = s.RenderState(RS_SPECULARENABLE) != 0 ? 1 : 0;
    if (s.RenderState(RS_FOGENABLE) != 0) {
        const std::uint32_t table = s.RenderState(RS_FOGTABLEMODE);
        // Table fog takes precedence, and the vertex mode counts only when the table mode is
        // FOG_NONE. Modes beyond FOG_LINEAR turn fog off.
        const std::uint32_t mode = table != FOG_NONE ? table : s.RenderState(RS_FOGVERTEXMODE);
        in.fogMode = mode <= FOG_LINEAR ? static_cast<std::int32_t>(mode) : 0;
        in.fogStart = s.RenderStateFloat(RS_FOGSTART);
        const float range = s.RenderStateFloat(RS_FOGEND) - in.fogStart;
        // A start of 10 and an end of 60 give 0.02. When both are equal a very large scale stands
        // in for the infinite slope, so there is no division by zero.
        in.fogScale = range != 0.0f ? 1.0f / range : 1e20f;
        in.fogDensity = s.RenderStateFloat(RS_FOGDENSITY);
        ToFloats(s.RenderState(RS_FOGCOLOR), in.fogColor, 3);
    }
    in.alphaTest = s.RenderState(RS_ALPHATESTENABLE) != 0 ? 1 : 0;
    in.alphaFunc = static_cast<std::int32_t>(s.RenderState(RS_ALPHAFUNC));
    // Keeps the low byte as a number from 0 to 255, not scaled to 1, so a state value of 300
    // becomes 44.
    in.alphaRef = static_cast<float>(s.RenderState(RS_ALPHAREF) & 0xFF);
}

// Goes through m_Cache, so code that changes the same GL state directly has to invalidate the
// cache before the next draw. The settings come from the recorded state, save for those fixed by
// the back buffer or the same for every draw.
void GfxGLDevice::ApplyDrawState(const GfxGLDrawState& state, GfxGLTexture* const (&textures)[2]) {
    GfxGLStateCache& c = m_Cache;
    c.BindFramebuffer(m_BackBuffer.Framebuffer());
    c.Enable(GL_DITHER, false);
    c.Enable(GL_BLEND, state.blend != 0);
    if (state.blend != 0) {
        c.BlendFunc(state.blendSource, state.blendDestination);
        c.BlendEquation(state.blendEquation);
    }
    c.Enable(GL_DEPTH_TEST, state.depthTest != 0);
    if (state.depthTest != 0) {
        c.DepthFunc(state.depthFunc);
        c.DepthMask(state.depthWrite != 0);
    }
    // Triangles wound clockwise as seen on the screen face the viewer; GL's
    // window coordinates show the same picture, so the winding is the same.
    c.FrontFace(GL_CW);
    c.Enable(GL_CULL_FACE, state.cullFace != 0);
    if (state.cullFace != 0) {
        c.CullFace(state.cullFace);
    }
    c.PolygonMode(state.polygonMode);
    c.ColorMask(BackBufferHasAlpha());
    c.Viewport(0, 0, static_cast<GLsizei>(m_BackBuffer.Width()), static_cast<GLsizei>(m_BackBuffer.Height()));
    c.Enable(GL_SCISSOR_TEST, true);
    c.Scissor(state.scissor[0], state.scissor[1], state.scissor[2], state.scissor[3]);
    c.DepthRange(state.depthRange[0], state.depthRange[1]);
    for (std::uint32_t stage = 0; stage < 2; ++stage) {
        GfxGLTexture* texture = textures[stage];
        if (texture != nullptr) {
            // The texture's name is looked up now, not when the draw was recorded. Update may
            // change the texture and raise the change hook; OnTextureChange ignores it because
            // Execute has set m_bExecuting.
            c.BindTexture(stage, texture->Serial(), texture->Name());
            texture->Update(state.sampler[stage]);
        } else {
            c.BindTexture(stage, 0, 0);
        }
    }
    m_Pipeline.Use(state.inputs);
}

bool GfxGLDrawState::operator==(const GfxGLDrawState& other) const {
    // Floats are compared by their bits, so 0.0 and -0.0 count as different. That costs an extra
    // batch at worst and never merges draws that differ.
    return std::memcmp(this, &other, sizeof(*this)) == 0;
}

// Bytewise comparison needs states and commands without padding.
static_assert(offsetof(GfxGLDrawState, blend) == 32 + 2 * sizeof(GfxGLSamplerSettings));
// The inputs have to end exactly where the structure ends. A new field that brings padding would
// let leftover bytes decide whether two states are equal.
static_assert(sizeof(GfxGLDrawState) == offsetof(GfxGLDrawState, inputs) + sizeof(GfxGLPipelineInputs));
static_assert(sizeof(GfxGLDrawState) % 8 == 0);


GfxResult GfxGLDevice::Draw(GfxPrimitiveType type, std::uint64_t vertexCount, const std::uint8_t* vertices,
                            std::uint32_t stride) {
    const GfxGLVertexLayout& layout = CurrentLayout();
    // The stride may exceed the layout's size but not fall short of it, or vertices would overlap.
    // The count limit is the largest GLsizei, which glDrawArrays takes.
    if (!layout.valid || stride < layout.size || vertexCount > 0x7FFFFFFF) {
        return GFXERR_INVALIDCALL;
    }
    if (vertexCount == 0) {
        return GFX_OK;
    }
    if (!Activate()) {
        return GFXERR_DEVICELOST;
    }
    GfxGLDrawState state;
    GfxGLTexture* textures[2] = {};
    DeriveDrawState(layout, type, state, textures);
    const bool listed = type == PT_TRIANGLESTRIP || type == PT_TRIANGLEFAN;
    // A strip or fan of 6 vertices has 4 triangles and is stored as 12 vertices. The subtraction
    // relies on at least three vertices; a count of zero has already returned.
    const std::uint64_t packedCount = listed ? 3 * (vertexCount - 2) : vertexCount;
    const std::size_t packedBytes = static_cast<std::size_t>(packedCount) * state.vertexSize;
    // The flush drops the batches' texture references, yet the pointers in textures stay good
    // because m_Textures holds references of its own.
    if (m_Vertices.size() + packedBytes > kMaxHeldBytes || m_Batches.size() >= kMaxHeldCommands) {
        Flush();
    }
    // Merging works because lists are made of independent primitives and the last batch's vertices
    // end where the new ones begin. Line strips stay apart, since joining two would draw a line
    // from the end of one to the start of the next.
    const bool appends = !m_Batches.empty() && m_Batches.back().key.clearMask == 0 &&
                         m_Batches.back().key.vertexCount + packedCount <= 0x7FFFFFFF &&
                         state.mode != GL_LINE_STRIP && m_Batches.back().key.state == state;
    if (!appends) {
        Batch batch;
        batch.key.state = state;
        // An offset, not a pointer, because the vector may move its storage as it grows.
        batch.key.firstByte = m_Vertices.size();
        for (int stage = 0; stage < 2; ++stage) {
            batch.textures[stage] = textures[stage];
            if (textures[stage] != nullptr) {
                textures[stage]->AddRef();
            }
        }
        m_Batches.push_back(batch);
    }
    // Copy the vertices packed: the caller may change its memory (or the
    // vertex buffer) before the draw is carried out.
    const std::size_t at = m_Vertices.size();
    m_Vertices.resize(at + packedBytes);
    std::uint8_t* out = m_Vertices.data() + at;
    const std::uint32_t size = layout.size;
    const std::uint32_t packed = state.vertexSize;
    if (listed) {
        for (std::uint32_t i = 0; i < packedCount; ++i, out += packed) {
            std::memcpy(out, vertices + static_cast<std::size_t>(ListVertex(type, i)) * stride, size);
            std::memset(out + size, 0, packed - size);
        }
    } else if (stride == packed && size == packed) {
        std::memcpy(out, vertices, packedBytes);
    } else {
        for (std::uint64_t i = 0; i < packedCount; ++i, out += packed) {
            std::memcpy(out, vertices + static_cast<std::size_t>(i) * stride, size);
            std::memset(out + size, 0, packed - size);
        }
    }
    // Adds to the batch just pushed or to the one being extended; either way it is the last one.
    m_Batches.back().key.vertexCount += static_cast<std::uint32_t>(packedCount);
    return GFX_OK;
}

// Carries out the commands in order but leaves them in place, so Present can still keep them for
// comparison. Flush is the variant that drops them. The context has to be current.
void GfxGLDevice::Execute() {
    if (m_Batches.empty()) {
        return;
    }
    m_bExecuting = true;
    GfxGLFunctions& gl = GL();
    // The vertices are in client memory. With a buffer bound, GL would take the pointers below as
    // offsets into that buffer.
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    GfxGLStateCache& c = m_Cache;
    for (const Batch& batch : m_Batches) {
        const CommandKey& key = batch.key;
        if (key.clearMask != 0) {
            c.BindFramebuffer(m_BackBuffer.Framebuffer());
            // glClear obeys the scissor and the write masks, so a draw that switched depth writing
            // off would otherwise keep a following clear from reaching the depth buffer.
            c.Enable(GL_SCISSOR_TEST, true);
            c.ColorMask(BackBufferHasAlpha());
            c.DepthMask(true);
            c.Scissor(key.clearRect[0], key.clearRect[1], key.clearRect[2], key.clearRect[3]);
            float rgba[4];
            ToFloats(key.clearColor, rgba);
            gl.ClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
            gl.ClearDepth(key.clearDepth);
            gl.Clear(key.clearMask);
            continue;
        }
        const GfxGLDrawState& state = key.state;
        ApplyDrawState(state, batch.textures);
        const std::uint8_t* vertices = m_Vertices.data() + key.firstByte;
        const auto gstride = static_cast<GLsizei>(state.vertexSize);
        gl.EnableVertexAttribArray(ATTRIB_POSITION);
        // Pre-transformed positions have four floats. For the others GL supplies 1 as the fourth
        // component, which the translation row of objectToClip needs.
        gl.VertexAttribPointer(ATTRIB_POSITION, state.pretransformed != 0 ? 4 : 3, GL_FLOAT, GL_FALSE, gstride,
                               vertices + state.position);
        // Points the attribute at its field, or switches its array off and returns false so that
        // the caller sets a constant: no normal, white diffuse, zero specular, zero texture
        // coordinates. The constant must be set anew, or a value from elsewhere could remain.
        const auto attach = [&](GfxGLAttribute slot, std::int32_t offset, GLint size, GLenum kind,
                                GLboolean normalise) {
            if (offset >= 0) {
                gl.EnableVertexAttribArray(slot);
                gl.VertexAttribPointer(slot, size, kind, normalise, gstride, vertices + offset);
                return true;
            }
            gl.DisableVertexAttribArray(slot);
            return false;
        };
        if (!attach(ATTRIB_NORMAL, state.normal, 3, GL_FLOAT, GL_FALSE)) gl.VertexAttrib3f(ATTRIB_NORMAL, 0, 0, 0);
        if (!attach(ATTRIB_DIFFUSE, state.diffuse, 4, GL_UNSIGNED_BYTE, GL_TRUE)) {
            gl.VertexAttrib4f(ATTRIB_DIFFUSE, 1, 1, 1, 1);
        }
        if (!attach(ATTRIB_SPECULAR, state.specular, 4, GL_UNSIGNED_BYTE, GL_TRUE)) {
            gl.VertexAttrib4f(ATTRIB_SPECULAR, 0, 0, 0, 0);
        }
        if (!attach(ATTRIB_TEXCOORD, state.texcoord, 2, GL_FLOAT, GL_FALSE)) gl.VertexAttrib2f(ATTRIB_TEXCOORD, 0, 0);
        // Starts at vertex 0 because the pointers already begin at the batch's first byte.
        gl.DrawArrays(state.mode, 0, static_cast<GLsizei>(key.vertexCount));
    }
    // The arrays point into the device's memory: let none of them outlive this.
    for (GLuint slot = ATTRIB_POSITION; slot <= ATTRIB_TEXCOORD; ++slot) {
        gl.DisableVertexAttribArray(slot);
    }
    m_bExecuting = false;
}

// Needs the context to be current. The early mark is set even when nothing was held, which at
// worst costs one redrawn frame.
void GfxGLDevice::Flush() {
    Execute();
    DropBatches();
    m_bFlushedEarly = true;
}

void GfxGLDevice::DropBatches() {
    // Released once the batches are gone: a texture whose last reference
    // goes calls the hook, which must find nothing held back.
    std::vector<GfxGLTexture*> held;
    // Every batch took its own reference for each textured stage, so a texture used by ten batches
    // appears ten times here and is released ten times.
    for (const Batch& batch : m_Batches) {
        for (GfxGLTexture* texture : batch.textures) {
            if (texture != nullptr) {
                held.push_back(texture);
            }
        }
    }
    m_Batches.clear();
    m_Vertices.clear();
    for (GfxGLTexture* texture : held) {
        texture->Release();
    }
}

void GfxGLDevice::OnTextureChange(std::uint64_t serial) {
    // Executing a batch can itself update a texture. Flushing from inside Execute would clear the
    // very list it is walking through.
    if (m_bExecuting) {
        return;
    }
    // One match carries out the whole list, not just that batch, because later commands may depend
    // on earlier ones. The return is needed as well: the list being walked is empty by then.
    for (const Batch& batch : m_Batches) {
        if (batch.key.state.textureSerial[0] == serial || batch.key.state.textureSerial[1] == serial) {
            if (Activate()) {
                Flush();
            } else {
                DropBatches();
            }
            return;
        }
    }
}

GfxResult GfxGLDevice::DrawPrimitiveUP(GfxPrimitiveType type, std::uint32_t count, const void* vertices,
                                       std::uint32_t stride) {
    const std::uint64_t vertexCount = GfxGLVertexLayout::VertexCount(type, count);
    // Asking for the vertices of one primitive tells an unknown type from an empty draw, which is
    // allowed. A call refused here leaves stream 0 as it was, while one that fails later in Draw
    // still unsets it.
    if (vertices == nullptr || GfxGLVertexLayout::VertexCount(type, 1) == 0) {
        return GFXERR_INVALIDCALL;
    }
    const GfxResult result = Draw(type, vertexCount, static_cast<const std::uint8_t*>(vertices), stride);
    // Drawing from memory leaves stream 0 unset.
    SetStreamSource(0, nullptr, 0, 0);
    return result;
}

GfxResult GfxGLDevice::DrawPrimitive(GfxPrimitiveType type, std::uint32_t start, std::uint32_t count) {
    const std::uint64_t vertexCount = GfxGLVertexLayout::VertexCount(type, count);
    if (m_lpStream == nullptr || GfxGLVertexLayout::VertexCount(type, 1) == 0 || m_nStreamStride == 0) {
        return GFXERR_INVALIDCALL;
    }
    // Computed in 64 bits, so a large start times the stride can't wrap round and pass the length
    // test.
    const std::uint64_t first = static_cast<std::uint64_t>(m_nStreamOffset) +
                                static_cast<std::uint64_t>(start) * m_nStreamStride;
    // The last vertex needs only its layout's bytes, not a full stride. One triangle from start 2
    // with stride 24 and size 20 begins at 48 and ends at 48 + 2 * 24 + 20 = 116, so a buffer of
    // 116 bytes is enough.
    const std::uint64_t end = vertexCount == 0 ? first : first + (vertexCount - 1) * m_nStreamStride +
                                                             std::max<std::uint32_t>(CurrentLayout().size, 1);
    if (end > m_lpStream->Length()) {
        return GFXERR_INVALIDCALL;
    }
    return Draw(type, vertexCount, m_lpStream->Bytes() + first, m_nStreamStride);
}

}  // namespace platform
