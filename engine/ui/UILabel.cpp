// UILabel: the one-line and word-wrapped layouts, drawing and the hover
// highlight.
#include "engine/ui/UILabel.h"

#include <cstdlib>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"

namespace {

// The size of text in font at scale 1.
TextSize Measure(int font, const char16_t* text) {
    // Scale 1 is also what Render draws with, so measured and drawn sizes agree.
    return CSingleton::GetRenderer()->GetFont(font)->MeasureText(nullptr, text, 1.0f);
}

// The characters that end a word when wrapping; a line feed stays inside its word.
bool IsWordSeparator(char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\r'; }

}  // namespace

UILabel::UILabel(std::u16string_view name) : UIControl(name) {}

void UILabel::SetText(const char16_t* text) {
    // The base must store the text first, because Layout reads it from m_szText.
    UIControl::SetText(text);
    Layout();
}

void UILabel::SetSize(int width, int height) {
    // Once a text is set, the height given here is replaced by the text's height, and without
    // wrapping the width is replaced too. To wrap at a chosen width, turn wrapping on before
    // setting the size.
    UIControl::SetSize(width, height);
    Layout();
}

void UILabel::Render(int x, int y, int fade) {
    const auto alpha = static_cast<std::uint32_t>(FadedAlpha(fade));
    // The colour's own top byte is dropped in favour of the computed alpha: 0xFF3366CC at alpha
    // 128 becomes 0x803366CC.
    const std::uint32_t color = ((m_bHovered ? m_nHoverColor : m_nTextColor) & 0x00FFFFFFu) | (alpha << 24);
    const platform::GfxVector2 position{static_cast<float>(m_Rect.left + x), static_cast<float>(m_Rect.top + y)};
    CRenderer* renderer = CSingleton::GetRenderer();
    if (m_nImage >= 0) renderer->DrawImage(m_nImage, position, static_cast<int>(alpha), 0);
    if (!m_szLayoutText.empty()) renderer->DrawText(m_nFont, m_szLayoutText.c_str(), position, color, 1.0f);
}

void UILabel::SetFont(int font) {
    m_nFont = font;
    Layout();
}

void UILabel::OnMouseUp(int /*button*/, int /*x*/, int /*y*/) {
    if (!m_bEnabled) return;
    UIEventArgs args;
    FireEvent(EVENT_CLICK, &args);
}

void UILabel::OnMouseEnter() {
    if (!m_bEnabled) return;
    if (m_bHoverHighlight) m_bHovered = true;
    PlaySound(kSoundHover);
}

void UILabel::OnMouseLeave() {
    if (m_bHoverHighlight) m_bHovered = false;
}

void UILabel::Layout() {
    if (!m_szText) return;
    m_szLayoutText.clear();
    if (!m_bWordWrap) {
        m_szLayoutText = *m_szText;
        // Only the right edge moves, so the label keeps its left corner and grows or shrinks to
        // the right.
        m_Rect.right = m_Rect.left + Measure(m_nFont, m_szLayoutText.c_str()).cx;
    } else {
        m_szLayoutText = WrapText(*m_szText, GetWidth());
    }
    // Measured after wrapping, so the inserted line feeds count towards the height.
    m_nTextHeight = Measure(m_nFont, m_szLayoutText.c_str()).cy;
    m_Rect.bottom = m_Rect.top + m_nTextHeight;
}

// Rebuilds the text word by word, keeping in lineWidth the width of the line being filled.
// Separators are skipped when read and spaces written back where a word joins its line, so a tab
// or carriage return is not copied. A word is never split, even when it is wider than the label.
std::u16string UILabel::WrapText(const std::u16string& text, int width) const {
    std::u16string out;
    out.reserve(text.size() + 30);
    const int spaceWidth = Measure(m_nFont, u" ").cx;
    int lineWidth = 0;
    // Where the separator that ended the previous word stands (none before the first).
    std::size_t previousEnd = std::u16string::npos;
    std::size_t pos = 0;
    while (true) {
        while (pos < text.size() && IsWordSeparator(text[pos])) ++pos;
        if (pos >= text.size()) break;
        std::size_t end = pos;
        while (end < text.size() && !IsWordSeparator(text[end])) ++end;
        const std::u16string word = text.substr(pos, end - pos);
        const int wordWidth = Measure(m_nFont, word.c_str()).cx;
        const std::size_t lastFeed = word.rfind(u'\n');

        // The word is added before the test. At width 100 with a 5-pixel space, words of 40, 50
        // and 10 go: 40; 90 fits and becomes 95 with its space; 105 does not fit, so a line feed
        // goes in and the line restarts at 10.
        lineWidth += wordWidth;
        // The word brings its own line break, so this comes before the width test, which would
        // otherwise add a second one.
        if (word.front() == u'\n') {
            lineWidth = wordWidth;
        } else if (lineWidth >= width) {
            out.push_back(u'\n');
            lineWidth = wordWidth;
        } else if (lastFeed != std::u16string::npos) {
            lineWidth = Measure(m_nFont, word.c_str() + lastFeed + 1).cx;
        } else if (lineWidth - wordWidth > 0) {
            // One space, and one more for each space directly before the word
            // that is not the separator which ended the previous word.
            std::size_t extra = 0;
            // Walks back from the word to the previous separator. For "a  b" the word starts at 3
            // and previousEnd is 1: index 2 counts, index 1 stops the walk, so extra is 1 and both
            // spaces are kept.
            for (std::size_t i = pos; i > 0; --i) {
                const std::size_t at = i - 1;
                if (previousEnd != std::u16string::npos && at <= previousEnd) break;
                if (text[at] != u' ') break;
                ++extra;
            }
            out.append(1 + extra, u' ');
            lineWidth += spaceWidth;
        }
        out += word;
        // This is the index of the separator after the word, or the text's size after the last
        // word.
        previousEnd = end;
        pos = end;
    }
    // The loop skips separators at the end of the text, so trailing spaces are counted and put
    // back here. A text of three spaces has no words and comes out as three spaces.
    std::size_t trailing = 0;
    while (trailing < text.size() && text[text.size() - 1 - trailing] == u' ') ++trailing;
    out.append(trailing, u' ');
    return out;
}

void UILabel::SetHoverColor(bool on, std::uint32_t color) {
    m_bHoverHighlight = on;
    m_nHoverColor = color;
}

// Wrapping uses the width the label has now, which after an unwrapped layout is the width of the
// text itself.
void UILabel::SetWordWrap(bool wrap) {
    m_bWordWrap = wrap;
    Layout();
}
