// The ambient-sound player: an empty list, so its update has nothing to do.
#include "game/level/EnvSounds.h"

EnvSounds::EnvSounds() = default;

EnvSounds::~EnvSounds() = default;

void EnvSounds::Update() {
    if (m_SoundList.empty()) return;
}
