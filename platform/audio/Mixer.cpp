// The mixer output shared by sound buffers and music, the sound device and
// its secondary buffers. A buffer keeps the wave's bytes in the wave's own
// format (what Lock hands out) and, converted from them, 16-bit PCM in the
// mixer's format; it plays through a mixer channel whose chunk points into
// that PCM. An effect on the channel applies the volume and pan and counts
// the bytes played, which gives the position that Stop keeps.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/MixerOutput.h"
#include "platform/window/Window.h"

namespace platform {

namespace {

// Declared ahead of its definition because the channel table below and ClaimChannel hold pointers
// to it.
class MixerBuffer;

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr int kFirstChannelCount = 16;
/// The most bytes of mixer PCM one buffer converts to: about 25 minutes at
/// the mixer's rate, far more than any sound effect.
constexpr std::size_t kMaxMixerPcmBytes = 256u * 1024 * 1024;

// The output's shared state. The frequency and channels are those the opened device reports, which
// may differ from the constants, and all mixer PCM is made to match them. An entry in owners is a
// plain pointer that does not keep its buffer alive, so a buffer has to clear its own entry before
// it goes away.
struct MixerState {
    int users = 0;
    int frequency = kFrequency;
    int channels = kChannels;
    std::vector<MixerBuffer*> owners;  // the buffer playing on each channel
};

MixerState g_mixer;

// One frame is a 16-bit sample for each output channel, so 4 bytes in stereo. Byte counts are
// divided by this to get mixer frames.
std::size_t OutputFrameBytes() { return static_cast<std::size_t>(g_mixer.channels) * 2; }

using Pcm = std::vector<std::uint8_t>;

// Admits 8 or 16-bit PCM in mono or stereo whose blockAlign agrees with its other fields, for
// example 2 * 16 / 8 = 4. This also rules out a blockAlign of zero, which the divisions in
// ConvertToMixer, BlockAlign's callers and SetCurrentPosition rely on.
bool IsPlayableFormat(const WaveFormat& format) {
    if (format.formatTag != WAVE_FORMAT_PCM) return false;
    if (format.channels != 1 && format.channels != 2) return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
    if (format.blockAlign != format.channels * format.bitsPerSample / 8) return false;
    return format.samplesPerSec >= DSBFREQUENCY_MIN && format.samplesPerSec <= DSBFREQUENCY_MAX;
}

// The wave bytes as mixer PCM, played at rate; null when SDL cannot convert.
std::shared_ptr<const Pcm> ConvertToMixer(const WaveFormat& format, const std::vector<std::uint8_t>& bytes,
                                          std::uint32_t rate) {
    // The rate comes from the caller and not from the format, which is how a changed frequency is
    // made: the same samples declared at a higher rate convert to fewer mixer frames and so play
    // faster and higher.
    SDL_AudioCVT cvt;
    const SDL_AudioFormat source = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, source, static_cast<Uint8>(format.channels), static_cast<int>(rate), AUDIO_S16SYS,
                          static_cast<Uint8>(g_mixer.channels), g_mixer.frequency) < 0) {
        return nullptr;
    }
    auto pcm = std::make_shared<Pcm>();
    // A trailing partial frame is left out. Ten bytes with a blockAlign of 4 give 2 frames and a
    // length of 8.
    const std::size_t frames = bytes.size() / format.blockAlign;
    const std::size_t length = frames * format.blockAlign;
    // Empty PCM is a success and differs from null, which callers report as a bad format.
    if (frames == 0) return pcm;
    // The wave already has the mixer's format, so its bytes are copied as they are.
    if (cvt.needed == 0) {
        pcm->assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        return pcm;
    }
    // A low rate turned into the mixer's multiplies the bytes hundreds of
    // times: a conversion that would need more than kMaxMixerPcmBytes is
    // refused before anything is allocated.
    if (cvt.len_mult <= 0 || length > kMaxMixerPcmBytes / static_cast<std::size_t>(cvt.len_mult)) return nullptr;
    // SDL converts in place, so the work buffer must hold the largest intermediate result,
    // len_mult times the input. With a len_mult of 8 the check above admits up to 32 MiB of input,
    // which also keeps the length within the int that cvt.len takes.
    std::vector<std::uint8_t> work(length * static_cast<std::size_t>(cvt.len_mult) + 64);
    std::memcpy(work.data(), bytes.data(), length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
    // The converted length is rounded down to whole output frames, so that later frame arithmetic
    // never ends inside a frame.
    const std::size_t out = static_cast<std::size_t>(cvt.len_cvt) / OutputFrameBytes() * OutputFrameBytes();
    pcm->assign(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(out));
    return pcm;
}

// What a buffer and its duplicates share.
struct SoundData {
    WaveFormat format;
    std::vector<std::uint8_t> bytes;   // in the wave's format
    std::shared_ptr<const Pcm> pcm;    // the bytes in the mixer's format, at the wave's rate
    std::uint64_t version = 0;         // counts the Unlocks
};

// Read by the mixer thread while a channel plays.
struct ChannelTap {
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<float> left{1.0f};
    std::atomic<float> right{1.0f};
    int channels = kChannels;
};

// Runs on the mixer thread for each piece of a channel's audio. Samples are interleaved, so the
// index modulo the channel count tells the side: in stereo with left 1.0 and right 0.5, samples
// 1000, 1000 become 1000, 500. Mono output, and channels beyond the first two, take the mean of
// both gains.
void TapEffect(int /*channel*/, void* stream, int length, void* context) {
    auto* tap = static_cast<ChannelTap*>(context);
    const float left = tap->left.load(std::memory_order_relaxed);
    const float right = tap->right.load(std::memory_order_relaxed);
    // At full gain on both sides the samples pass through untouched, but the bytes are still
    // counted below.
    if (left != 1.0f || right != 1.0f) {
        auto* samples = static_cast<Sint16*>(stream);
        const int count = length / 2;
        const float both = (left + right) * 0.5f;
        for (int i = 0; i < count; ++i) {
            const int side = i % tap->channels;
            const float gain = tap->channels == 1 ? both : side == 0 ? left : side == 1 ? right : both;
            const float value = std::round(static_cast<float>(samples[i]) * gain);
            samples[i] = static_cast<Sint16>(std::clamp(value, -32768.0f, 32767.0f));
        }
    }
    // The count grows across loops and is never wrapped here; PlayingPosition reduces it. Relaxed
    // order is enough because no other data is published through it.
    tap->bytes.fetch_add(static_cast<std::uint64_t>(length), std::memory_order_relaxed);
}

// Nothing to free when the effect is removed, since the tap is a member of the buffer that
// registered it.
void TapDone(int /*channel*/, void* /*context*/) {}

int ClaimChannel(MixerBuffer* owner);

class MixerBuffer final : public AudioBuffer {
public:
    // Each buffer is a user of the output in its own right, so the output stays open while the
    // buffer lives even if the device is released first. The channel count is read after
    // acquiring, when it is known.
    MixerBuffer(std::shared_ptr<SoundData> data, std::uint32_t flags) : m_lpData(std::move(data)), m_nFlags(flags) {
        mixer::Acquire();
        m_Tap.channels = g_mixer.channels;
    }

