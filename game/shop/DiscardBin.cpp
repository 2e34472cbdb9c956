// The discard bin.
#include "game/shop/DiscardBin.h"

#include "game/shop/Player.h"

// Deletes everything an arriving player carries and then posts event 6.
DiscardBin::DiscardBin() { m_nQueueLimit = 1; }

void DiscardBin::OnPlayerArrive(Player* player) {
    player->DropItems();
    PostEvent(6, 0);
}
