// The renderer: the engine's drawing core on the 1024 by 768 virtual screen.
// It owns the device, the camera, the particle manager, the image registry,
// the font list and the cursor list; draws images as single textured quads,
// switches between the 2D (images) and 3D (particles) device states, clips,
// chooses the texture filtering and converts between virtual and device
// coordinates.
//
// Its operations live in several sources: CRenderer.cpp (device, modes,
// clipping, drawing), CRendererImages.cpp (the image registry),
// CRendererFonts.cpp, CRendererCursors.cpp and CRendererHitTest.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/graphics/CImageNameMap.h"
#include "platform/gfx/Device.h"
#include "platform/system/Geometry.h"
#include "platform/window/Window.h"

class CDevice;
class CCamera;
class CFont;
class HitTestBuffer;
class ParticleManager;
struct CursorInfo;
struct ImgInfo;
struct SplitInfo;

/// A vertex of a 2D quad: pre-transformed position, colour (multiplies the
/// texture; its alpha is the opacity), added colour (added to red, green and
/// blue), one texture-coordinate pair. Flexible vertex format 0x1C4, 32 bytes.
struct QuadVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    std::uint32_t specular;
    float u, v;
};
static_assert(sizeof(QuadVertex) == 32);

/// The drawing core, registered in CSingleton slot 2 by Init.
class CRenderer {
public:
    /// The flexible vertex format of image quads and of the 3D (particle) mode.
    static constexpr std::uint32_t kFvf2D = 0x1C4;
    static constexpr std::uint32_t kFvf3D = 0x1D2;
    /// Coordinate modes: destinations in virtual-screen coordinates, or in device pixels.
    static constexpr int kCoordVirtual = 110;
    static constexpr int kCoordDevice = 100;
    /// Render modes.
    static constexpr int kMode2D = 0;
    static constexpr int kMode3D = 1;
    static constexpr int kModeNotApplied = 2;
    static constexpr int kTextureStages = 10;

    /// No device, camera or particle manager; render mode not applied;
    /// virtual screen 1024 by 768; coordinate mode 110; room for 100 images.
    CRenderer();
    /// Deletes the device object and the camera, frees the name map and lists.
    virtual ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    /// Creates the device on window (full screen or not) in the given size
    /// and colour depth, records the picture rectangle, registers the
    /// renderer (slot 2) and a new camera (slot 4), picks the texture format
    /// of palette images and applies the 2D mode.
    void Init(platform::WindowHandle window, int width, int height, int bits, bool fullscreen);
    /// Releases the device, deletes the particle manager, then every image
    /// record, font and cursor record, each list last first.
    void Shutdown();

    /// out receives the size callers lay out on: 0 by 0 without a device,
    /// 1024 by 768 in coordinate mode 110, else the picture-area size. Returns out.
    int* GetScreenSize(int out[2]) const;

    /// Draws the source rectangle of an image (image pixels) into the
    /// destination (virtual coordinates, or device pixels in coordinate mode
    /// 100) with a colour and an added colour: one quad of two triangles.
    void DrawImageEx(int img, platform::Rect destination, platform::Rect source, std::uint32_t color, int ignored,
                     std::uint32_t addedColor);
    /// DrawImageEx with white at the given alpha (0 to 255).
    void DrawImageRect(int img, const platform::Rect* destination, int srcLeft, int srcTop, int srcRight,
                       int srcBottom, int alpha, std::uint32_t addedColor);
    /// The whole image at its own size with its top-left corner at position (truncated).
    void DrawImage(int img, const platform::GfxVector2& position, int alpha, std::uint32_t addedColor);
    /// A part of the image at its own size with its top-left corner at position.
    void DrawImageSource(int img, const platform::GfxVector2& position, const platform::Rect* source, int alpha,
                         std::uint32_t addedColor);
    /// The whole image stretched over the destination.
    void DrawImageStretch(int img, const platform::Rect* destination, int alpha, std::uint32_t addedColor);

