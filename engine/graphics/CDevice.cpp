// The graphics device wrapper: display-mode choice, creation, frames, frame
// time and lost-device recovery.
#include "engine/graphics/CDevice.h"

#include <algorithm>
#include <cstring>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/core/Input.h"
#include "engine/graphics/CCamera.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/GraphicsUtil.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/gl/SystemFactory.h"
#include "platform/system/Clock.h"
#include "platform/system/Text.h"

using namespace platform;

namespace {

constexpr const char16_t* kSource = u"CDevice";

// Window styles of the two modes.
constexpr std::uint32_t kWindowedStyle = 0x10CA0000u;    // visible, caption, system menu, minimise box
constexpr std::uint32_t kFullscreenStyle = 0x90000000u;  // pop-up, visible

constexpr int kLetterboxWidth = 1280;
constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 768;

/// Whether a desktop mode is 4:3 (the aspect within 1.33 and 1.34).
bool IsFourThree(const GfxDisplayMode& mode) {
    // The height must not be zero here; both callers test it first. 1024 by 768 gives 1.3333 and
    // passes, while 1280 by 1024 gives 1.25 and counts as not 4:3.
    const float aspect = static_cast<float>(mode.width) / static_cast<float>(mode.height);
    return static_cast<double>(aspect) >= 1.33 && static_cast<double>(aspect) <= 1.34;
}

/// The first letterboxed height to try: 800 up to an aspect of 1.65, else 768.
int FirstLetterboxHeight(const GfxDisplayMode& mode) {
    const float aspect = static_cast<float>(mode.width) / static_cast<float>(mode.height);
    // A 1280 by 800 desktop has aspect 1.6 and starts with 800, while 1920 by 1080 has 1.78 and
    // starts with 768. The callers try the other height when the first one fails.
    return static_cast<double>(aspect) <= 1.65 ? 800 : 768;
}

/// Gives the window the style and placement of its mode.
void PlaceWindow(WindowHandle window, std::uint32_t style, int x, int y, int width, int height) {
    // Only the pop-up bit of the style reaches the platform call: it is set in kFullscreenStyle
    // and clear in kWindowedStyle, so that bit alone tells the two modes apart.
    SetWindowPlacement(window, x, y, width, height, (style & WS_POPUP) != 0);
}

// The process-wide frames-per-second count.
std::uint32_t s_nFrameCount = 0;
std::uint32_t s_nLastEvaluation = 0;

}  // namespace

CAdapterInfo::CAdapterInfo()
    : m_nDeviceKind(1),
      m_szName(u"Unknown Device"),
      m_nBits(32),
      m_bPixelShader20(0),
      m_nPixelShaderVersion(0),
      m_bVertexShader20(0),
      m_nMaxTextureWidth(2048),
      m_nMaxTextureHeight(2048) {}

CAdapterInfo::~CAdapterInfo() = default;

CDevice::CDevice()
    : m_fFrameTime(1.0f),
      m_nClearColor(kInitialClearColor),
      m_bLetterbox(0),
      m_nAreaWidth(0),
      m_nAreaHeight(0),
      m_nRequestedWidth(0),
      m_nRequestedHeight(0),
      m_DesktopMode{0, 0, 0, FMT_UNKNOWN},
      m_lpD3D(nullptr),
      m_lpD3DDevice(nullptr),
      m_hWindow(nullptr),
      m_bFrameSkipped(0),
      m_nFPS(0),
      m_fBaseRate(60.0f),
      m_nFrequency(GetPerformanceFrequency()),
      m_nCounterNow(0),
      m_nCounterPrev(GetPerformanceCounter()) {
    // The matrix stays identity until the first BeginFrame that is not skipped fills it from the
    // camera.
    GfxMatrixIdentity(&m_Projection);
}

CDevice::~CDevice() {
    // The registry must not keep a pointer to a deleted device.
    try {
        // The slot is cleared only when it still names this object, so deleting another device
        // leaves the registered one in place.
        if (CSingleton::GetDevice() == this) CSingleton::Register(CSingleton::kDeviceSlot, nullptr);
    } catch (Exception* e) {
        // Exceptions are thrown as pointers, so the handler owns the object and has to delete it.
        // It is swallowed because an exception leaving a destructor would end the program.
        delete e;
    }
}

