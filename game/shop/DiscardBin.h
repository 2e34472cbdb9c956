// The discard bin: empties the player's hands.
#pragma once

#include "game/shop/InteractiveObject.h"

/// Type 16; its template holds the interactive fields only.
class DiscardBin : public InteractiveObject {
public:
    /// Queue limit 1.
    DiscardBin();

    /// Deletes what the player carries and posts tutorial event 6.
    void OnPlayerArrive(Player* player) override;
};
