// The renderer: construction, initialisation and shutdown, the 2D and 3D
// device states, clipping, filtering, the view offset and image drawing.
#include "engine/graphics/CRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/graphics/CCamera.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CursorInfo.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/graphics/ImgInfo.h"
#include "engine/particles/ParticleManager.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/image/Image.h"

using namespace platform;

namespace {

// Eight floats, read as four (x, y) corners of a unit square: top left, top right, bottom left,
// bottom right. DrawImageEx scales this square to the destination's size and pairs the corners
// with its texture coordinates by index, so the order matters.
constexpr float kDefaultCorners[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};

/// A float render-state value, passed as its bit pattern.
std::uint32_t FloatBits(float value) { return std::bit_cast<std::uint32_t>(value); }

/// value held within the int range: image draws work out their rectangles
/// in 64 bits, so that positions and sizes near the limits cannot overflow.
int ClampToInt(std::int64_t value) {
    // The template argument is spelled out so that the int limits widen to 64 bits instead of the
    // value narrowing first. A left edge of 2147483640 plus a width of 100 comes out as 2147483647
    // rather than wrapping to a negative edge.
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

/// (int)value, truncating toward zero, held within the int range (a NaN gives 0).
int TruncateToInt(double value) {
    // NaN is handled first because std::clamp would hand it back unchanged, and converting a NaN
    // to int is undefined. For ordinary values, 3.7 gives 3 and -3.7 gives -3.
    if (std::isnan(value)) return 0;
    constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
    constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
    return static_cast<int>(std::clamp(value, kMin, kMax));
}

/// Empties a registry slot when it holds object.
template <class T, class Get>
void Unregister(int slot, T* object, Get get) {
    // The slot is cleared only while it still holds this object, so a newer object registered in
    // the same slot stays there. An Exception arrives as a pointer and is owned by the catcher;
    // swallowing it here lets the destructor call this without throwing.
    try {
        if (get() == object) CSingleton::Register(slot, nullptr);
    } catch (Exception* e) {
        delete e;
    }
}

// The texture stages both modes share, set in this order: stage 0 multiplies
// the texture's colour and alpha by the vertex colour, stage 1 multiplies its
// texture's colour by the result of stage 0 (each mode sets stage 1's alpha).
void SetModulatingStages(GfxDevice* d) {
    // Both arguments and the operation are set for each stage because the device keeps these
    // states between modes. Stage 1 names TA_CURRENT, the result of stage 0, which is how the two
    // textures chain.
    d->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    d->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    d->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    d->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    d->SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    d->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    d->SetTextureStageState(1, TSS_COLORARG1, TA_TEXTURE);
    d->SetTextureStageState(1, TSS_COLOROP, TOP_MODULATE);
    d->SetTextureStageState(1, TSS_COLORARG2, TA_CURRENT);
}

}  // namespace

// Construction touches no device; that is left to Init. The render mode starts as not applied, so
// the first SetRenderMode on a working device sends a full set of states. The list's reserve only
// sets capacity aside, and the list itself stays empty.
CRenderer::CRenderer()
    : m_lpParticleManager(nullptr),
      m_lpTextureCache{},
      m_nFogEnable(0),
      m_fFogStart(8.0f),
      m_fFogEnd(15.0f),
      m_nFogColor(0),
      m_nMipLevels(1),
      m_nMaxMipLevel(0),
      m_TextureFormat(FMT_UNKNOWN),
      m_bPointFiltering(0),
      m_nRenderMode(kModeNotApplied),
      m_nScreenWidth(1024),
      m_nScreenHeight(768),
      m_nCoordMode(kCoordVirtual),
      m_nCurrentCursor(0),
      m_bCursorVisible(1),
      m_fViewCenter{0.0f, 0.0f},
      m_bViewOffset(0),
      m_bLetterbox(0),
      m_PictureRect{},
      m_lpVertexDeclaration(nullptr) {
    GfxMatrixIdentity(&m_WorldMatrix);
    std::memcpy(m_QuadCorners, kDefaultCorners, sizeof(m_QuadCorners));
    m_ImageList.reserve(100);
}

// The registry slots are emptied before the objects they point to go away, so no lookup can return
// a dying renderer or camera. The vertex declaration and the particle manager go before the
// device, and the camera goes last.
CRenderer::~CRenderer() {
    Unregister(CSingleton::kRendererSlot, this, [] { return CSingleton::GetRenderer(); });
    Unregister(CSingleton::kCameraSlot, m_lpCamera.get(), [] { return CSingleton::GetCamera(); });
    SafeRelease(&m_lpVertexDeclaration);
    delete m_lpParticleManager;  // when Shutdown was not called
    m_lpParticleManager = nullptr;
    m_lpDevice.reset();
    m_lpCamera.reset();
}

// Brings up everything drawing depends on, and the order counts: the device comes first because
// the picture rectangle, screen size, format check and vertex declaration all read from it. The 2D
// states come last, when the device and the members they use are in place.
void CRenderer::Init(WindowHandle window, int width, int height, int bits, bool fullscreen) {
    // 1. The device.
    m_lpDevice = std::make_unique<CDevice>();
    // The window is handed over before Create, which takes only the size, depth and fullscreen
    // flag.
    m_lpDevice->SetWindow(window);
    m_lpDevice->Create(width, height, bits, fullscreen);

    // 2. The picture rectangle inside the back buffer.
    if (m_lpDevice->m_bLetterbox) {
        // The picture is centred by splitting the unused space evenly. With a back buffer of 1280
        // by 1024 and an area of 1280 by 960, left is 0, right 1280, top (1024 - 960) / 2 = 32 and
        // bottom 992. The subtraction is unsigned, so the area must not exceed the buffer.
        const std::uint32_t bufferWidth = m_lpDevice->m_PresentParams.backBufferWidth;
        const std::uint32_t bufferHeight = m_lpDevice->m_PresentParams.backBufferHeight;
        const std::uint32_t areaWidth = static_cast<std::uint32_t>(m_lpDevice->m_nAreaWidth);
        const std::uint32_t areaHeight = static_cast<std::uint32_t>(m_lpDevice->m_nAreaHeight);
        m_bLetterbox = 1;
        m_PictureRect.left = static_cast<std::int32_t>((bufferWidth - areaWidth) / 2);
        m_PictureRect.right = m_PictureRect.left + m_lpDevice->m_nAreaWidth;
        m_PictureRect.top = static_cast<std::int32_t>((bufferHeight - areaHeight) / 2);
        m_PictureRect.bottom = m_PictureRect.top + m_lpDevice->m_nAreaHeight;
    } else {
        m_bLetterbox = 0;
        m_PictureRect = Rect{};
    }
    // Mouse positions of the window become relative to the picture.
    SetPictureOrigin(window, m_PictureRect.left, m_PictureRect.top);

    // 3. and 4.
    ResetWorldTransform();
    // A null pointer selects the default unit square, dropping corners set before.
    SetQuadCorners(nullptr);

    // 5. and 6.
    CSingleton::Register(CSingleton::kRendererSlot, this);
    // When Init runs again, the old camera leaves its slot before it is destroyed, and the slot
    // stays empty until the new camera is fully constructed.
    Unregister(CSingleton::kCameraSlot, m_lpCamera.get(), [] { return CSingleton::GetCamera(); });
    m_lpCamera.reset();
    CSingleton::Register(CSingleton::kCameraSlot, nullptr);
    m_lpCamera = std::make_unique<CCamera>();
    CSingleton::Register(CSingleton::kCameraSlot, m_lpCamera.get());

    // 7. The particle manager (a previous one goes first).
    delete m_lpParticleManager;
    // The pointer is cleared before the new object is built, so the member never refers to the
    // deleted manager while the constructor runs. The nothrow form turns a failed allocation into
    // a null, which the assertion below then tests.
    m_lpParticleManager = nullptr;
    m_lpParticleManager = new (std::nothrow) ParticleManager();
    BV_ASSERT(m_lpParticleManager != nullptr, "m_lpParticleManager != NULL");

    // 8. The view centre: the middle of the screen.
    int screen[2];
    // GetScreenSize answers in the current coordinate mode. In the virtual mode with the default
    // 1024 by 768 the centre is (512, 384), which makes the view offset zero, since
    // ApplyViewOffset subtracts the same halves.
    GetScreenSize(screen);
    m_fViewCenter[0] = static_cast<float>(screen[0] / 2);
    m_fViewCenter[1] = static_cast<float>(screen[1] / 2);

    // 9. The texture format of palette images.
    GfxDevice* device = m_lpDevice->GetD3DDevice();
    // The check below needs the display format, which is chosen here from the adapter's colour
    // depth; depths other than 16 and 24 are treated as 32-bit X8R8G8B8.
    GfxFormat adapterFormat = FMT_X8R8G8B8;
    switch (m_lpDevice->GetAdapterInfo().m_nBits) {
        case 16: adapterFormat = FMT_R5G6B5; break;
        case 24: adapterFormat = FMT_R8G8B8; break;
        default: adapterFormat = FMT_X8R8G8B8; break;
    }
    const GfxResult check = m_lpDevice->GetD3D()->CheckDeviceFormat(ADAPTER_DEFAULT, DEVTYPE_HAL, adapterFormat, 0,
                                                                    RTYPE_TEXTURE, FMT_A8R8G8B8);
    // Eight bits per channel with alpha are preferred, with four bits per channel as the fallback.
    // The next call receives the format by address, so it can replace the choice with one the
    // device accepts.
    m_TextureFormat = GfxSucceeded(check) ? FMT_A8R8G8B8 : FMT_A4R4G4B4;
    GfxCheckTextureRequirements(device, nullptr, nullptr, nullptr, 0, &m_TextureFormat, POOL_MANAGED);

    // 10. A vertex declaration of a pre-transformed position and two texture-coordinate sets.
    const GfxVertexElement elements[] = {
        {0, 0, DECLTYPE_FLOAT4, 0, DECLUSAGE_POSITIONT, 0},
        {0, 16, DECLTYPE_FLOAT2, 0, DECLUSAGE_TEXCOORD, 0},
        {0, 24, DECLTYPE_FLOAT2, 0, DECLUSAGE_TEXCOORD, 1},
        GFX_DECL_END,
    };
    // The offsets follow from the element sizes: four floats take bytes 0 to 15, the first pair of
    // coordinates 16 to 23 and the second 24 to 31. Any earlier declaration is released first,
    // because the call below overwrites the pointer.
    SafeRelease(&m_lpVertexDeclaration);
    device->CreateVertexDeclaration(elements, &m_lpVertexDeclaration);

    // 11.
    OnResetDevice();
    // OnResetDevice has just marked the mode as not applied, so this call is not cut short by the
    // equal-mode test and really sends the 2D states.
    SetRenderMode(false);
}

// Gives up the device's resources and the loaded lists while the renderer object itself lives on.
// The CDevice object also stays until the destructor or another Init, and the destructor may
// follow without harm because the released pointers are nulled.
void CRenderer::Shutdown() {
    SafeRelease(&m_lpVertexDeclaration);
    if (m_lpDevice) {
        // The window's mouse origin goes back to zero while the device can still name its window.
        SetPictureOrigin(m_lpDevice->GetWindow(), 0, 0);
        m_lpDevice->Release();
    }
    delete m_lpParticleManager;
    m_lpParticleManager = nullptr;
    while (!m_ImageList.empty()) m_ImageList.pop_back();
    while (!m_FontList.empty()) m_FontList.pop_back();
    while (!m_CursorList.empty()) m_CursorList.pop_back();
}

// Fills out and returns the same pointer, so a call can be used inside an expression. Without a
// device both sizes are 0; otherwise the virtual mode gives the virtual screen and the other mode
// the picture area in device pixels.
int* CRenderer::GetScreenSize(int out[2]) const {
    if (!m_lpDevice || !m_lpDevice->GetD3DDevice()) {
        out[0] = 0;
        out[1] = 0;
    } else if (m_nCoordMode == kCoordVirtual) {
        out[0] = m_nScreenWidth;
        out[1] = m_nScreenHeight;
    } else {
        out[0] = m_lpDevice->m_nAreaWidth;
        out[1] = m_lpDevice->m_nAreaHeight;
    }
    return out;
}

// A missing device counts as a skipped frame. Callers that get false may therefore use m_lpDevice
// and its GfxDevice without testing them for null.
bool CRenderer::FrameSkipped() const {
    return !m_lpDevice || !m_lpDevice->GetD3DDevice() || m_lpDevice->IsFrameSkipped();
}

// Switches between the 2D and 3D state sets, sending them only on a real change. During a skipped
// frame the request is dropped and the recorded mode stays as it was, so a caller must ask again
// later.
void CRenderer::SetRenderMode(bool threeD) {
    const int mode = threeD ? kMode3D : kMode2D;
    if (mode == m_nRenderMode || FrameSkipped()) return;
    if (threeD)
        Apply3DStates();
    else
        Apply2DStates();
    // Forgetting the cached textures makes the next DrawImageEx bind its texture again instead of
    // relying on what was bound in the other mode.
    std::fill(std::begin(m_lpTextureCache), std::end(m_lpTextureCache), nullptr);
    m_nRenderMode = mode;
}

void CRenderer::Apply3DStates() {
    GfxDevice* d = m_lpDevice->GetD3DDevice();
    d->SetRenderState(RS_LIGHTING, 1);
    d->SetRenderState(RS_SPECULARENABLE, 1);
    d->SetRenderState(RS_ZENABLE, 1);
    d->SetRenderState(RS_AMBIENT, 0xFFFFFFFFu);
    for (std::uint32_t sampler = 0; sampler < 4; ++sampler) {
        // Magnification and minification blend neighbouring texels, while TEXF_POINT for the mip
        // filter picks one nearest level instead of blending two.
        d->SetSamplerState(sampler, SAMP_MAGFILTER, TEXF_LINEAR);
        d->SetSamplerState(sampler, SAMP_MINFILTER, TEXF_LINEAR);
        d->SetSamplerState(sampler, SAMP_MIPFILTER, TEXF_POINT);
    }
    d->SetVertexShader(nullptr);
    d->SetFVF(kFvf3D);
    if (m_nFogEnable) {
        d->SetRenderState(RS_FOGENABLE, 1);
        // Fog is worked out per pixel from the table, so the vertex variant is switched off. It
        // grows linearly from the start distance to the end distance, 8 to 15 with the
        // constructor's values. Render states take 32-bit integers, hence the bit patterns for the
        // two floats.
        d->SetRenderState(RS_FOGVERTEXMODE, FOG_NONE);
        d->SetRenderState(RS_FOGTABLEMODE, FOG_LINEAR);
        d->SetRenderState(RS_FOGSTART, FloatBits(m_fFogStart));
        d->SetRenderState(RS_FOGEND, FloatBits(m_fFogEnd));
        d->SetRenderState(RS_FOGCOLOR, m_nFogColor);
    } else {
        d->SetRenderState(RS_FOGENABLE, 0);
    }
    SetModulatingStages(d);
    // Stage 1 multiplies alpha as well as colour here. Its texture coordinates are generated by
    // the device as a sphere map rather than read from the vertices, which gives an environment
    // reflection.
    d->SetTextureStageState(1, TSS_ALPHAOP, TOP_MODULATE);
    d->SetTextureStageState(1, TSS_ALPHAARG1, TA_TEXTURE);
    d->SetTextureStageState(1, TSS_ALPHAARG2, TA_CURRENT);
    d->SetTextureStageState(1, TSS_TEXCOORDINDEX, TSS_TCI_SPHEREMAP);
    for (std::uint32_t sampler = 0; sampler < 2; ++sampler) {
        d->SetSamplerState(sampler, SAMP_ADDRESSU, TADDRESS_CLAMP);
        d->SetSamplerState(sampler, SAMP_ADDRESSV, TADDRESS_CLAMP);
        d->SetSamplerState(sampler, SAMP_ADDRESSW, TADDRESS_CLAMP);
    }
    d->SetRenderState(RS_ALPHABLENDENABLE, 1);
    d->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    d->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    d->SetRenderState(RS_ALPHATESTENABLE, 0);
    d->SetRenderState(RS_ALPHAREF, 1);
    d->SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
}

void CRenderer::Apply2DStates() {
    GfxDevice* d = m_lpDevice->GetD3DDevice();
    d->SetVertexShader(nullptr);
    d->SetFVF(kFvf2D);
    // The filter is read from m_bPointFiltering only when the states are sent, which is why
    // SetPointFiltering invalidates the mode after a change.
    const std::uint32_t filter = m_bPointFiltering ? TEXF_POINT : TEXF_LINEAR;
    d->SetSamplerState(0, SAMP_MAGFILTER, filter);
    d->SetSamplerState(0, SAMP_MINFILTER, filter);
    d->SetSamplerState(0, SAMP_MIPFILTER, TEXF_LINEAR);
    // Specular stays on without lighting because the vertices carry a second colour: the device
    // adds it after texturing, and that is how addedColor brightens an image.
    d->SetRenderState(RS_SPECULARENABLE, 1);
    // With no depth test or depth writes, 2D images cover one another purely in the order they are
    // drawn.
    d->SetRenderState(RS_ZENABLE, 0);
    d->SetRenderState(RS_ZWRITEENABLE, 0);
    d->SetRenderState(RS_LIGHTING, 0);
    d->SetRenderState(RS_FOGENABLE, 0);
    SetModulatingStages(d);
    d->SetTextureStageState(1, TSS_ALPHAARG1, TA_CURRENT);
    d->SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);
    d->SetRenderState(RS_ALPHABLENDENABLE, 1);
    d->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    d->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    d->SetRenderState(RS_ALPHATESTENABLE, 1);
    // Pixels whose final alpha is below 8 are dropped before blending. That alpha is the texture's
    // times the vertex colour's, so a texel alpha of 10 drawn with vertex alpha 128 gives about 5
    // and vanishes.
    d->SetRenderState(RS_ALPHAREF, 8);
    d->SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
    d->SetRenderState(RS_CULLMODE, CULL_NONE);
    d->SetSamplerState(0, SAMP_ADDRESSU, TADDRESS_CLAMP);
    d->SetSamplerState(0, SAMP_ADDRESSV, TADDRESS_CLAMP);
    d->SetSamplerState(0, SAMP_ADDRESSW, TADDRESS_CLAMP);
}