    AudioResult GetStatus(std::uint32_t* status) override {
        if (status == nullptr) return E_INVALIDARG;
        // A sound that ended by itself is noticed only when someone asks, so the methods that
        // depend on the playing state call Refresh before looking at m_nChannel.
        Refresh();
        *status = 0;
        if (m_nChannel >= 0) *status = DSBSTATUS_PLAYING | (m_bLooping ? DSBSTATUS_LOOPING : 0);
        return S_OK;
    }

    AudioResult Play(std::uint32_t reserved, std::uint32_t /*priority*/, std::uint32_t flags) override {
        if (reserved != 0) return E_INVALIDARG;
        const bool looping = (flags & DSBPLAY_LOOPING) != 0;
        Refresh();
        if (m_nChannel >= 0) {
            // Playing again in the same mode leaves the sound running and does not restart it. A
            // change between once and looping needs a new start, made from the position reached.
            if (looping == m_bLooping) return S_OK;
            HaltKeepingPosition();
        }
        return StartPlaying(looping);
    }

    AudioResult Stop() override {
        Refresh();
        if (m_nChannel >= 0) HaltKeepingPosition();
        return S_OK;
    }

    AudioResult SetCurrentPosition(std::uint32_t position) override {
        if (position >= m_lpData->bytes.size()) return E_INVALIDARG;
        // Rounded down to the start of a wave frame: with a blockAlign of 4, position 7 becomes 4.
        position -= position % m_lpData->format.blockAlign;
        Refresh();
        if (m_nChannel < 0) {
            m_nPosition = position;
            return S_OK;
        }
        const bool looping = m_bLooping;
        // The chunk's start is fixed when it is loaded, so moving a playing sound means giving up
        // the channel and starting again. The position is set in between because StartPlaying
        // reads it.
        ReleaseChannel();
        m_nPosition = position;
        return StartPlaying(looping);
    }

