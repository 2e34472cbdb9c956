// Customers: the template, the state machine of a visit, patience and
// hearts, receiving and returning garments, payment and the think balloon.
#include "game/shop/Customer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/core/Random.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/graphics/ImgInfo.h"
#include "game/level/CommonSounds.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/CashDesk.h"
#include "game/shop/ClothItem.h"
#include "game/shop/FittingRoom.h"
#include "game/shop/PersonRules.h"
#include "game/shop/Player.h"
#include "game/shop/ShopHost.h"
#include "game/shop/ShopSound.h"
#include "game/shop/TemplateReader.h"
#include "platform/system/Format.h"
#include "platform/system/Text.h"

namespace {

// Runs one visitor through a shop visit as a state machine stepped once per frame, followed by the
// patience tick and the balloon animation. The visit goes from browsing to thinking of garments,
// receiving them from the player, fitting, deciding, queuing at the desk, paying and leaving; one
// dislike can send it back to browsing. Control also enters from outside: the player's arrival
// moves garments in or out of the carried list, and the last wanted garment changes the state.
// Hearts link the parts, since patience removes them, the player's visits restore them, and
// payment and tip are computed from them. A spot and a fitting room are held across states and
// must be given back on each way out.
constexpr const char16_t* kSmallBalloonImage = u"Resource\\ThinkBallonSml.pic";
constexpr const char16_t* kBalloonImageFormat = u"Resource\\ThinkBallon%d.pic";
constexpr const char16_t* kWrongClothImage = u"Resource\\WrongCloth.pic";
constexpr const char16_t* kFullHeartImage = u"Resource\\FullHeart.pic";
constexpr const char16_t* kEmptyHeartImage = u"Resource\\EmptyHeart.pic";

BrevanaShop* Shop() { return Singleton<BrevanaShop>::Instance(); }

/// The width and height of a registered image (0 by 0 for none).
platform::Point ImageSize(int img) {
    // Image members hold -1 until loaded, so a negative index means no picture and yields a zero
    // size.
    if (img < 0) return {};
    const ImgInfo* info = CSingleton::GetRenderer()->GetImage(img);
    return info ? platform::Point{info->nWidth, info->nHeight} : platform::Point{};
}

int LoadImageFile(std::u16string_view file) { return CSingleton::GetRenderer()->LoadImage(file, false); }

/// The shop's player, or null.
Player* FindPlayer() {
    // The shop's existence is checked first, so callers get null instead of touching a missing
    // shop.
    if (!Singleton<BrevanaShop>::Exists()) return nullptr;
    return dynamic_cast<Player*>(Shop()->FindByType(GameObject::kTypePlayer));
}

/// Whether the game's effects would sound now.
bool SoundAudible() {
    return Singleton<CommonSounds>::Exists() && !Singleton<CommonSounds>::Instance()->m_bMuted;
}

}  // namespace

// The customer stays invisible until a browsing spot is reserved, and cannot be picked until it
// waits for garments. The 1000 ms only hold until Load sets the template's browse time.
Customer::Customer() : m_BrowseTimer(1000) {
    m_fSpeed = 2.2f;
    m_nCapacity = 4;
    m_bVisible = false;
    m_bPickable = false;
}

Customer::~Customer() = default;

