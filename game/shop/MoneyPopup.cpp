// The rising, fading amount of a payment.
#include "game/shop/MoneyPopup.h"

#include <algorithm>

#include "engine/core/CSingleton.h"
#include "engine/core/StringTable.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/GraphicsUtil.h"
#include "platform/system/Format.h"

namespace {

/// Draws text centred on x at y in font 0, white at the given alpha.
void DrawCentred(const std::u16string& text, float x, float y, std::int32_t alpha) {
    CRenderer* renderer = CSingleton::GetRenderer();
    TextSize size;
    renderer->GetFont(0)->MeasureText(&size, text.c_str(), 1.0f);
    // The half width is a whole number, 25 for a text 51 wide, which adds no half pixel to x.
    const platform::GfxVector2 position{x - static_cast<float>(size.cx / 2), y};
    const std::uint32_t colour = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFFu;
    renderer->DrawText(0, text.c_str(), position, colour, 1.0f);
}

}  // namespace

MoneyPopup::MoneyPopup() : m_Timer(2000) {}

MoneyPopup::~MoneyPopup() = default;

void MoneyPopup::Update() {
    GameObject::Update();
    m_fY -= ScaleByFrameTime(1.5f);
    if (m_bFading) {
        // At least 1, so the fade finishes even when frames are very short. At a step of 10, alpha
        // 255 is gone after 26 updates.
        m_nTextAlpha -= std::clamp(static_cast<int>(ScaleByFrameTime(10.0f)), 1, 30);
        if (m_nTextAlpha <= 0) {
            m_nTextAlpha = 0;
            // Only marks the pop-up; the shop deletes it after the update, so nothing here may
            // free it.
            m_bDead = true;
        }
    } else if (m_Timer.Tick()) {
        // Fading starts with the next update, and the timer is not ticked again after this.
        m_bFading = true;
    }
}

void MoneyPopup::DrawOverlay() {
    DrawCentred(platform::Format(GetStringTable()->GetString(kAmountText), m_nAmount), m_fX, m_fY, m_nTextAlpha);
    // A tip of zero or less draws no second line.
    if (m_nTip > 0) {
        DrawCentred(platform::Format(GetStringTable()->GetString(kTipText), m_nTip), m_fX, m_fY + 25.0f, m_nTextAlpha);
    }
}
