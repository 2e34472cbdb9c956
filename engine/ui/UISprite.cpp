// UISprite: loading, drawing and the click of the sprite control.
#include "engine/ui/UISprite.h"

#include "engine/core/Exception.h"
#include "engine/graphics/CSprite.h"

UISprite::UISprite(std::u16string_view name) : UIControl(name) { m_nTextColor = 0xFFFFFFFFu; }

UISprite::~UISprite() = default;

void UISprite::Render(int x, int y, int fade) {
    if (!m_lpSprite) return;
    const int alpha = FadedAlpha(fade);
    // The alpha replaces the top byte of the text colour and leaves the tint: 0xFFFFFFFF at alpha
    // 128 becomes 0x80FFFFFF.
    const std::uint32_t color = (m_nTextColor & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24);
    m_lpSprite->Draw(m_Rect.left + x, m_Rect.top + y, color, alpha, 0);
}

void UISprite::OnMouseUp(int button, int /*x*/, int /*y*/) {
    if (!m_bEnabled || !m_bVisible) return;
    UIEventArgs args;
    args.mouseButton = button;
    FireEvent(EVENT_CLICK, &args);
}

void UISprite::OnMouseEnter() {}

void UISprite::OnMouseLeave() {}

void UISprite::LoadSprite(const char16_t* file) {
    // The old sprite is destroyed before the new one is made, so a pointer obtained earlier from
    // GetSprite is invalid from here on.
    m_lpSprite.reset();
    m_lpSprite = std::make_unique<CSprite>();
    BV_ASSERT(m_lpSprite != nullptr, "m_lpSprite != NULL");
    m_lpSprite->Load(file, true);
    // The frame size and scale are read from the sprite, so this must follow Load.
    FitToSprite();
}

void UISprite::FitToSprite() {
    if (!m_lpSprite) return;
    // A frame 33 wide at scale 1.5 gives 49.5 and so a width of 49.
    SetSize(static_cast<int>(static_cast<float>(m_lpSprite->m_nFrameWidth) * m_lpSprite->m_fScaleX),
            static_cast<int>(static_cast<float>(m_lpSprite->m_nFrameHeight) * m_lpSprite->m_fScaleY));
}
