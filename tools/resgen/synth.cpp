/*
 * Produces sound one sample at a time and finishes it buffer by buffer. The oscillators, filters
 * and reverb carry their state from call to call, so samples must go in by time order and each
 * signal needs its own object. The buffer functions then mix, wrap or add reverb in place. The
 * finishers come last: they filter out low content, then hand over to a shared level loop and
 * limiter, with a flag that says whether the end runs on into the start.
 */
#include "synth.h"

#include <algorithm>
#include <deque>

namespace resgen::synth {

// Needs points sorted by time. Two points at one time make a step: with (0, 0), (1, 0), (1, 1), t
// = 1 fits neither segment and gets the last level, 1.
double Envelope::at(double t) const {
    if (points.empty()) return 0;
    if (t <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
        const auto& [t1, v1] = points[i];
        if (t < t1) {
            const auto& [t0, v0] = points[i - 1];
            return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
        }
    }
    return points.back().second;
}

double gate(double t, double start, double end, double ramp) {
    if (t < start || t >= end) return 0;
    // The nearer edge, measured in ramps, sets the level, so ramp must be above zero. With start
    // 0, end 1 and ramp 0.1, t = 0.05 gives v = 0.5 and a level of 0.5. A gate shorter than two
    // ramps never reaches 1.
    double v = std::min({1.0, (t - start) / ramp, (end - t) / ramp});
    return 0.5 - 0.5 * std::cos(kPi * v);
}

double polyBlep(double t, double dt) {
    // After the wrap the correction climbs from -1 at t = 0 to 0 at t = dt; before the wrap it
    // climbs from 0 to 1. Subtracted from a saw, it spreads the jump so that phase 0 lands on its
    // midpoint.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

double Saw::next(double hz, int rate) {
    double dt = std::min(0.5, hz / rate);
    double v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
    phase += dt;
    phase -= std::floor(phase);
    return v;
}

double Pulse::next(double hz, int rate, double duty) {
    double dt = std::min(0.5, hz / rate);
    double v = phase < duty ? 1.0 : -1.0;
    v += polyBlep(phase, dt);
    // Moves the falling edge to phase 0, where polyBlep expects the jump: at phase == duty the sum
    // is 1 and wraps to 0. The correction is subtracted because this edge goes down.
    double shifted = phase + 1.0 - duty;
    v -= polyBlep(shifted - std::floor(shifted), dt);
    phase += dt;
    phase -= std::floor(phase);
    return v - (2.0 * duty - 1.0);  // a pulse that is not square carries DC
}

namespace {

struct Rbj {
    double w0, cosw, alpha;
};

Rbj rbj(double hz, double q, int rate) {
    double w0 = kTwoPi * std::clamp(hz, 1.0, 0.49 * rate) / rate;
    return {w0, std::cos(w0), std::sin(w0) / (2.0 * q)};
}

}  // namespace

#define RESGEN_BIQUAD(b0_, b1_, b2_, a0_, a1_, a2_) \
    Biquad f;                                      \
    f.b0 = (b0_) / (a0_);                          \
    f.b1 = (b1_) / (a0_);                          \
    f.b2 = (b2_) / (a0_);                          \
    f.a1 = (a1_) / (a0_);                          \
    f.a2 = (a2_) / (a0_);                          \
    return f

Biquad Biquad::lowpass(double hz, double q, int rate) {
    auto [w0, c, a] = rbj(hz, q, rate);
    RESGEN_BIQUAD((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::highpass(double hz, double q, int rate) {
    auto [w0, c, a] = rbj(hz, q, rate);
    RESGEN_BIQUAD((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::bandpass(double hz, double q, int rate) {
    auto [w0, c, a] = rbj(hz, q, rate);
    RESGEN_BIQUAD(a, 0.0, -a, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::peaking(double hz, double q, double gainDb, int rate) {
    auto [w0, c, a] = rbj(hz, q, rate);
    // A is the square root of the wanted gain, because it acts once in the numerator and once in
    // the denominator: +6 dB gives A = 1.41 and a gain of about 2 at the centre. At 0 dB both
    // sides match and the signal passes unchanged.
    double A = std::pow(10.0, gainDb / 40.0);
    RESGEN_BIQUAD(1 + a * A, -2 * c, 1 - a * A, 1 + a / A, -2 * c, 1 - a / A);
}

#undef RESGEN_BIQUAD

Svf::Out Svf::process(double x, double hz, double q, int rate) {
    double g = std::tan(kPi * std::clamp(hz, 5.0, 0.45 * rate) / rate);
    double k = 1.0 / q;
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    // v1 and v2 solve the feedback loop for the present sample rather than leaning on the previous
    // output. ic1 and ic2 hold the integrator state and may change only once both are known.
    double v3 = x - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    return {v2, v1, x - k * v1 - v2};
}

Resonator::Resonator(double hz, double decaySeconds, int rate) {
    double w = kTwoPi * std::min(hz, 0.49 * rate) / rate;
    double r = std::exp(-1.0 / (decaySeconds * rate));
    c1 = 2 * r * std::cos(w);
    c2 = r * r;
    gain = std::sin(w);  // an impulse of 1 then rings at amplitude ~1
}

FormantBank::FormantBank(std::initializer_list<Formant> formants, int rate) {
    for (const auto& f : formants) {
        filters.push_back(Biquad::bandpass(f.hz, f.q, rate));
        gains.push_back(f.gain);
    }
}

void FormantBank::retune(std::initializer_list<Formant> formants, int rate) {
    size_t i = 0;
    for (const auto& f : formants) {
        // The bank never grows here: extra formants are ignored, and if fewer are given the
        // remaining filters keep their old tuning.
        if (i >= filters.size()) break;
        filters[i].retune(Biquad::bandpass(f.hz, f.q, rate));
        gains[i] = f.gain;
        ++i;
    }
}

double FormantBank::process(double x) {
    double y = 0;
    for (size_t i = 0; i < filters.size(); ++i) y += gains[i] * filters[i].process(x);
    return y;
}

Reverb::Reverb(int rate, double roomSeconds, double damp) : damping(damp) {
    // Mutually prime delays (Freeverb's tunings at 44.1 kHz) avoid a metallic ring.
    static const int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAllpasses[] = {556, 441, 341, 225};
    // This scale cancels the rate in the feedback formula below, which then depends on roomSeconds
    // alone: 1 second gives about 0.81 at any rate.
    double scale = rate / 44100.0;
    for (int d : kCombs) combs.push_back({std::vector<float>(size_t(d * scale) + 1, 0.f)});
    for (int d : kAllpasses) allpasses.push_back({std::vector<float>(size_t(d * scale) + 1, 0.f)});
    // Feedback for a 60 dB decay over roomSeconds, for the mean comb delay.
    feedback = std::pow(10.0, -3.0 * 1350.0 * scale / (roomSeconds * rate));
}

double Reverb::process(double x) {
    double sum = 0;
    for (auto& c : combs) {
        // The oldest sample is read before its slot is overwritten. store smooths what goes back
        // in, so highs die away faster as damping rises towards 1.
        double out = c.line[c.pos];
        c.store = out * (1 - damping) + c.store * damping;
        c.line[c.pos] = float(x + c.store * feedback);
        if (++c.pos == c.line.size()) c.pos = 0;
        sum += out;
    }
    // Roughly unity RMS gain for broadband input.
    double y = sum * std::sqrt((1 - feedback * feedback) / combs.size());
    for (auto& a : allpasses) {
        double buffered = a.line[a.pos];
        a.line[a.pos] = float(y + buffered * 0.5);
        if (++a.pos == a.line.size()) a.pos = 0;
        y = buffered - y;
    }
    return y;
}

void mixInto(Buffer& dst, const Buffer& src, size_t offset, double gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += float(src[i] * gain);
}

void foldLoop(Buffer& buffer, size_t loopLength) {
    if (loopLength == 0) return;
    // Reads only from loopLength on and writes only below it, so no folded sample is folded again.
    // Tails of several periods work too: with a length of 100, sample 250 lands on 50.
    for (size_t i = loopLength; i < buffer.size(); ++i) buffer[i % loopLength] += buffer[i];
    buffer.resize(loopLength, 0.f);
}

void crossfadeLoop(Buffer& buffer, size_t loopLength, size_t fadeLength) {
    buffer.resize(std::max(buffer.size(), loopLength + fadeLength), 0.f);
    // Equal-power weights: the two sides are uncorrelated textures.
    for (size_t i = 0; i < fadeLength; ++i) {
        // At i = 0 the weights are 0 and 1, so the loop starts with the very sample that followed
        // its end. fadeLength should not exceed loopLength, or the final resize cuts the fade off
        // before it is complete.
        double x = double(i) / fadeLength * kPi / 2;
        buffer[i] = float(buffer[i] * std::sin(x) + buffer[loopLength + i] * std::cos(x));
    }
    buffer.resize(loopLength);
}

void reverbLoop(Buffer& buffer, int rate, double roomSeconds, double damping, double mix) {
    Reverb reverb(rate, roomSeconds, damping);
    for (float s : buffer) reverb.process(s);
    for (float& s : buffer) s = float(s + mix * reverb.process(s));
}

void reverbOneShot(Buffer& buffer, int rate, double roomSeconds, double damping, double mix,
                   double tailSeconds) {
    Reverb reverb(rate, roomSeconds, damping);
    buffer.resize(buffer.size() + samplesFor(tailSeconds, rate), 0.f);
    for (float& s : buffer) s = float(s + mix * reverb.process(s));
}

double rms(const Buffer& buffer) {
    if (buffer.empty()) return 0;
    double sum = 0;
    for (float s : buffer) sum += double(s) * s;
    return std::sqrt(sum / buffer.size());
}

double peak(const Buffer& buffer) {
    double p = 0;
    for (float s : buffer) p = std::max(p, double(std::fabs(s)));
    return p;
}

namespace {

// Look-ahead peak limiter. The gain wanted at each sample is
// min(1, ceiling / |x|); a sliding minimum over +-window followed by a moving
// average over +-window/2 gives a smooth gain that is still never above the
// wanted gain anywhere (every averaged value covers the sample it lands on).
// A slow release then lets the gain recover without pumping.
void limit(Buffer& buffer, int rate, bool circular) {
    const long n = long(buffer.size());
    if (n == 0 || peak(buffer) <= kPeakCeiling) return;
    const long window = std::max(1L, long(0.003 * rate));
    const long half = window / 2;
    auto index = [&](long i) {
        if (circular) return ((i % n) + n) % n;
        return std::clamp(i, 0L, n - 1);
    };
    auto wanted = [&](long i) {
        double a = std::fabs(buffer[size_t(index(i))]);
        return a > kPeakCeiling ? kPeakCeiling / a : 1.0;
    };

    // Sliding minimum over [i - window, i + window] for i in [-half, n + half).
    const long first = -half, last = n + half;
    std::vector<double> minimum(size_t(last - first));
    // Holds candidates for the minimum, oldest first and with rising values. An entry goes once a
    // newer one is at least as low, since it can't win again, so the front is the minimum and each
    // index is pushed only once.
    std::deque<std::pair<long, double>> queue;
    long pushed = first - window;
    for (long i = first; i < last; ++i) {
        for (; pushed <= i + window; ++pushed) {
            double w = wanted(pushed);
            while (!queue.empty() && queue.back().second >= w) queue.pop_back();
            queue.emplace_back(pushed, w);
        }
        while (queue.front().first < i - window) queue.pop_front();
        minimum[size_t(i - first)] = queue.front().second;
    }
    // Moving average over [i - half, i + half].
    std::vector<double> prefix(minimum.size() + 1, 0.0);
    for (size_t i = 0; i < minimum.size(); ++i) prefix[i + 1] = prefix[i] + minimum[i];
    std::vector<double> gain(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        // first is -half, so for i = 0 this spans entries 0 to 2 * half: 133 values when half is
        // 66, as at 44.1 kHz.
        size_t lo = size_t(i - half - first), hi = size_t(i + half - first + 1);
        gain[size_t(i)] = (prefix[hi] - prefix[lo]) / double(hi - lo);
    }
    // Release: the gain may rise only slowly; a loop runs it twice round so the
    // seam sees the state the previous period left behind.
    const double release = 1.0 - std::exp(-1.0 / (0.06 * rate));
    double g = 1.0;
    for (int pass = 0; pass < (circular ? 2 : 1); ++pass)
        for (long i = 0; i < n; ++i) {
            // The gain drops at once but recovers with a 60 ms time constant, so g never exceeds
            // the smoothed gain and the ceiling still holds.
            g = std::min(gain[size_t(i)], g + (1.0 - g) * release);
            // The first pass over a loop only carries g round; writing in both would apply the
            // gain twice.
            if (pass == (circular ? 1 : 0)) buffer[size_t(i)] = float(buffer[size_t(i)] * g);
        }
    // Float rounding can leave a hair above the ceiling.
    for (float& s : buffer) s = std::clamp(s, float(-kPeakCeiling), float(kPeakCeiling));
}

void level(Buffer& buffer, int rate, bool circular) {
    // Limiting takes some loudness away again, so scaling and limiting repeat until the RMS is
    // within 1% of the target or four rounds are done. An RMS of 0.079 gives g = 2.
    for (int round = 0; round < 4; ++round) {
        double r = rms(buffer);
        if (r <= 0) return;
        double g = kTargetRms / r;
        if (std::fabs(g - 1.0) < 0.01) break;
        for (float& s : buffer) s = float(s * g);
        limit(buffer, rate, circular);
    }
    // Needed when the loudness is right from the start: the loop then breaks before the peaks have
    // been looked at.
    limit(buffer, rate, circular);
}

}  // namespace

void finishOneShot(Buffer& buffer, int rate) {
    Biquad dcBlock = Biquad::highpass(20.0, 0.707, rate);
    for (float& s : buffer) s = float(dcBlock.process(s));
    size_t fade = std::min(buffer.size(), samplesFor(0.008, rate));
    for (size_t i = 0; i < fade; ++i) {
        // Counting from 1 gives the last sample x = 1 and a factor of 0. The fade comes after the
        // filter, whose output need not end at zero.
        double x = double(i + 1) / fade;
        buffer[buffer.size() - fade + i] *= float(0.5 + 0.5 * std::cos(kPi * x));
    }
    level(buffer, rate, false);
}

void finishLoop(Buffer& buffer, int rate) {
    if (buffer.empty()) return;
    // Sub-audio rumble only costs headroom. The high-pass runs round the loop
    // once to settle, so the kept pass starts in the state the end leaves.
    Biquad subsonic = Biquad::highpass(25.0, 0.707, rate);
    for (float s : buffer) subsonic.process(s);
    for (float& s : buffer) s = float(subsonic.process(s));
    double mean = 0;
    for (float s : buffer) mean += s;
    mean /= double(buffer.size());
    for (float& s : buffer) s = float(s - mean);
    level(buffer, rate, true);
}

}  // namespace resgen::synth
