// Every sound of the program, synthesised from the DSP kit (synth.h) and the
// voice models (synth_voices.h).
//
// Index of this file:
//   [SECTION] Helpers
//   [SECTION] Interface sounds: start-up chime, button click, slide, system vibrate and click
//   [SECTION] Alarms from instruments: saxophone, piano, cell phone ringtone
//   [SECTION] Alarms from nature: farm morning, thunder, ocean surf with whales, hound
//   [SECTION] Alarms from bells and machines: cable car, church bell, old telephone, motorcycle
//   [SECTION] Digital alarms: whirly bird, classic, sharp, slow
//   [SECTION] Registration
//
// Alarms loop. Each is composed as events on a timeline one loop long; what
// rings past the end is folded back onto the start (foldLoop), so the last
// sample flows into the first exactly as if the loop had been playing for a
// while. Continuous noise beds are rendered a little longer than the loop and
// crossfaded into their own head instead (crossfadeLoop). Loop lengths are
// whole bars or whole pattern cycles.
#include "resgen.h"
#include "synth.h"
#include "synth_voices.h"

#include <algorithm>
#include <array>

namespace resgen {

namespace {

using namespace synth;

// ---------------------------------------------------------------------------
// [SECTION] Helpers
// ---------------------------------------------------------------------------

void addAt(Buffer& mix, const Buffer& event, double seconds, double gain, int rate) {
    mixInto(mix, event, samplesFor(seconds, rate), gain);
}

double smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// A bird's note: a sine gliding from one pitch to another under a sin^2 swell.
Buffer chirp(double fromHz, double toHz, double seconds, double curve, int rate) {
    return glideTone(
        [=](double t) { return fromHz * std::pow(toHz / fromHz, std::pow(std::clamp(t / seconds, 0.0, 1.0), curve)); },
        [=](double t) { return std::pow(std::sin(kPi * std::clamp(t / seconds, 0.0, 1.0)), 2); },
        {1.0, 0.08, 0.03}, seconds, rate);
}

// A continuous bed of noise (wind, rain, roar) that loops: rendered past the
// loop end and crossfaded into its head.
template <typename Sample>
Buffer noiseBed(double loopSeconds, int rate, Sample sample) {
    const double fade = 0.5;
    Buffer bed(samplesFor(loopSeconds + fade, rate), 0.f);
    for (size_t i = 0; i < bed.size(); ++i) bed[i] = float(sample(double(i) / rate));
    crossfadeLoop(bed, samplesFor(loopSeconds, rate), samplesFor(fade, rate));
    return bed;
}

// Mixes a looping bed into a loop of the same length.
void addBed(Buffer& loop, const Buffer& bed, double gain) {
    for (size_t i = 0; i < loop.size() && i < bed.size(); ++i) loop[i] += float(bed[i] * gain);
}

// ---------------------------------------------------------------------------
// [SECTION] Interface sounds
// ---------------------------------------------------------------------------

// Start-up: a rising major arpeggio of soft chimes with a bright top note.
Buffer startupChime(int rate) {
    const double length = 0.92;
    const std::vector<Mode> chime = {
        {1.0, 1.0, 0.45}, {2.0, 0.30, 0.24}, {3.0, 0.10, 0.14}, {4.17, 0.07, 0.08}, {5.43, 0.03, 0.05}};
    const double notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    Buffer mix(samplesFor(length, rate), 0.f);
    for (int i = 0; i < 4; ++i)
        addAt(mix, strikeModes(midiHz(notes[i]), chime, 0.65 + 0.1 * i, 1.1, rate), 0.085 * i, 1.0, rate);
    addAt(mix, strikeModes(midiHz(91), chime, 0.22, 1.0, rate), 0.30, 1.0, rate);  // G6 sparkle
    mix.resize(samplesFor(length, rate) + samplesFor(0.6, rate), 0.f);
    reverbOneShot(mix, rate, 1.1, 0.35, 0.28, 0.0);
    mix.resize(samplesFor(length, rate));
    for (size_t i = 0; i < mix.size(); ++i) {
        double t = double(i) / rate;
        if (t > 0.55) mix[i] *= float(0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - 0.55) / (length - 0.55))));
    }
    finishOneShot(mix, rate);
    return mix;
}

// A plastic key: a short bright contact, a woody body and a faint release tick.
Buffer buttonClick(int rate) {
    Rng rng(11);
    Buffer out(samplesFor(0.05, rate), 0.f);
    Resonator tick(2600, 0.0035, rate), body(1150, 0.008, rate), low(330, 0.010, rate);
    Biquad contact = Biquad::highpass(1400, 0.7, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double press = t < 0.0012 ? rng.bipolar() * (1.0 - t / 0.0012) : 0.0;
        double release = (t > 0.021 && t < 0.0222) ? 0.3 * rng.bipolar() : 0.0;
        double x = contact.process(press + release);
        out[i] = float(0.55 * tick.process(x) + 0.5 * body.process(x) + 0.35 * low.process(0.3 * press));
    }
    finishOneShot(out, rate);
    return out;
}

// A soft slide: band-passed air whose centre rises and falls with its swell.
Buffer slideWhoosh(int rate) {
    const double length = 0.7;
    Rng rng(21);
    Svf band, body;
    Buffer out(samplesFor(length, rate), 0.f);
    for (size_t i = 0; i < out.size(); ++i) {
        double u = double(i) / rate / length;
        double shape = std::sin(kPi * std::pow(u, 0.8));
        double centre = 380 + 2100 * std::pow(shape, 1.6);
        double white = rng.bipolar();
        double air = band.process(white, centre, 1.3, rate).band;
        double weight = body.process(white, 420, 0.7, rate).low;
        out[i] = float(shape * shape * (0.9 * air + 0.35 * weight));
    }
    finishOneShot(out, rate);
    return out;
}

