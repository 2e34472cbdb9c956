// UIPicture: a static image drawn from a source rectangle of a registered
// image into the control's rectangle.
#pragma once

#include <string_view>

#include "engine/ui/UIControl.h"
#include "platform/system/Geometry.h"

class UIPicture : public UIControl {
public:
    /// A static picture named name, with no image.
    explicit UIPicture(std::u16string_view name);

    /// image index := index; for index >= 0 (a registered image, "lpImgInfo
    /// != NULL") the control takes the image's size and the source becomes
    /// the whole image.
    void SetImage(int index) override;
    /// The source rectangle drawn into the rectangle moved by (x, y), alpha
    /// 255 - transparency - fade held within 0 to 255; nothing without an image.
    void Render(int x, int y, int fade) override;

    platform::Rect m_SrcRect;  ///< the drawn part of the image, in image pixels
};
