// UIScrollButton: layout, drawing, clicks and auto-repeat of the vertical
// arrow pair.
#include "engine/ui/UIScrollButton.h"

#include <algorithm>

#include "engine/core/CSingleton.h"
#include "engine/core/Input.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/graphics/ImgInfo.h"
#include "engine/ui/UIPage.h"
#include "platform/window/Window.h"

namespace {

// The image's height in the registry (0 for an index it does not hold).
int ImageHeight(int index) {
    // An unknown index gives 0 here instead of an exception, which leaves the arrows with sources
    // of no height.
    if (index < 0) return 0;
    CRenderer* renderer = CSingleton::GetRenderer();
    if (index >= renderer->GetImageCount()) return 0;
    const ImgInfo* info = renderer->GetImage(index);
    return info ? info->nHeight : 0;
}

}  // namespace

UIScrollButton::UIScrollButton(std::u16string_view name) : UIButton(name) {}

void UIScrollButton::SetImage(int index) {
    // The base set-up must run first: SetArrowSources uses the frame width, and the spacing is
    // added to the height the image gave. An image 32 high with spacing 100 makes the pair 132
    // high.
    UIButton::SetImage(index);
    SetArrowSources(index);
    m_Rect.bottom += m_nSpacing;
}

// GetArrowRect derives the arrows from m_Rect, the spacing and the half height, so a size set from
// outside would stretch them.
void UIScrollButton::SetSize(int /*width*/, int /*height*/) {}

void UIScrollButton::Render(int x, int y, int fade) {
    if (m_nImage < 0) return;
    const int alpha = std::clamp(255 - fade, 0, 255);
    CRenderer* renderer = CSingleton::GetRenderer();
    for (const int arrow : {kArrowFirst, kArrowSecond}) {
        // The area comes from a virtual method and the sources already hold the current frame, so
        // a pair with another layout can use this drawing unchanged.
        platform::Rect area = GetArrowRect(arrow);
        area.left += x;
        area.right += x;
        area.top += y;
        area.bottom += y;
        const platform::Rect& src = arrow == kArrowFirst ? m_FirstSrc : m_SecondSrc;
        renderer->DrawImageRect(m_nImage, &area, src.left, src.top, src.right, src.bottom, alpha, 0);
    }
}

void UIScrollButton::Update() {
    if (m_nRepeatDir == 0) return;
    if (m_bRepeatDelay) {
        // The update that ends the delay returns as well; stepping starts with the next one.
        if (m_RepeatTimer.Tick()) m_bRepeatDelay = false;
        return;
    }
    // Repeating moves by one repeat unit per update, whatever the click step is.
    Step(m_nRepeatDir);
}

void UIScrollButton::SetEnabled(bool enabled) {
    UIControl::SetEnabled(enabled);
    SetArrowFrames(enabled ? kFrameNormal : kFrameDisabled);
}

void UIScrollButton::OnMouseDown(int /*button*/, int x, int y) {
    if (!m_bEnabled) return;
    const int arrow = ArrowAt(x, y);
    if (arrow != kArrowNone) {
        SetArrowFrame(arrow, kFramePressed);
        m_nRepeatDir = arrow == kArrowFirst ? 1 : -1;
        m_bRepeatDelay = true;
        m_RepeatTimer.Tick();
    }
    PlaySound(kSoundPress);
}

void UIScrollButton::OnMouseUp(int /*button*/, int x, int y) {
    if (!m_bEnabled) return;
    // The repetition stops before the hit test, so a release beside both arrows ends it too.
    m_nRepeatDir = 0;
    const int arrow = ArrowAt(x, y);
    int value = 0;
    if (arrow == kArrowFirst) {
        SetArrowFrame(arrow, kFrameHover);
        // The sign is opposite to that of the second arrow. In a scroll bar with step 5,
        // m_nClickStep is -5 and the unit -1, so this is Step(5) and lowers the value by 5.
        Step(-m_nClickStep);
        value = -1;
    } else if (arrow == kArrowSecond) {
        SetArrowFrame(arrow, kFrameHover);
        Step(m_nClickStep);
        value = 1;
    }
    FireClicks(value);
}

void UIScrollButton::OnMouseEnter() {
    if (!m_bEnabled) return;
    // Resetting both arrows first clears the highlight of an arrow the pointer has just left. It
    // also ends a repetition and replaces a pressed frame.
    OnMouseLeave();
    const platform::Point cursor = CursorDevicePos();
    const int arrow = ArrowAt(cursor.x, cursor.y);
    if (arrow != kArrowNone) SetArrowFrame(arrow, kFrameHover);
    PlaySound(kSoundHover);
}