// The vibration motor: an eccentric weight spinning up to ~165 Hz and down again.
Buffer vibrateBuzz(int rate) {
    const double length = 0.4;
    Rng rng(31);
    Pulse motor;
    Saw rattle;
    Biquad tone = Biquad::lowpass(2400, 0.8, rate);
    Biquad hum = Biquad::peaking(165, 2.0, 6.0, rate);
    Buffer out(samplesFor(length, rate), 0.f);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double spin = (1.0 - 0.35 * std::exp(-t / 0.03)) * (1.0 - 0.25 * smoothstep((t - 0.34) / 0.06));
        double hz = 165.0 * spin;
        double s = 0.6 * motor.next(hz, rate, 0.22) + 0.3 * rattle.next(2 * hz, rate) + 0.15 * rng.bipolar();
        out[i] = float(hum.process(tone.process(s)) * gate(t, 0, length, 0.025));
    }
    finishOneShot(out, rate);
    return out;
}

// The system click: a short, dull tick, softer than the button's.
Buffer systemTick(int rate) {
    Rng rng(41);
    Buffer out(samplesFor(0.025, rate), 0.f);
    Resonator high(1900, 0.0022, rate), low(900, 0.004, rate);
    Biquad soften = Biquad::lowpass(5000, 0.7, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double x = soften.process(t < 0.0006 ? rng.bipolar() : 0.0);
        out[i] = float(0.6 * high.process(x) + 0.5 * low.process(x));
    }
    finishOneShot(out, rate);
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] Alarms from instruments
// ---------------------------------------------------------------------------

// A cool blues lick on tenor saxophone over a walking bass and brushes,
// two bars of swung 4/4 at 96 bpm in G.
Buffer saxophoneRiff(int rate) {
    const double beat = 60.0 / 96.0, loop = 8 * beat;
    struct Lick {
        double at, beats, midi, velocity, scoop;
    };
    // Swung eighths: the off-beat falls two thirds into the beat.
    const Lick lick[] = {
        {0.0, 0.62, 55, 0.80, 1.5},  {0.667, 0.33, 58, 0.72, 0.5}, {1.0, 0.62, 60, 0.80, 0.6},
        {1.667, 0.33, 61, 0.70, 0.3}, {2.0, 1.45, 62, 0.95, 1.2},  {3.667, 0.33, 65, 0.80, 1.0},
        {4.0, 0.62, 67, 0.92, 1.6},  {4.667, 0.33, 65, 0.74, 0.3}, {5.0, 0.62, 62, 0.80, 0.5},
        {5.667, 0.33, 60, 0.70, 0.3}, {6.0, 1.35, 55, 0.86, 2.0},
    };
    std::vector<ReedNote> notes;
    for (const Lick& n : lick) notes.push_back({n.at * beat, n.beats * beat, n.midi, n.velocity, n.scoop});
    Buffer mix = reedPhrase(notes, loop + 0.5, rate, 51);

    const double walk[] = {43, 47, 50, 52, 53, 50, 48, 45};  // G2 B2 D3 E3 F3 D3 C3 A2
    for (int i = 0; i < 8; ++i)
        addAt(mix, pluckedString(midiHz(walk[i]), 1.2, 0.6, rate, 60 + i), i * beat, 0.55, rate);

    Biquad brushTone = Biquad::bandpass(6500, 0.8, rate);
    Rng rng(52);
    Buffer brush(samplesFor(0.18, rate), 0.f);
    for (size_t i = 0; i < brush.size(); ++i)
        brush[i] = float(brushTone.process(rng.bipolar()) * strike(double(i) / rate, 0.004, 0.05));
    for (int i = 0; i < 8; ++i) {
        addAt(mix, brush, i * beat, (i % 2) ? 0.35 : 0.18, rate);
        addAt(mix, brush, (i + 0.667) * beat, 0.12, rate);
    }
    foldLoop(mix, samplesFor(loop, rate));
    reverbLoop(mix, rate, 1.6, 0.4, 0.3);
    finishLoop(mix, rate);
    return mix;
}

// Pop piano at 110 bpm: C, Am, F, G, two beats each; bass on the beat,
// the right hand comping in eighths, pedal down through each chord.
Buffer pianoLoop(int rate) {
    const double beat = 60.0 / 110.0, eighth = beat / 2, loop = 8 * beat;
    struct Chord {
        double root, fifth;
        std::array<double, 3> hand;
    };
    const Chord chords[] = {
        {48, 55, {64, 67, 72}},  // C:  C3 G3 | E4 G4 C5
        {45, 52, {64, 69, 72}},  // Am: A2 E3 | E4 A4 C5
        {41, 48, {65, 69, 72}},  // F:  F2 C3 | F4 A4 C5
        {43, 50, {62, 67, 71}},  // G:  G2 D3 | D4 G4 B4
    };
    Rng human(71);
    Buffer mix(samplesFor(loop, rate), 0.f);
    uint64_t seed = 100;
    auto play = [&](double midi, double at, double held, double velocity) {
        double jitter = human.range(-0.004, 0.004);
        double v = std::clamp(velocity + human.range(-0.05, 0.05), 0.1, 1.0);
        addAt(mix, pianoNote(midi, held, v, rate, seed++), std::max(0.0, at + jitter), 1.0, rate);
    };
    for (int c = 0; c < 4; ++c) {
        const Chord& ch = chords[c];
        double t0 = c * 2 * beat, pedal = 2 * beat - 0.03;
        play(ch.root, t0, pedal, 0.80);
        play(ch.root - 12, t0, pedal, 0.35);
        for (double n : ch.hand) play(n, t0 + 0.006, pedal, 0.52);
        play(ch.hand[2], t0 + eighth, pedal - eighth, 0.42);
        play(ch.fifth, t0 + 2 * eighth, pedal - 2 * eighth, 0.55);
        play(ch.hand[1], t0 + 2 * eighth, pedal - 2 * eighth, 0.40);
        play(ch.hand[2] + (c == 3 ? 3 : 4), t0 + 3 * eighth, pedal - 3 * eighth, 0.50);  // a third above the top
    }
    foldLoop(mix, samplesFor(loop, rate));
    reverbLoop(mix, rate, 1.8, 0.45, 0.22);
    finishLoop(mix, rate);
    return mix;
}

