// An image button of the launcher's skin: a normal, a hover and a pressed
// picture, drawn by the button's state; its rectangle is the normal picture's.
#pragma once

#include <string_view>

#include "launcher/SkinWidget.h"
#include "platform/canvas/CanvasImage.h"

class CSkinButton : public CSkinWidget {
public:
    CSkinButton() = default;

    /// Loads the three pictures (a picture that cannot be loaded stays empty
    /// and draws nothing); right := left + the normal picture's width, bottom
    /// := top + its height.
    void LoadImages(std::u16string_view normal, std::u16string_view hover, std::u16string_view pressed);
    /// The picture of the state (hover, pressed, anything else normal), copied
    /// opaquely at the rectangle's top-left corner.
    void Draw(platform::Canvas& canvas) const override;

    platform::CanvasImage m_Normal;
    platform::CanvasImage m_Hover;
    platform::CanvasImage m_Pressed;
};