void CDevice::Create(int width, int height, int bits, bool fullscreen) {
    // Step 1: the graphics system.
    m_lpD3D = GfxCreateSystem(SDK_VERSION);
    if (!m_lpD3D) {
        MessageBox(GetActiveWindow(), u"This game requires DirectX 9.0. Please install DirectX 9.0 and try again.",
                   u"Error", MB_OK);
        BV_THROW(u"Cannot initialize a Direct3D object", kSource);
    }
    // Only 16 and 32 bits have format lists; any other depth is taken as 32.
    if (bits != 16) bits = 32;

    // Step 2: the desktop's shape.
    m_DesktopMode = GfxDisplayMode{0, 0, 0, FMT_UNKNOWN};
    // The result is not tested; the mode was zeroed just before, so a height of 0 marks an unknown
    // desktop. The height tests below then avoid a division by zero and take 800 as the first
    // height.
    m_lpD3D->GetAdapterDisplayMode(ADAPTER_DEFAULT, &m_DesktopMode);
    const bool fourThree = fullscreen && m_DesktopMode.height != 0 && IsFourThree(m_DesktopMode);
    // The flag is set for every case except a 4:3 full screen, windowed mode included. Step 6
    // clears it again for a window, which has to happen before step 7 reads it.
    m_bLetterbox = fourThree ? 0 : 1;
    const int firstHeight = m_DesktopMode.height != 0 ? FirstLetterboxHeight(m_DesktopMode) : 800;

    // Step 3: the present parameters shared by every attempt.
    GfxPresentParameters parameters;
    parameters.backBufferCount = 1;
    parameters.multiSampleType = 0;
    parameters.multiSampleQuality = 0;
    parameters.swapEffect = SWAPEFFECT_DISCARD;
    parameters.deviceWindow = m_hWindow;
    parameters.windowed = !fullscreen;
    parameters.enableAutoDepthStencil = false;
    parameters.autoDepthStencilFormat = FMT_D16;
    parameters.flags = 0;
    parameters.fullScreenRefreshRate = 0;
    parameters.presentationInterval = PRESENT_INTERVAL_DEFAULT;

    // Steps 4 and 5.
    QueryCaps();
    m_nRequestedWidth = width;
    m_nRequestedHeight = height;
    // The picture area starts as the requested size and is changed only when a letterboxed or 800
    // by 600 attempt succeeds. A device made in the requested size therefore needs no further
    // update.
    m_nAreaWidth = width;
    m_nAreaHeight = height;

    // Step 6: the window's style and placement.
    if (!fullscreen) {
        const Rect work = GetWorkArea();
        // Centres the window in the work area: with a right edge of 1920 and a width of 1024, x
        // becomes 448.
        PlaceWindow(m_hWindow, kWindowedStyle, (work.right - width) / 2, (work.bottom - height) / 2, width, height);
        m_bLetterbox = 0;
    } else {
        PlaceWindow(m_hWindow, kFullscreenStyle, 0, 0, static_cast<int>(m_DesktopMode.width),
                    static_cast<int>(m_DesktopMode.height));
    }

    bool created = false;
    // Step 7: the letterboxed 1280-wide modes.
    if (m_bLetterbox) {
        const int secondHeight = firstHeight == 800 ? 768 : 800;
        // The chain stops at the first success. Each size is tried with hardware and then software
        // vertex processing before the next size, so keeping the preferred height counts for more
        // than hardware processing.
        created = TryCreateDevice(kLetterboxWidth, firstHeight, bits, CREATE_HARDWARE_VERTEXPROCESSING, parameters) ||
                  TryCreateDevice(kLetterboxWidth, firstHeight, bits, CREATE_SOFTWARE_VERTEXPROCESSING, parameters) ||
                  TryCreateDevice(kLetterboxWidth, secondHeight, bits, CREATE_HARDWARE_VERTEXPROCESSING, parameters) ||
                  TryCreateDevice(kLetterboxWidth, secondHeight, bits, CREATE_SOFTWARE_VERTEXPROCESSING, parameters);
        if (created) {
            // The picture is smaller than the back buffer here: 1280 by 800 leaves 256 pixels
            // across and 32 down outside it, and 1280 by 768 leaves none down.
            m_nAreaWidth = kPictureWidth;
            m_nAreaHeight = kPictureHeight;
        } else {
            // Clearing the flag lets step 8 go on as an ordinary mode, with the picture area still
            // at the requested size.
            m_bLetterbox = 0;
        }
    }
    // Step 8: the requested size, then 800 by 600.
    if (!created) {
        created = TryCreateDevice(width, height, bits, CREATE_HARDWARE_VERTEXPROCESSING, parameters) ||
                  TryCreateDevice(width, height, bits, CREATE_SOFTWARE_VERTEXPROCESSING, parameters);
        // A request 800 wide does not come here, whatever its height; other widths get this last
        // size before creation is given up.
        if (!created && width != 800) {
            created = TryCreateDevice(800, 600, bits, CREATE_HARDWARE_VERTEXPROCESSING, parameters) ||
                      TryCreateDevice(800, 600, bits, CREATE_SOFTWARE_VERTEXPROCESSING, parameters);
            if (created) {
                m_nAreaWidth = 800;
                m_nAreaHeight = 600;
            }
        }
    }
    // Step 9.
    if (!created) {
        CWStringHolder* details = FormatString(new CWStringHolder, u"Current Format: %s",
                                               D3DFormatName(m_DesktopMode.format, true));
        // The graphics system from step 1 is still held when this is thrown, and Release is what
        // frees it.
        throw new Exception(u"Cannot initialize D3D9. Invalid display format.", kSource, details, __LINE__,
                            BV_WFILE);
    }
    // Step 10.
    ResetViewport();
    // Registration waits until a device exists, because slot 1 receives the interface pointer
    // itself. Release empties slot 1 again, and the destructor empties slot 0.
    CSingleton::Register(CSingleton::kDeviceSlot, this);
    CSingleton::Register(CSingleton::kD3DDeviceSlot, m_lpD3DDevice);
    SetGameWindow(m_hWindow);
    SetDeviceToVirtualConverter(&DeviceToVirtualPoint);
}

