// UIEditBox: a one-line text input with a blinking caret. Typed characters
// are appended when the language's glyph list supports them; backspace
// removes the last one.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Timer.h"
#include "engine/ui/UIControl.h"

class UIEditBox : public UIControl {
public:
    /// The caret's blink interval in milliseconds.
    static constexpr std::uint32_t kBlinkInterval = 600;
    /// The length limit after construction.
    static constexpr int kDefaultMaxLength = 250;
    /// Characters of the caret text.
    static constexpr int kCaretLength = 2;

    /// An empty, unfocused box named name: the caret text is string 1 of the
    /// string table cut to two characters, margins 3 and 3, at most 250 characters.
    explicit UIEditBox(std::u16string_view name);

    /// Keeps at most the maximum length of characters of text (throws "text
    /// != NULL" for null). Passing the box's own text is safe.
    void SetText(const char16_t* text) override;
    /// The background image stretched over the rectangle, then the text
    /// clipped inside the margins, scrolled left while focused so that its
    /// end and the caret stay visible, and the caret while focused and shown.
    void Render(int x, int y, int fade) override;
    /// Shows or hides the caret each time the blink interval has passed.
    void Update() override;
    /// When enabled: backspace (8) removes the last character, a supported
    /// character is appended while the text is shorter than the maximum;
    /// each fires the value-changed event with the character and plays the
    /// typing sound. Anything else is ignored.
    void OnChar(char16_t character) override;
    /// Not focused; the lost-focus event; the unfocus sound.
    void OnLoseFocus() override;
    /// Focused; the got-focus event; the focus sound.
    void OnGetFocus() override;

    /// Sets the length limit (negative counts as 0), cutting the text to it.
    void SetMaxLength(int length);
    /// The length limit.
    int GetMaxLength() const { return m_nMaxLength; }
    /// The caret text (two characters at most).
    const char16_t* GetCaretText() const { return m_szCaret; }
    /// Whether the box holds the focus.
    bool IsFocused() const { return m_bFocused; }
    /// Whether the caret is in its shown phase.
    bool IsCaretVisible() const { return m_bCaretVisible; }

    char16_t m_szCaret[kCaretLength + 1] = {};
    std::int32_t m_nMarginX = 3;
    std::int32_t m_nMarginY = 3;
    CTimer m_BlinkTimer;
    std::int32_t m_nMaxLength = kDefaultMaxLength;
    bool m_bFocused = false;
    bool m_bCaretVisible = false;
};
