// The sprite manager: the list of live sprites and their per-frame advance.
#include "engine/graphics/CSpriteManager.h"

#include <algorithm>

#include "engine/graphics/CSprite.h"
#include "platform/system/Clock.h"

// Sprites add and remove themselves on construction and destruction, and an update pass advances
// those listed by one shared clock difference.
CSpriteManager::CSpriteManager() : m_nLastUpdate(platform::GetMilliseconds()) {}

CSpriteManager::~CSpriteManager() { m_SpriteList.clear(); }

void CSpriteManager::Update() {
    const std::uint32_t now = platform::GetMilliseconds();
    const std::uint32_t elapsed = now - m_nLastUpdate;
    // Adding or removing a sprite inside this loop would invalidate its iterators.
    for (CSprite* sprite : m_SpriteList) sprite->Update(elapsed);
    // Keeps the reading from before the loop, so time spent in it counts next pass.
    m_nLastUpdate = now;
}

void CSpriteManager::AddSprite(CSprite* sprite) { m_SpriteList.push_back(sprite); }

void CSpriteManager::RemoveSprite(CSprite* sprite) {
    const auto it = std::find(m_SpriteList.begin(), m_SpriteList.end(), sprite);
    // An unlisted sprite is ignored; erasing keeps the others in order.
    if (it != m_SpriteList.end()) m_SpriteList.erase(it);
}
