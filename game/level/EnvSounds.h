// The ambient-sound player, a member of the application object. Its list of
// ambient effects stays empty (nothing adds to it), so it never plays.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Singleton.h"

class EnvSounds : public Singleton<EnvSounds> {
public:
    /// Registers the instance with an empty list.
    EnvSounds();
    /// Clears the registration.
    ~EnvSounds();

    /// The per-frame update: returns at once, as the list is empty.
    void Update();

    /// Sound-manager indices of the ambient effects (always empty).
    std::vector<std::int32_t> m_SoundList;
};
