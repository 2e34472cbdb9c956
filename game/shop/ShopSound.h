// The common sound effects the shop's objects play, by their id in the
// game's sound list, and the call that plays one.
#pragma once

#include <cstdint>

/// Ids of the effects in the game's sound list (CommonSounds).
enum ShopSound : std::int32_t {
    kSoundBell = 2,          ///< "sound\bell.wav": a customer enters
    kSoundCashier = 3,       ///< "sound\cashier.wav": a customer pays
    kSoundDoor = 4,          ///< "sound\cr_door.wav": a fitting-room door
    kSoundHiMale1 = 5,       ///< "sound\himale1.wav" to "sound\himale4.wav": ids 5 to 8
    kSoundHiFemale1 = 9,     ///< "sound\hifemale1.wav" to "sound\hifemale4.wav": ids 9 to 12
    kSoundCollect = 13,      ///< "sound\collect.wav": a bonus item collected
    kSoundSwapCorrect = 14,  ///< "sound\swap_correct.wav": a bonus item appears
    kSoundCloth = 16,        ///< "sound\cloth.wav": garments taken from a rack
};

/// Plays a common effect once, unless sound is muted. Without the game's
/// sound list (a shop run by a tool or a test) nothing plays.
void PlayShopSound(std::int32_t id);