    /// Sets the quad's corners inside the unit square (p0 x, p0 y, p1 ... p3
    /// y: top left, top right, bottom left, bottom right); null restores the
    /// default (0, 0), (1, 0), (0, 1), (1, 1).
    void SetQuadCorners(const float* corners);
    /// Stores the world matrix and sets it on the device (unless the frame is
    /// skipped). It serves one draw: the draw converts its translation in place.
    void SetWorldTransform(const platform::GfxMatrix& matrix);
    /// SetWorldTransform with the identity.
    void ResetWorldTransform();
    /// Applies the 3D (particles) or 2D (images) device states when the mode
    /// changes; nothing while the frame is skipped.
    void SetRenderMode(bool threeD);
    /// Marks the render mode not applied, so the next SetRenderMode applies every state.
    void InvalidateRenderMode() { m_nRenderMode = kModeNotApplied; }
    /// Limits drawing to a rectangle of the virtual screen (right and bottom
    /// inclusive), always inside the picture; null allows the whole picture.
    void SetClipRect(const platform::Rect* rect);
    /// Point (on) or linear (off) texture filtering of image draws; forced
    /// off in the 800 by 600 mode.
    void SetPointFiltering(bool on);

    /// Adds the view offset (view centre - half the screen) to a virtual point.
    void ApplyViewOffsetToPoint(float point[2]) const;
    /// Subtracts the view offset, in device pixels, from the x and y (the
    /// first two floats) of count vertices stride bytes apart.
    void ApplyViewOffset(void* vertices, int stride, int count) const;

    /// Called by the device before a reset: the particle manager releases its
    /// default-pool resources (images live in the managed pool).
    void OnLostDevice();
    /// Called by the device after a reset: every state is applied again on
    /// the next SetRenderMode; the particle manager recreates its resources.
    void OnResetDevice();

    // ---- image registry (CRendererImages.cpp) ----

    /// Registers an image file and returns its index; a name registered
    /// before returns its first index and nothing else happens. loadNow
    /// creates the texture at once; flag is kept in the record; frameSize
    /// (frame width, height) makes the image a sprite sheet cut into 512 by
    /// 512 textures. Throws when the file cannot be read or its name does not
    /// fit the record.
    int LoadImage(std::u16string_view file, bool loadNow, bool flag = false, const int* frameSize = nullptr);
    /// The index of the image whose name equals file ignoring the case of A to Z, or -1.
    int FindImage(std::u16string_view file) const;
    /// The record of an image, its texture(s) created first when missing.
    ImgInfo* GetImage(int img);
    /// The record of an image as it stands, without creating its textures.
    const ImgInfo* PeekImage(int img) const;
    /// Releases an image's texture(s) and keeps its registration; a negative index does nothing.
    void UnloadImage(int img);
    /// Creates the texture(s) of a record that has none.
    void CreateTexture(std::u16string_view file, ImgInfo* img);
    /// Cuts a sprite sheet frame by frame into 512 by 512 textures; false
    /// when the sheet is not split (small, or frames larger than 512).
    bool LoadSplitImage(std::u16string_view file, ImgInfo* img);
    /// The first frame record whose image rectangle contains source, or null.
    SplitInfo* FindSplitInfo(ImgInfo* img, const platform::Rect& source) const;
    /// Gives a palette image's surface the alpha of its companion file (the
    /// name with "a" appended): the companion's grey (R + G + B) / 3.
    void ApplyAlphaFile(platform::GfxSurface* surface, ImgInfo* img);
    /// 0xAARRGGBB to a 16-bit pixel of format (0 for other formats).
    static std::uint16_t PackColor16(std::uint32_t argb, platform::GfxFormat format);
    /// A 16-bit pixel of format to 0xAARRGGBB (0 for other formats).
    static std::uint32_t UnpackColor16(std::uint16_t pixel, platform::GfxFormat format);

    // ---- hit-test masks (CRendererHitTest.cpp) ----

    /// The image's alpha mask, built on first demand and kept in its record.
    HitTestBuffer* GetHitTestBuffer(int img);

    // ---- fonts (CRendererFonts.cpp) ----

    /// Loads a font file and appends it to the font list; returns its index.
    int AddFont(const char16_t* face, int size);
    /// The font of an index in the font list.
    CFont* GetFont(int font) const;
    /// Draws text (when not null) with a font at a virtual position.
    void DrawText(int font, const char16_t* text, const platform::GfxVector2& position, std::uint32_t color,
                  float scale);

