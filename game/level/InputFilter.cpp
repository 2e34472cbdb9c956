// The tutorial's click restriction.
#include "game/level/InputFilter.h"

#include "engine/core/Input.h"
#include "platform/window/Messages.h"

// Turns a button message's client point into game coordinates and swallows the message unless some
// allowed rectangle holds that point.
bool InputFilter::FilterMessage(std::uint32_t message, std::uintptr_t /*wParam*/, std::intptr_t lParam) const {
    if (!m_bEnabled) return false;
    if (message < kFirstButtonMessage || message > kLastButtonMessage) return false;
    platform::Point point{platform::GetXLParam(lParam), platform::GetYLParam(lParam)};
    ClientToGamePoint(point);
    return IsOutsideAll(point);
}

bool InputFilter::IsOutsideAll(const platform::Point& point) const {
    for (const platform::Rect& r : m_Rects) {
        if (r.left < point.x && point.x < r.right && r.top < point.y && point.y < r.bottom) return false;
    }
    // An empty list also ends here, so an enabled filter without rectangles swallows the button
    // messages.
    return true;
}
