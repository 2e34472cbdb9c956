// UIPage: a named rectangle of the virtual screen holding an ordered list of
// owned controls, an optional background picture, and the page's keyboard
// focus, mouse capture and hover state. It draws itself and its controls,
// finds the control under the cursor and turns window messages into the
// controls' input operations.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/system/Geometry.h"
#include "platform/window/Window.h"

class UIControl;
struct UIZOrderNode;

class UIPage {
public:
    /// Capacity of the name buffer in UTF-16 units, terminator included.
    static constexpr int kNameSize = 20;

    /// A page named name (at most kNameSize - 1 units kept, always
    /// terminated): no background, no fade, empty rectangle, layer 0.
    explicit UIPage(std::u16string_view name);
    /// Deletes every control, the last added first.
    ~UIPage();
    UIPage(const UIPage&) = delete;
    UIPage& operator=(const UIPage&) = delete;

    /// Takes the control over and appends it (throws "ctrl != NULL" for
    /// null, "ctrl->m_lpParent == NULL" for a control already on a page,
    /// which is left to its page). Its index becomes its position and its
    /// parent this page; the first control added to a page without focus
    /// takes the focus, without an OnGetFocus call. Returns the control.
    UIControl* AddControl(std::unique_ptr<UIControl> ctrl);
    /// AddControl keeping the control's own type for the caller.
    template <class T>
    T* AddControl(std::unique_ptr<T> ctrl) {
        T* added = ctrl.get();
        AddControl(std::unique_ptr<UIControl>(std::move(ctrl)));
        return added;
    }

    /// Moves the page to left x, top y, keeping width and height (absolute values).
    void SetPosition(int x, int y);
    /// right := left + w, bottom := top + h.
    void SetSize(int w, int h);
    /// fade := a; 256 and above become 255, there is no lower bound.
    void SetFadeAlpha(int a);
    /// Sets the background picture (-1 none) and whether it is stretched; an
    /// image of 0 or above sizes the page to the image.
    void SetBackground(int image, bool stretch);
    /// Moves the focus: the old focus (when different) gets OnLoseFocus, the
    /// new one (when present) OnGetFocus, also when it already had it.
    void SetFocus(UIControl* control);
    /// The first control in list order that is not static, visible and
    /// strictly contains device point (x, y); null when none.
    UIControl* ControlAt(int x, int y) const;
    /// Draws the background clipped to the page, then every visible control.
    void Render();
    /// Turns one window message into control input. True when the message is
    /// used up (a button message taken by a control, or inside a page with a
    /// background); keys and mouse moves are never used up.
    bool HandleMessage(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam);
    /// The first visible, enabled control whose default-key role is key, or null.
    UIControl* FindDefaultKeyControl(int key) const;
    /// Enter (13) fires the click event of the role-1 control, Escape (27)
    /// that of the role-2 control, with an all-zero record; other characters
    /// do nothing.
    void HandleDefaultKey(char16_t character);

    /// The page's name (terminated).
    const char16_t* GetName() const { return m_szName; }
    /// The page rectangle converted to device pixels.
    platform::Rect GetDeviceRect() const;
    /// The number of controls and the control at a position (null outside).
    int GetControlCount() const { return static_cast<int>(m_Controls.size()); }
    UIControl* GetControl(int index) const;

    // ---- fields, in the system's order ----

    std::int32_t m_nBackground = -1;   ///< background image, -1 = none
    bool m_bStretchBackground = false; ///< stretch the background over the page
    std::int32_t m_nFade = 0;          ///< 0 opaque, 255 invisible
    platform::Rect m_Rect;             ///< virtual-screen pixels
    char16_t m_szName[kNameSize] = {};
    UIControl* m_lpFocus = nullptr;    ///< receives keyboard input
    UIControl* m_lpCapture = nullptr;  ///< receives all mouse input while set
    UIControl* m_lpHover = nullptr;    ///< the control the cursor was last over
    UIZOrderNode* CurZOrder = nullptr; ///< the node in the manager's z-order while shown
    std::int32_t m_nLayer = 0;         ///< drawing layer
    std::vector<std::unique_ptr<UIControl>> m_Controls;  ///< drawing, hit-test and index order
};
