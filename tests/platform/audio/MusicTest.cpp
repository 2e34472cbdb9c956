// The music graph on the dummy output: missing and undecodable files, the
// stop position of a track, run and stop that keeps the position, the end of
// a track, seeking back to the start that plays an ended track again, the
// volume, and two graphs taking turns at the one music stream.
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/Audio.h"
#include "tests/platform/audio/AudioTestFixture.h"
#include "tests/support/TestSupport.h"

using namespace platform;
using audiotest::SleepMs;
using audiotest::WaitUntil;

using audiotest::BufferPtr;
using audiotest::DevicePtr;
using audiotest::ReleaseObject;

namespace {

// SetUp uses this for music1.mp3, and the length test feeds the same number to Mp3Seconds, so a
// new value changes both together. The waits for the end of the track need it to stay short.
constexpr int kFrames = 20;  // about half a second


// A graph with its three other interfaces.
struct Graph {
    // Destruction runs in reverse order, so the audio, seeking and control interfaces go before
    // the graph. A move assignment such as `first = Graph{}` goes in declaration order instead and
    // gives up the graph first, so the tests release in both orders.
    std::unique_ptr<MusicGraph, ReleaseObject> graph;
    std::unique_ptr<MusicControl, ReleaseObject> control;
    std::unique_ptr<MusicSeeking, ReleaseObject> seeking;
    std::unique_ptr<MusicAudio, ReleaseObject> audio;

    MusicTime Current() const {
        MusicTime current = -1;
        MusicTime stop = -1;
        // EXPECT records a failed call but does not return, so the caller still gets a value. The
        // starting -1 lies outside the range of positions a track accepts.
        EXPECT_EQ(seeking->GetPositions(&current, &stop), S_OK);
        return current;
    }
    MusicTime Stop() const {
        MusicTime stop = -1;
        EXPECT_EQ(seeking->GetPositions(nullptr, &stop), S_OK);
        return stop;
    }
    // The comparison is exact: an ended track has to report precisely its stop position, not a
    // value close to it.
    bool AtEnd() const { return Current() == Stop(); }
    AudioResult SeekTo(MusicTime position) const {
        // The null stop and MUSIC_SEEK_NOPOSITIONING leave the stop position alone. The address
        // passed is that of the by-value parameter, so nothing written back through it reaches the
        // caller.
        return seeking->SetPositions(&position, MUSIC_SEEK_ABSOLUTE, nullptr, MUSIC_SEEK_NOPOSITIONING);
    }
};

class AudioMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        bvtest::WriteBytes(m_dir.file("Sound/music1.mp3"), audiotest::SilentMp3(kFrames));
        // Ten times the frames of music1.mp3, about five seconds, so that a test can wait, stop
        // and seek without reaching the end.
        bvtest::WriteBytes(m_dir.file("Sound/long.mp3"), audiotest::SilentMp3(200));
        bvtest::WriteText(m_dir.file("Sound/garbage.mp3"), "this is not music at all, only some text");
    }

    static Graph Make() {
        Graph g;
        MusicGraph* graph = nullptr;
        // EXPECT is used here because the ASSERT macros return without a value and do not compile
        // in a function that returns a Graph.
        EXPECT_EQ(CreateMusicGraph(&graph), S_OK);
        g.graph.reset(graph);
        MusicControl* control = nullptr;
        MusicSeeking* seeking = nullptr;
        MusicAudio* audio = nullptr;
        EXPECT_EQ(graph->QueryControl(&control), S_OK);
        EXPECT_EQ(graph->QuerySeeking(&seeking), S_OK);
        EXPECT_EQ(graph->QueryAudio(&audio), S_OK);
        g.control.reset(control);
        g.seeking.reset(seeking);
        g.audio.reset(audio);
        return g;
    }

    bvtest::TempDir m_dir;
};

TEST_F(AudioMusicTest, AnEmptyGraphHasNothingToTell) {
    Graph g = Make();
    MusicTime current = 0;
    MusicTime stop = 0;
    // Positions exist only once a track has been rendered. Run and Stop are accepted without one.
    EXPECT_EQ(g.seeking->GetPositions(&current, &stop), E_NOTIMPL);
    EXPECT_EQ(g.SeekTo(0), E_NOTIMPL);
    EXPECT_EQ(g.control->Run(), S_OK);
    EXPECT_EQ(g.control->Stop(), S_OK);
}

