// Bonus items: the flight to a floor spot, the wait, the blinking fade and
// the collection.
#include "game/shop/BonusItem.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/GraphicsUtil.h"
#include "engine/particles/ParticleManager.h"
#include "engine/particles/ParticleSystem.h"
#include "game/level/PlayerProfiles.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/ObjectFactory.h"
#include "game/shop/ShopHost.h"
#include "game/shop/ShopSound.h"

namespace {

/// Blinks shown before a waiting item is gone.
constexpr int kBlinks = 6;

/// The cubic Hermite curve between p1 (tangent t1) and p2 (tangent t2) at s.
platform::GfxVector2 Hermite(const platform::GfxVector2& p1, const platform::GfxVector2& t1,
                             const platform::GfxVector2& p2, const platform::GfxVector2& t2, float s) {
    // The weights are 1, 0, 0, 0 at s = 0 and 0, 0, 1, 0 at s = 1, so the curve meets both points
    // exactly. Halfway they are 0.5, 0.125, 0.5 and -0.125: the midpoint, bent by an eighth of the
    // difference of the tangents.
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h1 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h2 = s3 - 2.0f * s2 + s;
    const float h3 = -2.0f * s3 + 3.0f * s2;
    const float h4 = s3 - s2;
    return platform::GfxVector2{h1 * p1.x + h2 * t1.x + h3 * p2.x + h4 * t2.x,
                                h1 * p1.y + h2 * t1.y + h3 * p2.y + h4 * t2.y};
}

/// Moves a system's emitter to (x, y) and emits its emit count at once.
void Burst(ParticleSystem* system, float x, float y) {
    // A missing system simply shows no particles.
    if (!system) return;
    system->GetParams().EmitterPos.x = x;
    system->GetParams().EmitterPos.y = y;
    system->Emit(system->GetParams().EmitCount);
}

}  // namespace

BonusItem::BonusItem() : m_Timer(5000) { m_fSpeed = 0.035f; }

BonusItem::~BonusItem() {
    // The manager may already be gone at shutdown, in which case there is nothing left to destroy.
    if (m_lpParticles && Singleton<ParticleManager>::Exists()) {
        Singleton<ParticleManager>::Instance()->DestroySystem(m_lpParticles);
    }
}

void BonusItem::Load(TemplateReader& reader) {
    InteractiveObject::Load(reader);
    m_lpParticles = Singleton<ParticleManager>::Instance()->CreateSystem(u"bonus_particles", false);
}

// The end tangent has no x part, hence the vertical landing. For an offset of (300, 400) the
// tangents are (600, -200) and (0, 500): the item first moves against the vertical direction of
// its goal, then turns and drops onto it.
void BonusItem::StartFlight(const platform::GfxVector2& from, const platform::GfxVector2& to) {
    m_fT = 0.0f;
    m_bPickable = false;
    m_fX = from.x;
    m_fY = from.y;
    m_P1 = from;
    m_P2 = to;
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    m_T1 = platform::GfxVector2{2.0f * dx, -0.5f * dy};
    m_T2 = platform::GfxVector2{0.0f, std::sqrt(dx * dx + dy * dy)};
    m_nState = kFlying;
}

void BonusItem::Update() {
    InteractiveObject::Update();
    switch (m_nState) {
        case kFlying: {
            m_fT += ScaleByFrameTime(m_fSpeed);
            // Held at 1 before the curve is evaluated, so the last step lands exactly on the spot.
            // At 0.035 an update that is the 29th. The timer is reset here so that the wait counts
            // from the landing, not from the item's creation.
            if (m_fT > 1.0f) {
                m_fT = 1.0f;
                m_nState = kWaiting;
                m_Timer.Reset();
            }
            const platform::GfxVector2 p = Hermite(m_P1, m_T1, m_P2, m_T2, m_fT);
            m_fX = p.x;
            m_fY = p.y;
            Burst(m_lpParticles, m_fX, m_fY);
            break;
        }
        case kWaiting:
            // Stays set during the fade, so a blinking item can still be clicked.
            m_bPickable = true;
            if (m_Timer.Tick()) m_nState = kFading;
            break;
        case kFading: {
            // At least 1, since a very short frame would truncate to 0 and stall the fade; at most
            // 30, so a long frame does not swallow a blink.
            const int step = std::clamp(static_cast<int>(ScaleByFrameTime(10.0f)), 1, 30);
            m_nAlpha += m_nBlinkDir * step;
            if (m_nBlinkDir > 0 && m_nAlpha >= 255) {
                m_nAlpha = 255;
                m_nBlinkDir = -1;
            } else if (m_nBlinkDir < 0 && m_nAlpha <= 0) {
                m_nAlpha = 0;
                m_nBlinkDir = 1;
                // A blink is counted each time the item reaches 0, so it ends invisible after six
                // falls with five rises between them.
                if (++m_nBlinkCount >= kBlinks) {
                    m_nState = kGone;
                    m_bDead = true;
                    Singleton<BrevanaShop>::Instance()->ReleaseSpot(this);
                }
            }
            break;
        }
        default:
            break;
    }
    // Placed after the switch, so it covers an item that faded out just now as well as one marked
    // dead earlier.
    if (m_bDead) {
        if (GameObject* player = Singleton<BrevanaShop>::Instance()->FindByType(kTypePlayer)) {
            RemovePlayerTarget(*player, *this);
        }
    }
}

void BonusItem::OnPlayerArrive(Player* /*player*/) {
    // The spot is freed at once, so another item may take it before this one is removed.
    Singleton<BrevanaShop>::Instance()->ReleaseSpot(this);
    m_bDead = true;
    PlayShopSound(kSoundCollect);
    Burst(Singleton<ParticleManager>::Instance()->CreateSystem(u"firework", true), m_fX, m_fY);
    ShopHost::Get()->AddBonusItemCollected();
    PlayerProfiles* profiles = Singleton<PlayerProfiles>::Instance();
    PlayerProfile* profile = profiles->GetProfile(profiles->m_nCurrentProfile);
    // A kind outside the profile's table is left out there, though the level has already counted
    // the item.
    if (m_nKind >= 0 && m_nKind < PlayerProfile::kItemKindCount) ++profile->m_nItemCount[m_nKind];
}
