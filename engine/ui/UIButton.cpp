// UIButton: frame selection from the four-frame picture, drawing and the
// mouse reactions.
#include "engine/ui/UIButton.h"

#include "engine/core/Exception.h"
#include "engine/graphics/ImgInfo.h"

// Shows one quarter of a picture at a time by sliding a source rectangle across it. SetImage works
// out the frame width, the mouse and enable reactions choose a frame through SetFrame, and the
// next Render draws whatever is selected. Until SetImage has run the frame width is 0, so every
// frame selection yields an empty rectangle.
UIButton::UIButton(std::u16string_view name) : UIControl(name) {}

void UIButton::SetImage(int index) {
    const ImgInfo* lpImgInfo = FindImage(index);
    BV_ASSERT(lpImgInfo != nullptr, "lpImgInfo != NULL");
    m_nImage = index;
    m_nFrameWidth = lpImgInfo->nWidth / kFrameCount;
    m_Rect.right = m_Rect.left + m_nFrameWidth;
    m_Rect.bottom = m_Rect.top + lpImgInfo->nHeight;
    m_SrcRect.top = 0;
    m_SrcRect.bottom = lpImgInfo->nHeight;
    SetFrame(kFrameNormal);
}

void UIButton::SetSize(int /*width*/, int /*height*/) {}

void UIButton::Render(int x, int y, int fade) {
    if (m_nImage < 0) return;
    DrawImagePart(m_SrcRect, x, y, fade);
}

void UIButton::SetEnabled(bool enabled) {
    m_bEnabled = enabled;
    SetFrame(enabled ? kFrameNormal : kFrameDisabled);
}

void UIButton::OnMouseDown(int /*button*/, int /*x*/, int /*y*/) {
    if (!m_bEnabled) return;
    SetFrame(kFramePressed);
    PlaySound(kSoundPress);
}

void UIButton::OnMouseUp(int /*button*/, int /*x*/, int /*y*/) {
    if (!m_bEnabled) return;
    // The frame is set before the event, so a handler that disables the button leaves the disabled
    // frame showing.
    SetFrame(kFrameHover);
    UIEventArgs args;
    FireEvent(EVENT_CLICK, &args);
}

void UIButton::OnMouseEnter() {
    if (!m_bEnabled) return;
    SetFrame(kFrameHover);
    PlaySound(kSoundHover);
}

void UIButton::OnMouseLeave() {
    if (!m_bEnabled) return;
    SetFrame(kFrameNormal);
    PlaySound(kSoundLeave);
}

int UIButton::GetFrame() const { return m_nFrameWidth > 0 ? m_SrcRect.left / m_nFrameWidth : 0; }

void UIButton::SetFrame(int frame) {
    // With a picture 200 wide the frame width is 50, and frame 2 spans 100 to 150.
    m_SrcRect.left = frame * m_nFrameWidth;
    m_SrcRect.right = (frame + 1) * m_nFrameWidth;
}