    // ---- cursors (CRendererCursors.cpp) ----

    /// Reads the cursor list file and loads every cursor's image or sprite.
    void LoadCursors(std::u16string_view file);
    /// Selects a cursor (0 when index is not below the count; a negative one
    /// hides it); returns the number of cursors.
    int SetCursor(int index);
    /// Switches the cursor drawing on or off.
    void EnableCursor(bool on);
    /// Whether the cursor is drawn (EnableCursor's last setting).
    bool IsCursorEnabled() const { return m_bCursorVisible != 0; }
    /// Draws the current cursor at the mouse position, in device pixels.
    void DrawCursor();

    // ---- read access ----

    /// The device wrapper (null before Init).
    CDevice* GetDevice() const { return m_lpDevice.get(); }
    /// The camera (null before Init).
    CCamera* GetCamera() const { return m_lpCamera.get(); }
    /// The number of registered images.
    int GetImageCount() const { return static_cast<int>(m_ImageList.size()); }
    /// The current render mode (kMode2D, kMode3D or kModeNotApplied).
    int GetRenderMode() const { return m_nRenderMode; }
    /// The texture format of palette images chosen by Init.
    platform::GfxFormat GetTextureFormat() const { return m_TextureFormat; }
    /// Whether point filtering is on.
    bool GetPointFiltering() const { return m_bPointFiltering != 0; }
    /// The coordinate mode (kCoordVirtual or kCoordDevice).
    int GetCoordMode() const { return m_nCoordMode; }
    /// Whether the picture lies letterboxed in a 1280-wide back buffer.
    bool IsLetterboxed() const { return m_bLetterbox != 0; }
    /// The picture rectangle inside the back buffer (zero when not letterboxed).
    const platform::Rect& GetPictureRect() const { return m_PictureRect; }
    /// The stored world matrix.
    const platform::GfxMatrix& GetWorldMatrix() const { return m_WorldMatrix; }

private:
    /// Whether the device's current frame is skipped (false without a device).
    bool FrameSkipped() const;
    void Apply3DStates();
    void Apply2DStates();
    /// Throws the image registry's "cannot load" exception for file.
    [[noreturn]] void ThrowCannotLoad(std::u16string_view file) const;

    std::unique_ptr<CDevice> m_lpDevice;
    std::unique_ptr<CCamera> m_lpCamera;
    /// Owned; made by Init and deleted by Shutdown (null before Init).
    ParticleManager* m_lpParticleManager;
    platform::GfxMatrix m_WorldMatrix;
    platform::GfxTexture* m_lpTextureCache[kTextureStages];  ///< not owned: the texture last set per stage
    std::int32_t m_nFogEnable;
    float m_fFogStart;
    float m_fFogEnd;
    std::uint32_t m_nFogColor;
    std::int32_t m_nMipLevels;
    std::int32_t m_nMaxMipLevel;
    float m_QuadCorners[8];
    platform::GfxFormat m_TextureFormat;
    std::uint8_t m_bPointFiltering;
    std::vector<std::unique_ptr<ImgInfo>> m_ImageList;
    CImageNameMap m_ImageNameMap;
    /// Fonts in creation order (index 0 normal, 1 big); owned.
    std::vector<std::unique_ptr<CFont>> m_FontList;
    std::int32_t m_nRenderMode;
    std::int32_t m_nScreenWidth;
    std::int32_t m_nScreenHeight;
    std::int32_t m_nCoordMode;
    /// Cursors in file order; owned (a record's destructor deletes its sprite).
    std::vector<std::unique_ptr<CursorInfo>> m_CursorList;
    std::int32_t m_nCurrentCursor;
    std::uint8_t m_bCursorVisible;
    float m_fViewCenter[2];
    std::uint8_t m_bViewOffset;
    std::uint8_t m_bLetterbox;
    platform::Rect m_PictureRect;
    platform::GfxVertexDeclaration* m_lpVertexDeclaration;  ///< made by Init; no drawing path uses it
};
