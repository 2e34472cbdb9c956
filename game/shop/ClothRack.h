// A clothes rack: the garments it offers by kind, laid out on it, the
// restock timer and the price tag shown in upgrade mode.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/shop/InteractiveObject.h"

class ClothItem;

/// Type 11. Stored in the profile's shop layout.
class ClothRack : public InteractiveObject {
public:
    /// Garment kinds index the profile's nine remembered templates.
    static constexpr std::int32_t kKindCount = 9;
    /// The most garments a rack holds (kinds times items per kind): each one
    /// is made from its template at every restock.
    static constexpr std::int32_t kMaxStock = 64;
    /// The price tag's picture and text.
    static constexpr const char16_t* kPriceTagImage = u"Resource\\PriceTag.pic";
    static constexpr std::int32_t kPriceTagText = 155;

    /// Queue limit 2, five items per kind, stored in the layout.
    ClothRack();
    /// Deletes the stock, last first.
    ~ClothRack() override;

    /// The interactive fields, stock origin and step, items per kind, price
    /// tag offset, timer sprite, kinds with their garment templates, the
    /// first restock, then the item positions. A kind outside 0 to 8, a
    /// negative item count or too few positions are refused before anything
    /// is stocked.
    void Load(TemplateReader& reader) override;
    /// The interactive update; an empty rack restocks when its timer shows its last frame.
    void Update() override;
    /// Sprite and marks, the price tag in upgrade mode, the stock, the marks
    /// again and, while empty, the timer.
    void Draw() override;
    /// The sprite's and the timer's paused flags.
    void SetPaused(bool paused) override;
    /// Hands the player garments from the last stock place: one per visit
    /// from a one-kind rack, else while its hands take them; with none taken
    /// the player's queue is dropped.
    void OnPlayerArrive(Player* player) override;

    /// Refills every kind with items per kind garments, taking each kind's
    /// template from the current profile, or giving it to the profile when
    /// the profile's slot is empty.
    void Restock();
    /// Optionally empties the stock, then appends count garments of the template.
    void AddStock(std::u16string_view templatePath, std::int32_t count, bool clearFirst);
    /// Deletes the stock, last first.
    void ClearStock();
    /// The price of one garment of each kind in the stock.
    std::int32_t GetPriceTagSum() const;
    /// Places the garments on the rack and draws them, the last first.
    void DrawStock();

    std::vector<ClothItem*> m_Stock;  ///< owned; grouped by kind in kind order
    std::vector<platform::GfxVector2> m_ItemPositions;
    platform::GfxVector2 m_StockOrigin{0.0f, 0.0f};
    platform::GfxVector2 m_StockStep{0.0f, 0.0f};
    std::int32_t m_nItemsPerKind = 5;
    std::unique_ptr<CSprite> m_lpTimer;
    std::vector<std::u16string> m_Templates;  ///< garment template per kind
    std::vector<std::int32_t> m_Kinds;        ///< 0 to 8
    platform::GfxVector2 m_PriceTagOffset{0.0f, 0.0f};
    std::int32_t m_nPriceTagValue = 0;
    std::int32_t m_nPriceTagImage = -1;
};
