/*
 * Synthesises a stereo sound for a clip's name out of oscillators, noise and filters. StandInFor
 * finds the recipe, role, loudness and seed in the sound table; RenderStandIn lets the recipe add
 * its voices to a mono Canvas, then closes the loop or fades the end, spreads the result to stereo
 * and scales it to the asked loudness. Because of that last step the amplitudes inside a recipe
 * only set its parts against each other. Random numbers come from the Canvas's own generator,
 * seeded by the clip's name, so rendering the same clip again gives the same samples.
 */
#include "frontend/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <set>
#include <string>

#include "engine/Audio/SoundTable.h"
#include "engine/Debug.h"

namespace frontend {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Nothing made here reaches above -1 dBFS, whatever its role asks.
constexpr float kCeiling = 0.891f;
// Seconds of the window in which a short sound's loudest moment is measured: 2400 frames at 48000
// Hz.
constexpr double kWindow = 0.05;

// 32-bit FNV-1a. A name gives the same number in every run, which keeps a clip's random details
// from changing between runs.
std::uint32_t Hash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

struct Rng {
    // Must not be zero: the shifts below would then give zero for ever. RenderStandIn sets the
    // lowest bit of the seed for this.
    std::uint32_t state;
    float Uniform() {  // 0..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The upper 24 bits fit a float exactly, so the result can be 0 but stays below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
};

// A second-order filter (the usual cookbook shapes), for noise coloured into
// wood, metal, breath and air.
struct Biquad {
    // Until Set is called these pass the input through unchanged.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    // The last two inputs and outputs. Set leaves them alone, so a filter can be retuned in the
    // middle of a sound without a click.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    enum class Shape { LowPass, HighPass, BandPass };
    void Set(Shape shape, double hz, double q, int rate) {
        // Keeps the frequency below half the sample rate, where the formulas hold: 7000 Hz asked
        // at a rate of 8000 becomes 3600.
        hz = std::clamp(hz, 10.0, rate * 0.45);
        const double w = kTwoPi * hz / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        const double a0 = 1.0 + alpha;
        switch (shape) {
            case Shape::LowPass:
                b0 = (1 - c) / 2;
                b1 = 1 - c;
                b2 = (1 - c) / 2;
                break;
            case Shape::HighPass:
                b0 = (1 + c) / 2;
                b1 = -(1 + c);
                b2 = (1 + c) / 2;
                break;
            case Shape::BandPass:
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                break;
        }
        // Divided through by a0 here, so Run has no division to do for each sample.
        b0 /= a0;
        b1 /= a0;
        b2 /= a0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    // Call it once a sample and in order, as each result depends on the two before it.
    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The mono buffer a recipe draws on. Sounds are summed, so they may overlap freely, and `seconds`
// includes the extra tail of a loop. Reordering a recipe's calls still changes the sound when they
// draw random numbers, since they share `rng`.
struct Canvas {
    int rate;
    double seconds;
    std::vector<double> x;
    Rng rng;

    // Adds `voice(t)` (t in seconds from `at`) over [at, at + dur), cut at
    // the canvas's end.
    template <class F>
    void Add(double at, double dur, F&& voice) {
        // A start past the end, or a negative length, leaves `from` at or beyond `to` and adds
        // nothing; recipes lean on this for clips shorter than they expect. At a rate of 1000, 0.2
        // s from 0.5 fills samples 500 to 699.
        const auto from = static_cast<std::size_t>(std::max(0.0, at) * rate);
        const auto to = std::min(x.size(), static_cast<std::size_t>(std::max(0.0, at + dur) * rate));
        // The voice is called once for each sample in rising order, which lets it carry phases and
        // filters along. As `from` is rounded down, the first t can be a hair below zero; both
        // envelopes answer 0 to that.
        for (std::size_t i = from; i < to; ++i) x[i] += voice(static_cast<double>(i) / rate - at);
    }
};

// Envelope: a linear rise over `attack`, then an exponential fall.
double Strike(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // `decay` is the time to fall to 37 per cent: with an attack of 0.01 and a decay of 0.1, the
    // level is 1 at 0.01 s and 0.37 at 0.11 s.
    return std::exp(-(t - attack) / decay);
}

// Envelope of a held sound: rises, holds, falls, over `dur`.
double Hold(double t, double dur, double attack, double release) {
    if (t < 0 || t > dur) return 0;
    // The lowest of the three lines wins. When rise and fall do not fit, the top is never reached:
    // 0.1 s with an attack of 0.05 and a release of 0.1 peaks at 0.67. The small floors keep a
    // zero attack or release from dividing by zero.
    return std::min({1.0, t / std::max(attack, 1e-4), (dur - t) / std::max(release, 1e-4)});
}

// A body hit: a sine that drops in pitch, over a thud of filtered noise.
void Thump(Canvas& c, double at, double f0, double f1, double decay, double amp) {
    // Summed sample by sample: with a moving pitch, a sine taken from f times t would sweep
    // wrongly.
    double phase = 0;
    Biquad body;
    body.Set(Biquad::Shape::LowPass, f0 * 4, 0.7, c.rate);
    Rng& r = c.rng;
    // After eight decays the envelope is down to 0.0003, so cutting it there is not heard.
    c.Add(at, decay * 8, [&](double t) {
        // The drop has its own time of 40 ms whatever the decay: from 80 towards 38 Hz it is at
        // about 53 Hz after 0.04 s.
        const double f = f1 + (f0 - f1) * std::exp(-t / 0.04);
        phase += kTwoPi * f / c.rate;
        const double e = Strike(t, 0.002, decay);
        return amp * e * (std::sin(phase) + 0.5 * body.Run(r.Bipolar()));
    });
}

// Filtered noise with a strike envelope: scrapes, knocks' attack, paper.
void Burst(Canvas& c, double at, double center, double q, double attack, double decay, double amp) {
    Biquad band;
    band.Set(Biquad::Shape::BandPass, center, q, c.rate);
    Rng& r = c.rng;
    // Seven decays leave under a thousandth of the peak.
    c.Add(at, attack + decay * 7,
          [&](double t) { return amp * Strike(t, attack, decay) * band.Run(r.Bipolar()) * 3.0; });
}

// Inharmonic partials dying away: metal, glass, a bell.
void Ping(Canvas& c, double at, std::initializer_list<double> partials, double decay, double amp) {
    const std::vector<double> p(partials);
    c.Add(at, decay * 7, [&](double t) {
        double s = 0;
        // Later partials start quieter and die sooner: the fourth begins at a quarter of the first
        // and fades 2.8 times as fast, so the ring grows duller as it dies.
        for (std::size_t k = 0; k < p.size(); ++k)
            s += std::sin(kTwoPi * p[k] * t) * std::exp(-t * (1.0 + 0.6 * static_cast<double>(k)) / decay) /
                 static_cast<double>(k + 1);
        // A rise of one millisecond takes the click off the start.
        return amp * s * std::min(1.0, t / 0.001);
    });
}

// The partials are not whole multiples, which is what makes it a bell and not a plain note: 440 Hz
// brings 884, 1214 and 2376 Hz with it.
void Bell(Canvas& c, double at, double f, double decay, double amp) {
    Ping(c, at, {f, f * 2.01, f * 2.76, f * 5.4}, decay, amp);
}

// A throat: a buzzing pulse through three formants, with breath; the pitch
// glides from f0 to f1 and wavers.
void Voice(Canvas& c, double at, double dur, double f0, double f1, std::array<double, 3> formants, double breath,
           double amp) {
    std::array<Biquad, 3> f;
    // The bands get narrower upwards, with a Q of 6, 8 and 10.
    for (int k = 0; k < 3; ++k) f[k].Set(Biquad::Shape::BandPass, formants[k], 6.0 + 2.0 * k, c.rate);
    double phase = 0;
    Rng& r = c.rng;
    // Drawn once a call, so two syllables of a laugh do not waver alike.
    const double wobble = r.Range(4.5, 7.0);
    c.Add(at, dur, [&](double t) {
        const double pitch = (f0 + (f1 - f0) * t / dur) * (1.0 + 0.03 * std::sin(kTwoPi * wobble * t));
        phase += pitch / c.rate;
        // Phase is counted in turns and kept in 0 to 1, which the next line stretches to a saw
        // from -1 to 1.
        phase -= std::floor(phase);
        const double pulse = 2.0 * phase - 1.0 + breath * r.Bipolar();
        const double s = f[0].Run(pulse) + 0.7 * f[1].Run(pulse) + 0.3 * f[2].Run(pulse);
        return amp * Hold(t, dur, 0.02, 0.05) * s * 4.0;
    });
}

// A laugh: syllables of a voice, each a little lower than the last.
void Laugh(Canvas& c, double at, double dur, double pitch, double syllable, std::array<double, 3> formants,
           double breath, double amp) {
    double t = at;
    double p = pitch;
    // A syllable starts only while more than 60 per cent of one still fits, 0.12 s for a syllable
    // of 0.2. `syllable` must be above zero or the loop would not advance.
    while (t + syllable * 0.6 < at + dur) {
        Voice(c, t, syllable * 0.7, p * 1.08, p * 0.92, formants, breath, amp);
        Burst(c, t, formants[1], 1.5, 0.005, 0.03, amp * 0.4);  // the "h" before each
        t += syllable * c.rng.Range(0.9, 1.15);
        // Five per cent lower each time: ten syllables on, the pitch is at 60 per cent.
        p *= 0.95;
    }
}

// Wood under strain: a slipping pulse, irregular, through the resonance of
// a board.
void Creak(Canvas& c, double at, double dur, double pitch, double amp) {
    Biquad a, b;
    a.Set(Biquad::Shape::BandPass, 700, 5, c.rate);
    b.Set(Biquad::Shape::BandPass, 1650, 7, c.rate);
    // The time of the next slip. At a pitch of 25 the gaps start out at 28 to 52 ms, far enough
    // apart to be heard as single cracks.
    double next = 0;
    Rng& r = c.rng;
    c.Add(at, dur, [&](double t) {
        double impulse = 0;
        if (t >= next) {
            // One sample long; the sound is the two filters ringing after it.
            impulse = 1.0;
            const double p = pitch * (1.0 + 0.5 * std::sin(kTwoPi * 0.8 * t / dur));
            next = t + (1.0 / p) * r.Range(0.7, 1.3);
        }
        return amp * Hold(t, dur, 0.05, 0.1) * (a.Run(impulse) + 0.6 * b.Run(impulse)) * 6.0;
    });
}

// Cloth and air moving past: noise whose band sweeps from f0 to f1.
void Whoosh(Canvas& c, double at, double dur, double f0, double f1, double amp) {
    Biquad band;
    Rng& r = c.rng;
    c.Add(at, dur, [&](double t) {
        // The sweep goes by equal ratios, as pitch is heard: from 500 to 1400 Hz it passes 837
        // half way. Both ends must be above zero.
        band.Set(Biquad::Shape::BandPass, f0 * std::pow(f1 / f0, t / dur), 1.2, c.rate);
        // The squared sine is zero at both ends, so no separate fade is needed.
        return amp * std::pow(std::sin(std::numbers::pi * t / dur), 2.0) * band.Run(r.Bipolar()) * 3.0;
    });
}

// A plain tone with a few harmonics.
void Tone(Canvas& c, double at, double dur, double f, double amp, double attack, double release, double bright) {
    c.Add(at, dur, [&](double t) {
        // `bright` sets the second harmonic and its square the third: 0.3 gives 0.3 and 0.09.
        const double s = std::sin(kTwoPi * f * t) + bright * std::sin(kTwoPi * 2 * f * t) +
                         bright * bright * std::sin(kTwoPi * 3 * f * t);
        return amp * Hold(t, dur, attack, release) * s;
    });
}

// A tone sliding from f0 to f1, exponentially.
void Glide(Canvas& c, double at, double dur, double f0, double f1, double amp, double attack, double release) {
    double phase = 0;
    c.Add(at, dur, [&](double t) {
        // Adding up the phase keeps the slide smooth, and the octave above, taken from twice the
        // same phase, stays locked to it.
        phase += kTwoPi * f0 * std::pow(f1 / f0, t / dur) / c.rate;
        return amp * Hold(t, dur, attack, release) * (std::sin(phase) + 0.3 * std::sin(2 * phase));
    });
}

// Electricity: a buzz broken by crackle.
void Zap(Canvas& c, double at, double dur, double hum, double amp) {
    Biquad crackle;
    crackle.Set(Biquad::Shape::HighPass, 2500, 0.7, c.rate);
    Rng& r = c.rng;
    double gate = 1;
    c.Add(at, dur, [&](double t) {
        // The chance is taken for each sample, so at 48000 Hz the buzz changes strength about 96
        // times a second and holds in between.
        if (r.Uniform() < 0.002) gate = r.Range(0.2, 1.0);
        const double saw = 2.0 * std::fmod(hum * t, 1.0) - 1.0;
        const double s = 0.6 * saw * gate + crackle.Run(r.Bipolar()) * (r.Uniform() < 0.3 ? 1.0 : 0.2);
        // At the end of `dur` this is still near 0.11. A zap as long as its clip is brought to
        // zero by the closing fade in RenderStandIn.
        return amp * Strike(t, 0.003, dur * 0.45) * s;
    });
}

// The attack: a boom, then a scream of detuned, overdriven voices sliding
// up, shaken by a fast tremolo, over a wall of noise.
void Scream(Canvas& c, double f0, double f1, double ring, double amp) {
    // Fills the whole canvas, so the clip's length sets how long the scream is held.
    const double dur = c.seconds;
    Thump(c, 0.0, 90, 35, 0.35, amp * 1.2);
    std::array<double, 4> phase{};
    // Three voices almost in unison beat roughly against each other; the fourth is a fifth above.
    const std::array<double, 4> detune{1.0, 1.013, 0.987, 1.5};
    Biquad air;
    air.Set(Biquad::Shape::BandPass, 3000, 0.8, c.rate);
    Rng& r = c.rng;
    c.Add(0.0, dur, [&](double t) {
        // Most of the slide comes at once: from 420 to 950 Hz it has reached about 755 after 0.12
        // s.
        const double rise = 1.0 - std::exp(-t / 0.12);
        const double f = f0 + (f1 - f0) * rise;
        double s = 0;
        for (std::size_t k = 0; k < phase.size(); ++k) {
            phase[k] += f * detune[k] * (1.0 + 0.02 * std::sin(kTwoPi * 7 * t)) / c.rate;
            phase[k] -= std::floor(phase[k]);
            s += 2.0 * phase[k] - 1.0;
        }
        // Multiplying by a sine replaces the voices' tones with sums and differences, which sounds
        // metallic; 0 leaves them as they are.
        if (ring > 0) s *= std::sin(kTwoPi * ring * t);
        const double tremolo = 0.75 + 0.25 * std::sin(kTwoPi * 23 * t);
        const double noise = air.Run(r.Bipolar()) * 2.0;
        // The tanh holds voices and noise within 1 however hard they are driven, and adds the
        // harshness.
        return amp * Hold(t, dur, 0.004, 0.35) * tremolo * std::tanh(1.8 * s + noise);
    });
}

// A slow drone: two detuned saws in a low filter that opens and closes.
void Drone(Canvas& c, double f, double amp, double sweep) {
    Biquad low;
    double p1 = 0, p2 = 0;
    int n = 0;
    c.Add(0.0, c.seconds, [&](double t) {
        // Retuned every 64 samples, the first included, so the filter is set before it is run. The
        // cutoff moves between 40 and 400 Hz, once round in `sweep` seconds.
        if (n++ % 64 == 0) low.Set(Biquad::Shape::LowPass, 220 + 180 * std::sin(kTwoPi * t / sweep), 1.5, c.rate);
        p1 += f / c.rate;
        // A detune of 0.6 per cent makes a slow beat: at 55 Hz, one about every three seconds.
        p2 += f * 1.006 / c.rate;
        p1 -= std::floor(p1);
        p2 -= std::floor(p2);
        // Two ramps of 0 to 1 less 1 are centred on zero.
        return amp * low.Run(p1 + p2 - 1.0) * std::min(1.0, t / 0.5);
    });
}

// Air in a room: brown noise through a low filter.
void Air(Canvas& c, double cutoff, double amp) {
    Biquad low;
    low.Set(Biquad::Shape::LowPass, cutoff, 0.7, c.rate);
    double brown = 0;
    Rng& r = c.rng;
    c.Add(0.0, c.seconds, [&](double t) {
        // Each step keeps 99.5 per cent of the last value, so the random walk cannot wander off:
        // it stays within 10 either way.
        brown = 0.995 * brown + 0.05 * r.Bipolar();
        return amp * low.Run(brown) * (0.8 + 0.2 * std::sin(kTwoPi * t / 5.3));
    });
}

// A melody of bells over the loop, with its echo.
void Melody(Canvas& c, const std::vector<double>& notes, double step, double amp) {
    // `notes` must not be empty and `step` must be above zero. The tune starts over as often as
    // the length allows.
    for (std::size_t i = 0;; ++i) {
        const double at = 0.8 + static_cast<double>(i) * step;
        // A bell with less than a second left would be cut off while loud, so the tune ends here.
        if (at + 1.0 > c.seconds) break;
        const double f = notes[i % notes.size()];
        // A zero is a rest: it makes no sound but still takes its step.
        if (f <= 0) continue;
        Bell(c, at, f, 1.1, amp);
        Bell(c, at + step * 0.5, f, 0.9, amp * 0.25);  // the echo from the dark
        // A soft held note an octave below joins the bells together.
        Tone(c, at, step * 0.9, f / 2, amp * 0.25, 0.3, 0.5, 0.2);
    }
}

constexpr double kA2 = 110.0;
// Note(12) is 880 Hz, Note(-12) is 220 and Note(3) about 523.
double Note(int semitones) { return kA2 * 4.0 * std::pow(2.0, semitones / 12.0); }  // from A4

// ---- The recipes, one a clip (or a family of clips).

void OfficeAmbience(Canvas& c) {
    Air(c, 350, 1.0);
    Tone(c, 0.0, c.seconds, 100, 0.05, 0.5, 0.01, 0.4);  // the tubes overhead
    // A creak lasts 0.9 s and needs 2 s of room, so none falls in the stretch where a loop's end
    // is laid over its start. A canvas of 4 s or less has none.
    for (double at = 2.0; at + 2.0 < c.seconds; at += c.rng.Range(4.0, 7.0)) Creak(c, at, 0.9, 25, 0.05);
}

void VentAmbience(Canvas& c) {
    Air(c, 220, 1.0);
    Drone(c, 41.2, 0.25, 9.0);
    // Gaps are drawn anew each time, so the pings keep no beat.
    for (double at = 1.5; at + 1.0 < c.seconds; at += c.rng.Range(2.5, 5.0)) Ping(c, at, {523, 1187, 1893}, 0.2, 0.04);
}

void HouseAmbience(Canvas& c) {
    Air(c, 500, 1.0);
    Drone(c, 36.7, 0.2, 11.0);
    for (double at = 3.0; at + 2.0 < c.seconds; at += c.rng.Range(5.0, 8.0)) Creak(c, at, 1.2, 18, 0.06);
}

void MenuMusic(Canvas& c) {
    // The two drones are about a fifth apart and sweep in 13 and 17 s, so their filters seldom
    // open together.
    Drone(c, 55.0, 0.6, 13.0);
    Drone(c, 82.4, 0.3, 17.0);
    Air(c, 300, 0.5);
    // Ten steps of 1.6 s: the tune comes round every 16 s.
    Melody(c, {Note(0), Note(3), Note(2), Note(-5), 0, Note(0), Note(-1), Note(-4), Note(-5), 0}, 1.6, 0.25);
}

void LoadingMusic(Canvas& c) {
    Drone(c, 36.7, 0.7, 7.0);
    Air(c, 250, 0.4);
    // The melody below has the same step of 1.2 s but starts at 0.8, so its bells come 0.3 s after
    // a beat, close behind the second thump.
    for (double at = 0.5; at + 0.5 < c.seconds; at += 1.2) {  // a slow heart
        Thump(c, at, 70, 40, 0.08, 0.25);
        Thump(c, at + 0.28, 65, 38, 0.07, 0.15);
    }
    Melody(c, {Note(-7), 0, Note(-4), 0, Note(-8), 0, 0, 0}, 1.2, 0.18);
}

void WarningDrone(Canvas& c) {
    Drone(c, 49.0, 0.7, 9.6);
    Air(c, 280, 0.6);
    // These times are fixed; on a shorter clip the Canvas cuts or drops the bells. The second is a
    // semitone lower.
    Bell(c, 1.5, Note(-17), 3.0, 0.15);
    Bell(c, 6.3, Note(-18), 3.0, 0.12);
}

void TrailerMusic(Canvas& c) {
    Drone(c, 43.65, 0.6, 6.0);
    Melody(c, {Note(-4), Note(-1), Note(3), Note(2), Note(-1), Note(-4), Note(-5), 0}, 1.1, 0.3);
    // One blow for every four steps of the melody.
    for (double at = 0.0; at + 0.5 < c.seconds; at += 4.4) Thump(c, at, 60, 30, 0.4, 0.6);
}

void StudioCard(Canvas& c) {
    Thump(c, 0.3, 80, 30, 0.6, 1.0);
    // A minor chord of 220, 262, 330 and 440 Hz that ends 0.1 s before the clip does. Under half a
    // second the length turns negative and nothing is added.
    for (double f : {Note(-12), Note(-9), Note(-5), Note(0)}) Tone(c, 0.4, c.seconds - 0.5, f, 0.12, 1.5, 1.5, 0.3);
    Bell(c, 1.2, Note(7), 1.6, 0.3);
}

void Static(Canvas& c) {
    Biquad hiss;
    hiss.Set(Biquad::Shape::LowPass, 7000, 0.7, c.rate);
    Rng& r = c.rng;
    c.Add(0.0, c.seconds, [&](double t) {
        // About 38 pops a second at 48000 Hz, up to three times as strong as the hiss going in.
        const double pop = r.Uniform() < 0.0008 ? r.Bipolar() * 3.0 : 0.0;
        return hiss.Run(r.Bipolar()) + pop + 0.15 * std::sin(kTwoPi * 60 * t);
    });
}

void DeepLaugh(Canvas& c, double pitch, double breath) {
    Laugh(c, 0.05, c.seconds - 0.1, pitch, 0.2, {650, 1080, 2650}, breath, 1.0);
}

void GrumboLaugh(Canvas& c) { DeepLaugh(c, 92 + 10 * c.rng.Uniform(), 0.3); }
void GoldenLaugh(Canvas& c) {
    DeepLaugh(c, 140, 0.2);
    for (double at = 0.1; at < c.seconds - 0.5; at += 0.45) Bell(c, at, Note(12), 0.4, 0.1);
}
void NightmareLaugh(Canvas& c) {
    // Slower and lower than the other laughs, with twice the breath of the plain one.
    Laugh(c, 0.05, c.seconds - 0.1, 62, 0.3, {500, 900, 2400}, 0.6, 1.0);
    Drone(c, 31, 0.4, 3.0);
}
void ChildLaugh(Canvas& c) { Laugh(c, 0.05, c.seconds - 0.1, 330, 0.13, {850, 1650, 3100}, 0.25, 1.0); }

// Someone walking, not something striking: a light heel and toe on a board
// with the scuff of a sole, quicker than the door's blows and far brighter,
// and a board that creaks under every other step.
void RuskelSteps(Canvas& c) {
    bool creaks = true;
    // A clip of one second gets three steps, at 0.03, 0.33 and 0.63, with creaks under the first
    // and third.
    for (double at = 0.03; at + 0.15 < c.seconds; at += 0.3) {
        Thump(c, at, 190, 130, 0.015, 0.3);                // the heel
        Burst(c, at, 1900, 1.5, 0.001, 0.012, 1.0);        // its click on the board
        Burst(c, at + 0.07, 2800, 1.2, 0.004, 0.03, 0.6);  // the toe's scuff
        if (creaks) Creak(c, at + 0.02, 0.12, 70, 0.25);
        creaks = !creaks;
    }
}

void CrawlStep(Canvas& c) {
    // The lowest partial moves between 410 and 450 Hz with the clip's name, so clips sharing this
    // recipe differ a little.
    Ping(c, 0.02, {410 + 40 * c.rng.Uniform(), 917, 1531}, 0.12, 0.5);
    Whoosh(c, 0.0, std::min(c.seconds, 0.3), 900, 1500, 0.5);
}

void DrossaStep(Canvas& c) {
    Thump(c, 0.02, 80, 38, 0.1, 1.0);
    Creak(c, 0.05, std::min(0.3, c.seconds - 0.05), 40, 0.4);
}

void DoorForcing(Canvas& c) {
    // The blows keep their times whatever the length: a clip of 2 s gets the first two.
    for (double at : {0.15, 1.25, 2.2}) {
        if (at + 0.3 > c.seconds) break;
        Thump(c, at, 75, 40, 0.12, 1.0);
        Burst(c, at, 260, 1.0, 0.002, 0.07, 0.6);
        Ping(c, at + 0.01, {311, 467, 733, 1187}, 0.2, 0.35);  // the frame's rattle
    }
    Creak(c, 0.5, std::min(0.6, c.seconds * 0.2), 30, 0.35);
    if (c.seconds > 2.0) Creak(c, 1.6, 0.5, 24, 0.35);
}

void DoorPush(Canvas& c) {
    Creak(c, 0.1, c.seconds - 0.3, 20, 0.8);
    // Placed by the clip's length, not at a fixed time: 1.2 s into a clip of 2 s.
    Thump(c, c.seconds * 0.6, 70, 40, 0.1, 0.7);
}

void DoorOpen(Canvas& c) {
    Creak(c, 0.0, 1.1, 15, 0.8);
    // The creak has stopped at 1.1 s, and the thud, its noise and the rattle land together after a
    // tenth of a second's gap.
    Thump(c, 1.2, 70, 30, 0.3, 1.0);
    Burst(c, 1.2, 400, 0.8, 0.002, 0.12, 0.8);
    Ping(c, 1.21, {287, 431, 690, 1020}, 0.4, 0.4);
}

void Jumpscare(Canvas& c) { Scream(c, 420, 950, 0, 1.0); }
void HighJumpscare(Canvas& c) { Scream(c, 800, 1900, 0, 1.0); }
// The third number is the ringing passed to Scream; the two recipes above pass 0 and keep their
// voices whole.
void MetalJumpscare(Canvas& c) { Scream(c, 500, 1250, 180, 1.0); }
void GhostJumpscare(Canvas& c) { Scream(c, 650, 1500, 90, 1.0); }

void TurnAway(Canvas& c) { Whoosh(c, 0.0, c.seconds, 500, 1400, 1.0); }
// Falls where turning away rises, so the two are heard as a pair.
void TurnBack(Canvas& c) { Whoosh(c, 0.0, c.seconds, 1400, 450, 1.0); }
void TurnFront(Canvas& c) { Whoosh(c, 0.0, c.seconds, 650, 1700, 1.0); }

void Chair(Canvas& c) {
    Glide(c, 0.02, std::min(0.35, c.seconds), 640, 940, 0.35, 0.02, 0.1);  // the squeak
    Biquad roll;
    roll.Set(Biquad::Shape::BandPass, 320, 1.0, c.rate);
    Rng& r = c.rng;
    c.Add(0.0, c.seconds, [&](double t) {
        // The rumble flutters between 0.2 and 1.0 of its strength, 13 times a second.
        return Hold(t, c.seconds, 0.05, 0.2) * (0.6 + 0.4 * std::sin(kTwoPi * 13 * t)) * roll.Run(r.Bipolar()) * 2.5;
    });
}

// Over within a tenth of a second, so other recipes use it as the click before their own sound.
// `pitch` moves the click and the ping; the thump stays put.
void Switch(Canvas& c, double pitch) {
    Burst(c, 0.0, pitch * 2, 1.5, 0.0005, 0.004, 1.0);
    Ping(c, 0.0, {pitch, pitch * 2.3}, 0.012, 0.6);
    Thump(c, 0.0, 200, 120, 0.01, 0.3);
}

void Flashlight(Canvas& c) {
    Switch(c, 2600);
    c.Add(0.03, std::min(0.25, c.seconds - 0.03), [&](double t) {  // the bulb's buzz
        // The envelope is measured on the full 0.25 s, so on a shorter clip the buzz is cut off
        // and not squeezed.
        return 0.15 * Hold(t, 0.25, 0.01, 0.1) * (2.0 * std::fmod(120 * t, 1.0) - 1.0);
    });
    Burst(c, 0.06, 3800, 1.0, 0.0005, 0.005, 0.7);
}

void Flash(Canvas& c) {
    Switch(c, 2400);
    Glide(c, 0.02, std::min(0.35, c.seconds - 0.02), 1800, 5200, 0.25, 0.005, 0.1);  // the charge let go
}

void LightOn(Canvas& c) { Switch(c, 3000); }
void LightOff(Canvas& c) { Switch(c, 1900); }
void ButtonPress(Canvas& c) { Switch(c, 2200); }
void Confirm(Canvas& c) {
    Switch(c, 2000);
    Bell(c, 0.02, Note(7), 0.15, 0.3);
}

void Charge(Canvas& c) { Tone(c, 0.0, std::min(0.08, c.seconds), 1320, 1.0, 0.003, 0.02, 0.25); }

void CellComplete(Canvas& c) {
    Tone(c, 0.0, 0.18, 660, 1.0, 0.003, 0.04, 0.25);
    // A fifth above the first beep, and 20 ms after it ends.
    Tone(c, 0.2, std::min(0.35, c.seconds - 0.2), 990, 1.0, 0.003, 0.15, 0.25);
}

void Shock(Canvas& c) { Zap(c, 0.0, c.seconds, 55, 1.0); }
void FlashlightZap(Canvas& c) {
    Zap(c, 0.0, c.seconds, 90, 1.0);
    Glide(c, 0.0, c.seconds * 0.6, 3000, 600, 0.2, 0.005, 0.2);
}

void FlashlightBreak(Canvas& c) {
    Switch(c, 1800);
    // Fourteen pings of random pitch are scattered over a quarter of a second; the offset of 1.37
    // keeps them from sounding like notes.
    for (int i = 0; i < 14; ++i) {  // glass
        const double f = c.rng.Range(2200, 6500);
        Ping(c, 0.03 + c.rng.Range(0.0, 0.25), {f, f * 1.37}, 0.05, 0.3);
    }
    Burst(c, 0.02, 4500, 0.7, 0.001, 0.06, 0.8);
}

void PowerOff(Canvas& c) {
    Glide(c, 0.0, std::min(1.4, c.seconds), 1100, 40, 0.6, 0.01, 0.3);
    Tone(c, 0.0, std::min(1.4, c.seconds), 60, 0.3, 0.01, 0.6, 0.6);
    // The glide and hum last at most 1.4 s; the thump follows them and is left out where it would
    // have no room.
    if (c.seconds > 1.6) Thump(c, 1.45, 60, 30, 0.15, 1.0);  // the breakers
}

void FanLoop(Canvas& c) {
    Biquad blades;
    blades.Set(Biquad::Shape::BandPass, 450, 0.8, c.rate);
    Rng& r = c.rng;
    c.Add(0.0, c.seconds, [&](double t) {
        // The hum at 48 Hz is four times the flutter of 12, so the two stay in step.
        return 0.8 * blades.Run(r.Bipolar()) * (0.7 + 0.3 * std::sin(kTwoPi * 12 * t)) +
               0.2 * std::sin(kTwoPi * 48 * t);
    });
}

void FanClick(Canvas& c) {
    Switch(c, 1500);
    Thump(c, 0.05, 150, 90, 0.02, 0.5);
}

void Pained(Canvas& c) {  // a character driven back by the light
    Voice(c, 0.02, c.seconds * 0.7, 130, 75, {450, 800, 2600}, 0.5, 1.0);
    Burst(c, 0.0, 1500, 0.8, 0.01, 0.15, 0.3);
}

void Shriek(Canvas& c) {
    // The voice rises in the first half of the clip, and the scurrying runs on from 0.3 s to
    // nearly the end.
    Voice(c, 0.02, c.seconds * 0.5, 420, 560, {300, 2300, 3000}, 0.3, 1.0);
    for (double at = 0.3; at < c.seconds - 0.2; at += 0.09) Burst(c, at, 1800, 2.0, 0.002, 0.02, 0.4);  // scurrying off
}

void VentTapping(Canvas& c) {
    for (double at = 0.1; at + 0.2 < c.seconds; at += c.rng.Range(0.25, 0.6))
        Ping(c, at, {530 + 60 * c.rng.Uniform(), 1213, 1877}, 0.09, 1.0);
    Whoosh(c, c.seconds * 0.4, c.seconds * 0.4, 700, 1100, 0.5);  // something dragged
}

void PhantomKnock(Canvas& c) {
    for (double at : {0.05, 0.3, 0.55}) {
        Thump(c, at, 140, 90, 0.03, 1.0);
        Ping(c, at, {390, 870, 1420}, 0.12, 0.6);
    }
}

void Distortion(Canvas& c) {
    Biquad band;
    band.Set(Biquad::Shape::BandPass, 900, 1.0, c.rate);
    Rng& r = c.rng;
    c.Add(0.0, c.seconds, [&](double t) {
        // The swaying number multiplies t itself, so the pitch heard swings wider than 50 to 90
        // Hz: near 7 Hz half way through and near 196 at the end.
        const double ring = std::sin(kTwoPi * (70 + 20 * std::sin(kTwoPi * t / c.seconds)) * t);
        return std::tanh(3.0 * band.Run(r.Bipolar()) * ring + 0.3 * std::sin(kTwoPi * 37 * t));
    });
}

void Win(Canvas& c) {
    // Semitones from A4: a minor chord climbing from 220 to about 659 Hz, with the last bell
    // struck at 1.6 s.
    const std::array<int, 6> notes{-12, -9, -5, 0, 3, 7};
    for (std::size_t i = 0; i < notes.size(); ++i)
        Bell(c, 0.1 + 0.3 * static_cast<double>(i), Note(notes[i]), 1.2, 0.5);
    Tone(c, 0.1, c.seconds - 0.2, Note(-24), 0.2, 0.5, 1.5, 0.3);
}

void Sparkle(Canvas& c) {
    // Four bells, each four semitones above the last and 0.07 s later, ending at 1760 Hz.
    for (int i = 0; i < 4; ++i) Bell(c, 0.02 + 0.07 * i, Note(12 + 4 * i), 0.2, 0.4);
}

void CupcakesDone(Canvas& c) {
    const std::array<int, 8> notes{0, 4, 7, 12, 7, 4, 12, 16};
    for (std::size_t i = 0; i < notes.size(); ++i)
        Bell(c, 0.1 + 0.3 * static_cast<double>(i), Note(notes[i]), 0.6, 0.4);
}

void Paper(Canvas& c) {
    Biquad band;
    band.Set(Biquad::Shape::BandPass, 3200, 0.7, c.rate);
    Rng& r = c.rng;
    c.Add(0.0, c.seconds, [&](double t) {
        // Three samples in ten pass at full strength and the rest at 0.15, which breaks the even
        // hiss into crackle.
        return Hold(t, c.seconds, 0.02, 0.2) * (r.Uniform() < 0.3 ? 1.0 : 0.15) * band.Run(r.Bipolar()) * 3.0;
    });
}

void Cue(Canvas& c) {  // a clip nobody made a sound for: short, soft, its own pitch
    // Reads the seed without drawing from it, so the pitch, 300 to 899 Hz, depends on the clip's
    // name alone.
    const double f = 300.0 + static_cast<double>(c.rng.state % 600);
    Tone(c, 0.0, std::min(0.25, c.seconds), f, 1.0, 0.01, 0.15, 0.3);
}

using Recipe = void (*)(Canvas&);

struct Named {
    std::string_view name;
    Recipe recipe;
};

// The recipes the sound table names.
constexpr Named kRecipes[] = {
    {"OfficeAmbience", OfficeAmbience},
    {"VentAmbience", VentAmbience},
    {"HouseAmbience", HouseAmbience},
    {"FanLoop", FanLoop},
    {"MenuMusic", MenuMusic},
    {"LoadingMusic", LoadingMusic},
    {"StudioCard", StudioCard},
    {"TrailerMusic", TrailerMusic},
    {"WarningDrone", WarningDrone},
    {"Win", Win},
    {"CupcakesDone", CupcakesDone},
    {"Static", Static},
    {"GrumboLaugh", GrumboLaugh},
    {"GoldenLaugh", GoldenLaugh},
    {"NightmareLaugh", NightmareLaugh},
    {"ChildLaugh", ChildLaugh},
    {"RuskelSteps", RuskelSteps},
    {"DrossaStep", DrossaStep},
    {"DoorForcing", DoorForcing},
    {"DoorPush", DoorPush},
    {"VentTapping", VentTapping},
    {"PhantomKnock", PhantomKnock},
    {"Distortion", Distortion},
    {"DoorOpen", DoorOpen},
    {"Jumpscare", Jumpscare},
    {"MetalJumpscare", MetalJumpscare},
    {"HighJumpscare", HighJumpscare},
    {"GhostJumpscare", GhostJumpscare},
    {"TurnAway", TurnAway},
    {"TurnBack", TurnBack},
    {"TurnFront", TurnFront},
    {"Chair", Chair},
    {"CrawlStep", CrawlStep},
    {"Flashlight", Flashlight},
    {"Flash", Flash},
    {"Charge", Charge},
    {"CellComplete", CellComplete},
    {"Shock", Shock},
    {"PowerOff", PowerOff},
    {"FlashlightZap", FlashlightZap},
    {"FlashlightBreak", FlashlightBreak},
    {"Pained", Pained},
    {"Shriek", Shriek},
    {"Sparkle", Sparkle},
    {"LightOn", LightOn},
    {"LightOff", LightOff},
    {"ButtonPress", ButtonPress},
    {"FanClick", FanClick},
    {"Confirm", Confirm},
    {"Paper", Paper},
    {"Cue", Cue},
};

// The name must match exactly, case included. Null means unknown, which HasRecipe tests for and
// RenderStandIn answers with Cue.
Recipe RecipeNamed(std::string_view name) {
    for (const Named& n : kRecipes)
        if (n.name == name) return n.recipe;
    return nullptr;
}

// The words the sound table may use for a role; RoleNamed gives nothing for any other.
constexpr struct {
    std::string_view name;
    SoundRole role;
} kRoles[] = {{"ambience", SoundRole::Ambience}, {"music", SoundRole::Music},         {"warning", SoundRole::Warning},
              {"steps", SoundRole::Steps},       {"jumpscare", SoundRole::Jumpscare}, {"action", SoundRole::Action},
              {"click", SoundRole::Click},       {"static", SoundRole::Static}};

// These sounds run on evenly, so their loudness is taken over the whole length; RenderStandIn also
// spreads them in stereo.
bool WholeLevel(SoundRole role) {
    return role == SoundRole::Ambience || role == SoundRole::Music || role == SoundRole::Static;
}

// A clip nobody made a sound for: a soft cue of its own pitch, so a new clip
// is never silent.
StandIn CueFor(std::string_view clip) { return {"Cue", SoundRole::Action, -22.0, 1.0f, std::string(clip)}; }

}  // namespace

std::optional<SoundRole> RoleNamed(std::string_view name) {
    for (const auto& r : kRoles)
        if (r.name == name) return r.role;
    return std::nullopt;
}

bool HasRecipe(std::string_view recipe) { return RecipeNamed(recipe) != nullptr; }

StandIn StandInFor(std::string_view clip) {
    const engine::SoundEntry* e = engine::SoundTable::Current().Find(clip);
    if (!e) return CueFor(clip);
    const auto role = RoleNamed(e->role);
    // One unknown name is enough to drop the whole entry: its loudness and volume are not used
    // either.
    if (!role || !HasRecipe(e->recipe)) {
        static std::set<std::string, std::less<>> told;
        if (told.insert(e->clip).second)
            engine::Debug::LogWarning("Front end: the sound table's \"" + e->clip + "\" names the role \"" + e->role +
                                      "\" and the recipe \"" + e->recipe +
                                      "\", one of which no stand-in knows; a soft cue plays for it");
        return CueFor(clip);
    }
    // The seed is the clip's name and not the recipe's, so clips that share a recipe still get
    // different random details.
    return {e->recipe, *role, e->heard, e->volume, std::string(clip)};
}

SoundRole RoleOf(std::string_view clip) { return StandInFor(clip).role; }

bool TimelineHasSound(std::string_view timeline) {
    const engine::SoundEntry* e = engine::SoundTable::Current().Find(timeline);
    // With no entry, or a role that is not known, the answer is no.
    return e && RoleNamed(e->role) == SoundRole::Jumpscare;
}

bool VideoHasSound(std::string_view video) {
    const engine::SoundEntry* e = engine::SoundTable::Current().Find(video);
    const auto role = e ? RoleNamed(e->role) : std::nullopt;
    return role == SoundRole::Music || role == SoundRole::Static;
}

double TargetLevelDb(std::string_view clip) { return StandInFor(clip).heard; }

// Gives the mean power in decibels, over the loudest stretch of `window` seconds or over
// everything when that is zero or less. Full scale held steady in both channels is 0 dB, and
// silence or an empty buffer is -200.
double LevelDb(const std::vector<float>& stereo, int rate, double window) {
    const std::size_t frames = stereo.size() / 2;
    auto power = [&](std::size_t f) {
        const double l = stereo[2 * f];
        const double r = stereo[2 * f + 1];
        return (l * l + r * r) / 2.0;
    };
    double best = 0.0;
    const std::size_t span = window > 0.0 ? std::max<std::size_t>(1, static_cast<std::size_t>(window * rate)) : frames;
    if (frames == 0) return -200.0;
    if (span >= frames) {
        for (std::size_t f = 0; f < frames; ++f) best += power(f);
        best /= static_cast<double>(frames);
    } else {
        double sum = 0.0;
        for (std::size_t f = 0; f < frames; ++f) {
            sum += power(f);
            // The sum slides along: with a span of 3, frame 3 comes in as frame 0 goes out. This
            // takes one pass whatever the span.
            if (f >= span) sum -= power(f - span);
            // Not judged before a full window has been summed.
            if (f + 1 >= span) best = std::max(best, sum / static_cast<double>(span));
        }
    }
    return best > 0.0 ? 10.0 * std::log10(best) : -200.0;
}

std::vector<float> RenderStandIn(const StandIn& s, double seconds, bool loops, int rate) {
    Recipe recipe = RecipeNamed(s.recipe);
    if (!recipe) recipe = Cue;
    rate = std::max(rate, 8000);
    // A length that is no number becomes one second, zero becomes a single sample, and ten minutes
    // is the most that is allocated.
    seconds = std::isfinite(seconds) ? std::clamp(seconds, 1.0 / rate, 600.0) : 1.0;
    // A loop is made longer and its overhang laid over its start.
    const double overlap = loops ? std::min(0.3, seconds * 0.25) : 0.0;
    // The overhang is 0.3 s, or a quarter of a short loop: 0.2 s for one of 0.8. Recipes see the
    // longer length and simply play on through it.
    Canvas c{rate, seconds + overlap, {}, Rng{Hash(s.seed) | 1u}};
    c.x.assign(static_cast<std::size_t>(c.seconds * rate) + 1, 0.0);
    recipe(c);

    // Rounding can bring the shortest length to no frames at all, which the divisions below could
    // not take.
    const std::size_t frames = std::max<std::size_t>(1, static_cast<std::size_t>(seconds * rate));
    std::vector<double> mono(c.x.begin(), c.x.begin() + static_cast<std::ptrdiff_t>(std::min(frames, c.x.size())));
    mono.resize(frames, 0.0);
    if (loops) {
        const auto n = std::min(static_cast<std::size_t>(overlap * rate), c.x.size() - frames);
        for (std::size_t i = 0; i < n; ++i) {
            // At i = 0 the start is replaced by the sample that came right after the loop's last
            // one, so the wrap has no jump. Sine and cosine keep the summed power even across the
            // blend.
            const double w = static_cast<double>(i) / static_cast<double>(n);
            mono[i] =
                mono[i] * std::sin(w * std::numbers::pi / 2) + c.x[frames + i] * std::cos(w * std::numbers::pi / 2);
        }
    } else {
        // No sound stops dead mid-wave.
        const std::size_t fade = std::min(frames, static_cast<std::size_t>(0.005 * rate));
        // Counted back from the end: the last sample becomes zero, and the level is full again 5
        // ms earlier.
        for (std::size_t i = 0; i < fade; ++i)
            mono[frames - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    }

    // Ambience and music are spread a little wider than the cues: the right
    // side hears the room 11 ms later.
    const bool wide = WholeLevel(s.role);
    const std::size_t lag = wide ? static_cast<std::size_t>(0.011 * rate) : 0;
    std::vector<float> stereo(frames * 2);
    for (std::size_t f = 0; f < frames; ++f) {
        stereo[2 * f] = static_cast<float>(mono[f]);
        // The delay wraps round, so the right side of a loop is as seamless as the left: with 1000
        // frames and a lag of 485, frame 0 hears frame 515. The remainder keeps the sum from going
        // below zero when the sound is shorter than the lag.
        const std::size_t g = (f + frames - lag % frames) % frames;
        stereo[2 * f + 1] = static_cast<float>(wide ? 0.7 * mono[f] + 0.3 * mono[g] : mono[f]);
    }

    // A single knock in a long clip is judged by its loudest 50 ms; averaged over the silence
    // around it, it would be turned up far too much.
    const double level = LevelDb(stereo, rate, wide ? 0.0 : kWindow);
    // Silence stays as it is, since its gain would be enormous.
    if (level <= -150.0) return stereo;
    // Decibels to a factor: a sound measured at -10 that should be heard at -22 is multiplied by
    // about 0.25.
    const auto gain = static_cast<float>(std::pow(10.0, (s.heard - level) / 20.0));
    // Peaks above the knee are rounded off towards the ceiling instead of
    // cut, so a loud hit keeps its weight and never reaches full scale.
    constexpr float kKnee = 0.6f;
    for (float& v : stereo) {
        const float a = std::fabs(v * gain);
        // The curve leaves the knee at the same slope, so there is no corner to hear: 0.6 stays
        // 0.6, 1.0 becomes about 0.86, and nothing passes the ceiling. This comes after the gain,
        // so a sound with high peaks ends slightly below its asked level.
        const float shaped = a <= kKnee ? a : kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
        v = std::copysign(shaped, v);
    }
    return stereo;
}

std::vector<float> RenderStandIn(std::string_view clip, double seconds, bool loops, int rate) {
    return RenderStandIn(StandInFor(clip), seconds, loops, rate);
}

}  // namespace frontend
