// UIPage: controls, drawing, hit test and the routing of window messages to
// the page's controls.
#include "engine/ui/UIPage.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/core/Input.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/graphics/ImgInfo.h"
#include "engine/ui/UIControl.h"
#include "platform/window/Messages.h"

namespace {

// The renderer when one is registered, else null (the page then only routes input).
CRenderer* PeekRenderer() {
    try {
        return CSingleton::GetRenderer();
    } catch (Exception* e) {
        // Exceptions are thrown as pointers here, so this handler owns the object and has to
        // delete it before it reports null.
        delete e;
        return nullptr;
    }
}

// The system cursor in device pixels: the screen position taken into the
// game window's client area, which is the device's picture.
platform::Point CursorDevicePos() {
    return platform::ScreenToClient(GetGameWindow(), platform::GetCursorPos());
}

// Uses PeekRenderer, so without a renderer the call does nothing and mouse routing goes on.
void ShowCursor(int index) {
    if (CRenderer* renderer = PeekRenderer()) renderer->SetCursor(index);
}

}  // namespace

UIPage::UIPage(std::u16string_view name) {
    // One unit is held back for the terminator, which needs no write because m_szName starts
    // zeroed: of a 25-unit name, 19 units are kept and m_szName[19] stays 0.
    const std::size_t count = std::min<std::size_t>(name.size(), kNameSize - 1);
    std::copy_n(name.data(), count, m_szName);
    m_Controls.reserve(10);
}

// Popping from the back fixes the order of destruction. Radio buttons that joined a group after
// its owner in page order thus leave it before the owner deletes it.
UIPage::~UIPage() {
    while (!m_Controls.empty()) m_Controls.pop_back();
}

UIControl* UIPage::AddControl(std::unique_ptr<UIControl> ctrl) {
    BV_ASSERT(ctrl != nullptr, "ctrl != NULL");
    if (ctrl->m_lpParent != nullptr) {
        // The control belongs to another page, which keeps owning it.
        (void)ctrl.release();
        // The release above has to come before this throw; otherwise unwinding would destroy ctrl
        // and delete a control its page still holds.
        BV_ASSERT(false, "ctrl->m_lpParent == NULL");
    }
    UIControl* added = ctrl.get();
    // Read before push_back, so the number equals the slot the control lands in: with three
    // controls present, the new one gets 3.
    added->m_nIndex = static_cast<std::int32_t>(m_Controls.size());
    added->m_lpParent = this;
    m_Controls.push_back(std::move(ctrl));
    if (!m_lpFocus) m_lpFocus = added;
    return added;
}

// The controls need no update, because Render hands them the page's corner on each draw. Taking
// absolute sizes also turns an inverted rectangle upright: left 100, right 40 moved to x = 0
// becomes 0 to 60.
void UIPage::SetPosition(int x, int y) {
    const int width = std::abs(m_Rect.right - m_Rect.left);
    const int height = std::abs(m_Rect.bottom - m_Rect.top);
    m_Rect = platform::Rect{x, y, x + width, y + height};
}

void UIPage::SetSize(int w, int h) {
    m_Rect.right = m_Rect.left + w;
    m_Rect.bottom = m_Rect.top + h;
}

void UIPage::SetFadeAlpha(int a) { m_nFade = a >= 256 ? 255 : a; }

void UIPage::SetBackground(int image, bool stretch) {
    m_nBackground = image;
    m_bStretchBackground = stretch;
    // Removing the picture leaves the page at its present size; only an index of 0 or above
    // reaches SetSize.
    if (image < 0) return;
    const ImgInfo* info = CSingleton::GetRenderer()->GetImage(image);
    SetSize(info->nWidth, info->nHeight);
}

void UIPage::SetFocus(UIControl* control) {
    // The old control is told while m_lpFocus still points to it; the new one is told once it is
    // already the focus.
    if (m_lpFocus && m_lpFocus != control) m_lpFocus->OnLoseFocus();
    m_lpFocus = control;
    if (control) control->OnGetFocus();
}

// Where controls overlap, the one added first gets the input, while Render paints later ones over
// it. m_bEnabled is not consulted, so a disabled control still counts as hit.
UIControl* UIPage::ControlAt(int x, int y) const {
    for (const auto& control : m_Controls) {
        if (!control || control->m_bStatic || !control->m_bVisible) continue;
        if (control->ContainsDevicePoint(x, y)) return control.get();
    }
    return nullptr;
}

void UIPage::Render() {
    CRenderer* renderer = CSingleton::GetRenderer();
    renderer->SetClipRect(&m_Rect);
    if (m_nBackground >= 0) {
        // A fade of 55 gives alpha 200. Zero or a negative fade draws opaque, and the lower bound
        // covers values above 255 written straight to m_nFade.
        const int alpha = m_nFade > 0 ? std::max(255 - m_nFade, 0) : 255;
        if (m_bStretchBackground) {
            renderer->DrawImageStretch(m_nBackground, &m_Rect, alpha, 0);
        } else {
            const platform::GfxVector2 corner{static_cast<float>(m_Rect.left), static_cast<float>(m_Rect.top)};
            renderer->DrawImage(m_nBackground, corner, alpha, 0);
        }
    }
    // The clip ends before the controls are drawn, so they may reach beyond the page rectangle.
    renderer->SetClipRect(nullptr);
    for (std::size_t i = 0; i < m_Controls.size(); ++i) {
        UIControl* control = m_Controls[i].get();
        if (control && control->m_bVisible) control->Render(m_Rect.left, m_Rect.top, m_nFade);
    }
}