    AudioResult GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) override {
        if (play == nullptr && write == nullptr) return E_INVALIDARG;
        Refresh();
        // The play and write positions are reported as the same value, as there is no separate
        // write cursor in this mixer.
        const std::uint32_t position = m_nChannel >= 0 ? PlayingPosition() : m_nPosition;
        if (play != nullptr) *play = position;
        if (write != nullptr) *write = position;
        return S_OK;
    }

    AudioResult SetVolume(std::int32_t volume) override {
        if ((m_nFlags & DSBCAPS_CTRLVOLUME) == 0) return DSERR_CONTROLUNAVAIL;
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return E_INVALIDARG;
        m_nVolume = volume;
        UpdateGains();
        return S_OK;
    }

    AudioResult GetVolume(std::int32_t* volume) override {
        if ((m_nFlags & DSBCAPS_CTRLVOLUME) == 0) return DSERR_CONTROLUNAVAIL;
        if (volume == nullptr) return E_INVALIDARG;
        *volume = m_nVolume;
        return S_OK;
    }

    AudioResult SetPan(std::int32_t pan) override {
        if ((m_nFlags & DSBCAPS_CTRLPAN) == 0) return DSERR_CONTROLUNAVAIL;
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return E_INVALIDARG;
        m_nPan = pan;
        UpdateGains();
        return S_OK;
    }

    AudioResult GetPan(std::int32_t* pan) override {
        if ((m_nFlags & DSBCAPS_CTRLPAN) == 0) return DSERR_CONTROLUNAVAIL;
        if (pan == nullptr) return E_INVALIDARG;
        *pan = m_nPan;
        return S_OK;
    }