// A bright polyphonic ringtone: an FM marimba melody in A over a bass line,
// two bars at 128 bpm.
Buffer cellPhoneRing(int rate) {
    const double beat = 60.0 / 128.0, step = beat / 4, loop = 32 * step;
    struct Note {
        int step, midi, steps;
    };
    const Note melody[] = {
        {0, 76, 2},  {2, 81, 2},  {4, 80, 1},  {5, 78, 1},  {6, 76, 2},  {8, 73, 2},  {10, 76, 2}, {12, 78, 4},
        {16, 81, 2}, {18, 83, 2}, {20, 85, 2}, {22, 83, 1}, {23, 81, 1}, {24, 80, 2}, {26, 76, 2}, {28, 81, 4},
    };
    const Note bass[] = {{0, 45, 6}, {6, 45, 2}, {8, 49, 8}, {16, 50, 6}, {22, 50, 2}, {24, 52, 8}};
    FmParams mallet{.ratio = 1.0, .index = 2.4, .indexDecay = 0.09, .ampDecay = 0.35, .attack = 0.002};
    FmParams shimmer{.ratio = 3.5, .index = 1.3, .indexDecay = 0.04, .ampDecay = 0.18, .attack = 0.001};
    FmParams bassTone{.ratio = 1.0, .index = 1.2, .indexDecay = 0.15, .ampDecay = 0.45, .attack = 0.004};
    Buffer mix(samplesFor(loop, rate), 0.f);
    for (const Note& n : melody) {
        double hz = midiHz(n.midi), held = n.steps * step + 0.25;
        addAt(mix, fmTone(hz, held, mallet, rate), n.step * step, 0.8, rate);
        addAt(mix, fmTone(hz, held, shimmer, rate), n.step * step, 0.25, rate);
        addAt(mix, fmTone(hz * 2.0, 0.25, shimmer, rate), n.step * step, 0.10, rate);
    }
    for (const Note& n : bass)
        addAt(mix, fmTone(midiHz(n.midi), n.steps * step + 0.1, bassTone, rate), n.step * step, 0.55, rate);
    foldLoop(mix, samplesFor(loop, rate));
    reverbLoop(mix, rate, 0.8, 0.3, 0.18);
    finishLoop(mix, rate);
    return mix;
}

// ---------------------------------------------------------------------------
// [SECTION] Alarms from nature
// ---------------------------------------------------------------------------

// The sheep's "baa": a nasal onset opening to a bright vowel, with the
// quavering pitch and level that make a bleat.
Buffer sheepBleat(double f0, double seconds, uint64_t seed, int rate) {
    VoiceParams v;
    v.pitch = [=](double t) {
        double rise = 1.0 + 0.07 * std::min(1.0, t / 0.12);
        double fall = 1.0 - 0.18 * smoothstep((t - seconds * 0.7) / (seconds * 0.3));
        double quaver = 1.0 + 0.05 * std::sin(kTwoPi * 7.5 * t) * std::min(1.0, t / 0.15);
        return f0 * rise * fall * quaver;
    };
    Envelope shape({{0, 0}, {0.05, 0.6}, {0.12, 1.0}, {seconds * 0.65, 0.8}, {seconds, 0}});
    v.amp = [=](double t) { return shape.at(t) * (1.0 - 0.4 * (0.5 + 0.5 * std::sin(kTwoPi * 7.5 * t))); };
    v.breath = [](double) { return 0.16; };
    v.formants = [=](double t, double f[3]) {
        double open = smoothstep(t / 0.08), close = smoothstep((t - seconds * 0.6) / (seconds * 0.4));
        f[0] = 300 + 450 * open - 150 * close;
        f[1] = 1100 + 550 * open + 150 * close;
        f[2] = 2300 + 300 * open;
    };
    v.roughness = 0.3;
    v.duty = 0.22;
    return formantVoice(v, seconds, rate, seed);
}

// The loon's wail: a clear, hollow call that climbs, holds and breaks upward.
Buffer loonWail(int rate) {
    const double length = 1.9;
    auto pitch = [](double t) {
        double hz = 620 + 280 * smoothstep(t / 0.3);
        hz += 150 * smoothstep((t - 0.95) / 0.12) - 170 * smoothstep((t - 1.25) / 0.35);
        return hz * (1.0 + 0.006 * std::sin(kTwoPi * 4.2 * t));
    };
    Envelope swell({{0, 0}, {0.15, 0.7}, {0.5, 1.0}, {1.3, 0.9}, {length, 0}});
    return glideTone(pitch, [=](double t) { return swell.at(t); }, {1.0, 0.3, 0.1, 0.04}, length, rate);
}

