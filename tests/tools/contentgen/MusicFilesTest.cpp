// Tests of the music tracks: three mp3 files that SDL2_mixer plays, each 30
// seconds or more and a whole number of its bars long (the encoder's delay
// and padding are recorded so the loop has no gap), different from each
// other; and a build that changes nothing does not encode them again.
#include "tools/contentgen/MusicFiles.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "tests/tools/contentgen/ContentTestSupport.h"

namespace fs = std::filesystem;

namespace {

const char* const kTracks[] = {"Sound\\music1.mp3", "Sound\\music2.mp3", "Sound\\music3.mp3"};

class MusicFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_Quit();
    }
};

TEST_F(MusicFiles, EachTrackPlaysThirtySecondsOrMore) {
    double lengths[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::string path = cgtest::OnDisk(BV_BIN_DIR, kTracks[i]);
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << kTracks[i] << ": " << Mix_GetError();
        lengths[i] = Mix_MusicDuration(music);
        Mix_FreeMusic(music);
        EXPECT_GE(lengths[i], 30.0) << kTracks[i];
        EXPECT_LE(lengths[i], 90.0) << kTracks[i];
        // The gapless decoder gives exactly the rendered tune, no padding.
        const std::vector<std::uint8_t> bytes = bvtest::ReadBytes(path);
        const long samples = contentgen::DecodedLength(bytes);
        EXPECT_EQ(samples, static_cast<long>(contentgen::SynthesizeTune(i).left.size())) << kTracks[i];
        EXPECT_NEAR(lengths[i], static_cast<double>(samples) / 44100.0, 0.001) << kTracks[i];
    }
    EXPECT_NE(lengths[0], lengths[1]);
    EXPECT_NE(lengths[1], lengths[2]);
}

TEST_F(MusicFiles, TunesAreWholeBarsAndClearlyAudible) {
    // 16 bars of 4 at 112, 18 of 3 at 88, 20 of 4 at 132 beats a minute.
    const double bars[3] = {16 * 4 * 60.0 / 112, 18 * 3 * 60.0 / 88, 20 * 4 * 60.0 / 132};
    for (int i = 0; i < 3; ++i) {
        const contentgen::StereoTune tune = contentgen::SynthesizeTune(i);
        EXPECT_NEAR(static_cast<double>(tune.left.size()) / 44100.0, bars[i], 1.0 / 44100.0) << i;
        double energy = 0;
        float peak = 0;
        for (float v : tune.left) energy += v * v, peak = std::max(peak, std::fabs(v));
        const double rms = std::sqrt(energy / static_cast<double>(tune.left.size()));
        EXPECT_GT(rms, 0.05) << i;
        EXPECT_LT(peak, 1.0f) << i;
        // No silent stretch of a whole beat anywhere, the loop's seam included.
        const std::size_t beat = 44100 / 3;
        for (std::size_t at = 0; at + beat <= tune.left.size(); at += beat / 2) {
            float loud = 0;
            for (std::size_t k = 0; k < beat; ++k) loud = std::max(loud, std::fabs(tune.left[at + k]));
            ASSERT_GT(loud, 0.02f) << i << " silent at " << at;
        }
    }
}

TEST(MusicWriting, UnchangedTracksAreNotEncodedAgainAndStaleOnesAre) {
    bvtest::TempDir dir;
    ASSERT_TRUE(contentgen::WriteMusicFiles(dir.path()));
    const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* t : kTracks) fs::last_write_time(cgtest::OnDisk(dir.path(), t), old);
    // A track written from other parameters carries another fingerprint.
    const std::string stale = cgtest::OnDisk(dir.path(), kTracks[1]);
    std::vector<std::uint8_t> bytes = bvtest::ReadBytes(stale);
    ASSERT_EQ(contentgen::ReadFingerprint(bytes), contentgen::TuneFingerprint(1));
    bytes = contentgen::EncodeTune(contentgen::SynthesizeTune(0), 42);
    bvtest::WriteBytes(stale, bytes);
    fs::last_write_time(stale, old);

    ASSERT_TRUE(contentgen::WriteMusicFiles(dir.path()));
    EXPECT_EQ(fs::last_write_time(cgtest::OnDisk(dir.path(), kTracks[0])), old);
    EXPECT_EQ(fs::last_write_time(cgtest::OnDisk(dir.path(), kTracks[2])), old);
    EXPECT_NE(fs::last_write_time(stale), old);
    EXPECT_EQ(contentgen::ReadFingerprint(bvtest::ReadBytes(stale)), contentgen::TuneFingerprint(1));
}

TEST(MusicWriting, FingerprintsDifferPerTrack) {
    EXPECT_NE(contentgen::TuneFingerprint(0), contentgen::TuneFingerprint(1));
    EXPECT_NE(contentgen::TuneFingerprint(1), contentgen::TuneFingerprint(2));
    EXPECT_EQ(contentgen::ReadFingerprint({}), 0u);
    EXPECT_EQ(contentgen::DecodedLength({}), -1);
}

}  // namespace