bool CDevice::TryCreateDevice(int width, int height, int bits, std::uint32_t vertexProcessing,
                              GfxPresentParameters& parameters) {
    parameters.backBufferWidth = static_cast<std::uint32_t>(width);
    parameters.backBufferHeight = static_cast<std::uint32_t>(height);

    // Tries one back-buffer format. The members change only on success, and the parameters are
    // copied after the call, so the stored set is the one that worked. CheckDevice later resets
    // the device with exactly this copy.
    const auto attempt = [&](GfxFormat format) {
        parameters.backBufferFormat = format;
        GfxDevice* device = nullptr;
        const GfxResult result =
            m_lpD3D->CreateDevice(ADAPTER_DEFAULT, DEVTYPE_HAL, m_hWindow, vertexProcessing, &parameters, &device);
        if (GfxFailed(result) || !device) return false;
        m_lpD3DDevice = device;
        m_PresentParams = parameters;
        return true;
    };

    // A 32-bit request that fails in both formats goes on to the 16-bit list, so it makes up to
    // seven attempts and a 16-bit request up to five. The depth is noted before each list is tried
    // and thus matches the list that was reached last.
    if (bits == 32) {
        m_AdapterInfo.m_nBits = 32;
        if (attempt(FMT_A8R8G8B8) || attempt(FMT_X8R8G8B8)) return true;
    }
    m_AdapterInfo.m_nBits = 16;
    return attempt(FMT_A4R4G4B4) || attempt(FMT_A1R5G5B5) || attempt(FMT_R5G6B5) || attempt(FMT_X1R5G5B5) ||
           attempt(m_DesktopMode.format);
}

void CDevice::ResetViewport() {
    if (!m_lpD3DDevice) return;
    const GfxViewport viewport{0, 0, m_PresentParams.backBufferWidth, m_PresentParams.backBufferHeight, 0.0f, 1.0f};
    m_lpD3DDevice->SetViewport(&viewport);
}

void CDevice::Release() {
    // Has to be read before SafeRelease clears the pointer; otherwise the hooks below would stay
    // in place. It also makes a second Release, or one without a device, leave the registry alone.
    const bool registered = m_lpD3DDevice != nullptr;
    SafeRelease(&m_lpD3DDevice);
    SafeRelease(&m_lpD3D);
    if (registered) {
        // The released interface and the input hooks that point at this device go with it.
        CSingleton::Register(CSingleton::kD3DDeviceSlot, nullptr);
        // The game window is dropped only if it is still this device's window, so one set by
        // somebody else survives.
        if (GetGameWindow() == m_hWindow) SetGameWindow(nullptr);
        SetDeviceToVirtualConverter(nullptr);
    }
}

GfxDevice* CDevice::GetD3DDevice() const { return m_lpD3DDevice; }

GfxSystem* CDevice::GetD3D() const { return m_lpD3D; }

