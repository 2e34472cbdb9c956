// UIScrollBar: track, thumb and arrow layout, drawing, the position and its
// range, and the thumb drag.
#include "engine/ui/UIScrollBar.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/core/Input.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/graphics/ImgInfo.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIScrollButton.h"

namespace {

// The record of a registered image; throws "lpImgInfo != NULL" for an index
// the registry does not hold.
const ImgInfo* RequireImage(int index) {
    // The index is tested before GetImage is asked, so one out of bounds becomes null and ends in
    // the assertion. Callers can use the record without a null test.
    CRenderer* renderer = CSingleton::GetRenderer();
    const ImgInfo* lpImgInfo = index >= 0 && index < renderer->GetImageCount() ? renderer->GetImage(index) : nullptr;
    BV_ASSERT(lpImgInfo != nullptr, "lpImgInfo != NULL");
    return lpImgInfo;
}

platform::Rect Moved(platform::Rect rect, int dx, int dy) {
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
    return rect;
}

// value held within the maximum first, then the minimum (which wins when the
// range is empty).
std::int32_t Clamp(long long value, std::int32_t minimum, std::int32_t maximum) {
    // With minimum 5 and maximum 3, a value of 4 is first cut to 3 and then raised to 5. The
    // 64-bit parameter lets callers pass a sum that would not fit in 32 bits.
    if (value > maximum) value = maximum;
    if (value < minimum) value = minimum;
    return static_cast<std::int32_t>(value);
}

}  // namespace

UIScrollBar::UIScrollBar(std::u16string_view name) : UIControl(name) {}

UIScrollBar::~UIScrollBar() = default;

void UIScrollBar::SetImage(int index) {
    // The base call comes first because it can resize m_Rect, which the track then copies.
    // SetThumbImage and CreateArrows build on the track, so the track image has to be set before
    // them.
    UIControl::SetImage(index);
    m_TrackRect = m_Rect;
}

void UIScrollBar::Render(int x, int y, int fade) {
    if (UIScrollButton* arrows = Arrows()) arrows->Render(x, y, fade);
    const int alpha = std::clamp(255 - fade, 0, 255);
    CRenderer* renderer = CSingleton::GetRenderer();
    if (m_nImage >= 0) {
        const platform::Rect track = Moved(m_TrackRect, x, y);
        renderer->DrawImageStretch(m_nImage, &track, alpha, 0);
    }
    if (m_nThumbImage < 0) return;
    // A disabled bar draws its thumb at the minimum's offset, but m_nPos keeps its value and shows
    // again once the bar is enabled.
    const int offset = ThumbOffset(m_bEnabled ? m_nPos : m_nMin);
    const platform::Rect thumb =
        IsHorizontal() ? Moved(m_ThumbRect, x + offset, y) : Moved(m_ThumbRect, x, y + offset);
    const ImgInfo* info = RequireImage(m_nThumbImage);
    platform::Rect src;
    if (IsHorizontal()) {
        // The two frames lie one above the other for a horizontal bar and side by side for a
        // vertical one. A horizontal image 32 high gives rows 0 to 16 for normal and 16 to 32 for
        // disabled.
        const int frame = info->nHeight / 2;
        src = m_bEnabled ? platform::Rect{0, 0, info->nWidth, frame} : platform::Rect{0, frame, info->nWidth, 2 * frame};
    } else {
        const int frame = info->nWidth / 2;
        src = m_bEnabled ? platform::Rect{0, 0, frame, info->nHeight} : platform::Rect{frame, 0, 2 * frame, info->nHeight};
    }
    renderer->DrawImageRect(m_nThumbImage, &thumb, src.left, src.top, src.right, src.bottom, alpha, 0);
}

void UIScrollBar::Update() {
    // The repeat writes m_nPos through the pair's linked pointer and not through Scroll, so this
    // path fires no value-changed event.
    if (UIScrollButton* arrows = Arrows()) arrows->Update();
}

void UIScrollBar::SetEnabled(bool enabled) {
    UIControl::SetEnabled(enabled);
    if (UIScrollButton* arrows = Arrows()) arrows->SetEnabled(enabled);
}

