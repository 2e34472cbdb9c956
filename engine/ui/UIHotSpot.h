// UIHotSpot: an invisible clickable rectangle that reports its clicks with
// the mouse button and every character typed while it holds the focus. It
// plays no sound at all.
#pragma once

#include <string_view>

#include "engine/ui/UIControl.h"

class UIHotSpot : public UIControl {
public:
    explicit UIHotSpot(std::u16string_view name);

    /// Nothing: the hot spot is invisible.
    void Render(int x, int y, int fade) override;
    /// Nothing (no sound).
    void OnMouseDown(int button, int x, int y) override;
    /// The click event with the mouse button in the record, enabled or not.
    void OnMouseUp(int button, int x, int y) override;
    /// The character event with the character in the record; no sound.
    void OnChar(char16_t character) override;
    /// Nothing (no sound).
    void OnLoseFocus() override;
    /// Nothing (no sound).
    void OnGetFocus() override;
};
