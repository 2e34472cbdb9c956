// UIEditBox: the character filter, the caret blink and the scrolled,
// clipped drawing of the text.
#include "engine/ui/UIEditBox.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/core/StringTable.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CharSet.h"

namespace {

// Edits a single line of text at its end and draws it with a blinking caret; there is no caret
// position inside the text. OnChar filters and applies a typed character, then reports it by event
// and sound. The focus handlers set m_bFocused and Update flips m_bCaretVisible, and Render shows
// the caret when both are true. m_nMaxLength bounds the text in OnChar, SetText and SetMaxLength
// alike.
constexpr char16_t kBackspace = 8;

// The measured width of text in font at scale 1.
int MeasureWidth(int font, const char16_t* text) {
    return CSingleton::GetRenderer()->GetFont(font)->MeasureText(nullptr, text, 1.0f).cx;
}

}  // namespace

UIEditBox::UIEditBox(std::u16string_view name) : UIControl(name), m_BlinkTimer(kBlinkInterval) {
    const std::u16string_view caret = GetStringTable()->GetString(1);
    const std::size_t count = std::min<std::size_t>(caret.size(), kCaretLength);
    // The array is zeroed and one longer than kCaretLength, so the caret text stays terminated
    // even when both characters are copied.
    std::copy_n(caret.data(), count, m_szCaret);
    // The text must exist from here on, even if empty: Render, OnChar, SetText and SetMaxLength
    // dereference it without a check.
    m_szText.emplace();
    m_szText->reserve(static_cast<std::size_t>(m_nMaxLength) + 1);
    BV_ASSERT(m_szText.has_value(), "m_szText != NULL");
}

// Text beyond the limit is cut off at the end. Unlike typing, this fires no value-changed event
// and plays no sound.
void UIEditBox::SetText(const char16_t* text) {
    BV_ASSERT(text != nullptr, "text != NULL");
    const std::u16string_view source(text);
    // Copied before the buffer changes, so the box's own text may be passed in.
    std::u16string copy(source.substr(0, static_cast<std::size_t>(m_nMaxLength)));
    *m_szText = std::move(copy);
}

void UIEditBox::Render(int x, int y, int fade) {
    UIControl::Render(x, y, fade);
    CRenderer* renderer = CSingleton::GetRenderer();
    const std::u16string& text = *m_szText;
    float textX = static_cast<float>(m_Rect.left + x + m_nMarginX);
    const float textY = static_cast<float>(m_Rect.top + y + m_nMarginY);
    const int textWidth = MeasureWidth(m_nFont, text.c_str());
    if (m_bFocused) {
        // Width left over once text, caret and both margins are placed. With a box 100 wide,
        // margins 3, text 110 and caret 5, excess is 110 + 6 + 5 - 100 = 21; the text then ends at
        // 92 and the caret at 97, exactly the clip's right edge. Without focus the text starts at
        // the left margin and shows its beginning.
        const int excess = textWidth + 2 * m_nMarginX + MeasureWidth(m_nFont, m_szCaret) - GetWidth();
        if (excess > 0) textX -= static_cast<float>(excess);
    }
    const platform::Rect clip{m_Rect.left + x + m_nMarginX, m_Rect.top + y + m_nMarginY,
                              m_Rect.right + x - m_nMarginX, m_Rect.bottom + y - m_nMarginY};
    // Set after the base has drawn, so the background still covers the margins while scrolled text
    // is cut at them.
    renderer->SetClipRect(&clip);
    if (!text.empty()) renderer->DrawText(m_nFont, text.c_str(), platform::GfxVector2{textX, textY}, m_nTextColor, 1.0f);
    if (m_bCaretVisible && m_bFocused)
        renderer->DrawText(m_nFont, m_szCaret,
                           platform::GfxVector2{textX + static_cast<float>(textWidth), textY}, m_nTextColor, 1.0f);
    renderer->SetClipRect(nullptr);
}

// The phase keeps flipping without focus too, so a newly focused box may start with the caret
// hidden.
void UIEditBox::Update() {
    if (m_BlinkTimer.Tick()) m_bCaretVisible = !m_bCaretVisible;
}

void UIEditBox::OnChar(char16_t character) {
    if (!m_bEnabled) return;
    std::u16string& text = *m_szText;
    // Tested before the length limit, so backspace works in a full box. On an empty text it
    // removes nothing but still fires the event and plays the sound.
    if (character == kBackspace) {
        if (!text.empty()) text.pop_back();
    } else if (static_cast<int>(text.size()) < m_nMaxLength && CharSet::Instance()->IsSupported(character)) {
        text.push_back(character);
    } else {
        return;
    }
    UIEventArgs args;
    args.character = character;
    FireEvent(EVENT_VALUE_CHANGED, &args);
    PlaySound(kSoundTyping);
}

void UIEditBox::OnLoseFocus() {
    // Changed before the event fires, so a handler that asks IsFocused gets the new state.
    m_bFocused = false;
    UIEventArgs args;
    FireEvent(EVENT_LOST_FOCUS, &args);
    PlaySound(kSoundUnfocus);
}

void UIEditBox::OnGetFocus() {
    m_bFocused = true;
    UIEventArgs args;
    FireEvent(EVENT_GOT_FOCUS, &args);
    PlaySound(kSoundFocus);
}

void UIEditBox::SetMaxLength(int length) {
    // The new limit must be stored first, as the cut and the reserve below use it. Lowering it to
    // 10 keeps the first 10 characters and fires no event.
    m_nMaxLength = std::max(length, 0);
    std::u16string buffer(m_szText->substr(0, static_cast<std::size_t>(m_nMaxLength)));
    buffer.reserve(static_cast<std::size_t>(m_nMaxLength) + 1);
    *m_szText = std::move(buffer);
    BV_ASSERT(m_szText.has_value(), "m_szText != NULL");
}
