// The sound manager: the volume to attenuation table, one instance only,
// slots that stay numbered when a load fails or a sound is unloaded, play,
// replay from the start, looping, stopping one category or all, volumes that
// reach playing sounds at once, indices and categories out of range, and a
// manager without a sound device.
#include <gtest/gtest.h>

#include <memory>

#include "engine/sound/CSoundBufferSet.h"
#include "engine/sound/SoundManager.h"
#include "tests/engine/sound/SoundTestFixture.h"

using namespace platform;
using audiotest::SleepMs;
using audiotest::WaitUntil;

namespace {

// Reaches the buffers behind the slots.
class PeekSoundManager : public SoundManager {
public:
    using SoundManager::SoundManager;
    // Slots that hold no sound, after a failed load or an unload, give null here instead of a
    // buffer. Volume and Position below use the result without a null check, so call those two
    // with a loaded slot.
    AudioBuffer* Buffer(std::int32_t index, std::int32_t category) const {
        CSoundBufferSet* sound = Find(index, category);
        return sound != nullptr ? sound->GetBuffer(0) : nullptr;
    }
    // Starts from 1, which lies outside the attenuation range of -10000 to 0, so a read that
    // stores nothing cannot pass for a real volume.
    std::int32_t Volume(std::int32_t index, std::int32_t category) const {
        std::int32_t volume = 1;
        EXPECT_EQ(Buffer(index, category)->GetVolume(&volume), S_OK);
        return volume;
    }
    // The position counts bytes of sample data, not milliseconds. The null second argument leaves
    // out the write position.
    std::uint32_t Position(std::int32_t index, std::int32_t category) const {
        std::uint32_t position = 0;
        EXPECT_EQ(Buffer(index, category)->GetCurrentPosition(&position, nullptr), S_OK);
        return position;
    }
};

TEST(SoundManagerVolume, MapsZeroToSilenceAndTheRestTo25PerStep) {
    struct Case {
        std::int32_t volume;
        std::int32_t attenuation;
    };
    // From 1 to 100 the result is (volume - 100) * 25, so 70 gives -30 * 25 = -750. Zero breaks
    // the line on purpose: the formula would give -2500, but the table wants -10000, full silence.
    // Volumes below 0 act like 0 and volumes above 100 act like 100.
    const Case cases[] = {
        {0, -10000}, {1, -2475}, {2, -2450}, {50, -1250}, {70, -750}, {99, -25}, {100, 0},
        {-1, -10000}, {-500, -10000}, {101, 0}, {1000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SoundManager::GetAttenuation(c.volume), c.attenuation) << c.volume;
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundtest::WriteWave(m_dir, "sound/long.wav", audiotest::Wave16(5.0));
        soundtest::WriteWave(m_dir, "sound/short.wav", audiotest::Wave8(0.1));
        soundtest::WriteWave(m_dir, "sound/other.wav", audiotest::Wave16(5.0, 2));
        // Made last, when the wave files and the window it is given already exist.
        m_manager = std::make_unique<PeekSoundManager>(m_window.Get());
    }

    // Members are destroyed in reverse order, so the manager goes before its window, and the
    // folder with the waves goes last.
    bvtest::TempDir m_dir;
    audiotest::HiddenWindow m_window;
    std::unique_ptr<PeekSoundManager> m_manager;
};

TEST_F(SoundManagerTest, IsTheOneInstance) {
    EXPECT_EQ(Singleton<SoundManager>::Instance(), m_manager.get());
    // The refused second construction must not disturb the registration of the first, which the
    // next check confirms.
    EXPECT_EQ(soundtest::ThrownText([&] { SoundManager second(m_window.Get()); }),
              "Singleton class already exists. No two singleton classes could be instantiated");
    EXPECT_EQ(Singleton<SoundManager>::Instance(), m_manager.get());
    // The registration ends with the object. Without this reset, constructing the next manager
    // would throw as the second one did.
    m_manager.reset();
    EXPECT_FALSE(Singleton<SoundManager>::Exists());
    SoundManager again(m_window.Get());
    EXPECT_TRUE(Singleton<SoundManager>::Exists());
}

TEST_F(SoundManagerTest, SlotsAreNumberedInLoadOrderPerCategory) {
    audiotest::TraceCapture trace;
    EXPECT_EQ(m_manager->LoadSound(u"sound\\long.wav", 2), 0);
    // A failed load still takes a number, so the next load in this category gets 2 and indices
    // counted in load order stay right.
    EXPECT_EQ(m_manager->LoadSound(u"sound\\missing.wav", 2), 1);
    EXPECT_TRUE(trace.Has("FindResource"));
    // The same file is found although the case differs and the path uses backslashes.
    EXPECT_EQ(m_manager->LoadSound(u"Sound\\SHORT.wav", 2), 2);
    // Numbering starts at 0 again because each category counts its own slots.
    EXPECT_EQ(m_manager->LoadSound(u"sound\\short.wav", 0), 0);
    // Categories run from 0 to 2. A load outside them returns -1 instead of a slot number.
    EXPECT_EQ(m_manager->LoadSound(u"sound\\short.wav", 3), -1);
    EXPECT_EQ(m_manager->LoadSound(u"sound\\short.wav", -1), -1);

    // The failed load is an empty slot: quiet, never playing.
    m_manager->Play(1, 2, false);
    // An existing but empty slot answers false. An index without any slot makes IsPlaying throw,
    // as the out of range test shows.
    EXPECT_FALSE(m_manager->IsPlaying(1, 2));
    m_manager->Stop(1, 2);
    EXPECT_NE(m_manager->Buffer(0, 2), nullptr);
    EXPECT_EQ(m_manager->Buffer(1, 2), nullptr);
}

TEST_F(SoundManagerTest, PlaysOnceOrLooped) {
    const std::int32_t once = m_manager->LoadSound(u"sound\\short.wav", 2);
    // Loading the same file twice gives two slots that play and stop independently of each other.
    const std::int32_t looped = m_manager->LoadSound(u"sound\\short.wav", 2);
    EXPECT_FALSE(m_manager->IsPlaying(once, 2));
    m_manager->Play(once, 2, false);
    m_manager->Play(looped, 2, true);
    EXPECT_TRUE(m_manager->IsPlaying(once, 2));
    EXPECT_TRUE(m_manager->IsPlaying(looped, 2));
    // No volume was set, so the category is at its default, which must map to attenuation 0, full
    // volume.
    EXPECT_EQ(m_manager->Volume(once, 2), 0);
    // Polls instead of sleeping a fixed time, because the end of a 0.1 second sound depends on the
    // machine's audio timing.
    ASSERT_TRUE(WaitUntil([&] { return !m_manager->IsPlaying(once, 2); }, 5000));
    SleepMs(200);  // twice the sound's length
    EXPECT_TRUE(m_manager->IsPlaying(looped, 2));
    m_manager->Stop(looped, 2);
    EXPECT_FALSE(m_manager->IsPlaying(looped, 2));
}

TEST_F(SoundManagerTest, PlayingASoundThatPlaysStartsItAgain) {
    const std::int32_t sound = m_manager->LoadSound(u"sound\\long.wav", 2);
    m_manager->Play(sound, 2, false);
    // The sound has to be well under way first, or a restart could not be told from normal
    // progress.
    ASSERT_TRUE(WaitUntil([&] { return m_manager->Position(sound, 2) > 22050; }, 5000));  // half a second in
    const std::uint32_t before = m_manager->Position(sound, 2);
    m_manager->Play(sound, 2, false);
    EXPECT_TRUE(m_manager->IsPlaying(sound, 2));
    // Without a rewind the position could only have grown past before, so a smaller value proves
    // the restart.
    EXPECT_LT(m_manager->Position(sound, 2), before);
    EXPECT_LT(m_manager->Position(sound, 2), 22050u);

    // A stopped sound plays on from where it stopped.
    m_manager->Stop(sound, 2);
    const std::uint32_t stopped = m_manager->Position(sound, 2);
    m_manager->Play(sound, 2, false);
    // Compared with greater or equal, since playback may not have advanced yet when the position
    // is read.
    EXPECT_GE(m_manager->Position(sound, 2), stopped);
}

TEST_F(SoundManagerTest, StoppingACategoryLeavesTheOthersAlone) {
    const std::int32_t a = m_manager->LoadSound(u"sound\\long.wav", 2);
    const std::int32_t b = m_manager->LoadSound(u"sound\\other.wav", 2);
    const std::int32_t c = m_manager->LoadSound(u"sound\\long.wav", 0);
    const std::int32_t d = m_manager->LoadSound(u"sound\\long.wav", 1);
    m_manager->Play(a, 2, true);
    m_manager->Play(b, 2, false);
    m_manager->Play(c, 0, true);
    m_manager->Play(d, 1, false);
    // Index -1 means every sound of the category, looping or not.
    m_manager->Stop(-1, 2);
    EXPECT_FALSE(m_manager->IsPlaying(a, 2));
    EXPECT_FALSE(m_manager->IsPlaying(b, 2));
    EXPECT_TRUE(m_manager->IsPlaying(c, 0));
    EXPECT_TRUE(m_manager->IsPlaying(d, 1));

    // Category 2 was just silenced, so one sound is started again to give StopAll something to
    // stop in all three categories.
    m_manager->Play(a, 2, true);
    m_manager->StopAll();
    EXPECT_FALSE(m_manager->IsPlaying(a, 2));
    EXPECT_FALSE(m_manager->IsPlaying(c, 0));
    EXPECT_FALSE(m_manager->IsPlaying(d, 1));
}

TEST_F(SoundManagerTest, VolumeReachesPlayingSoundsAtOnceAndLaterPlays) {
    const std::int32_t looped = m_manager->LoadSound(u"sound\\long.wav", 2);
    const std::int32_t idle = m_manager->LoadSound(u"sound\\other.wav", 2);
    const std::int32_t elsewhere = m_manager->LoadSound(u"sound\\long.wav", 0);
    m_manager->Play(looped, 2, true);
    m_manager->Play(elsewhere, 0, true);

    // The volume belongs to the category and is pushed straight into the buffers that are playing.
    m_manager->SetVolume(0, 2);
    EXPECT_EQ(m_manager->Volume(looped, 2), -10000);
    EXPECT_EQ(m_manager->Volume(idle, 2), 0);  // not playing: untouched until it plays
    EXPECT_EQ(m_manager->Volume(elsewhere, 0), 0);
    m_manager->SetVolume(100, 2);
    EXPECT_EQ(m_manager->Volume(looped, 2), 0);
    // Volume 0 only attenuated the loop. It kept running and is heard again without a new Play.
    EXPECT_TRUE(m_manager->IsPlaying(looped, 2));

    m_manager->SetVolume(50, 2);
    // Play applies the category's current volume: (50 - 100) * 25 = -1250.
    m_manager->Play(idle, 2, false);
    EXPECT_EQ(m_manager->Volume(idle, 2), -1250);
    m_manager->SetVolume(70, 0);
    EXPECT_EQ(m_manager->Volume(elsewhere, 0), -750);
    EXPECT_EQ(m_manager->Volume(looped, 2), -1250);
}

TEST_F(SoundManagerTest, UnloadLeavesAnEmptySlotInPlace) {
    const std::int32_t first = m_manager->LoadSound(u"sound\\long.wav", 2);
    const std::int32_t second = m_manager->LoadSound(u"sound\\long.wav", 2);
    m_manager->Play(first, 2, true);
    // Unload takes no category. The sound it removes here is in category 2, and it is still
    // looping at that moment.
    m_manager->Unload(first);
    EXPECT_FALSE(m_manager->IsPlaying(first, 2));
    EXPECT_EQ(m_manager->Buffer(first, 2), nullptr);
    m_manager->Play(first, 2, false);
    EXPECT_FALSE(m_manager->IsPlaying(first, 2));
    // The vacated slot 0 is not reused: the list still has two entries, so the new sound becomes 2
    // and existing indices keep their meaning.
    EXPECT_EQ(m_manager->LoadSound(u"sound\\short.wav", 2), 2);
    // Indices without a slot are ignored, and the second sound must still play afterwards.
    m_manager->Unload(5);
    m_manager->Unload(-1);
    m_manager->Play(second, 2, false);
    EXPECT_TRUE(m_manager->IsPlaying(second, 2));
}

TEST_F(SoundManagerTest, IndicesAndCategoriesOutOfRangeAreRefused) {
    const std::int32_t sound = m_manager->LoadSound(u"sound\\long.wav", 2);
    // In order: one past the last slot, a negative index, a category too high, a negative
    // category, and a valid category with nothing loaded.
    for (const auto& pair : {std::pair{1, 2}, {-1, 2}, {sound, 3}, {sound, -1}, {0, 0}}) {
        const std::int32_t index = pair.first;
        const std::int32_t category = pair.second;
        // Play, Stop and SetVolume must return quietly for these pairs; IsPlaying alone reports
        // them, by throwing the text of its failed check.
        m_manager->Play(index, category, true);
        m_manager->Stop(index, category);
        m_manager->SetVolume(10, category);
        const std::string text = soundtest::ThrownText([&] { m_manager->IsPlaying(index, category); });
        EXPECT_NE(text.find("sound < (int)m_SoundList[ch].size()"), std::string::npos) << index << " " << category;
    }
    m_manager->Stop(-1, 3);
    EXPECT_FALSE(m_manager->IsPlaying(sound, 2));
    // Two of the pairs did set category 2 to volume 10, but the sound never played, so its buffer
    // still has attenuation 0.
    EXPECT_EQ(m_manager->Volume(sound, 2), 0);
}

TEST(SoundManagerNoDevice, RunsSilent) {
    bvtest::TempDir dir;
    soundtest::WriteWave(dir, "sound/a.wav", audiotest::Wave16(0.5));
    audiotest::HiddenWindow window;
    // The override and the trace must be in place before the manager is built, because its
    // constructor opens the device.
    audiotest::AudioDriverOverride driver("no-such-driver");
    audiotest::TraceCapture trace;
    SoundManager manager(window.Get());
    EXPECT_TRUE(trace.Has("DirectSoundCreate8"));
    // Slots are numbered as usual without a device, so callers can keep their indices.
    EXPECT_EQ(manager.LoadSound(u"sound\\a.wav", 2), 0);
    EXPECT_EQ(manager.LoadSound(u"sound\\a.wav", 2), 1);
    manager.Play(0, 2, true);
    EXPECT_FALSE(manager.IsPlaying(0, 2));
    manager.SetVolume(30, 2);
    manager.StopAll();
    manager.Unload(1);
}

TEST(SoundManagerNoWindow, KeepsTheDeviceItOpened) {
    bvtest::TempDir dir;
    soundtest::WriteWave(dir, "sound/a.wav", audiotest::Wave16(0.5));
    audiotest::TraceCapture trace;
    // Without a window the cooperative level call is traced as failing, yet the device stays open
    // and the sound below really plays.
    SoundManager manager(nullptr);
    EXPECT_TRUE(trace.Has("SetCooperativeLevel"));
    manager.Play(manager.LoadSound(u"sound\\a.wav", 2), 2, false);
    EXPECT_TRUE(manager.IsPlaying(0, 2));
}

}  // namespace
