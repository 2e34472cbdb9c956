// UIClock: the HUD's clock, a control whose image is the hand, drawn turning
// over its dial as the day goes by.
#pragma once

#include <cstdint>

#include "engine/ui/UIControl.h"

class UIClock : public UIControl {
public:
    /// Range 1000, target and shown 0, speed 2, no dial.
    explicit UIClock(const char16_t* name);
    ~UIClock() override;

    /// The dial stretched over the rectangle, the hand turned over its
    /// centre; always opaque.
    void Render(int offsetX, int offsetY, int transparency) override;
    /// Eases the shown value toward the target.
    void Update() override;

    /// The angle of the hand in radians for the shown value.
    float GetAngle() const;

    std::int32_t m_nRange = 1000;
    std::int32_t m_nTarget = 0;
    std::int32_t m_nShown = 0;
    std::int32_t m_nSpeed = 2;
    std::int32_t m_nDial = -1;
};