// The reads follow the template's field order, so a new field must be read at its matching place.
// Values are read into locals and checked before the customer's own members are set, and the
// visitor is counted as entered only at the end.
void Customer::Load(TemplateReader& reader) {
    Person::Load(reader);
    const std::int32_t minWanted = reader.NextInt();
    const std::int32_t maxWanted = reader.NextInt();
    const std::int32_t likeChance = reader.NextInt();
    const std::int32_t browseMs = reader.NextInt();
    const std::int32_t patienceMs = reader.NextInt();
    const std::int32_t hearts = reader.NextInt();
    const std::int32_t male = reader.NextInt();
    // The wanted count also selects a balloon picture, and there are four of them, for 0 to 3
    // garments. A minimum of 0 is accepted; such a customer may want nothing and leave unserved.
    if (minWanted < 0 || minWanted > maxWanted || maxWanted > kMaxWanted)
        reader.Fail(u"A customer's wanted counts lie outside 0 <= minimum <= maximum <= 3");
    if (hearts < 1) reader.Fail(u"A customer's hearts are below 1");
    if (browseMs < 0 || patienceMs < 0) reader.Fail(u"A customer's time is negative");
    std::vector<std::u16string> preferred(static_cast<std::size_t>(reader.NextCount(1)));
    for (std::u16string& path : preferred) path = reader.NextPath();
    std::vector<std::int32_t> kinds(static_cast<std::size_t>(reader.NextCount(1)));
    for (std::int32_t& kind : kinds) kind = reader.NextInt();

    m_nMinWanted = minWanted;
    m_nMaxWanted = maxWanted;
    m_nLikeChance = likeChance;
    m_BrowseTimer.SetInterval(static_cast<std::uint32_t>(browseMs));
    m_PatienceTimer.SetInterval(static_cast<std::uint32_t>(patienceMs));
    // Hearts start full, and the same number becomes the ceiling for later gains.
    m_nHearts = hearts;
    m_nMaxHearts = hearts;
    m_bMaleVoice = male != 0;
    m_PreferredTemplates = std::move(preferred);
    m_WantedKinds = std::move(kinds);
    m_nWrongClothImage = LoadImageFile(kWrongClothImage);
    m_nFullHeartImage = LoadImageFile(kFullHeartImage);
    m_nEmptyHeartImage = LoadImageFile(kEmptyHeartImage);
    ShopHost::Get()->AddCustomerEntered();
}

// Patience and balloon come after the state step, so a timer restarted or a balloon opened by a
// state is already processed in the same frame.
void Customer::Update() {
    InteractiveObject::Update();
    UpdateState();
    UpdatePatience();
    UpdateBalloon();
}