void UIScrollBar::OnMouseDown(int button, int x, int y) {
    if (!m_bEnabled) return;
    if (UIScrollButton* arrows = Arrows()) arrows->OnMouseDown(button, x, y);
    const int offset = ThumbOffset(m_nPos);
    platform::Rect thumb = IsHorizontal() ? Moved(m_ThumbRect, offset, 0) : Moved(m_ThumbRect, 0, offset);
    // The thumb rectangle is page-relative, so the page's origin is added before the conversion to
    // device pixels, the units of x and y.
    if (m_lpParent) thumb = Moved(thumb, m_lpParent->m_Rect.left, m_lpParent->m_Rect.top);
    VirtualToDeviceRect(thumb);
    if (!PointInRect(thumb, platform::Point{x, y})) return;
    m_bDragging = true;
    m_nDragAnchor = IsHorizontal() ? x : y;
    if (m_lpParent) m_lpParent->m_lpCapture = this;
}

void UIScrollBar::OnMouseUp(int button, int x, int y) {
    if (m_bEnabled) {
        if (UIScrollButton* arrows = Arrows()) arrows->OnMouseUp(button, x, y);
    }
    // This stands outside the enabled test because OnMouseMove ignores a disabled bar and would
    // leave the drag flag and the capture in place.
    EndDrag();
}

void UIScrollBar::OnMouseEnter() {
    if (!m_bEnabled) return;
    if (UIScrollButton* arrows = Arrows()) arrows->OnMouseEnter();
}

void UIScrollBar::OnMouseMove(int x, int y) {
    if (!m_bEnabled) return;
    if (UIScrollButton* arrows = Arrows()) arrows->OnMouseMove(x, y);
    if (!m_bDragging) return;
    // A drag lives as long as the bar holds its page's capture; a page that
    // dropped it (the bar was hidden) has ended the drag.
    if (m_lpParent && m_lpParent->m_lpCapture != this) {
        m_bDragging = false;
        return;
    }
    const int coordinate = IsHorizontal() ? x : y;
    const int travel = DeviceTravel();
    long long delta = 0;
    // A thumb as long as the track leaves no travel; the delta then stays 0 and the division is
    // skipped.
    if (travel > 0) {
        // Pixels become value units as range * pixels / travel: with range 100 and 200 device
        // pixels of travel, a move of 10 pixels gives 5.
        delta = (static_cast<long long>(m_nMax) - m_nMin) * (static_cast<long long>(coordinate) - m_nDragAnchor) /
                travel;
    }
    delta = std::clamp<long long>(delta, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max());
    // The anchor stays put while the delta rounds to 0, so slow moves add up. With range 100 and
    // travel 200, one pixel gives 0, and a second pixel, still measured from the old anchor, gives
    // 1.
    if (delta != 0) m_nDragAnchor = coordinate;
    Scroll(static_cast<int>(delta));
}

void UIScrollBar::OnMouseLeave() {
    if (!m_bEnabled) return;
    // A running drag goes on: the pointer may leave the bar while the bar holds the page's
    // capture.
    if (UIScrollButton* arrows = Arrows()) arrows->OnMouseLeave();
}

void UIScrollBar::CreateArrows(int index) {
    if (index < 0) {
        m_lpScrollButton.reset();
        return;
    }
    m_lpScrollButton = MakeArrows();
    BV_ASSERT(m_lpScrollButton != nullptr, "m_lpScrollButton != NULL");
    UIScrollButton* arrows = m_lpScrollButton.get();
    // The image comes first, since the frame width and half height used as the shift below depend
    // on it.
    arrows->SetImage(index);
    // The pair changes the bar's position directly through this pointer into the bar, so it must
    // not outlive the bar that owns it.
    arrows->m_lpValue = &m_nPos;
    arrows->Step(0);
    arrows->m_nMax = m_nMax;
    arrows->m_nMin = m_nMin;
    // The negated step works together with the repeat unit of -1 set below. With step 5, a click
    // on the first arrow calls Step(5) and adds -5, and one on the second calls Step(-5) and adds
    // 5. Holding the first arrow adds -1 per update.
    arrows->m_nClickStep = -m_nStep;
    arrows->Step(0);
    arrows->m_nRepeatUnit = -1;
    arrows->m_lpParent = m_lpParent;

    arrows->SetPosition(m_Rect.left, m_Rect.top);
    if (IsHorizontal()) {
        arrows->SetArrowSpacing(GetWidth());
        const int shift = arrows->m_nFrameWidth;
        m_TrackRect = Moved(m_TrackRect, shift, 0);
        m_ThumbRect = Moved(m_ThumbRect, shift, 0);
        m_Rect.right += 2 * shift;
    } else {
        // The spacing is the bar's length before it grows, so the arrows enclose the old track. A
        // bar from 10 to 110 with arrows 16 high gets its track at 26 to 126 and its own bottom at
        // 142. A second call would shift and grow everything again.
        arrows->SetArrowSpacing(GetHeight());
        const int shift = arrows->HalfHeight();
        m_TrackRect = Moved(m_TrackRect, 0, shift);
        m_ThumbRect = Moved(m_ThumbRect, 0, shift);
        m_Rect.bottom += 2 * shift;
    }
}

