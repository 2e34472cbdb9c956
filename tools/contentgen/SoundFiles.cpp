// The common sound effects. Each is built from a few oscillators, filtered
// noise and decays, then normalised to just under full scale (-1 dBFS) so no
// sample clips, and written as 16-bit mono PCM at 44.1 kHz.
//
// The greetings are short voiced syllables: a pulse train at a moving pitch
// through three resonances (the formants of the vowels) after a breath of
// noise; male voices sit near 100-140 Hz, female ones near 190-260 Hz with
// formants a little higher.
#include "tools/contentgen/SoundFiles.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/contentgen/ContentWriter.h"

namespace contentgen {
namespace {

using namespace synth;

constexpr const char* kFiles[] = {
    "sound\\Click.wav",         "sound\\Click 2.wav",       "sound\\bell.wav",
    "sound\\cashier.wav",       "sound\\cr_door.wav",       "sound\\himale1.wav",
    "sound\\himale2.wav",       "sound\\himale3.wav",       "sound\\himale4.wav",
    "sound\\hifemale1.wav",     "sound\\hifemale2.wav",     "sound\\hifemale3.wav",
    "sound\\hifemale4.wav",     "sound\\collect.wav",       "sound\\swap_correct.wav",
    "sound\\swap_incorrect.wav", "sound\\cloth.wav",        "sound\\win.wav",
};

constexpr float kPeak = 0.89f;  // -1 dBFS

// A sound of the given length, filled by a function of time in seconds.
template <typename F>
Signal Render(double seconds, F&& f) {
    Signal s(static_cast<std::size_t>(Samples(seconds)));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<double>(i) / kRate);
    return s;
}

// --- Clicks -----------------------------------------------------------------

Signal Click() {
    Noise noise(11);
    Biquad band = Biquad::BandPass(4200, 2.0);
    return Render(0.045, [&](double t) {
        const float ping = static_cast<float>(std::sin(2 * kPi * 2900 * t)) * Strike(t, 0.0005, 0.006);
        const float tick = band.Process(noise.Next()) * Strike(t, 0.0002, 0.003);
        return ping * 0.8f + tick * 1.5f;
    });
}

Signal Click2() {
    // A rounder, lower "pop" with a second, higher blip: the Play button.
    Noise noise(12);
    Biquad band = Biquad::BandPass(1500, 1.5);
    double phase = 0, phase2 = 0;
    return Render(0.16, [&](double t) {
        phase += (520 + 500 * std::exp(-t / 0.012)) / kRate;
        phase2 += 1380.0 / kRate;
        const float pop = static_cast<float>(std::sin(2 * kPi * phase)) * Strike(t, 0.001, 0.03);
        const float blip = static_cast<float>(std::sin(2 * kPi * phase2)) * Strike(t - 0.055, 0.001, 0.025);
        const float thump = band.Process(noise.Next()) * Strike(t, 0.0003, 0.004);
        return pop + blip * 0.6f + thump * 0.8f;
    });
}

// --- Shop sounds ---------------------------------------------------------------

// A small metal bell: inharmonic partials that ring out, the higher ones faster.
float BellTone(double t, double base) {
    static constexpr double kRatios[] = {1.0, 2.0, 2.76, 4.07, 5.43};
    static constexpr double kLevels[] = {1.0, 0.55, 0.45, 0.25, 0.15};
    float v = 0;
    for (int p = 0; p < 5; ++p)
        v += static_cast<float>(kLevels[p] * std::sin(2 * kPi * base * kRatios[p] * t)) *
             Strike(t, 0.0015, 0.45 / (1.0 + p * 0.6));
    return v;
}

Signal Bell() {
    // The door bell on its spring: three strikes, each weaker.
    return Render(1.3, [&](double t) {
        return BellTone(t, 1318.5) + 0.6f * BellTone(t - 0.12, 1318.5) + 0.35f * BellTone(t - 0.25, 1318.5);
    });
}

Signal Cashier() {
    // The till: a key's clack, the drawer sliding out, a bright ring and coins.
    Noise noise(31);
    Biquad clack = Biquad::BandPass(2200, 1.2);
    Biquad slide = Biquad::BandPass(900, 2.5);
    Biquad coinBand = Biquad::HighPass(5000, 0.7);
    return Render(1.0, [&](double t) {
        const float n = noise.Next();
        float v = clack.Process(n) * Strike(t, 0.0005, 0.01) * 2.0f;
        v += static_cast<float>(std::sin(2 * kPi * 110 * t)) * Strike(t, 0.002, 0.03) * 0.5f;
        v += slide.Process(n) * Gate(t - 0.04, 0.02, 0.12, 0.06) * 1.4f;
        const double r = t - 0.16;
        if (r > 0) {
            v += 0.7f * static_cast<float>(std::sin(2 * kPi * 2637 * r) + 0.6 * std::sin(2 * kPi * 3951 * r) +
                                           0.3 * std::sin(2 * kPi * 7274 * r)) *
                 Strike(r, 0.001, 0.22);
        }
        float coins = 0;
        for (int c = 0; c < 5; ++c) coins += Strike(t - 0.28 - 0.07 * c - 0.013 * (c % 2), 0.0005, 0.012);
        v += coinBand.Process(n) * coins * 1.5f;
        return v;
    });
}

Signal Door() {
    // The fitting-room door: a creaking hinge (a slow train of friction
    // pulses through the wood's resonances), then the latch and a soft bump.
    Noise noise(41);
    Biquad wood1 = Biquad::BandPass(650, 6.0);
    Biquad wood2 = Biquad::BandPass(1450, 5.0);
    Biquad latch = Biquad::BandPass(3000, 3.0);
    double phase = 0;
    return Render(0.8, [&](double t) {
        const double rate = 35 + 55 * std::sin(kPi * std::min(t / 0.5, 1.0));
        const double before = phase;
        phase += rate / kRate;
        const float pulse = (std::floor(phase) != std::floor(before) && t < 0.52) ? 1.0f : 0.0f;
        const float excite = pulse * 8.0f + noise.Next() * 0.05f * Gate(t, 0.05, 0.45, 0.05);
        float v = (wood1.Process(excite) + 0.6f * wood2.Process(excite)) * Gate(t, 0.03, 0.47, 0.05);
        v += latch.Process(noise.Next()) * Strike(t - 0.6, 0.0005, 0.008) * 3.0f;
        v += static_cast<float>(std::sin(2 * kPi * 85 * t)) * Strike(t - 0.6, 0.003, 0.05) * 0.6f;
        return v;
    });
}

// --- Greetings -------------------------------------------------------------------

struct Vowel {
    double f1, f2, f3;
};
constexpr Vowel kA{730, 1090, 2440};
constexpr Vowel kE{530, 1840, 2480};
constexpr Vowel kI{300, 2250, 3000};
constexpr Vowel kO{540, 850, 2400};

struct Point {
    double t;     // seconds from the start
    double f0;    // pitch in Hz
    Vowel vowel;  // the vowel reached at t
    double level; // loudness reached at t
};

Point Between(const std::vector<Point>& points, double t) {
    if (t <= points.front().t) return points.front();
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (t <= points[i].t) {
            const Point& a = points[i - 1];
            const Point& b = points[i];
            const double k = (t - a.t) / (b.t - a.t);
            const auto mix = [k](double x, double y) { return x + (y - x) * k; };
            return Point{t, mix(a.f0, b.f0),
                         Vowel{mix(a.vowel.f1, b.vowel.f1), mix(a.vowel.f2, b.vowel.f2), mix(a.vowel.f3, b.vowel.f3)},
                         mix(a.level, b.level)};
        }
    }
    return points.back();
}

