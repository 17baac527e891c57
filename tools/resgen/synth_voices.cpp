/*
 * Renders whole notes and tones into new buffers, one function for each kind of sound. The length
 * follows from the duration or the decay times, the sources are then summed or filtered sample by
 * sample, and ramps or smoothed levels soften the starts. Noise and random detuning come from a
 * generator seeded by the caller, so the order of the draws is part of the sound and reordering
 * them changes it. Levels are left as they fall, with no normalising or limiting here.
 */
#include "synth_voices.h"

#include <algorithm>

namespace resgen::synth {

namespace {

// Decaying sinusoid by a rotating phasor: one complex multiply per sample
// instead of a sin() call, exact enough over the few seconds a mode rings.
struct Phasor {
    Phasor(double hz, int rate) : c(std::cos(kTwoPi * hz / rate)), s(std::sin(kTwoPi * hz / rate)) {}
    double next() {
        double out = y;
        double nx = x * c - y * s;
        // nx is held back because y must be turned with the old x; using the new one would distort
        // the rotation. c and s come from the same angle, so the phasor keeps a length of 1 apart
        // from rounding.
        y = x * s + y * c;
        x = nx;
        return out;
    }
    double c, s;
    double x = 1, y = 0;  // starts at sin(0) = 0
};

constexpr double kSilenceTimeConstants = 9.21;  // ln(10^4): -80 dB

void rampIn(Buffer& buffer, double seconds, int rate) {
    size_t n = std::min(buffer.size(), samplesFor(seconds, rate));
    for (size_t i = 0; i < n; ++i) buffer[i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / n));
}

void rampOut(Buffer& buffer, double seconds, int rate) {
    size_t n = std::min(buffer.size(), samplesFor(seconds, rate));
    for (size_t i = 0; i < n; ++i)
        buffer[buffer.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / n));
}

}  // namespace

Buffer strikeModes(double baseHz, const std::vector<Mode>& modes, double velocity, double brightness,
                   int rate) {
    double longest = 0;
    for (const Mode& m : modes)
        if (baseHz * m.ratio < 0.45 * rate) longest = std::max(longest, m.decay);
    // Modes too high for the rate are skipped in both loops by the same limit, so they can't
    // lengthen the buffer. If none is left, the result is 10 ms of silence.
    Buffer out(samplesFor(longest * kSilenceTimeConstants + 0.01, rate), 0.f);
    for (const Mode& m : modes) {
        double hz = baseHz * m.ratio;
        if (hz >= 0.45 * rate) continue;
        // brightness is applied once per octave above the base: 0.5 at a ratio of 4 gives 0.25.
        // Ratios below 1 count as 1, so a dull setting does not boost low modes.
        double amp = m.amp * velocity * std::pow(brightness, std::log2(std::max(1.0, m.ratio)));
        size_t n = std::min(out.size(), samplesFor(m.decay * kSilenceTimeConstants, rate));
        double r = std::exp(-1.0 / (m.decay * rate));
        double env = amp;
        if (m.beatHz > 0) {
            // Two half-level tones beatHz apart sum to one tone at hz that swells beatHz times a
            // second: 440 Hz with a beat of 2 becomes 439 and 441.
            Phasor a(hz - m.beatHz / 2, rate), b(hz + m.beatHz / 2, rate);
            for (size_t i = 0; i < n; ++i, env *= r) out[i] += float(env * 0.5 * (a.next() + b.next()));
        } else {
            Phasor a(hz, rate);
            for (size_t i = 0; i < n; ++i, env *= r) out[i] += float(env * a.next());
        }
    }
    rampIn(out, 0.0006, rate);
    return out;
}

