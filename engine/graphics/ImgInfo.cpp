// The image registry's records and their release of textures, masks and frames.
#include "engine/graphics/ImgInfo.h"

#include "engine/graphics/GraphicsUtil.h"
#include "engine/graphics/HitTestBuffer.h"

// Starts image and frame records out empty and, when an image record dies, gives up the texture
// references it holds as raw pointers, which no member would release by itself.
ImgInfo::ImgInfo()
    : lpTexture(nullptr),
      nWidth(0),
      nHeight(0),
      szFileName{},
      nTexWidth(0),
      nTexHeight(0),
      bMirrorX(0),
      bMirrorY(0),
      bFlag(0),
      bSplit(0),
      bPalette(0),
      nFrameWidth(0),
      nFrameHeight(0),
      Format(platform::FMT_UNKNOWN) {}

ImgInfo::~ImgInfo() {
    SafeRelease(&lpTexture);
    lpHitTestBuffer.reset();
    while (!m_SplitTextures.empty()) {
        // Popping alone would drop the pointer and leak its reference.
        SafeRelease(&m_SplitTextures.back());
        m_SplitTextures.pop_back();
    }
    while (!m_SplitInfo.empty()) m_SplitInfo.pop_back();
}

SplitInfo::SplitInfo() : nTexture(0) {}

SplitInfo::~SplitInfo() = default;
