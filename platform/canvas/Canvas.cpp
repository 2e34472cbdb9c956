// The offscreen picture, its drawing operations and its way to the window.
#include "platform/canvas/Canvas.h"

#include <SDL.h>

#include <algorithm>

#include "platform/canvas/CanvasImage.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/image/Image.h"

namespace platform {

namespace {

// Paints into an array of pixels in memory and copies chosen rectangles of it to a window or the
// whole of it to a PNG file. Fill, CopyImage and BlendImage first cut their target to m_Clip,
// which is kept within the picture, so their loops index the rows without further checks. Nothing
// painted reaches the window until Present is called with the rectangles to show; it reads the
// pixels in place through a temporary SDL surface.
Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool IsDriver(const char* driver, const char* name) { return driver != nullptr && SDL_strcasecmp(driver, name) == 0; }

/// Where the video driver has a window framebuffer of its own (X11 shared
/// memory, the offscreen driver's memory), the window surface uses it rather
/// than a hidden OpenGL renderer: the picture is copied as it is, and no
/// OpenGL context (with its shader compiler) is made for a 2D window. SDL
/// reads the choice once, at the first window surface.
void PreferDriverFramebuffer() {
    // The driver is examined on the first call only; later presents return at once.
    static bool chosen = false;
    if (chosen) {
        return;
    }
    chosen = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsDriver(driver, "x11") || IsDriver(driver, "offscreen") || IsDriver(driver, "dummy")) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
}

// Adding 127, about half of 255, rounds to the nearest value instead of down: src 200 over dst 101
// at alpha 128 gives 151, where plain division gives 150. For inputs up to 255 the sum stays at or
// below 65152.
std::uint32_t BlendChannel(std::uint32_t src, std::uint32_t dst, std::uint32_t alpha) {
    return (src * alpha + dst * (255u - alpha) + 127u) / 255u;
}

}  // namespace

// The clip and the pixel count use the clamped sizes, which works because the header declares
// width and height before them.
Canvas::Canvas(int width, int height)
    : m_nWidth(std::max(width, 0)),
      m_nHeight(std::max(height, 0)),
      m_Clip{0, 0, m_nWidth, m_nHeight},
      m_Pixels(static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight), 0u) {}

// A clip wholly outside the picture becomes an inverted rectangle, which IsEmpty treats as empty:
// left 300 and right 400 on a picture 200 wide give 300 and 200, and drawing does nothing.
void Canvas::SetClip(const Rect& clip) { m_Clip = Intersect(clip, Rect{0, 0, m_nWidth, m_nHeight}); }

void Canvas::ResetClip() { m_Clip = Rect{0, 0, m_nWidth, m_nHeight}; }

void Canvas::Clear(std::uint32_t rgb) { std::fill(m_Pixels.begin(), m_Pixels.end(), rgb & 0x00FFFFFFu); }

void Canvas::Fill(const Rect& rect, std::uint32_t rgb) {
    const Rect area = Intersect(rect, m_Clip);
    if (IsEmpty(area)) {
        return;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = m_Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth);
        std::fill(row + area.left, row + area.right, rgb & 0x00FFFFFFu);
    }
}

// For an image 50 wide at x = -10 and a clip from 0 to 200, the area runs from 0 to 40. The
// callers subtract x again and so read image columns 10 to 49.
bool Canvas::ClipImage(const CanvasImage& image, int x, int y, Rect& area) const {
    if (image.IsNull()) {
        return false;
    }
    // Computed in 64 bits: a far-off position must not overflow.
    const long long right = static_cast<long long>(x) + image.GetWidth();
    const long long bottom = static_cast<long long>(y) + image.GetHeight();
    area.left = std::max(x, m_Clip.left);
    area.top = std::max(y, m_Clip.top);
    // The minimum is taken before narrowing, so the result never exceeds the clip's edge and fits
    // an int.
    area.right = static_cast<int>(std::min<long long>(right, m_Clip.right));
    area.bottom = static_cast<int>(std::min<long long>(bottom, m_Clip.bottom));
    return !IsEmpty(area);
}

void Canvas::CopyImage(const CanvasImage& image, int x, int y) {
    Rect area;
    if (!ClipImage(image, x, y, area)) {
        return;
    }
    for (int py = area.top; py < area.bottom; ++py) {
        std::uint32_t* row = m_Pixels.data() + static_cast<std::size_t>(py) * static_cast<std::size_t>(m_nWidth);
        for (int px = area.left; px < area.right; ++px) {
            row[px] = image.GetPixel(px - x, py - y) & 0x00FFFFFFu;
        }
    }
}