Buffer pianoNote(double midiNote, double held, double velocity, int rate, uint64_t seed) {
    Rng rng(seed);
    const double f0 = midiHz(midiNote);
    const double stiffness = 0.00025 * std::pow(2.0, (midiNote - 60) / 18.0);
    const double sustain = 3.2 * std::pow(2.0, -(midiNote - 48) / 16.0);  // bass rings longer
    const double damper = 0.09;
    Buffer out(samplesFor(held + damper * kSilenceTimeConstants, rate), 0.f);
    const size_t heldSamples = samplesFor(held, rate);
    const double hammerCutoff = 3.0 + 9.0 * velocity;  // harder hammer, more upper partials

    for (int k = 1; k <= 24; ++k) {
        // Stiffness pushes upper partials sharp: at note 60, partial 10 lands about 1.2% above 10
        // * f0. fk rises with k, so the first one past the limit can end the loop.
        double fk = k * f0 * std::sqrt(1.0 + stiffness * k * k);
        if (fk > 12000) break;
        // The hammer strikes about 1/7 along the string: partials near 7 and 14 are weak.
        double amp = velocity / k * std::exp(-(k - 1) / hammerCutoff) *
                     (0.25 + 0.75 * std::fabs(std::sin(kPi * k / 7.0)));
        // Each partial decays in two stages: 60% of it falls with the quicker prompt time and 40%
        // with after, which forms the long tail. Both times shrink as k grows, so the note mellows
        // as it rings.
        double prompt = sustain * 0.22 / std::pow(k, 0.6);
        double after = sustain / std::pow(k, 0.45);
        double rPrompt = std::exp(-1.0 / (prompt * rate));
        double rAfter = std::exp(-1.0 / (after * rate));
        double rDamper = std::exp(-1.0 / (damper / std::sqrt(k) * rate));
        double detune = fk * 0.0007 * rng.range(0.4, 1.4);
        Phasor a(fk - detune / 2, rate), b(fk + detune / 2, rate);
        double e1 = 0.6, e2 = 0.4, damp = 1.0;
        for (size_t i = 0; i < out.size(); ++i) {
            double env = (e1 + e2) * damp;
            out[i] += float(amp * env * 0.5 * (a.next() + b.next()));
            e1 *= rPrompt;
            e2 *= rAfter;
            // On release the damper multiplies on top of the natural decay and works faster on
            // high partials: its time constant is 90 ms for k = 1 and 45 ms for k = 4.
            if (i >= heldSamples) damp *= rDamper;
            if (env < 1e-5 && i > heldSamples) break;
        }
    }
    // The felt thump of the hammer.
    Biquad thumpFilter = Biquad::lowpass(900, 0.7, rate);
    size_t thump = std::min(out.size(), samplesFor(0.03, rate));
    for (size_t i = 0; i < thump; ++i) {
        double t = double(i) / rate;
        out[i] += float(thumpFilter.process(rng.bipolar()) * 0.08 * velocity * std::exp(-t / 0.006));
    }
    rampIn(out, 0.0015, rate);
    return out;
}

Buffer fmTone(double hz, double seconds, const FmParams& p, int rate) {
    Buffer out(samplesFor(seconds, rate), 0.f);
    double carrier = 0, modulator = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double index = p.index * std::exp(-t / p.indexDecay);
        // The decay runs from t = 0, so it is already at work during the attack. With an attack of
        // 0 the ramp is skipped and never divides.
        double env = (t < p.attack ? 0.5 - 0.5 * std::cos(kPi * t / p.attack) : 1.0) * std::exp(-t / p.ampDecay);
        out[i] = float(env * std::sin(kTwoPi * carrier + index * std::sin(kTwoPi * modulator)));
        carrier += hz / rate;
        modulator += hz * p.ratio / rate;
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
    }
    rampOut(out, std::min(0.02, seconds / 4), rate);
    return out;
}

