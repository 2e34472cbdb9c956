// UIHScrollBar: the horizontal scroll bar. It works like the vertical bar
// along x: the arrows lie at its left and right ends, the thumb's two frames
// lie one above the other and a drag follows the mouse's x.
#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/UIScrollBar.h"

class UIHScrollBar : public UIScrollBar {
public:
    explicit UIHScrollBar(std::u16string_view name);
    ~UIHScrollBar() override;

    /// True: the bar works along x.
    bool IsHorizontal() const override { return true; }

protected:
    /// A horizontal arrow pair.
    std::unique_ptr<UIScrollButton> MakeArrows() const override;
};
