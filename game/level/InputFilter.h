// InputFilter: while a tutorial page restricts the player, mouse-button
// messages outside the page's allowed rectangles are swallowed before the UI
// or the level sees them. The window procedure asks it first about every message.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Singleton.h"
#include "platform/system/Geometry.h"

class InputFilter : public Singleton<InputFilter> {
public:
    /// The first and last mouse-button message (left, right and middle
    /// button down, up and double click); only these are ever swallowed.
    static constexpr std::uint32_t kFirstButtonMessage = 0x201;
    static constexpr std::uint32_t kLastButtonMessage = 0x209;

    /// Registers the singleton; not enabled, no rectangles, spare flag false.
    InputFilter() = default;
    InputFilter(const InputFilter&) = delete;
    InputFilter& operator=(const InputFilter&) = delete;

    /// True means swallow: only while enabled and only for the button
    /// messages, when the message's point (client pixels in lParam, converted
    /// to virtual-screen pixels) lies outside every allowed rectangle.
    bool FilterMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) const;
    /// True when there is no rectangle or none holds the point strictly
    /// inside (left < x < right and top < y < bottom).
    bool IsOutsideAll(const platform::Point& point) const;
    /// Appends an allowed rectangle.
    void AddRect(const platform::Rect& rect) { m_Rects.push_back(rect); }
    /// Removes every allowed rectangle.
    void ClearRects() { m_Rects.clear(); }

    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }
    /// The flag the tutorial sets from its steps; the filter never reads it.
    void SetSpareFlag(bool flag) { m_bSpareFlag = flag; }
    bool GetSpareFlag() const { return m_bSpareFlag; }
    const std::vector<platform::Rect>& GetRects() const { return m_Rects; }

private:
    bool m_bSpareFlag = false;
    bool m_bEnabled = false;
    std::vector<platform::Rect> m_Rects;
};