    AudioResult SetFrequency(std::uint32_t frequency) override {
        if ((m_nFlags & DSBCAPS_CTRLFREQUENCY) == 0) return DSERR_CONTROLUNAVAIL;
        // DSBFREQUENCY_ORIGINAL is let through before the range check because it is a marker for
        // the wave's own rate and not a rate itself.
        if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)) {
            return E_INVALIDARG;
        }
        if (frequency == m_nFrequency) return S_OK;
        m_nFrequency = frequency;
        Refresh();
        if (m_nChannel < 0) return S_OK;
        const bool looping = m_bLooping;
        // The position is kept in wave bytes, which do not depend on the playing rate, so it
        // carries over to PCM of another length. PlayingPosition still uses the frame count of the
        // old PCM here, since m_nPlayFrames changes only in StartPlaying.
        HaltKeepingPosition();
        return StartPlaying(looping);
    }

    AudioResult GetFrequency(std::uint32_t* frequency) override {
        if ((m_nFlags & DSBCAPS_CTRLFREQUENCY) == 0) return DSERR_CONTROLUNAVAIL;
        if (frequency == nullptr) return E_INVALIDARG;
        *frequency = m_nFrequency == DSBFREQUENCY_ORIGINAL ? m_lpData->format.samplesPerSec : m_nFrequency;
        return S_OK;
    }

    AudioResult Lock(std::uint32_t offset, std::uint32_t bytes, void** data1, std::uint32_t* bytes1, void** data2,
                     std::uint32_t* bytes2) override {
        const std::size_t size = m_lpData->bytes.size();
        if (data1 == nullptr || bytes1 == nullptr || bytes == 0 || offset >= size || bytes > size) {
            return E_INVALIDARG;
        }
        // The range is treated as circular. With 1000 bytes, offset 900 and a request of 300, the
        // first part is 100 bytes at 900 and the second 200 bytes at the start. Both point into
        // the shared wave bytes, so what is written is not heard until Unlock converts it.
        const std::uint32_t first = std::min<std::uint32_t>(bytes, static_cast<std::uint32_t>(size - offset));
        const std::uint32_t rest = bytes - first;
        if (rest != 0 && (data2 == nullptr || bytes2 == nullptr)) return E_INVALIDARG;
        *data1 = m_lpData->bytes.data() + offset;
        *bytes1 = first;
        if (data2 != nullptr) *data2 = rest != 0 ? m_lpData->bytes.data() : nullptr;
        if (bytes2 != nullptr) *bytes2 = rest;
        return S_OK;
    }

    AudioResult Unlock(void* data1, std::uint32_t bytes1, void* data2, std::uint32_t bytes2) override {
        const auto* begin = m_lpData->bytes.data();
        const auto* end = begin + m_lpData->bytes.size();
        // A null pointer is accepted only with a count of zero, which lets the unused second part
        // of a Lock be handed back as it came.
        const auto inside = [&](void* p, std::uint32_t n) {
            const auto* at = static_cast<const std::uint8_t*>(p);
            return p == nullptr ? n == 0 : at >= begin && at + n <= end;
        };
        if (!inside(data1, bytes1) || !inside(data2, bytes2)) return E_INVALIDARG;
        // The whole wave is converted again, whatever part was locked. The old PCM is replaced,
        // not overwritten, so a channel playing it goes on undisturbed through its own reference
        // and the new sound is heard at the next start.
        std::shared_ptr<const Pcm> pcm = ConvertToMixer(m_lpData->format, m_lpData->bytes, m_lpData->format.samplesPerSec);
        if (!pcm) return DSERR_BADFORMAT;
        m_lpData->pcm = std::move(pcm);
        // Makes each sharing buffer's PCM at a changed frequency out of date; PcmForPlaying
        // compares this number.
        ++m_lpData->version;
        return S_OK;
    }

    AudioResult Restore() override { return S_OK; }

    /// A channel that played to its end (once) is given back; the position
    /// returns to the start.
    void Refresh() {
        // Mix_Playing also counts a looping channel as playing, so a loop is never taken for ended
        // here.
        if (m_nChannel >= 0 && Mix_Playing(m_nChannel) == 0) {
            ReleaseChannel();
            m_nPosition = 0;
        }
    }

    std::shared_ptr<SoundData> Data() const { return m_lpData; }
    std::uint32_t Flags() const { return m_nFlags; }

    // Gives a duplicate the original's volume, pan and frequency but not its position or playing
    // state, so the duplicate begins stopped at the start.
    void CopyControls(const MixerBuffer& other) {
        m_nVolume = other.m_nVolume;
        m_nPan = other.m_nPan;
        m_nFrequency = other.m_nFrequency;
        UpdateGains();
    }

protected:
    ~MixerBuffer() override {
        // The channel must go first: the mixer thread may still be reading the tap and the PCM,
        // and the release after it may close the output.
        ReleaseChannel();
        mixer::Release();
    }

