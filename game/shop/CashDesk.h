// The cash desk: manned while the player stands on its standing spot.
#pragma once

#include "game/shop/InteractiveObject.h"

/// Type 15. Customers pay only while it is manned.
class CashDesk : public InteractiveObject {
public:
    CashDesk();

    /// The interactive fields, then the standing offset x and y.
    void Load(TemplateReader& reader) override;
    /// The interactive update; the desk is unmanned once the player leaves the standing spot.
    void Update() override;
    /// Puts the player on the standing spot and mans the desk.
    void OnPlayerArrive(Player* player) override;

    /// The standing spot: the desk's position plus this offset.
    platform::GfxVector2 GetStandingSpot() const;

    float m_fStandOffsetX = 0.0f;
    float m_fStandOffsetY = 0.0f;
    bool m_bManned = false;
};
