// The music player: building a graph for a track, run, stop, volume, end
// detection and rewind.
#include "engine/sound/MusicPlayer.h"

#include "engine/sound/CopyWideString.h"
#include "engine/sound/SoundManager.h"

using namespace platform;

namespace {

// Plays one music track at a time through a graph that Play builds anew for each file. The
// control, seeking and audio interfaces all come from that graph and are released with it. The
// volume outlives the graph, and m_bPlaying records what was last asked for, while IsPlaying also
// compares positions to notice the end.
constexpr int kFileNameCapacity = 512;

template <class Interface>
void ReleaseInterface(Interface*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace

MusicPlayer::MusicPlayer() = default;

MusicPlayer::~MusicPlayer() { ReleaseGraph(); }

void MusicPlayer::ReleaseGraph() {
    // The graph is stopped while its control interface is still held.
    if (m_lpControl != nullptr) {
        m_lpControl->Stop();
        m_bPlaying = false;
    }
    ReleaseInterface(m_lpControl);
    ReleaseInterface(m_lpSeeking);
    ReleaseInterface(m_lpGraph);
    ReleaseInterface(m_lpAudio);
}

void MusicPlayer::Play(const char16_t* fileName) {
    ReleaseGraph();

    if (FAILED(CreateMusicGraph(&m_lpGraph)) || m_lpGraph == nullptr) {
        m_lpGraph = nullptr;
        return;
    }
    // An interface that is not obtained stays null, and the methods that use it test for that.
    m_lpGraph->QueryControl(&m_lpControl);
    m_lpGraph->QuerySeeking(&m_lpSeeking);
    m_lpGraph->QueryAudio(&m_lpAudio);

    char16_t name[kFileNameCapacity];
    // Names are cut to 511 characters plus the terminator.
    if (FAILED(CopyWideString(name, fileName, kFileNameCapacity))) return;
    if (FAILED(m_lpGraph->RenderFile(name))) return;
    if (m_lpControl == nullptr || FAILED(m_lpControl->Run())) return;

    m_bPlaying = true;
    // Applies the remembered volume, which may have been set before this graph existed.
    SetVolume(m_nVolume);
}

void MusicPlayer::Stop() {
    if (m_lpControl != nullptr) m_lpControl->Stop();
    m_bPlaying = false;
}

void MusicPlayer::SetVolume(std::int32_t volume) {
    m_nVolume = volume;
    if (m_lpAudio != nullptr) m_lpAudio->SetVolume(SoundManager::GetAttenuation(volume));
}

bool MusicPlayer::IsPlaying() const {
    if (m_lpSeeking == nullptr || !m_bPlaying) return false;
    MusicTime current = 0;
    MusicTime stop = 0;
    if (FAILED(m_lpSeeking->GetPositions(&current, &stop))) return false;
    // At the end of the track the positions meet and this turns false, though m_bPlaying stays
    // set.
    return current < stop;
}

void MusicPlayer::Rewind() {
    if (m_lpSeeking == nullptr) return;
    MusicTime start = 0;
    // Only the current position moves; the null stop argument leaves the end where it was.
    if (SUCCEEDED(m_lpSeeking->SetPositions(&start, MUSIC_SEEK_ABSOLUTE, nullptr, MUSIC_SEEK_NOPOSITIONING))) {
        m_bPlaying = true;
    }
}
