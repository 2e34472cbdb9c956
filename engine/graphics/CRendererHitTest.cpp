// The renderer's hit-test masks: each image's mask is built on first demand
// and kept in the image's record.
#include <memory>
#include <new>

#include "engine/core/Exception.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/HitTestBuffer.h"
#include "engine/graphics/ImgInfo.h"

HitTestBuffer* CRenderer::GetHitTestBuffer(int img) {
    ImgInfo* lpImgInfo = GetImage(img);
    if (!lpImgInfo->lpHitTestBuffer) {
        // Built aside and kept only once complete, so a failed build leaves no half-made mask behind.
        std::unique_ptr<HitTestBuffer> mask(new (std::nothrow) HitTestBuffer);
        BV_ASSERT(mask != nullptr, "lpImgInfo->lpHitTestBuffer != NULL");
        mask->Create(lpImgInfo);
        lpImgInfo->lpHitTestBuffer = std::move(mask);
    }
    return lpImgInfo->lpHitTestBuffer.get();
}
