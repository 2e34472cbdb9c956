// Loading a sound into buffers (the device holder's CreateSound) and the
// buffer set: its arguments and failures, copies that share the wave, the
// silence or repetition that pads a longer buffer, the choice of the buffer
// to play (a random one when every copy plays), the controls set on play,
// stop and reset, and restoring a lost buffer (with a bound on the wait).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/sound/CSoundBufferSet.h"
#include "engine/sound/CSoundDevice.h"
#include "engine/sound/CWaveReader.h"
#include "tests/engine/sound/SoundTestFixture.h"

using namespace platform;
using audiotest::WaveSpec;

namespace {

// Checks loading, filling, playing and restoring of buffer sets, partly on buffers made by the
// sound device and partly on FakeBuffer, whose losses and failures a test can set. CreateSound
// goes from a wave file to a finished set, while FakeSet builds one directly from fakes and a
// reader. Constructing a set fills its first buffer from the wave, so that buffer's fill count
// begins at 1. Play picks a copy, restores and refills it if it was lost, and sets the controls
// that the flags allow. Trace text is captured to tell which step failed.
constexpr std::uint32_t kAllControls = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;

// Copies the bytes while the buffer is locked, since the pointer must not be used after Unlock. On
// a FakeBuffer the Unlock would count as a fill. The checks are EXPECT because ASSERT macros
// cannot be used in a function that returns a value.
std::vector<std::uint8_t> Contents(AudioBuffer* buffer, std::uint32_t bytes) {
    void* data = nullptr;
    std::uint32_t size = 0;
    EXPECT_EQ(buffer->Lock(0, bytes, &data, &size, nullptr, nullptr), S_OK);
    std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    buffer->Unlock(data, size, nullptr, 0);
    return out;
}

std::uint32_t Status(AudioBuffer* buffer) {
    std::uint32_t status = 0;
    EXPECT_EQ(buffer->GetStatus(&status), S_OK);
    return status;
}

/// A buffer whose loss and restore a test controls.
class FakeBuffer final : public AudioBuffer {
public:
    // The bytes start at 0x55, so a buffer that was filled can be told from one that was not.
    explicit FakeBuffer(std::uint32_t bytes) : m_bytes(bytes, 0x55) {}

    AudioResult GetStatus(std::uint32_t* status) override {
        if (statusFails) return E_FAIL;
        *status = (lost ? DSBSTATUS_BUFFERLOST : 0) | (playing ? DSBSTATUS_PLAYING : 0);
        return S_OK;
    }
    // Starts even when lost and counts the call, so plays tells a test whether the set held back.
    AudioResult Play(std::uint32_t, std::uint32_t, std::uint32_t flags) override {
        ++plays;
        playing = true;
        lastPlayFlags = flags;
        return S_OK;
    }
    // Stops even if stopResult is something other than S_OK; the result and the effect are
    // independent.
    AudioResult Stop() override {
        playing = false;
        return stopResult;
    }
    AudioResult SetCurrentPosition(std::uint32_t position) override {
        // Recorded before the result is returned, so a failing rewind still shows that it was
        // tried.
        lastPosition = position;
        return positionResult;
    }
    AudioResult GetCurrentPosition(std::uint32_t* play, std::uint32_t*) override {
        *play = lastPosition;
        return S_OK;
    }
    AudioResult SetVolume(std::int32_t value) override {
        volume = value;
        return S_OK;
    }
    AudioResult GetVolume(std::int32_t* value) override {
        *value = volume;
        return S_OK;
    }
    AudioResult SetPan(std::int32_t) override { return S_OK; }
    AudioResult GetPan(std::int32_t*) override { return S_OK; }
    AudioResult SetFrequency(std::uint32_t) override { return S_OK; }
    AudioResult GetFrequency(std::uint32_t*) override { return S_OK; }
    // Ignores the offset and size asked for and gives the whole memory as one region. The outputs
    // for a second region are left as the caller set them.
    AudioResult Lock(std::uint32_t, std::uint32_t, void** data1, std::uint32_t* bytes1, void**,
                     std::uint32_t*) override {
        *data1 = m_bytes.data();
        *bytes1 = static_cast<std::uint32_t>(m_bytes.size());
        return S_OK;
    }
    AudioResult Unlock(void*, std::uint32_t, void*, std::uint32_t) override {
        ++fills;
        return S_OK;
    }
    AudioResult Restore() override {
        ++restores;
        // The count runs over the fake's whole life. With restoreFailures at 3, attempts 1 to 3
        // report the loss and the fourth succeeds; a negative number fails every time.
        if (restoreFailures < 0 || restores <= restoreFailures) return DSERR_BUFFERLOST;
        lost = false;
        return S_OK;
    }

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