private:
    std::uint32_t BlockAlign() const { return m_lpData->format.blockAlign; }
    std::uint64_t SourceFrames() const { return m_lpData->bytes.size() / BlockAlign(); }

    // At the wave's own rate the shared PCM is used. Otherwise this buffer keeps one converted
    // copy and makes it again when the frequency or the data version has changed. A failed
    // conversion leaves null, which is tried again on the next call.
    std::shared_ptr<const Pcm> PcmForPlaying() {
        if (m_nFrequency == DSBFREQUENCY_ORIGINAL || m_nFrequency == m_lpData->format.samplesPerSec) return m_lpData->pcm;
        if (!m_lpRatePcm || m_nRateFor != m_nFrequency || m_nRateVersion != m_lpData->version) {
            m_lpRatePcm = ConvertToMixer(m_lpData->format, m_lpData->bytes, m_nFrequency);
            m_nRateFor = m_nFrequency;
            m_nRateVersion = m_lpData->version;
        }
        return m_lpRatePcm;
    }

    // Expects the buffer to hold no channel or chunk, which its callers ensure by releasing first.
    // Starts at m_nPosition; on failure the buffer is left stopped.
    AudioResult StartPlaying(bool looping) {
        std::shared_ptr<const Pcm> pcm = PcmForPlaying();
        if (!pcm) return DSERR_BADFORMAT;
        const std::uint64_t frames = pcm->size() / OutputFrameBytes();
        const std::uint64_t sourceFrames = SourceFrames();
        if (frames == 0 || sourceFrames == 0) {
            m_nPosition = 0;
            return S_OK;
        }
        // Scales the wave frame to a mixer frame, multiplying first in 64 bits to keep precision.
        // With 22050 wave frames of 2 bytes, 44100 mixer frames and position 22050, the wave frame
        // is 11025 and the start is 11025 * 44100 / 22050 = 22050.
        std::uint64_t start = m_nPosition / BlockAlign() * frames / sourceFrames;
        // A position inside a trailing partial frame maps to the end: with 10 bytes and a
        // blockAlign of 4, position 8 is frame 2 of 2. It then starts from the beginning.
        if (start >= frames) start = 0;
        const std::size_t startByte = static_cast<std::size_t>(start) * OutputFrameBytes();
        const std::uint8_t* audio = pcm->data() + startByte;
        std::size_t length = pcm->size() - startByte;
        if (looping && start != 0) {
            // Looping from the middle plays the same cycle as the whole buffer
            // turned round to begin there.
            m_Rotated.assign(pcm->begin() + static_cast<std::ptrdiff_t>(startByte), pcm->end());
            m_Rotated.insert(m_Rotated.end(), pcm->begin(), pcm->begin() + static_cast<std::ptrdiff_t>(startByte));
            audio = m_Rotated.data();
            length = m_Rotated.size();
        }
        // The chunk refers to the PCM without copying it, so that memory must stay in place until
        // the chunk is freed. Moving the shared pointer into m_lpPlaying below keeps it alive
        // without moving the bytes.
        m_lpChunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(audio), static_cast<Uint32>(length));
        if (m_lpChunk == nullptr) return E_OUTOFMEMORY;
        const int channel = ClaimChannel(this);
        if (channel < 0) {
            Mix_FreeChunk(m_lpChunk);
            m_lpChunk = nullptr;
            m_Rotated.clear();
            return E_OUTOFMEMORY;
        }
        m_Tap.bytes.store(0);
        // The channel may carry settings from its last user. Its own volume is set to full so that
        // the tap's gains alone decide loudness, and old effects are removed before this one is
        // added.
        Mix_Volume(channel, MIX_MAX_VOLUME);
        Mix_UnregisterAllEffects(channel);
        Mix_RegisterEffect(channel, &TapEffect, &TapDone, &m_Tap);
        // The playing state is recorded before the channel starts, so that ReleaseChannel can undo
        // everything if it does not. The effect is registered by then too, so the first bytes are
        // counted.
        m_nChannel = channel;
        m_lpPlaying = std::move(pcm);
        m_bLooping = looping;
        m_nStartFrame = start;
        m_nPlayFrames = frames;
        if (Mix_PlayChannel(channel, m_lpChunk, looping ? -1 : 0) < 0) {
            ReleaseChannel();
            return E_FAIL;
        }
        return S_OK;
    }

    // The position in the wave's bytes of the frame being played.
    std::uint32_t PlayingPosition() const {
        const std::uint64_t played = m_Tap.bytes.load() / OutputFrameBytes();
        std::uint64_t frame = m_nStartFrame + played;
        frame = m_bLooping ? frame % m_nPlayFrames : std::min(frame, m_nPlayFrames - 1);
        const std::uint64_t source = frame * SourceFrames() / m_nPlayFrames;
        return static_cast<std::uint32_t>(source * BlockAlign());
    }

    // Halting first stops the byte count, so the position read afterwards is final. It must be
    // read before a new start resets the count.
    void HaltKeepingPosition() {
        Mix_HaltChannel(m_nChannel);
        m_nPosition = PlayingPosition();
        ReleaseChannel();
    }

    // Can be called in any state, and leaves m_nPosition for the caller to decide. The channel is
    // halted before the chunk and its PCM are dropped, because the mixer reads them until then.
    void ReleaseChannel() {
        if (m_nChannel >= 0) {
            Mix_HaltChannel(m_nChannel);
            Mix_UnregisterAllEffects(m_nChannel);
            // The table entry is cleared only while it still names this buffer, so another
            // buffer's claim is left alone.
            if (static_cast<std::size_t>(m_nChannel) < g_mixer.owners.size() && g_mixer.owners[m_nChannel] == this) {
                g_mixer.owners[m_nChannel] = nullptr;
            }
            m_nChannel = -1;
        }
        if (m_lpChunk != nullptr) {
            Mix_FreeChunk(m_lpChunk);
            m_lpChunk = nullptr;
        }
        m_lpPlaying.reset();
        m_Rotated.clear();
    }

    // Pan lowers the far side and never raises the near one: a positive pan attenuates the left, a
    // negative one the right. The volume multiplies both. At volume 0 and pan -1000, the left gets
    // no pan attenuation and the right is attenuated by 1000.
    void UpdateGains() {
        const float gain = AudioGainFromAttenuation(m_nVolume);
        const float left = m_nPan > 0 ? AudioGainFromAttenuation(-m_nPan) : 1.0f;
        const float right = m_nPan < 0 ? AudioGainFromAttenuation(m_nPan) : 1.0f;
        m_Tap.left.store(gain * left);
        m_Tap.right.store(gain * right);
    }

    std::shared_ptr<SoundData> m_lpData;
    std::uint32_t m_nFlags;
    std::int32_t m_nVolume = 0;
    std::int32_t m_nPan = 0;
    std::uint32_t m_nFrequency = DSBFREQUENCY_ORIGINAL;
    std::uint32_t m_nPosition = 0;  // bytes, while not playing

    int m_nChannel = -1;
    Mix_Chunk* m_lpChunk = nullptr;
    std::shared_ptr<const Pcm> m_lpPlaying;  // the PCM the chunk points into
    Pcm m_Rotated;                           // the turned-round PCM of a loop from the middle
    bool m_bLooping = false;
    std::uint64_t m_nStartFrame = 0;  // mixer frame the chunk starts at
    std::uint64_t m_nPlayFrames = 0;  // mixer frames of the whole sound
    ChannelTap m_Tap;

    std::shared_ptr<const Pcm> m_lpRatePcm;  // the PCM at a changed frequency
    std::uint32_t m_nRateFor = 0;
    std::uint64_t m_nRateVersion = 0;
};

