// UIFrame: the nine-slice drawing of a panel image.
#include "engine/ui/UIFrame.h"

#include <cstdlib>

#include "engine/core/CSingleton.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/ImgInfo.h"
#include "engine/ui/UIPage.h"

// Draws one image as a panel of any size by cutting it into a three by three grid. Render picks
// the target rectangle, either the control's own or the page's, derives matching cut lines for
// target and image, and draws the nine pieces with one shared alpha. The corner size serves both
// target and image, which is why corners keep their scale while the other five pieces stretch.
UIFrame::UIFrame(std::u16string_view name) : UIPicture(name) {}

void UIFrame::Render(int x, int y, int fade) {
    if (m_nImage < 0) return;
    CRenderer* renderer = CSingleton::GetRenderer();
    const ImgInfo* info = renderer->GetImage(m_nImage);
    if (!info) return;
    const int alpha = FadedAlpha(fade);

    platform::Rect d = MovedRect(x, y);
    // The page's rectangle replaces the moved one entirely, so x and y have no effect in this
    // mode; without a parent the control's own rectangle stays in use.
    if (m_bFillPage && m_lpParent) {
        const platform::Rect& page = m_lpParent->m_Rect;
        d = platform::Rect{page.left, page.top, page.left + std::abs(page.right - page.left),
                           page.top + std::abs(page.bottom - page.top)};
    }
    const int cw = m_nCornerWidth;
    const int ch = m_nCornerHeight;
    // A target 200 wide with 10-pixel corners leaves 180 for the middle, giving cuts at left + 10,
    // + 190 and + 200. The middle stays non-negative while the target is at least two corners wide
    // and high.
    const int innerWidth = std::abs(d.right - d.left) - 2 * cw;
    const int innerHeight = std::abs(d.bottom - d.top) - 2 * ch;
    const int x1 = d.left + cw, x2 = x1 + innerWidth, x3 = x2 + cw;
    const int y1 = d.top + ch, y2 = y1 + innerHeight, y3 = y2 + ch;
    const int w = info->nWidth, h = info->nHeight;
    const int u1 = cw, u2 = w - cw, v1 = ch, v2 = h - ch;

    // A corner at its own size with its top-left at (left, top).
    const auto corner = [&](int left, int top, platform::Rect source) {
        renderer->DrawImageSource(m_nImage, platform::GfxVector2{static_cast<float>(left), static_cast<float>(top)},
                                  &source, alpha, 0);
    };
    // A piece stretched over a destination.
    const auto stretch = [&](platform::Rect destination, platform::Rect source) {
        renderer->DrawImageRect(m_nImage, &destination, source.left, source.top, source.right, source.bottom, alpha,
                                0);
    };

    // Neighbouring pieces share their cut lines and do not overlap, so a half-transparent panel
    // has no darker seams.
    corner(d.left, d.top, {0, 0, u1, v1});
    stretch({x1, d.top, x2, y1}, {u1, 0, u2, v1});
    corner(x2, d.top, {u2, 0, w, v1});
    corner(d.left, y2, {0, v2, u1, h});
    stretch({x1, y2, x2, y3}, {u1, v2, u2, h});
    corner(x2, y2, {u2, v2, w, h});
    stretch({d.left, y1, x1, y2}, {0, v1, u1, v2});
    stretch({x2, y1, x3, y2}, {u2, v1, w, v2});
    stretch({x1, y1, x2, y2}, {u1, v1, u2, v2});
}