// A voiced syllable run: breath for `breath` seconds, then the voice along
// the points (pitch times `pitch`, formants times `formants`).
Signal Voice(const std::vector<Point>& points, double breath, double pitch, double formants, std::uint32_t seed) {
    Noise noise(seed);
    Biquad r1 = Biquad::BandPass(500, 8), r2 = Biquad::BandPass(1500, 12), r3 = Biquad::BandPass(2500, 14);
    Biquad aspiration = Biquad::BandPass(1800, 1.0);
    Biquad smooth = Biquad::LowPass(5500, 0.7);
    double phase = 0;
    const double end = points.back().t;
    return Render(end + 0.02, [&](double t) {
        const Point p = Between(points, t);
        // A little natural wobble in the pitch.
        const double f0 = p.f0 * pitch * (1.0 + 0.012 * std::sin(2 * kPi * 5.5 * t));
        phase += f0 / kRate;
        const double local = phase - std::floor(phase);
        // A glottal pulse: a smooth opening, then a quick close.
        const float glottal = static_cast<float>(local < 0.6 ? 0.5 * (1 - std::cos(kPi * local / 0.6))
                                                             : std::cos(kPi * (local - 0.6) / 0.8));
        const float source = glottal - 0.45f + noise.Next() * 0.04f;
        r1.SetBandPass(p.vowel.f1 * formants, 6);
        r2.SetBandPass(p.vowel.f2 * formants, 12);
        r3.SetBandPass(p.vowel.f3 * formants, 16);
        const float voiced = r1.Process(source) + 0.5f * r2.Process(source) + 0.25f * r3.Process(source);
        const float h = aspiration.Process(noise.Next()) * Gate(t, 0.01, breath, 0.03) * 0.5f;
        return smooth.Process(voiced * static_cast<float>(p.level) * Gate(t - breath * 0.7, 0.02, end, 0.0) + h);
    });
}

