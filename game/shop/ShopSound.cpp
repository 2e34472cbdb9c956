// Playing the shop's common effects.
#include "game/shop/ShopSound.h"

#include "game/level/CommonSounds.h"

void PlayShopSound(std::int32_t id) {
    if (!Singleton<CommonSounds>::Exists()) return;
    CommonSounds::Play(id, false);
}
