// The game's sound effects: the sound device for the game window and the
// loaded WAV sounds in numbered slots of three categories, with a volume
// from 0 to 100 per category. One instance, reached through
// Singleton<SoundManager>.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Singleton.h"
#include "platform/audio/Audio.h"

class CSoundBufferSet;
class CSoundDevice;

class SoundManager : public Singleton<SoundManager> {
public:
    /// The number of categories.
    static constexpr int kCategoryCount = 3;

    /// Registers the instance and opens the sound device for window at the
    /// priority level. A device that cannot be opened leaves the manager
    /// silent: every load then gives an empty slot.
    explicit SoundManager(platform::WindowObject* window);
    /// Stops and frees every sound, then releases the device.
    ~SoundManager();

    /// Loads a WAV into one buffer with a volume control and appends it to
    /// category; returns its index, also when the load failed (the slot is
    /// then empty). -1 for a category outside 0 to 2.
    std::int32_t LoadSound(const char16_t* fileName, std::int32_t category);
    /// Plays sound index of category at the category's volume, from its
    /// start; a sound still playing starts again from its beginning.
    void Play(std::int32_t index, std::int32_t category, bool loop);
    /// Stops sound index of category; an index below 0 stops every playing
    /// sound of the category.
    void Stop(std::int32_t index, std::int32_t category);
    /// Stops every playing sound of every category.
    void StopAll();
    /// Stores the category's volume (0 to 100) and applies it at once to the
    /// sounds of the category that are playing.
    void SetVolume(std::int32_t volume, std::int32_t category);
    /// Whether sound index of category plays (false for an empty slot). The
    /// index must name a slot of the category.
    bool IsPlaying(std::int32_t index, std::int32_t category) const;
    /// Stops and frees sound index of category 2, leaving its slot empty.
    void Unload(std::int32_t index);

    /// The attenuation, in hundredths of a decibel, of a volume from 0 to 100
    /// (clamped): -10000 for 0, otherwise (volume - 100) * 25.
    static std::int32_t GetAttenuation(std::int32_t volume);

protected:
    /// The sound of a slot, or null for an empty slot or one that does not
    /// exist (an index or category out of range).
    CSoundBufferSet* Find(std::int32_t index, std::int32_t category) const;

    std::unique_ptr<CSoundDevice> m_lpSoundManager;  ///< the device holder
    /// Per category, the sounds by index (null: failed to load, or unloaded).
    std::array<std::vector<std::unique_ptr<CSoundBufferSet>>, kCategoryCount> m_SoundList;
    std::int32_t m_nVolume[kCategoryCount] = {100, 100, 100};  ///< per category the last volume given
};
