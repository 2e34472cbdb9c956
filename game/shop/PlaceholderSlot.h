// An empty fixture place of the shop layout, shown only in edit mode.
#pragma once

#include <cstdint>

class BrevanaShop;
class InteractiveObject;
class TemplateReader;

/// The placeholder object (listed and owned by the shop's object list) and
/// the place it stands on.
struct PlaceholderSlot {
    /// Reads one record of the layout (template path, x, y, facing), creates
    /// the object on the shop's list and marks it: placeholder, no layout, no
    /// footprint, at the record's position and facing. A template whose
    /// class is not interactive is refused (BrevanaShop::LoadLevel then
    /// takes back everything the layout listed).
    void Load(TemplateReader& reader, BrevanaShop& shop);

    InteractiveObject* m_lpObject = nullptr;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    std::int32_t m_nFacing = 0;
};
