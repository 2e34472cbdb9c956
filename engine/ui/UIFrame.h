// UIFrame: a static panel drawn at any size from one image by the nine-slice
// rule (unscaled corners, stretched edges and centre), optionally covering
// its whole page.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/ui/UIPicture.h"

class UIFrame : public UIPicture {
public:
    /// A static frame named name: corners of 10 by 10, not filling the page.
    explicit UIFrame(std::u16string_view name);

    /// The nine pieces of the image drawn over the rectangle moved by (x, y),
    /// or over the page's rectangle when m_bFillPage is set and the frame is
    /// on a page; alpha 255 - transparency - fade held within 0 to 255.
    /// Nothing is drawn without an image.
    void Render(int x, int y, int fade) override;

    std::int32_t m_nCornerWidth = 10;
    std::int32_t m_nCornerHeight = 10;
    bool m_bFillPage = false;  ///< cover the page's rectangle instead of the control's
};
