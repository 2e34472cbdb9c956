// Playing, stopping, rewinding, restoring and filling the buffers of one sound.
#include "engine/sound/CSoundBufferSet.h"

#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "engine/core/Random.h"
#include "engine/sound/CWaveReader.h"
#include "engine/sound/SoundTrace.h"

using namespace platform;

// Plays one wave through several device buffers, so that overlapping plays get separate buffers
// while an idle one is left. Play asks GetFreeBuffer for a buffer, lets RestoreBuffer bring back
// lost memory, refills it with FillBufferWithSound only after such a restore, then sets the
// controls and starts it. The buffers share one reader with one read position, so a fill rewinds
// it before reading. If the pointer array could not be allocated, the set stays empty and its
// methods answer with an error code, null or false.
CSoundBufferSet::CSoundBufferSet(AudioBuffer* const* buffers, std::uint32_t bufferSize, std::uint32_t numBuffers,
                                 std::unique_ptr<CWaveReader> waveFile, std::uint32_t creationFlags)
    : m_nBufferSize(bufferSize),
      m_lpWaveFile(std::move(waveFile)),
      m_nNumBuffers(numBuffers),
      m_nCreationFlags(creationFlags) {
    // A failed allocation gives null instead of throwing, and null is the mark the other methods
    // test for an unusable set.
    m_lpBuffers.reset(new (std::nothrow) AudioBuffer*[numBuffers]);
    if (m_lpBuffers) {
        for (std::uint32_t i = 0; i < numBuffers; ++i) m_lpBuffers[i] = buffers[i];
        if (numBuffers > 0) FillBufferWithSound(m_lpBuffers[0], false);
    } else {
        // The set has taken over the references even when it cannot store them, so they are
        // released here; the caller must not release them again.
        for (std::uint32_t i = 0; i < numBuffers; ++i) {
            if (buffers[i] != nullptr) buffers[i]->Release();
        }
    }
}

CSoundBufferSet::~CSoundBufferSet() {
    if (m_lpBuffers) {
        for (std::uint32_t i = 0; i < m_nNumBuffers; ++i) {
            if (m_lpBuffers[i] != nullptr) {
                m_lpBuffers[i]->Release();
                m_lpBuffers[i] = nullptr;
            }
        }
    }
    m_lpBuffers.reset();
    if (m_lpWaveFile) m_lpWaveFile->Close();
    m_lpWaveFile.reset();
}