// The other image draws end here. The source rectangle is turned into texture coordinates, the
// destination into six vertices computed on the CPU, and both go out as two triangles. Textures
// are created on first use, so the first draw of an image may load it.
void CRenderer::DrawImageEx(int img, Rect destination, Rect source, std::uint32_t color, int /*ignored*/,
                            std::uint32_t addedColor) {
    // 1. A draw is stretched when its destination and source sizes differ.
    const auto span = [](int from, int to) { return std::abs(static_cast<std::int64_t>(to) - from); };
    // Absolute spans are compared, so a reversed rectangle of the same size does not count as
    // stretched: 64 to 0 and 0 to 64 both span 64.
    bool stretched = span(destination.left, destination.right) != span(source.left, source.right) ||
                     span(destination.top, destination.bottom) != span(source.top, source.bottom);
    // 2.
    BV_ASSERT(img >= 0 && img < static_cast<int>(m_ImageList.size()), "img < (int)m_ImageList.size()");
    // 3.
    if (FrameSkipped()) {
        // Marking the mode as not applied makes the next draw that does go through send all 2D
        // states again.
        m_nRenderMode = kModeNotApplied;
        return;
    }

    // 4. The texture and the record describing it.
    ImgInfo* image = m_ImageList[static_cast<std::size_t>(img)].get();
    // For a plain image the record is the image itself; for a split one it becomes the frame's own
    // Info, so that the size and mirror values used below describe the texture actually bound.
    const ImgInfo* record = image;
    GfxTexture* texture = nullptr;
    if (image->bSplit && (image->m_SplitInfo.empty() || image->m_SplitTextures.empty()))
        CreateTexture(image->szFileName, image);  // a sheet whose frames were never built
    if (image->bSplit) {
        SplitInfo* split = FindSplitInfo(image, source);
        if (!split) return;  // no frame holds the source rectangle: nothing to draw
        // The frame is known but its texture is not there, so it is created. The frame is then
        // looked up again instead of keeping a pointer obtained before CreateTexture was given the
        // image.
        if (!image->m_SplitTextures[static_cast<std::size_t>(split->nTexture)]) {
            CreateTexture(image->szFileName, image);
            split = FindSplitInfo(image, source);
            BV_ASSERT(split != nullptr && image->m_SplitTextures[static_cast<std::size_t>(split->nTexture)] != nullptr,
                      "lpTexture != NULL");
        }
        // Mirroring is set on the whole image, while the code below reads it from the frame's
        // record, so it is copied over on each draw.
        split->Info.bMirrorX = image->bMirrorX;
        split->Info.bMirrorY = image->bMirrorY;
        // Moves the source from sheet coordinates to the frame's place in its texture. If the
        // frame starts at 300 in the sheet and at 2 in the texture, a source left of 310 becomes
        // 12.
        source.left += split->TexRect.left - split->ImgRect.left;
        source.right += split->TexRect.left - split->ImgRect.left;
        source.top += split->TexRect.top - split->ImgRect.top;
        source.bottom += split->TexRect.top - split->ImgRect.top;
        record = &split->Info;
        texture = image->m_SplitTextures[static_cast<std::size_t>(split->nTexture)];
    } else {
        if (!image->lpTexture) CreateTexture(image->szFileName, image);
        texture = image->lpTexture;
    }

    // 5.
    if (m_nRenderMode != kMode2D) SetRenderMode(false);
    GfxDevice* device = m_lpDevice->GetD3DDevice();
    const int areaWidth = m_lpDevice->m_nAreaWidth;
    const int areaHeight = m_lpDevice->m_nAreaHeight;

    // 6. The destination in device pixels.
    std::int64_t x0 = destination.left, y0 = destination.top, x1 = destination.right, y1 = destination.bottom;
    // The edges are scaled rather than the size, so images that share an edge in virtual pixels
    // still share it on the device. With an area 1280 wide and a virtual width of 1024, left 100
    // becomes 1280 * 100 / 1024 = 125. The products are 64-bit to avoid overflow.
    if (m_nCoordMode == kCoordVirtual && areaWidth != m_nScreenWidth) {
        x0 = std::int64_t{areaWidth} * destination.left / m_nScreenWidth;
        y0 = std::int64_t{areaHeight} * destination.top / m_nScreenHeight;
        x1 = std::int64_t{areaWidth} * destination.right / m_nScreenWidth;
        y1 = std::int64_t{areaHeight} * destination.bottom / m_nScreenHeight;
    }
    const std::int64_t w = x1 - x0;
    const std::int64_t h = y1 - y0;

    // 7. Texture coordinates.
    const int width = record->nWidth;
    const int height = record->nHeight;
    const int texWidth = record->nTexWidth;
    const int texHeight = record->nTexHeight;
    // These sizes are divisors below. The return comes before any filter change, so nothing has to
    // be restored.
    if (width <= 0 || height <= 0 || texWidth <= 0 || texHeight <= 0) return;
    // The image was larger than its texture, so the source is first reduced to texels. For an
    // image 2048 wide in a texture of 1024, a right edge of 2048 becomes 1024, and below u is 1024
    // / 2048 * 2 = 1.0. Shrunken content is resampled on screen, so it counts as stretched.
    if (width > texWidth || height > texHeight) {
        source.left = ClampToInt(std::int64_t{source.left} * texWidth / width);
        source.right = ClampToInt(std::int64_t{source.right} * texWidth / width);
        source.top = ClampToInt(std::int64_t{source.top} * texHeight / height);
        source.bottom = ClampToInt(std::int64_t{source.bottom} * texHeight / height);
        stretched = true;
    }
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    // The share of the texture the image fills. An image 100 wide in a texture of 128 gives
    // 0.78125, so its right edge samples u = 0.78125 and leaves out the padding.
    const float uScale = fw / static_cast<float>(texWidth);
    const float vScale = fh / static_cast<float>(texHeight);
    float uL = static_cast<float>(source.left) / fw * uScale;
    float uR = static_cast<float>(source.right) / fw * uScale;
    float vT = static_cast<float>(source.top) / fh * vScale;
    float vB = static_cast<float>(source.bottom) / fh * vScale;
    // Swapping the coordinates flips the picture while the quad itself stays where it is.
    if (record->bMirrorX) std::swap(uL, uR);
    if (record->bMirrorY) std::swap(vT, vB);

    // 8.
    if (stretched) {
        // Stretched images are smoothed even when point filtering is on.
        device->SetSamplerState(0, SAMP_MAGFILTER, TEXF_LINEAR);
        device->SetSamplerState(0, SAMP_MINFILTER, TEXF_LINEAR);
    }
    const auto restoreFilter = [&] {
        // Point filtering is put back only if it was replaced; with linear filtering as the
        // setting there is nothing to undo. Each exit after this point has to call this, or later
        // draws would keep the wrong filter.
        if (stretched && m_bPointFiltering) {
            device->SetSamplerState(0, SAMP_MAGFILTER, TEXF_POINT);
            device->SetSamplerState(0, SAMP_MINFILTER, TEXF_POINT);
        }
    };

    // 9. and 10. The quad's corners through scaling, the world matrix and the translation.
    float tx = m_WorldMatrix.m[3][0], ty = m_WorldMatrix.m[3][1];
    VirtualToDevicePoint(tx, ty);
    m_WorldMatrix.m[3][0] = tx;
    m_WorldMatrix.m[3][1] = ty;
    GfxMatrix scaling, translation, m;
    // Vectors are rows, so the factors apply from left to right: the unit square grows to w by h,
    // the world matrix acts around the origin, and the last step moves the result to the
    // destination. A rotation therefore turns the quad around its own origin corner, not the
    // screen's.
    GfxMatrixScaling(&scaling, static_cast<float>(w), static_cast<float>(h), 1.0f);
    GfxMatrixTranslation(&translation, static_cast<float>(x0), static_cast<float>(y0), 0.0f);
    GfxMatrixMultiply(&m, &scaling, &m_WorldMatrix);
    GfxMatrixMultiply(&m, &m, &translation);
    GfxVector2 corners[4];
    GfxVec2TransformCoordArray(corners, sizeof(GfxVector2), reinterpret_cast<const GfxVector2*>(m_QuadCorners),
                               sizeof(GfxVector2), &m, 4);

    QuadVertex vertices[6];
    // The triangles are 0-1-2 and 1-3-2, which share the diagonal from top right to bottom left.
    // Six vertices are needed because the draw uses no index buffer.
    const int cornerOf[6] = {0, 1, 2, 1, 3, 2};
    const float us[4] = {uL, uR, uL, uR};
    const float vs[4] = {vT, vT, vB, vB};
    for (int i = 0; i < 6; ++i) {
        const int c = cornerOf[i];
        vertices[i] = QuadVertex{corners[c].x, corners[c].y, 0.0f, 1.0f, color, addedColor, us[c], vs[c]};
    }
    // The offset is applied before the culling test, so the test sees where the quad will really
    // land.
    if (m_bViewOffset) ApplyViewOffset(vertices, sizeof(QuadVertex), 6);

    // 11. Culling against the picture area.
    const int ax = TruncateToInt(vertices[0].x), ay = TruncateToInt(vertices[0].y);
    // Vertex 4 uses corner 3, so the test compares the first and last corners, opposite each other
    // across the quad. One pixel of slack is left on each side: with an area 1024 wide, a first
    // corner at 1025 is still drawn and one at 1026 is not.
    const int bx = TruncateToInt(vertices[4].x), by = TruncateToInt(vertices[4].y);
    if (ax > areaWidth + 1 || bx < -1 || ay > areaHeight + 1 || by < -1) {
        restoreFilter();
        return;
    }

    // 12. The maximum mip level within the texture's chain.
    const int levels = static_cast<int>(texture ? texture->GetLevelCount() : 1);
    int maxMip = m_nMaxMipLevel;
    // A negative setting means the last level, as does one beyond the chain. With 4 levels, both
    // -1 and 9 become 3.
    if (maxMip < 0 || maxMip > levels - 1) maxMip = levels - 1;
    device->SetSamplerState(0, SAMP_MAXMIPLEVEL, static_cast<std::uint32_t>(std::max(maxMip, 0)));

    // 13. Pixel centres, and the picture's place in a letterboxed back buffer.
    for (QuadVertex& v : vertices) {
        // In Direct3D 9 style rasterisation pixel centres lie on whole coordinates, so the
        // half-pixel shift lines texels up with pixels. An x of 125.7 becomes 125 and then 124.5.
        // The letterbox offset is a whole number and keeps this alignment.
        v.x = std::trunc(v.x) - 0.5f;
        v.y = std::trunc(v.y) - 0.5f;
        v.z = v.z - 0.5f;
        if (m_bLetterbox) {
            v.x += static_cast<float>(m_PictureRect.left);
            v.y += static_cast<float>(m_PictureRect.top);
        }
    }

    // 14. and 15.
    if (texture != m_lpTextureCache[0]) {
        // The bind is skipped when the cache shows the same texture in stage 0, so code that binds
        // another texture there must keep the cache in step.
        device->SetTexture(0, texture);
        m_lpTextureCache[0] = texture;
    }
    device->DrawPrimitiveUP(PT_TRIANGLELIST, 2, vertices, sizeof(QuadVertex));
    // 16.
    restoreFilter();
}

