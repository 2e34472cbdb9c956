// Building blocks for the synthesized sounds and music.
#include "tools/contentgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace contentgen::synth {

// Turns durations, phases and seeds into mono float samples at kRate and packs the result as WAV
// data. Oscillators and envelopes are pure functions of phase or time, while Noise and Biquad
// carry state from one sample to the next, so their calls must run in sample order. Finished
// pieces are summed with Mix, which does not limit levels; Normalise then sets the peak before
// WavFile converts to 16 bits.
int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

float Noise::Next() {
    // xorshift32: cheap, repeatable, and white enough for sound.
    m_nState ^= m_nState << 13;
    m_nState ^= m_nState >> 17;
    m_nState ^= m_nState << 5;
    return static_cast<float>(m_nState) / 2147483648.0f - 1.0f;
}

namespace {
struct Coefficients {
    double w, cosw, alpha;
};
Coefficients Prepare(double frequency, double q) {
    // The clamp keeps the frequency between 10 and 19845 Hz, below half the sample rate, so sin(w)
    // stays positive. q must not be 0, as alpha divides by it.
    const double w = 2.0 * kPi * std::clamp(frequency, 10.0, kRate * 0.45) / kRate;
    return {w, std::cos(w), std::sin(w) / (2.0 * q)};
}
}  // namespace

Biquad Biquad::LowPass(double frequency, double q) {
    const Coefficients c = Prepare(frequency, q);
    const double a0 = 1 + c.alpha;
    Biquad f;
    f.m_b0 = (1 - c.cosw) / 2 / a0;
    f.m_b1 = (1 - c.cosw) / a0;
    f.m_b2 = f.m_b0;
    f.m_a1 = -2 * c.cosw / a0;
    f.m_a2 = (1 - c.alpha) / a0;
    return f;
}

Biquad Biquad::HighPass(double frequency, double q) {
    const Coefficients c = Prepare(frequency, q);
    const double a0 = 1 + c.alpha;
    Biquad f;
    f.m_b0 = (1 + c.cosw) / 2 / a0;
    f.m_b1 = -(1 + c.cosw) / a0;
    f.m_b2 = f.m_b0;
    f.m_a1 = -2 * c.cosw / a0;
    f.m_a2 = (1 - c.alpha) / a0;
    return f;
}

Biquad Biquad::BandPass(double frequency, double q) {
    Biquad f;
    f.SetBandPass(frequency, q);
    return f;
}

// Replaces the coefficients but keeps m_z1 and m_z2, so a sweep carries on from the running signal
// instead of restarting from silence.
void Biquad::SetBandPass(double frequency, double q) {
    const Coefficients c = Prepare(frequency, q);
    const double a0 = 1 + c.alpha;
    m_b0 = c.alpha / a0;
    m_b1 = 0;
    m_b2 = -c.alpha / a0;
    m_a1 = -2 * c.cosw / a0;
    m_a2 = (1 - c.alpha) / a0;
}

float Biquad::Process(float x) {
    // Transposed direct form II.
    const double y = m_b0 * x + m_z1;
    // m_z1 must be updated first, since it needs the previous sample's m_z2.
    m_z1 = m_b1 * x - m_a1 * y + m_z2;
    m_z2 = m_b2 * x - m_a2 * y;
    return static_cast<float>(y);
}

float Strike(double t, double attack, double decay) {
    if (t < 0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

float Gate(double t, double attack, double length, double release) {
    if (t < 0 || t > length + release) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    if (t < length) return 1.0f;
    return static_cast<float>(1.0 - (t - length) / release);
}

float Saw(double phase) { return static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0); }

float Pulse(double phase, double duty) { return phase - std::floor(phase) < duty ? 1.0f : -1.0f; }

float Triangle(double phase) {
    const double p = phase - std::floor(phase);
    return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

void Mix(Signal& dest, const Signal& src, int at, float gain) {
    // A negative start drops the whole source rather than trimming it.
    if (at < 0) return;
    const std::size_t end = static_cast<std::size_t>(at) + src.size();
    if (dest.size() < end) dest.resize(end, 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dest[static_cast<std::size_t>(at) + i] += src[i] * gain;
}

void Normalise(Signal& signal, float peak, double fadeSeconds) {
    // Capped at half the signal so the two ramps never overlap; 0.003 seconds gives 132 samples.
    const std::size_t fade = std::min(signal.size() / 2, static_cast<std::size_t>(Samples(fadeSeconds)));
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        signal[i] *= g;
        signal[signal.size() - 1 - i] *= g;
    }
    // Measured after the fades, so a peak they lowered cannot leave the result below the requested
    // level.
    float loudest = 0.0f;
    for (float s : signal) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f) return;
    const float gain = peak / loudest;
    for (float& s : signal) s *= gain;
}

Bytes WavFile(const Signal& signal) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(signal.size() * 2);
    Bytes out;
    const auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // 36 is 4 bytes for WAVE, 24 for the fmt chunk and 8 for the data chunk's header.
    PutU32(out, 36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, kRate);
    PutU32(out, kRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    tag("data");
    PutU32(out, dataBytes);
    for (float s : signal) {
        // Clamping first keeps overshoots from wrapping round in 16 bits; 1.5 becomes 32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

}  // namespace contentgen::synth
