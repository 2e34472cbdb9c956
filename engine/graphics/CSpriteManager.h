// The list of every live sprite and its once-per-frame advance from the
// millisecond clock.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Singleton.h"

class CSprite;

/// Keeps every live sprite in creation order and advances all of them by the
/// same elapsed time once per frame. It lists the sprites; their owners create
/// and delete them. One instance, reached through Singleton<CSpriteManager>.
class CSpriteManager : public Singleton<CSpriteManager> {
public:
    /// Registers the instance and records the current time as the last update.
    CSpriteManager();
    /// Empties the list without deleting the sprites; clears the registration.
    ~CSpriteManager();
    CSpriteManager(const CSpriteManager&) = delete;
    CSpriteManager& operator=(const CSpriteManager&) = delete;

    /// now - last (unsigned, so the clock's wrap-around is harmless) goes to
    /// every listed sprite's Update in list order, paused ones included; then
    /// last := now.
    void Update();

    /// Appends a sprite (its constructor does this).
    void AddSprite(CSprite* sprite);
    /// Takes a sprite off the list (its destructor does this).
    void RemoveSprite(CSprite* sprite);
    /// The listed sprites in creation order.
    const std::vector<CSprite*>& GetSprites() const { return m_SpriteList; }

    std::vector<CSprite*> m_SpriteList;  ///< every live sprite, in creation order
    std::uint32_t m_nLastUpdate;         ///< clock reading of the previous update (milliseconds)
};
