// UIHScrollButton: the horizontal pair of scroll arrows, the first at the
// left and the second at the right. Unlike the vertical pair it steps on the
// press, and the release only fires the click events.
#pragma once

#include <string_view>

#include "engine/ui/UIScrollButton.h"

class UIHScrollButton : public UIScrollButton {
public:
    explicit UIHScrollButton(std::u16string_view name);

    /// The button's image set-up and the arrow sources; the pair is half the
    /// image height tall and two frames plus the spacing wide.
    void SetImage(int index) override;
    /// When enabled: the arrow under the point shows frame 2, steps the value
    /// by the click step at once and starts the repeat delay; the press sound
    /// in any case.
    void OnMouseDown(int button, int x, int y) override;
    /// When enabled: the repetition stops, a released arrow shows frame 1;
    /// the click events fire with value -1, 1 or 0, then an all-zero record.
    void OnMouseUp(int button, int x, int y) override;
    /// Sets the distance between the arrows (at least 0); the pair's width
    /// changes by the difference.
    void SetArrowSpacing(int spacing) override;
    /// The left arrow is one frame wide at the left, the right one follows
    /// after the spacing.
    platform::Rect GetArrowRect(int arrow) const override;
};