// A transition stores the next state and prepares its walk, timer or animation; the new case first
// runs in the next frame. States that need a spot or a room simply try again each frame until they
// get one. ReceiveItem sets the state too, so the cases must also work when entered from there.
void Customer::UpdateState() {
    BrevanaShop* shop = Shop();
    float spotX = 0.0f;
    float spotY = 0.0f;
    switch (m_nState) {
        case kEntering:
            if (shop->ReserveSpot(BrevanaShop::kSpotBrowse, this, &spotX, &spotY)) {
                m_nState = kWalkToBrowse;
                MoveTo({spotX, spotY});
                m_bVisible = true;
                PlayShopSound(kSoundBell);
            }
            break;
        case kWalkToBrowse:
            if (!m_bMoving) {
                m_nState = kBrowsing;
                m_BrowseTimer.Reset();
            }
            break;
        case kBrowsing:
            PlayAnimSlot(kSlotDefault);
            if (!m_BrowseTimer.Tick()) break;
            m_nState = kWaitGarments;
            RunPatience(true);
            ChooseWantedItems(true);
            // Nothing is wanted when the drawn count is 0 or the catalog offers no garment for the
            // kinds. LeaveUnserved then replaces the state and undoes the patience and balloon
            // just started.
            if (m_WantedItems.empty()) {
                LeaveUnserved();
                break;
            }
            if (GetAnimSlot() == kSlotDefault) {
                PlayAnimSlot(kSlotPoint);
                m_nFacing = m_fUseX > 0.0f ? -1 : 1;
            }
            PlayVoice();
            PostEvent(0, 0);
            break;
        case kWaitGarments:
            m_bPickable = true;
            // The turned facing lasts only as long as the pointing animation.
            if (m_nFacing == -1 && GetAnimSlot() != kSlotPoint) m_nFacing = 1;
            break;
        case kFindWaitSpot:
            // Patience has been running since the garments were wished for and stops only once a
            // spot is found, so hearts can still fall during the search.
            if (shop->ReserveSpot(BrevanaShop::kSpotWaitRoom, this, &spotX, &spotY)) {
                shop->ReleaseSpot(this);  // the browsing spot, found first
                MoveTo({spotX, spotY});
                m_nState = kWalkToWait;
                RunPatience(false);
            }
            break;
        case kWalkToWait:
            if (!m_bMoving) {
                m_nState = kWaitRoom;
                RunPatience(true);
                if (!shop->FindFreeFittingRoom()) PlayAnimSlot(kSlotHold);
            }
            break;
        case kWaitRoom:
            // Succeeds at once when ReceiveItem has already reserved a room. The spot released
            // below is then still the browsing spot, otherwise it is the waiting spot.
            if (ReserveFittingRoom()) {
                MoveTo(m_lpReservedRoom->GetUsePoint());
                m_nState = kWalkToRoom;
                RunPatience(false);
                shop->ReleaseSpot(this);
                // Flipped once per visit: a second fitting keeps its room and goes to kWalkToRoom
                // without passing through here.
                m_fUseX = -m_fUseX;
            }
            break;
        case kWalkToRoom:
            if (!m_bMoving) {
                // The target lies 30 to the left, but the step counts as done beyond 20. With a
                // use point at x = 400 the customer heads for 370 and vanishes once x is below
                // 380.
                MoveTo({m_fX - 30.0f, m_fY});
                m_nState = kEnterRoom;
            }
            break;
        case kEnterRoom:
            // A walk that ended short of the room (no route) counts as having stepped in.
            if (m_fX < m_lpReservedRoom->GetUsePoint().x - 20.0f || !m_bMoving) {
                m_nState = kTryingOn;
                // The room must be marked occupied before kTryingOn runs, because that state takes
                // a free room to mean that the fitting is over.
                m_lpReservedRoom->SetState(FittingRoom::kStateOccupied);
                m_bVisible = false;
                m_bMoving = false;
                m_lpPathRequest.reset();
                PlayShopSound(kSoundDoor);
                PostEvent(3, 0);
            }
            break;
        case kTryingOn:
            // Nothing in this class sets the room free again; the customer only watches for it.
            // The reservation is kept, so a disliked fitting can be repeated in the same room.
            if (m_lpReservedRoom->m_nState == FittingRoom::kStateFree) {
                const platform::GfxVector2 use = m_lpReservedRoom->GetUsePoint();
                m_fX = use.x;
                m_fY = use.y;
                m_bVisible = true;
                m_nState = kDeciding;
                m_StateTimer.SetInterval(1000);
                PlayAnimSlot(kSlotHold);
            }
            break;
        case kDeciding:
            if (!m_StateTimer.Tick()) break;
            // Only the first fitting can be disliked; after it the roll is skipped. With a like
            // chance of 70, rolls of 70 to 99 out of 0 to 99 mean a dislike, that is 30 percent.
            if (m_nFittings < 1 && RandomInt(0, 100) >= m_nLikeChance) {
                m_nState = kDisliked;
                PlayAnimSlot(kSlotDislike);
                m_StateTimer.SetInterval(static_cast<std::uint32_t>(RandomInt(3000, 5000)));
                // The templates must be noted now, since the carried list is emptied when the
                // player takes the garments back.
                RememberTriedItems();
                ++m_nFittings;
                OpenThinkBalloon();
                m_bShowDisliked = true;
                RunPatience(true);
                PostEvent(4, 0);
                PlayVoice();
            } else {
                m_nState = kLiked;
                PlayAnimSlot(kSlotLike);
                PostEvent(7, 0);
                PlayVoice();
            }
            break;
        case kLiked:
            // The liking animation has ended once another slot is current; only then does the
            // search for a desk spot begin.
            if (GetAnimSlot() != kSlotLike) {
                m_nState = kFindDeskSpot;
                PlayAnimSlot(kSlotHold);
                RunPatience(true);
                m_StateTimer.SetInterval(static_cast<std::uint32_t>(RandomInt(3000, 6000)));
            }
            break;
        case kDisliked:
            m_bPickable = true;
            // The customer goes back to browsing only after the last garment is gone. If the
            // player's hands fill up first, it stays here with the rest and repeats its dislike
            // animation at random intervals.
            if (m_CarriedItems.empty()) {
                m_nState = kBrowsing;
                m_BrowseTimer.SetInterval(3000);
                m_nBalloonMode = kBalloonShrinking;
                RunPatience(false);
            } else if (GetAnimSlot() != kSlotDislike && m_StateTimer.Tick()) {
                PlayAnimSlot(kSlotDislike);
                m_StateTimer.SetInterval(static_cast<std::uint32_t>(RandomInt(3000, 5000)));
            }
            break;
        case kFindDeskSpot:
            if (shop->ReserveSpot(BrevanaShop::kSpotDesk, this, &spotX, &spotY)) {
                // The room is given up only when a desk spot is secured, so a full desk queue also
                // keeps the fitting room reserved.
                if (m_lpReservedRoom) m_lpReservedRoom->m_bReserved = false;
                m_lpReservedRoom = nullptr;
                MoveTo({spotX, spotY});
                m_nState = kWalkToDesk;
                RunPatience(false);
            } else if (m_StateTimer.Tick() && GetAnimSlot() != kSlotSadHeld) {
                PlayAnimSlot(kSlotLike);
            }
            break;
        case kWalkToDesk:
            if (!m_bMoving) {
                m_nState = kWaitDesk;
                PlayAnimSlot(kSlotHold);
                RunPatience(true);
                m_StateTimer.SetInterval(static_cast<std::uint32_t>(RandomInt(3000, 6000)));
            }
            break;
        case kWaitDesk: {
            // The desk is looked up every frame: a desk replaced meanwhile leaves the customer waiting.
            const CashDesk* desk = dynamic_cast<const CashDesk*>(shop->FindByType(kTypeCashDesk));
            if (desk && desk->m_bManned) {
                // Pay and tip both use the hearts left at this moment. The state changes in the
                // same step, so the payment is booked once.
                const std::int32_t pay = Pay();
                shop->CreateMoneyPopup(pay, PersonRules::ComputeTip(pay, m_nHearts, m_nMaxHearts));
                shop->ReleaseSpot(this);
                MoveTo(shop->GetExitPoint());
                m_nState = kLeaving;
                PlayShopSound(kSoundCashier);
            } else if (m_StateTimer.Tick() && GetAnimSlot() != kSlotSadHeld) {
                PlayAnimSlot(kSlotLike);
            }
            break;
        }
        case kLeaving:
            if (!m_bMoving) {
                if (!m_bLeavingUnserved) {
                    // Payment leaves the carried list intact, which is why the garments can still
                    // be counted at the exit.
                    ShopHost::Get()->AddItemsSold(static_cast<std::int32_t>(m_CarriedItems.size()));
                    ShopHost::Get()->AddCustomerServed();
                }
                m_bDead = true;
                // The player may still have this customer as a target, which has to go once the
                // customer is marked dead.
                if (Player* player = FindPlayer()) player->RemoveTarget(this);
            }
            break;
        default:
            break;
    }
}

