// The record that asks for a level: handed by the mission map and the
// transition screen to the application's StartGame, which passes it on to the
// level controller. Copied by value.
#pragma once

#include <cstdint>

struct LevelRequest {
    std::int32_t m_nReserved = 0;  ///< always 0
    std::int32_t m_bRestart = 0;   ///< set when the level is restarted; nothing reads it
    std::int32_t m_nLevel = 0;     ///< the level to play, 0 to 44
};
