// The panel of the current language's skin: it owns the widgets (in insertion
// order, which is both the drawing order and the hit-test order), paints them
// double-buffered into the window, finds the widget under the mouse and drives
// the buttons' states and click actions from the window's mouse messages.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/window/Window.h"

namespace platform {
class Canvas;
}
class CSkinButton;
class CSkinPicture;
class CSkinWidget;

class CSkinPanel {
public:
    /// An empty panel of the window, with no hot widget.
    CSkinPanel(platform::InstanceHandle instance, platform::WindowHandle window);
    ~CSkinPanel();
    CSkinPanel(const CSkinPanel&) = delete;
    CSkinPanel& operator=(const CSkinPanel&) = delete;

    /// Appends a new button with the three pictures and its top-left corner
    /// at (x, y), its size the normal picture's. A string id above 0 makes
    /// that string of the program's string table its caption.
    CSkinButton* AddButton(std::u16string_view normal, std::u16string_view hover, std::u16string_view pressed, int x,
                           int y, int stringId);
    /// Appends a new passive picture whose rectangle is the empty rectangle at (x, y).
    CSkinPicture* AddPicture(std::u16string_view image, int x, int y);

    /// Paints the window: the picture of the client size is cleared, every
    /// widget draws itself into it in list order, and the window's invalid
    /// rectangles are shown (the window becomes valid).
    void Paint(platform::WindowHandle window);
    /// Clears the picture and draws every widget into it, in list order.
    void Draw(platform::Canvas& canvas) const;
    /// The first widget in list order that is not passive and whose rectangle
    /// holds the point strictly inside (edges excluded); null when none.
    CSkinWidget* HitTest(int x, int y) const;
    /// The mouse handling, called for every window message: moves change the
    /// hot widget (leave, enter, repaint of both), the left button presses and
    /// releases the widget under the mouse (the release calls its action);
    /// other messages do nothing.
    void OnMouse(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    /// The picture of the last Paint (null before the first).
    const platform::Canvas* GetPicture() const { return m_lpPicture.get(); }
    const std::vector<std::unique_ptr<CSkinWidget>>& GetWidgets() const { return m_Widgets; }
    CSkinWidget* GetHotWidget() const { return m_lpHot; }

private:
    void InvalidateWidget(const CSkinWidget* widget) const;

    std::vector<std::unique_ptr<CSkinWidget>> m_Widgets;
    CSkinWidget* m_lpHot = nullptr;
    [[maybe_unused]] platform::InstanceHandle m_lpInstance;
    platform::WindowHandle m_lpWindow;
    std::unique_ptr<platform::Canvas> m_lpPicture;
};
