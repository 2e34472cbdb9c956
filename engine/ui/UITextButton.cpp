// UITextButton: caption splitting and measuring, centred drawing and the
// colour change under the mouse.
#include "engine/ui/UITextButton.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/CSingleton.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"

namespace {

// The size of text in font at scale 1.
TextSize Measure(int font, const char16_t* text) {
    // The scale matches the one Render passes to DrawText, so the centring fits the drawn text.
    return CSingleton::GetRenderer()->GetFont(font)->MeasureText(nullptr, text, 1.0f);
}

bool IsLineBreak(char16_t ch) { return ch == u'\n' || ch == u'\r'; }

}  // namespace

UITextButton::UITextButton(std::u16string_view name) : UIButton(name) {}

void UITextButton::SetText(const char16_t* text) {
    // The caption is copied before the old lines go, so a line of this
    // button may be passed in.
    const std::u16string caption = text ? std::u16string(text) : std::u16string();
    m_Lines.clear();
    if (caption.empty()) return;

    m_nMaxWidth = 0;
    m_nTotalHeight = 0;
    std::size_t pos = 0;
    // Runs of break characters are skipped as one, so blank lines vanish: "OK\r\n\r\nGo" gives the
    // two lines "OK" and "Go".
    while (pos < caption.size()) {
        while (pos < caption.size() && IsLineBreak(caption[pos])) ++pos;
        if (pos >= caption.size()) break;
        std::size_t end = pos;
        while (end < caption.size() && !IsLineBreak(caption[end])) ++end;
        m_Lines.emplace_back(caption, pos, end - pos);
        // The total height is stored for the font in use now; after a font change SetText has to
        // run again, or Render centres the block with the old height.
        const TextSize size = Measure(m_nFont, m_Lines.back().c_str());
        m_nMaxWidth = std::max(m_nMaxWidth, size.cx);
        m_nTotalHeight += size.cy;
        pos = end;
    }
}

void UITextButton::Render(int x, int y, int fade) {
    // The button picture is drawn first so that the caption lies on top of it.
    UIButton::Render(x, y, fade);
    const auto alpha = static_cast<std::uint32_t>(FadedAlpha(fade));
    const std::uint32_t color = (m_nTextColor & 0x00FFFFFFu) | (alpha << 24);
    CRenderer* renderer = CSingleton::GetRenderer();
    // The block of lines is centred as a whole and each line then on its own width. A button 40
    // high with 30 of text starts 5 below its top.
    int lineTop = m_Rect.top + y + (GetHeight() - m_nTotalHeight) / 2;
    for (const std::u16string& line : m_Lines) {
        const TextSize size = Measure(m_nFont, line.c_str());
        const int left = m_Rect.left + x + (GetWidth() - size.cx) / 2;
        renderer->DrawText(m_nFont, line.c_str(),
                           platform::GfxVector2{static_cast<float>(left), static_cast<float>(lineTop)}, color, 1.0f);
        lineTop += size.cy;
    }
}

void UITextButton::OnMouseEnter() {
    UIButton::OnMouseEnter();
    // m_nTextColor is the colour Render uses; entering and leaving just switch it between the two
    // stored colours.
    m_nTextColor = m_nHoverColor;
}

void UITextButton::OnMouseLeave() {
    UIButton::OnMouseLeave();
    m_nTextColor = m_nNormalColor;
}

void UITextButton::SetTextColors(std::uint32_t normal, std::uint32_t hover) {
    m_nNormalColor = normal;
    m_nHoverColor = hover;
    // The normal colour applies at once, even with the mouse over the button; the hover colour
    // shows from the next enter.
    m_nTextColor = normal;
}
