// The music player: one instance, the volume table and its stored value,
// end detection and rewind, stop, a missing or undecodable file (silence, and
// the next good file plays), names that do not fit, and no output at all.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sound/MusicPlayer.h"
#include "tests/engine/sound/SoundTestFixture.h"

using namespace platform;
using audiotest::SleepMs;
using audiotest::WaitUntil;

namespace {

constexpr int kShortFrames = 20;  // about half a second

// Reaches the graph's interfaces.
class PeekMusicPlayer : public MusicPlayer {
public:
    bool HasGraph() const { return m_lpGraph != nullptr; }
    std::int32_t AppliedVolume() const {
        // Real volumes run from -10000 to 0, so 1 can't be mistaken for an applied volume if
        // GetVolume never fills it in.
        std::int32_t volume = 1;
        EXPECT_NE(m_lpAudio, nullptr);
        if (m_lpAudio != nullptr) m_lpAudio->GetVolume(&volume);
        return volume;
    }
    MusicTime Current() const {
        MusicTime current = -1;
        MusicTime stop = -1;
        EXPECT_EQ(m_lpSeeking->GetPositions(&current, &stop), S_OK);
        return current;
    }
    MusicTime StopPosition() const {
        MusicTime stop = -1;
        EXPECT_EQ(m_lpSeeking->GetPositions(nullptr, &stop), S_OK);
        return stop;
    }
    std::int32_t StoredVolume() const { return m_nVolume; }
};

class MusicPlayerTest : public ::testing::Test {
protected:
    // music2 has fifteen times the frames of music1, so tests that need a track still playing use
    // music2 and tests that wait for the end use music1.
    void SetUp() override {
        bvtest::WriteBytes(m_dir.file("Sound/music1.mp3"), audiotest::SilentMp3(kShortFrames));
        bvtest::WriteBytes(m_dir.file("Sound/music2.mp3"), audiotest::SilentMp3(300));
        bvtest::WriteText(m_dir.file("Sound/broken.mp3"), "ID3 but nothing that decodes");
    }

