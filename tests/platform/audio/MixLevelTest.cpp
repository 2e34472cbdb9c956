// What the mixer really puts out, heard through SDL_mixer's post-mix hook on
// the dummy output (which mixes in real time, so each measure waits, bounded,
// for enough samples): a sound buffer's volume in hundredths of a decibel and
// its pan give the left and right levels they stand for, controls set before
// playing and copied to a duplicate are heard too, and the music's volume
// scales the level of a playing mp3.
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/Audio.h"
#include "tests/platform/audio/AudioTestFixture.h"
#include "tests/support/TestSupport.h"

using namespace platform;

using audiotest::BufferPtr;
using audiotest::DevicePtr;
using audiotest::ReleaseObject;

namespace {


constexpr int kMixerRate = 44100;
constexpr double kAmplitude = 8000.0;

/// RMS levels of the two output channels.
struct Levels {
    double left = 0.0;
    double right = 0.0;
};

/// Listens to the mixed output (16-bit stereo) while it lives. Made while the
/// mixer output is open; gone before it closes.
class MixListener {
public:
    MixListener() { Mix_SetPostMix(&MixListener::Hear, this); }
    ~MixListener() { Mix_SetPostMix(nullptr, nullptr); }
    MixListener(const MixListener&) = delete;
    MixListener& operator=(const MixListener&) = delete;

    /// Forgets what it heard, lets kSettleFrames frames go by (they may have
    /// been mixed before the change just made) and keeps the next frames
    /// frames. False when they did not arrive within two seconds.
    bool Listen(std::size_t frames) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_skip = kSettleFrames * 2;
            m_want = frames * 2;
            m_samples.clear();
        }
        return audiotest::WaitUntil(
            [&] {
                std::lock_guard<std::mutex> lock(m_mutex);
                return m_samples.size() >= m_want;
            },
            2000);
    }

    /// The levels of what the last Listen kept.
    Levels Rms() {
        std::lock_guard<std::mutex> lock(m_mutex);
        double left = 0.0, right = 0.0;
        const std::size_t frames = m_samples.size() / 2;
        for (std::size_t i = 0; i < frames; ++i) {
            left += static_cast<double>(m_samples[2 * i]) * m_samples[2 * i];
            right += static_cast<double>(m_samples[2 * i + 1]) * m_samples[2 * i + 1];
        }
        if (frames == 0) return {};
        return {std::sqrt(left / frames), std::sqrt(right / frames)};
    }

private:
    static constexpr std::size_t kSettleFrames = 3072;  // three mixer chunks

    static void Hear(void* context, Uint8* stream, int length) {
        auto* self = static_cast<MixListener*>(context);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
        std::size_t count = static_cast<std::size_t>(length) / 2;
        const std::size_t skipped = std::min(count, self->m_skip);
        self->m_skip -= skipped;
        samples += skipped;
        count -= skipped;
        const std::size_t room = self->m_want - std::min(self->m_want, self->m_samples.size());
        self->m_samples.insert(self->m_samples.end(), samples, samples + std::min(count, room));
    }

    std::mutex m_mutex;
    std::size_t m_skip = 0;  // samples still to let go by
    std::size_t m_want = 0;  // samples to keep
    std::vector<std::int16_t> m_samples;
};