namespace {
/// White with the given alpha.
std::uint32_t WhiteWithAlpha(int alpha) { return (static_cast<std::uint32_t>(alpha) << 24) + 0xFFFFFFu; }
}  // namespace

// Turns separate source edges and an alpha into the form DrawImageEx takes. The alpha lands in the
// top byte over white, so 128 becomes 0x80FFFFFF and leaves the texture's colour unchanged. Only
// the low eight bits survive the shift: 256 acts as 0.
void CRenderer::DrawImageRect(int img, const Rect* destination, int srcLeft, int srcTop, int srcRight, int srcBottom,
                              int alpha, std::uint32_t addedColor) {
    BV_ASSERT(img >= 0 && img < static_cast<int>(m_ImageList.size()), "img < (int)m_ImageList.size()");
    if (!destination) return;
    DrawImageEx(img, *destination, Rect{srcLeft, srcTop, srcRight, srcBottom}, WhiteWithAlpha(alpha), 0, addedColor);
}

// Draws the whole image at its own size. The fraction of the position is cut off first, and the
// far edges are built from the whole number, so the destination keeps exactly the image's width
// and height.
void CRenderer::DrawImage(int img, const GfxVector2& position, int alpha, std::uint32_t addedColor) {
    BV_ASSERT(img >= 0 && img < static_cast<int>(m_ImageList.size()), "img < (int)m_ImageList.size()");
    const ImgInfo* image = m_ImageList[static_cast<std::size_t>(img)].get();
    const int x = TruncateToInt(position.x), y = TruncateToInt(position.y);
    const Rect destination{x, y, ClampToInt(std::int64_t{x} + image->nWidth),
                           ClampToInt(std::int64_t{y} + image->nHeight)};
    DrawImageRect(img, &destination, 0, 0, image->nWidth, image->nHeight, alpha, addedColor);
}

