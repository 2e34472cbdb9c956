// The layout's empty fixture places.
#include "game/shop/PlaceholderSlot.h"

#include "game/shop/BrevanaShop.h"
#include "game/shop/InteractiveObject.h"
#include "game/shop/TemplateReader.h"

void PlaceholderSlot::Load(TemplateReader& reader, BrevanaShop& shop) {
    const std::u16string path = reader.NextPath();
    m_fX = reader.NextFloat();
    m_fY = reader.NextFloat();
    m_nFacing = reader.NextInt();
    GameObject* object = shop.CreateFromTemplate(path, false);
    InteractiveObject* fixture = InteractiveObject::FromObject(object);
    // A plain object cannot stand for a fixture; the shop's load undoes what it listed.
    if (!fixture) reader.Fail(u"A placeholder's template does not make an interactive object");
    fixture->m_bPlaceholder = true;
    fixture->m_bNoLayout = true;
    fixture->m_bNoFootprint = true;
    fixture->m_fX = m_fX;
    fixture->m_fY = m_fY;
    fixture->m_nFacing = m_nFacing;
    m_lpObject = fixture;
}
