// The music graph: one music file decoded by SDL_mixer's music stream, with
// run and stop that keep the position, seeking that also restarts a track
// that has played to its end, and the volume in hundredths of a decibel.
// The mixer has one music stream, so the graph that runs last is the one heard.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/MixerOutput.h"
#include "platform/system/Files.h"

namespace platform {

namespace {

constexpr double kUnitsPerSecond = 1e7;
// The largest music file handed to the decoder (hours of compressed music).
constexpr std::uint64_t kMaxMusicFileBytes = 256ull << 20;

int ToMixVolume(std::int32_t volume) {
    if (volume <= DSBVOLUME_MIN) return 0;
    const int level = static_cast<int>(std::lround(AudioGainFromAttenuation(volume) * MIX_MAX_VOLUME));
    return std::clamp(level, 1, MIX_MAX_VOLUME);
}

class MixerMusicGraph;
MixerMusicGraph* g_heard = nullptr;  // the graph whose track the mixer plays

class MixerMusicGraph final : public MusicGraph, public MusicControl, public MusicSeeking, public MusicAudio {
public:
    /// Takes over one reference to the mixer output that the caller acquired.
    MixerMusicGraph() = default;

    std::uint32_t AddRef() override { return ++m_nRefs; }
    std::uint32_t Release() override {
        const std::uint32_t left = --m_nRefs;
        if (left == 0) delete this;
        return left;
    }

    AudioResult RenderFile(const char16_t* fileName) override {
        if (fileName == nullptr) return E_INVALIDARG;
        FreeTrack();
        // Only a regular file of a size that fits a track goes to the
        // decoder: a device or FIFO would be read without end.
        FileHandle probe = OpenFile(fileName, kFileRead, FileDisposition::OpenExisting);
        if (probe == nullptr) return MUSICERR_FILENOTFOUND;
        const std::uint64_t size = FileSize(probe);
        CloseFile(probe);
        if (size > kMaxMusicFileBytes) return MUSICERR_UNSUPPORTEDSTREAM;
        const std::string path = ResolvePath(fileName);
        m_lpMusic = Mix_LoadMUS(path.c_str());
        if (m_lpMusic == nullptr) return MUSICERR_UNSUPPORTEDSTREAM;
        m_fDuration = Mix_MusicDuration(m_lpMusic);
        m_fPosition = 0.0;
        return S_OK;
    }

    AudioResult QueryControl(MusicControl** control) override { return Query<MusicControl>(control); }
    AudioResult QuerySeeking(MusicSeeking** seeking) override { return Query<MusicSeeking>(seeking); }
    AudioResult QueryAudio(MusicAudio** audio) override { return Query<MusicAudio>(audio); }

    AudioResult Run() override {
        if (m_lpMusic == nullptr) return S_OK;
        Refresh();
        if (m_bRunning) return S_OK;
        return StartAt(m_fPosition);
    }

    AudioResult Stop() override {
        if (!m_bRunning) return S_OK;
        Refresh();
        m_fPosition = m_bEnded ? EndSeconds() : LivePosition();
        Silence();
        return S_OK;
    }

    AudioResult GetPositions(MusicTime* current, MusicTime* stop) override {
        if (m_lpMusic == nullptr) return E_NOTIMPL;
        if (current == nullptr && stop == nullptr) return E_INVALIDARG;
        Refresh();
        const MusicTime end = StopTime();
        double seconds = m_fPosition;
        if (m_bRunning) seconds = m_bEnded ? EndSeconds() : LivePosition();
        if (current != nullptr) *current = std::min(ToTime(seconds), end);
        if (stop != nullptr) *stop = end;
        return S_OK;
    }

    AudioResult SetPositions(MusicTime* current, std::uint32_t currentFlags, MusicTime* /*stop*/,
                             std::uint32_t stopFlags) override {
        if (m_lpMusic == nullptr) return E_NOTIMPL;
        if ((stopFlags & 0xF) != MUSIC_SEEK_NOPOSITIONING) return E_NOTIMPL;
        const std::uint32_t positioning = currentFlags & 0xF;
        if (positioning == MUSIC_SEEK_NOPOSITIONING) return S_OK;
        if (positioning != MUSIC_SEEK_ABSOLUTE) return E_NOTIMPL;
        if (current == nullptr || *current < 0 || *current > StopTime()) return E_INVALIDARG;
        const double seconds = static_cast<double>(*current) / kUnitsPerSecond;
        Refresh();
        if (!m_bRunning) {
            m_fPosition = seconds;
            return S_OK;
        }
        if (!m_bEnded && g_heard == this && Mix_PlayingMusic() != 0 && Mix_SetMusicPosition(seconds) == 0) {
            m_fStartPosition = seconds;
            m_nStartTicks = SDL_GetTicks64();
            return S_OK;
        }
        // The track has ended (or cannot seek while playing): start it again there.
        Silence();
        return StartAt(seconds);
    }

