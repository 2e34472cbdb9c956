// UILabel: a text that lays itself out on one line, or wrapped to the label's
// width, and can light up in a hover colour while the mouse is over it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/UIControl.h"

class UILabel : public UIControl {
public:
    /// A label named name: no text, no highlight, no wrapping, hover colour white.
    explicit UILabel(std::u16string_view name);

    /// Keeps a copy of text (throws "text != NULL" for null), then Layout.
    /// Passing the label's own text is safe.
    void SetText(const char16_t* text) override;
    /// As the base, then Layout.
    void SetSize(int width, int height) override;
    /// The background image (when set) unscaled at the label's corner, then
    /// the laid-out text, in the hover colour while hovered, else the text
    /// colour, with alpha 255 - transparency - fade held within 0 to 255.
    void Render(int x, int y, int fade) override;
    /// font := index, then Layout.
    void SetFont(int font) override;
    /// When enabled: the click event with an all-zero record.
    void OnMouseUp(int button, int x, int y) override;
    /// When enabled: hovered while the highlight is on; the hover sound
    /// either way.
    void OnMouseEnter() override;
    /// Not hovered any more (when the highlight is on), also while disabled;
    /// no sound.
    void OnMouseLeave() override;
    /// Lays the text out: unwrapped, the label becomes as wide as the text;
    /// wrapped, line feeds break the text within the label's width. Either
    /// way the label becomes as tall as the laid-out text. Nothing without a text.
    virtual void Layout();

    /// Turns the hover highlight on or off and sets its colour.
    void SetHoverColor(bool on, std::uint32_t color);
    /// Sets the wrap flag, then Layout.
    void SetWordWrap(bool wrap);
    /// The text as drawn, with the line feeds the layout inserted.
    const std::u16string& GetLayoutText() const { return m_szLayoutText; }

    bool m_bHovered = false;
    bool m_bHoverHighlight = false;
    bool m_bWordWrap = false;
    std::uint32_t m_nHoverColor = 0xFFFFFFFFu;
    std::u16string m_szLayoutText;   ///< empty until the first layout
    std::int32_t m_nTextHeight = 0;  ///< measured height of the laid-out text

private:
    /// The word-wrapped layout of text within width.
    std::u16string WrapText(const std::u16string& text, int width) const;
};
