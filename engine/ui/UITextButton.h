// UITextButton: a button with a centred caption of one or more lines whose
// colour changes while the mouse is over it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UIButton.h"

class UITextButton : public UIButton {
public:
    /// A text button named name: no caption, widest width and total height 0.
    explicit UITextButton(std::u16string_view name);

    /// Splits text into lines at line feeds and carriage returns (runs of
    /// them make one break, so empty lines vanish) and measures each with the
    /// current font. An empty (or null) text only removes the old lines. The
    /// caption is not kept as the control's text: GetText stays null. Passing
    /// one of the button's own lines is safe.
    void SetText(const char16_t* text) override;
    /// The button's frame, then the caption centred in the rectangle, in the
    /// current text colour with its alpha replaced by 255 - transparency - fade.
    void Render(int x, int y, int fade) override;
    /// The button's reaction, then text colour := hover colour (also while disabled).
    void OnMouseEnter() override;
    /// The button's reaction, then text colour := normal colour (also while disabled).
    void OnMouseLeave() override;
    /// Stores the normal and the hover colour; text colour := normal.
    virtual void SetTextColors(std::uint32_t normal, std::uint32_t hover);

    /// The caption lines, in order.
    const std::vector<std::u16string>& GetLines() const { return m_Lines; }

    std::uint32_t m_nHoverColor = 0;   ///< text colour while the mouse is over the button
    std::uint32_t m_nNormalColor = 0;  ///< text colour otherwise
    std::int32_t m_nMaxWidth = 0;      ///< the widest line's measured width
    std::int32_t m_nTotalHeight = 0;   ///< the lines' measured heights added up
    std::vector<std::u16string> m_Lines;
};
