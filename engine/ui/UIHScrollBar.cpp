// UIHScrollBar: the horizontal bar makes a horizontal arrow pair; everything
// else is the vertical bar's code working along x.
#include "engine/ui/UIHScrollBar.h"

#include "engine/ui/UIHScrollButton.h"

UIHScrollBar::UIHScrollBar(std::u16string_view name) : UIScrollBar(name) {}

UIHScrollBar::~UIHScrollBar() = default;

std::unique_ptr<UIScrollButton> UIHScrollBar::MakeArrows() const {
    return std::make_unique<UIHScrollButton>(u"scroll_button");
}