    AudioResult SetVolume(std::int32_t volume) override {
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return E_INVALIDARG;
        m_nVolume = volume;
        if (m_bRunning && g_heard == this) Mix_VolumeMusic(ToMixVolume(volume));
        return m_lpMusic != nullptr ? S_OK : E_NOTIMPL;
    }

    AudioResult GetVolume(std::int32_t* volume) override {
        if (volume == nullptr) return E_INVALIDARG;
        *volume = m_nVolume;
        return m_lpMusic != nullptr ? S_OK : E_NOTIMPL;
    }

    /// Another graph takes the music stream: this one stops where it was.
    void Preempt() {
        Refresh();
        m_fPosition = m_bEnded ? EndSeconds() : LivePosition();
        m_bRunning = false;
        m_bEnded = false;
        if (g_heard == this) g_heard = nullptr;
    }

private:
    ~MixerMusicGraph() {
        FreeTrack();
        mixer::Release();
    }

    template <class Interface>
    AudioResult Query(Interface** out) {
        if (out == nullptr) return E_INVALIDARG;
        AddRef();
        *out = static_cast<Interface*>(this);
        return S_OK;
    }

    static MusicTime ToTime(double seconds) {
        if (seconds <= 0.0) return 0;
        return static_cast<MusicTime>(std::llround(seconds * kUnitsPerSecond));
    }

    MusicTime StopTime() const {
        return m_fDuration >= 0.0 ? ToTime(m_fDuration) : std::numeric_limits<MusicTime>::max();
    }

    double EndSeconds() const { return m_fDuration >= 0.0 ? m_fDuration : LivePosition(); }

    // Notices a track that has played to its end.
    void Refresh() {
        if (m_bRunning && !m_bEnded && g_heard == this && Mix_PlayingMusic() == 0) m_bEnded = true;
    }

    double LivePosition() const {
        double seconds = g_heard == this ? Mix_GetMusicPosition(m_lpMusic) : -1.0;
        if (seconds < 0.0) {
            seconds = m_fStartPosition + static_cast<double>(SDL_GetTicks64() - m_nStartTicks) / 1000.0;
        }
        if (m_fDuration >= 0.0) seconds = std::min(seconds, m_fDuration);
        return seconds;
    }

    AudioResult StartAt(double seconds) {
        if (g_heard != nullptr && g_heard != this) g_heard->Preempt();
        m_bRunning = true;
        m_fStartPosition = seconds;
        m_nStartTicks = SDL_GetTicks64();
        if (m_fDuration >= 0.0 && seconds >= m_fDuration) {
            // Already at the end: running, with nothing left to play.
            m_bEnded = true;
            return S_OK;
        }
        m_bEnded = false;
        Mix_VolumeMusic(ToMixVolume(m_nVolume));
        const int started = seconds > 0.0 ? Mix_FadeInMusicPos(m_lpMusic, 0, 0, seconds) : Mix_PlayMusic(m_lpMusic, 0);
        if (started != 0) {
            m_bRunning = false;
            return E_FAIL;
        }
        g_heard = this;
        return S_OK;
    }

    // Stops the track being heard (if it is this one's) and the running state.
    void Silence() {
        if (g_heard == this) {
            Mix_HaltMusic();
            g_heard = nullptr;
        }
        m_bRunning = false;
        m_bEnded = false;
    }

    void FreeTrack() {
        Silence();
        if (m_lpMusic != nullptr) {
            Mix_FreeMusic(m_lpMusic);
            m_lpMusic = nullptr;
        }
        m_fDuration = -1.0;
        m_fPosition = 0.0;
    }

    std::uint32_t m_nRefs = 1;
    Mix_Music* m_lpMusic = nullptr;
    double m_fDuration = -1.0;      // seconds; negative when the decoder cannot tell
    double m_fPosition = 0.0;       // seconds, while not running
    bool m_bRunning = false;
    bool m_bEnded = false;          // running, and the track has played to its end
    std::int32_t m_nVolume = DSBVOLUME_MAX;
    double m_fStartPosition = 0.0;  // where the track was started, and when (for decoders
    Uint64 m_nStartTicks = 0;       // that cannot report their position)
};

}  // namespace

AudioResult CreateMusicGraph(MusicGraph** graph) {
    if (graph == nullptr) return E_INVALIDARG;
    *graph = nullptr;
    if (!mixer::Acquire()) return DSERR_NODRIVER;
    auto* created = new (std::nothrow) MixerMusicGraph;
    if (created == nullptr) {
        mixer::Release();
        return E_OUTOFMEMORY;
    }
    *graph = static_cast<MusicGraph*>(created);
    return S_OK;
}

}  // namespace platform