AudioResult CSoundBufferSet::RestoreBuffer(AudioBuffer* buffer, bool* wasRestored) {
    if (buffer == nullptr) return CO_E_NOTINITIALIZED;
    if (wasRestored != nullptr) *wasRestored = false;

    std::uint32_t status = 0;
    AudioResult hr = buffer->GetStatus(&status);
    if (FAILED(hr)) return BV_SOUND_TRACE("GetStatus", hr);
    // S_FALSE is a success code, so callers that test FAILED carry on; it tells them the contents
    // are intact and need no refill.
    if ((status & DSBSTATUS_BUFFERLOST) == 0) return S_FALSE;

    // The system may keep the memory for a while (another program holds the
    // device); wait it out, but not for ever.
    for (int attempt = 0;; ++attempt) {
        hr = buffer->Restore();
        if (hr != DSERR_BUFFERLOST) break;
        // The test comes before the sleep: 100 attempts have 99 pauses between them, about 990 ms,
        // and the last attempt returns at once.
        if (attempt + 1 >= kMaxRestoreAttempts) return DSERR_BUFFERLOST;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Restoring gives back the memory but not the samples, so Play uses this flag to decide on a
    // refill.
    if (wasRestored != nullptr) *wasRestored = true;
    return S_OK;
}

AudioResult CSoundBufferSet::FillBufferWithSound(AudioBuffer* buffer, bool repeatIfShorter) {
    if (buffer == nullptr || !m_lpWaveFile) return CO_E_NOTINITIALIZED;

    // A lost buffer cannot be locked, so it is restored first. The S_FALSE of a buffer that was
    // not lost passes this test.
    AudioResult hr = RestoreBuffer(buffer, nullptr);
    if (FAILED(hr)) return BV_SOUND_TRACE("RestoreBuffer", hr);

    void* locked = nullptr;
    std::uint32_t lockedSize = 0;
    // A lock that starts at 0 and spans the whole buffer does not wrap round its end, so the
    // second pointer and size are not asked for.
    hr = buffer->Lock(0, m_nBufferSize, &locked, &lockedSize, nullptr, nullptr);
    if (FAILED(hr)) return BV_SOUND_TRACE("Lock", hr);
    auto* bytes = static_cast<std::uint8_t*>(locked);

    // An earlier fill leaves the reader at the end of what it read, with its remaining size used
    // up; going back renews both.
    m_lpWaveFile->ResetFile();
    std::uint32_t read = 0;
    hr = m_lpWaveFile->Read(bytes, lockedSize, &read);
    if (FAILED(hr)) return BV_SOUND_TRACE("Read", hr);

    const WaveFormat* format = m_lpWaveFile->GetFormat();
    // Samples of 8 bits are unsigned with their middle at 0x80, while wider PCM samples are signed
    // and silent at 0.
    const std::uint8_t silence = format != nullptr && format->bitsPerSample == 8 ? 0x80 : 0x00;
    if (read == 0) {
        std::memset(bytes, silence, lockedSize);
    } else if (read < lockedSize) {
        if (repeatIfShorter) {
            // With 1000 bytes locked and a wave of 400, the first read gives 400, the loop adds
            // 400, and the last pass is cut to 200.
            std::uint32_t filled = read;
            while (filled < lockedSize) {
                hr = m_lpWaveFile->ResetFile();
                if (FAILED(hr)) return BV_SOUND_TRACE("ResetFile", hr);
                hr = m_lpWaveFile->Read(bytes + filled, lockedSize - filled, &read);
                if (FAILED(hr)) return BV_SOUND_TRACE("Read", hr);
                filled += read;
            }
        } else {
            std::memset(bytes + read, silence, lockedSize - read);
        }
    }

    buffer->Unlock(locked, lockedSize, nullptr, 0);
    return S_OK;
}

AudioBuffer* CSoundBufferSet::GetFreeBuffer() const {
    if (!m_lpBuffers || m_nNumBuffers == 0) return nullptr;
    std::uint32_t i = 0;
    for (; i < m_nNumBuffers; ++i) {
        if (m_lpBuffers[i] != nullptr) {
            std::uint32_t status = 0;
            m_lpBuffers[i]->GetStatus(&status);
            if ((status & DSBSTATUS_PLAYING) == 0) break;
        }
    }
    // The index equals the count only when the loop found no idle buffer; null entries are passed
    // over.
    if (i != m_nNumBuffers) return m_lpBuffers[i];
    // The cast to unsigned comes before the remainder, so a negative random value still gives an
    // index from 0 to m_nNumBuffers - 1.
    return m_lpBuffers[static_cast<std::uint32_t>(RandomRaw()) % m_nNumBuffers];
}

AudioBuffer* CSoundBufferSet::GetBuffer(std::uint32_t index) const {
    if (!m_lpBuffers) return nullptr;
    if (index >= m_nNumBuffers) return nullptr;
    return m_lpBuffers[index];
}

AudioResult CSoundBufferSet::Play(std::uint32_t priority, std::uint32_t playFlags, std::int32_t volume,
                                  std::int32_t frequency, std::int32_t pan) {
    if (!m_lpBuffers) return CO_E_NOTINITIALIZED;

    AudioBuffer* buffer = GetFreeBuffer();
    if (buffer == nullptr) return BV_SOUND_TRACE("GetFreeBuffer", E_FAIL);

    bool restored = false;
    AudioResult hr = RestoreBuffer(buffer, &restored);
    if (FAILED(hr)) return BV_SOUND_TRACE("RestoreBuffer", hr);
    if (restored) {
        hr = FillBufferWithSound(buffer, false);
        if (FAILED(hr)) return BV_SOUND_TRACE("FillBufferWithSound", hr);
    }

    // DirectSound refuses a control that the buffer was not created with, so each setting depends
    // on its creation flag.
    if ((m_nCreationFlags & DSBCAPS_CTRLVOLUME) != 0) buffer->SetVolume(volume);
    if (frequency != -1 && (m_nCreationFlags & DSBCAPS_CTRLFREQUENCY) != 0) {
        buffer->SetFrequency(static_cast<std::uint32_t>(frequency));
    }
    if ((m_nCreationFlags & DSBCAPS_CTRLPAN) != 0) buffer->SetPan(pan);

    return buffer->Play(0, priority, playFlags);
}

// Stopping keeps the play position, so a later Play on the same buffer goes on from there unless
// Reset was called.
AudioResult CSoundBufferSet::Stop() {
    if (!m_lpBuffers) return CO_E_NOTINITIALIZED;
    AudioResult hr = 0;
    for (std::uint32_t i = 0; i < m_nNumBuffers; ++i) {
        // A failure code has its top bit set and the or keeps it, so FAILED works on the sum. With
        // several failures the value may match no single code.
        if (m_lpBuffers[i] != nullptr) hr |= m_lpBuffers[i]->Stop();
    }
    return hr;
}

// This moves the positions only; a buffer that is playing goes on playing from the start.
AudioResult CSoundBufferSet::Reset() {
    if (!m_lpBuffers) return CO_E_NOTINITIALIZED;
    AudioResult hr = 0;
    for (std::uint32_t i = 0; i < m_nNumBuffers; ++i) {
        if (m_lpBuffers[i] != nullptr) hr |= m_lpBuffers[i]->SetCurrentPosition(0);
    }
    return hr;
}

bool CSoundBufferSet::IsSoundPlaying() const {
    if (!m_lpBuffers) return false;
    bool playing = false;
    for (std::uint32_t i = 0; i < m_nNumBuffers; ++i) {
        if (m_lpBuffers[i] != nullptr) {
            std::uint32_t status = 0;
            m_lpBuffers[i]->GetStatus(&status);
            playing |= (status & DSBSTATUS_PLAYING) != 0;
        }
    }
    return playing;
}