void CRenderer::DrawImageSource(int img, const GfxVector2& position, const Rect* source, int alpha,
                                std::uint32_t addedColor) {
    BV_ASSERT(img >= 0 && img < static_cast<int>(m_ImageList.size()), "img < (int)m_ImageList.size()");
    if (!source) return;
    // The destination takes the absolute size of the source, while the source is passed on as
    // given. A source from 64 to 0 thus covers 64 pixels to the right of x, with its texture
    // coordinates running backwards, which mirrors the picture.
    const int x = TruncateToInt(position.x), y = TruncateToInt(position.y);
    const auto span = [](int from, int to) { return std::abs(static_cast<std::int64_t>(to) - from); };
    const Rect destination{x, y, ClampToInt(x + span(source->left, source->right)),
                           ClampToInt(y + span(source->top, source->bottom))};
    DrawImageRect(img, &destination, source->left, source->top, source->right, source->bottom, alpha, addedColor);
}

// The full image is fitted to destination, and a null destination is turned away by DrawImageRect.
// Smoothing is decided in DrawImageEx, where the two sizes are compared.
void CRenderer::DrawImageStretch(int img, const Rect* destination, int alpha, std::uint32_t addedColor) {
    BV_ASSERT(img >= 0 && img < static_cast<int>(m_ImageList.size()), "img < (int)m_ImageList.size()");
    const ImgInfo* image = m_ImageList[static_cast<std::size_t>(img)].get();
    DrawImageRect(img, destination, 0, 0, image->nWidth, image->nHeight, alpha, addedColor);
}