// Takes the first channel that is not playing, or adds channels when all are busy. Returns -1 if
// they cannot be added, and leaves the table as it was.
int ClaimChannel(MixerBuffer* owner) {
    std::vector<MixerBuffer*>& owners = g_mixer.owners;
    for (std::size_t i = 0; i < owners.size(); ++i) {
        const int channel = static_cast<int>(i);
        if (Mix_Playing(channel) != 0) continue;
        // The former owner may not have noticed its sound's end. It must let go of the channel
        // now; otherwise its next Refresh would see the new sound as its own and could halt it.
        // The new owner is written afterwards, since that release clears the entry.
        if (owners[i] != nullptr) owners[i]->Refresh();  // its sound has ended
        owners[i] = owner;
        return channel;
    }
    const std::size_t count = owners.size();
    // The table doubles, for example from 16 to 32, and the first new index, 16, goes to the
    // caller.
    const int grown = static_cast<int>(std::max<std::size_t>(count * 2, kFirstChannelCount));
    if (Mix_AllocateChannels(grown) != grown) return -1;
    owners.resize(static_cast<std::size_t>(grown), nullptr);
    owners[count] = owner;
    return static_cast<int>(count);
}

class MixerDevice final : public AudioDevice {
public:
    // The device counts as a user of its own; CreateAudioDevice makes sure the output is open
    // before this runs.
    MixerDevice() { mixer::Acquire(); }