/// A level relative to the sound's own level, with room for rounding and
/// the edges of a measure but none for a gain that was not applied.
::testing::AssertionResult LevelIs(double measured, double reference, double expected) {
    const double ratio = reference > 0.0 ? measured / reference : 0.0;
    const double tolerance = 0.02 + 0.05 * expected;
    if (std::abs(ratio - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "level " << ratio << " of the reference, expected " << expected << " +- "
                                         << tolerance;
}

/// Writes bits, most significant first.
class BitWriter {
public:
    void Put(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (m_nBits % 8 == 0) m_Bytes.push_back(0);
            if (((value >> i) & 1u) != 0) m_Bytes.back() |= static_cast<std::uint8_t>(0x80u >> (m_nBits % 8));
            ++m_nBits;
        }
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<std::uint8_t> m_Bytes;
    std::size_t m_nBits = 0;
};

/// An mp3 of frames MPEG-1 Layer III frames (44100 Hz, 128 kbit/s, mono, no
/// CRC, no bit reservoir) whose every granule holds one spectral line, line
/// 24 at +1 with a global gain of 202, and nothing else. It decodes to a
/// steady tone of about a quarter of full scale whose waveform repeats every
/// 1152 samples.
std::vector<std::uint8_t> ToneMp3(int frames) {
    constexpr std::size_t kFrameBytes = 417;
    constexpr std::uint32_t kZeroQuads = 6;                  // lines 0 to 23
    constexpr std::uint32_t kCodedBits = 4 * kZeroQuads + 5;  // and line 24 with its sign
    std::vector<std::uint8_t> out;
    for (int f = 0; f < frames; ++f) {
        BitWriter side;
        side.Put(0, 9);  // main data begins in this frame
        side.Put(0, 5);  // private bits
        side.Put(0, 4);  // no scale factors shared between granules
        BitWriter main;
        for (int granule = 0; granule < 2; ++granule) {
            side.Put(kCodedBits, 12);  // part 2 and 3 length: no scale factor bits, only the lines
            side.Put(0, 9);            // no big values: every line is in the count1 region
            side.Put(202, 8);          // global gain
            side.Put(0, 4);            // scale factor lengths 0
            side.Put(0, 1);            // a long block
            side.Put(0, 15);           // big value tables (unused)
            side.Put(0, 7);            // region counts (unused)
            side.Put(0, 1);            // no pre-emphasis
            side.Put(0, 1);            // scale factor scale
            side.Put(1, 1);            // count1 table B: four bits a quadruple, inverted
            for (std::uint32_t q = 0; q < kZeroQuads; ++q) main.Put(0xF, 4);  // 0 0 0 0
            main.Put(0x7, 4);  // 1 0 0 0
            main.Put(0, 1);    // its sign: positive
        }
        const std::size_t start = out.size();
        const std::uint8_t header[4] = {0xFF, 0xFB, 0x90, 0xC4};
        out.insert(out.end(), header, header + 4);
        out.insert(out.end(), side.Bytes().begin(), side.Bytes().end());
        out.insert(out.end(), main.Bytes().begin(), main.Bytes().end());
        out.resize(start + kFrameBytes, 0);
    }
    return out;
}

class AudioMixLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDevice* device = nullptr;
        ASSERT_EQ(CreateAudioDevice(&device), S_OK);
        m_device.reset(device);
        ASSERT_EQ(m_device->SetCooperativeLevel(m_window.Get(), DSSCL_PRIORITY), S_OK);
        int rate = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
        ASSERT_EQ(rate, kMixerRate);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 2);
    }

    /// A one-second mono buffer at the mixer's rate (played as it is, no
    /// resampling) holding a square wave of kAmplitude: its level is
    /// kAmplitude over any stretch of it.
    BufferPtr SquareWave() {
        WaveFormat format;
        format.formatTag = WAVE_FORMAT_PCM;
        format.channels = 1;
        format.bitsPerSample = 16;
        format.samplesPerSec = kMixerRate;
        format.blockAlign = 2;
        format.avgBytesPerSec = kMixerRate * 2;
        AudioBufferDesc desc;
        desc.flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
        desc.format = &format;
        desc.bufferBytes = kMixerRate * 2;
        AudioBuffer* buffer = nullptr;
        EXPECT_EQ(m_device->CreateSoundBuffer(&desc, &buffer), S_OK);
        if (buffer == nullptr) return nullptr;
        void* data = nullptr;
        std::uint32_t size = 0;
        EXPECT_EQ(buffer->Lock(0, desc.bufferBytes, &data, &size, nullptr, nullptr), S_OK);
        std::vector<std::int16_t> samples(size / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::int16_t>(i / 50 % 2 == 0 ? kAmplitude : -kAmplitude);
        }
        std::memcpy(data, samples.data(), size);
        EXPECT_EQ(buffer->Unlock(data, size, nullptr, 0), S_OK);
        return BufferPtr(buffer);
    }

    audiotest::HiddenWindow m_window;
    DevicePtr m_device;
};

constexpr std::size_t kBufferFrames = 4096;