// A songbird's carol: a few slurred notes, each a quick up-down glide.
Buffer carol(uint64_t seed, int rate) {
    Rng rng(seed);
    Buffer out;
    double at = 0;
    int notes = 3 + int(rng.uniform() * 3);
    for (int i = 0; i < notes; ++i) {
        double base = rng.range(2300, 3400), length = rng.range(0.10, 0.17);
        Buffer up = chirp(base, base * rng.range(1.15, 1.35), length * 0.5, 0.7, rate);
        Buffer down = chirp(base * 1.25, base * rng.range(0.85, 1.0), length * 0.5, 1.3, rate);
        addAt(out, up, at, 0.8, rate);
        addAt(out, down, at + length * 0.45, 0.8, rate);
        at += length + rng.range(0.04, 0.09);
    }
    return out;
}

// Morning on the farm: songbirds and tweets over a soft breeze, a loon on
// the pond and two sheep answering each other; six seconds.
Buffer farmMorning(int rate) {
    const double loop = 6.0;
    Buffer mix(samplesFor(loop, rate), 0.f);
    addAt(mix, carol(81, rate), 0.2, 0.55, rate);
    addAt(mix, carol(82, rate), 2.25, 0.5, rate);
    addAt(mix, carol(83, rate), 4.7, 0.55, rate);
    for (double start : {1.35, 5.35})
        for (int i = 0; i < 4; ++i) addAt(mix, chirp(6200, 3600, 0.045, 0.8, rate), start + i * 0.09, 0.45, rate);
    // A trilling finch: fast warble around 4.2 kHz.
    Buffer trill = glideTone([](double t) { return 4200 + 520 * std::sin(kTwoPi * 32 * t); },
                             [](double t) { return std::pow(std::sin(kPi * std::clamp(t / 0.5, 0.0, 1.0)), 2); },
                             {1.0, 0.05}, 0.5, rate);
    addAt(mix, trill, 3.45, 0.3, rate);
    addAt(mix, loonWail(rate), 0.75, 0.55, rate);
    addAt(mix, sheepBleat(300, 0.85, 84, rate), 2.85, 0.9, rate);
    addAt(mix, sheepBleat(235, 0.95, 85, rate), 4.05, 1.0, rate);
    foldLoop(mix, samplesFor(loop, rate));
    reverbLoop(mix, rate, 1.6, 0.5, 0.22);

    Rng rng(86);
    BrownNoise brown(87);
    Svf breezeFilter;
    Buffer breeze = noiseBed(loop, rate, [&](double t) {
        double gust = 0.7 + 0.3 * std::sin(kTwoPi * t / loop * 2);
        return breezeFilter.process(0.5 * brown.next() + 0.1 * rng.bipolar(), 500, 0.6, rate).low * gust;
    });
    addBed(mix, breeze, 0.12);
    finishLoop(mix, rate);
    return mix;
}

// Rolling thunder: brown noise below a few hundred hertz under a swell of
// random bumps, decaying over seconds; a mid-band growl keeps it audible.
Buffer rumble(double seconds, double decay, double cutoff, uint64_t seed, int rate) {
    Rng rng(seed);
    BrownNoise brown(seed + 1);
    Svf low, growl;
    struct Bump {
        double at, width, size;
    };
    std::vector<Bump> bumps;
    for (int i = 0; i < 7; ++i) bumps.push_back({rng.range(0.0, decay * 2.2), rng.range(0.15, 0.6), rng.range(0.3, 1.0)});
    Buffer out(samplesFor(seconds, rate), 0.f);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double roll = 0.4;
        for (const Bump& b : bumps)
            if (t > b.at && t < b.at + b.width) roll += b.size * std::pow(std::sin(kPi * (t - b.at) / b.width), 2);
        double env = strike(t, 0.08, decay) * roll;
        double l = low.process(brown.next(), cutoff, 0.7, rate).low;
        double g = growl.process(rng.bipolar(), cutoff * 2.8, 1.1, rate).band;
        out[i] = float(env * (l + 0.9 * g));
    }
    // The buffer is long enough to have faded; a ramp removes the last crumb.
    for (size_t i = 0, n = std::min(out.size(), samplesFor(0.3, rate)); i < n; ++i)
        out[out.size() - 1 - i] *= float(double(i) / n);
    return out;
}

// The close strike: a tearing run of sharp crackles, densest at first, over
// the blast itself, whose brightness falls from hiss to roar.
Buffer thunderCrack(int rate) {
    Rng rng(91);
    struct Snap {
        double at, size;
    };
    std::vector<Snap> snaps;
    for (int i = 0; i < 40; ++i) {
        double u = rng.uniform();
        snaps.push_back({0.6 * u * u, rng.range(0.4, 1.0) * (1.0 - 0.7 * u)});
    }
    Svf crackle, blast;
    BrownNoise brown(92);
    Buffer out(samplesFor(2.2, rate), 0.f);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double snap = 0;
        for (const Snap& s : snaps)
            if (t >= s.at && t < s.at + 0.03) snap += s.size * std::exp(-(t - s.at) / 0.003);
        double c = crackle.process(rng.bipolar() * snap, 800, 0.7, rate).high;
        double cutoff = 500 + 6000 * std::exp(-t / 0.2);
        double b = blast.process(rng.bipolar() + 0.6 * brown.next(), cutoff, 0.7, rate).low * strike(t - 0.01, 0.004, 0.35);
        out[i] = float(0.6 * c + b);
    }
    for (size_t i = 0, n = samplesFor(0.2, rate); i < n; ++i) out[out.size() - 1 - i] *= float(double(i) / n);
    return out;
}