// The four greetings: "hi", "hello", "hey" and "oh, hi", each with its own tune.
Signal Greeting(int variant, bool female) {
    const double pitch = female ? 1.85 : 1.0;
    const double formants = female ? 1.15 : 1.0;
    const std::uint32_t seed = 50u + static_cast<std::uint32_t>(variant) + (female ? 10u : 0u);
    switch (variant) {
        case 0:  // "hi!": rising, then falling
            return Voice({{0.00, 120, kA, 0.0}, {0.08, 126, kA, 1.0}, {0.18, 140, kA, 1.0}, {0.32, 112, kI, 0.8},
                          {0.40, 104, kI, 0.0}},
                         0.06, pitch, formants, seed);
        case 1:  // "hello": two syllables, the second lower
            return Voice({{0.00, 118, kE, 0.0}, {0.06, 124, kE, 1.0}, {0.16, 132, kE, 0.9}, {0.20, 128, kO, 0.35},
                          {0.26, 116, kO, 1.0}, {0.44, 96, kO, 0.8}, {0.52, 92, kO, 0.0}},
                         0.05, pitch, formants, seed);
        case 2:  // "hey": short and falling
            return Voice({{0.00, 138, kE, 0.0}, {0.05, 136, kE, 1.0}, {0.16, 124, kE, 1.0}, {0.26, 108, kI, 0.7},
                          {0.31, 102, kI, 0.0}},
                         0.07, pitch, formants, seed);
        default:  // "oh, hi?": a low "oh", then a rising "hi"
            return Voice({{0.00, 104, kO, 0.0}, {0.05, 102, kO, 0.9}, {0.16, 98, kO, 0.8}, {0.21, 104, kO, 0.0},
                          {0.26, 118, kA, 0.0}, {0.30, 120, kA, 1.0}, {0.42, 134, kI, 0.9}, {0.52, 150, kI, 0.0}},
                         0.04, pitch, formants, seed);
    }
}

// --- Game sounds ----------------------------------------------------------------

float Chime(double t, double frequency, double decay) {
    return static_cast<float>(std::sin(2 * kPi * frequency * t) + 0.3 * std::sin(2 * kPi * frequency * 3.01 * t)) *
           Strike(t, 0.002, decay);
}

Signal Collect() {
    // A sparkle: quick rising chimes with a shimmer of high noise.
    static constexpr double kNotes[] = {1568.0, 1760.0, 2093.0, 2349.0, 2637.0, 3136.0, 3520.0, 4186.0};
    Noise noise(61);
    Biquad shimmer = Biquad::HighPass(7000, 0.7);
    return Render(0.7, [&](double t) {
        float v = 0;
        for (int n = 0; n < 8; ++n) v += Chime(t - 0.04 * n, kNotes[n], 0.09) * 0.5f;
        v += shimmer.Process(noise.Next()) * Strike(t, 0.05, 0.15) * 0.5f;
        return v;
    });
}

Signal SwapCorrect() {
    // A bright rising fifth: right.
    return Render(0.38, [&](double t) {
        const float first = Chime(t, 1046.5, 0.06) * Gate(t, 0.003, 0.09, 0.02);
        const float second = Chime(t - 0.09, 1568.0, 0.12);
        return first + second;
    });
}