TEST_F(AudioMixLevelTest, VolumeAndPanSetTheLevelOfEachSide) {
    BufferPtr sound = SquareWave();
    ASSERT_NE(sound, nullptr);
    MixListener listener;
    ASSERT_EQ(sound->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    ASSERT_TRUE(listener.Listen(kBufferFrames));
    const Levels own = listener.Rms();
    // At 0 and centred, the sound plays at its own level on both sides.
    EXPECT_NEAR(own.left, kAmplitude, 0.05 * kAmplitude);
    EXPECT_NEAR(own.right, kAmplitude, 0.05 * kAmplitude);

    struct Case {
        const char* name;
        std::int32_t volume, pan;
        double left, right;  // linear gains 10^(mB / 2000)
    };
    const Case cases[] = {
        {"-6 dB", -600, 0, 0.501, 0.501},
        {"-20 dB", -2000, 0, 0.1, 0.1},
        {"silent", DSBVOLUME_MIN, 0, 0.0, 0.0},
        {"full left", 0, DSBPAN_LEFT, 1.0, 0.0},
        {"full right", 0, DSBPAN_RIGHT, 0.0, 1.0},
        {"6 dB to the right", 0, 600, 0.501, 1.0},
        {"-6 dB and 6 dB to the left", -600, -600, 0.501, 0.251},
        {"back to its own level", 0, 0, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(sound->SetVolume(c.volume), S_OK);
        ASSERT_EQ(sound->SetPan(c.pan), S_OK);
        ASSERT_TRUE(listener.Listen(kBufferFrames)) << c.name;
        const Levels heard = listener.Rms();
        EXPECT_TRUE(LevelIs(heard.left, own.left, c.left)) << c.name << ", left";
        EXPECT_TRUE(LevelIs(heard.right, own.right, c.right)) << c.name << ", right";
    }
    EXPECT_EQ(sound->Stop(), S_OK);
}

TEST_F(AudioMixLevelTest, ControlsSetBeforePlayingAndCopiedToADuplicateAreHeard) {
    BufferPtr sound = SquareWave();
    ASSERT_NE(sound, nullptr);
    MixListener listener;
    ASSERT_EQ(sound->SetVolume(-600), S_OK);
    ASSERT_EQ(sound->SetPan(DSBPAN_LEFT), S_OK);
    ASSERT_EQ(sound->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    ASSERT_TRUE(listener.Listen(kBufferFrames));
    Levels heard = listener.Rms();
    EXPECT_TRUE(LevelIs(heard.left, kAmplitude, 0.501)) << "original, left";
    EXPECT_TRUE(LevelIs(heard.right, kAmplitude, 0.0)) << "original, right";

    AudioBuffer* copy = nullptr;
    ASSERT_EQ(m_device->DuplicateSoundBuffer(sound.get(), &copy), S_OK);
    BufferPtr duplicate(copy);
    ASSERT_EQ(sound->Stop(), S_OK);
    ASSERT_EQ(duplicate->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    ASSERT_TRUE(listener.Listen(kBufferFrames));
    heard = listener.Rms();
    EXPECT_TRUE(LevelIs(heard.left, kAmplitude, 0.501)) << "duplicate, left";
    EXPECT_TRUE(LevelIs(heard.right, kAmplitude, 0.0)) << "duplicate, right";
    EXPECT_EQ(duplicate->Stop(), S_OK);
}

TEST_F(AudioMixLevelTest, TheMusicVolumeScalesThePlayingTrack) {
    bvtest::TempDir dir;
    bvtest::WriteBytes(dir.file("Sound/tone.mp3"), ToneMp3(400));  // about 10 s
    MusicGraph* graph = nullptr;
    ASSERT_EQ(CreateMusicGraph(&graph), S_OK);
    std::unique_ptr<MusicGraph, ReleaseObject> graphPtr(graph);
    MusicControl* control = nullptr;
    MusicAudio* audio = nullptr;
    ASSERT_EQ(graph->QueryControl(&control), S_OK);
    std::unique_ptr<MusicControl, ReleaseObject> controlPtr(control);
    ASSERT_EQ(graph->QueryAudio(&audio), S_OK);
    std::unique_ptr<MusicAudio, ReleaseObject> audioPtr(audio);
    ASSERT_EQ(graph->RenderFile(u"Sound\\tone.mp3"), S_OK);

    // Whole periods of the tone, so that every measure sees the same waveform.
    constexpr std::size_t kMusicFrames = 4 * 1152;
    MixListener listener;
    ASSERT_EQ(audio->SetVolume(-600), S_OK);  // set before the track starts
    ASSERT_EQ(control->Run(), S_OK);
    ASSERT_TRUE(listener.Listen(kMusicFrames));
    const Levels half = listener.Rms();
    ASSERT_EQ(audio->SetVolume(0), S_OK);  // and while it plays
    ASSERT_TRUE(listener.Listen(kMusicFrames));
    const Levels full = listener.Rms();
    ASSERT_EQ(audio->SetVolume(-2000), S_OK);
    ASSERT_TRUE(listener.Listen(kMusicFrames));
    const Levels tenth = listener.Rms();
    ASSERT_EQ(audio->SetVolume(DSBVOLUME_MIN), S_OK);
    ASSERT_TRUE(listener.Listen(kMusicFrames));
    const Levels silent = listener.Rms();
    EXPECT_EQ(control->Stop(), S_OK);

    EXPECT_GT(full.left, 2000.0) << "the tone is heard";
    EXPECT_NEAR(full.left, full.right, 0.01 * full.left) << "a mono track sounds on both sides";
    EXPECT_TRUE(LevelIs(half.left, full.left, 0.501)) << "-6 dB";
    EXPECT_TRUE(LevelIs(tenth.left, full.left, 0.1)) << "-20 dB";
    EXPECT_TRUE(LevelIs(silent.left, full.left, 0.0)) << "silent";
    EXPECT_TRUE(LevelIs(half.right, full.right, 0.501)) << "-6 dB, right";
}

}  // namespace
