// The skin's passive picture.
#include "launcher/SkinPicture.h"

#include "platform/canvas/Canvas.h"

// Being passive makes HitTest skip it, so it never becomes hot or clicked.
CSkinPicture::CSkinPicture() { m_bPassive = true; }

void CSkinPicture::Draw(platform::Canvas& canvas) const { canvas.CopyImage(m_Image, m_Rect.left, m_Rect.top); }