// Each full patience interval costs one heart, down to the minimum. Only the default, idle and
// hold poses give way to a sad one, so a pointing, liking or disliking animation is not cut short,
// though the heart is lost all the same.
void Customer::UpdatePatience() {
    if (!m_bPatienceRunning || !m_PatienceTimer.Tick()) return;
    const int slot = GetAnimSlot();
    if (slot == kSlotDefault || slot == kSlotIdle || slot == kSlotHold)
        PlayAnimSlot(m_CarriedItems.empty() ? kSlotSad : kSlotSadHeld);
    if (m_nHearts > PersonRules::kMinHearts) --m_nHearts;
}

// The three parts grow one after another but shrink together. At a step of 0.2 a part needs about
// five updates, the whole balloon about fifteen.
void Customer::UpdateBalloon() {
    const float d = ScaleByFrameTime(0.2f);
    if (m_nBalloonMode == kBalloonGrowing) {
        float& scale = m_fBalloonScale[m_nBalloonPart];
        scale += d;
        if (scale >= 1.0f) {
            scale = 1.0f;
            if (m_nBalloonPart < 2) ++m_nBalloonPart;
            else m_nBalloonMode = kBalloonShown;
        }
    } else if (m_nBalloonMode == kBalloonShrinking) {
        // One part reaching zero hides the whole balloon. Closed while growing, at scales 1.0, 0.4
        // and 0.0, it disappears on the first step; the leftover scales are cleared at the next
        // opening.
        for (float& scale : m_fBalloonScale) {
            scale -= d;
            if (scale <= 0.0f) {
                scale = 0.0f;
                m_nBalloonMode = kBalloonHidden;
            }
        }
    }
}