Buffer thunderClouds(int rate) {
    const double loop = 6.0;
    Buffer mix(samplesFor(loop, rate), 0.f);
    addAt(mix, thunderCrack(rate), 0.25, 1.3, rate);
    addAt(mix, rumble(9.0, 1.0, 340, 93, rate), 0.3, 1.2, rate);
    addAt(mix, rumble(10.0, 1.6, 220, 94, rate), 0.7, 1.0, rate);
    addAt(mix, rumble(9.0, 1.4, 260, 95, rate), 3.7, 0.55, rate);  // a second, distant roll
    foldLoop(mix, samplesFor(loop, rate));
    reverbLoop(mix, rate, 2.5, 0.6, 0.15);

    Rng rng(96);
    Svf rainFilter;
    Buffer rain = noiseBed(loop, rate, [&](double) {
        return rainFilter.process(rng.bipolar(), 3500, 0.5, rate).band;
    });
    addBed(mix, rain, 0.05);
    finishLoop(mix, rate);
    return mix;
}

// A humpback's moan: a slow glide with a few harmonics and a gentle vibrato.
Buffer whaleCall(std::function<double(double)> pitch, double seconds, std::vector<double> harmonics, int rate) {
    Envelope swell({{0, 0}, {seconds * 0.25, 1.0}, {seconds * 0.7, 0.8}, {seconds, 0}});
    return glideTone(
        [=](double t) { return pitch(t) * (1.0 + 0.015 * std::sin(kTwoPi * 4.5 * t)); },
        [=](double t) { return swell.at(t); }, harmonics, seconds, rate);
}

// Ocean surf: two waves building, breaking and washing back, over a low
// roar of the sea, with whales singing far out under a long echo; seven seconds.
Buffer oceanSurf(int rate) {
    const double loop = 7.0;
    struct Wave {
        double start, rise, fall, size;
    };
    const Wave waves[] = {{0.2, 1.4, 1.5, 1.0}, {3.9, 1.1, 1.3, 0.75}};
    // Periodic in the loop: a wave late in the loop still breaks into the next one.
    auto swell = [&](double t, double delay, double stretch) {
        double v = 0;
        for (const Wave& w : waves)
            for (int k = -1; k <= 1; ++k) {
                double dt = t - w.start - delay + k * loop;
                if (dt < 0) continue;
                v += dt < w.rise ? w.size * std::pow(smoothstep(dt / w.rise), 2)
                                 : w.size * std::exp(-(dt - w.rise) / (w.fall * stretch));
            }
        return v;
    };
    Rng rng(111);
    BrownNoise brown(112);
    Svf crashFilter, washFilter, roarFilter;
    Biquad fizz = Biquad::lowpass(18, 0.7, rate);
    Buffer surf = noiseBed(loop, rate, [&](double t) {
        double w = swell(t, 0, 1.0), wash = swell(t, 0.35, 1.6);
        double crash = crashFilter.process(rng.bipolar(), 220 + 3600 * std::pow(std::min(w, 1.2), 1.5), 0.6, rate).low;
        double bubbles = 0.6 + 4.0 * fizz.process(rng.bipolar());
        double foam = washFilter.process(rng.bipolar(), 2400, 0.7, rate).high * wash * bubbles;
        double roar = roarFilter.process(brown.next(), 320, 0.6, rate).low;
        return crash * w * 1.5 + foam * 0.35 + roar * 0.3;
    });

    Buffer whales(samplesFor(loop, rate), 0.f);
    addAt(whales,
          whaleCall([](double t) { return 160 * std::pow(380.0 / 160, smoothstep(t / 0.9)) * (1 - 0.22 * smoothstep((t - 1.1) / 1.0)); },
                    2.2, {1.0, 0.45, 0.18, 0.07}, rate),
          0.9, 0.35, rate);
    addAt(whales,
          whaleCall([](double t) { return 500 + 420 * smoothstep(t / 0.5) - 520 * smoothstep((t - 0.7) / 0.8); },
                    1.6, {1.0, 0.3, 0.1}, rate),
          4.3, 0.3, rate);
    addAt(whales, whaleCall([](double t) { return 115 - 25 * smoothstep(t / 0.8); }, 0.8, {1.0, 0.6, 0.4, 0.25, 0.15}, rate),
          6.3, 0.25, rate);
    foldLoop(whales, samplesFor(loop, rate));
    reverbLoop(whales, rate, 3.0, 0.5, 0.6);

    addBed(whales, surf, 1.0);
    finishLoop(whales, rate);
    return whales;
}

// A hound's bark: a rough, breathy burst whose pitch drops as the mouth opens.
Buffer bark(double f0, uint64_t seed, int rate) {
    const double length = 0.26;
    VoiceParams v;
    v.pitch = [=](double t) { return f0 * (1.25 - 0.45 * smoothstep(t / 0.2)); };
    Envelope shape({{0, 0}, {0.012, 1.0}, {0.05, 0.85}, {0.16, 0.35}, {length, 0}});
    v.amp = [=](double t) { return shape.at(t); };
    v.breath = [](double t) { return 0.35 - 0.15 * std::min(1.0, t / 0.1); };
    v.formants = [](double t, double f[3]) {
        double open = smoothstep(t / 0.04), close = smoothstep((t - 0.05) / 0.15);
        f[0] = 450 + 380 * open - 220 * close;
        f[1] = 1000 + 450 * open - 250 * close;
        f[2] = 2400 + 300 * open;
    };
    v.roughness = 0.8;
    v.duty = 0.2;
    return formantVoice(v, length, rate, seed);
}

