// UICheckBox: frame selection from the five-frame picture, the caption and
// the toggle on a mouse press.
#include "engine/ui/UICheckBox.h"

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/ImgInfo.h"

// Keeps a checked flag and mirrors it in the part of the picture that is drawn. Flag and enabled
// state together pick a resting frame, mouse entry and presses switch to the matching hover frame,
// and Render draws that frame with the caption beside it. SetImage has to come before frames have
// any width, and SetFont supplies the height used to centre the caption.
UICheckBox::UICheckBox(std::u16string_view name) : UIControl(name) {}

void UICheckBox::SetImage(int index) {
    const ImgInfo* lpImgInfo = FindImage(index);
    BV_ASSERT(lpImgInfo != nullptr, "lpImgInfo != NULL");
    m_nImage = index;
    m_nFrameWidth = lpImgInfo->nWidth / kFrameCount;
    m_Rect.right = m_Rect.left + m_nFrameWidth;
    m_Rect.bottom = m_Rect.top + lpImgInfo->nHeight;
    m_SrcRect.top = 0;
    m_SrcRect.bottom = lpImgInfo->nHeight;
    // Follows the flag, so a box checked before it had a picture shows the right frame.
    SetFrame(m_bChecked ? kFrameChecked : kFrameUnchecked);
}

void UICheckBox::SetSize(int /*width*/, int /*height*/) {}

void UICheckBox::Render(int x, int y, int fade) {
    CRenderer* renderer = CSingleton::GetRenderer();
    if (m_nImage >= 0) DrawImagePart(m_SrcRect, x, y, fade);
    if (m_szText) {
        const int left = m_Rect.right + x + kCaptionGap;
        // Centres the caption on the box: with a box 20 high and a caption height of 12, the text
        // starts 10 - 6 = 4 below the box's top.
        const int top = m_Rect.top + y + GetHeight() / 2 - m_nCaptionHeight / 2;
        renderer->DrawText(m_nFont, m_szText->c_str(),
                           platform::GfxVector2{static_cast<float>(left), static_cast<float>(top)}, m_nTextColor,
                           1.0f);
    }
}

void UICheckBox::SetEnabled(bool enabled) {
    m_bEnabled = enabled;
    if (enabled)
        SetFrame(m_bChecked ? kFrameChecked : kFrameUnchecked);
    else
        SetFrame(kFrameDisabled);
}

void UICheckBox::SetFont(int font) {
    m_nFont = font;
    // The sample has a tall letter and a descender, so the height does not vary with the caption's
    // own letters. It is measured only here, so writing m_nFont directly would leave it stale.
    m_nCaptionHeight = CSingleton::GetRenderer()->GetFont(font)->MeasureText(nullptr, u"gH", 1.0f).cy;
}

void UICheckBox::OnMouseDown(int /*button*/, int /*x*/, int /*y*/) {
    if (!m_bEnabled) return;
    // SetChecked is virtual, so an override also sees toggles made by the mouse.
    SetChecked(!m_bChecked);
    UIEventArgs args;
    args.value = m_bChecked ? 1 : 0;
    FireEvent(EVENT_VALUE_CHANGED, &args);
    // SetChecked chose a resting frame, but the mouse is still over the box. The flag is read
    // again because the handler may have changed it. The box is used after the handler returns, so
    // a handler must not destroy it.
    SetFrame(m_bChecked ? kFrameCheckedHover : kFrameUncheckedHover);
    PlaySound(kSoundPress);
}

void UICheckBox::OnMouseUp(int /*button*/, int /*x*/, int /*y*/) {}

void UICheckBox::OnMouseEnter() {
    if (!m_bEnabled) return;
    SetFrame(m_bChecked ? kFrameCheckedHover : kFrameUncheckedHover);
    PlaySound(kSoundHover);
}

void UICheckBox::OnMouseLeave() {
    if (!m_bEnabled) return;
    SetFrame(m_bChecked ? kFrameChecked : kFrameUnchecked);
    PlaySound(kSoundLeave);
}

void UICheckBox::SetChecked(bool checked) {
    m_bChecked = checked;
    SetFrame(checked ? kFrameChecked : kFrameUnchecked);
}

int UICheckBox::GetFrame() const { return m_nFrameWidth > 0 ? m_SrcRect.left / m_nFrameWidth : 0; }

void UICheckBox::SetFrame(int frame) {
    m_SrcRect.left = frame * m_nFrameWidth;
    m_SrcRect.right = (frame + 1) * m_nFrameWidth;
}