void Canvas::BlendImage(const CanvasImage& image, int x, int y) {
    Rect area;
    if (!ClipImage(image, x, y, area)) {
        return;
    }
    for (int py = area.top; py < area.bottom; ++py) {
        std::uint32_t* row = m_Pixels.data() + static_cast<std::size_t>(py) * static_cast<std::size_t>(m_nWidth);
        for (int px = area.left; px < area.right; ++px) {
            const std::uint32_t src = image.GetPixel(px - x, py - y);
            const std::uint32_t alpha = src >> 24;
            // Both shortcuts give what BlendChannel would at 255 and 0; they only save the
            // arithmetic.
            if (alpha == 255u) {
                row[px] = src & 0x00FFFFFFu;
            } else if (alpha != 0u) {
                const std::uint32_t dst = row[px];
                row[px] = (BlendChannel((src >> 16) & 0xFFu, (dst >> 16) & 0xFFu, alpha) << 16) |
                          (BlendChannel((src >> 8) & 0xFFu, (dst >> 8) & 0xFFu, alpha) << 8) |
                          BlendChannel(src & 0xFFu, dst & 0xFFu, alpha);
            }
        }
    }
}

std::uint32_t Canvas::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) {
        return 0;
    }
    return m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) + static_cast<std::size_t>(x)];
}

bool Canvas::Present(WindowHandle window, std::span<const Rect> rects) const {
    auto* sdlWindow = static_cast<SDL_Window*>(GetNativeWindow(window));
    if (sdlWindow == nullptr || m_Pixels.empty()) {
        return false;
    }
    // Must come before SDL_GetWindowSurface, since a hint set after the first surface is made
    // comes too late.
    PreferDriverFramebuffer();
    SDL_Surface* target = SDL_GetWindowSurface(sdlWindow);
    if (target == nullptr) {
        return false;
    }
    // SDL only reads the pixels through this surface; it never writes them.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(m_Pixels.data()), m_nWidth,
                                                             m_nHeight, 32, m_nWidth * 4, SDL_PIXELFORMAT_RGB888);
    if (source == nullptr) {
        return false;
    }
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    // The window may differ in size from the picture, so rectangles are cut to what both contain:
    // a picture 640 wide in a window 600 wide shows columns 0 to 599.
    const Rect bounds{0, 0, std::min(m_nWidth, target->w), std::min(m_nHeight, target->h)};
    std::vector<SDL_Rect> shown;
    for (const Rect& rect : rects) {
        const Rect area = Intersect(rect, bounds);
        if (IsEmpty(area)) continue;
        SDL_Rect from{area.left, area.top, area.right - area.left, area.bottom - area.top};
        SDL_Rect to = from;
        // SDL may change the destination rectangle while clipping, so it gets a copy and the
        // untouched one is recorded for the update.
        if (SDL_BlitSurface(source, &from, target, &to) == 0) {
            shown.push_back(from);
        }
    }
    // Frees only the wrapper; the pixels still belong to m_Pixels.
    SDL_FreeSurface(source);
    // Having nothing visible to update counts as success.
    if (shown.empty()) {
        return true;
    }
    return SDL_UpdateWindowSurfaceRects(sdlWindow, shown.data(), static_cast<int>(shown.size())) == 0;
}

bool Canvas::SaveToPng(std::u16string_view path) const {
    if (m_Pixels.empty()) {
        return false;
    }
    GfxSurface* surface = GfxCreateMemorySurface(static_cast<std::uint32_t>(m_nWidth),
                                                 static_cast<std::uint32_t>(m_nHeight), FMT_A8R8G8B8, POOL_SCRATCH);
    if (surface == nullptr) {
        return false;
    }
    bool saved = false;
    GfxLockedRect locked;
    if (GfxSucceeded(surface->LockRect(&locked, nullptr, 0)) && locked.bits != nullptr) {
        auto* row = static_cast<std::uint8_t*>(locked.bits);
        for (int y = 0; y < m_nHeight; ++y, row += locked.pitch) {
            for (int x = 0; x < m_nWidth; ++x) {
                // The picture's top byte is 0, which A8R8G8B8 would take as fully transparent, so
                // alpha is forced to 255.
                GfxWritePixel(row + static_cast<std::size_t>(x) * 4u, FMT_A8R8G8B8, 0xFF000000u | GetPixel(x, y));
            }
        }
        surface->UnlockRect();
        saved = GfxSucceeded(GfxSaveSurfaceToPng(surface, path));
    }
    surface->Release();
    return saved;
}

}  // namespace platform
