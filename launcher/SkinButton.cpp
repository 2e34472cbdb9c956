// The skin's image button.
#include "launcher/SkinButton.h"

#include "platform/canvas/Canvas.h"

// Loads a button's three images and draws the one its state selects. The rectangle's right and
// bottom come from the normal image alone, so its left and top must be set first.
void CSkinButton::LoadImages(std::u16string_view normal, std::u16string_view hover, std::u16string_view pressed) {
    m_Normal.Load(normal);
    m_Hover.Load(hover);
    m_Pressed.Load(pressed);
    m_Rect.right = m_Rect.left + m_Normal.GetWidth();
    m_Rect.bottom = m_Rect.top + m_Normal.GetHeight();
}

void CSkinButton::Draw(platform::Canvas& canvas) const {
    const platform::CanvasImage* image = &m_Normal;
    if (m_nState == kStateHover) {
        image = &m_Hover;
    } else if (m_nState == kStatePressed) {
        image = &m_Pressed;
    }
    canvas.CopyImage(*image, m_Rect.left, m_Rect.top);
}