TEST_F(AudioMusicTest, FilesThatCannotPlayFailAndTheNextGoodOneWorks) {
    Graph g = Make();
    EXPECT_EQ(g.graph->RenderFile(u"Sound\\missing.mp3"), MUSICERR_FILENOTFOUND);
    EXPECT_EQ(g.graph->RenderFile(u"Sound\\garbage.mp3"), MUSICERR_UNSUPPORTEDSTREAM);
    // Here the name is that of the directory, which counts as a file that was not found.
    EXPECT_EQ(g.graph->RenderFile(u"Sound"), MUSICERR_FILENOTFOUND);
    EXPECT_EQ(g.graph->RenderFile(nullptr), E_INVALIDARG);
    // An endless device is not a track (the decoder would read it for ever).
    EXPECT_EQ(g.graph->RenderFile(u"/dev/zero"), MUSICERR_FILENOTFOUND);
    MusicTime current = 0;
    // After all the failed attempts the same graph still answers like an empty one, so no
    // half-loaded track is left behind.
    EXPECT_EQ(g.seeking->GetPositions(&current, nullptr), E_NOTIMPL);

    // The file was written as Sound/music1.mp3, so both the letter case and the separator differ
    // from the name on disk.
    ASSERT_EQ(g.graph->RenderFile(u"sound\\MUSIC1.mp3"), S_OK);
    EXPECT_EQ(g.Current(), 0);
    EXPECT_EQ(g.control->Run(), S_OK);
    EXPECT_FALSE(g.AtEnd());
}

TEST_F(AudioMusicTest, TheStopPositionIsTheTracksLength) {
    Graph g = Make();
    ASSERT_EQ(g.graph->RenderFile(u"Sound\\music1.mp3"), S_OK);
    // A MusicTime counts 10,000,000 units to the second, so the half-second track is near
    // 5,000,000. The tolerance of 0.06 s is a little over two frames.
    const double seconds = static_cast<double>(g.Stop()) / 1e7;
    EXPECT_NEAR(seconds, audiotest::Mp3Seconds(kFrames), 0.06);
}

TEST_F(AudioMusicTest, ATrackPlaysToItsEndAndSeekingBackPlaysItAgain) {
    Graph g = Make();
    ASSERT_EQ(g.graph->RenderFile(u"Sound\\music1.mp3"), S_OK);
    ASSERT_EQ(g.control->Run(), S_OK);
    // Seeing the position leave 0 first shows that the track really played, and did not merely
    // jump to its end.
    ASSERT_TRUE(WaitUntil([&] { return g.Current() > 0; }, 3000));
    ASSERT_TRUE(WaitUntil([&] { return g.AtEnd(); }, 5000));
    SleepMs(100);
    EXPECT_TRUE(g.AtEnd());  // an ended track stays at its end

    // Still running: the seek alone starts it again.
    ASSERT_EQ(g.SeekTo(0), S_OK);
    // The track is already playing again when the position is read, so it need not be exactly 0.
    // Half the length, about a quarter of a second, is the room allowed for that.
    EXPECT_LT(g.Current(), g.Stop() / 2);
    EXPECT_FALSE(g.AtEnd());
    ASSERT_TRUE(WaitUntil([&] { return g.Current() > 0; }, 3000));
    ASSERT_TRUE(WaitUntil([&] { return g.AtEnd(); }, 5000));
}

TEST_F(AudioMusicTest, SeekingAPlayingTrackMovesItBack) {
    Graph g = Make();
    ASSERT_EQ(g.graph->RenderFile(u"Sound\\long.mp3"), S_OK);
    ASSERT_EQ(g.control->Run(), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return g.Current() > 2000000; }, 5000));  // 0.2 s in
    ASSERT_EQ(g.SeekTo(0), S_OK);
    // The track keeps playing after the seek, so up to 0.2 s may pass before this read. The wait
    // above went beyond that mark, so a seek without effect would fail here.
    EXPECT_LT(g.Current(), 2000000);
    EXPECT_EQ(g.SeekTo(-1), E_INVALIDARG);
    // One unit past the stop position is already refused, as is one unit before the start.
    EXPECT_EQ(g.SeekTo(g.Stop() + 1), E_INVALIDARG);
}