// The hound's bay: a long "aroo", the vowel rounding as it falls.
Buffer bay(uint64_t seed, int rate) {
    const double length = 1.15;
    VoiceParams v;
    v.pitch = [=](double t) {
        double hz = 330 + 95 * smoothstep(t / 0.15) - 100 * smoothstep((t - 0.7) / 0.45);
        return hz * (1.0 + 0.02 * std::sin(kTwoPi * 5.2 * t) * smoothstep((t - 0.2) / 0.2));
    };
    Envelope shape({{0, 0}, {0.06, 0.9}, {0.3, 1.0}, {0.8, 0.8}, {length, 0}});
    v.amp = [=](double t) { return shape.at(t); };
    v.breath = [](double) { return 0.12; };
    v.formants = [=](double t, double f[3]) {
        double round = smoothstep((t - 0.2) / 0.7);
        f[0] = 720 - 320 * round;
        f[1] = 1250 - 450 * round;
        f[2] = 2500 - 200 * round;
    };
    v.roughness = 0.3;
    v.duty = 0.25;
    return formantVoice(v, length, rate, seed);
}

// Barking hound: two barks, a bay, three quick barks; 4.2 seconds in a yard.
Buffer barkingHound(int rate) {
    const double loop = 4.2;
    Buffer mix(samplesFor(loop, rate), 0.f);
    addAt(mix, bark(300, 121, rate), 0.03, 1.0, rate);
    addAt(mix, bark(320, 122, rate), 0.41, 0.9, rate);
    addAt(mix, bay(123, rate), 1.03, 0.8, rate);
    addAt(mix, bark(290, 124, rate), 2.73, 1.0, rate);
    addAt(mix, bark(315, 125, rate), 3.03, 0.85, rate);
    addAt(mix, bark(300, 126, rate), 3.33, 0.95, rate);
    foldLoop(mix, samplesFor(loop, rate));
    reverbLoop(mix, rate, 0.9, 0.5, 0.18);
    finishLoop(mix, rate);
    return mix;
}

// ---------------------------------------------------------------------------
// [SECTION] Alarms from bells and machines
// ---------------------------------------------------------------------------

// The hard hammer's click on metal: a few milliseconds of bright noise.
Buffer hammerClank(double hz, double seconds, uint64_t seed, int rate) {
    Rng rng(seed);
    Biquad band = Biquad::bandpass(hz, 1.2, rate);
    Buffer out(samplesFor(seconds * 6, rate), 0.f);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = float(band.process(rng.bipolar()) * strike(double(i) / rate, 0.0005, seconds));
    return out;
}

// Cable car: the gripman's brass bell, "ding-ding, ding-ding, ding-ding-ding-ding",
// over the cable's rumble and the clack of the rails; 3.2 seconds.
Buffer cableCarBell(int rate) {
    const double loop = 3.2;
    const std::vector<Mode> brass = {
        {1.0, 1.0, 1.1, 1.3}, {1.48, 0.3, 0.55}, {2.16, 0.55, 0.65, 2.0}, {2.76, 0.4, 0.42},
        {3.42, 0.3, 0.3},     {4.1, 0.25, 0.22}, {5.2, 0.18, 0.16},       {6.9, 0.12, 0.1},
    };
    const double strikes[] = {0.03, 0.22, 0.83, 1.02, 1.63, 1.79, 1.95, 2.11};
    Buffer mix(samplesFor(loop, rate), 0.f);
    for (int i = 0; i < 8; ++i) {
        double velocity = (i % 2) ? 0.82 : 1.0;
        addAt(mix, strikeModes(880, brass, velocity, 1.15, rate), strikes[i], 1.0, rate);
        addAt(mix, hammerClank(4200, 0.003, 130 + i, rate), strikes[i], 0.5 * velocity, rate);
    }
    // Wheels over a rail joint: two low knocks, front and rear truck.
    for (double at : {0.45, 0.6, 2.05, 2.2}) {
        addAt(mix, strikeModes(95, {{1.0, 1.0, 0.04}, {2.7, 0.5, 0.02}, {7.3, 0.25, 0.008}}, 0.5, 1.0, rate), at, 1.0, rate);
        addAt(mix, hammerClank(900, 0.006, uint64_t(at * 100), rate), at, 0.3, rate);
    }
    foldLoop(mix, samplesFor(loop, rate));
    reverbLoop(mix, rate, 1.0, 0.5, 0.15);

    BrownNoise brown(141);
    Svf rumbleFilter;
    Sine cableHum;
    Buffer street = noiseBed(loop, rate, [&](double t) {
        double r = rumbleFilter.process(brown.next(), 170, 0.8, rate).low;
        return r + 0.08 * cableHum.next(58, rate) * (0.8 + 0.2 * std::sin(kTwoPi * t / loop * 3));
    });
    addBed(mix, street, 0.35);
    finishLoop(mix, rate);
    return mix;
}

// A large church bell tolling every 2.5 seconds: hum, prime, minor-third
// tierce, quint, nominal and the upper partials, each a slowly beating
// doublet, the hum ringing on under the next strike; five seconds.
Buffer churchBell(int rate) {
    const double loop = 5.0, prime = 174.6;  // F3
    // The nominal carries the strike note; the hum and prime hum on beneath.
    const std::vector<Mode> bell = {
        {0.5, 0.28, 6.0, 0.4},   // hum
        {1.0, 0.4, 4.5, 0.7},    // prime
        {1.19, 0.5, 3.5, 0.5},   // tierce
        {1.5, 0.2, 2.0},         // quint
        {2.0, 1.0, 3.0, 1.1},    // nominal
        {2.51, 0.45, 1.6},       {2.66, 0.4, 1.4}, {3.01, 0.45, 1.2, 1.5}, {4.0, 0.35, 0.8},
        {5.33, 0.25, 0.5},       {6.7, 0.18, 0.35}, {8.2, 0.12, 0.22}, {10.1, 0.08, 0.15},
    };
    Buffer mix(samplesFor(loop, rate), 0.f);
    for (int i = 0; i < 2; ++i) {
        double at = 0.03 + i * 2.5;
        addAt(mix, strikeModes(prime, bell, i ? 0.92 : 1.0, 1.2, rate), at, 1.0, rate);
        addAt(mix, hammerClank(1800, 0.012, 150 + i, rate), at, 0.3, rate);
    }
    foldLoop(mix, samplesFor(loop, rate));
    reverbLoop(mix, rate, 3.0, 0.45, 0.3);
    finishLoop(mix, rate);
    return mix;
}

