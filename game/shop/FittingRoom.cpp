// The fitting room's free and occupied states.
#include "game/shop/FittingRoom.h"

#include "engine/core/Exception.h"
#include "game/shop/TemplateReader.h"

// Runs a room that is either free or occupied: SetState stores the state and arms the timer with
// the duration Load read for it, and Update puts an occupied room back to free when the timer
// ticks.
FittingRoom::FittingRoom() {
    m_bPickable = false;
    m_bNoLayout = false;
}

void FittingRoom::Load(TemplateReader& reader) {
    InteractiveObject::Load(reader);
    const std::int32_t freeMs = reader.NextInt();
    const std::int32_t occupiedMs = reader.NextInt();
    // Refused here because SetState casts the duration to unsigned, where -1 would become an
    // enormous interval.
    if (freeMs < 0 || occupiedMs < 0) reader.Fail(u"A fitting room's duration is negative");
    m_nDuration[kStateFree] = freeMs;
    m_nDuration[kStateOccupied] = occupiedMs;
}

void FittingRoom::Update() {
    InteractiveObject::Update();
    if (m_nState != kStateFree && m_Timer.Tick()) m_nState = kStateFree;
}

void FittingRoom::SetState(std::int32_t s) {
    BV_ASSERT(s == kStateFree || s == kStateOccupied, "s == 0 || s == 1");
    m_nState = s;
    m_Timer.SetInterval(static_cast<std::uint32_t>(m_nDuration[s]));
}
