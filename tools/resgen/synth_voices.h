// Instrument and voice models built on the DSP kit: struck modes (bells),
// an additive piano, FM tones, tone bursts (beeps), a formant voice (animal
// calls) and a monophonic reed (saxophone). Each call renders one event into
// its own buffer, which a composition mixes at its start time.
#pragma once

#include "synth.h"

#include <functional>
#include <vector>

namespace resgen::synth {

// One vibrating mode of a struck body, relative to the body's base frequency.
struct Mode {
    double ratio;        // frequency / base frequency
    double amp;          // initial amplitude
    double decay;        // amplitude time constant, seconds
    double beatHz = 0;   // split into a doublet this far apart (the slow warble of a bell)
};

// One strike: every mode starts at zero phase (no click) and rings until it
// has died below -80 dB, so the buffer's end is silent whatever its length.
// brightness scales the upper modes (a harder strike is brighter).
Buffer strikeModes(double baseHz, const std::vector<Mode>& modes, double velocity, double brightness,
                   int rate);

// A piano note: partials with string inharmonicity, two-stage decay, a pair of
// slightly detuned strings per partial, a damper release after `held` seconds.
Buffer pianoNote(double midiNote, double held, double velocity, int rate, uint64_t seed);

// Two-operator FM: sin(carrier + index(t) * sin(ratio * carrier)); the index
// and the amplitude decay exponentially. A short attack avoids clicks.
struct FmParams {
    double ratio = 1.0;
    double index = 2.0;
    double indexDecay = 0.3;   // seconds
    double ampDecay = 0.8;     // seconds
    double attack = 0.004;     // seconds
};
Buffer fmTone(double hz, double seconds, const FmParams& params, int rate);

// A steady tone of the given harmonic amplitudes (index 0 = fundamental),
// gated for `seconds` with raised-cosine ramps. Harmonics above 18 kHz are dropped.
Buffer toneBurst(double hz, double seconds, const std::vector<double>& harmonics, double ramp, int rate);

// A vowel-like voice: a band-limited pulse source (with breath noise) through
// three formants that can move over time.
struct VoiceParams {
    std::function<double(double)> pitch;       // Hz at time t
    std::function<double(double)> amp;         // 0..1 at time t
    std::function<double(double)> breath;      // noise share 0..1 at time t
    std::function<void(double t, double formants[3])> formants;  // F1..F3 in Hz at time t
    double roughness = 0;                      // random pitch/amplitude jitter (growl), 0..1
    double duty = 0.3;                         // source pulse width: smaller = brighter
};
Buffer formantVoice(const VoiceParams& params, double seconds, int rate, uint64_t seed);

// A monophonic reed line (saxophone): notes glide into each other with a
// scoop from below, vibrato grows on held notes, brightness follows breath.
struct ReedNote {
    double start;      // seconds
    double length;     // seconds
    double midi;       // pitch
    double velocity;   // 0..1
    double scoop = 1;  // semitones below the pitch at the onset
};
Buffer reedPhrase(const std::vector<ReedNote>& notes, double seconds, int rate, uint64_t seed);

// A plucked string (Karplus-Strong): a noise burst circulating in a delay line
// one period long, softened a little on every pass. damping 0..1: higher = duller.
Buffer pluckedString(double hz, double seconds, double damping, int rate, uint64_t seed);

// A tone whose pitch and level follow curves, with the given harmonic amplitudes
// (index 0 = fundamental) locked to one phase: calls, whistles, glides.
Buffer glideTone(const std::function<double(double)>& pitch, const std::function<double(double)>& amp,
                 const std::vector<double>& harmonics, double seconds, int rate);

}  // namespace resgen::synth
