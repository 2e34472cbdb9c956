// Clothes racks: loading, stock and restock, handing garments to the player,
// and drawing the rack with its stock, price tag and timer.
#include "game/shop/ClothRack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/core/StringTable.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSprite.h"
#include "game/level/PlayerProfiles.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/ClothItem.h"
#include "game/shop/Player.h"
#include "game/shop/ShopHost.h"
#include "game/shop/ShopSound.h"
#include "game/shop/TemplateReader.h"
#include "platform/system/Format.h"
#include "platform/system/Text.h"

// Keeps a rack's garments as owned pointers and cycles them between full and empty. Loading fills
// the stock, a visiting player takes garments from its back, and emptying it starts the timer
// whose last frame makes the update refill it. Refilling goes through the current profile, so the
// template stored there for a kind overrides the rack's own. Drawing places the garments anew each
// time, since they have no fixed position of their own.
ClothRack::ClothRack() {
    m_nQueueLimit = 2;
    m_bNoLayout = false;
}

ClothRack::~ClothRack() { ClearStock(); }

void ClothRack::Load(TemplateReader& reader) {
    InteractiveObject::Load(reader);
    m_StockOrigin.x = reader.NextFloat();
    m_StockOrigin.y = reader.NextFloat();
    m_StockStep.x = reader.NextFloat();
    m_StockStep.y = reader.NextFloat();
    const std::int32_t itemsPerKind = reader.NextInt();
    // A negative number would slip past the upper limits below and become a huge size in the
    // resize.
    if (itemsPerKind < 0) reader.Fail(u"A rack's items per kind is negative");
    m_PriceTagOffset.x = reader.NextFloat();
    m_PriceTagOffset.y = reader.NextFloat();
    const std::u16string timerPath = reader.NextPath();
    const int kindCount = reader.NextCount(2);
    std::vector<std::int32_t> kinds;
    std::vector<std::u16string> templates;
    for (int i = 0; i < kindCount; ++i) {
        const std::int32_t kind = reader.NextInt();
        // Restock uses the kind as an index into the profile's template array, so the range must
        // hold before then.
        if (kind < 0 || kind >= kKindCount) reader.Fail(u"A rack's garment kind lies outside 0 to 8");
        kinds.push_back(kind);
        templates.push_back(reader.NextPath());
    }
    // Every check before the first restock, which writes the profile.
    const long long positions = static_cast<long long>(kindCount) * itemsPerKind;
    // The product is taken in 64 bits so that large counts cannot wrap. Three kinds of 20 make 60
    // garments and need 120 tokens for their x and y; three kinds of 22 make 66 and are refused.
    if (positions > kMaxStock) reader.Fail(u"A rack's stock exceeds 64 garments");
    if (positions * 2 > reader.GetTokensLeft()) reader.Fail(u"Count exceeds the tokens left");

    std::unique_ptr<CSprite> timer;
    try {
        timer = LoadSprite(timerPath.c_str());
    } catch (Exception* e) {
        // Exceptions are thrown as pointers here, so the handler must delete this one before
        // reporting the failure through the reader.
        delete e;
        reader.Fail(u"Cannot load the timer sprite table the template names");
    }
    BV_ASSERT(timer != nullptr, "m_lpTimer != NULL");
    m_lpTimer = std::move(timer);
    m_lpTimer->m_bPaused = false;
    m_nPriceTagImage = CSingleton::GetRenderer()->LoadImage(kPriceTagImage, false);
    m_nItemsPerKind = itemsPerKind;
    m_Kinds = std::move(kinds);
    m_Templates = std::move(templates);

    Restock();
    // One place for each garment of a full stock, in the order Restock adds them: all of the first
    // kind, then the next.
    m_ItemPositions.resize(static_cast<std::size_t>(positions));
    for (platform::GfxVector2& position : m_ItemPositions) {
        position.x = reader.NextFloat();
        position.y = reader.NextFloat();
    }
}

void ClothRack::Update() {
    InteractiveObject::Update();
    if (!m_Stock.empty() || m_bPlaceholder || !m_lpTimer) return;
    // Pausing after the refill holds the timer until a visit empties the rack and rewinds it.
    if (m_lpTimer->IsLastFrame()) {
        Restock();
        m_lpTimer->m_bPaused = true;
    }
}

void ClothRack::Draw() {
    if (!m_bVisible) return;
    InteractiveObject::Draw();
    CRenderer* renderer = CSingleton::GetRenderer();
    if (m_nPriceTagValue > 0 && ShopHost::Get()->IsUpgradeMode()) {
        const std::u16string text = platform::Format(GetStringTable()->GetString(kPriceTagText), GetPriceTagSum());
        // The rack's x is its middle and its y the bottom edge, so this starts from the top left
        // corner. At (200, 300), 80 wide and 120 high, that is (160, 180) before the offset.
        const platform::GfxVector2 p{m_fX - static_cast<float>(GetWidth() / 2) + m_PriceTagOffset.x,
                                     m_fY - static_cast<float>(GetHeight()) + m_PriceTagOffset.y};
        if (m_nPriceTagImage >= 0) renderer->DrawImage(m_nPriceTagImage, {p.x - 12.0f, p.y - 2.0f}, 255, 0);
        renderer->DrawText(0, text.c_str(), p, 0xFFFFFFFFu, 1.0f);
    }
    DrawStock();
    DrawClickMarks();
    if (m_Stock.empty() && !m_bPlaceholder && m_lpTimer) {
        platform::Rect frame;
        m_lpTimer->GetFrameRect(&frame);
        const int timerWidth = static_cast<int>(static_cast<float>(frame.right - frame.left) * m_lpTimer->m_fScaleX);
        const int timerHeight = static_cast<int>(static_cast<float>(frame.bottom - frame.top) * m_lpTimer->m_fScaleY);
        const int left = ToPixel(m_fX) - timerWidth / 2;
        // Centres the timer on the rack's height: with y 300, rack height 120 and timer height 40,
        // the top is 220 and the middle 240.
        const int top = ToPixel(m_fY) - (GetHeight() + timerHeight) / 2;
        m_lpTimer->Draw(left, top, 0xFFFFFFFFu, 255, 0);
    }
}

