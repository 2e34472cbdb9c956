// The sound device and its buffers on the dummy output: which formats and
// sizes a buffer takes, the controls and their ranges, play once (back to the
// start at the end), looping, stop that keeps the position, moving the
// position of a playing buffer, duplicates that share the bytes, more sounds
// at once than the mixer had channels, and the output that cannot be opened.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "tests/platform/audio/AudioTestFixture.h"

using namespace platform;
using audiotest::SleepMs;
using audiotest::WaitUntil;

using audiotest::BufferPtr;
using audiotest::DevicePtr;
using audiotest::ReleaseObject;

namespace {


// Buffers are made, filled, played and read back on an output that runs in real time, so checks on
// progress poll with a deadline instead of expecting exact moments. Pcm builds a format whose
// derived fields agree; the fixture opens a device, Make creates a buffer and fills it through
// Lock, and Status and Position report what it is doing. Sizes and positions are counted in bytes,
// so a time has to pass through the sample rate and the block align. The tests at the end work
// without the fixture: they check the volume curve and how the output opens and closes.
WaveFormat Pcm(std::uint16_t channels, std::uint16_t bits, std::uint32_t rate) {
    WaveFormat format;
    format.formatTag = WAVE_FORMAT_PCM;
    format.channels = channels;
    format.bitsPerSample = bits;
    format.samplesPerSec = rate;
    format.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    // Must follow blockAlign, which it uses: 16-bit mono at 22050 Hz gives 22050 * 2 = 44100 bytes
    // per second.
    format.avgBytesPerSec = rate * format.blockAlign;
    return format;
}

// Gives each test its own device and window. The static helpers take plain pointers, so they serve
// originals and duplicates alike.
class AudioBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDevice* device = nullptr;
        ASSERT_EQ(CreateAudioDevice(&device), S_OK);
        // Takes ownership as soon as the creation has succeeded, so a failing check further down
        // still releases the device.
        m_device.reset(device);
        ASSERT_EQ(m_device->SetCooperativeLevel(m_window.Get(), DSSCL_PRIORITY), S_OK);
    }

    // A 16-bit mono buffer at 22050 Hz of the given length, filled with a pattern.
    BufferPtr Make(double seconds, std::uint32_t flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY,
                   WaveFormat format = Pcm(1, 16, 22050)) {
        AudioBufferDesc desc;
        desc.flags = flags;
        desc.format = &format;
        // The cast cuts to whole samples before the block align is applied, so the size cannot
        // split a sample: 0.01 s at 22050 Hz is 220.5, cut to 220 samples or 440 bytes.
        desc.bufferBytes = static_cast<std::uint32_t>(seconds * format.samplesPerSec) * format.blockAlign;
        AudioBuffer* buffer = nullptr;
        // An ASSERT cannot be used in a function that returns a value. After a failure the caller
        // receives an empty pointer.
        EXPECT_EQ(m_device->CreateSoundBuffer(&desc, &buffer), S_OK);
        if (buffer != nullptr) Fill(buffer, desc.bufferBytes);
        return BufferPtr(buffer);
    }

    // The range starts at 0 and stays within the buffer, so it cannot wrap and the second part may
    // be left out. A failing ASSERT here leaves just this helper; the test itself goes on.
    static void Fill(AudioBuffer* buffer, std::uint32_t bytes) {
        void* data = nullptr;
        std::uint32_t size = 0;
        ASSERT_EQ(buffer->Lock(0, bytes, &data, &size, nullptr, nullptr), S_OK);
        const std::vector<std::uint8_t> pattern = audiotest::Pattern(size);
        std::memcpy(data, pattern.data(), size);
        ASSERT_EQ(buffer->Unlock(data, size, nullptr, 0), S_OK);
    }

    static std::uint32_t Status(AudioBuffer* buffer) {
        std::uint32_t status = 0;
        EXPECT_EQ(buffer->GetStatus(&status), S_OK);
        return status;
    }

    // Gives the play position in bytes; the write position is not asked for, which the call
    // allows.
    static std::uint32_t Position(AudioBuffer* buffer) {
        std::uint32_t play = 0;
        EXPECT_EQ(buffer->GetCurrentPosition(&play, nullptr), S_OK);
        return play;
    }

    // Declared before the device, so it is destroyed after it and the device never outlives the
    // window it was given.
    audiotest::HiddenWindow m_window;
    DevicePtr m_device;
};

