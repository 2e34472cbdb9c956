// Tests of the sound effects as written: eighteen 16-bit mono PCM WAV files
// under the game's names, short, loud enough without clipping, each unlike
// the others, and the male greetings pitched below the female ones.
#include "tools/contentgen/SoundFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "tests/tools/contentgen/ContentTestSupport.h"

namespace {

// The game's effect list, in its id order.
const char* const kNames[] = {
    "sound\\Click.wav",         "sound\\Click 2.wav",   "sound\\bell.wav",      "sound\\cashier.wav",
    "sound\\cr_door.wav",       "sound\\himale1.wav",   "sound\\himale2.wav",   "sound\\himale3.wav",
    "sound\\himale4.wav",       "sound\\hifemale1.wav", "sound\\hifemale2.wav", "sound\\hifemale3.wav",
    "sound\\hifemale4.wav",     "sound\\collect.wav",   "sound\\swap_correct.wav",
    "sound\\swap_incorrect.wav", "sound\\cloth.wav",    "sound\\win.wav",
};

// A caller must test ok before trusting the samples: it stays false when the reader gives up
// early. Samples are scaled to the range -1 up to just below 1.
struct Wave {
    bool ok = false;
    std::vector<float> samples;
};

// Reads a RIFF WAVE file and requires the form the game's sounds use.
Wave ReadWave(const std::string& path) {
    const std::vector<std::uint8_t> b = bvtest::ReadBytes(path);
    Wave w;
    // The low byte comes first, as WAVE files store numbers. Neither reader checks its range, so
    // both may be called only after the size test below.
    const auto u16 = [&](std::size_t at) { return static_cast<unsigned>(b[at] | (b[at + 1] << 8)); };
    const auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(cgtest::I32At(b, at)); };
    // The size is tested first, so the comparisons after it never reach past a short file. A
    // failure here returns with ok false, while the EXPECT checks that follow record a failure and
    // let the reading go on.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0) return w;
    EXPECT_EQ(u32(4), b.size() - 8);
    EXPECT_EQ(std::memcmp(&b[12], "fmt ", 4), 0);
    EXPECT_EQ(u16(20), 1u) << "PCM";
    EXPECT_EQ(u16(22), 1u) << "mono";
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u16(34), 16u);
    // The samples must start right after a 16 byte format block: 12 + 8 + 16 = 36 for the marker,
    // 44 for the data. A file with another chunk in between is refused.
    if (std::memcmp(&b[36], "data", 4) != 0 || u32(40) != b.size() - 44) return w;
    for (std::size_t i = 44; i + 1 < b.size(); i += 2)
        w.samples.push_back(static_cast<float>(static_cast<std::int16_t>(u16(i))) / 32768.0f);
    w.ok = true;
    return w;
}

Wave Load(int id) { return ReadWave(cgtest::OnDisk(BV_BIN_DIR, kNames[id])); }

// The spectral centroid from a zero-crossing-free estimate: the mean
// absolute slope over the mean absolute level, in Hz.
double Brightness(const std::vector<float>& s) {
    double slope = 0, level = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        slope += std::fabs(s[i] - s[i - 1]);
        level += std::fabs(s[i]);
    }
    // For a low sine of f Hz the ratio of slope to level is about 2 pi f / 44100, so this scaling
    // returns f: a ratio of 0.1425 gives about 1000 Hz. Silence gives 0 instead of a division by
    // zero.
    return level > 0 ? slope / level * 44100.0 / (2.0 * 3.14159265) : 0.0;
}