    bool lost = false;
    bool playing = false;
    bool statusFails = false;
    int restoreFailures = 0;  ///< attempts that still report the loss; -1 for ever
    int restores = 0;
    int fills = 0;
    int plays = 0;
    std::uint32_t lastPlayFlags = 0;
    // Not 0, so that a rewind to 0 can be seen.
    std::uint32_t lastPosition = 0xFFFFFFFF;
    // DirectSound volumes run from -10000 to 0, so 1 means that no volume was set.
    std::int32_t volume = 1;
    AudioResult stopResult = S_OK;
    AudioResult positionResult = S_OK;

private:
    std::vector<std::uint8_t> m_bytes;
};

class SoundSetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_device.Initialize(m_window.Get(), DSSCL_PRIORITY), S_OK); }

    std::unique_ptr<CWaveReader> Reader(const std::string& name, const WaveSpec& spec) {
        soundtest::WriteWave(m_dir, name, spec);
        auto reader = std::make_unique<CWaveReader>();
        EXPECT_EQ(reader->Open(platform::FromUtf8(name).c_str(), nullptr, WAVEFILE_READ), S_OK);
        return reader;
    }

    // A set over fake buffers (null entries stay null) of the wave's size.
    std::unique_ptr<CSoundBufferSet> FakeSet(std::vector<FakeBuffer*> fakes, const WaveSpec& spec,
                                             std::uint32_t flags = kAllControls) {
        std::vector<AudioBuffer*> buffers(fakes.begin(), fakes.end());
        auto reader = Reader("fake.wav", spec);
        // Buffer size and wave size are equal, so nothing is padded. The pointer array ends with
        // this function, so the set cannot go on using it.
        return std::make_unique<CSoundBufferSet>(buffers.data(), static_cast<std::uint32_t>(spec.data.size()),
                                                 static_cast<std::uint32_t>(buffers.size()), std::move(reader), flags);
    }

    // Destruction runs from the last member up: the device goes before the window it was
    // initialised with and before the trace capture.
    bvtest::TempDir m_dir;
    audiotest::HiddenWindow m_window;
    audiotest::TraceCapture m_trace;
    CSoundDevice m_device;
};

TEST_F(SoundSetTest, CreateSoundChecksItsArguments) {
    soundtest::WriteWave(m_dir, "a.wav", audiotest::Wave16(0.1));
    std::unique_ptr<CSoundBufferSet> sound;
    CSoundDevice closed;
    EXPECT_EQ(closed.CreateSound(&sound, u"a.wav", DSBCAPS_CTRLVOLUME, AudioGuid{}, 1), CO_E_NOTINITIALIZED);
    // From here each call spoils one argument of a device that works: the output, the name, the
    // number of copies.
    EXPECT_EQ(m_device.CreateSound(nullptr, u"a.wav", DSBCAPS_CTRLVOLUME, AudioGuid{}, 1), E_INVALIDARG);
    EXPECT_EQ(m_device.CreateSound(&sound, nullptr, DSBCAPS_CTRLVOLUME, AudioGuid{}, 1), E_INVALIDARG);
    EXPECT_EQ(m_device.CreateSound(&sound, u"a.wav", DSBCAPS_CTRLVOLUME, AudioGuid{}, 0), E_INVALIDARG);
    EXPECT_EQ(sound, nullptr);
}

