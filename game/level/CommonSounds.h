// The game's list of sound effects and music tracks: the eighteen common
// effects loaded into category 2 of the sound manager (so an effect's id is
// also its index there), the three music files, a random looping track, and
// muting while the game window is inactive. One instance, created at start-up
// after the music player, reached through Singleton<CommonSounds>.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Singleton.h"

/// The number of common effects.
constexpr std::int32_t GS_SOUND_COUNT = 18;

class CommonSounds : public Singleton<CommonSounds> {
public:
    /// The sound-manager category every effect is loaded into and played from.
    static constexpr std::int32_t kCategory = 2;
    /// The number of music tracks.
    static constexpr int kMusicCount = 3;
    /// Capacity, in characters, of a music file name.
    static constexpr std::size_t kFileNameLength = 512;

    /// Registers the instance, clears both flags, loads the effects in id
    /// order (a missing file leaves a silent slot) and stores the music names.
    CommonSounds();
    /// Clears the registration. The effects stay with the sound manager.
    ~CommonSounds();

    /// Plays effect id through the registered instance unless muted; asserts
    /// "id >= 0" and "id < GS_SOUND_COUNT".
    static void Play(std::int32_t id, bool loop);
    /// The sound-manager index of effect id; asserts "id >= 0" and
    /// "id < GS_SOUND_COUNT".
    std::int32_t GetHandle(std::int32_t id) const;
    /// Plays one of the three tracks at random and marks the music as on.
    void PlayRandomMusic();
    /// Once per frame: while the music is on, a track that has reached its
    /// end is moved back to its start and plays again.
    void UpdateMusic();
    /// Muting stops every playing effect and sets the music volume to 0;
    /// unmuting sets the music volume back to the stored MusicVolumn setting.
    void SetMuted(bool muted);

    std::int32_t m_nSoundHandle[GS_SOUND_COUNT];           ///< sound-manager index per effect
    char16_t m_szMusicFile[kMusicCount][kFileNameLength];  ///< the music files
    bool m_bMusicOn;                                       ///< a track was started and loops
    bool m_bMuted;                                         ///< effects are suppressed
};
