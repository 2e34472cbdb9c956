// Garments: kind, price, and the icon look of the think balloon.
#include "game/shop/ClothItem.h"

#include "engine/core/Exception.h"
#include "engine/graphics/CSprite.h"
#include "game/shop/TemplateReader.h"

ClothItem::ClothItem() = default;

ClothItem::~ClothItem() {
    // The body sprite goes with the base; the drawn pointer may name the icon.
    m_lpImage = nullptr;
}

void ClothItem::Load(TemplateReader& reader) {
    Obstacle::Load(reader);
    m_lpBodyImage = m_lpImage;
    m_fBodyOffsetX = m_fDrawOffsetX;
    m_fBodyOffsetY = m_fDrawOffsetY;
    m_nKind = reader.NextInt();
    m_nPrice = reader.NextInt();
    const std::u16string icon = reader.NextPath();
    try {
        m_lpClothImages = LoadSprite(icon.c_str());
    } catch (Exception* e) {
        delete e;
        reader.Fail(u"Cannot load the icon sprite table the template names");
    }
    BV_ASSERT(m_lpClothImages != nullptr, "m_lpClothImages[i] != NULL");
    m_fIconOffsetX = reader.NextFloat();
    m_fIconOffsetY = reader.NextFloat();
}

void ClothItem::ShowIcon() {
    if (!m_lpClothImages) return;
    m_lpImage = m_lpClothImages.get();
    m_fDrawOffsetX = m_fIconOffsetX;
    m_fDrawOffsetY = m_fIconOffsetY;
}