// The pitch between 70 and 400 Hz over the loudest 100 ms: the shortest lag
// whose normalised autocorrelation comes near the best one (so a pitch is
// not mistaken for its lower octave), after low-passing away the formants.
double Pitch(std::vector<float> s) {
    // Each pass is a one-pole low-pass at 600 Hz, k being about 0.08, and three in a row steepen
    // the cut. The samples are overwritten, which is why the function takes its own copy.
    for (int pass = 0; pass < 3; ++pass) {
        float y = 0;
        const float k = 1.0f - std::exp(-2.0f * 3.14159265f * 600.0f / 44100.0f);
        for (float& v : s) v = y += k * (v - y);
    }
    // The window is 100 ms and moves in steps of 10 ms. The correlation reads all of s[start] to
    // s[start + 4409], so the sound must hold at least 4410 samples.
    const std::size_t window = 4410;
    std::size_t start = 0;
    double loudest = -1;
    for (std::size_t at = 0; at + window < s.size(); at += 441) {
        double e = 0;
        for (std::size_t i = 0; i < window; ++i) e += s[at + i] * s[at + i];
        if (e > loudest) loudest = e, start = at;
    }
    const int minLag = 44100 / 400, maxLag = 44100 / 70;
    // Lags run from 110 to 630, and one more is computed at either end so that the peak test below
    // has both neighbours; index 631 needs maxLag + 2 entries.
    std::vector<double> r(static_cast<std::size_t>(maxLag) + 2, 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double c = 0, e0 = 0, e1 = 0;
        // The limit uses maxLag for every lag, so all sums have the same number of terms and stay
        // inside the window.
        for (std::size_t i = 0; i + static_cast<std::size_t>(maxLag) + 1 < window; ++i) {
            const double a = s[start + i], b = s[start + i + static_cast<std::size_t>(lag)];
            c += a * b, e0 += a * a, e1 += b * b;
        }
        // Dividing by both energies makes the result independent of loudness; the small term keeps
        // silence from dividing by zero.
        r[static_cast<std::size_t>(lag)] = c / std::sqrt(e0 * e1 + 1e-12);
    }
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) best = std::max(best, r[static_cast<std::size_t>(lag)]);
    for (int lag = minLag; lag <= maxLag; ++lag) {
        const double v = r[static_cast<std::size_t>(lag)];
        // A 220 Hz tone correlates almost equally at lags 200 and 401; going upwards, 200 is met
        // first and gives 220.5 Hz. The neighbour tests stop the search from settling on the slope
        // before the peak.
        if (v >= 0.85 * best && v >= r[static_cast<std::size_t>(lag) - 1] && v >= r[static_cast<std::size_t>(lag) + 1])
            return 44100.0 / lag;
    }
    return 0.0;
}

TEST(SoundFiles, TheGameNamesInItsOrder) {
    const auto files = contentgen::SoundEffectFiles();
    // The sizes must agree before the loop indexes both lists. The order matters too, since the
    // other tests use positions in kNames as sound ids.
    ASSERT_EQ(files.size(), std::size(kNames));
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_STREQ(files[i], kNames[i]);
}

TEST(SoundFiles, EachIsShortLoudAndUnclipped) {
    for (int id = 0; id < 18; ++id) {
        const Wave w = Load(id);
        ASSERT_TRUE(w.ok) << kNames[id];
        const double seconds = static_cast<double>(w.samples.size()) / 44100.0;
        EXPECT_GE(seconds, 0.03) << kNames[id];
        EXPECT_LE(seconds, 2.0) << kNames[id];
        float peak = 0;
        for (float v : w.samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.8f) << kNames[id] << " normalised";
        EXPECT_LT(peak, 0.95f) << kNames[id] << " with headroom, no clipping";
        EXPECT_LT(std::fabs(w.samples.front()), 0.01f) << kNames[id] << " starts without a click";
        EXPECT_LT(std::fabs(w.samples.back()), 0.01f) << kNames[id] << " ends without a click";
    }
}

TEST(SoundFiles, EachSoundsUnlikeTheOthers) {
    std::vector<Wave> waves;
    for (int id = 0; id < 18; ++id) waves.push_back(Load(id));
    for (int a = 0; a < 18; ++a) {
        for (int b = a + 1; b < 18; ++b) {
            const auto& x = waves[static_cast<std::size_t>(a)].samples;
            const auto& y = waves[static_cast<std::size_t>(b)].samples;
            // More than 441 samples is a difference of over 10 ms. Sounds of similar length must
            // differ in brightness by over 8% of the brighter: 1000 and 900 Hz pass, 1000 and 950
            // do not.
            const bool lengthDiffers = std::fabs(static_cast<double>(x.size()) - static_cast<double>(y.size())) > 441;
            const double bx = Brightness(x), by = Brightness(y);
            const bool brightnessDiffers = std::fabs(bx - by) > 0.08 * std::max(bx, by);
            EXPECT_TRUE(lengthDiffers || brightnessDiffers) << kNames[a] << " and " << kNames[b];
        }
    }
}

TEST(SoundFiles, MaleGreetingsAreLowerThanFemaleOnes) {
    for (int variant = 0; variant < 4; ++variant) {
        // Ids 5 to 8 are the himale files and 9 to 12 the hifemale ones. Both ranges meet at 170
        // Hz, so every male greeting must lie below every female one, not just below its own
        // partner.
        const double male = Pitch(Load(5 + variant).samples);
        const double female = Pitch(Load(9 + variant).samples);
        EXPECT_GT(male, 80.0) << variant;
        EXPECT_LT(male, 170.0) << variant;
        EXPECT_GT(female, 170.0) << variant;
        EXPECT_LT(female, 330.0) << variant;
    }
}

}  // namespace
