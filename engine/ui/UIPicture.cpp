// UIPicture: a static image control.
#include "engine/ui/UIPicture.h"

#include <algorithm>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/ImgInfo.h"

UIPicture::UIPicture(std::u16string_view name) : UIControl(name) { m_bStatic = true; }

void UIPicture::SetImage(int index) {
    m_nImage = index;
    if (index < 0) return;
    CRenderer* renderer = CSingleton::GetRenderer();
    const ImgInfo* lpImgInfo = index < renderer->GetImageCount() ? renderer->GetImage(index) : nullptr;
    BV_ASSERT(lpImgInfo != nullptr, "lpImgInfo != NULL");
    SetSize(lpImgInfo->nWidth, lpImgInfo->nHeight);
    m_SrcRect = platform::Rect{0, 0, lpImgInfo->nWidth, lpImgInfo->nHeight};
}

void UIPicture::Render(int x, int y, int fade) {
    if (m_nImage < 0) return;
    const int alpha = std::clamp(255 - m_nTransparency - fade, 0, 255);
    const platform::Rect destination{m_Rect.left + x, m_Rect.top + y, m_Rect.right + x, m_Rect.bottom + y};
    CSingleton::GetRenderer()->DrawImageRect(m_nImage, &destination, m_SrcRect.left, m_SrcRect.top, m_SrcRect.right,
                                             m_SrcRect.bottom, alpha, 0);
}