Buffer toneBurst(double hz, double seconds, const std::vector<double>& harmonics, double ramp, int rate) {
    Buffer out(samplesFor(seconds, rate), 0.f);
    for (size_t h = 0; h < harmonics.size(); ++h) {
        double fh = hz * double(h + 1);
        if (fh > 18000 || harmonics[h] == 0) continue;
        Phasor p(fh, rate);
        for (float& s : out) s += float(harmonics[h] * p.next());
    }
    // The gate spans the whole burst, so one shorter than two ramps never reaches full level.
    for (size_t i = 0; i < out.size(); ++i) out[i] *= float(gate(double(i) / rate, 0, seconds, ramp));
    return out;
}

Buffer formantVoice(const VoiceParams& p, double seconds, int rate, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesFor(seconds, rate), 0.f);
    Pulse source;
    double formants[3];
    p.formants(0, formants);
    // The result is a Q, not a width: 700 Hz has a width of 70 + 49 = 119 Hz and so a Q of about
    // 5.9.
    auto bandFor = [](double f) { return f / (70.0 + 0.07 * f); };  // formant bandwidth widens with height
    FormantBank bank({{formants[0], bandFor(formants[0]), 1.0},
                      {formants[1], bandFor(formants[1]), 0.7},
                      {formants[2], bandFor(formants[2]), 0.35}},
                     rate);
    Biquad jitterFilter = Biquad::lowpass(40, 0.7, rate);
    Biquad shimmerFilter = Biquad::lowpass(70, 0.7, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        // Computing coefficients for each sample would be costly, so they change every 32 samples,
        // about 0.7 ms at 44.1 kHz. retune keeps the filter history, so the sound runs on across
        // the change.
        if (i % 32 == 0) {
            p.formants(t, formants);
            bank.retune({{formants[0], bandFor(formants[0]), 1.0},
                         {formants[1], bandFor(formants[1]), 0.7},
                         {formants[2], bandFor(formants[2]), 0.35}},
                        rate);
        }
        double jitter = jitterFilter.process(rng.bipolar()) * p.roughness;
        double shimmer = shimmerFilter.process(rng.bipolar()) * p.roughness;
        double hz = p.pitch(t) * (1.0 + 0.25 * jitter);
        double b = p.breath(t);
        double s = source.next(hz, rate, p.duty) * (1.0 - b) + rng.bipolar() * b * 1.6;
        out[i] = float(bank.process(s) * p.amp(t) * std::max(0.0, 1.0 + 3.0 * shimmer));
    }
    rampIn(out, 0.002, rate);
    rampOut(out, 0.005, rate);
    return out;
}

