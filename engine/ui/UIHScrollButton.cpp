// UIHScrollButton: the horizontal arrow pair's layout, press and release.
#include "engine/ui/UIHScrollButton.h"

#include <algorithm>

// Lays two arrows side by side and turns presses on them into value steps. SetImage and
// SetArrowSpacing keep the rectangle as wide as both frames plus the gap, and GetArrowRect splits
// it again by the same numbers. A press steps at once and sets up the repetition, which the
// release ends.
UIHScrollButton::UIHScrollButton(std::u16string_view name) : UIScrollButton(name) {}

void UIHScrollButton::SetImage(int index) {
    UIButton::SetImage(index);
    SetArrowSources(index);
    // These adjust the rectangle the base call has just set, so that call must come first.
    m_Rect.bottom -= HalfHeight();
    m_Rect.right += m_nSpacing + m_nFrameWidth;
}

void UIHScrollButton::OnMouseDown(int /*button*/, int x, int y) {
    if (!m_bEnabled) return;
    const int arrow = ArrowAt(x, y);
    if (arrow != kArrowNone) {
        SetArrowFrame(arrow, kFramePressed);
        if (arrow == kArrowFirst) {
            Step(-m_nClickStep);
            m_nRepeatDir = 1;
        } else {
            Step(m_nClickStep);
            m_nRepeatDir = -1;
        }
        m_bRepeatDelay = true;
        m_RepeatTimer.Tick();
    }
    PlaySound(kSoundPress);
}

void UIHScrollButton::OnMouseUp(int /*button*/, int x, int y) {
    if (!m_bEnabled) return;
    // Cleared before the hit test, so letting go beside the arrows also ends the repetition.
    m_nRepeatDir = 0;
    const int arrow = ArrowAt(x, y);
    if (arrow != kArrowNone) SetArrowFrame(arrow, kFrameHover);
    FireClicks(arrow == kArrowFirst ? -1 : arrow == kArrowSecond ? 1 : 0);
}

void UIHScrollButton::SetArrowSpacing(int spacing) {
    spacing = std::max(spacing, 0);
    // Needs the old m_nSpacing, so it runs before the assignment: going from 4 to 10 widens the
    // pair by 6.
    m_Rect.right += spacing - m_nSpacing;
    m_nSpacing = spacing;
}

platform::Rect UIHScrollButton::GetArrowRect(int arrow) const {
    if (arrow == kArrowFirst) return platform::Rect{m_Rect.left, m_Rect.top, m_Rect.left + m_nFrameWidth, m_Rect.bottom};
    // With left 100, frames 16 wide and spacing 4, the first arrow spans 100 to 116 and the second
    // 120 to 136.
    const int left = m_Rect.left + m_nFrameWidth + m_nSpacing;
    return platform::Rect{left, m_Rect.top, left + m_nFrameWidth, m_Rect.bottom};
}