TEST_F(SoundSetTest, SoundsThatCannotLoadKeepNothing) {
    struct Case {
        const char* what;
        std::optional<WaveSpec> spec;  // none: no file
        AudioResult expected;
        const char* trace;
    };
    // The first two change header fields alone and are refused when the buffer is made. Two data
    // bytes are fewer than DirectSound's smallest buffer of 4, and the damaged file claims
    // 1,048,576 data bytes, far more than it holds.
    WaveSpec deep = audiotest::Wave16(0.05);
    deep.bits = 24;
    WaveSpec compressed = audiotest::Wave16(0.05);
    compressed.formatTag = 0x55;
    compressed.fmtTail = {0, 0};
    WaveSpec tiny = audiotest::Wave8(0.0);
    tiny.data = {1, 2};
    WaveSpec empty = audiotest::Wave8(0.0);
    WaveSpec damaged = audiotest::Wave16(0.05);
    damaged.dataSize = 1u << 20;
    const Case cases[] = {
        {"missing file and resource", std::nullopt, E_FAIL, "FindResource"},
        {"24-bit samples", deep, DSERR_BADFORMAT, "CreateSoundBuffer"},
        {"compressed samples", compressed, DSERR_BADFORMAT, "CreateSoundBuffer"},
        {"data too small for a buffer", tiny, E_INVALIDARG, "CreateSoundBuffer"},
        {"no samples", empty, E_FAIL, ""},
        {"data size past the file", damaged, E_FAIL, "data chunk size"},
    };
    for (const Case& c : cases) {
        // Cleared so a message from the case before cannot satisfy this one.
        m_trace.Clear();
        if (c.spec) soundtest::WriteWave(m_dir, "s.wav", *c.spec);
        std::unique_ptr<CSoundBufferSet> sound;
        EXPECT_EQ(m_device.CreateSound(&sound, c.spec ? u"s.wav" : u"none.wav", DSBCAPS_CTRLVOLUME, AudioGuid{}, 2),
                  c.expected)
            << c.what;
        EXPECT_EQ(sound, nullptr) << c.what;
        if (*c.trace != '\0') {
            EXPECT_TRUE(m_trace.Has(c.trace)) << c.what;
        }
    }
}

TEST_F(SoundSetTest, CopiesShareTheWaveUnlessTheyTakeEffects) {
    const WaveSpec spec = audiotest::Wave16(0.2, 2, 44100);
    soundtest::WriteWave(m_dir, "s.wav", spec);
    const auto size = static_cast<std::uint32_t>(spec.data.size());
    // The second round adds effects. DirectSound cannot duplicate a buffer with effect control, so
    // each copy is then a buffer of its own.
    for (std::uint32_t flags : {DSBCAPS_CTRLVOLUME, DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFX}) {
        std::unique_ptr<CSoundBufferSet> sound;
        ASSERT_EQ(m_device.CreateSound(&sound, u"s.wav", flags, AudioGuid{}, 3), S_OK);
        ASSERT_NE(sound, nullptr);
        for (std::uint32_t i = 0; i < 3; ++i) ASSERT_NE(sound->GetBuffer(i), nullptr) << i;
        EXPECT_EQ(sound->GetBuffer(3), nullptr);
        EXPECT_EQ(Contents(sound->GetBuffer(0), size), spec.data);

        void* first = nullptr;
        void* other = nullptr;
        std::uint32_t n = 0;
        ASSERT_EQ(sound->GetBuffer(0)->Lock(0, 4, &first, &n, nullptr, nullptr), S_OK);
        ASSERT_EQ(sound->GetBuffer(2)->Lock(0, 4, &other, &n, nullptr, nullptr), S_OK);
        if ((flags & DSBCAPS_CTRLFX) == 0) {
            EXPECT_EQ(first, other) << "duplicates share the bytes";
        } else {
            EXPECT_NE(first, other) << "effect buffers are separate";
            // Only buffer 0 was filled from the wave.
            EXPECT_EQ(Contents(sound->GetBuffer(2), size), std::vector<std::uint8_t>(size, 0));
        }
    }
}