void ClothRack::SetPaused(bool paused) {
    GameObject::SetPaused(paused);
    if (m_lpTimer) m_lpTimer->m_bPaused = paused;
}

void ClothRack::OnPlayerArrive(Player* player) {
    // An empty rack leaves the player and the running timer untouched.
    if (m_Stock.empty()) return;
    // A one-kind rack gives one garment per visit; a rack of several kinds
    // gives from its last place on while the hands take them.
    int taken = 0;
    while (!m_Stock.empty()) {
        // A garment the player accepts changes owner, so it is popped without being deleted. A
        // refused one stays in stock and ends the loop.
        if (!player->ReceiveItem(m_Stock.back())) break;
        m_Stock.pop_back();
        ++taken;
        if (m_Kinds.size() == 1) break;
    }
    if (taken == 0) {
        player->CancelAllActions();
        return;
    }
    player->m_nActionState = Player::kStateIdle;
    PlayShopSound(kSoundCloth);
    // Only the visit that takes the last garment restarts the wait; a partly filled rack is not
    // topped up.
    if (m_Stock.empty() && m_lpTimer) {
        m_lpTimer->SetFrame(0);
        m_lpTimer->m_bPaused = false;
    }
    PostEvent(1, 0);
}

// Replaces the whole stock, or does nothing when the rack holds no items per kind. Without a
// profile the rack's own templates serve.
void ClothRack::Restock() {
    if (m_nItemsPerKind <= 0) return;
    ClearStock();
    PlayerProfile* profile = nullptr;
    if (Singleton<PlayerProfiles>::Exists()) {
        PlayerProfiles* profiles = Singleton<PlayerProfiles>::Instance();
        profile = profiles->GetProfile(profiles->m_nCurrentProfile);
    }
    for (std::size_t i = 0; i < m_Kinds.size(); ++i) {
        char16_t* slot = profile ? profile->m_szClothTemplate[m_Kinds[i]] : nullptr;
        const bool slotEmpty = !slot || slot[0] == 0;
        // If a rack lists one kind twice and the profile has no template for it, the first entry
        // fills the slot and the second then adopts that template.
        if (!slotEmpty) m_Templates[i] = slot;
        AddStock(m_Templates[i], m_nItemsPerKind, false);
        // The profile remembers the rack's template only once its garments were made.
        if (slot && slotEmpty) platform::CopyTruncated(slot, PlayerProfile::kTextLength, m_Templates[i]);
    }
}

void ClothRack::AddStock(std::u16string_view templatePath, std::int32_t count, bool clearFirst) {
    if (clearFirst) ClearStock();
    BrevanaShop* shop = Singleton<BrevanaShop>::Instance();
    for (std::int32_t i = 0; i < count; ++i) {
        std::unique_ptr<GameObject> made(shop->CreateFromTemplate(templatePath, true));
        ClothItem* item = dynamic_cast<ClothItem*>(made.get());
        // The cast also gives null for a null object. Until it succeeds the local pointer owns the
        // object, so the throw frees it; garments added earlier stay in stock.
        if (!item) {
            const std::u16string name(templatePath);
            CWStringHolder* parameters = FormatString(new CWStringHolder, u"File: \"%s\"", name.c_str());
            throw new Exception(u"A rack's garment template is not a garment", u"ClothRack::AddStock", parameters,
                                __LINE__, BV_WFILE);
        }
        made.release();
        m_nPriceTagValue = item->m_nPrice;
        m_Stock.push_back(item);
    }
}

void ClothRack::ClearStock() {
    while (!m_Stock.empty()) {
        delete m_Stock.back();
        m_Stock.pop_back();
    }
}

// Counts a price once per run of neighbours of the same kind, relying on the grouping by kind.
// Kinds 2, 2, 5 priced 30, 30, 50 give 80, not 110.
std::int32_t ClothRack::GetPriceTagSum() const {
    std::int32_t sum = 0;
    const ClothItem* previous = nullptr;
    for (const ClothItem* item : m_Stock) {
        if (!previous || item->m_nKind != previous->m_nKind) sum += item->m_nPrice;
        previous = item;
    }
    return sum;
}

void ClothRack::DrawStock() {
    platform::GfxVector2 o{m_fX + m_StockOrigin.x, m_fY - static_cast<float>(GetHeight()) + m_StockOrigin.y};
    // Stock and places can differ in number, so only indexes valid in both are used.
    const std::size_t placed = std::min(m_Stock.size(), m_ItemPositions.size());
    for (std::size_t k = 0; k < placed; ++k) {
        ClothItem* item = m_Stock[k];
        item->m_fX = o.x + m_ItemPositions[k].x;
        // The place gives the garment's top edge; adding its height yields the bottom edge that y
        // stands for. The step accumulates, so the third garment is shifted by two steps besides
        // its own place.
        item->m_fY = o.y + m_ItemPositions[k].y + static_cast<float>(item->GetHeight());
        o.x += m_StockStep.x;
        o.y += m_StockStep.y;
    }
    // Drawn from last to first, so that earlier garments overlap later ones. Each takes the rack's
    // highlight first, to light up together with it.
    for (auto it = m_Stock.rbegin(); it != m_Stock.rend(); ++it) {
        (*it)->m_nHighlight = m_nHighlight;
        (*it)->Draw();
    }
}
