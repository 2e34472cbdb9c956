// Persons: loading, the route walk, carried garments and their drawing.
#include "game/shop/Person.h"

#include "engine/graphics/CSprite.h"
#include "engine/graphics/GraphicsUtil.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/ClothItem.h"
#include "game/shop/PersonRules.h"
#include "game/shop/TemplateReader.h"

// Moves a person along a requested route and shows the garments it carries. MoveTo stores a path
// request, and UpdateWalk waits for its result, then follows its waypoints and picks the walk
// animation from direction and load. The list of carried items drives capacity, idle animation and
// drawing, and the person owns what is in it.
Person::Person() = default;

Person::~Person() { DropItems(); }

void Person::Load(TemplateReader& reader) {
    InteractiveObject::Load(reader);
    LoadWalkAnims(reader);
    for (int parity = 0; parity < kParityCount; ++parity)
        for (int direction = 0; direction < kDirectionCount; ++direction) {
            m_CarryOffset[parity][direction].x = reader.NextFloat();
            m_CarryOffset[parity][direction].y = reader.NextFloat();
        }
    static constexpr struct {
        int slot;
        const char16_t* name;
    } kSlots[] = {{kSlotIdle, u"idle"},       {kSlotSad, u"sad"},         {kSlotHappy, u"happy"},
                  {kSlotHold, u"hold"},       {kSlotHold2, u"hold2"},     {kSlotLike, u"like"},
                  {kSlotDislike, u"dislike"}, {kSlotSadHeld, u"sadh"},    {kSlotCashier, u"cashier"},
                  {kSlotPoint, u"point"}};
    // Without an image, or before its animations are found, a slot cannot be resolved by name, so
    // a missing image stores -1 in each named slot.
    for (const auto& entry : kSlots) m_nAnimSlot[entry.slot] = m_lpImage ? m_lpImage->FindAnimation(entry.name) : -1;
}

void Person::Draw() {
    if (!m_bVisible) return;
    InteractiveObject::Draw();
    if (!m_bDrawCarriedItems || m_CarriedItems.empty()) return;
    const std::int32_t direction = PersonRules::CarryDirection(GetAnimSlot(), m_nFacing);
    const int height = GetHeight();
    int k = 0;
    for (ClothItem* item : m_CarriedItems) {
        // Offsets alternate between two rows, so the third item uses the first row again.
        const platform::GfxVector2& offset = m_CarryOffset[k % kParityCount][direction];
        item->m_fX = m_fX + offset.x;
        // The item hangs from the person's top edge. With y 300, heights 120 and 40, spacing 5 and
        // no offset, the second item gets 300 - 120 + 40 + 5 = 225.
        item->m_fY = m_fY - static_cast<float>(height) + static_cast<float>(item->GetHeight()) +
                     static_cast<float>(k) * m_fStackSpacing + offset.y;
        item->Draw();
        ++k;
    }
}

void Person::MoveTo(const platform::GfxVector2& point) {
    m_fTargetX = point.x;
    m_fTargetY = point.y;
    // The old request is released before the new one is made, so a person never holds two.
    m_lpPathRequest.reset();
    m_lpPathRequest = Singleton<BrevanaShop>::Instance()->RequestPath({m_fX, m_fY}, point);
    m_nStepIndex = 0;
    m_bMoving = true;
}

void Person::UpdateWalk() {
    if (!m_bMoving || !m_lpPathRequest) return;
    const AStar::PathRequest& request = *m_lpPathRequest;
    // A queued request is waited for only while it has an engine; one without falls through and
    // ends the walk.
    if (request.GetState() == AStar::PathRequest::kStateQueued && request.GetEngine()) return;
    if (request.GetState() != AStar::PathRequest::kStateFound || m_nStepIndex >= request.GetStepsCount()) {
        // No route (or the route is done): the walk ends where the person stands.
        m_bMoving = false;
        // The reference request points into the object freed here, so it must not be read after
        // this.
        m_lpPathRequest.reset();
        m_nFacing = 1;
        return;
    }
    const float step = ScaleByFrameTime(m_fSpeed);
    const platform::GfxVector2 waypoint = request.GetStep(m_nStepIndex);
    const PersonRules::WalkStep moved = PersonRules::StepToward(m_fX, m_fY, waypoint.x, waypoint.y, step, m_nFacing);
    m_fX = moved.x;
    m_fY = moved.y;
    m_nFacing = moved.facing;
    // At most one waypoint is reached per frame, and the rest of the step is not carried over to
    // the next one.
    if (NearlyEqual(m_fX, waypoint.x) && NearlyEqual(m_fY, waypoint.y)) ++m_nStepIndex;
    PlayAnimSlot(PersonRules::WalkSlot(moved.direction, static_cast<std::int32_t>(m_CarriedItems.size())));
}

bool Person::ReceiveItem(ClothItem* item) {
    // On false the item stays with the caller, which HandOverItems relies on to keep refused
    // garments.
    if (static_cast<std::int32_t>(m_CarriedItems.size()) >= m_nCapacity) return false;
    m_CarriedItems.push_back(item);
    return true;
}

void Person::PlayIdle() {
    if (m_CarriedItems.size() == 2) PlayAnimSlot(kSlotHold2);
    else if (m_CarriedItems.size() == 1) PlayAnimSlot(kSlotHold);
    else PlayAnimSlot(kSlotDefault);
}

void Person::DropItems() {
    while (!m_CarriedItems.empty()) {
        delete m_CarriedItems.back();
        m_CarriedItems.pop_back();
    }
}