// Copies eight floats, so corners must point to at least that many and need not outlive the call.
// The values stay in force for later image draws until replaced; null brings back the unit square.
void CRenderer::SetQuadCorners(const float* corners) {
    std::memcpy(m_QuadCorners, corners ? corners : kDefaultCorners, sizeof(m_QuadCorners));
}

// The matrix is kept even when the frame is skipped, because DrawImageEx multiplies by the stored
// copy on the CPU. The device receives it only when a frame is being drawn.
void CRenderer::SetWorldTransform(const GfxMatrix& matrix) {
    m_WorldMatrix = matrix;
    if (!FrameSkipped()) m_lpDevice->GetD3DDevice()->SetTransform(TS_WORLD, &m_WorldMatrix);
}

void CRenderer::ResetWorldTransform() {
    GfxMatrix identity;
    GfxMatrixIdentity(&identity);
    SetWorldTransform(identity);
}

// Limits drawing through the viewport. Null opens the whole picture area again, which in a
// letterboxed buffer still leaves out the borders. Nothing is remembered, so a call during a
// skipped frame has no later effect.
void CRenderer::SetClipRect(const Rect* rect) {
    if (FrameSkipped()) return;
    const int baseX = m_bLetterbox ? m_PictureRect.left : 0;
    const int baseY = m_bLetterbox ? m_PictureRect.top : 0;
    const int baseWidth = m_lpDevice->m_nAreaWidth;
    const int baseHeight = m_lpDevice->m_nAreaHeight;
    GfxViewport viewport{static_cast<std::uint32_t>(baseX), static_cast<std::uint32_t>(baseY),
                         static_cast<std::uint32_t>(baseWidth), static_cast<std::uint32_t>(baseHeight), 0.0f, 1.0f};
    if (rect) {
        Rect r = *rect;
        VirtualToDeviceRect(r);
        // The right and bottom edges are taken as inclusive, so one is added after the conversion
        // to device pixels: edges 10 and 19 give a width of 10.
        r.right += 1;
        r.bottom += 1;
        if (m_bLetterbox) {
            r.left += m_PictureRect.left;
            r.right += m_PictureRect.left;
            r.top += m_PictureRect.top;
            r.bottom += m_PictureRect.top;
        }
        const int x = std::clamp(r.left, baseX, baseX + baseWidth);
        const int y = std::clamp(r.top, baseY, baseY + baseHeight);
        // The size from the unclamped edges, held so the viewport ends inside the picture.
        int width = std::min(std::abs(r.right - r.left), baseWidth);
        int height = std::min(std::abs(r.bottom - r.top), baseHeight);
        // Whatever lies beyond the picture's far edge is cut off. If x was clamped to that edge,
        // the width that remains is 0.
        width = std::min(width, baseX + baseWidth - x);
        height = std::min(height, baseY + baseHeight - y);
        viewport.x = static_cast<std::uint32_t>(x);
        viewport.y = static_cast<std::uint32_t>(y);
        viewport.width = static_cast<std::uint32_t>(width);
        viewport.height = static_cast<std::uint32_t>(height);
    }
    m_lpDevice->GetD3DDevice()->SetViewport(&viewport);
}