    bvtest::TempDir m_dir;
    audiotest::TraceCapture m_trace;
    // Declared last, so the player is destroyed first, while the directory and the trace capture
    // still exist.
    PeekMusicPlayer m_player;
};

TEST_F(MusicPlayerTest, StartsEmptyAndIsTheOneInstance) {
    EXPECT_FALSE(m_player.HasGraph());
    EXPECT_FALSE(m_player.IsPlaying());
    EXPECT_EQ(m_player.StoredVolume(), 100);
    // Without a graph these three calls must do nothing harmful, and Rewind must not make the
    // player read as playing.
    m_player.Stop();
    m_player.Rewind();
    m_player.SetVolume(40);
    EXPECT_FALSE(m_player.IsPlaying());
    EXPECT_EQ(Singleton<MusicPlayer>::Instance(), &m_player);
    EXPECT_EQ(soundtest::ThrownText([] { MusicPlayer second; }),
              "Singleton class already exists. No two singleton classes could be instantiated");
}

TEST_F(MusicPlayerTest, VolumeFollowsTheTableAndTheStoredValueIsApplied) {
    // Set before any graph exists, so the value can only be stored now and must be applied by
    // Play.
    m_player.SetVolume(70);
    m_player.Play(u"Sound\\music2.mp3");
    ASSERT_TRUE(m_player.IsPlaying());
    EXPECT_EQ(m_player.AppliedVolume(), -750);

    struct Case {
        std::int32_t volume;
        std::int32_t attenuation;
    };
    // Between 1 and 100 the attenuation is (volume - 100) * 25, so 70 gives -750 and 1 gives
    // -2475. Zero and below jump to -10000, and values above 100 give 0. The stored value is not
    // clamped: -3 and 130 are kept as they are.
    const Case cases[] = {{0, -10000}, {70, -750}, {100, 0}, {50, -1250}, {1, -2475}, {-3, -10000}, {130, 0}};
    for (const Case& c : cases) {
        m_player.SetVolume(c.volume);
        EXPECT_EQ(m_player.AppliedVolume(), c.attenuation) << c.volume;
        EXPECT_EQ(m_player.StoredVolume(), c.volume);
    }
    m_player.SetVolume(0);
    m_player.Play(u"Sound\\music1.mp3");
    EXPECT_EQ(m_player.AppliedVolume(), -10000);
    EXPECT_TRUE(m_player.IsPlaying());
}

TEST_F(MusicPlayerTest, AnEndedTrackReadsAsNotPlayingAndRewindPlaysItAgain) {
    m_player.Play(u"Sound\\music1.mp3");
    ASSERT_TRUE(m_player.IsPlaying());
    ASSERT_TRUE(WaitUntil([&] { return !m_player.IsPlaying(); }, 5000));
    EXPECT_EQ(m_player.Current(), m_player.StopPosition());

    m_player.Rewind();
    EXPECT_TRUE(m_player.IsPlaying());
    // The track is already running again, so the position need not be exactly zero. Below half the
    // length is enough to show that it went back.
    EXPECT_LT(m_player.Current(), m_player.StopPosition() / 2);
    // A moving position shows that the rewind really restarted playback and did not only change
    // the state.
    ASSERT_TRUE(WaitUntil([&] { return m_player.Current() > 0; }, 3000));
    ASSERT_TRUE(WaitUntil([&] { return !m_player.IsPlaying(); }, 5000));

    // The game's per-frame keep-alive: rewinding whenever it has ended.
    int rewinds = 0;
    // Two rewinds are needed, so the end must be detected again after a restart inside this same
    // loop.
    const bool looped = WaitUntil(
        [&] {
            if (!m_player.IsPlaying()) {
                m_player.Rewind();
                ++rewinds;
            }
            return rewinds >= 2;
        },
        8000);
    EXPECT_TRUE(looped);
    EXPECT_TRUE(m_player.IsPlaying());
}

TEST_F(MusicPlayerTest, StopReadsAsNotPlayingBeforeTheEnd) {
    m_player.Play(u"Sound\\music2.mp3");
    // Positions count 100-nanosecond units, so 1000000 is a tenth of a second. Waiting for it
    // makes sure the stop comes in the middle of playback.
    ASSERT_TRUE(WaitUntil([&] { return m_player.Current() > 1000000; }, 5000));
    m_player.Stop();
    EXPECT_FALSE(m_player.IsPlaying());
    EXPECT_LT(m_player.Current(), m_player.StopPosition());
    EXPECT_TRUE(m_player.HasGraph());
    // Playback must not resume by itself a little later.
    SleepMs(100);
    EXPECT_FALSE(m_player.IsPlaying());
}

TEST_F(MusicPlayerTest, AFileThatCannotPlayLeavesSilenceAndTheNextGoodOnePlays) {
    for (const char16_t* bad : {u"Sound\\missing.mp3", u"Sound\\broken.mp3", u"Sound"}) {
        // A good track is playing first, so the bad name has to silence it and not merely fail to
        // start.
        m_player.Play(u"Sound\\music2.mp3");
        ASSERT_TRUE(m_player.IsPlaying());
        m_player.Play(bad);
        EXPECT_FALSE(m_player.IsPlaying()) << platform::ToUtf8(bad);
        m_player.Rewind();  // has nothing to rewind
        EXPECT_FALSE(m_player.IsPlaying());
        m_player.SetVolume(60);
        // The letter case differs from the file on disk, so the lookup must ignore it. The volume
        // of 60 was set while nothing could play and must reach the new graph as (60 - 100) * 25 =
        // -1000.
        m_player.Play(u"sound\\MUSIC1.MP3");
        EXPECT_TRUE(m_player.IsPlaying()) << "after " << platform::ToUtf8(bad);
        EXPECT_EQ(m_player.AppliedVolume(), -1000);
        m_player.SetVolume(100);
    }
    m_player.Play(nullptr);
    EXPECT_FALSE(m_player.IsPlaying());
    EXPECT_TRUE(m_trace.Lines().empty()) << "music failures are silent";
}

TEST_F(MusicPlayerTest, ANameIsCutAt511Characters) {
    // "Sound\\" and five folders of 99 characters: 506 characters, then "b.mp3".
    std::string folders = "Sound/";
    std::u16string name = u"Sound\\";
    for (int i = 0; i < 5; ++i) {
        folders += std::string(99, 'a') + "/";
        name += std::u16string(99, u'a') + u"\\";
    }
    bvtest::WriteBytes(m_dir.file(folders + "b.mp3"), audiotest::SilentMp3(kShortFrames));
    name += u"b.mp3";
    ASSERT_EQ(name.size(), 511u);
    // Everything after character 511 is dropped, so ".more" disappears and the existing b.mp3 is
    // opened.
    m_player.Play((name + u".more").c_str());
    EXPECT_TRUE(m_player.IsPlaying());
    // Changing character 511 gives "b.mpx", which does not exist. That shows the last character
    // before the cut is still used.
    m_player.Play((name.substr(0, 510) + u"x.more").c_str());
    EXPECT_FALSE(m_player.IsPlaying());
}

TEST_F(MusicPlayerTest, PlayReplacesTheTrack) {
    m_player.Play(u"Sound\\music2.mp3");
    ASSERT_TRUE(WaitUntil([&] { return m_player.Current() > 1000000; }, 5000));
    m_player.Play(u"Sound\\music1.mp3");
    // The old track was already past this point, so a smaller value means the position belongs to
    // the new one.
    EXPECT_LT(m_player.Current(), 1000000);
    EXPECT_NEAR(static_cast<double>(m_player.StopPosition()) / 1e7, audiotest::Mp3Seconds(kShortFrames), 0.06);
}

TEST(MusicPlayerNoOutput, HasNoGraphAndStaysSilent) {
    bvtest::TempDir dir;
    bvtest::WriteBytes(dir.file("Sound/music1.mp3"), audiotest::SilentMp3(kShortFrames));
    // The override is in place before the player is built, which the fixture's ready-made player
    // would not allow. It also outlives the player, since locals are destroyed in reverse order.
    audiotest::AudioDriverOverride driver("no-such-driver");
    PeekMusicPlayer player;
    player.Play(u"Sound\\music1.mp3");
    EXPECT_FALSE(player.HasGraph());
    EXPECT_FALSE(player.IsPlaying());
    player.SetVolume(0);
    player.Rewind();
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
