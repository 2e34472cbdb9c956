// The skin panel: widgets, painting through the offscreen picture, hit tests
// and mouse handling.
#include "launcher/SkinPanel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "launcher/SkinButton.h"
#include "launcher/SkinPicture.h"
#include "launcher/SkinWidget.h"
#include "platform/canvas/Canvas.h"
#include "platform/system/Resources.h"
#include "platform/window/PaintRegion.h"

namespace {

/// start + length held within the range of int: a corner far out with a
/// picture's size added stays far out instead of overflowing.
int SaturatedEnd(int start, int length) {
    // The sum is made in 64 bits, where two ints cannot overflow, and then clamped: 2147483600 +
    // 100 gives 2147483647.
    const std::int64_t end = static_cast<std::int64_t>(start) + length;
    return static_cast<int>(std::clamp<std::int64_t>(end, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

}  // namespace

CSkinPanel::CSkinPanel(platform::InstanceHandle instance, platform::WindowHandle window)
    : m_lpInstance(instance), m_lpWindow(window) {}

CSkinPanel::~CSkinPanel() {
    // The hot pointer refers to a widget owned by the list, so it is dropped before the widgets
    // are destroyed.
    m_lpHot = nullptr;
    m_Widgets.clear();
}

CSkinButton* CSkinPanel::AddButton(std::u16string_view normal, std::u16string_view hover,
                                   std::u16string_view pressed, int x, int y, int stringId) {
    auto button = std::make_unique<CSkinButton>();
    button->LoadImages(normal, hover, pressed);
    // LoadImages has sized the rectangle from its initial corner, so the size is read back as
    // differences and the rectangle rebuilt at (x, y): a 100 by 30 picture at (20, 40) gives left
    // 20, top 40, right 120, bottom 70.
    const int width = button->m_Rect.right - button->m_Rect.left;
    const int height = button->m_Rect.bottom - button->m_Rect.top;
    button->m_Rect = platform::Rect{x, y, SaturatedEnd(x, width), SaturatedEnd(y, height)};
    if (stringId > 0) {
        char16_t text[CSkinWidget::kTextLength];
        platform::LoadString(static_cast<std::uint32_t>(stringId), text, static_cast<int>(CSkinWidget::kTextLength));
        button->SetText(text);
    }
    // The raw pointer is taken before the move, which empties button. It stays valid while the
    // list grows, since only the owning pointers move, and it ends with the panel.
    CSkinButton* added = button.get();
    m_Widgets.push_back(std::move(button));
    return added;
}

CSkinPicture* CSkinPanel::AddPicture(std::u16string_view image, int x, int y) {
    auto picture = std::make_unique<CSkinPicture>();
    picture->m_Image.Load(image);
    // Draw needs only the corner, so the rectangle stays empty and the image's size is never read.
    picture->m_Rect = platform::Rect{x, y, x, y};
    CSkinPicture* added = picture.get();
    m_Widgets.push_back(std::move(picture));
    return added;
}

void CSkinPanel::Draw(platform::Canvas& canvas) const {
    // The clip is reset first so that no earlier clip limits the clearing or the widgets.
    canvas.ResetClip();
    canvas.Clear(0);
    for (const auto& widget : m_Widgets) {
        widget->Draw(canvas);
    }
}

void CSkinPanel::Paint(platform::WindowHandle window) {
    const std::vector<platform::Rect> rects = platform::BeginPaint(window);
    const platform::Rect client = platform::GetClientRect(window);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // The picture is kept between paints and made anew only when the client size changes, because
    // its size must match the window's.
    if (m_lpPicture == nullptr || m_lpPicture->GetWidth() != width || m_lpPicture->GetHeight() != height) {
        m_lpPicture = std::make_unique<platform::Canvas>(width, height);
    }
    // The whole panel is redrawn even when few rectangles are invalid; those rectangles only limit
    // what Present shows.
    Draw(*m_lpPicture);
    m_lpPicture->Present(window, rects);
}

CSkinWidget* CSkinPanel::HitTest(int x, int y) const {
    for (const auto& widget : m_Widgets) {
        const platform::Rect& r = widget->m_Rect;
        // Both edges are excluded, so a widget from left 20 to right 120 is hit at x 21 to 119,
        // and one less than 2 pixels wide is never hit.
        if (!widget->m_bPassive && x > r.left && x < r.right && y > r.top && y < r.bottom) {
            return widget.get();
        }
    }
    return nullptr;
}

void CSkinPanel::InvalidateWidget(const CSkinWidget* widget) const {
    platform::InvalidateRect(m_lpWindow, &widget->m_Rect);
}

void CSkinPanel::OnMouse(std::uint32_t message, std::uintptr_t /*wParam*/, std::intptr_t lParam) {
    const auto packed = static_cast<std::uintptr_t>(lParam);
    // Each coordinate is a signed 16-bit half of lParam; going through int16_t keeps positions
    // left of or above the client area negative, so 0xFFFF becomes -1 and not 65535.
    const int x = static_cast<std::int16_t>(platform::LoWord(packed));
    const int y = static_cast<std::int16_t>(platform::HiWord(packed));
    switch (message) {
    case platform::WM_MOUSEMOVE: {
        CSkinWidget* widget = HitTest(x, y);
        // Moving within the same widget, or over none, changes nothing. This avoids needless
        // repaints and keeps a pressed button pressed while the mouse stays on it.
        if (widget == m_lpHot) {
            return;
        }
        if (m_lpHot != nullptr) {
            m_lpHot->OnMouseLeave();
            InvalidateWidget(m_lpHot);
        }
        m_lpHot = widget;
        if (widget != nullptr) {
            widget->OnMouseEnter();
            InvalidateWidget(widget);
        }
        // One update after both invalidations shows the old and the new widget's states together.
        platform::UpdateInvalidWindow(m_lpWindow);
        break;
    }
    case platform::WM_LBUTTONDOWN: {
        if (CSkinWidget* widget = HitTest(x, y)) {
            widget->OnMouseDown();
            InvalidateWidget(widget);
            platform::UpdateInvalidWindow(m_lpWindow);
        }
        break;
    }
    case platform::WM_LBUTTONUP: {
        // The click action runs here; an action that changes the language only
        // asks for the switch, which the launcher makes after this handler has
        // returned, so the panel and its widgets are still alive below.
        if (CSkinWidget* widget = HitTest(x, y)) {
            widget->OnMouseUp();
        }
        if (m_lpHot != nullptr) {
            InvalidateWidget(m_lpHot);
        }
        platform::UpdateInvalidWindow(m_lpWindow);
        break;
    }
    default: break;
    }
}
