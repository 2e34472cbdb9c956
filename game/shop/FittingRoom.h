// A fitting room: free or occupied for a while, and held by one customer
// from its choice until it leaves for the desk.
#pragma once

#include <cstdint>

#include "engine/core/Timer.h"
#include "game/shop/InteractiveObject.h"

/// Type 14. Not pickable; stored in the profile's shop layout.
class FittingRoom : public InteractiveObject {
public:
    static constexpr std::int32_t kStateFree = 0;
    static constexpr std::int32_t kStateOccupied = 1;

    /// Not pickable, stored in the layout, free.
    FittingRoom();

    /// The interactive fields, then the durations of the free and the
    /// occupied state in milliseconds (negative ones are refused).
    void Load(TemplateReader& reader) override;
    /// The interactive update; an occupied room becomes free when its time is up.
    void Update() override;

    /// state := s (0 or 1) and the timer restarts with that state's duration.
    void SetState(std::int32_t s);

    bool m_bReserved = false;  ///< a customer holds the room
    std::int32_t m_nState = kStateFree;
    std::int32_t m_nDuration[2] = {0, 0};
    CGameTimer m_Timer;
};
