// UIPicture: a static image control.
#include "engine/ui/UIPicture.h"

#include "engine/core/Exception.h"
#include "engine/graphics/ImgInfo.h"

// UIPage::ControlAt skips static controls, so a picture gets no hover or clicks and leaves
// controls it overlaps reachable.
UIPicture::UIPicture(std::u16string_view name) : UIControl(name) { m_bStatic = true; }

void UIPicture::SetImage(int index) {
    m_nImage = index;
    // A negative index keeps the old size and source rectangle; Render then draws nothing.
    if (index < 0) return;
    const ImgInfo* lpImgInfo = FindImage(index);
    BV_ASSERT(lpImgInfo != nullptr, "lpImgInfo != NULL");
    SetSize(lpImgInfo->nWidth, lpImgInfo->nHeight);
    m_SrcRect = platform::Rect{0, 0, lpImgInfo->nWidth, lpImgInfo->nHeight};
}

void UIPicture::Render(int x, int y, int fade) {
    if (m_nImage < 0) return;
    DrawImagePart(m_SrcRect, x, y, fade);
}