Buffer reedPhrase(const std::vector<ReedNote>& notes, double seconds, int rate, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesFor(seconds, rate), 0.f);
    if (notes.empty()) return out;
    Saw saw;
    Pulse pulse;
    Svf tone;
    FormantBank body({{520, 2.2, 1.0}, {1500, 4.0, 0.55}, {2700, 5.0, 0.3}}, rate);
    Biquad breathBand = Biquad::bandpass(2600, 1.0, rate);
    const double glide = 1.0 - std::exp(-1.0 / (0.018 * rate));
    const double ampSmooth = 1.0 - std::exp(-1.0 / (0.012 * rate));
    // Starting on the first note avoids a slide up from pitch 0. current only moves forward, so
    // notes must be sorted by start.
    double pitch = notes.front().midi, amp = 0;
    size_t current = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        while (current + 1 < notes.size() && notes[current + 1].start <= t) ++current;
        const ReedNote& n = notes[current];
        double since = t - n.start;
        bool sounding = since >= 0 && since < n.length;

        // A legato note only dips the breath; a note after a rest starts from nothing.
        bool legato = current > 0 && notes[current - 1].start + notes[current - 1].length >= n.start - 0.02;
        double target = 0;
        if (since >= 0) {
            double attack = std::min(1.0, since / 0.03);
            // Gaps of up to 20 ms count as legato: after a note from 0 to 0.5 s, one at 0.51 s
            // enters at 0.55 of its level and is at 0.775 after 15 ms, before swell and smoothing.
            double onset = legato ? 0.55 + 0.45 * attack : attack;
            double swell = 1.0 + 0.15 * std::min(1.0, since / std::max(0.1, n.length));
            target = sounding ? n.velocity * onset * swell : 0;
        }
        amp += (target - amp) * ampSmooth;

        // Offsets are in semitones. With a scoop of 2 the target starts 2 below the note, is 0.5
        // below after 40 ms and reaches it at 80 ms.
        double scoop = since >= 0 ? n.scoop * std::pow(std::max(0.0, 1.0 - since / 0.08), 2) : 0;
        double vibratoDepth = n.length > 0.4 ? 0.22 * std::clamp((since - 0.18) / 0.3, 0.0, 1.0) : 0;
        double targetPitch = n.midi - scoop + vibratoDepth * std::sin(kTwoPi * 5.3 * t);
        pitch += (targetPitch - pitch) * glide;
        double hz = midiHz(pitch);

        double raw = 0.7 * saw.next(hz, rate) + 0.3 * pulse.next(hz, rate, 0.42);
        raw = std::tanh(1.8 * raw);  // the reed's soft clipping
        // Louder playing opens the filter: at 440 Hz the cutoff goes from 660 Hz at amp 0 to 5500
        // Hz at amp 1.
        double cutoff = std::min(7000.0, hz * (1.5 + 11.0 * std::pow(amp, 1.5)));
        double bright = tone.process(raw, cutoff, 0.8, rate).low;
        double voiced = body.process(bright) + 0.35 * bright;
        double breath = breathBand.process(rng.bipolar()) * 0.08 * amp;
        out[i] = float(amp * voiced + breath);
    }
    return out;
}

Buffer pluckedString(double hz, double seconds, double damping, int rate, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesFor(seconds, rate), 0.f);
    const double period = rate / hz;
    // The loop filter's averaging delays half a sample; the rest is the line.
    const size_t length = std::max<size_t>(2, size_t(period - 0.5));
    std::vector<double> line(length);
    Biquad pluck = Biquad::lowpass(hz * (6.0 - 4.0 * damping), 0.7, rate);
    for (double& v : line) v = pluck.process(rng.bipolar());
    // Applied once per trip round the line: 2 s at 220 Hz makes 440 trips, so each keeps about
    // 0.984. The averaging takes a further share of the highs.
    const double loss = std::pow(0.001, 1.0 / (seconds * hz));  // -60 dB over the buffer
    size_t pos = 0;
    double previous = 0;
    // A damping of 0 averages neighbours evenly, which drains the highs fastest. A damping of 1
    // weighs them 0.95 to 0.05, so highs last longer, but the pluck filter above has then made the
    // start duller.
    const double mix = 0.5 + 0.45 * damping;
    for (float& s : out) {
        double current = line[pos];
        double averaged = (mix * current + (1.0 - mix) * previous);
        previous = current;
        line[pos] = averaged * loss;
        if (++pos == length) pos = 0;
        s = float(current);
    }
    rampIn(out, 0.001, rate);
    rampOut(out, std::min(0.05, seconds / 4), rate);
    return out;
}

Buffer glideTone(const std::function<double(double)>& pitch, const std::function<double(double)>& amp,
                 const std::vector<double>& harmonics, double seconds, int rate) {
    Buffer out(samplesFor(seconds, rate), 0.f);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double hz = pitch(t);
        double s = 0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            if (hz * double(h + 1) < 18000) s += harmonics[h] * std::sin(kTwoPi * double(h + 1) * phase);
        out[i] = float(s * amp(t));
        // Summing the phase keeps the wave unbroken while the pitch moves, which computing it from
        // hz * t would not. Dropping whole cycles changes no harmonic, since each multiplies the
        // phase by a whole number.
        phase += hz / rate;
        phase -= std::floor(phase);
    }
    rampIn(out, 0.002, rate);
    rampOut(out, 0.004, rate);
    return out;
}

}  // namespace resgen::synth