void CDevice::QueryCaps() {
    if (!m_lpD3D) return;
    GfxCaps caps;
    // When a query fails, its fields keep their earlier values, at first the constructor's
    // defaults. The two queries are independent, so the name can be filled in without the
    // capabilities.
    if (GfxSucceeded(m_lpD3D->GetDeviceCaps(ADAPTER_DEFAULT, DEVTYPE_HAL, &caps))) {
        if (caps.deviceType != DEVTYPE_HAL)
            m_AdapterInfo.m_nDeviceKind = 1;
        else
            m_AdapterInfo.m_nDeviceKind = (caps.devCaps & DEVCAPS_HWTRANSFORMANDLIGHT) ? 3 : 2;
        m_AdapterInfo.m_nPixelShaderVersion = caps.pixelShaderVersion;
        // The low word of a shader version holds the major number in its high byte and the minor
        // in its low byte. The mask removes the type marker above it: 0xFFFF0200 becomes 0x0200
        // and passes, 0xFFFF0104 becomes 0x0104 and fails.
        m_AdapterInfo.m_bPixelShader20 = (caps.pixelShaderVersion & 0xFFFFu) >= 0x0200u ? 1 : 0;
        m_AdapterInfo.m_bVertexShader20 = (caps.vertexShaderVersion & 0xFFFFu) >= 0x0200u ? 1 : 0;
        m_AdapterInfo.m_nMaxTextureWidth = static_cast<std::int32_t>(caps.maxTextureWidth);
        m_AdapterInfo.m_nMaxTextureHeight = static_cast<std::int32_t>(caps.maxTextureHeight);
        // A limit reported as 0, or one that turns negative as a signed number, is replaced by
        // 256, so the stored maximum is at least 1.
        if (m_AdapterInfo.m_nMaxTextureWidth < 1) m_AdapterInfo.m_nMaxTextureWidth = 256;
        if (m_AdapterInfo.m_nMaxTextureHeight < 1) m_AdapterInfo.m_nMaxTextureHeight = 256;
    }
    GfxAdapterIdentifier identifier{};
    if (GfxSucceeded(m_lpD3D->GetAdapterIdentifier(ADAPTER_DEFAULT, 0, &identifier))) {
        // The length search is bounded by the array, so a description that fills it without a
        // terminator is not read past its end.
        const std::size_t length = strnlen(identifier.description, sizeof(identifier.description));
        m_AdapterInfo.m_szName = FromAnsi(std::string_view(identifier.description, length));
    }
}

void CDevice::SetWindow(WindowHandle window) { m_hWindow = window; }

WindowHandle CDevice::GetWindow() const { return m_hWindow; }

void CDevice::BeginFrame() {
    m_bFrameSkipped = CheckDevice() ? 0 : 1;
    if (m_bFrameSkipped) return;
    const GfxViewport viewport{0, 0, m_PresentParams.backBufferWidth, m_PresentParams.backBufferHeight, 0.0f, 1.0f};
    // The viewport is set before the clear because a clear without rectangles covers only the
    // current viewport. The same values go to the camera, so the projection's aspect matches the
    // back buffer.
    m_lpD3DDevice->SetViewport(&viewport);
    CSingleton::GetCamera()->GetProjectionMatrix(&m_Projection, viewport);
    m_lpD3DDevice->SetTransform(TS_PROJECTION, &m_Projection);
    m_lpD3DDevice->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_lpD3DDevice->BeginScene();
}

void CDevice::EndFrame() {
    // A skipped frame had no BeginScene, so it must not be ended or presented. It also leaves the
    // frame timer alone, so the next drawn frame's factor includes the time that was skipped.
    if (m_bFrameSkipped || !m_lpD3DDevice) return;
    m_lpD3DDevice->EndScene();
    m_lpD3DDevice->Present(nullptr, nullptr, m_hWindow, nullptr);

    ++s_nFrameCount;
    const std::uint32_t now = GetMilliseconds();
    const std::uint32_t seconds = (now - s_nLastEvaluation) / 1000u;
    // Whole seconds are compared, so the count is taken once at least 2000 ms have passed: 125
    // frames in 2090 ms give 125 / 2 = 62. The unsigned subtraction stays right when the
    // millisecond counter wraps around.
    if (seconds > 1) {
        m_nFPS = static_cast<std::int32_t>(s_nFrameCount / seconds);
        s_nLastEvaluation = now;
        s_nFrameCount = 0;
    }
    UpdateFrameTimer();
}