// The old telephone: a hammer between two small bells, swinging at 20 Hz
// and striking each once per swing; two seconds of ringing, two of quiet.
Buffer oldTelephone(int rate) {
    const double loop = 4.0, ring = 2.0, hammerHz = 20.0;
    const double ratios[] = {1.0, 2.19, 3.6, 4.98, 6.3};
    const double amps[] = {1.0, 0.5, 0.35, 0.2, 0.12};
    const double decays[] = {0.7, 0.35, 0.2, 0.12, 0.08};
    const double bellHz[] = {1020, 1275};
    Rng rng(161);
    const size_t length = samplesFor(ring + decays[0] * 9.5, rate);
    Buffer mix(length, 0.f);
    for (int b = 0; b < 2; ++b) {
        std::vector<Resonator> modes;
        for (int m = 0; m < 5; ++m) modes.emplace_back(bellHz[b] * ratios[m], decays[m], rate);
        std::vector<double> hits(length, 0.0);
        for (int k = 0; k < int(ring * hammerHz); ++k) {
            size_t at = samplesFor(k / hammerHz + b / (2 * hammerHz), rate);
            double force = rng.range(0.85, 1.1) * (k == 0 ? 0.7 : 1.0);
            hits[at] += force * 0.6;  // a three-sample tap: the hammer's felt-less ball
            hits[at + 1] += force;
            hits[at + 2] += force * 0.6;
        }
        for (size_t i = 0; i < length; ++i) {
            double y = 0;
            for (int m = 0; m < 5; ++m) y += amps[m] * modes[m].process(hits[i]);
            mix[i] += float(y * 0.15);
        }
    }
    // The armature's buzz while the ringer is driven.
    Biquad buzzTone = Biquad::lowpass(450, 0.9, rate);
    for (size_t i = 0; i < length; ++i) {
        double t = double(i) / rate;
        double drive = gate(t, 0, ring, 0.01) * (0.5 + 0.5 * std::sin(kTwoPi * 2 * hammerHz * t));
        mix[i] += float(buzzTone.process(rng.bipolar()) * drive * 0.25);
    }
    foldLoop(mix, samplesFor(loop, rate));
    reverbLoop(mix, rate, 0.6, 0.5, 0.12);
    finishLoop(mix, rate);
    return mix;
}

// A V-twin's exhaust at the bike: uneven firing (45-degree twin: 315 and 405
// degrees between the two cylinders), each firing ringing the pipes.
Buffer vTwinExhaust(double seconds, const std::function<double(double)>& rpm, int rate) {
    Rng rng(171);
    Resonator pipes[] = {Resonator(85, 0.03, rate), Resonator(230, 0.02, rate), Resonator(520, 0.012, rate),
                         Resonator(1300, 0.006, rate)};
    const double pipeGain[] = {1.0, 0.6, 0.35, 0.2};
    Biquad roarBand = Biquad::bandpass(1500, 0.8, rate);
    Buffer out(samplesFor(seconds, rate), 0.f);
    double cycle = 0, burst = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double before = cycle;
        cycle += rpm(t) / 120.0 / rate;  // one cycle = two turns of the crank
        double impulse = 0;
        for (double fire : {0.0, 315.0 / 720.0}) {
            // before is in [0, 1); cycle may have just passed 1.
            if ((before < fire && cycle >= fire) || cycle >= fire + 1) {
                impulse += rng.range(0.8, 1.15) * (fire == 0 ? 1.0 : 0.9);
                burst = 1.0;
            }
        }
        cycle -= std::floor(cycle);
        double y = 0;
        for (int p = 0; p < 4; ++p) y += pipeGain[p] * pipes[p].process(impulse);
        y += roarBand.process(rng.bipolar()) * burst * 0.9;
        burst *= std::exp(-1.0 / (0.004 * rate));
        out[i] = float(std::tanh(1.5 * y));
    }
    return out;
}

// Classic motorcycle: a V-twin riding past at 100 km/h, 5 m from the
// listener, heard through the travel time of sound (hence the Doppler drop),
// spreading loss and air that dulls it with distance; six seconds.
Buffer motorcycleDriveBy(int rate) {
    const double loop = 6.0, fade = 0.5, speed = 27.0, closest = 5.0, passAt = 3.0, sound = 343.0;
    const double preroll = 0.4;  // the longest travel time, so the source exists when first heard
    auto distance = [&](double t) {
        double x = speed * (t - passAt);
        return std::sqrt(x * x + closest * closest);
    };
    auto rpm = [&](double t) { return 2500 + 650 * smoothstep((t + preroll - 1.2) / 3.0); };
    Buffer engine = vTwinExhaust(loop + fade + preroll, rpm, rate);

    Rng rng(172);
    BrownNoise road(173);
    Svf air, rush, roadFilter;
    Buffer heard(samplesFor(loop + fade, rate), 0.f);
    for (size_t i = 0; i < heard.size(); ++i) {
        double t = double(i) / rate;
        double r = distance(t);
        double emitted = (t - r / sound + preroll) * rate;
        size_t k = size_t(emitted);
        double frac = emitted - double(k);
        double s = k + 1 < engine.size() ? engine[k] * (1 - frac) + engine[k + 1] * frac : 0.0;
        double near = closest / r;
        double dull = air.process(s, 1200 + 9000 * std::pow(near, 0.7), 0.7, rate).low;
        double wind = rush.process(rng.bipolar(), 1800, 0.6, rate).band * near * near * 0.25;
        double bed = roadFilter.process(road.next(), 250, 0.7, rate).low * 0.03;
        heard[i] = float(dull * near + wind + bed);
    }
    crossfadeLoop(heard, samplesFor(loop, rate), samplesFor(fade, rate));
    finishLoop(heard, rate);
    return heard;
}

