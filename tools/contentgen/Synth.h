// Small building blocks for the synthesized sounds and music: oscillators,
// deterministic noise, resonant filters, envelopes and the 16-bit WAV file.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/contentgen/ContentWriter.h"

namespace contentgen::synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<float>;

/// Samples for a duration in seconds.
int Samples(double seconds);

/// A repeatable noise source (the same sequence for the same seed).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_nState(seed ? seed : 1u) {}
    /// A value from -1 to 1.
    float Next();
    /// A value from 0 to 1.
    float Unit() { return (Next() + 1.0f) * 0.5f; }

private:
    std::uint32_t m_nState;
};

/// A second-order filter section (the usual audio cookbook forms).
class Biquad {
public:
    static Biquad LowPass(double frequency, double q);
    static Biquad HighPass(double frequency, double q);
    /// A band pass of constant peak gain 1 at the centre frequency.
    static Biquad BandPass(double frequency, double q);
    /// Changes the centre of a band pass in place (for sweeping formants).
    void SetBandPass(double frequency, double q);
    float Process(float x);

private:
    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_z1 = 0, m_z2 = 0;
};

/// An attack, then an exponential decay to silence with the given time
/// constant; 0 before the start.
float Strike(double t, double attack, double decay);
/// An attack, a hold at full level and a release, 0 outside [0, length + release].
float Gate(double t, double attack, double length, double release);
/// A band-limited-enough sawtooth, square and triangle of a phase in cycles.
float Saw(double phase);
float Pulse(double phase, double duty);
float Triangle(double phase);

/// Adds src into dest from sample `at` on, scaled by gain (dest grows).
void Mix(Signal& dest, const Signal& src, int at, float gain = 1.0f);
/// Scales a sound so that its loudest sample is at peak, and fades its first
/// and last milliseconds so it starts and ends without a click.
void Normalise(Signal& signal, float peak, double fadeSeconds = 0.003);
/// The 16-bit PCM mono RIFF WAVE file of a signal in -1 to 1.
Bytes WavFile(const Signal& signal);

}  // namespace contentgen::synth