// Each refused call has one thing wrong, the window or the level. The last one shows that the
// level chosen in SetUp can still be changed.
TEST_F(AudioBufferTest, CooperativeLevelNeedsAWindowAndAKnownLevel) {
    EXPECT_EQ(m_device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), E_INVALIDARG);
    EXPECT_EQ(m_device->SetCooperativeLevel(m_window.Get(), 0), E_INVALIDARG);
    EXPECT_EQ(m_device->SetCooperativeLevel(m_window.Get(), 5), E_INVALIDARG);
    EXPECT_EQ(m_device->SetCooperativeLevel(m_window.Get(), DSSCL_NORMAL), S_OK);
}

// Every refused format breaks the rules in its tag, sample size, channel count, alignment or rate,
// while the size stays valid for the accepted ones.
TEST_F(AudioBufferTest, TakesPlainPcmOnly) {
    struct Case {
        const char* what;
        WaveFormat format;
        AudioResult expected;
    };
    WaveFormat compressed = Pcm(1, 4, 22050);
    compressed.formatTag = 2;
    // Pcm would leave 1 * 4 / 8 = 0 here, so a nonzero alignment is set by hand.
    compressed.blockAlign = 256;
    WaveFormat floating = Pcm(1, 32, 22050);
    floating.formatTag = 3;
    WaveFormat badAlign = Pcm(2, 16, 22050);
    // Two channels of 16 bits need 2 * 16 / 8 = 4 bytes per frame, so 2 contradicts the other
    // fields.
    badAlign.blockAlign = 2;
    const Case cases[] = {
        {"8-bit mono", Pcm(1, 8, 11025), S_OK},
        {"8-bit stereo", Pcm(2, 8, 22050), S_OK},
        {"16-bit mono 8000 Hz", Pcm(1, 16, 8000), S_OK},
        {"16-bit stereo 44100 Hz", Pcm(2, 16, 44100), S_OK},
        {"16-bit stereo 48000 Hz", Pcm(2, 16, 48000), S_OK},
        {"24-bit", Pcm(2, 24, 44100), DSERR_BADFORMAT},
        {"32-bit", Pcm(1, 32, 44100), DSERR_BADFORMAT},
        {"compressed", compressed, DSERR_BADFORMAT},
        {"floating point", floating, DSERR_BADFORMAT},
        {"three channels", Pcm(3, 16, 22050), DSERR_BADFORMAT},
        {"no channels", Pcm(0, 16, 22050), DSERR_BADFORMAT},
        {"block align not matching", badAlign, DSERR_BADFORMAT},
        {"rate too low", Pcm(1, 16, 50), DSERR_BADFORMAT},
        {"rate too high", Pcm(1, 16, 300000), DSERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        AudioBufferDesc desc;
        desc.flags = DSBCAPS_CTRLVOLUME;
        desc.format = &c.format;
        // A whole number of frames for each accepted format, whose frames take 1, 2 or 4 bytes, so
        // the size cannot be the reason for a refusal.
        desc.bufferBytes = 4096;
        AudioBuffer* buffer = nullptr;
        EXPECT_EQ(m_device->CreateSoundBuffer(&desc, &buffer), c.expected) << c.what;
        // The output pointer is set exactly when the call succeeds; a refusal leaves it null.
        EXPECT_EQ(buffer != nullptr, c.expected == S_OK) << c.what;
        if (buffer != nullptr) buffer->Release();
    }
}

TEST_F(AudioBufferTest, RefusesBadSizesAndMissingArguments) {
    const WaveFormat format = Pcm(1, 16, 22050);
    // Nothing at all, a size that splits a 16-bit sample, and one byte more than the maximum.
    for (std::uint32_t bytes : {0u, 3u, DSBSIZE_MAX + 1}) {
        AudioBufferDesc desc;
        desc.format = &format;
        desc.bufferBytes = bytes;
        AudioBuffer* buffer = nullptr;
        EXPECT_EQ(m_device->CreateSoundBuffer(&desc, &buffer), E_INVALIDARG) << bytes;
        EXPECT_EQ(buffer, nullptr);
    }
    AudioBufferDesc noFormat;
    noFormat.bufferBytes = 100;
    AudioBuffer* buffer = nullptr;
    EXPECT_EQ(m_device->CreateSoundBuffer(&noFormat, &buffer), E_INVALIDARG);
    EXPECT_EQ(m_device->CreateSoundBuffer(nullptr, &buffer), E_INVALIDARG);
    // Complete and valid, so that the missing output pointer is the one thing left to refuse.
    AudioBufferDesc desc;
    desc.format = &format;
    desc.bufferBytes = 100;
    EXPECT_EQ(m_device->CreateSoundBuffer(&desc, nullptr), E_INVALIDARG);
}

TEST_F(AudioBufferTest, RefusesBuffersWhoseMixerCopyWouldBeHuge) {
    // 8-bit mono at 100 Hz becomes 16-bit stereo at the mixer's rate: every
    // byte hundreds of times over. A big buffer of it once asked for
    // gigabytes; it is refused, while a short one at that rate still plays.
    const WaveFormat slow = Pcm(1, 8, DSBFREQUENCY_MIN);
    // At 100 Hz a byte lasts 10 ms: 1000 bytes are 10 seconds, 4 MiB more than eleven hours. The
    // big one fails as a bad format, not as a bad size, since its byte count alone is allowed.
    const struct {
        std::uint32_t bytes;
        AudioResult result;
    } cases[] = {{1000, S_OK}, {4u * 1024 * 1024, DSERR_BADFORMAT}};
    for (const auto& c : cases) {
        AudioBufferDesc desc;
        desc.format = &slow;
        desc.bufferBytes = c.bytes;
        AudioBuffer* buffer = nullptr;
        EXPECT_EQ(m_device->CreateSoundBuffer(&desc, &buffer), c.result) << c.bytes;
        EXPECT_EQ(buffer != nullptr, c.result == S_OK) << c.bytes;
        BufferPtr owned(buffer);
    }
}

TEST_F(AudioBufferTest, NewBuffersHoldSilence) {
    for (std::uint16_t bits : {8, 16}) {
        const WaveFormat format = Pcm(1, bits, 11025);
        AudioBufferDesc desc;
        desc.format = &format;
        desc.bufferBytes = 64;
        AudioBuffer* raw = nullptr;
        ASSERT_EQ(m_device->CreateSoundBuffer(&desc, &raw), S_OK);
        BufferPtr buffer(raw);
        void* data = nullptr;
        std::uint32_t size = 0;
        ASSERT_EQ(buffer->Lock(0, 64, &data, &size, nullptr, nullptr), S_OK);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        // 8-bit samples are unsigned, so silence is the middle value 0x80; 16-bit samples are
        // signed and silent at zero.
        for (std::uint32_t i = 0; i < size; ++i) ASSERT_EQ(bytes[i], bits == 8 ? 0x80 : 0x00) << bits << " " << i;
        EXPECT_EQ(Status(buffer.get()), 0u);
        EXPECT_EQ(Position(buffer.get()), 0u);
    }
}

TEST_F(AudioBufferTest, ControlsNeedTheirFlagsAndKeepTheirRanges) {
    // Made without any control flag, so volume, pan and frequency are all refused, even with
    // values that are in range.
    BufferPtr plain = Make(0.1, 0);
    std::int32_t value = 0;
    std::uint32_t frequency = 0;
    EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->GetVolume(&value), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetPan(100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetFrequency(44100), DSERR_CONTROLUNAVAIL);

    BufferPtr full = Make(0.1);
    EXPECT_EQ(full->GetVolume(&value), S_OK);
    EXPECT_EQ(value, 0);
    // Volume runs from -10000 to 0 in hundredths of a decibel, so it can only lower the sound. The
    // tries go one step past each end, then land on the lower limit itself.
    EXPECT_EQ(full->SetVolume(-10001), E_INVALIDARG);
    EXPECT_EQ(full->SetVolume(1), E_INVALIDARG);
    EXPECT_EQ(full->SetVolume(-10000), S_OK);
    EXPECT_EQ(full->GetVolume(&value), S_OK);
    EXPECT_EQ(value, -10000);
    EXPECT_EQ(full->SetPan(10001), E_INVALIDARG);
    EXPECT_EQ(full->SetPan(-10000), S_OK);
    EXPECT_EQ(full->GetPan(&value), S_OK);
    EXPECT_EQ(value, -10000);
    EXPECT_EQ(full->GetFrequency(&frequency), S_OK);
    EXPECT_EQ(frequency, 22050u);
    // One step below and one step above the range of 100 to 200000 Hz.
    EXPECT_EQ(full->SetFrequency(99), E_INVALIDARG);
    EXPECT_EQ(full->SetFrequency(200001), E_INVALIDARG);
    EXPECT_EQ(full->SetFrequency(44100), S_OK);
    EXPECT_EQ(full->GetFrequency(&frequency), S_OK);
    EXPECT_EQ(frequency, 44100u);
    // A special value, not a rate: it brings back the 22050 Hz of the buffer's format after the
    // change to 44100.
    EXPECT_EQ(full->SetFrequency(DSBFREQUENCY_ORIGINAL), S_OK);
    EXPECT_EQ(full->GetFrequency(&frequency), S_OK);
    EXPECT_EQ(frequency, 22050u);
}

TEST_F(AudioBufferTest, PlayOnceEndsAndReturnsToTheStart) {
    BufferPtr buffer = Make(0.1);
    ASSERT_EQ(buffer->Play(0, 0, 0), S_OK);
    EXPECT_EQ(Status(buffer.get()), DSBSTATUS_PLAYING);
    // The sound lasts 0.1 s and ends without a Stop; the long deadline is there for slow machines.
    ASSERT_TRUE(WaitUntil([&] { return Status(buffer.get()) == 0; }, 5000));
    // An end by itself rewinds to 0, unlike Stop, which keeps the position.
    EXPECT_EQ(Position(buffer.get()), 0u);
    // It can be played again from the start.
    ASSERT_EQ(buffer->Play(0, 0, 0), S_OK);
    EXPECT_EQ(Status(buffer.get()), DSBSTATUS_PLAYING);
}

TEST_F(AudioBufferTest, LoopingPlaysOnUntilStopped) {
    BufferPtr buffer = Make(0.05);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    // At 0.05 s per round this is about six rounds, so a buffer that played just once would long
    // have reported 0.
    SleepMs(300);  // several rounds of the sound
    EXPECT_EQ(Status(buffer.get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    ASSERT_EQ(buffer->Stop(), S_OK);
    EXPECT_EQ(Status(buffer.get()), 0u);
}

TEST_F(AudioBufferTest, StopKeepsThePositionAndPlayContinuesThere) {
    BufferPtr buffer = Make(5.0);
    ASSERT_EQ(buffer->Play(0, 0, 0), S_OK);
    // Waits until the output has really moved on, since a fixed sleep alone might stop the buffer
    // while it is still at 0.
    ASSERT_TRUE(WaitUntil([&] { return Position(buffer.get()) > 0; }, 3000));
    SleepMs(100);
    ASSERT_EQ(buffer->Stop(), S_OK);
    const std::uint32_t stopped = Position(buffer.get());
    EXPECT_GT(stopped, 0u);
    // The whole buffer is 5 * 22050 samples of 2 bytes, 220500 bytes, so the sound was stopped
    // well before its end.
    EXPECT_LT(stopped, 5u * 22050 * 2);
    EXPECT_EQ(stopped % 2, 0u);  // a whole sample
    SleepMs(100);
    EXPECT_EQ(Position(buffer.get()), stopped);
    EXPECT_EQ(Status(buffer.get()), 0u);

    ASSERT_EQ(buffer->Play(0, 0, 0), S_OK);
    // Equality is allowed because the output may not have advanced yet right after Play; what
    // matters is that it did not go back to 0. The wait below then asks for real progress.
    EXPECT_GE(Position(buffer.get()), stopped);
    ASSERT_TRUE(WaitUntil([&] { return Position(buffer.get()) > stopped; }, 3000));
}

TEST_F(AudioBufferTest, LoopingFromTheMiddleGoesRound) {
    BufferPtr buffer = Make(0.5);
    // Sample 8820, byte 17640 of 22050. The wait below looks for a position under 13230, which
    // lies behind this start, so it can be met only by going round the end.
    ASSERT_EQ(buffer->SetCurrentPosition(static_cast<std::uint32_t>(0.4 * 22050) * 2), S_OK);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    // Past the end it wraps to the start and keeps playing.
    ASSERT_TRUE(WaitUntil([&] { return Position(buffer.get()) < 0.3 * 22050 * 2; }, 3000));
    EXPECT_EQ(Status(buffer.get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
}

TEST_F(AudioBufferTest, MovingThePositionOfAPlayingBufferKeepsItPlaying) {
    BufferPtr buffer = Make(5.0);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    // 4410 bytes are 0.1 s of sound, enough of a lead for the position after the jump to 0 to be
    // clearly smaller.
    ASSERT_TRUE(WaitUntil([&] { return Position(buffer.get()) > 4410; }, 3000));
    const std::uint32_t before = Position(buffer.get());
    ASSERT_EQ(buffer->SetCurrentPosition(0), S_OK);
    EXPECT_LT(Position(buffer.get()), before);
    EXPECT_EQ(Status(buffer.get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

    // Play on a playing buffer changes only its looping.
    ASSERT_EQ(buffer->Play(0, 0, 0), S_OK);
    // The looping bit is gone and the sound goes on, so this Play neither failed nor stopped the
    // buffer.
    EXPECT_EQ(Status(buffer.get()), DSBSTATUS_PLAYING);
}

TEST_F(AudioBufferTest, PositionsOutsideTheBufferAreRefused) {
    BufferPtr buffer = Make(0.1);
    // 0.1 s is 2205 samples of 2 bytes, 4410 bytes, so valid positions run from 0 to 4409.
    const std::uint32_t size = 2205 * 2;
    EXPECT_EQ(buffer->SetCurrentPosition(size), E_INVALIDARG);
    EXPECT_EQ(buffer->SetCurrentPosition(size - 1), S_OK);
    // 4409 falls inside the last sample and is rounded down to 4408, where that sample starts.
    EXPECT_EQ(Position(buffer.get()), size - 2);  // kept on a whole sample
    EXPECT_EQ(buffer->GetCurrentPosition(nullptr, nullptr), E_INVALIDARG);
}

TEST_F(AudioBufferTest, LockWrapsPastTheEnd) {
    BufferPtr buffer = Make(0.01);  // 220 samples
    const std::uint32_t size = 220 * 2;
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    // Starts at byte 400 of 440: 40 bytes fit before the end and the other 60 continue from the
    // start.
    ASSERT_EQ(buffer->Lock(size - 40, 100, &first, &firstBytes, &second, &secondBytes), S_OK);
    EXPECT_EQ(firstBytes, 40u);
    EXPECT_EQ(secondBytes, 60u);
    // Both parts point into the same memory: the second begins at the buffer's first byte, the
    // first 400 bytes after it.
    EXPECT_EQ(static_cast<std::uint8_t*>(first) - static_cast<std::uint8_t*>(second), size - 40);
    EXPECT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), S_OK);
    // A wrapping range needs somewhere to put its second part.
    EXPECT_EQ(buffer->Lock(size - 40, 100, &first, &firstBytes, nullptr, nullptr), E_INVALIDARG);
    // An offset equal to the size is already outside, even for a single byte.
    EXPECT_EQ(buffer->Lock(size, 1, &first, &firstBytes, nullptr, nullptr), E_INVALIDARG);
    // A range longer than the buffer would overlap itself, so it is refused although both parts
    // have somewhere to go.
    EXPECT_EQ(buffer->Lock(0, size + 1, &first, &firstBytes, &second, &secondBytes), E_INVALIDARG);
}

TEST_F(AudioBufferTest, DuplicatesShareTheBytesAndKeepTheirOwnState) {
    BufferPtr original = Make(2.0);
    // Set before duplicating, so that the copy can be seen to start with the original's volume
    // rather than the default 0.
    ASSERT_EQ(original->SetVolume(-600), S_OK);
    AudioBuffer* raw = nullptr;
    ASSERT_EQ(m_device->DuplicateSoundBuffer(original.get(), &raw), S_OK);
    BufferPtr copy(raw);

    std::int32_t volume = 0;
    ASSERT_EQ(copy->GetVolume(&volume), S_OK);
    EXPECT_EQ(volume, -600);

    void* a = nullptr;
    void* b = nullptr;
    std::uint32_t n = 0;
    ASSERT_EQ(original->Lock(0, 16, &a, &n, nullptr, nullptr), S_OK);
    ASSERT_EQ(copy->Lock(0, 16, &b, &n, nullptr, nullptr), S_OK);
    // The same address proves shared memory; equal bytes alone could come from a copy.
    EXPECT_EQ(a, b);
    // The pattern counts up from 1, so the byte at index 3 is 4.
    EXPECT_EQ(static_cast<std::uint8_t*>(b)[3], 4);  // the pattern written through the original
    ASSERT_EQ(original->Unlock(a, 16, nullptr, 0), S_OK);

    ASSERT_EQ(original->Play(0, 0, 0), S_OK);
    EXPECT_EQ(Status(original.get()), DSBSTATUS_PLAYING);
    EXPECT_EQ(Status(copy.get()), 0u);
    // From here on, volume, looping and stopping are changed on one buffer and checked on the
    // other, to show that none of them carries over.
    ASSERT_EQ(copy->SetVolume(-10000), S_OK);
    ASSERT_EQ(original->GetVolume(&volume), S_OK);
    EXPECT_EQ(volume, -600);
    ASSERT_EQ(copy->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    EXPECT_EQ(Status(copy.get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    ASSERT_EQ(original->Stop(), S_OK);
    EXPECT_EQ(Status(copy.get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

    // The copy outlives the original's reference.
    original.reset();
    EXPECT_EQ(Status(copy.get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
}

TEST_F(AudioBufferTest, EffectBuffersAreNotDuplicated) {
    // The volume flag alone allows duplication, as the test before shows; the added effects flag
    // is what makes the call fail.
    BufferPtr effects = Make(0.1, DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFX);
    AudioBuffer* copy = nullptr;
    EXPECT_EQ(m_device->DuplicateSoundBuffer(effects.get(), &copy), DSERR_INVALIDCALL);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(m_device->DuplicateSoundBuffer(nullptr, &copy), E_INVALIDARG);
}

TEST_F(AudioBufferTest, ManySoundsPlayAtOnce) {
    // Looped, so that none ends while the others are still being made (a
    // sanitizer build on a busy machine takes seconds for the forty).
    std::vector<BufferPtr> buffers;
    for (int i = 0; i < 40; ++i) {
        buffers.push_back(Make(0.5));
        ASSERT_EQ(buffers.back()->Play(0, 0, DSBPLAY_LOOPING), S_OK) << i;
    }
    // A second pass after all forty have started, so that a later sound silencing an earlier one
    // would be noticed.
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        EXPECT_EQ(Status(buffers[i].get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING) << i;
    }
}

TEST_F(AudioBufferTest, OtherRatesAndFormatsPlayToTheirEnd) {
    struct Case {
        WaveFormat format;
        // 0 keeps the format's own rate; other values are set before playing.
        std::uint32_t frequency;
    };
    const Case cases[] = {
        {Pcm(1, 8, 11025), 0},
        {Pcm(2, 8, 8000), 0},
        {Pcm(2, 16, 48000), 0},
        {Pcm(1, 16, 22050), 44100},
        {Pcm(1, 16, 22050), 100},
    };
    for (const Case& c : cases) {
        // Playing at 100 Hz stretches the sound: 0.005 s at 22050 Hz is 110 samples, which then
        // last 1.1 s. The usual 0.1 s would be 2205 samples and 22 s, far beyond the 8 s deadline.
        BufferPtr buffer = Make(c.frequency == 100 ? 0.005 : 0.1, DSBCAPS_CTRLFREQUENCY, c.format);
        if (c.frequency != 0) {
            ASSERT_EQ(buffer->SetFrequency(c.frequency), S_OK);
        }
        ASSERT_EQ(buffer->Play(0, 0, 0), S_OK);
        EXPECT_EQ(Status(buffer.get()), DSBSTATUS_PLAYING);
        EXPECT_TRUE(WaitUntil([&] { return Status(buffer.get()) == 0; }, 8000))
            << c.format.channels << "x" << c.format.bitsPerSample << " at " << c.format.samplesPerSec;
    }
}

TEST_F(AudioBufferTest, ReleasingAPlayingBufferStopsIt) {
    BufferPtr buffer = Make(5.0);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    // Drops the last reference while the sound is still looping. The check is indirect: the device
    // must still make and play another buffer afterwards.
    buffer.reset();
    BufferPtr next = Make(1.0);
    ASSERT_EQ(next->Play(0, 0, 0), S_OK);
    EXPECT_EQ(Status(next.get()), DSBSTATUS_PLAYING);
}

// The gain is 10 to the power volume / 2000, so -2000 gives 0.1 and -600 gives about 0.501. At
// -10000 the curve would still give 0.00001, but from there down the gain is exactly 0; -9999
// still follows the curve.
TEST(AudioGain, FollowsTheDecibelCurve) {
    struct Case {
        std::int32_t volume;
        float gain;
    };
    const Case cases[] = {
        {0, 1.0f}, {-2000, 0.1f}, {-4000, 0.01f}, {-600, 0.501187f}, {-1250, 0.237137f},
        {-2475, 0.0578762f}, {-9999, 0.0000100115f}, {-10000, 0.0f}, {-20000, 0.0f},
    };
    for (const Case& c : cases) {
        // The tolerance scales with the expected gain, because a fixed one would hide errors in
        // the tiny values. The small constant leaves room for rounding, yet is too small to let
        // 0.00001 pass as 0.
        EXPECT_NEAR(AudioGainFromAttenuation(c.volume), c.gain, c.gain * 1e-4f + 1e-9f) << c.volume;
    }
}

TEST(AudioOutput, NoOutputMeansNoDeviceAndNoMusic) {
    audiotest::AudioDriverOverride driver("no-such-driver");
    // Starts as a non-null dummy that is never followed, so the null check below proves that the
    // failing call cleared the pointer itself.
    AudioDevice* device = reinterpret_cast<AudioDevice*>(1);
    EXPECT_EQ(CreateAudioDevice(&device), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
    MusicGraph* graph = reinterpret_cast<MusicGraph*>(1);
    EXPECT_EQ(CreateMusicGraph(&graph), DSERR_NODRIVER);
    EXPECT_EQ(graph, nullptr);
}

// The device and the music graph are held together, then released one after the other, so each
// round ends without users and the next one has to open the output afresh.
TEST(AudioOutput, TheOutputOpensAgainAfterTheLastUserWent) {
    for (int round = 0; round < 3; ++round) {
        AudioDevice* device = nullptr;
        ASSERT_EQ(CreateAudioDevice(&device), S_OK) << round;
        MusicGraph* graph = nullptr;
        ASSERT_EQ(CreateMusicGraph(&graph), S_OK) << round;
        device->Release();
        graph->Release();
    }
}

}  // namespace