bool UIPage::HandleMessage(platform::WindowHandle /*window*/, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t /*lParam*/) {
    using namespace platform;
    // Hidden controls are dropped before any routing, without an OnLoseFocus call, so the message
    // below cannot reach them through these pointers.
    if (m_lpCapture && !m_lpCapture->m_bVisible) m_lpCapture = nullptr;
    if (m_lpFocus && !m_lpFocus->m_bVisible) m_lpFocus = nullptr;

    // The position is the cursor's at the time of handling, not the one packed in lParam. The page
    // rectangle is converted to device pixels to match it.
    const Point cursor = CursorDevicePos();
    const int x = cursor.x;
    const int y = cursor.y;
    const Rect page = GetDeviceRect();
    const bool inside = x > page.left && x < page.right && y > page.top && y < page.bottom;

    switch (message) {
        case WM_KEYDOWN:
            // A capturing control takes the keys ahead of the focused one.
            if (UIControl* target = m_lpCapture ? m_lpCapture : m_lpFocus)
                target->OnKeyDown(static_cast<std::uint32_t>(wParam));
            return false;

        case WM_CHAR: {
            const char16_t character = static_cast<char16_t>(wParam);
            if (UIControl* target = m_lpCapture ? m_lpCapture : m_lpFocus) target->OnChar(character);
            // Runs after the control has had the character, so Enter typed into a focused control
            // also clicks the page's Enter control.
            HandleDefaultKey(character);
            return false;
        }

        case WM_MOUSEMOVE: {
            UIControl* under = ControlAt(x, y);
            // Moving from A to B calls A's OnMouseLeave, resets the cursor to 0, calls B's
            // OnMouseEnter and then gives B the move. Hover is tracked during a capture too.
            if (under != m_lpHover) {
                if (m_lpHover) {
                    m_lpHover->OnMouseLeave();
                    ShowCursor(0);
                }
                m_lpHover = under;
                if (under) under->OnMouseEnter();
            }
            if (m_lpCapture) {
                m_lpCapture->OnMouseMove(x, y);
            } else if (UIControl* target = ControlAt(x, y)) {
                // The hit test was repeated after the enter and leave calls, so a control they
                // have hidden does not get this move.
                target->OnMouseMove(x, y);
                ShowCursor(target->GetCursor(x, y));
            }
            return false;
        }

        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK: {
            // The capture control receives its mouse input wherever the
            // mouse is, so a drag released outside the page still ends.
            if (!inside && !m_lpCapture) return false;
            const int button = (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK)
                                   ? UI_BUTTON_RIGHT
                                   : UI_BUTTON_LEFT;
            UIControl* under = ControlAt(x, y);
            UIControl* target = m_lpCapture ? m_lpCapture : under;
            if (target) {
                if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
                    target->OnMouseDown(button, x, y);
                else if (message == WM_LBUTTONUP || message == WM_RBUTTONUP)
                    target->OnMouseUp(button, x, y);
                else
                    target->OnDoubleClick(button, x, y);
            }
            // Focus follows the control under the cursor even when the capture took the press; a
            // press on an empty spot clears it. Comparing after OnMouseDown avoids a second
            // notification if the handler already moved the focus there.
            if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) && under != m_lpFocus) {
                if (m_lpFocus) m_lpFocus->OnLoseFocus();
                m_lpFocus = under;
                if (under) under->OnGetFocus();
            }
            return target != nullptr || m_nBackground >= 0;
        }

        default:
            return false;
    }
}

UIControl* UIPage::FindDefaultKeyControl(int key) const {
    for (const auto& control : m_Controls) {
        if (control && control->m_bVisible && control->m_bEnabled && control->m_nDefaultKey == key)
            return control.get();
    }
    return nullptr;
}

void UIPage::HandleDefaultKey(char16_t character) {
    int role = UIControl::kDefaultKeyNone;
    if (character == 13) role = UIControl::kDefaultKeyEnter;
    else if (character == 27) role = UIControl::kDefaultKeyEscape;
    // Without this return, an ordinary character would search for kDefaultKeyNone and click the
    // first visible, enabled control that has no role.
    if (role == UIControl::kDefaultKeyNone) return;
    if (UIControl* control = FindDefaultKeyControl(role)) {
        UIEventArgs args;
        control->FireEvent(EVENT_CLICK, &args);
    }
}

platform::Rect UIPage::GetDeviceRect() const {
    // Works on a copy, since VirtualToDeviceRect converts in place and m_Rect must stay in virtual
    // pixels.
    platform::Rect rect = m_Rect;
    VirtualToDeviceRect(rect);
    return rect;
}

UIControl* UIPage::GetControl(int index) const {
    // The range is checked while index is still signed; cast first, -1 would become a huge
    // position.
    if (index < 0 || index >= GetControlCount()) return nullptr;
    return m_Controls[static_cast<std::size_t>(index)].get();
}
