// UIHotSpot: the click and character events of the invisible hot spot.
#include "engine/ui/UIHotSpot.h"

UIHotSpot::UIHotSpot(std::u16string_view name) : UIControl(name) {}

void UIHotSpot::Render(int /*x*/, int /*y*/, int /*fade*/) {}

void UIHotSpot::OnMouseDown(int /*button*/, int /*x*/, int /*y*/) {}

void UIHotSpot::OnMouseUp(int button, int /*x*/, int /*y*/) {
    UIEventArgs args;
    args.mouseButton = button;
    FireEvent(EVENT_CLICK, &args);
}

void UIHotSpot::OnChar(char16_t character) {
    UIEventArgs args;
    args.character = character;
    FireEvent(EVENT_CHAR, &args);
}

void UIHotSpot::OnLoseFocus() {}

void UIHotSpot::OnGetFocus() {}
