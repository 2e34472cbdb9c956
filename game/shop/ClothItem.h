// A garment: racks hold it, the player carries it, customers want it, try
// it on and pay for it.
#pragma once

#include <cstdint>
#include <memory>

#include "game/shop/Obstacle.h"

/// Type 1. Never on the shop's object list: whoever holds it draws it.
class ClothItem : public Obstacle {
public:
    ClothItem();
    /// Deletes the body and the icon sprite, each once.
    ~ClothItem() override;

    /// The footprint fields, then kind, price, icon sprite table, icon draw
    /// offset x and y.
    void Load(TemplateReader& reader) override;
    /// Switches the garment's look to its icon for good: the icon sprite and
    /// the icon draw offset (a customer's think balloon does this).
    void ShowIcon();
    /// Whether the icon is the garment's look.
    bool IsShowingIcon() const { return m_lpImage != nullptr && m_lpImage == m_lpClothImages.get(); }

    std::int32_t m_nKind = 0;     ///< 0..8
    std::int32_t m_nPrice = 0;
    CSprite* m_lpBodyImage = nullptr;         ///< the sprite of the common fields (owned by the base)
    std::unique_ptr<CSprite> m_lpClothImages;  ///< the icon sprite
    float m_fBodyOffsetX = 0.0f;              ///< the draw offset of the common fields
    float m_fBodyOffsetY = 0.0f;
    float m_fIconOffsetX = 0.0f;
    float m_fIconOffsetY = 0.0f;
};
