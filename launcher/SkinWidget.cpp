// The skin widget's mouse states and caption.
#include "launcher/SkinWidget.h"

#include "platform/system/Text.h"

// Keeps the state that the panel's mouse handling drives. m_nState selects the look, while
// m_bHovered changes only on enter and leave, so a press does not disturb it and the release can
// tell which state to return to.
CSkinWidget::CSkinWidget() { m_szText[0] = u'\0'; }

CSkinWidget::~CSkinWidget() = default;

void CSkinWidget::OnMouseEnter() {
    m_nState = kStateHover;
    m_bHovered = true;
}

void CSkinWidget::OnMouseLeave() {
    m_nState = kStateNormal;
    m_bHovered = false;
}

void CSkinWidget::OnMouseDown() { m_nState = kStatePressed; }

void CSkinWidget::OnMouseUp() {
    m_nState = m_bHovered ? kStateHover : kStateNormal;
    if (m_lpAction != nullptr) {
        m_lpAction(m_lpActionArg);
    }
}

const char16_t* CSkinWidget::GetText() const { return m_szText; }

// A null text clears the caption.
void CSkinWidget::SetText(const char16_t* text) {
    platform::CopyTruncated(m_szText, kTextLength, text != nullptr ? std::u16string_view(text) : std::u16string_view());
}
