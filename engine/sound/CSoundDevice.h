// The sound device holder: opens the device for the game window and loads
// WAV sounds into sets of secondary buffers.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/Audio.h"

class CSoundBufferSet;

class CSoundDevice {
public:
    CSoundDevice() = default;
    /// Releases the device if it is still held.
    ~CSoundDevice();
    CSoundDevice(const CSoundDevice&) = delete;
    CSoundDevice& operator=(const CSoundDevice&) = delete;

    /// Releases a previous device, opens the default one and sets its
    /// cooperative level for window. A device that opened stays held even
    /// when the level cannot be set.
    platform::AudioResult Initialize(platform::WindowObject* window, std::uint32_t cooperativeLevel);
    /// Loads fileName into numBuffers buffers created with creationFlags and
    /// the 3D algorithm: the first from the wave, the others duplicates of it
    /// (separate buffers with DSBCAPS_CTRLFX). On failure nothing is kept.
    platform::AudioResult CreateSound(std::unique_ptr<CSoundBufferSet>* sound, const char16_t* fileName,
                                      std::uint32_t creationFlags, const platform::AudioGuid& algorithm3D,
                                      std::uint32_t numBuffers);
    /// Releases the device interface (null afterwards).
    void Release();

    /// The device interface, null until Initialize opened one.
    platform::AudioDevice* GetDevice() const { return m_lpDevice; }

private:
    platform::AudioDevice* m_lpDevice = nullptr;
};