void UIScrollButton::OnMouseMove(int /*x*/, int /*y*/) {
    // The coordinates are not needed because OnMouseEnter reads the cursor itself.
    if (m_bEnabled) OnMouseEnter();
}

void UIScrollButton::OnMouseLeave() {
    if (!m_bEnabled) return;
    SetArrowFrames(kFrameNormal);
    m_nRepeatDir = 0;
    PlaySound(kSoundLeave);
}

void UIScrollButton::SetArrowSpacing(int spacing) {
    spacing = std::max(spacing, 0);
    // The height changes by the difference, so the old spacing must still be stored here. Going
    // from 100 to 40 moves the bottom up by 60.
    m_Rect.bottom += spacing - m_nSpacing;
    m_nSpacing = spacing;
}

void UIScrollButton::Step(int n) {
    // Step(0) adds nothing and only pulls the linked value into the range; owners call it after
    // changing the limits. No event is fired here.
    if (!m_lpValue) return;
    // Wide arithmetic, so a large step cannot overflow before the clamp.
    long long value = static_cast<long long>(*m_lpValue) + static_cast<long long>(m_nRepeatUnit) * n;
    if (value > m_nMax) value = m_nMax;
    if (value < m_nMin) value = m_nMin;
    *m_lpValue = static_cast<std::int32_t>(value);
}

int UIScrollButton::ArrowAt(int x, int y) const {
    for (const int arrow : {kArrowFirst, kArrowSecond}) {
        platform::Rect area = GetArrowRect(arrow);
        if (m_lpParent) {
            area.left += m_lpParent->m_Rect.left;
            area.right += m_lpParent->m_Rect.left;
            area.top += m_lpParent->m_Rect.top;
            area.bottom += m_lpParent->m_Rect.top;
        }
        // The page's origin has to be added before this, while the area is still in virtual
        // pixels.
        VirtualToDeviceRect(area);
        if (PointInRect(area, platform::Point{x, y})) return arrow;
    }
    return kArrowNone;
}

platform::Rect UIScrollButton::GetArrowRect(int arrow) const {
    const int half = HalfHeight();
    // For a pair from 0 to 132 with spacing 100 and half height 16, the first arrow covers 0 to 16
    // and the second 116 to 132.
    if (arrow == kArrowFirst) return platform::Rect{m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom - m_nSpacing - half};
    return platform::Rect{m_Rect.left, m_Rect.top + m_nSpacing + half, m_Rect.right, m_Rect.bottom};
}

void UIScrollButton::SetArrowFrames(int frame) {
    SetArrowFrame(kArrowFirst, frame);
    SetArrowFrame(kArrowSecond, frame);
}

void UIScrollButton::SetArrowFrame(int arrow, int frame) {
    platform::Rect& src = arrow == kArrowFirst ? m_FirstSrc : m_SecondSrc;
    // Only the horizontal edges change, so each arrow keeps its half of the image. Frame 2 at
    // width 20 spans 40 to 60.
    src.left = frame * m_nFrameWidth;
    src.right = (frame + 1) * m_nFrameWidth;
}

void UIScrollButton::SetArrowSources(int index) {
    const int height = ImageHeight(index);
    // With an odd height the second arrow gets the extra row: 33 splits into 0 to 16 and 16 to 33.
    // Both sources go back to frame 0.
    const int half = height / 2;
    m_FirstSrc = platform::Rect{0, 0, m_nFrameWidth, half};
    m_SecondSrc = platform::Rect{0, half, m_nFrameWidth, height};
}

int UIScrollButton::HalfHeight() const { return m_FirstSrc.bottom - m_FirstSrc.top; }

void UIScrollButton::FireClicks(int value) {
    UIEventArgs args;
    args.value = value;
    FireEvent(EVENT_CLICK, &args);
    UIEventArgs zero;
    // Handlers run twice per release and must accept the second record; a release beside the
    // arrows sends value 0 both times.
    FireEvent(EVENT_CLICK, &zero);
}

platform::Point UIScrollButton::CursorDevicePos() {
    // Client coordinates of the game window are what ArrowAt compares against.
    return platform::ScreenToClient(GetGameWindow(), platform::GetCursorPos());
}
