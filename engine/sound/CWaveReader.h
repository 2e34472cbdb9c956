// Reads the format and the sample data of a WAV sound, from a file or, when
// no such file exists, from a wave resource of the program. The reader stays
// open so that a sound buffer can be filled again from it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"

/// The one open mode of the reader.
constexpr std::uint32_t WAVEFILE_READ = 1;
/// The largest wave file opened, in bytes: the game's effects are a few
/// hundred kilobytes, and this is minutes of CD-quality sound.
constexpr std::uint64_t kMaxWaveFileBytes = 64u * 1024 * 1024;

class CWaveReader {
public:
    CWaveReader() = default;
    /// Closes the reader and frees the format.
    ~CWaveReader();
    CWaveReader(const CWaveReader&) = delete;
    CWaveReader& operator=(const CWaveReader&) = delete;

    /// Opens fileName (mode WAVEFILE_READ; format is not used for reading):
    /// the file, else the resource of that name of type "WAVE" or "WAV"; reads
    /// the format and finds the "data" chunk, whose size becomes GetSize. A
    /// file larger than kMaxWaveFileBytes fails (E_FAIL).
    platform::AudioResult Open(const char16_t* fileName, const platform::WaveFormat* format, std::uint32_t flags);
    /// Closes the file (and frees a resource copy).
    platform::AudioResult Close();
    /// Reads the "RIFF"/"WAVE" header and the "fmt " chunk into the format.
    platform::AudioResult ReadMMIO();
    /// Goes back to the start of the "data" chunk.
    platform::AudioResult ResetFile();
    /// Reads up to size bytes of the data chunk (cut to what is left of it)
    /// into destination; bytesRead (may be null) receives the count.
    platform::AudioResult Read(std::uint8_t* destination, std::uint32_t size, std::uint32_t* bytesRead);

    /// The data chunk's size in bytes (0 until a wave was opened).
    std::uint32_t GetSize() const { return m_nSize; }
    /// The wave's format (null until one was read). extraSize bytes follow it.
    platform::WaveFormat* GetFormat() const;

private:
    /// Allocates the format with extra bytes after it.
    bool AllocateFormat(std::uint16_t extraSize);

    std::unique_ptr<std::uint8_t[]> m_pwfx;      ///< a WaveFormat followed by its extra bytes
    platform::RiffHandle m_lpRiff = nullptr;     ///< the open file or memory
    platform::RiffChunk m_Chunk;                 ///< the "data" chunk (its size shrinks as it is read)
    platform::RiffChunk m_RiffChunk;             ///< the "RIFF" chunk
    std::uint32_t m_nSize = 0;                   ///< the data size
    platform::RiffIoInfo m_IoInfo;               ///< the buffer used for reading
    std::uint32_t m_nFlags = 0;                  ///< the open mode
    std::vector<std::uint8_t> m_lpResourceBuffer;  ///< the copy of a resource's bytes
};
