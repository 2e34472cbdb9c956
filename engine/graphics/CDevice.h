// The graphics device wrapper: creation on the game window with the display
// mode rules of the game (4:3 desktops in the chosen size, other desktops
// letterboxed in a 1280-wide mode), the picture area, frame begin and end,
// frame-time measurement and recovery from a lost device. Also CAdapterInfo,
// what the adapter reported.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx/Device.h"
#include "platform/window/Window.h"

/// What the adapter reported when the device was made.
class CAdapterInfo {
public:
    /// Kind 1, name "Unknown Device", 32 bits, no shaders, maximum texture 2048 by 2048.
    CAdapterInfo();
    virtual ~CAdapterInfo();

    std::int32_t m_nDeviceKind;    ///< 1 not a hardware device, 2 hardware, 3 hardware with transform and lighting
    std::u16string m_szName;       ///< the adapter's description
    std::int32_t m_nBits;          ///< colour depth of the created back buffer: 32 or 16
    std::int32_t m_bPixelShader20;  ///< pixel-shader version at least 2.0
    std::uint32_t m_nPixelShaderVersion;  ///< the pixel-shader version as reported
    std::int32_t m_bVertexShader20;  ///< vertex-shader version at least 2.0
    std::int32_t m_nMaxTextureWidth;   ///< the largest texture width the device takes
    std::int32_t m_nMaxTextureHeight;  ///< the largest texture height the device takes
};

/// The device the game draws on. Made and owned by the renderer; Create
/// registers it in CSingleton slot 0 and the device interface in slot 1.
class CDevice {
public:
    /// The window clear colour's initial value.
    static constexpr std::uint32_t kInitialClearColor = 0xFF000000u;

    /// Both interfaces null, nothing skipped, not letterboxed; reads the
    /// performance counter's frequency and a first "previous frame" value.
    CDevice();

    /// Makes the graphics system and the device on the window set with
    /// SetWindow: the desktop's shape picks the sizes tried (letterboxed
    /// 1280 by 800 / 768 on a desktop that is not 4:3, then the requested
    /// size, then 800 by 600). Throws Exception when it cannot; on success
    /// registers CSingleton slots 0 and 1, and tells the input helpers the
    /// game window and the device-to-virtual conversion.
    virtual void Create(int width, int height, int bits, bool fullscreen);
    /// Sets the viewport to the whole back buffer (depth 0 to 1).
    virtual void ResetViewport();
    /// Releases the device, then the graphics system, and clears both.
    virtual void Release();
    /// The device interface (null before Create and after Release).
    virtual platform::GfxDevice* GetD3DDevice() const;
    /// The graphics system (null before Create and after Release).
    virtual platform::GfxSystem* GetD3D() const;
    /// Fills the adapter information from the default adapter's capabilities.
    virtual void QueryCaps();
    /// Stores the window the device is created on.
    virtual void SetWindow(platform::WindowHandle window);
    /// The window set by SetWindow.
    virtual platform::WindowHandle GetWindow() const;
    /// Starts a frame (viewport, the camera's projection, clear to black,
    /// begin scene), or marks it skipped while the device cannot be drawn on.
    virtual void BeginFrame();
    /// Ends and presents a frame that was not skipped, counts frames per
    /// second and measures the frame-time factor.
    virtual void EndFrame();
    /// False while the device is lost; restores a device that waits for a
    /// reset (the renderer releases and recreates its resources around it).
    virtual bool CheckDevice();
    /// Frames per second as last measured.
    virtual int GetFPS() const;
    /// What the adapter reported.
    virtual const CAdapterInfo& GetAdapterInfo() const;
    /// Resets the running device with other parameters under the size rules
    /// of Create; false when no reset succeeds.
    virtual bool ChangeMode(platform::GfxPresentParameters parameters);
    /// Frees the adapter information; the device objects are released by Release.
    virtual ~CDevice();

    /// One creation attempt at width by height over the format list of bits
    /// (32: A8R8G8B8, X8R8G8B8, then the 16-bit list; 16: A4R4G4B4, A1R5G5B5,
    /// R5G6B5, X1R5G5B5, then the desktop format). On success the parameters
    /// become the stored ones.
    bool TryCreateDevice(int width, int height, int bits, std::uint32_t vertexProcessing,
                         platform::GfxPresentParameters& parameters);
    /// Measures the frame-time factor: the time since the previous frame end
    /// in 60ths of a second.
    void UpdateFrameTimer();

    /// Whether the last BeginFrame skipped its frame.
    bool IsFrameSkipped() const { return m_bFrameSkipped != 0; }

    // Read directly by the renderer and the drawing code.
    platform::GfxPresentParameters m_PresentParams;  ///< of the device last created or reset
    float m_fFrameTime;               ///< the last frame's length in 60ths of a second (1.0 at start)
    std::uint32_t m_nClearColor;      ///< written by the application, read by nothing (frames clear to black)
    std::uint8_t m_bLetterbox;        ///< a 1280-wide mode with the 1024 by 768 picture in its middle
    std::int32_t m_nAreaWidth;        ///< picture-area width: 1024 letterboxed, else the back-buffer width
    std::int32_t m_nAreaHeight;       ///< picture-area height
    std::int32_t m_nRequestedWidth;   ///< as passed to Create
    std::int32_t m_nRequestedHeight;
    platform::GfxDisplayMode m_DesktopMode;  ///< the desktop's mode before the device was made

private:
    platform::GfxSystem* m_lpD3D;
    platform::GfxDevice* m_lpD3DDevice;
    platform::WindowHandle m_hWindow;
    CAdapterInfo m_AdapterInfo;
    std::int32_t m_bFrameSkipped;
    std::int32_t m_nFPS;
    float m_fBaseRate;
    std::int64_t m_nFrequency;
    std::int64_t m_nCounterNow;
    std::int64_t m_nCounterPrev;
    platform::GfxMatrix m_Projection;
};