// Returns all that the customer may hold before it walks off. A room can be held here, because
// after a dislike the customer browses again with its room still reserved.
void Customer::LeaveUnserved() {
    BrevanaShop* shop = Shop();
    shop->ReleaseSpot(this);
    if (m_lpReservedRoom) m_lpReservedRoom->m_bReserved = false;
    m_lpReservedRoom = nullptr;
    RunPatience(false);
    m_bPickable = false;
    m_nBalloonMode = kBalloonHidden;
    m_bLeavingUnserved = true;
    MoveTo(shop->GetExitPoint());
    m_nState = kLeaving;
}

void Customer::Draw() {
    if (!m_bVisible) return;
    Person::Draw();
    CRenderer* renderer = CSingleton::GetRenderer();
    const platform::Point heart = ImageSize(m_nFullHeartImage);
    const PersonRules::HeartRow row = PersonRules::LayoutHearts(GetWidth(), heart.x, m_nMaxHearts);
    float x = m_fX - static_cast<float>(row.total / 2);
    const float y = m_fY - static_cast<float>(heart.y + GetHeight()) + 10.0f;
    for (std::int32_t i = 0; i < m_nMaxHearts; ++i) {
        // Lost hearts are drawn from the left: with 3 of 5 left, positions 0 and 1 are empty and 2
        // to 4 full.
        const int img = i < m_nMaxHearts - m_nHearts ? m_nEmptyHeartImage : m_nFullHeartImage;
        if (img >= 0) renderer->DrawImage(img, {x, y}, 255, 0);
        x += static_cast<float>(row.step);
    }
}

// Draws from the customer's head upwards, two small bubbles and then the large balloon, while c
// moves from centre to centre. The large picture is chosen by the number of garments still listed,
// so it changes as garments are delivered or taken back.
void Customer::DrawOverlay() {
    if (m_nBalloonMode == kBalloonHidden) return;
    CRenderer* renderer = CSingleton::GetRenderer();
    const std::size_t shown = m_bShowDisliked ? m_CarriedItems.size() : m_WantedItems.size();
    const int pictures = static_cast<int>(std::min<std::size_t>(shown, kMaxWanted));
    platform::GfxVector2 c{std::trunc(m_fX) + std::trunc(m_BalloonOffset.x),
                           std::trunc(m_fY) - static_cast<float>(GetHeight()) + std::trunc(m_BalloonOffset.y)};
    for (int part = 0; part < 3; ++part) {
        if (m_fBalloonScale[part] <= 0.01f) continue;
        const int img = part < 2 ? m_nBalloonSmallImage : m_nBalloonImage[pictures];
        const platform::Point size = ImageSize(img);
        const float s = part == 0 ? std::min(m_fBalloonScale[part], 0.7f) : m_fBalloonScale[part];
        c.x -= 20.0f;
        // A first bubble 40 high at full scale is drawn at 0.7, so its centre lies 14 higher, and
        // the next part starts another 20 above that.
        c.y -= static_cast<float>(static_cast<int>(static_cast<float>(size.y) * s) / 2);
        const int halfW = static_cast<int>(static_cast<float>(size.x / 2) * s);
        const int halfH = static_cast<int>(static_cast<float>(size.y / 2) * s);
        const platform::Rect dest{ToPixel(c.x) - halfW, ToPixel(c.y) - halfH, ToPixel(c.x) + halfW,
                                  ToPixel(c.y) + halfH};
        if (img >= 0) renderer->DrawImageStretch(img, &dest, 255, 0);
        // The rise to the next part uses this part's own scale, not the
        // first part's capped one.
        if (part < 2) {
            c.y -= static_cast<float>(static_cast<int>(static_cast<float>(size.y) * m_fBalloonScale[part]) / 2);
        }
    }
    // After the loop c is the centre of the large balloon. The garments wait until all parts are
    // full size, because their layout takes no scale into account.
    if (m_nBalloonMode == kBalloonShown) DrawWantedItems(c);
}

