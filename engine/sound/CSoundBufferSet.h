// The buffers of one loaded sound: one or more copies of the same wave, so
// that the sound can play several times at once, with the reader kept open to
// fill a copy again after the system took its memory away.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/Audio.h"

class CWaveReader;

class CSoundBufferSet {
public:
    /// Takes over numBuffers buffers (copying the pointers) and the reader,
    /// and fills buffer 0 with the wave, without repeating it.
    CSoundBufferSet(platform::AudioBuffer* const* buffers, std::uint32_t bufferSize, std::uint32_t numBuffers,
                    std::unique_ptr<CWaveReader> waveFile, std::uint32_t creationFlags);
    /// Releases every buffer, closes the reader and frees it.
    virtual ~CSoundBufferSet();
    CSoundBufferSet(const CSoundBufferSet&) = delete;
    CSoundBufferSet& operator=(const CSoundBufferSet&) = delete;

    /// Plays the sound on a free buffer (a playing one, chosen at random,
    /// when every copy plays), setting the controls the buffers were created
    /// with: volume, frequency (unless -1) and pan.
    platform::AudioResult Play(std::uint32_t priority, std::uint32_t playFlags, std::int32_t volume,
                               std::int32_t frequency, std::int32_t pan);
    /// Stops every buffer; the results are combined with a bitwise or.
    platform::AudioResult Stop();
    /// Moves every buffer's play position to 0; the results are or-ed.
    platform::AudioResult Reset();
    /// Whether any buffer is playing.
    bool IsSoundPlaying() const;
    /// Buffer index, or null when there is no array or index is not below the count.
    platform::AudioBuffer* GetBuffer(std::uint32_t index) const;

    /// The first buffer that is not playing; when all play, one chosen with
    /// the program's random generator. Null when there is no array.
    platform::AudioBuffer* GetFreeBuffer() const;
    /// Restores a lost buffer; S_FALSE when it was not lost. wasRestored (may
    /// be null) tells whether it was. Gives up with DSERR_BUFFERLOST when the
    /// buffer stays lost for about a second.
    platform::AudioResult RestoreBuffer(platform::AudioBuffer* buffer, bool* wasRestored);
    /// Writes the wave into the whole buffer: the rest of a longer buffer is
    /// silence, or the wave again when repeatIfShorter is set.
    platform::AudioResult FillBufferWithSound(platform::AudioBuffer* buffer, bool repeatIfShorter);

    /// How many times RestoreBuffer tries before it gives up, 10 ms apart.
    static constexpr int kMaxRestoreAttempts = 100;

private:
    std::unique_ptr<platform::AudioBuffer*[]> m_lpBuffers;  ///< one per copy (owned)
    std::uint32_t m_nBufferSize;                            ///< bytes of each buffer (the wave's data size)
    std::unique_ptr<CWaveReader> m_lpWaveFile;              ///< kept open for refilling
    std::uint32_t m_nNumBuffers;                            ///< the number of buffers
    std::uint32_t m_nCreationFlags;                         ///< DSBCAPS_* of the buffers
};
