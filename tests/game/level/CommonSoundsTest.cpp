// The game's sound list: the eighteen effects in category 2 in id order (a
// missing file keeps its slot), playing by id, ids outside the list, muting
// (which stops effects and silences the music but leaves the controls' own
// plays alone) and unmuting to the stored music volume, and the track that
// is rewound when it ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SystemOptions.h"
#include "engine/sound/CSoundBufferSet.h"
#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundManager.h"
#include "game/level/CommonSounds.h"
#include "tests/engine/sound/SoundTestFixture.h"

using audiotest::WaitUntil;

namespace {

const char* const kFiles[GS_SOUND_COUNT] = {
    "Click.wav",     "Click 2.wav",     "bell.wav",          "cashier.wav",         "cr_door.wav",
    "himale1.wav",   "himale2.wav",     "himale3.wav",       "himale4.wav",         "hifemale1.wav",
    "hifemale2.wav", "hifemale3.wav",   "hifemale4.wav",     "collect.wav",         "swap_correct.wav",
    "swap_incorrect.wav", "cloth.wav",  "win.wav",
};

/// The id whose file is left out.
constexpr int kMissing = 2;

class PeekSoundManager : public SoundManager {
public:
    using SoundManager::SoundManager;
    std::size_t Count(int category) const { return m_SoundList[category].size(); }
    /// The first sample byte of a slot's sound, or -1 for an empty slot.
    int FirstByte(std::int32_t index) const {
        CSoundBufferSet* sound = Find(index, CommonSounds::kCategory);
        if (sound == nullptr) return -1;
        void* data1 = nullptr;
        void* data2 = nullptr;
        std::uint32_t bytes1 = 0;
        std::uint32_t bytes2 = 0;
        platform::AudioBuffer* buffer = sound->GetBuffer(0);
        if (buffer->Lock(0, 1, &data1, &bytes1, &data2, &bytes2) != platform::S_OK || bytes1 < 1) return -2;
        const int value = *static_cast<std::uint8_t*>(data1);
        buffer->Unlock(data1, bytes1, data2, bytes2);
        return value;
    }
};

class PeekMusicPlayer : public MusicPlayer {
public:
    std::int32_t AppliedVolume() const {
        std::int32_t volume = 1;
        if (m_lpAudio != nullptr) m_lpAudio->GetVolume(&volume);
        return volume;
    }
    std::int32_t StoredVolume() const { return m_nVolume; }
};

class CommonSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int id = 0; id < GS_SOUND_COUNT; ++id) {
            if (id == kMissing) continue;
            audiotest::WaveSpec spec = audiotest::Wave8(1.0);
            for (std::uint8_t& sample : spec.data) sample = static_cast<std::uint8_t>(100 + id);
            soundtest::WriteWave(m_dir, std::string("sound/") + kFiles[id], spec);
        }
        m_options.m_nMusicVolumn = 70;
        m_manager = std::make_unique<PeekSoundManager>(m_window.Get());
        m_player = std::make_unique<PeekMusicPlayer>();
        m_sounds = std::make_unique<CommonSounds>();
    }
    void WriteMusic(int frames) {
        for (int i = 1; i <= 3; ++i)
            bvtest::WriteBytes(m_dir.file("Sound/music" + std::to_string(i) + ".mp3"), audiotest::SilentMp3(frames));
    }
    bool Playing(std::int32_t id) const { return m_manager->IsPlaying(m_sounds->GetHandle(id), CommonSounds::kCategory); }

    bvtest::TempDir m_dir;
    audiotest::TraceCapture m_trace;
    audiotest::HiddenWindow m_window;
    SystemOptions m_options;
    std::unique_ptr<PeekSoundManager> m_manager;
    std::unique_ptr<PeekMusicPlayer> m_player;
    std::unique_ptr<CommonSounds> m_sounds;
};

TEST_F(CommonSoundsTest, LoadsTheEighteenEffectsIntoCategoryTwoInIdOrder) {
    EXPECT_EQ(Singleton<CommonSounds>::Instance(), m_sounds.get());
    EXPECT_FALSE(m_sounds->m_bMusicOn);
    EXPECT_FALSE(m_sounds->m_bMuted);
    EXPECT_EQ(m_manager->Count(0), 0u);
    EXPECT_EQ(m_manager->Count(1), 0u);
    ASSERT_EQ(m_manager->Count(2), 18u);
    for (int id = 0; id < GS_SOUND_COUNT; ++id) {
        EXPECT_EQ(m_sounds->GetHandle(id), id);
        EXPECT_EQ(m_manager->FirstByte(id), id == kMissing ? -1 : 100 + id) << kFiles[id];
    }
    EXPECT_EQ(std::u16string(m_sounds->m_szMusicFile[2]), u"Sound\\music3.mp3");
}

