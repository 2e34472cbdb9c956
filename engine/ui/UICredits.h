// UICredits: a full-screen roll of centred text lines that moves up one step
// per update and starts again from below the screen once it has left the top.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/ui/UIControl.h"
#include "engine/ui/UICreditLine.h"

class UICredits : public UIControl {
public:
    /// The number of line slots.
    static constexpr int kLineCount = 255;
    /// How far below the bottom edge the roll starts.
    static constexpr int kStartBelow = 25;

    /// A roll named name over the whole virtual screen (0, 0)-(1024, 768),
    /// starting 25 pixels below it; lines 20 pixels apart, speed 1, heading font 0.
    explicit UICredits(std::u16string_view name);
    /// Frees every line.
    ~UICredits() override;

    /// Draws the lines from slot 0 up to the first empty slot, clipped to the
    /// roll's rectangle; when the last line has left the top, the roll starts
    /// again below the bottom edge.
    void Render(int x, int y, int fade) override;
    /// Moves the roll up by the speed.
    void Update() override;
    /// The click event with the mouse button in the record (the release then
    /// fires the base's all-zero click as well).
    void OnMouseDown(int button, int x, int y) override;

    /// Sets line slot index (0 to 254; other indices are refused) from marked-up
    /// text: a first character '#' makes a heading (the heading font), '*' a
    /// normal line (the control's font), '|' a blank line, any other font 0.
    /// The first character is dropped and the rest centred across the roll.
    /// An empty text is a blank line.
    void SetLine(std::u16string_view text, int index);
    /// The line of a slot, or null.
    const UICreditLine* GetLine(int index) const;

    // ---- fields, in the system's order ----

    std::array<std::unique_ptr<UICreditLine>, kLineCount> m_Lines;  ///< owned; null = never set
    std::int32_t m_nScrollPos;         ///< the y of the first line
    std::int32_t m_nLineSpacing = 20;
    std::int32_t m_nSpeed = 1;         ///< pixels per update
    std::int32_t m_nHeadingFont = 0;
};
