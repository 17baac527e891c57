// Small DSP kit for the generated sounds: noise, oscillators, envelopes,
// filters, a room reverb, loop seaming and loudness finishing.
//
// Everything here is deterministic (noise comes from seeded generators) and
// holds no global state, so sound jobs can run on any thread at once.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace resgen::synth {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

inline size_t samplesFor(double seconds, int rate) { return size_t(std::lround(seconds * rate)); }

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

// xorshift64*: fast, good enough for audio noise, identical on every run.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double bipolar() { return uniform() * 2.0 - 1.0; }                                // [-1, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t state;
};

// Brown-ish noise: integrated white noise with a leak, so it stays bounded.
class BrownNoise {
public:
    explicit BrownNoise(uint64_t seed) : rng(seed) {}
    double next() {
        value = value * 0.996 + rng.bipolar() * 0.06;
        return value;
    }

private:
    Rng rng;
    double value = 0;
};

// Piecewise-linear envelope through (time, level) points; holds the last level.
class Envelope {
public:
    Envelope(std::initializer_list<std::pair<double, double>> points) : points(points) {}
    double at(double t) const;

private:
    std::vector<std::pair<double, double>> points;
};

// Attack ramp (raised cosine) followed by an exponential decay with time constant tau.
inline double strike(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    return std::exp(-(t - attack) / tau);
}

// Raised-cosine gate: 0 outside [start, end), 1 inside, with ramps of `ramp` seconds.
double gate(double t, double start, double end, double ramp);

// PolyBLEP correction for a discontinuity at phase 0 (t in [0, 1), dt = increment).
double polyBlep(double t, double dt);

// Band-limited sawtooth (-1..1), frequency may change every sample.
class Saw {
public:
    double next(double hz, int rate);
    double phase = 0;
};

// Band-limited pulse wave with the given duty cycle (0.5 = square).
class Pulse {
public:
    double next(double hz, int rate, double duty = 0.5);
    double phase = 0;
};

// Sine oscillator with a free-running phase (for glides and vibrato).
class Sine {
public:
    double next(double hz, int rate) {
        double v = std::sin(kTwoPi * phase);
        phase += hz / rate;
        phase -= std::floor(phase);
        return v;
    }
    double phase = 0;
};

// RBJ biquad (direct form I, double precision state).
class Biquad {
public:
    static Biquad lowpass(double hz, double q, int rate);
    static Biquad highpass(double hz, double q, int rate);
    static Biquad bandpass(double hz, double q, int rate);  // 0 dB peak gain
    static Biquad peaking(double hz, double q, double gainDb, int rate);
    double process(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    // Keeps the state, swaps the coefficients (for slow sweeps).
    void retune(const Biquad& other) {
        b0 = other.b0; b1 = other.b1; b2 = other.b2; a1 = other.a1; a2 = other.a2;
    }

private:
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Topology-preserving state-variable filter: stays stable while its cutoff
// moves every sample, which the sweeps (whoosh, surf, doppler) need.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Out process(double x, double hz, double q, int rate);

private:
    double ic1 = 0, ic2 = 0;
};

// A decaying sinusoid driven by impulses: one mode of a struck body.
class Resonator {
public:
    Resonator(double hz, double decaySeconds, int rate);
    double process(double x) {
        double y = x + c1 * y1 - c2 * y2;
        y2 = y1;
        y1 = y;
        return y * gain;
    }

private:
    double c1, c2, gain;
    double y1 = 0, y2 = 0;
};

// A sum of band-pass filters at vowel-like formant frequencies.
class FormantBank {
public:
    struct Formant {
        double hz, q, gain;
    };
    FormantBank(std::initializer_list<Formant> formants, int rate);
    double process(double x);
    void retune(std::initializer_list<Formant> formants, int rate);

private:
    std::vector<Biquad> filters;
    std::vector<double> gains;
};

// Small mono room (Schroeder/Freeverb style: parallel combs, series allpasses).
class Reverb {
public:
    Reverb(int rate, double roomSeconds, double damping);
    double process(double x);

private:
    struct Comb {
        std::vector<float> line;
        size_t pos = 0;
        double store = 0;
    };
    struct Allpass {
        std::vector<float> line;
        size_t pos = 0;
    };
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
    double feedback, damping;
};

// Adds src into dst starting at offset, growing dst when needed.
void mixInto(Buffer& dst, const Buffer& src, size_t offset, double gain = 1.0);

// Wraps every sample past loopLength back onto the start (modulo), so that
// tails of events near the end ring on into the beginning, then truncates.
// Exact for any sum of events: the result plays as one period of a seamless loop.
void foldLoop(Buffer& buffer, size_t loopLength);

// For continuous textures (noise beds): the first fadeLength samples become a
// crossfade from the samples just past loopLength into the original head, so
// the end flows into the start. buffer needs loopLength + fadeLength samples.
void crossfadeLoop(Buffer& buffer, size_t loopLength, size_t fadeLength);

// Runs a reverb over a loop as if it had been playing forever: one warm-up
// pass over the loop, then the kept pass. mix is the wet level.
void reverbLoop(Buffer& buffer, int rate, double roomSeconds, double damping, double mix);

// Reverb for a one-shot: the dry sound is extended by tailSeconds of ring-out.
void reverbOneShot(Buffer& buffer, int rate, double roomSeconds, double damping, double mix,
                   double tailSeconds);

// Loudness target for every sound: RMS about -16 dBFS, peaks at most 0.89.
constexpr double kTargetRms = 0.158;
constexpr double kPeakCeiling = 0.89;

// Finishing for a sound played once: removes DC with a gentle high-pass,
// fades the very end to silence, then levels loudness and limits peaks.
void finishOneShot(Buffer& buffer, int rate);

// Finishing for a loop: removes sub-audio content and the mean (both done so
// that the loop stays seamless), then levels loudness with a limiter that
// wraps around the seam.
void finishLoop(Buffer& buffer, int rate);

double rms(const Buffer& buffer);
double peak(const Buffer& buffer);

}  // namespace resgen::synth
