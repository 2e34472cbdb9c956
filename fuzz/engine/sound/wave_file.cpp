// A WAV file of any bytes, read the two ways the game reads a sound: the wave
// reader opened on it and read through to the end of its data chunk (then
// rewound and read again), and the sound manager loading it into a buffer of
// the dummy audio driver, which is then played, asked about and stopped.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sound/CWaveReader.h"
#include "engine/sound/SoundManager.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/audio/Audio.h"
#include "platform/window/Window.h"

namespace {

platform::WindowHandle g_window = nullptr;
/// A device held for the whole run: with it the mixer output stays open, so
/// that each input's manager does not open and close the audio driver.
platform::AudioDevice* g_keepOutputOpen = nullptr;

/// The trace lines of refused waves go nowhere (they would fill the log).
void DropTraceLine(std::u16string_view, void*) {}

/// Reads the data chunk in pieces until the reader has nothing more to give.
void ReadThrough(CWaveReader& reader) {
    std::vector<std::uint8_t> piece(4096);
    for (;;) {
        std::uint32_t got = 0;
        const platform::AudioResult hr = reader.Read(piece.data(), static_cast<std::uint32_t>(piece.size()), &got);
        if (platform::FAILED(hr) || got == 0) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bvfuzz::Sandbox();
    g_window = bvfuzz::MakeWindow(u"BvFuzzSoundWindow", 64, 48);
    platform::SetDebugOutputSink(&DropTraceLine, nullptr);
    platform::CreateAudioDevice(&g_keepOutputOpen);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string path = bvfuzz::WriteInput("sound\\fuzz.wav", data, size);
    bvfuzz::RunLoader([&] {
        CWaveReader reader;
        if (platform::SUCCEEDED(reader.Open(path.c_str(), nullptr, WAVEFILE_READ))) {
            ReadThrough(reader);
            if (platform::SUCCEEDED(reader.ResetFile())) ReadThrough(reader);
        }
        reader.Close();
    });
    bvfuzz::RunLoader([&] {
        // One manager per input: its slots start empty every time.
        SoundManager manager(g_window);
        const std::int32_t index = manager.LoadSound(path.c_str(), 2);
        manager.Play(index, 2, false);
        manager.SetVolume(50, 2);
        manager.IsPlaying(index, 2);
        manager.Stop(index, 2);
        manager.Unload(index);
    });
    return 0;
}
