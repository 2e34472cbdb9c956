// Objects with a floor footprint.
#include "game/shop/Obstacle.h"

#include "game/shop/TemplateReader.h"

// Reads an optional footprint from the template and turns its offsets into a rectangle around the
// object's current position.
Obstacle::Obstacle() = default;

Obstacle::~Obstacle() = default;

void Obstacle::Load(TemplateReader& reader) {
    GameObject::Load(reader);
    // With a zero flag the template holds no offsets, and m_bNoFootprint keeps its default of
    // true.
    if (reader.NextInt() == 0) return;
    m_nFootLeft = reader.NextPixels();
    m_nFootTop = reader.NextPixels();
    m_nFootRight = reader.NextPixels();
    m_nFootBottom = reader.NextPixels();
    m_bNoFootprint = false;
}

platform::Rect Obstacle::GetFootprint() const {
    if (m_bNoFootprint) return platform::Rect{-1, -1, -1, -1};
    const int width = GetWidth();
    const int height = GetHeight();
    const int x = ToPixel(m_fX);
    const int y = ToPixel(m_fY);
    // With x 100, y 200, a 40 by 60 frame and zero offsets, this gives 80, 140, 120, 200.
    return platform::Rect{m_nFootLeft + x - width / 2, m_nFootTop + y - height, m_nFootRight + x + width / 2,
                          m_nFootBottom + y};
}