void CRenderer::SetPointFiltering(bool on) {
    // When virtual coordinates are scaled to a different area width, images are resized on the way
    // to the screen, so point filtering is refused whatever the caller asked for.
    if (m_nCoordMode == kCoordVirtual && m_lpDevice && m_lpDevice->m_nAreaWidth != m_nScreenWidth) on = false;
    const std::uint8_t value = on ? 1 : 0;
    const bool changed = value != m_bPointFiltering;
    m_bPointFiltering = value;
    // The filter reaches the device through Apply2DStates, so the mode is invalidated and the next
    // draw sends the states again. An unchanged value avoids that cost.
    if (changed) m_nRenderMode = kModeNotApplied;
}

// The reverse of ApplyViewOffset: it turns a screen point into a scene point. With a view centre x
// of 600 on a screen 1024 wide the offset is 600 - 512 = 88, so screen x 100 is scene x 188.
void CRenderer::ApplyViewOffsetToPoint(float point[2]) const {
    int screen[2];
    GetScreenSize(screen);
    point[0] += m_fViewCenter[0] - static_cast<float>(screen[0] / 2);
    point[1] += m_fViewCenter[1] - static_cast<float>(screen[1] / 2);
}

// Shifts vertices against the view centre's movement: when the centre moves right, the picture
// moves left. Any vertex layout works as long as each vertex starts with x and y as floats and
// stride is its size in bytes.
void CRenderer::ApplyViewOffset(void* vertices, int stride, int count) const {
    int screen[2];
    GetScreenSize(screen);
    float ox = m_fViewCenter[0] - static_cast<float>(screen[0] / 2);
    float oy = m_fViewCenter[1] - static_cast<float>(screen[1] / 2);
    // The offset is measured in screen units, but the vertices are already in device pixels, so it
    // is converted before being subtracted.
    VirtualToDevicePoint(ox, oy);
    auto* bytes = static_cast<std::uint8_t*>(vertices);
    for (int i = 0; i < count; ++i) {
        float xy[2];
        // Copying through a local pair avoids assuming anything about the alignment or type of the
        // caller's buffer.
        std::memcpy(xy, bytes + static_cast<std::ptrdiff_t>(i) * stride, sizeof(xy));
        xy[0] -= ox;
        xy[1] -= oy;
        std::memcpy(bytes + static_cast<std::ptrdiff_t>(i) * stride, xy, sizeof(xy));
    }
}

// Passes the loss on to the particle manager, if there is one yet; the render mode is left for
// OnResetDevice to invalidate.
void CRenderer::OnLostDevice() {
    if (m_lpParticleManager) m_lpParticleManager->OnDeviceLost();
}

void CRenderer::OnResetDevice() {
    // A reset returns the device's states to their defaults, so the recorded mode no longer holds
    // and the next SetRenderMode must send everything. Init also calls this, so a new device takes
    // the same path as a reset one.
    m_nRenderMode = kModeNotApplied;
    if (m_lpParticleManager) m_lpParticleManager->OnDeviceReset();
}