void UIScrollBar::SetThumbImage(int index) {
    m_nThumbImage = index;
    // A negative index leaves m_ThumbRect as it was; Render then draws no thumb.
    if (index < 0) return;
    const ImgInfo* info = RequireImage(index);
    if (IsHorizontal()) {
        const int thumbHeight = info->nHeight / 2;
        // Half the spare height goes above the thumb: a bar 20 high and an image 32 high give a
        // thumb of 16, placed 2 below the track's top.
        m_ThumbRect.top = m_TrackRect.top + (GetHeight() - thumbHeight) / 2;
        m_ThumbRect.left = m_TrackRect.left;
        m_ThumbRect.right = m_TrackRect.left + info->nWidth;
        m_ThumbRect.bottom = m_ThumbRect.top + thumbHeight;
    } else {
        const int thumbWidth = info->nWidth / 2;
        m_ThumbRect.left = m_TrackRect.left + (GetWidth() - thumbWidth) / 2;
        m_ThumbRect.top = m_TrackRect.top;
        m_ThumbRect.right = m_ThumbRect.left + thumbWidth;
        m_ThumbRect.bottom = m_TrackRect.top + info->nHeight;
    }
}

void UIScrollBar::SetRange(int minimum, int maximum, int step) {
    m_nMin = minimum;
    m_nMax = maximum;
    m_nStep = step;
    // A position of 80 becomes 50 when the range shrinks to 0 to 50. The pair needs the same
    // limits below, or its next Step would hold the shared position to the old ones.
    m_nPos = Clamp(m_nPos, m_nMin, m_nMax);
    if (UIScrollButton* arrows = Arrows()) {
        arrows->m_nMax = maximum;
        arrows->m_nMin = minimum;
        arrows->m_nClickStep = -step;
        arrows->Step(0);
    }
}

void UIScrollBar::Scroll(int delta) {
    m_nPos = Clamp(static_cast<long long>(m_nPos) + delta, m_nMin, m_nMax);
    UIEventArgs args;
    args.value = m_nPos;
    FireEvent(EVENT_VALUE_CHANGED, &args);
}

int UIScrollBar::ThumbOffset(int value) const {
    // This guard also keeps the division below from a zero range.
    if (m_nMax <= m_nMin) return 0;
    const long long range = static_cast<long long>(m_nMax) - m_nMin;
    // Multiplying before dividing keeps the fraction until the end: value 40 with travel 150 and
    // range 100 gives 60, where 40 / 100 first would give 0.
    return static_cast<int>(static_cast<long long>(value) * Travel() / range);
}

int UIScrollBar::Travel() const {
    // A track of 200 and a thumb of 50 give 150. The result is negative when the thumb is longer
    // than the track.
    if (IsHorizontal())
        return std::abs(m_TrackRect.right - m_TrackRect.left) - std::abs(m_ThumbRect.right - m_ThumbRect.left);
    return std::abs(m_TrackRect.bottom - m_TrackRect.top) - std::abs(m_ThumbRect.bottom - m_ThumbRect.top);
}

std::unique_ptr<UIScrollButton> UIScrollBar::MakeArrows() const {
    return std::make_unique<UIScrollButton>(u"scroll_button");
}

UIScrollButton* UIScrollBar::Arrows() {
    if (!m_lpScrollButton) return nullptr;
    // The page is copied again at each access, so the pair follows a bar whose page was set or
    // changed after CreateArrows. ArrowAt needs it for the page's origin.
    m_lpScrollButton->m_lpParent = m_lpParent;
    return m_lpScrollButton.get();
}

void UIScrollBar::EndDrag() {
    m_bDragging = false;
    // The comparison keeps a capture that another control has taken meanwhile.
    if (m_lpParent && m_lpParent->m_lpCapture == this) m_lpParent->m_lpCapture = nullptr;
}

int UIScrollBar::DeviceTravel() const {
    const int travel = Travel();
    // The travel is put on both axes, so one conversion serves either direction and the result is
    // read from the bar's own axis. OnMouseMove needs it in device pixels to match the mouse.
    platform::Rect length{0, 0, travel, travel};
    VirtualToDeviceRect(length);
    return IsHorizontal() ? length.right : length.bottom;
}