TEST_F(SoundSetTest, ALongerBufferIsPaddedWithSilenceOrTheWaveAgain) {
    for (std::uint16_t bits : {8, 16}) {
        const WaveSpec spec = bits == 8 ? audiotest::Wave8(0.01) : audiotest::Wave16(0.01);
        const auto waveBytes = static_cast<std::uint32_t>(spec.data.size());
        // Two waves and 6 bytes: the repeated fill has to end part way through a third copy, and 6
        // is a whole number of samples at 8 and 16 bits.
        const std::uint32_t bufferBytes = waveBytes * 2 + 6;
        auto reader = Reader("pad.wav", spec);

        AudioBufferDesc desc;
        desc.flags = DSBCAPS_CTRLVOLUME;
        desc.bufferBytes = bufferBytes;
        desc.format = reader->GetFormat();
        AudioBuffer* buffer = nullptr;
        ASSERT_EQ(m_device.GetDevice()->CreateSoundBuffer(&desc, &buffer), S_OK);
        CSoundBufferSet sound(&buffer, bufferBytes, 1, std::move(reader), DSBCAPS_CTRLVOLUME);

        std::vector<std::uint8_t> expected = spec.data;
        // 8-bit samples are unsigned with silence in the middle at 0x80; 16-bit samples are signed
        // and silent at 0. The fill checked here was made by the constructor, without repetition.
        expected.resize(bufferBytes, bits == 8 ? 0x80 : 0x00);
        EXPECT_EQ(Contents(buffer, bufferBytes), expected) << bits;

        // Passing true repeats the wave: for 100 wave bytes and a buffer of 206, two full copies
        // and the first 6 bytes.
        ASSERT_EQ(sound.FillBufferWithSound(buffer, true), S_OK);
        std::vector<std::uint8_t> repeated;
        while (repeated.size() < bufferBytes) repeated.insert(repeated.end(), spec.data.begin(), spec.data.end());
        repeated.resize(bufferBytes);
        EXPECT_EQ(Contents(buffer, bufferBytes), repeated) << bits;

        EXPECT_EQ(sound.FillBufferWithSound(nullptr, false), CO_E_NOTINITIALIZED);
    }
}

// The program's generator after three draws, found from what they gave: the
// draws show bits 16 to 30 of the state, so only bit 31 and the low 16 bits
// are searched. Lets a test predict the next draws.
std::uint32_t GeneratorState() {
    // Each draw advances the state and then shows 15 bits of it, so the first draw gives bits 16
    // to 30 of the state it left.
    const auto step = [](std::uint32_t state) { return state * 214013u + 2531011u; };
    const auto shown = [](std::uint32_t state) { return static_cast<int>((state >> 16) & 0x7FFF); };
    const int first = RandomRaw();
    const int second = RandomRaw();
    const int third = RandomRaw();
    // Bit 31 cannot affect the lower bits of later states, since carries only run upward. Both
    // values therefore fit equally well, and the first match predicts the same draws.
    for (std::uint32_t high = 0; high < 2; ++high) {
        for (std::uint32_t low = 0; low < 0x10000; ++low) {
            const std::uint32_t state = (high << 31) | (static_cast<std::uint32_t>(first) << 16) | low;
            // Here state stands after the first draw, so two more steps lead to the state after
            // the third, from which the next draw follows.
            if (shown(step(state)) == second && shown(step(step(state))) == third) return step(step(state));
        }
    }
    ADD_FAILURE() << "the generator's state was not found";
    return 0;
}

TEST_F(SoundSetTest, PlayTakesTheFirstFreeCopyThenARandomOne) {
    // The copies have to be still playing through all the picks below, so the wave is five seconds
    // long.
    const WaveSpec spec = audiotest::Wave16(5.0);
    soundtest::WriteWave(m_dir, "s.wav", spec);
    std::unique_ptr<CSoundBufferSet> sound;
    ASSERT_EQ(m_device.CreateSound(&sound, u"s.wav", DSBCAPS_CTRLVOLUME, AudioGuid{}, 3), S_OK);
    AudioBuffer* copies[3] = {sound->GetBuffer(0), sound->GetBuffer(1), sound->GetBuffer(2)};

    for (int i = 0; i < 3; ++i) {
        // Copies before i are playing, so the next one is free. The play that follows occupies it.
        EXPECT_EQ(sound->GetFreeBuffer(), copies[i]) << i;
        ASSERT_EQ(sound->Play(0, 0, -100 - i, -1, 0), S_OK);
        EXPECT_EQ(Status(copies[i]), DSBSTATUS_PLAYING) << i;
    }

    // All play: each further play takes the copy at the next draw modulo
    // the count, sets its volume, and that copy goes on playing.
    std::uint32_t state = GeneratorState();
    int picked[3] = {0, 0, 0};
    for (int i = 0; i < 24; ++i) {
        // One step for each Play: the prediction holds only while Play draws once and nothing else
        // draws in between.
        state = state * 214013u + 2531011u;
        const int expected = static_cast<int>((state >> 16) & 0x7FFF) % 3;
        // A volume not used before marks the chosen copy: -300 to -323 here, against -100 to -102
        // above.
        const std::int32_t volume = -300 - i;
        ASSERT_EQ(sound->Play(0, 0, volume, -1, 0), S_OK);
        for (int b = 0; b < 3; ++b) {
            std::int32_t v = 0;
            ASSERT_EQ(copies[b]->GetVolume(&v), S_OK);
            EXPECT_EQ(v == volume, b == expected) << "play " << i << ", copy " << b;
        }
        EXPECT_EQ(Status(copies[expected]), DSBSTATUS_PLAYING);
        ++picked[expected];
    }
    EXPECT_GT(picked[0] * picked[1] * picked[2], 0) << "every copy is picked at some point";
    EXPECT_TRUE(sound->IsSoundPlaying());

    ASSERT_EQ(sound->Stop(), S_OK);
    EXPECT_FALSE(sound->IsSoundPlaying());
    EXPECT_EQ(sound->GetFreeBuffer(), copies[0]);
}