// Positions are written into the garments themselves on each draw, so a listed garment's
// coordinates must not be relied on elsewhere.
void Customer::DrawWantedItems(const platform::GfxVector2& c) {
    const std::list<ClothItem*>& items = m_bShowDisliked ? m_CarriedItems : m_WantedItems;
    const int n = static_cast<int>(items.size());
    // Returning here also keeps the step calculation from dividing by zero.
    if (n == 0) return;  // an empty balloon
    const int pictures = std::min(n, static_cast<int>(kMaxWanted));
    int total = 0;
    for (const ClothItem* item : items) total += item->GetWidth() + 1;
    // Garments that are too wide together overlap. Three of width 50 need 153; in a balloon 120
    // wide the step becomes 40, so neighbours share 10.
    total = std::min(total, ImageSize(m_nBalloonImage[pictures]).x);
    const int step = total / n;
    CRenderer* renderer = CSingleton::GetRenderer();
    const platform::Point wrong = ImageSize(m_nWrongClothImage);
    float x = c.x - static_cast<float>(total / 2);
    for (ClothItem* item : items) {
        item->m_fX = x + static_cast<float>(item->GetWidth() / 2);
        item->m_fY = c.y + static_cast<float>(item->GetHeight() / 2);
        item->ShowIcon();
        item->Draw();
        if (m_bShowDisliked && m_nWrongClothImage >= 0)
            renderer->DrawImage(m_nWrongClothImage, {x, c.y - static_cast<float>(wrong.y / 2)}, 255, 0);
        x += static_cast<float>(step);
    }
}

// Taking back garments earns one heart at most, however many are returned, while a delivery earns
// what HandOverItems reports. Gains stop at the full count.
void Customer::OnPlayerArrive(Player* player) {
    std::int32_t gained = 0;
    if (m_nState == kDisliked) {
        bool returned = false;
        while (!m_CarriedItems.empty()) {
            // The garment leaves the list only after the player has accepted it; removing it first
            // would lose a refused one.
            if (!player->ReceiveItem(m_CarriedItems.back())) break;
            m_CarriedItems.pop_back();
            returned = true;
            PostEvent(5, 0);
        }
        gained = returned ? 1 : 0;
    } else {
        gained = player->HandOverItems(this);
        if (m_nHearts > 0 && gained > 0 && RandomInt(0, 100) < kBonusChance) SpawnBonusItem();
    }
    m_nHearts = std::min(m_nHearts + gained, m_nMaxHearts);
}

// Matches by template path without regard to case, because the wanted list holds catalog garments
// and not the pieces the player carries. Of two equal wishes only the first is struck off. A
// refusal changes neither list.
bool Customer::ReceiveItem(ClothItem* item) {
    auto wanted = std::find_if(m_WantedItems.begin(), m_WantedItems.end(), [item](const ClothItem* entry) {
        return platform::CompareNoCase(entry->m_szTemplate, item->m_szTemplate) == 0;
    });
    if (wanted == m_WantedItems.end()) return false;
    if (static_cast<std::int32_t>(m_CarriedItems.size()) >= m_nCapacity) return false;
    m_WantedItems.erase(wanted);
    m_CarriedItems.push_back(item);
    if (m_WantedItems.empty()) {
        if (m_lpReservedRoom) {
            // Second fitting: the customer still stands at its room's use point, so kWalkToRoom
            // goes straight on to stepping in.
            m_nState = kWalkToRoom;
            PostEvent(8, 0);
        } else if (ReserveFittingRoom()) {
            // Goes through kWaitRoom even with a room in hand, since that state starts the walk
            // and frees the browsing spot.
            m_nState = kWaitRoom;
        } else {
            m_nState = kFindWaitSpot;
        }
        m_bPickable = false;
        m_nBalloonMode = kBalloonShrinking;
        PostEvent(2, 0);
    }
    if (!m_CarriedItems.empty()) PlayAnimSlot(kSlotHold);
    return true;
}

