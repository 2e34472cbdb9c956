// The rising amount shown where a customer pays.
#pragma once

#include <cstdint>

#include "engine/core/Timer.h"
#include "game/shop/Obstacle.h"

/// Type 2, "Template\money.obj": rises, shows its amount (and a tip) for
/// 2000 ms, then fades and dies.
class MoneyPopup : public Obstacle {
public:
    /// The template of every money pop-up.
    static constexpr const char16_t* kTemplate = u"Template\\money.obj";
    /// String-table ids of the amount's and the tip's texts.
    static constexpr std::int32_t kAmountText = 124;
    static constexpr std::int32_t kTipText = 135;

    /// Amount 0, tip 0, text alpha 255, not fading, a 2000 ms game timer.
    MoneyPopup();
    ~MoneyPopup() override;

    /// Rises 1.5 pixels per frame; after 2000 ms the text fades, then dead.
    void Update() override;
    /// The amount's text centred on x at y, and the tip's 25 pixels below.
    void DrawOverlay() override;

    std::int32_t m_nAmount = 0;
    std::int32_t m_nTip = 0;
    std::int32_t m_nTextAlpha = 255;
    bool m_bFading = false;
    CGameTimer m_Timer;
};
