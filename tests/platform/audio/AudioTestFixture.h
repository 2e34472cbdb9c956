// Helpers for the sound tests: WAV files built in memory (sound or damaged on
// purpose), a short silent mp3, the capture of debug trace lines, an audio
// driver override, a hidden window for the device, and polling with a
// deadline for sounds that end in real time.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/system/Text.h"
#include "platform/window/Window.h"

namespace audiotest {

/// Releases a counted sound object when its owner goes.
struct ReleaseObject {
    template <class T>
    void operator()(T* object) const {
        if (object != nullptr) object->Release();
    }
};
using DevicePtr = std::unique_ptr<platform::AudioDevice, ReleaseObject>;
using BufferPtr = std::unique_ptr<platform::AudioBuffer, ReleaseObject>;

/// Sound tests run on the dummy output, which is silent but advances in real
/// time. A test program started without a driver chosen gets it here, before
/// any test opens the mixer.
inline const bool kDummyAudioDriver = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

inline void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void PutId(std::vector<std::uint8_t>& out, const std::string& id) {
    for (std::size_t i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(i < id.size() ? id[i] : ' '));
}

/// A WAV file's content, with knobs that damage it.
struct WaveSpec {
    std::uint16_t formatTag = platform::WAVE_FORMAT_PCM;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::vector<std::uint8_t> data;
    std::optional<std::uint16_t> blockAlign;  ///< default channels * bits / 8
    std::string riffId = "RIFF";
    std::string form = "WAVE";
    /// Bytes written after the 16-byte format record, inside the "fmt " chunk.
    std::vector<std::uint8_t> fmtTail;
    /// The "fmt " chunk's declared size (default: 16 + fmtTail) and how many
    /// of the record's 16 bytes are written (default all).
    std::optional<std::uint32_t> fmtSize;
    std::size_t fmtBytesWritten = 16;
    /// The "data" chunk's declared size (default: the data's size).
    std::optional<std::uint32_t> dataSize;
    /// Chunks placed between "fmt " and "data" (id, content).
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> between;
    bool writeData = true;
    /// Cut the file to this many bytes.
    std::optional<std::size_t> truncateTo;
};

inline std::vector<std::uint8_t> BuildWave(const WaveSpec& spec) {
    std::vector<std::uint8_t> body;
    PutId(body, spec.form);
    // "fmt "
    std::vector<std::uint8_t> record;
    const std::uint16_t align = spec.blockAlign.value_or(static_cast<std::uint16_t>(spec.channels * spec.bits / 8));
    Put16(record, spec.formatTag);
    Put16(record, spec.channels);
    Put32(record, spec.rate);
    Put32(record, spec.rate * align);
    Put16(record, align);
    Put16(record, spec.bits);
    record.resize(std::min<std::size_t>(record.size(), spec.fmtBytesWritten));
    record.insert(record.end(), spec.fmtTail.begin(), spec.fmtTail.end());
    PutId(body, "fmt ");
    Put32(body, spec.fmtSize.value_or(static_cast<std::uint32_t>(record.size())));
    body.insert(body.end(), record.begin(), record.end());
    if (record.size() % 2 != 0) body.push_back(0);
    for (const auto& [id, content] : spec.between) {
        PutId(body, id);
        Put32(body, static_cast<std::uint32_t>(content.size()));
        body.insert(body.end(), content.begin(), content.end());
        if (content.size() % 2 != 0) body.push_back(0);
    }
    if (spec.writeData) {
        PutId(body, "data");
        Put32(body, spec.dataSize.value_or(static_cast<std::uint32_t>(spec.data.size())));
        body.insert(body.end(), spec.data.begin(), spec.data.end());
        if (spec.data.size() % 2 != 0) body.push_back(0);
    }
    std::vector<std::uint8_t> file;
    PutId(file, spec.riffId);
    Put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    if (spec.truncateTo && *spec.truncateTo < file.size()) file.resize(*spec.truncateTo);
    return file;
}

/// Recognisable sample bytes: 1, 2, ... 250, 1, 2, ... (never a silence value).
inline std::vector<std::uint8_t> Pattern(std::size_t bytes) {
    std::vector<std::uint8_t> out(bytes);
    for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(1 + i % 250);
    return out;
}

/// A 16-bit wave of the given length with a pattern in its samples.
inline WaveSpec Wave16(double seconds, std::uint16_t channels = 1, std::uint32_t rate = 22050) {
    WaveSpec spec;
    spec.channels = channels;
    spec.rate = rate;
    spec.bits = 16;
    spec.data = Pattern(static_cast<std::size_t>(seconds * rate) * channels * 2);
    return spec;
}

/// An 8-bit wave of the given length with a pattern in its samples.
inline WaveSpec Wave8(double seconds, std::uint16_t channels = 1, std::uint32_t rate = 11025) {
    WaveSpec spec;
    spec.channels = channels;
    spec.rate = rate;
    spec.bits = 8;
    spec.data = Pattern(static_cast<std::size_t>(seconds * rate) * channels);
    return spec;
}

/// An mp3 of frames MPEG-1 Layer III frames (44100 Hz, 128 kbit/s, joint
/// stereo, no CRC) whose side information and main data are all zero: it
/// decodes as silence, 1152 samples per frame.
inline std::vector<std::uint8_t> SilentMp3(int frames) {
    constexpr std::size_t kFrameBytes = 144 * 128000 / 44100;  // 417, no padding
    std::vector<std::uint8_t> out;
    for (int i = 0; i < frames; ++i) {
        const std::uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x64};
        out.insert(out.end(), header, header + 4);
        out.resize(out.size() + kFrameBytes - 4, 0);
    }
    return out;
}

