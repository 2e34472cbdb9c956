// UICredits: the line mark-up, the scrolling and the drawing of the roll.
#include "engine/ui/UICredits.h"

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"

// Holds up to 255 credit lines and draws them as a rising column. SetLine parses the mark-up,
// measures the text and stores its centring offset, so Render just adds that offset and steps down
// line by line. Update lowers m_nScrollPos, the state it shares with Render, and Render itself
// sends the roll back to its start. A roll that is updated but not drawn therefore keeps moving up
// until the next Render.
UICredits::UICredits(std::u16string_view name) : UIControl(name) {
    m_Rect = platform::Rect{0, 0, 1024, 768};
    // With the rectangle above this is 768 + 25 = 793.
    m_nScrollPos = m_Rect.bottom + kStartBelow;
}

UICredits::~UICredits() = default;

void UICredits::Render(int /*x*/, int /*y*/, int /*fade*/) {
    CRenderer* renderer = CSingleton::GetRenderer();
    renderer->SetClipRect(&m_Rect);
    int y = m_nScrollPos;
    for (const auto& line : m_Lines) {
        // The first empty slot ends the roll, so slots must be filled from 0 without gaps; a '|'
        // line leaves a visible gap instead.
        if (!line) break;
        if (!line->m_bBlank) {
            const platform::GfxVector2 position{static_cast<float>(m_Rect.left + line->m_nOffsetX),
                                                static_cast<float>(y)};
            renderer->DrawText(line->m_nFont, line->m_szText.c_str(), position, line->m_nColor, 1.0f);
        }
        y += m_nLineSpacing;
    }
    renderer->SetClipRect(nullptr);
    if (y < 0) m_nScrollPos = m_Rect.bottom + kStartBelow;
}

void UICredits::Update() { m_nScrollPos -= m_nSpeed; }

void UICredits::OnMouseDown(int button, int /*x*/, int /*y*/) {
    UIEventArgs args;
    args.mouseButton = button;
    FireEvent(EVENT_CLICK, &args);
}

void UICredits::SetLine(std::u16string_view text, int index) {
    if (index < 0 || index >= kLineCount) return;
    auto& slot = m_Lines[static_cast<std::size_t>(index)];
    slot.reset();
    auto lpCreditText = std::make_unique<UICreditLine>();
    BV_ASSERT(lpCreditText != nullptr, "lpCreditText != NULL");
    const char16_t kind = text.empty() ? u'|' : text.front();
    if (kind == u'|') {
        lpCreditText->m_bBlank = true;
    } else {
        if (kind == u'#')
            lpCreditText->m_nFont = m_nHeadingFont;
        else if (kind == u'*')
            lpCreditText->m_nFont = m_nFont;
        lpCreditText->m_szText = std::u16string(text.substr(1));
        const TextSize size = CSingleton::GetRenderer()->GetFont(lpCreditText->m_nFont)->MeasureText(
            nullptr, lpCreditText->m_szText.c_str(), 1.0f);
        // A 300-pixel text in a 1024-pixel roll gets (1024 - 300) / 2 = 362. The offset is fixed
        // here, so after a change of font or width the line must be set again.
        lpCreditText->m_nOffsetX = (GetWidth() - size.cx) / 2;
    }
    slot = std::move(lpCreditText);
}

const UICreditLine* UICredits::GetLine(int index) const {
    if (index < 0 || index >= kLineCount) return nullptr;
    return m_Lines[static_cast<std::size_t>(index)].get();
}