TEST_F(SoundSetTest, PlaySetsOnlyTheControlsTheBuffersHave) {
    const WaveSpec spec = audiotest::Wave16(1.0);
    soundtest::WriteWave(m_dir, "s.wav", spec);
    std::unique_ptr<CSoundBufferSet> full;
    ASSERT_EQ(m_device.CreateSound(&full, u"s.wav", kAllControls, AudioGuid{}, 1), S_OK);
    ASSERT_EQ(full->Play(0, 0, -500, 44100, 300), S_OK);
    AudioBuffer* buffer = full->GetBuffer(0);
    std::int32_t value = 0;
    std::uint32_t frequency = 0;
    ASSERT_EQ(buffer->GetVolume(&value), S_OK);
    EXPECT_EQ(value, -500);
    ASSERT_EQ(buffer->GetPan(&value), S_OK);
    EXPECT_EQ(value, 300);
    ASSERT_EQ(buffer->GetFrequency(&frequency), S_OK);
    EXPECT_EQ(frequency, 44100u);
    ASSERT_EQ(full->Stop(), S_OK);
    ASSERT_EQ(full->Play(0, DSBPLAY_LOOPING, -700, -1, 0), S_OK);  // -1 leaves the frequency
    ASSERT_EQ(buffer->GetFrequency(&frequency), S_OK);
    EXPECT_EQ(frequency, 44100u);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

    // A set whose buffers have no controls only plays.
    FakeBuffer* fake = new FakeBuffer(static_cast<std::uint32_t>(spec.data.size()));
    auto plain = FakeSet({fake}, spec, 0);
    ASSERT_EQ(plain->Play(0, DSBPLAY_LOOPING, -500, 44100, 300), S_OK);
    // Still the fake's starting value, so SetVolume was not called.
    EXPECT_EQ(fake->volume, 1);
    EXPECT_EQ(fake->lastPlayFlags, DSBPLAY_LOOPING);
}

TEST_F(SoundSetTest, ResetRewindsEveryCopyAndCombinesResults) {
    const WaveSpec spec = audiotest::Wave16(0.1);
    auto* a = new FakeBuffer(static_cast<std::uint32_t>(spec.data.size()));
    auto* b = new FakeBuffer(static_cast<std::uint32_t>(spec.data.size()));
    // The empty middle entry has to be passed over without ending the work before b.
    auto sound = FakeSet({a, nullptr, b}, spec);
    b->positionResult = E_INVALIDARG;
    // The error from b is returned although a succeeded, and a was rewound all the same.
    EXPECT_EQ(sound->Reset(), E_INVALIDARG);
    EXPECT_EQ(a->lastPosition, 0u);
    EXPECT_EQ(b->lastPosition, 0u);
    a->playing = true;
    b->stopResult = S_FALSE;
    EXPECT_EQ(sound->Stop(), S_FALSE);
    EXPECT_FALSE(a->playing);
    EXPECT_EQ(sound->GetBuffer(1), nullptr);
    // The first buffer was filled from the wave at construction.
    EXPECT_EQ(a->fills, 1);
    EXPECT_EQ(a->Bytes(), spec.data);
    EXPECT_EQ(b->fills, 0);
}

TEST_F(SoundSetTest, GetFreeBufferSkipsEmptyEntries) {
    const WaveSpec spec = audiotest::Wave16(0.1);
    auto* only = new FakeBuffer(static_cast<std::uint32_t>(spec.data.size()));
    auto sound = FakeSet({nullptr, only}, spec);
    EXPECT_EQ(sound->GetFreeBuffer(), only);
    ASSERT_EQ(sound->Play(0, 0, 0, -1, 0), S_OK);
    EXPECT_EQ(only->plays, 1);

    auto none = FakeSet({nullptr}, spec);
    EXPECT_EQ(none->GetFreeBuffer(), nullptr);
    m_trace.Clear();
    // With no buffer at all Play fails and traces the step that found none.
    EXPECT_EQ(none->Play(0, 0, 0, -1, 0), E_FAIL);
    EXPECT_TRUE(m_trace.Has("GetFreeBuffer"));
    EXPECT_FALSE(none->IsSoundPlaying());
}