TEST_F(AudioMusicTest, StopKeepsThePositionAndRunContinues) {
    Graph g = Make();
    ASSERT_EQ(g.graph->RenderFile(u"Sound\\long.mp3"), S_OK);
    ASSERT_EQ(g.control->Run(), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return g.Current() > 1000000; }, 5000));
    ASSERT_EQ(g.control->Stop(), S_OK);
    // Read after Stop, so this is the held position. The check after the sleep wants exactly the
    // same value.
    const MusicTime stopped = g.Current();
    EXPECT_GT(stopped, 0);
    EXPECT_LT(stopped, g.Stop());
    SleepMs(150);
    EXPECT_EQ(g.Current(), stopped);

    ASSERT_EQ(g.control->Run(), S_OK);
    // Resuming may report up to 0.05 s (500000 units) before the held position, but not a restart
    // from 0, since the track was stopped beyond 0.1 s.
    EXPECT_GE(g.Current(), stopped - 500000);
    ASSERT_TRUE(WaitUntil([&] { return g.Current() > stopped; }, 3000));

    // A stopped graph seeks without playing.
    ASSERT_EQ(g.control->Stop(), S_OK);
    ASSERT_EQ(g.SeekTo(0), S_OK);
    SleepMs(100);
    // Exactly 0 after the pause: had the seek started playback, the position would have moved on.
    EXPECT_EQ(g.Current(), 0);
}

TEST_F(AudioMusicTest, VolumeKeepsItsRange) {
    Graph g = Make();
    ASSERT_EQ(g.graph->RenderFile(u"Sound\\music1.mp3"), S_OK);
    // Starts at 1, a value the range does not allow, so reading 0 shows that GetVolume wrote it.
    std::int32_t volume = 1;
    ASSERT_EQ(g.audio->GetVolume(&volume), S_OK);
    EXPECT_EQ(volume, 0);
    // The range is -10000 to 0. These two values lie one step outside each end, and -10000 itself
    // is accepted below.
    EXPECT_EQ(g.audio->SetVolume(1), E_INVALIDARG);
    EXPECT_EQ(g.audio->SetVolume(-10001), E_INVALIDARG);
    ASSERT_EQ(g.control->Run(), S_OK);
    EXPECT_EQ(g.audio->SetVolume(-10000), S_OK);
    ASSERT_EQ(g.audio->GetVolume(&volume), S_OK);
    EXPECT_EQ(volume, -10000);
    EXPECT_EQ(g.audio->SetVolume(-750), S_OK);
    ASSERT_EQ(g.audio->GetVolume(&volume), S_OK);
    EXPECT_EQ(volume, -750);
}

TEST_F(AudioMusicTest, TheGraphThatRunsLastIsHeard) {
    Graph first = Make();
    Graph second = Make();
    ASSERT_EQ(first.graph->RenderFile(u"Sound\\long.mp3"), S_OK);
    ASSERT_EQ(second.graph->RenderFile(u"Sound\\long.mp3"), S_OK);
    ASSERT_EQ(first.control->Run(), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return first.Current() > 1000000; }, 5000));
    ASSERT_EQ(second.control->Run(), S_OK);
    // Read after the second graph has started, so it is where the first one was halted. It is
    // compared again once the second has played 0.1 s, long enough for a first graph still running
    // to show.
    const MusicTime held = first.Current();
    ASSERT_TRUE(WaitUntil([&] { return second.Current() > 1000000; }, 5000));
    EXPECT_EQ(first.Current(), held);  // the first stopped where it was

    // Releasing the silent graph leaves the other one playing.
    first = Graph{};
    // Taken after the release, so any later position proves that the second graph played on
    // without the first.
    const MusicTime now = second.Current();
    ASSERT_TRUE(WaitUntil([&] { return second.Current() > now; }, 3000));
}

}  // namespace
