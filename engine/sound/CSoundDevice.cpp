// Opening the sound device and loading a sound into its buffers.
#include "engine/sound/CSoundDevice.h"

#include <new>

#include "engine/sound/CSoundBufferSet.h"
#include "engine/sound/CWaveReader.h"
#include "engine/sound/SoundTrace.h"

using namespace platform;

// Holds the device interface and turns a wave into a filled CSoundBufferSet. Initialize has to
// open the device before CreateSound can work. CreateSound opens a reader to learn the size and
// format, creates the buffers from them, and hands buffers and reader to the new set, which owns
// them from then on.
CSoundDevice::~CSoundDevice() { Release(); }

void CSoundDevice::Release() {
    if (m_lpDevice != nullptr) {
        m_lpDevice->Release();
        m_lpDevice = nullptr;
    }
}

AudioResult CSoundDevice::Initialize(WindowObject* window, std::uint32_t cooperativeLevel) {
    // Dropping the old interface first keeps a second call from leaking it, as the pointer is
    // overwritten next.
    Release();
    AudioResult hr = CreateAudioDevice(&m_lpDevice);
    if (FAILED(hr)) return BV_SOUND_TRACE("DirectSoundCreate8", hr);
    hr = m_lpDevice->SetCooperativeLevel(window, cooperativeLevel);
    if (FAILED(hr)) return BV_SOUND_TRACE("SetCooperativeLevel", hr);
    return S_OK;
}

AudioResult CSoundDevice::CreateSound(std::unique_ptr<CSoundBufferSet>* sound, const char16_t* fileName,
                                      std::uint32_t creationFlags, const AudioGuid& algorithm3D,
                                      std::uint32_t numBuffers) {
    if (m_lpDevice == nullptr) return CO_E_NOTINITIALIZED;
    if (sound == nullptr || fileName == nullptr || numBuffers < 1) return E_INVALIDARG;

    // The trailing parentheses set the pointers to null, so the cleanup can tell which buffers
    // were created.
    std::unique_ptr<AudioBuffer*[]> buffers(new (std::nothrow) AudioBuffer*[numBuffers]());
    if (!buffers) return E_OUTOFMEMORY;
    const auto releaseBuffers = [&]() {
        // If the third of four buffers fails, the first two are released and the fourth, still
        // null, is skipped.
        for (std::uint32_t i = 0; i < numBuffers; ++i) {
            if (buffers[i] != nullptr) buffers[i]->Release();
        }
    };

    std::unique_ptr<CWaveReader> waveFile(new (std::nothrow) CWaveReader);
    if (!waveFile) return E_OUTOFMEMORY;
    waveFile->Open(fileName, nullptr, WAVEFILE_READ);
    // The size becomes non-zero only at the end of a successful Open, so this one test catches
    // both a failed open and an empty data chunk.
    if (waveFile->GetSize() == 0) return E_FAIL;

    AudioBufferDesc desc;
    desc.flags = creationFlags;
    desc.bufferBytes = waveFile->GetSize();
    desc.format = waveFile->GetFormat();
    desc.algorithm3D = algorithm3D;

    AudioResult result = S_OK;
    AudioResult hr = m_lpDevice->CreateSoundBuffer(&desc, &buffers[0]);
    // This is a success code, so FAILED does not catch it. It is saved because the loop below
    // overwrites hr, and the caller still gets to see it.
    if (hr == DS_NO_VIRTUALIZATION) result = DS_NO_VIRTUALIZATION;
    if (FAILED(hr)) {
        releaseBuffers();
        return BV_SOUND_TRACE("CreateSoundBuffer", hr);
    }

    for (std::uint32_t i = 1; i < numBuffers; ++i) {
        // DirectSound cannot duplicate buffers that have effects, so each one is created from the
        // same description.
        if ((creationFlags & DSBCAPS_CTRLFX) != 0) {
            hr = m_lpDevice->CreateSoundBuffer(&desc, &buffers[i]);
            if (FAILED(hr)) {
                releaseBuffers();
                return BV_SOUND_TRACE("CreateSoundBuffer", hr);
            }
        } else {
            hr = m_lpDevice->DuplicateSoundBuffer(buffers[0], &buffers[i]);
            if (FAILED(hr)) {
                releaseBuffers();
                return BV_SOUND_TRACE("DuplicateSoundBuffer", hr);
            }
        }
    }

    *sound = std::make_unique<CSoundBufferSet>(buffers.get(), desc.bufferBytes, numBuffers, std::move(waveFile),
                                               creationFlags);
    return result;
}
