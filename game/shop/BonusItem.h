// A collectible a pleased customer drops: it flies to a free floor spot,
// waits to be clicked, then blinks away.
#pragma once

#include <cstdint>

#include "engine/core/Timer.h"
#include "game/shop/InteractiveObject.h"

class ParticleSystem;

/// Type 17, "Template\BonusItem%d.obj" by kind.
class BonusItem : public InteractiveObject {
public:
    /// States of the item's life.
    enum State : std::int32_t { kFlying = 0, kWaiting = 1, kFading = 2, kGone = 4 };
    /// The template name format, %d the kind.
    static constexpr const char16_t* kTemplateFormat = u"Template\\BonusItem%d.obj";

    /// Speed 0.035, a 5000 ms game timer, blink direction -1, no blinks, no
    /// particle system.
    BonusItem();
    /// Destroys its "bonus_particles" system.
    ~BonusItem() override;

    /// The interactive fields, then the "bonus_particles" system (kept).
    void Load(TemplateReader& reader) override;
    /// The flight, the wait and the blinking fade; a dead item leaves the
    /// player's queue.
    void Update() override;
    /// Collects the item: frees its spot, dies, sounds, fires a "firework"
    /// burst and counts it for the level and the profile.
    void OnPlayerArrive(Player* player) override;

    /// Starts the flight from from to to: not pickable, a Hermite curve that
    /// arrives moving straight down.
    void StartFlight(const platform::GfxVector2& from, const platform::GfxVector2& to);

    platform::GfxVector2 m_P1{0.0f, 0.0f};  ///< flight start
    platform::GfxVector2 m_T1{0.0f, 0.0f};  ///< start tangent
    platform::GfxVector2 m_P2{0.0f, 0.0f};  ///< flight end
    platform::GfxVector2 m_T2{0.0f, 0.0f};  ///< end tangent
    float m_fT = 0.0f;                      ///< flight parameter 0..1
    ParticleSystem* m_lpParticles = nullptr;  ///< "bonus_particles", owned through the particle manager
    std::int32_t m_nState = kFlying;
    CGameTimer m_Timer;
    std::int32_t m_nBlinkCount = 0;
    std::int32_t m_nBlinkDir = -1;
    std::int32_t m_nKind = 1;
};