Signal SwapIncorrect() {
    // A low, buzzy falling pair: wrong.
    Biquad soften = Biquad::LowPass(1800, 0.7);
    double phase = 0;
    return Render(0.45, [&](double t) {
        const double f = t < 0.19 ? 233.0 : 185.0;
        phase += f / kRate;
        const float env = Gate(t, 0.005, 0.16, 0.02) + Gate(t - 0.2, 0.005, 0.2, 0.05);
        return soften.Process(Pulse(phase, 0.5) * 0.6f + Saw(phase * 1.007) * 0.4f) * env;
    });
}

Signal Cloth() {
    // A rustle: soft noise in a few swishes, each brighter as it moves.
    Noise noise(71);
    Biquad band = Biquad::BandPass(2600, 0.8);
    Biquad body = Biquad::LowPass(900, 0.7);
    static constexpr double kSwishes[][3] = {{0.00, 0.10, 1.0}, {0.08, 0.12, 0.7}, {0.19, 0.09, 0.9},
                                             {0.27, 0.13, 0.5}, {0.38, 0.10, 0.35}};
    return Render(0.55, [&](double t) {
        float env = 0;
        for (const auto& s : kSwishes) {
            const double k = (t - s[0]) / s[1];
            if (k > 0 && k < 1) env += static_cast<float>(s[2] * std::sin(kPi * k) * std::sin(kPi * k));
        }
        const float n = noise.Next();
        return (band.Process(n) * 1.2f + body.Process(n) * 0.3f) * env;
    });
}

Signal Win() {
    // A little fanfare: a brass arpeggio up to a held chord with a drum hit.
    struct Note {
        double start, length, frequency;
    };
    static constexpr Note kNotes[] = {{0.00, 0.13, 392.0},  {0.14, 0.13, 523.3}, {0.28, 0.13, 659.3},
                                      {0.42, 1.00, 784.0},  {0.42, 1.00, 523.3}, {0.42, 1.00, 659.3},
                                      {0.42, 1.00, 1046.5}};
    Noise noise(81);
    Biquad drum = Biquad::LowPass(300, 1.0);
    std::vector<double> phases(std::size(kNotes), 0.0);
    std::vector<Biquad> brass;
    for (std::size_t i = 0; i < std::size(kNotes); ++i) brass.push_back(Biquad::LowPass(2500, 0.9));
    return Render(1.7, [&](double t) {
        float v = 0;
        for (std::size_t i = 0; i < std::size(kNotes); ++i) {
            const Note& n = kNotes[i];
            const double local = t - n.start;
            const float env = Gate(local, 0.02, n.length, 0.25);
            const double vibrato = 1.0 + (local > 0.25 ? 0.006 * std::sin(2 * kPi * 5.0 * local) : 0.0);
            phases[i] += n.frequency * vibrato / kRate;
            if (env > 0) v += brass[i].Process(Saw(phases[i]) * env) * 0.3f;
        }
        v += drum.Process(noise.Next()) * Strike(t - 0.42, 0.002, 0.18) * 2.5f;
        return v;
    });
}

}  // namespace

std::span<const char* const> SoundEffectFiles() { return kFiles; }

Signal SynthesizeEffect(int id) {
    Signal s;
    switch (id) {
        case 0: s = Click(); break;
        case 1: s = Click2(); break;
        case 2: s = Bell(); break;
        case 3: s = Cashier(); break;
        case 4: s = Door(); break;
        case 5: case 6: case 7: case 8: s = Greeting(id - 5, false); break;
        case 9: case 10: case 11: case 12: s = Greeting(id - 9, true); break;
        case 13: s = Collect(); break;
        case 14: s = SwapCorrect(); break;
        case 15: s = SwapIncorrect(); break;
        case 16: s = Cloth(); break;
        default: s = Win(); break;
    }
    Normalise(s, kPeak);
    return s;
}

bool WriteSoundFiles(const std::string& root) {
    bool ok = true;
    for (int id = 0; id < static_cast<int>(std::size(kFiles)); ++id) {
        std::string path = kFiles[id];
        std::replace(path.begin(), path.end(), '\\', '/');
        ok = WriteContentFile(root, path, synth::WavFile(SynthesizeEffect(id))) && ok;
    }
    return ok;
}

}  // namespace contentgen
