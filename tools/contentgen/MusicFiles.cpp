// The three music tracks.
//
// Each tune is a chord progression, one chord a bar, played by a bass, a
// chord part and drums, with a melody that lands on a chord tone at each
// strong beat and walks through the scale between them; four-bar phrases
// repeat their rhythm so the ear finds the tune again. Notes are mixed into
// a ring as long as the tune: a note that rings past the end sounds on at
// the start, so the loop has no seam.
#include "tools/contentgen/MusicFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <lame/lame.h>

#include "tools/contentgen/ContentWriter.h"

namespace contentgen {
namespace {

using namespace synth;

// Renders three looping tunes from small tables of notes, encodes them as MP3 and writes them
// under a root folder, leaving alone a file that is already current. WriteMusicFiles drives the
// work: TuneFingerprint hashes a tune's inputs, and ReadFingerprint looks for the same number in
// the tag of the file on disk. On a mismatch RenderTune builds the sound bar by bar, mixing mono
// notes from the instrument functions into a Ring. EncodeTune then compresses it and puts the
// fingerprint in front, and DecodedLength checks the length before the file is written. File names
// and tunes are paired by index, so the two tables must keep the same order.
constexpr const char* kFiles[] = {"Sound\\music1.mp3", "Sound\\music2.mp3", "Sound\\music3.mp3"};

// The encoder settings, part of the fingerprint.
constexpr int kBitrate = 160;
constexpr int kQuality = 5;
// The fingerprint hashes this text, not kBitrate or kQuality. Edit it together with them, or files
// made with the old settings still count as current.
constexpr const char* kEncoderSettings = "lame cbr 160 q5 joint-stereo";
// Raise this whenever the instruments or the arrangement below change, so
// that the next build renders and encodes the tracks again.
constexpr int kSynthVersion = 1;
// Changing this key makes the tags in existing files unfindable, so the three tracks are rendered
// again on the next run.
constexpr const char* kFingerprintKey = "contentgen";

// Semitones above the tonic for each scale degree. ScaleNote relies on there being seven entries.
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
// The natural minor scale, so the chord on degree 4 is minor too: in A minor it is E, G, B.
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// The numeric values of Lead and Groove go into the fingerprint, so reordering the enumerators
// forces tunes to be rendered again.
enum class Lead { Square, Piano, Pluck };
enum class Groove { Pop, Waltz, Dance };

struct Tune {
    double bpm;
    int beatsPerBar;
    int root;  // MIDI note of the key's tonic in the melody's octave
    bool minor;
    // The number of entries sets the tune's length: 16 bars of 4 beats at 112 beats a minute last
    // 16 * 4 * 60 / 112, about 34.3 seconds.
    std::vector<int> chords;  // scale degree of each bar's chord, 0 the tonic
    Lead lead;
    Groove groove;
    std::uint32_t seed;
    // The melody's rhythm for the four bars of a phrase, in eighths: each
    // number is a note's length; the last bar of each phrase ends long.
    std::vector<std::vector<int>> rhythm;
};

// The lengths in each rhythm bar must add up to 2 * beatsPerBar eighths, 8 for the four-beat tunes
// and 6 for the waltz. Nothing checks this: a short bar leaves a gap in the melody and a long one
// runs into the next bar. The Pop and Dance bass lines are laid out for four beats, so those
// grooves need beatsPerBar to be 4.
const Tune kTunes[] = {
    // A bright morning in C major, 112 beats a minute.
    {112, 4, 72, false, {0, 4, 5, 3, 0, 4, 3, 4, 5, 3, 0, 4, 3, 4, 0, 0}, Lead::Square, Groove::Pop, 101,
     {{2, 1, 1, 2, 2}, {1, 1, 1, 1, 2, 2}, {2, 1, 1, 2, 2}, {3, 1, 4}}},
    // A gentle waltz in A minor, 88 beats a minute, three beats a bar.
    {88, 3, 69, true, {0, 5, 2, 6, 0, 3, 4, 0, 5, 6, 2, 5, 3, 4, 0, 6, 4, 0}, Lead::Piano, Groove::Waltz, 202,
     {{2, 2, 2}, {3, 1, 2}, {2, 1, 1, 2}, {6}}},
    // A busy afternoon in F major, 132 beats a minute.
    {132, 4, 65, false, {0, 3, 5, 4, 0, 3, 1, 4, 5, 3, 0, 4, 1, 4, 0, 3, 5, 3, 4, 0}, Lead::Pluck, Groove::Dance, 303,
     {{1, 1, 2, 1, 1, 2}, {1, 2, 1, 2, 2}, {1, 1, 2, 1, 1, 2}, {2, 1, 1, 4}}},
};

// Twelve semitones double the frequency: note 69 gives 440 Hz and note 81 gives 880 Hz.
double Frequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Turns a scale degree into a MIDI note; degrees below 0 or above 6 move to neighbouring octaves.
// In C major with root 72, degree 9 is octave 1, step 2, so 72 + 12 + 4 = 88.
int ScaleNote(const Tune& tune, int degree) {
    const int* scale = tune.minor ? kMinor : kMajor;
    // Plain integer division rounds toward zero, which would put degree -1 in octave 0 and index
    // the scale at -1. Rounding down gives octave -1 and step 6, the seventh just below the tonic.
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    return tune.root + 12 * octave + scale[degree - 7 * octave];
}

// The ring the tune is mixed into.
class Ring {
public:
    explicit Ring(std::size_t length) : m_Left(length, 0.0f), m_Right(length, 0.0f) {}
    // Adds a mono note at a sample with a pan from -1 (left) to 1 (right).
    void Add(const Signal& note, std::size_t at, float gain, float pan) {
        // The squares of the two gains add up to gain squared, so a note keeps its power wherever
        // it is panned. At pan 0 each side gets about 0.71 of the gain.
        const float l = gain * std::sqrt(0.5f * (1.0f - pan));
        const float r = gain * std::sqrt(0.5f * (1.0f + pan));
        const std::size_t n = m_Left.size();
        for (std::size_t i = 0; i < note.size(); ++i) {
            // The modulo carries a note's tail round to the start of the loop, and also accepts a
            // start position at or beyond the end. The ring must not be empty, or this divides by
            // zero.
            m_Left[(at + i) % n] += note[i] * l;
            m_Right[(at + i) % n] += note[i] * r;
        }
    }
    // Moves the buffers out, so call it once, after the last Add.
    StereoTune Take() { return StereoTune{std::move(m_Left), std::move(m_Right)}; }

private:
    Signal m_Left, m_Right;
};

// Calls f once for each sample, in time order. The instruments depend on that, because their
// lambdas advance phases, filters and noise generators from one call to the next.
template <typename F>
Signal Render(double seconds, F&& f) {
    Signal s(static_cast<std::size_t>(Samples(seconds)));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<double>(i) / kRate);
    return s;
}

// --- Instruments -----------------------------------------------------------------

Signal LeadNote(Lead lead, double midi, double length) {
    const double f = Frequency(midi);
    double phase = 0;
    switch (lead) {
        case Lead::Square: {
            Biquad tone = Biquad::LowPass(3200, 0.8);
            // The sound lasts 0.12 s longer than the note, so its end overlaps whatever follows in
            // the ring.
            return Render(length + 0.12, [&](double t) {
                // The vibrato bends the pitch by 0.5 percent at 5.5 Hz. At 0.18 s its sine has run
                // 0.99 of a cycle and is close to zero, so it enters without an audible jump in
                // pitch.
                const double vibrato = t > 0.18 ? 1.0 + 0.005 * std::sin(2 * kPi * 5.5 * t) : 1.0;
                // The phase is summed sample by sample because the frequency varies; computing it
                // as frequency times t would make the phase jump as the vibrato moves.
                phase += f * vibrato / kRate;
                const float env = Gate(t, 0.008, length, 0.1) * (0.75f + 0.25f * Strike(t, 0.001, 0.08));
                return tone.Process(Pulse(phase, 0.3) * 0.5f + Triangle(phase) * 0.5f) * env;
            });
        }
        case Lead::Piano:
            return Render(length + 0.6, [&](double t) {
                const float env = Strike(t, 0.004, 0.55) * Gate(t, 0.0, length, 0.5);
                // The second and third harmonics fade with time constants of 0.2 s and 0.1 s, so
                // the note starts bright and mellows as it rings. The pitch is constant here, so
                // the phase can come straight from t.
                return static_cast<float>(std::sin(2 * kPi * f * t) + 0.35 * std::sin(2 * kPi * 2 * f * t) *
                                                                         std::exp(-t / 0.2) +
                                          0.1 * std::sin(2 * kPi * 3 * f * t) * std::exp(-t / 0.1)) *
                       env;
            });
        case Lead::Pluck: {
            Biquad tone = Biquad::LowPass(2600, 1.2);
            return Render(length + 0.2, [&](double t) {
                phase += f / kRate;
                const float env = Strike(t, 0.002, 0.22) * Gate(t, 0.0, length, 0.15);
                // The pulse runs at twice the phase and so sounds an octave above the saw.
                return tone.Process(Saw(phase) * 0.7f + Pulse(phase * 2.0, 0.5) * 0.15f) * env;
            });
        }
    }
    return {};
}

Signal BassNote(double midi, double length, double decay) {
    const double f = Frequency(midi);
    double phase = 0;
    Biquad tone = Biquad::LowPass(700, 0.9);
    return Render(length + 0.05, [&](double t) {
        phase += f / kRate;
        const float env = Strike(t, 0.004, decay) * Gate(t, 0.0, length, 0.04);
        return tone.Process(Triangle(phase) * 0.8f + Saw(phase) * 0.35f) * env;
    });
}

Signal ChordNote(double midi, double length, double decay) {
    const double f = Frequency(midi);
    double p1 = 0, p2 = 0;
    Biquad tone = Biquad::LowPass(1500, 0.7);
    return Render(length + 0.1, [&](double t) {
        // Two saws 0.3 percent above and below the pitch drift against each other and thicken the
        // sound; at 220 Hz they beat about 1.3 times a second. Each needs its own phase for this.
        p1 += f * 1.003 / kRate;
        p2 += f * 0.997 / kRate;
        const float env = Strike(t, 0.01, decay) * Gate(t, 0.0, length, 0.08);
        return tone.Process((Saw(p1) + Saw(p2)) * 0.5f) * env;
    });
}

Signal Kick() {
    double phase = 0;
    return Render(0.3, [&](double t) {
        // The pitch drops from 158 Hz towards 48 Hz with a time constant of 30 ms, which gives the
        // drum its thump. A changing frequency needs a summed phase here too.
        phase += (48 + 110 * std::exp(-t / 0.03)) / kRate;
        return static_cast<float>(std::sin(2 * kPi * phase)) * Strike(t, 0.001, 0.11);
    });
}

Signal Snare(std::uint32_t seed, bool clap) {
    Noise noise(seed);
    Biquad band = Biquad::BandPass(clap ? 1300 : 2000, clap ? 1.5 : 0.8);
    return Render(0.25, [&](double t) {
        float env = Strike(t, 0.001, clap ? 0.06 : 0.09);
        // A clap is several bursts close together: two weaker ones follow the first after 11 and
        // 22 ms. Until each begins, Strike is called with a negative time.
        if (clap) env += 0.7f * Strike(t - 0.011, 0.001, 0.01) + 0.5f * Strike(t - 0.022, 0.001, 0.01);
        // Only the snare has a drum tone, at 190 Hz; the clap is noise alone.
        const float body = clap ? 0.0f : static_cast<float>(std::sin(2 * kPi * 190 * t)) * Strike(t, 0.001, 0.04);
        return band.Process(noise.Next()) * env * 1.6f + body * 0.6f;
    });
}

Signal Hat(std::uint32_t seed, double decay, double cutoff) {
    Noise noise(seed);
    Biquad high = Biquad::HighPass(cutoff, 0.7);
    // The length follows the decay: the closed hat at 0.025 lasts 0.15 s and the open one at 0.08
    // lasts 0.48 s.
    return Render(decay * 6, [&](double t) { return high.Process(noise.Next()) * Strike(t, 0.0005, decay); });
}

// --- The tune --------------------------------------------------------------------

StereoTune RenderTune(const Tune& tune) {
    const double beat = 60.0 / tune.bpm;
    const double eighth = beat / 2;
    const int bars = static_cast<int>(tune.chords.size());
    const double seconds = bars * tune.beatsPerBar * beat;
    Ring ring(static_cast<std::size_t>(Samples(seconds)));
    const auto at = [&](double t) { return static_cast<std::size_t>(Samples(t)); };
    // Drives the melody alone; the drums get generators of their own from the seeds that follow.
    // Each melody note except the tune's last takes one number, so an added or removed draw
    // changes the rest of the melody.
    Noise chance(tune.seed);

    // The drum sounds are rendered once and mixed in many times, while pitched notes are rendered
    // afresh for each pitch and length.
    const Signal kick = Kick();
    const Signal snare = Snare(tune.seed + 1, tune.groove == Groove::Dance);
    const Signal hat = Hat(tune.seed + 2, 0.025, 8000);
    const Signal openHat = Hat(tune.seed + 3, 0.08, 7000);
    const Signal shaker = Hat(tune.seed + 4, 0.04, 5000);

    int melody = 7;  // scale degree of the melody's last note, an octave over the tonic... of the key
    for (int bar = 0; bar < bars; ++bar) {
        // Computed from the bar number rather than by adding up bar lengths, so rounding to
        // samples does not build up over the tune.
        const double start = bar * tune.beatsPerBar * beat;
        const int chord = tune.chords[static_cast<std::size_t>(bar)];
        // Every other scale step from the chord's degree makes a triad, and the scale decides
        // whether it is major or minor. In C major, degree 5 gives steps 5, 7 and 9, which are A,
        // C and E.
        const int chordTones[3] = {chord, chord + 2, chord + 4};
        const int bassRoot = ScaleNote(tune, chord) - 24;

        // Bass.
        switch (tune.groove) {
            case Groove::Pop:
                // Alternates the root with the note 7 semitones above it, a fifth.
                for (int b = 0; b < 4; ++b)
                    ring.Add(BassNote(bassRoot + (b % 2 ? 7 : 0), beat * 0.9, 0.3), at(start + b * beat), 0.55f, 0.0f);
                break;
            case Groove::Waltz:
                ring.Add(BassNote(bassRoot, beat * 2.5, 0.8), at(start), 0.6f, 0.0f);
                break;
            case Groove::Dance: {
                // Semitones above the bass root for each eighth of the bar, where -1 is a rest.
                static constexpr int kSteps[8] = {0, -1, 12, 0, -1, 7, 12, 10};
                for (int e = 0; e < 8; ++e)
                    if (kSteps[e] >= 0)
                        ring.Add(BassNote(bassRoot + kSteps[e], eighth * 0.8, 0.15), at(start + e * eighth), 0.55f,
                                 0.0f);
                break;
            }
        }

        // Chords.
        for (int b = 0; b < tune.beatsPerBar; ++b) {
            for (int tone = 0; tone < 3; ++tone) {
                const double midi = ScaleNote(tune, chordTones[tone]) - 12;
                // Spreads the three chord tones from left to right at -0.4, 0 and 0.4.
                const float pan = -0.4f + 0.4f * tone;
                if (tune.groove == Groove::Pop)  // off-beat stabs
                    ring.Add(ChordNote(midi, eighth * 0.6, 0.12), at(start + b * beat + eighth), 0.12f, pan);
                else if (tune.groove == Groove::Waltz && b > 0)  // the two light beats of the waltz
                    ring.Add(ChordNote(midi, beat * 0.8, 0.3), at(start + b * beat), 0.1f, pan);
                else if (tune.groove == Groove::Dance && b % 2 == 1)  // a held chord every other beat
                    ring.Add(ChordNote(midi, beat * 0.9, 0.25), at(start + b * beat + eighth), 0.1f, pan);
            }
        }

        // Drums.
        for (int b = 0; b < tune.beatsPerBar; ++b) {
            const double t = start + b * beat;
            switch (tune.groove) {
                case Groove::Pop:
                    if (b % 2 == 0) ring.Add(kick, at(t), 0.9f, 0.0f);
                    // An extra, softer kick half a beat after the third beat, on top of the one on
                    // the beat itself.
                    if (b == 2) ring.Add(kick, at(t + eighth), 0.5f, 0.0f);
                    if (b % 2 == 1) ring.Add(snare, at(t), 0.45f, 0.1f);
                    ring.Add(hat, at(t), 0.25f, 0.3f);
                    ring.Add(hat, at(t + eighth), 0.15f, 0.3f);
                    break;
                case Groove::Waltz:
                    if (b == 0) ring.Add(kick, at(t), 0.6f, 0.0f);
                    ring.Add(shaker, at(t), b == 0 ? 0.2f : 0.14f, 0.35f);
                    ring.Add(shaker, at(t + eighth), 0.08f, 0.35f);
                    break;
                case Groove::Dance:
                    ring.Add(kick, at(t), 0.9f, 0.0f);
                    if (b % 2 == 1) ring.Add(snare, at(t), 0.45f, -0.1f);
                    // Four sixteenths to the beat, with the open hat on the third, halfway between
                    // two kicks.
                    for (int s = 0; s < 4; ++s)
                        ring.Add(s == 2 ? openHat : hat, at(t + s * beat / 4), s == 2 ? 0.14f : 0.12f, 0.35f);
                    break;
            }
        }

        // Melody: a chord tone on every note that starts on a beat, scale
        // steps between them; the tune's last bar comes home to the tonic.
        const std::vector<int>& rhythm = tune.rhythm[static_cast<std::size_t>(bar % 4)];
        // Counted in eighths from the start of the bar, so an even position falls on a beat.
        int position = 0;
        for (std::size_t n = 0; n < rhythm.size(); ++n) {
            const bool last = n + 1 == rhythm.size();
            if (bar == bars - 1 && last) {
                // The note is forced whatever the chord, and it is also the degree the melody
                // starts from, so the loop joins up.
                melody = 7;
            } else if (position % 2 == 0) {
                // The chord tone nearest a step up or down from here.
                const int aim = melody + (chance.Next() > (melody > 9 ? 0.3f : -0.3f) ? -2 : 2);
                int best = melody;
                int bestDistance = 100;
                // Tries each chord tone in four octaves and keeps the one closest to aim within
                // degrees 3 to 13. That range is wider than an octave, so a candidate is always
                // found. With tones 0, 2, 4 and aim 5, degree 4 is one step away and 7 is two, so
                // 4 wins; on a tie the first one found stays.
                for (int octave = -7; octave <= 14; octave += 7)
                    for (int c : chordTones) {
                        const int candidate = c + octave;
                        const int distance = std::abs(candidate - aim);
                        if (candidate >= 3 && candidate <= 13 && distance < bestDistance) {
                            best = candidate;
                            bestDistance = distance;
                        }
                    }
                melody = best;
            } else {
                // At either end of the range the clamp can hold the melody where it is, which
                // repeats the note.
                melody = std::clamp(melody + (chance.Next() > 0.0f ? 1 : -1), 3, 13);
            }
            const double length = rhythm[n] * eighth;
            // Sounding for 92 percent of the written length separates repeated notes. The position
            // still advances by the full length, so the timing is unaffected.
            ring.Add(LeadNote(tune.lead, ScaleNote(tune, melody), length * 0.92), at(start + position * eighth),
                     tune.lead == Lead::Piano ? 0.32f : 0.28f, 0.1f);
            position += rhythm[n];
        }
    }

    StereoTune out = ring.Take();
    // The peak is known only once all notes, including tails wrapped round to the start, are
    // mixed. One factor for both channels keeps the stereo balance and brings the loudest sample
    // to 0.85; a silent tune is left alone to avoid dividing by zero.
    float loudest = 0.0f;
    for (const Signal* s : {&out.left, &out.right})
        for (float v : *s) loudest = std::max(loudest, std::fabs(v));
    if (loudest > 0.0f)
        for (Signal* s : {&out.left, &out.right})
            for (float& v : *s) v *= 0.85f / loudest;
    return out;
}

// --- The file ---------------------------------------------------------------------

std::uint64_t Fnv(std::uint64_t hash, const void* data, std::size_t size) {
    // One FNV-1a round for each byte. Passing the last result back in chains several values into
    // one hash, so their order matters.
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    return hash;
}

std::string Hex(std::uint64_t v) {
    // Sixteen digits and the terminating zero. The padding to full width matters, because
    // ReadFingerprint reads exactly 16 characters.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// An ID3v2.3 tag with one user text frame: key, then the value.
Bytes Id3Tag(const std::string& key, const std::string& value) {
    Bytes frame;
    frame.push_back(0);  // ISO-8859-1
    frame.insert(frame.end(), key.begin(), key.end());
    frame.push_back(0);
    frame.insert(frame.end(), value.begin(), value.end());
    Bytes tag = {'I', 'D', '3', 3, 0, 0};
    // The tag size leaves out the tag's own 10-byte header but includes the frame's. With the
    // 10-letter key and 16 digits the frame body is 28 bytes, the size 38 and the whole tag 48.
    const std::uint32_t size = static_cast<std::uint32_t>(10 + frame.size());
    // ID3v2 stores the tag size with seven bits to a byte, so the top bits stay clear and cannot
    // look like an MP3 sync pattern.
    for (int shift : {21, 14, 7, 0}) tag.push_back(static_cast<std::uint8_t>((size >> shift) & 0x7F));
    tag.insert(tag.end(), {'T', 'X', 'X', 'X'});
    // In version 2.3 the frame size, unlike the tag size, is a plain 32-bit big-endian number.
    for (int shift : {24, 16, 8, 0}) tag.push_back(static_cast<std::uint8_t>((frame.size() >> shift) & 0xFF));
    tag.insert(tag.end(), {0, 0});
    tag.insert(tag.end(), frame.begin(), frame.end());
    return tag;
}

// Where the MP3 frames start: after an ID3v2 tag, if there is one.
std::size_t FramesStart(const Bytes& mp3) {
    if (mp3.size() < 10 || mp3[0] != 'I' || mp3[1] != 'D' || mp3[2] != '3') return 0;
    std::size_t size = 0;
    // Reads back the seven-bit groups that Id3Tag writes; a size of 38 puts the frames at offset
    // 48.
    for (int i = 6; i < 10; ++i) size = (size << 7) | (mp3[static_cast<std::size_t>(i)] & 0x7F);
    return 10 + size;
}

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file gives empty bytes, which ReadFingerprint turns into 0, so the track is
    // rendered.
    if (!in) return {};
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::span<const char* const> MusicFiles() { return kFiles; }

// An index outside 0 to 2 is moved to the nearest tune.
StereoTune SynthesizeTune(int index) { return RenderTune(kTunes[std::clamp(index, 0, 2)]); }

std::uint64_t TuneFingerprint(int index) {
    const Tune& tune = kTunes[std::clamp(index, 0, 2)];
    std::uint64_t hash = 0xCBF29CE484222325ull;
    // Values are hashed one by one because the bytes of a whole Tune would include padding and the
    // vectors' pointers, which can differ between runs.
    const auto add = [&hash](const auto& value) { hash = Fnv(hash, &value, sizeof value); };
    hash = Fnv(hash, kEncoderSettings, std::strlen(kEncoderSettings));
    add(kSynthVersion);
    add(index);
    add(tune.bpm);
    add(tune.beatsPerBar);
    add(tune.root);
    add(tune.minor);
    for (int c : tune.chords) add(c);
    add(tune.lead);
    add(tune.groove);
    add(tune.seed);
    for (const std::vector<int>& bar : tune.rhythm) {
        // The bar's note count goes in first, so that moving a note across a bar line, as from {1,
        // 2}, {3} to {1}, {2, 3}, changes the hash.
        add(bar.size());
        for (int n : bar) add(n);
    }
    // Zero is kept free because ReadFingerprint returns it for a file with no fingerprint.
    return hash ? hash : 1;
}

std::uint64_t ReadFingerprint(const Bytes& mp3) {
    const std::size_t end = FramesStart(mp3);
    // The zero byte that ends the key in the tag is part of the search, so a longer key that
    // merely begins with this one does not match.
    const std::string key = std::string(kFingerprintKey) + '\0';
    // Starts after the 10-byte tag header and stops where the key and 16 digits no longer fit
    // before the audio. Without a tag the end is 0 and the loop does not run.
    for (std::size_t i = 10; i + key.size() + 16 <= end; ++i) {
        if (std::memcmp(&mp3[i], key.data(), key.size()) != 0) continue;
        const std::string hex(reinterpret_cast<const char*>(&mp3[i + key.size()]), 16);
        return std::strtoull(hex.c_str(), nullptr, 16);
    }
    return 0;
}

Bytes EncodeTune(const StereoTune& tune, std::uint64_t fingerprint) {
    // Empty bytes are the sign of failure throughout this function. LAME reads the same number of
    // samples from both channels, so their lengths must agree.
    if (tune.left.empty() || tune.left.size() != tune.right.size()) return {};
    lame_global_flags* lame = lame_init();
    if (!lame) return {};
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_brate(lame, kBitrate);
    lame_set_quality(lame, kQuality);
    lame_set_bWriteVbrTag(lame, 1);  // the first frame records the delay and padding
    Bytes frames;
    // The settings above must come before this call, which fixes them for the encoding.
    bool ok = lame_init_params(lame) >= 0;
    if (ok) {
        const int samples = static_cast<int>(tune.left.size());
        // LAME's worst case for the output: 1.25 bytes a sample plus 7200. The flush writes into
        // what is left of the same buffer.
        frames.resize(static_cast<std::size_t>(samples) * 5 / 4 + 7200);
        const int n = lame_encode_buffer_ieee_float(lame, tune.left.data(), tune.right.data(), samples,
                                                    frames.data(), static_cast<int>(frames.size()));
        ok = n >= 0;
        if (ok) {
            // Writes out the samples LAME still holds back; without it the end of the tune would
            // be lost.
            const int flushed = lame_encode_flush(lame, frames.data() + n, static_cast<int>(frames.size()) - n);
            ok = flushed >= 0;
            frames.resize(static_cast<std::size_t>(n + std::max(flushed, 0)));
        }
    }
    if (ok) {
        // LAME kept the first frame free for this record.
        std::uint8_t tag[2880];
        // Ask for this only after the flush, when the totals are final, and before lame_close
        // frees the encoder. Without the record DecodedLength has nothing to read, so a size of 0
        // counts as failure.
        const std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
        ok = tagSize > 0 && tagSize <= frames.size();
        if (ok) std::copy(tag, tag + tagSize, frames.begin());
    }
    // Reached on failure as well, so the encoder is released on each path after lame_init
    // succeeds.
    lame_close(lame);
    if (!ok) return {};
    Bytes out = Id3Tag(kFingerprintKey, Hex(fingerprint));
    out.insert(out.end(), frames.begin(), frames.end());
    return out;
}

long DecodedLength(const Bytes& mp3) {
    const std::size_t start = FramesStart(mp3);
    // MPEG-1 layer III stereo: the record follows 32 bytes of side information.
    const std::size_t info = start + 4 + 32;
    // The last bytes needed are the three at offsets 141 to 143 of the record.
    if (mp3.size() < info + 144) return -1;
    // LAME writes "Info" for a constant bit rate and "Xing" for a variable one; the layout is the
    // same.
    if (std::memcmp(&mp3[info], "Info", 4) != 0 && std::memcmp(&mp3[info], "Xing", 4) != 0) return -1;
    const auto be32 = [&](std::size_t at) {
        return (static_cast<std::uint32_t>(mp3[at]) << 24) | (static_cast<std::uint32_t>(mp3[at + 1]) << 16) |
               (static_cast<std::uint32_t>(mp3[at + 2]) << 8) | mp3[at + 3];
    };
    if ((be32(info + 4) & 1u) == 0) return -1;  // no frame count
    const long frames = static_cast<long>(be32(info + 8));
    // Skips the name, flags, frame count, byte count, 100-byte seek table and quality, 120 bytes
    // in all, then 21 bytes of LAME's own fields.
    const std::size_t delays = info + 141;
    // Delay and padding are 12 bits each, packed into three bytes. The bytes 24 05 2C in hex give
    // a delay of 0x240 = 576 and a padding of 0x52C = 1324.
    const long delay = (static_cast<long>(mp3[delays]) << 4) | (mp3[delays + 1] >> 4);
    const long padding = (static_cast<long>(mp3[delays + 1] & 0x0F) << 8) | mp3[delays + 2];
    // Each frame decodes to 1152 samples, from which the silence added at both ends is taken off.
    // With 1000 frames and the values above, 1152000 - 1900 = 1150100 samples remain.
    return frames * 1152 - delay - padding;
}

bool WriteMusicFiles(const std::string& root) {
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        std::string path = kFiles[i];
        std::replace(path.begin(), path.end(), '\\', '/');
        const std::uint64_t fingerprint = TuneFingerprint(i);
        // Only the tag is compared, not the sound, so deleting a file is the way to force one
        // track to be rendered again.
        if (ReadFingerprint(ReadFile(std::filesystem::path(root) / path)) == fingerprint) continue;
        const StereoTune tune = SynthesizeTune(i);
        const Bytes mp3 = EncodeTune(tune, fingerprint);
        if (mp3.empty()) {
            std::fprintf(stderr, "cannot encode %s\n", kFiles[i]);
            ok = false;
            continue;
        }
        // The loop has no seam only if the decoded track has exactly the ring's length; a few
        // samples more or less would be heard at the join. A track that fails this is not written,
        // and the others still get their turn.
        if (DecodedLength(mp3) != static_cast<long>(tune.left.size())) {
            std::fprintf(stderr, "%s would not decode to its %zu samples\n", kFiles[i], tune.left.size());
            ok = false;
            continue;
        }
        // The write stands before ok so that an earlier failure does not short-circuit it away.
        ok = WriteContentFile(root, path, mp3) && ok;
    }
    return ok;
}

}  // namespace contentgen