TEST_F(CommonSoundsTest, PlaysEffectsByIdAndAMissingOneSilently) {
    CommonSounds::Play(16, false);
    EXPECT_TRUE(Playing(16));
    CommonSounds::Play(kMissing, false);
    EXPECT_FALSE(Playing(kMissing));
    CommonSounds::Play(13, true);
    EXPECT_TRUE(Playing(13));
}

TEST_F(CommonSoundsTest, IdsOutsideTheListFailTheAssertion) {
    struct Case {
        std::int32_t id;
        const char* condition;
    };
    const Case cases[] = {{18, "id < GS_SOUND_COUNT"}, {-1, "id >= 0"}, {1000, "id < GS_SOUND_COUNT"}};
    for (const Case& c : cases) {
        EXPECT_NE(soundtest::ThrownText([&] { CommonSounds::Play(c.id, false); }).find(c.condition), std::string::npos)
            << c.id;
        EXPECT_NE(soundtest::ThrownText([&] { m_sounds->GetHandle(c.id); }).find(c.condition), std::string::npos)
            << c.id;
    }
}

TEST_F(CommonSoundsTest, MutingStopsEffectsAndSilencesTheMusicUntilUnmuted) {
    WriteMusic(300);
    m_sounds->PlayRandomMusic();
    ASSERT_TRUE(m_player->IsPlaying());
    m_player->SetVolume(30);
    CommonSounds::Play(16, true);
    ASSERT_TRUE(Playing(16));

    m_sounds->SetMuted(true);
    EXPECT_TRUE(m_sounds->m_bMuted);
    EXPECT_FALSE(Playing(16));
    EXPECT_EQ(m_player->AppliedVolume(), -10000);
    EXPECT_TRUE(m_player->IsPlaying());  // the track goes on, silently
    EXPECT_TRUE(m_sounds->m_bMusicOn);

    // Muted: the list plays nothing, not even for ids it would refuse...
    CommonSounds::Play(16, false);
    EXPECT_FALSE(Playing(16));
    EXPECT_EQ(soundtest::ThrownText([] { CommonSounds::Play(18, false); }), "<nothing thrown>");
    // ...while the controls, which play by index through the manager, still sound.
    m_manager->Play(0, CommonSounds::kCategory, false);
    EXPECT_TRUE(Playing(0));

    // Unmuting restores the stored music volume, whatever was applied before,
    // and does not resume the stopped effect.
    m_sounds->SetMuted(false);
    EXPECT_FALSE(m_sounds->m_bMuted);
    EXPECT_EQ(m_player->StoredVolume(), 70);
    EXPECT_EQ(m_player->AppliedVolume(), -750);
    EXPECT_FALSE(Playing(16));
    CommonSounds::Play(16, false);
    EXPECT_TRUE(Playing(16));
}

TEST_F(CommonSoundsTest, ATrackThatEndsIsRewoundWhileTheMusicIsOn) {
    WriteMusic(20);  // about half a second
    m_sounds->PlayRandomMusic();
    EXPECT_TRUE(m_sounds->m_bMusicOn);
    ASSERT_TRUE(m_player->IsPlaying());
    ASSERT_TRUE(WaitUntil([&] { return !m_player->IsPlaying(); }, 5000));
    m_sounds->UpdateMusic();
    EXPECT_TRUE(m_player->IsPlaying());

    // With the music marked off (as the menus do), an ended track stays ended.
    m_sounds->m_bMusicOn = false;
    ASSERT_TRUE(WaitUntil([&] { return !m_player->IsPlaying(); }, 5000));
    m_sounds->UpdateMusic();
    EXPECT_FALSE(m_player->IsPlaying());
}

TEST_F(CommonSoundsTest, WithoutMusicFilesThereIsNoMusicAndNoError) {
    m_sounds->PlayRandomMusic();
    EXPECT_TRUE(m_sounds->m_bMusicOn);
    EXPECT_FALSE(m_player->IsPlaying());
    m_sounds->UpdateMusic();
    EXPECT_FALSE(m_player->IsPlaying());
}

}  // namespace