TEST_F(SoundSetTest, RestoreBufferWaitsOutALoss) {
    const WaveSpec spec = audiotest::Wave16(0.1);
    auto* buffer = new FakeBuffer(static_cast<std::uint32_t>(spec.data.size()));
    auto sound = FakeSet({buffer}, spec);
    // Starts as true, so the false below proves that the call wrote it.
    bool restored = true;

    EXPECT_EQ(sound->RestoreBuffer(nullptr, &restored), CO_E_NOTINITIALIZED);
    // S_FALSE means there was nothing to restore, and Restore is not called.
    EXPECT_EQ(sound->RestoreBuffer(buffer, &restored), S_FALSE);
    EXPECT_FALSE(restored);
    EXPECT_EQ(buffer->restores, 0);

    buffer->lost = true;
    buffer->restoreFailures = 3;
    EXPECT_EQ(sound->RestoreBuffer(buffer, &restored), S_OK);
    EXPECT_TRUE(restored);
    EXPECT_EQ(buffer->restores, 4);

    buffer->statusFails = true;
    m_trace.Clear();
    // The buffer is no longer lost here; the failing status alone ends the call, and restored is
    // set back to false.
    EXPECT_EQ(sound->RestoreBuffer(buffer, &restored), E_FAIL);
    EXPECT_FALSE(restored);
    EXPECT_TRUE(m_trace.Has("GetStatus"));
}

TEST_F(SoundSetTest, ABufferThatStaysLostIsGivenUp) {
    const WaveSpec spec = audiotest::Wave16(0.1);
    auto* buffer = new FakeBuffer(static_cast<std::uint32_t>(spec.data.size()));
    auto sound = FakeSet({buffer}, spec);
    buffer->lost = true;
    buffer->restoreFailures = -1;
    bool restored = true;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sound->RestoreBuffer(buffer, &restored), DSERR_BUFFERLOST);
    // A wide limit that catches a wait without end, not a measure of speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(restored);
    // Checked before Play below, which makes attempts of its own and raises the count.
    EXPECT_EQ(buffer->restores, CSoundBufferSet::kMaxRestoreAttempts);

    // Play then does not play, and says why.
    m_trace.Clear();
    EXPECT_EQ(sound->Play(0, 0, 0, -1, 0), DSERR_BUFFERLOST);
    EXPECT_TRUE(m_trace.Has("RestoreBuffer"));
    EXPECT_EQ(buffer->plays, 0);
}

TEST_F(SoundSetTest, PlayRefillsARestoredBuffer) {
    const WaveSpec spec = audiotest::Wave16(0.1);
    auto* buffer = new FakeBuffer(static_cast<std::uint32_t>(spec.data.size()));
    auto sound = FakeSet({buffer}, spec);
    ASSERT_EQ(buffer->fills, 1);
    ASSERT_EQ(sound->Play(0, 0, 0, -1, 0), S_OK);
    EXPECT_EQ(buffer->fills, 1);  // an ordinary play does not refill

    // A fake never stops by itself, so the end of the first play is set by hand to make the copy
    // free again.
    buffer->playing = false;
    buffer->lost = true;
    buffer->restoreFailures = 1;
    // Overwrites the wave, so equal bytes at the end prove a refill.
    std::vector<std::uint8_t> scribble(spec.data.size(), 0x11);
    void* data = nullptr;
    std::uint32_t n = 0;
    // No Unlock follows, as it would count as a fill and spoil the 2 expected below. The fake's
    // Lock gives the whole buffer despite the size 0.
    buffer->Lock(0, 0, &data, &n, nullptr, nullptr);
    std::memcpy(data, scribble.data(), n);
    ASSERT_EQ(sound->Play(0, 0, 0, -1, 0), S_OK);
    EXPECT_EQ(buffer->fills, 2);
    EXPECT_EQ(buffer->Bytes(), spec.data);
    EXPECT_EQ(buffer->plays, 2);
}

}  // namespace
