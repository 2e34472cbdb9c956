// The music player: one mp3 track at a time through a music graph, with a
// volume from 0 to 100 and a way to tell that the track has reached its end.
// Failures are silent: without a working graph there is simply no music.
// One instance, reached through Singleton<MusicPlayer>.
#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "platform/audio/Audio.h"

class MusicPlayer : public Singleton<MusicPlayer> {
public:
    /// Registers the instance: no graph, not playing, volume 100.
    MusicPlayer();
    /// Releases the graph.
    ~MusicPlayer();

    /// Plays fileName (at most 511 characters) from its start, replacing the
    /// current track; a file that cannot be played leaves no music.
    void Play(const char16_t* fileName);
    /// Stops the track; the graph stays built.
    void Stop();
    /// Stores the volume (0 to 100) and applies it when there is a track.
    void SetVolume(std::int32_t volume);
    /// Whether a started track has not yet reached its end (false after Stop).
    bool IsPlaying() const;
    /// Moves the track back to its start; a track that had ended plays again.
    void Rewind();

protected:
    /// Stops and releases the graph and its interfaces.
    void ReleaseGraph();

    platform::MusicGraph* m_lpGraph = nullptr;      ///< the graph of the current track
    platform::MusicSeeking* m_lpSeeking = nullptr;  ///< its position control
    platform::MusicControl* m_lpControl = nullptr;  ///< its run and stop
    platform::MusicAudio* m_lpAudio = nullptr;      ///< its volume
    bool m_bPlaying = false;                        ///< started or rewound, and not stopped since
    std::int32_t m_nVolume = 100;                   ///< the last volume given
};