// ---------------------------------------------------------------------------
// [SECTION] Digital alarms
// ---------------------------------------------------------------------------

// Repeats one cycle of beeps (on-times within the cycle) to fill `cycles` cycles.
Buffer beepPattern(const Buffer& beep, const std::vector<double>& onsets, double cycle, int cycles, int rate) {
    Buffer mix(samplesFor(cycle * cycles, rate), 0.f);
    for (int c = 0; c < cycles; ++c)
        for (double at : onsets) addAt(mix, beep, c * cycle + at, 1.0, rate);
    foldLoop(mix, samplesFor(cycle * cycles, rate));
    finishLoop(mix, rate);
    return mix;
}

// Digital whirly bird: bursts of rapid upward chirps from a piezo square wave.
Buffer digitalWhirlyBird(int rate) {
    const double loop = 3.0, burst = 0.5, cycle = 0.75;
    Pulse piezo;
    Biquad soften = Biquad::lowpass(7000, 0.7, rate);
    Biquad ring = Biquad::peaking(2800, 2.0, 5.0, rate);
    Buffer out(samplesFor(loop, rate), 0.f);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double inCycle = std::fmod(t, cycle);
        double sweep = std::fmod(t * 14.0, 1.0);
        double hz = (1600 + 1400 * std::pow(sweep, 0.7)) * (1.0 + 0.15 * inCycle / burst);
        double on = gate(inCycle, 0, burst, 0.004);
        out[i] = float(ring.process(soften.process(piezo.next(hz, rate) * on)));
    }
    finishLoop(out, rate);
    return out;
}

// Classic digital: four beeps and a breath, once a second, at 2.73 kHz.
Buffer classicDigital(int rate) {
    Buffer beep = toneBurst(2730, 0.07, {1.0, 0, 0.28, 0, 0.12}, 0.003, rate);
    return beepPattern(beep, {0.0, 0.125, 0.25, 0.375}, 1.0, 3, rate);
}

// Sharp digital: higher (4.1 kHz), harsher (even and odd harmonics, hard
// edges), faster: six quick beeps per 0.8 s.
Buffer sharpDigital(int rate) {
    Buffer beep = toneBurst(4100, 0.05, {1.0, 0.55, 0.4, 0.3}, 0.0012, rate);
    return beepPattern(beep, {0.0, 0.09, 0.18, 0.27, 0.36, 0.45}, 0.8, 4, rate);
}

// Slow digital: one long, mellow beep every 1.2 s.
Buffer slowDigital(int rate) {
    Buffer beep = toneBurst(1600, 0.45, {1.0, 0, 0.22, 0, 0.08}, 0.01, rate);
    return beepPattern(beep, {0.0}, 1.2, 3, rate);
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Registration
// ---------------------------------------------------------------------------

void registerSounds(Registry& registry) {
    using F = SoundFormat;
    registry.sound("zelvora_sound.wav", F::Wav, startupChime);
    registry.sound("system_vibrate.wav", F::Wav, vibrateBuzz);
    registry.sound("system_click.wav", F::Wav, systemTick);
    registry.sound("button_push.mp3", F::Mp3, buttonClick);
    registry.sound("screen_up_down.mp3", F::Mp3, slideWhoosh);
    registry.sound("saxophone_cool_riff_1.mp3", F::Mp3, saxophoneRiff);
    registry.sound("farm_birds_loon_sheep.mp3", F::Mp3, farmMorning);
    registry.sound("loud_thunder_close_thunder_crack.mp3", F::Mp3, thunderClouds);
    registry.sound("whales_surf.mp3", F::Mp3, oceanSurf);
    registry.sound("piano_loop_110_bpm_1.mp3", F::Mp3, pianoLoop);
    registry.sound("san_franciso_cable_car_bell.mp3", F::Mp3, cableCarBell);
    registry.sound("motorcycle_harley_davidson_drive_by_center_03.mp3", F::Mp3, motorcycleDriveBy);
    registry.sound("hound_dog_barking.mp3", F::Mp3, barkingHound);
    registry.sound("church_bell_1.mp3", F::Mp3, churchBell);
    registry.sound("old_telephone_ringing_bell_type.mp3", F::Mp3, oldTelephone);
    registry.sound("cell_phone_4_ring_6.mp3", F::Mp3, cellPhoneRing);
    registry.sound("digital_alarm.mp3", F::Mp3, digitalWhirlyBird);
    registry.sound("alarm_clock_electric_2.mp3", F::Mp3, classicDigital);
    registry.sound("alarm_clock_electric_1.mp3", F::Mp3, sharpDigital);
    registry.sound("digital_alarm_clock_alarm_tone.mp3", F::Mp3, slowDigital);
}

}  // namespace resgen
