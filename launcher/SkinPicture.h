// A passive picture of the launcher's skin: one image, never hit by the mouse.
#pragma once

#include "launcher/SkinWidget.h"
#include "platform/canvas/CanvasImage.h"

class CSkinPicture : public CSkinWidget {
public:
    CSkinPicture();

    /// The image copied opaquely at the rectangle's top-left corner.
    void Draw(platform::Canvas& canvas) const override;

    platform::CanvasImage m_Image;
};
