// The cash desk and its standing spot.
#include "game/shop/CashDesk.h"

#include "game/shop/BrevanaShop.h"
#include "game/shop/Player.h"
#include "game/shop/TemplateReader.h"

// Arrival snaps the player onto the standing spot and sets the manned flag; later updates clear it
// once the player's position no longer matches. An unmanned desk skips that search.
CashDesk::CashDesk() = default;

void CashDesk::Load(TemplateReader& reader) {
    InteractiveObject::Load(reader);
    m_fStandOffsetX = reader.NextFloat();
    m_fStandOffsetY = reader.NextFloat();
}

void CashDesk::Update() {
    InteractiveObject::Update();
    if (!m_bManned) return;
    const GameObject* player =
        Singleton<BrevanaShop>::Exists() ? Singleton<BrevanaShop>::Instance()->FindByType(kTypePlayer) : nullptr;
    const platform::GfxVector2 spot = GetStandingSpot();
    // Arrival copied this same spot, so the match holds until player or desk moves. With no shop
    // or no listed player, the desk is unmanned too.
    if (!player || !NearlyEqual(player->m_fX, spot.x) || !NearlyEqual(player->m_fY, spot.y)) m_bManned = false;
}

void CashDesk::OnPlayerArrive(Player* player) {
    const platform::GfxVector2 spot = GetStandingSpot();
    player->m_fX = spot.x;
    player->m_fY = spot.y;
    m_bManned = true;
}

platform::GfxVector2 CashDesk::GetStandingSpot() const { return {m_fX + m_fStandOffsetX, m_fY + m_fStandOffsetY}; }
