// Reading WAV sounds: the RIFF header, the "fmt " chunk and the "data" chunk,
// from a file or a wave resource.
#include "engine/sound/CWaveReader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/sound/SoundTrace.h"

using namespace platform;

namespace {

// Parses a WAV from a file or from a copied resource and serves its samples in pieces. Open gets a
// handle, lets ReadMMIO check the header and store the format, then lets ResetFile enter the data
// chunk; Read copies from there and counts down m_Chunk.size. ResetFile relies on the m_RiffChunk
// that ReadMMIO filled, so that order matters. After a reset the same data can be read again
// without reopening.
constexpr std::uint32_t kRiff = RiffFourCC('R', 'I', 'F', 'F');
constexpr std::uint32_t kWave = RiffFourCC('W', 'A', 'V', 'E');
constexpr std::uint32_t kFmt = RiffFourCC('f', 'm', 't', ' ');
constexpr std::uint32_t kData = RiffFourCC('d', 'a', 't', 'a');

/// Bytes of the plain PCM format record in a "fmt " chunk.
constexpr std::uint32_t kPcmFormatBytes = 16;
/// Bytes of the record with its extra-size field.
constexpr std::uint32_t kExtendedFormatBytes = 18;

std::uint16_t Little16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Reads the lowest byte first whatever the host's byte order or the pointer's alignment: 44 AC 00
// 00 in hex gives 0x0000AC44, which is 44100.
std::uint32_t Little32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

CWaveReader::~CWaveReader() {
    Close();
    m_pwfx.reset();
}

// The storage is a byte array because the format's extra bytes lie in the same block, straight
// after the record.
WaveFormat* CWaveReader::GetFormat() const { return reinterpret_cast<WaveFormat*>(m_pwfx.get()); }

bool CWaveReader::AllocateFormat(std::uint16_t extraSize) {
    m_pwfx.reset(new (std::nothrow) std::uint8_t[sizeof(WaveFormat) + extraSize]);
    if (!m_pwfx) return false;
    // Constructs the record in the raw bytes with its fields at zero; GetFormat then views the
    // same bytes as a WaveFormat.
    new (m_pwfx.get()) WaveFormat{};
    std::memset(m_pwfx.get() + sizeof(WaveFormat), 0, extraSize);
    return true;
}

AudioResult CWaveReader::Open(const char16_t* fileName, const WaveFormat* /*format*/, std::uint32_t flags) {
    if (flags != WAVEFILE_READ) return E_INVALIDARG;
    // Set before the Close below, which acts only in read mode.
    m_nFlags = flags;
    if (fileName == nullptr) return E_INVALIDARG;
    m_pwfx.reset();
    Close();
    // Cleared early so that an Open that fails further down reports a size of 0 and not that of
    // the previous sound.
    m_nSize = 0;

    m_lpRiff = RiffOpenFile(fileName);
    // A file that is too large ends the call here; the resource lookup is tried only when no file
    // could be opened.
    if (m_lpRiff != nullptr && RiffSize(m_lpRiff) > kMaxWaveFileBytes) {
        RiffClose(m_lpRiff);
        m_lpRiff = nullptr;
        return BV_SOUND_TRACE("wave file size", E_FAIL);
    }
    if (m_lpRiff == nullptr) {
        const AudioResource* found = FindAudioResource(fileName, u"WAVE");
        if (found == nullptr) found = FindAudioResource(fileName, u"WAV");
        if (found == nullptr) return BV_SOUND_TRACE("FindResource", E_FAIL);
        const AudioResource* loaded = found;
        if (loaded == nullptr) return BV_SOUND_TRACE("LoadResource", E_FAIL);
        const std::size_t size = loaded->size;
        if (size == 0) return BV_SOUND_TRACE("SizeofResource", E_FAIL);
        const auto* locked = static_cast<const std::uint8_t*>(loaded->data);
        if (locked == nullptr) return BV_SOUND_TRACE("LockResource", E_FAIL);
        try {
            // The handle opened below reads from this copy, so the vector must stay unchanged
            // until the handle is closed.
            m_lpResourceBuffer.assign(locked, locked + size);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        m_lpRiff = RiffOpenMemory(m_lpResourceBuffer.data(), m_lpResourceBuffer.size());
        if (m_lpRiff == nullptr) return E_FAIL;
    }

    AudioResult hr = ReadMMIO();
    if (FAILED(hr)) {
        RiffClose(m_lpRiff);
        m_lpRiff = nullptr;
        return BV_SOUND_TRACE("ReadMMIO", hr);
    }
    hr = ResetFile();
    if (FAILED(hr)) return BV_SOUND_TRACE("ResetFile", hr);
    // Kept apart from m_Chunk.size, which Read counts down, so GetSize goes on giving the full
    // length.
    m_nSize = m_Chunk.size;
    return S_OK;
}

// Walks the header in file order. The RIFF chunk stays in m_RiffChunk as the parent for later
// searches, and a failure leaves no format behind.
AudioResult CWaveReader::ReadMMIO() {
    m_pwfx.reset();
    if (RiffDescend(m_lpRiff, &m_RiffChunk, nullptr, 0) != RIFF_OK) return BV_SOUND_TRACE("mmioDescend", E_FAIL);
    if (m_RiffChunk.id != kRiff || m_RiffChunk.formType != kWave) return BV_SOUND_TRACE("mmioFOURCC", E_FAIL);

    RiffChunk format;
    format.id = kFmt;
    // The search skips other chunks inside the RIFF chunk until it meets "fmt ".
    if (RiffDescend(m_lpRiff, &format, &m_RiffChunk, RIFF_FINDCHUNK) != RIFF_OK) {
        return BV_SOUND_TRACE("mmioDescend", E_FAIL);
    }
    if (format.size < kPcmFormatBytes) return BV_SOUND_TRACE("sizeof(PCMWAVEFORMAT)", E_FAIL);
    std::uint8_t pcm[kPcmFormatBytes];
    if (RiffRead(m_lpRiff, pcm, sizeof pcm) != static_cast<std::int64_t>(sizeof pcm)) {
        return BV_SOUND_TRACE("mmioRead", E_FAIL);
    }
    const std::uint16_t tag = Little16(pcm);

    std::uint16_t extraSize = 0;
    if (tag == WAVE_FORMAT_PCM) {
        // Plain PCM has no extra bytes, so whatever follows the 16-byte record in the chunk is
        // ignored.
        if (!AllocateFormat(0)) return BV_SOUND_TRACE("m_pwfx", E_FAIL);
    } else {
        // The extra-size field and the bytes it counts are taken only from
        // inside the chunk: a chunk too short for the field has none, and one
        // whose field counts past its end is damaged.
        if (format.size >= kExtendedFormatBytes) {
            std::uint8_t field[2];
            if (RiffRead(m_lpRiff, field, sizeof field) != static_cast<std::int64_t>(sizeof field)) {
                return BV_SOUND_TRACE("mmioRead", E_FAIL);
            }
            extraSize = Little16(field);
            // In a chunk of 50 bytes a field of 32 just fits, as 18 + 32 = 50; a field of 33 would
            // need 51 and is refused.
            if (kExtendedFormatBytes + static_cast<std::uint32_t>(extraSize) > format.size) {
                return BV_SOUND_TRACE("mmioRead", E_FAIL);
            }
        }
        if (!AllocateFormat(extraSize)) return BV_SOUND_TRACE("new", E_FAIL);
        // The read position is now just past the size field, so the extra bytes go straight in
        // behind the record.
        if (extraSize != 0 &&
            RiffRead(m_lpRiff, m_pwfx.get() + sizeof(WaveFormat), extraSize) != static_cast<std::int64_t>(extraSize)) {
            m_pwfx.reset();
            return BV_SOUND_TRACE("mmioRead", E_FAIL);
        }
    }
    WaveFormat* wfx = GetFormat();
    // Filled in only now because AllocateFormat zeroes the record. The offsets are those of the 16
    // bytes in pcm.
    wfx->formatTag = tag;
    wfx->channels = Little16(pcm + 2);
    wfx->samplesPerSec = Little32(pcm + 4);
    wfx->avgBytesPerSec = Little32(pcm + 8);
    wfx->blockAlign = Little16(pcm + 12);
    wfx->bitsPerSample = Little16(pcm + 14);
    wfx->extraSize = extraSize;

    if (RiffAscend(m_lpRiff, &format) != RIFF_OK) {
        m_pwfx.reset();
        return BV_SOUND_TRACE("mmioAscend", E_FAIL);
    }
    return S_OK;
}

AudioResult CWaveReader::ResetFile() {
    if (m_lpRiff == nullptr) return CO_E_NOTINITIALIZED;
    if (m_nFlags == WAVEFILE_READ) {
        // The chunk's data begins with the four letters of the form type, so 4 more bytes lead to
        // the first inner chunk. With the header at the start of the file that is 8 + 4 = 12.
        if (RiffSeek(m_lpRiff, static_cast<std::int64_t>(m_RiffChunk.dataOffset) + 4, 0) == -1) {
            return BV_SOUND_TRACE("mmioSeek", E_FAIL);
        }
        // The search takes the wanted id from this field. On success the chunk is described
        // afresh, which undoes the countdown made by Read.
        m_Chunk.id = kData;
        if (RiffDescend(m_lpRiff, &m_Chunk, &m_RiffChunk, RIFF_FINDCHUNK) != RIFF_OK) {
            return BV_SOUND_TRACE("mmioDescend", E_FAIL);
        }
        // A data chunk that claims more bytes than the file holds is damaged.
        if (static_cast<std::uint64_t>(m_Chunk.dataOffset) + m_Chunk.size > RiffSize(m_lpRiff)) {
            // The sum is taken in 64 bits, so a huge claimed size cannot wrap round to a small one
            // and slip through.
            return BV_SOUND_TRACE("data chunk size", E_FAIL);
        }
    }
    return S_OK;
}

AudioResult CWaveReader::Read(std::uint8_t* destination, std::uint32_t size, std::uint32_t* bytesRead) {
    if (m_lpRiff == nullptr) return CO_E_NOTINITIALIZED;
    if (destination == nullptr || size == 0) return E_INVALIDARG;
    if (bytesRead != nullptr) *bytesRead = 0;

    if (RiffGetInfo(m_lpRiff, &m_IoInfo) != RIFF_OK) return BV_SOUND_TRACE("mmioGetInfo", E_FAIL);
    // With 100 bytes left a request for 300 gives 100. With none left the loop is skipped and the
    // call succeeds with a count of 0.
    const std::uint32_t wanted = std::min(size, m_Chunk.size);
    std::uint32_t done = 0;
    while (done < wanted) {
        // Equal pointers mean the I/O buffer is used up. If they are still equal after advancing,
        // the input ended before the chunk did.
        if (m_IoInfo.next == m_IoInfo.endRead) {
            if (RiffAdvance(m_lpRiff, &m_IoInfo) != RIFF_OK) {
                m_Chunk.size -= done;
                return BV_SOUND_TRACE("mmioAdvance", E_FAIL);
            }
            if (m_IoInfo.next == m_IoInfo.endRead) {
                m_Chunk.size -= done;
                return BV_SOUND_TRACE("mmioinfoIn.pchNext", E_FAIL);
            }
        }
        const std::uint32_t take =
            std::min<std::uint32_t>(wanted - done, static_cast<std::uint32_t>(m_IoInfo.endRead - m_IoInfo.next));
        std::memcpy(destination + done, m_IoInfo.next, take);
        m_IoInfo.next += take;
        done += take;
    }
    m_Chunk.size -= done;
    // The loop moved only the local copy of the read pointer; handing it back makes the next Read
    // go on after these bytes.
    if (RiffSetInfo(m_lpRiff, &m_IoInfo) != RIFF_OK) return BV_SOUND_TRACE("mmioSetInfo", E_FAIL);
    if (bytesRead != nullptr) *bytesRead = done;
    return S_OK;
}

// The handle is closed before the resource bytes it may read from are cleared. Format and size are
// kept, so GetFormat and GetSize still answer afterwards.
AudioResult CWaveReader::Close() {
    if (m_nFlags == WAVEFILE_READ) {
        RiffClose(m_lpRiff);
        m_lpRiff = nullptr;
        m_lpResourceBuffer.clear();
    }
    return S_OK;
}