    AudioResult SetCooperativeLevel(WindowObject* window, std::uint32_t level) override {
        if (window == nullptr || !IsWindow(window)) return E_INVALIDARG;
        if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return E_INVALIDARG;
        m_nLevel = level;
        return S_OK;
    }

    AudioResult CreateSoundBuffer(const AudioBufferDesc* desc, AudioBuffer** buffer) override {
        if (buffer == nullptr) return E_INVALIDARG;
        *buffer = nullptr;
        if (desc == nullptr || desc->format == nullptr) return E_INVALIDARG;
        if (desc->bufferBytes < DSBSIZE_MIN || desc->bufferBytes > DSBSIZE_MAX) return E_INVALIDARG;
        if (!IsPlayableFormat(*desc->format)) return DSERR_BADFORMAT;
        try {
            auto data = std::make_shared<SoundData>();
            data->format = *desc->format;
            data->format.extraSize = 0;
            // Unsigned 8-bit samples have their midpoint at 0x80, while 16-bit ones are signed and
            // centred on zero. A new buffer is therefore silent until it is filled.
            const std::uint8_t silence = desc->format->bitsPerSample == 8 ? 0x80 : 0x00;
            data->bytes.assign(desc->bufferBytes, silence);
            data->pcm = ConvertToMixer(data->format, data->bytes, data->format.samplesPerSec);
            if (!data->pcm) return DSERR_BADFORMAT;
            *buffer = new MixerBuffer(std::move(data), desc->flags);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    AudioResult DuplicateSoundBuffer(AudioBuffer* original, AudioBuffer** duplicate) override {
        if (duplicate == nullptr) return E_INVALIDARG;
        *duplicate = nullptr;
        // A null pointer or a buffer of another class gives null here and is refused.
        auto* source = dynamic_cast<MixerBuffer*>(original);
        if (source == nullptr) return E_INVALIDARG;
        if ((source->Flags() & DSBCAPS_CTRLFX) != 0) return DSERR_INVALIDCALL;
        // The copy shares the SoundData, so no wave bytes or PCM are duplicated.
        auto* copy = new (std::nothrow) MixerBuffer(source->Data(), source->Flags());
        if (copy == nullptr) return E_OUTOFMEMORY;
        copy->CopyControls(*source);
        *duplicate = copy;
        return S_OK;
    }

protected:
    ~MixerDevice() override { mixer::Release(); }

private:
    std::uint32_t m_nLevel = 0;
};

}  // namespace

namespace mixer {

/// Opens the mixer output for one more user; false when it cannot be opened.
bool Acquire() {
    if (g_mixer.users > 0) {
        ++g_mixer.users;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MP3);
    // A failure undoes the earlier steps and leaves users at zero, so a later call tries to open
    // the output afresh.
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kChunkFrames) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = kFrequency;
    int channels = kChannels;
    Uint16 format = AUDIO_S16SYS;
    // The device may settle on another rate or channel count than requested, so the actual ones
    // are read back before any buffer is converted.
    Mix_QuerySpec(&frequency, &format, &channels);
    g_mixer.frequency = frequency;
    g_mixer.channels = channels;
    // Sized by the number of channels actually allocated, so that an index into owners is also a
    // mixer channel number.
    g_mixer.owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannelCount)), nullptr);
    g_mixer.users = 1;
    return true;
}

/// Drops one user; the last one closes the output.
void Release() {
    // A call with no users is ignored, and the test comes before the decrement so the count cannot
    // fall below zero.
    if (g_mixer.users == 0 || --g_mixer.users > 0) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_mixer.owners.clear();
}

}  // namespace mixer

AudioResult CreateAudioDevice(AudioDevice** device) {
    if (device == nullptr) return E_INVALIDARG;
    *device = nullptr;
    // This temporary use finds out whether the output opens, which the constructor cannot report.
    // For a first user the count goes 1, then 2 with the device, then back to 1. If the allocation
    // fails, the release takes it to 0 and closes the output.
    if (!mixer::Acquire()) return DSERR_NODRIVER;
    *device = new (std::nothrow) MixerDevice;
    mixer::Release();
    return *device != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace platform