std::int32_t Customer::Pay() {
    // Summed in 64 bits and then clamped: two garments at 1,500,000,000 make 3,000,000,000, which
    // would overflow 32 bits.
    std::int64_t sum = 0;
    for (const ClothItem* item : m_CarriedItems) sum += item->m_nPrice;
    sum = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
    const std::int32_t pay = PersonRules::ComputePay(static_cast<std::int32_t>(sum), m_nHearts, m_nMaxHearts);
    ShopHost::Get()->AddMoney(pay);
    if (Player* player = FindPlayer()) {
        player->PlayAnimSlot(kSlotCashier);
        player->m_nActionState = Player::kStateCashier;
    }
    PostEvent(9, 0);
    return pay;
}

// Switching either way restarts the interval, so time already waited is forgotten and each new
// wait begins with a full interval.
void Customer::RunPatience(bool on) {
    m_bPatienceRunning = on;
    m_PatienceTimer.Reset();
}

// Holds one room at most, and repeated calls are harmless. The room's reserved flag and this
// pointer are set together and must be cleared together.
bool Customer::ReserveFittingRoom() {
    if (m_lpReservedRoom) return true;
    FittingRoom* room = dynamic_cast<FittingRoom*>(Shop()->FindFreeFittingRoom());
    if (!room) return false;
    room->m_bReserved = true;
    m_lpReservedRoom = room;
    return true;
}

// The first pass leaves out the templates already tried. If it finds nothing, a second pass with a
// new shuffle and a new count allows them again, so a small catalog need not end the visit.
void Customer::ChooseWantedItems(bool excludeTried) {
    BrevanaShop* shop = Shop();
    m_WantedItems.clear();
    for (int pass = 0; pass < 2; ++pass) {
        const bool exclude = excludeTried && pass == 0;
        const int n = static_cast<int>(m_WantedKinds.size());
        // Mixes the kinds with two random swaps per entry; with no kinds the loop does not run.
        // Each entry is then asked once, so a kind repeats only if it is listed twice.
        for (int i = 0; i < 2 * n; ++i) {
            const int a = RandomInt(0, n);
            const int b = RandomInt(0, n);
            if (a != b) std::swap(m_WantedKinds[a], m_WantedKinds[b]);
        }
        // The upper bound is exclusive: limits of 1 and 3 give 1, 2 or 3.
        const std::size_t count = static_cast<std::size_t>(RandomInt(m_nMinWanted, m_nMaxWanted + 1));
        for (std::int32_t kind : m_WantedKinds) {
            if (m_WantedItems.size() >= count) break;
            ClothItem* item = shop->ChooseCatalogItem(m_PreferredTemplates,
                                                      exclude ? std::span<const std::u16string>(m_TriedTemplates)
                                                              : std::span<const std::u16string>(),
                                                      kind);
            if (item) m_WantedItems.push_back(item);
        }
        if (!excludeTried || !m_WantedItems.empty()) break;
    }
    OpenThinkBalloon();
    m_bShowDisliked = false;
}

// The four greetings of a voice must have consecutive sound numbers, since a roll of 0 to 3 is
// added to the first.
void Customer::PlayVoice() {
    if (!SoundAudible()) return;
    const std::int32_t first = m_bMaleVoice ? kSoundHiMale1 : kSoundHiFemale1;
    PlayShopSound(first + RandomInt(0, 4));
}

// Picture i shows a balloon for i garments, including an empty one for 0. Growth restarts from
// zero even if an earlier balloon was still shrinking.
void Customer::OpenThinkBalloon() {
    m_nBalloonSmallImage = LoadImageFile(kSmallBalloonImage);
    for (int i = 0; i <= kMaxWanted; ++i)
        m_nBalloonImage[i] = LoadImageFile(platform::Format(kBalloonImageFormat, i));
    m_nBalloonMode = kBalloonGrowing;
    m_nBalloonPart = 0;
    std::fill(std::begin(m_fBalloonScale), std::end(m_fBalloonScale), 0.0f);
}

// Keeps only the latest fitting, and as copies of the paths, so the list does not depend on the
// garments continuing to exist.
void Customer::RememberTriedItems() {
    m_TriedTemplates.clear();
    for (const ClothItem* item : m_CarriedItems) m_TriedTemplates.emplace_back(item->m_szTemplate);
}

void Customer::SpawnBonusItem() { Shop()->SpawnBonusItem({m_fX, m_fY}); }