void CDevice::UpdateFrameTimer() {
    m_nCounterNow = GetPerformanceCounter();
    const long double ticks = static_cast<long double>(m_nCounterNow - m_nCounterPrev);
    // Counter ticks in one frame at the base rate. At a frequency of 10,000,000 and a rate of 60
    // this is about 166,667, so a frame of 333,333 ticks gives a factor of about 2.
    const long double perFrame = static_cast<long double>(m_nFrequency) / static_cast<long double>(m_fBaseRate);
    m_fFrameTime = static_cast<float>(ticks / perFrame);
    m_nCounterPrev = m_nCounterNow;
}

bool CDevice::CheckDevice() {
    if (!m_lpD3DDevice) return false;
    const GfxResult level = m_lpD3DDevice->TestCooperativeLevel();
    if (level == GFXERR_DEVICELOST) return false;
    if (level == GFXERR_DEVICENOTRESET) {
        CRenderer* renderer = CSingleton::GetRenderer();
        // Direct3D refuses a reset while resources in the default pool still exist, so the
        // renderer lets go of them first. If the reset fails, the next frame comes here again, so
        // OnLostDevice can run several times before one OnResetDevice.
        renderer->OnLostDevice();
        if (GfxFailed(m_lpD3DDevice->Reset(&m_PresentParams))) return false;
        renderer->OnResetDevice();
        return true;
    }
    return true;
}

int CDevice::GetFPS() const { return m_nFPS; }

const CAdapterInfo& CDevice::GetAdapterInfo() const { return m_AdapterInfo; }

bool CDevice::ChangeMode(GfxPresentParameters parameters) {
    if (!m_lpD3DDevice) return false;
    // Works on the by-value copy of the parameters, so failed attempts leave m_PresentParams as it
    // was; the copy is stored only after one succeeds.
    const auto reset = [&](int width, int height) {
        parameters.backBufferWidth = static_cast<std::uint32_t>(width);
        parameters.backBufferHeight = static_cast<std::uint32_t>(height);
        return GfxSucceeded(m_lpD3DDevice->Reset(&parameters));
    };

    bool done = false;
    if (parameters.windowed) {
        done = reset(m_nRequestedWidth, m_nRequestedHeight);
        if (done) {
            m_bLetterbox = 0;
            m_nAreaWidth = m_nRequestedWidth;
            m_nAreaHeight = m_nRequestedHeight;
        }
    } else {
        if (m_DesktopMode.height != 0 && !IsFourThree(m_DesktopMode)) {
            const int firstHeight = FirstLetterboxHeight(m_DesktopMode);
            const int secondHeight = firstHeight == 800 ? 768 : 800;
            done = reset(kLetterboxWidth, firstHeight) || reset(kLetterboxWidth, secondHeight);
            if (done) {
                m_bLetterbox = 1;
                m_nAreaWidth = kPictureWidth;
                m_nAreaHeight = kPictureHeight;
            }
        }
        if (!done) {
            // Uses the current picture area, not the requested size. Coming from a letterboxed
            // mode, that is 1024 by 768, and it stays valid without an update.
            done = reset(m_nAreaWidth, m_nAreaHeight);
            if (done) m_bLetterbox = 0;
        }
        if (!done && m_nAreaWidth == kPictureWidth) {
            done = reset(800, 600);
            if (done) {
                m_bLetterbox = 0;
                m_nAreaWidth = 800;
                m_nAreaHeight = 600;
            }
        }
    }
    if (!done) return false;

    // BeginFrame takes its viewport from these parameters and CheckDevice resets with them, so
    // they must describe the mode now in force.
    m_PresentParams = parameters;
    const int width = static_cast<int>(parameters.backBufferWidth);
    const int height = static_cast<int>(parameters.backBufferHeight);
    if (parameters.windowed) {
        const Rect work = GetWorkArea();
        // A window taller than the work area would get a negative top; holding it at 0 keeps the
        // caption reachable. With a work area ending at 1040 and a height of 768, the top is 136.
        const int top = std::clamp((work.bottom - height) / 2, 0, 500);
        PlaceWindow(m_hWindow, kWindowedStyle, (work.right - width) / 2, top, width, height);
    } else {
        PlaceWindow(m_hWindow, kFullscreenStyle, 0, 0, static_cast<int>(m_DesktopMode.width),
                    static_cast<int>(m_DesktopMode.height));
    }
    return true;
}