/// Seconds of sound in SilentMp3(frames).
inline double Mp3Seconds(int frames) { return frames * 1152.0 / 44100.0; }

/// Collects the debug output lines while it lives.
class TraceCapture {
public:
    TraceCapture() { platform::SetDebugOutputSink(&TraceCapture::Sink, this); }
    ~TraceCapture() { platform::SetDebugOutputSink(nullptr, nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<std::string>& Lines() const { return m_lines; }
    /// Whether some line names the operation (as " <operation> hr=").
    bool Has(const std::string& operation) const {
        const std::string key = " " + operation + " hr=";
        for (const std::string& line : m_lines) {
            if (line.find(key) != std::string::npos) return true;
        }
        return false;
    }
    void Clear() { m_lines.clear(); }

private:
    static void Sink(std::u16string_view line, void* context) {
        static_cast<TraceCapture*>(context)->m_lines.push_back(platform::ToUtf8(line));
    }
    std::vector<std::string> m_lines;
};

/// Sets SDL_AUDIODRIVER while it lives (the earlier value comes back after).
class AudioDriverOverride {
public:
    explicit AudioDriverOverride(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverOverride() {
        if (m_old) {
            setenv("SDL_AUDIODRIVER", m_old->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    AudioDriverOverride(const AudioDriverOverride&) = delete;
    AudioDriverOverride& operator=(const AudioDriverOverride&) = delete;

private:
    std::optional<std::string> m_old;
};

/// A hidden window to give the sound device (destroyed with the object).
class HiddenWindow {
public:
    HiddenWindow() {
        static const bool registered = platform::RegisterWindowClass(
            platform::WindowClass{0, &HiddenWindow::Proc, 0, u"AudioTestWindow"});
        (void)registered;
        m_window = platform::CreateWindow(u"AudioTestWindow", u"audio test", platform::WS_POPUP, 0, 0, 64, 48);
    }
    ~HiddenWindow() {
        if (m_window != nullptr) platform::DestroyWindow(m_window);
    }
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;

    platform::WindowHandle Get() const { return m_window; }

private:
    static std::intptr_t Proc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) {
        return platform::DefWindowProc(window, message, wParam, lParam);
    }
    platform::WindowHandle m_window = nullptr;
};

/// Polls until condition holds or timeoutMs passes; whether it held.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

inline void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace audiotest
