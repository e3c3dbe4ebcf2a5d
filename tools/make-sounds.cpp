// Makes the game's sounds: every clip is synthesised here from oscillators, noise and
// filters, and written as 16-bit mono WAV into assets/sounds/ (or the folder given as the
// first argument). The output is the same on every run, so the committed files can be
// rebuilt and compared at any time:
//
//   build/<dir>/tools/make-sounds            # writes assets/sounds/*.wav
//   build/<dir>/tools/make-sounds /tmp/out   # somewhere else
//
// Looping clips (engine, crowd, music) are built circularly: every event that runs past
// the end continues at the start, and filters are run round the loop twice so the state at
// the join is the state of a sound that has been running for ever. They loop without a
// click.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"

#ifndef TRACKLINE_ASSET_DIR
#define TRACKLINE_ASSET_DIR "assets"
#endif

namespace {

constexpr int kRate = 22050;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buf = std::vector<float>;

// ---- building blocks ------------------------------------------------------------------

// A small deterministic generator (xorshift64*), so every run writes the same files.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t Next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 2685821657736338717ull;
    }
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    float Noise() { return static_cast<float>(Unit() * 2.0 - 1.0); }
    int Int(int lo, int hi) { return lo + static_cast<int>(Unit() * (hi - lo + 1)); }

private:
    std::uint64_t s_;
};

// Second-order filters from the audio-EQ cookbook.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;

    float operator()(float in) {
        const double x = in;
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return static_cast<float>(y);
    }

    static Biquad Make(double b0, double b1, double b2, double a0, double a1, double a2) {
        Biquad f;
        f.b0 = b0 / a0;
        f.b1 = b1 / a0;
        f.b2 = b2 / a0;
        f.a1 = a1 / a0;
        f.a2 = a2 / a0;
        return f;
    }
    static Biquad LowPass(double hz, double q, int sr = kRate) {
        const double w = kTwoPi * hz / sr, c = std::cos(w), a = std::sin(w) / (2 * q);
        return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
    }
    static Biquad HighPass(double hz, double q, int sr = kRate) {
        const double w = kTwoPi * hz / sr, c = std::cos(w), a = std::sin(w) / (2 * q);
        return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
    }
    // Unity gain at the centre.
    static Biquad BandPass(double hz, double q, int sr = kRate) {
        const double w = kTwoPi * hz / sr, c = std::cos(w), a = std::sin(w) / (2 * q);
        return Make(a, 0, -a, 1 + a, -2 * c, 1 - a);
    }
    static Biquad Peak(double hz, double q, double db, int sr = kRate) {
        const double A = std::pow(10.0, db / 40.0);
        const double w = kTwoPi * hz / sr, c = std::cos(w), a = std::sin(w) / (2 * q);
        return Make(1 + a * A, -2 * c, 1 - a * A, 1 + a / A, -2 * c, 1 - a / A);
    }
};

// Runs a filter over a buffer once, from silence.
void Filter(Buf& b, Biquad f) {
    for (float& x : b) x = f(x);
}

// Runs a filter round a loop: the first pass only settles the filter's state.
void FilterLoop(Buf& b, Biquad f) {
    for (float x : b) f(x);
    for (float& x : b) x = f(x);
}

// One-pole low-pass round a loop (envelope followers, smoothing).
void SmoothLoop(Buf& b, double hz, int sr = kRate) {
    const double k = 1.0 - std::exp(-kTwoPi * hz / sr);
    double y = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (float& x : b) {
            y += k * (x - y);
            if (pass == 1) x = static_cast<float>(y);
        }
    }
}

void Mix(Buf& into, const Buf& from, double gain = 1.0) {
    for (std::size_t i = 0; i < into.size() && i < from.size(); ++i) into[i] += static_cast<float>(from[i] * gain);
}

// Adds `grain` into `into` at sample `at`; with `wrap`, what runs past the end goes on at
// the start (loops), otherwise it is cut.
void AddAt(Buf& into, const Buf& grain, long at, double gain = 1.0, bool wrap = false) {
    const long n = static_cast<long>(into.size());
    for (std::size_t i = 0; i < grain.size(); ++i) {
        long j = at + static_cast<long>(i);
        if (wrap) {
            j %= n;
            if (j < 0) j += n;
        } else if (j < 0 || j >= n) {
            continue;
        }
        into[static_cast<std::size_t>(j)] += static_cast<float>(grain[i] * gain);
    }
}

long Samples(double seconds, int sr = kRate) { return std::lround(seconds * sr); }

double Peak(const Buf& b) {
    double p = 0;
    for (float x : b) p = std::max(p, static_cast<double>(std::fabs(x)));
    return p;
}
double Rms(const Buf& b) {
    double s = 0;
    for (float x : b) s += static_cast<double>(x) * x;
    return b.empty() ? 0.0 : std::sqrt(s / static_cast<double>(b.size()));
}
double Db(double v) { return 20.0 * std::log10(std::max(v, 1e-9)); }

// Scales to an RMS level (dBFS), but never past a peak of `peakDb`.
void Level(Buf& b, double rmsDb, double peakDb) {
    const double rms = Rms(b), peak = Peak(b);
    if (rms <= 0 || peak <= 0) return;
    const double gain = std::min(std::pow(10.0, rmsDb / 20.0) / rms, std::pow(10.0, peakDb / 20.0) / peak);
    for (float& x : b) x = static_cast<float>(x * gain);
}
void NormalizePeak(Buf& b, double peakDb) { Level(b, 100.0, peakDb); }

// Fades the ends of a one-shot so it never starts or stops on a step.
void FadeEnds(Buf& b, double inSeconds, double outSeconds) {
    const long in = Samples(inSeconds), out = Samples(outSeconds), n = static_cast<long>(b.size());
    for (long i = 0; i < in && i < n; ++i) b[static_cast<std::size_t>(i)] *= static_cast<float>(i) / in;
    for (long i = 0; i < out && i < n; ++i) b[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / out;
}

// A band-limited sawtooth-like tone with `harmonics` partials at 1/n, phase-continuous
// along a frequency curve.
struct Tone {
    double phase = 0;
    float Next(double hz, int harmonics, double tilt = 1.0, int sr = kRate) {
        phase += hz / sr;
        phase -= std::floor(phase);
        double v = 0;
        for (int k = 1; k <= harmonics; ++k) {
            if (hz * k >= sr * 0.45) break;
            v += std::sin(kTwoPi * k * phase) / std::pow(k, tilt);
        }
        return static_cast<float>(v);
    }
};

// An exponentially decaying sine (bells, clangs, tonal parts of knocks).
Buf Ping(double hz, double decaySeconds, double seconds, double phase = 0.0, int sr = kRate) {
    Buf b(static_cast<std::size_t>(Samples(seconds, sr)));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        b[i] = static_cast<float>(std::sin(kTwoPi * hz * t + phase) * std::exp(-t / decaySeconds));
    }
    return b;
}

// A burst of filtered noise with a fast attack and an exponential decay.
Buf NoiseBurst(Rng& rng, double seconds, double attack, double decay, Biquad shape, int sr = kRate) {
    Buf b(static_cast<std::size_t>(Samples(seconds, sr)));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        const double env = (t < attack ? t / attack : 1.0) * std::exp(-std::max(0.0, t - attack) / decay);
        b[i] = static_cast<float>(rng.Noise() * env);
    }
    Filter(b, shape);
    return b;
}

// ---- the engine and the rails -----------------------------------------------------------

struct DieselParams {
    double crankHz;   // rotations per second; the loop holds a whole number of them
    int firings;      // cylinder firings per rotation
    double bodyHz;    // the resonance of block and exhaust
    double barkHz;    // the exhaust's sharper resonance
    double noiseHz;   // upper edge of the mechanical noise
    double noiseLevel;
};

// A diesel-electric prime mover: uneven cylinder firings shaped by the block and exhaust
// resonances, under a bed of mechanical noise that swells with each firing.
Buf Diesel(double seconds, int sr, const DieselParams& p, Rng& rng) {
    const long n = Samples(seconds, sr);
    Buf excite(static_cast<std::size_t>(n), 0.0f);
    const long firings = std::lround(seconds * p.crankHz * p.firings);
    // Cylinders do not fire equally: the pattern repeats each rotation and gives the
    // engine its lope, with a little cycle-to-cycle wander on top.
    std::vector<double> pattern(static_cast<std::size_t>(p.firings));
    for (double& a : pattern) a = rng.Range(0.35, 0.75);
    pattern[0] = 1.0;
    const double pulseDecay = 0.004;
    Buf pulse(static_cast<std::size_t>(Samples(0.03, sr)));
    for (long k = 0; k < firings; ++k) {
        // Half a firing in, so the loop's join falls between two firings.
        const double t = (static_cast<double>(k) + 0.5) * seconds / static_cast<double>(firings);
        const double a = pattern[static_cast<std::size_t>(k % p.firings)] * rng.Range(0.93, 1.07);
        for (std::size_t i = 0; i < pulse.size(); ++i) {
            const double u = static_cast<double>(i) / sr;
            pulse[i] = static_cast<float>((i == 0 ? 1.0 : 0.0) + 0.6 * rng.Noise() * std::exp(-u / pulseDecay));
        }
        AddAt(excite, pulse, std::lround(t * sr), a, true);
    }
    Buf body = excite, bark = excite;
    FilterLoop(body, Biquad::LowPass(p.bodyHz, 3.0, sr));
    FilterLoop(body, Biquad::LowPass(p.bodyHz * 1.6, 0.8, sr));
    FilterLoop(bark, Biquad::BandPass(p.barkHz, 4.0, sr));
    // The noise swells with the firings: an envelope of the excitation, smoothed.
    Buf env(excite.size());
    for (std::size_t i = 0; i < env.size(); ++i) env[i] = std::fabs(excite[i]);
    SmoothLoop(env, p.crankHz * p.firings * 0.5, sr);
    const double envMean = std::max(1e-9, Rms(env));
    Buf noise(excite.size());
    for (float& x : noise) x = rng.Noise();
    FilterLoop(noise, Biquad::LowPass(p.noiseHz, 0.7, sr));
    FilterLoop(noise, Biquad::LowPass(p.noiseHz, 0.7, sr));
    FilterLoop(noise, Biquad::HighPass(25.0, 0.7, sr));
    Buf out(excite.size(), 0.0f);
    const double bodyGain = 1.0 / std::max(1e-9, Rms(body));
    const double barkGain = 0.35 / std::max(1e-9, Rms(bark));
    const double noiseGain = p.noiseLevel / std::max(1e-9, Rms(noise));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double swell = 0.5 + 0.5 * env[i] / envMean;
        out[i] = static_cast<float>(body[i] * bodyGain + bark[i] * barkGain + noise[i] * noiseGain * swell);
    }
    FilterLoop(out, Biquad::HighPass(20.0, 0.7, sr));
    return out;
}

// A wheel striking a rail joint: a short metallic crack, the ring of the rail and a thud
// through the bogie.
Buf Clack(Rng& rng, double brightness) {
    const double seconds = 0.25;
    Buf b = NoiseBurst(rng, seconds, 0.0006, 0.012, Biquad::BandPass(2600.0 * brightness, 1.2));
    Mix(b, NoiseBurst(rng, seconds, 0.001, 0.03, Biquad::BandPass(900.0 * brightness, 2.0)), 0.8);
    Mix(b, Ping(rng.Range(1150.0, 1350.0) * brightness, 0.035, seconds), 0.25);
    Mix(b, Ping(rng.Range(1900.0, 2100.0) * brightness, 0.02, seconds), 0.12);
    Mix(b, Ping(rng.Range(85.0, 100.0), 0.05, seconds, kPi / 2), 0.9);
    Buf thud = Ping(160.0, 0.03, seconds);
    Mix(b, thud, 0.4);
    FadeEnds(b, 0.0003, 0.02);
    return b;
}

// Steady rolling noise of wheels on rails, louder and brighter with speed.
Buf Rolling(double seconds, double centreHz, Rng& rng) {
    Buf b(static_cast<std::size_t>(Samples(seconds)));
    for (float& x : b) x = rng.Noise();
    FilterLoop(b, Biquad::BandPass(centreHz, 0.8));
    FilterLoop(b, Biquad::LowPass(centreHz * 3.0, 0.7));
    return b;
}

// The whine of the traction motors: a tone with a few harmonics, wavering gently. The
// loop must hold whole cycles of every partial, so `hz` and `waverHz` divide into it.
Buf MotorWhine(double seconds, double hz, double waverHz) {
    Buf b(static_cast<std::size_t>(Samples(seconds)));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double a = 0.8 + 0.2 * std::sin(kTwoPi * waverHz * t);
        b[i] = static_cast<float>(a * (std::sin(kTwoPi * hz * t) + 0.35 * std::sin(kTwoPi * 2 * hz * t) +
                                       0.15 * std::sin(kTwoPi * 3 * hz * t + 1.0)));
    }
    return b;
}

struct RunningParams {
    double seconds;
    DieselParams diesel;
    double groupSeconds;             // one car's joints: a pair from each bogie
    std::vector<double> clackTimes;  // within a group
    double rollingHz, rollingLevel;
    double whineHz, whineLevel;
    double clackLevel;
    double windLevel;
};

Buf Running(const RunningParams& p, std::uint64_t seed) {
    Rng rng(seed);
    Buf out = Diesel(p.seconds, kRate, p.diesel, rng);
    Level(out, -20.0, 0.0);
    Buf rolling = Rolling(p.seconds, p.rollingHz, rng);
    Level(rolling, -20.0 + p.rollingLevel, 0.0);
    Mix(out, rolling);
    Buf whine = MotorWhine(p.seconds, p.whineHz, 0.5);
    Level(whine, -20.0 + p.whineLevel, 0.0);
    Mix(out, whine);
    if (p.windLevel > -60.0) {
        Buf wind(out.size());
        for (float& x : wind) x = rng.Noise();
        FilterLoop(wind, Biquad::HighPass(1500.0, 0.5));
        FilterLoop(wind, Biquad::LowPass(6000.0, 0.5));
        Level(wind, -20.0 + p.windLevel, 0.0);
        Mix(out, wind);
    }
    const int groups = static_cast<int>(std::lround(p.seconds / p.groupSeconds));
    Buf clacks(out.size(), 0.0f);
    for (int g = 0; g < groups; ++g) {
        for (std::size_t k = 0; k < p.clackTimes.size(); ++k) {
            // Started a little in, so the loop's join falls between two joints.
            const double t = 0.3 + g * p.groupSeconds + p.clackTimes[k] + rng.Range(-0.003, 0.003);
            // The leading wheel of a pair strikes harder than the trailing one.
            const double a = (k % 2 == 0 ? 1.0 : 0.75) * rng.Range(0.85, 1.1);
            AddAt(clacks, Clack(rng, rng.Range(0.92, 1.08)), Samples(t), a, true);
        }
    }
    Level(clacks, -20.0 + p.clackLevel, 0.0);
    Mix(out, clacks);
    Level(out, -17.0, -1.0);
    return out;
}

// The engine idling, heard at a fifth of its rate: the player plays it at pitch 0.2, so
// it is made at a fifth of the sample rate it is stored at.
Buf EngineIdleHeard(double seconds, int sr, std::uint64_t seed) {
    Rng rng(seed);
    DieselParams idle{6.0, 4, 70.0, 150.0, 260.0, 0.45};
    Buf out = Diesel(seconds, sr, idle, rng);
    // A low hum of the main generator under the engine.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        out[i] += static_cast<float>(0.05 * std::sin(kTwoPi * 100.0 * t) + 0.03 * std::sin(kTwoPi * 150.0 * t));
    }
    return out;
}

Buf EngineIdle() {
    Buf out = EngineIdleHeard(10.0, kRate / 5, 11);  // ten seconds as heard, two as stored
    Level(out, -17.0, -1.0);
    return out;
}

Buf EngineSlow() {
    RunningParams p;
    p.seconds = 4.0;
    p.diesel = {10.0, 4, 85.0, 190.0, 420.0, 0.6};
    p.groupSeconds = 1.0;
    p.clackTimes = {0.0, 0.17, 0.50, 0.67};
    p.rollingHz = 320.0;
    p.rollingLevel = -9.0;
    p.whineHz = 310.0;
    p.whineLevel = -16.0;
    p.clackLevel = 2.0;
    p.windLevel = -99.0;
    return Running(p, 21);
}

Buf EngineFast() {
    RunningParams p;
    p.seconds = 4.0;
    p.diesel = {15.0, 4, 100.0, 230.0, 650.0, 0.75};
    p.groupSeconds = 0.5;
    p.clackTimes = {0.0, 0.085, 0.25, 0.335};
    p.rollingHz = 480.0;
    p.rollingLevel = -4.0;
    p.whineHz = 620.0;
    p.whineLevel = -14.0;
    p.clackLevel = 5.0;
    p.windLevel = -16.0;
    return Running(p, 31);
}

// ---- the station crowd ------------------------------------------------------------------

struct Vowel {
    double f1, f2, f3;
};
constexpr Vowel kVowels[] = {{730, 1090, 2440}, {530, 1840, 2480}, {270, 2290, 3010}, {570, 840, 2410},
                             {300, 870, 2240},  {660, 1720, 2410}, {490, 1350, 1690}, {440, 1020, 2240}};

// One syllable of a voice: glottal pulses through three formants, gliding in pitch.
Buf Syllable(Rng& rng, double f0, double seconds, const Vowel& v) {
    const double tail = 0.06;
    Buf src(static_cast<std::size_t>(Samples(seconds + tail)));
    Tone glottis;
    const double glide = rng.Range(-0.12, 0.08);
    for (std::size_t i = 0; i < src.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = std::min(1.0, t / seconds);
        const double env = std::sin(kPi * std::min(1.0, u)) * (t < seconds ? 1.0 : 0.0);
        const double hz = f0 * (1.0 + glide * u) * (1.0 + 0.01 * std::sin(kTwoPi * 5.5 * t));
        src[i] = static_cast<float>(env * (glottis.Next(hz, 40, 1.2) + 0.15 * rng.Noise()));
    }
    Buf out(src.size(), 0.0f);
    const double scale = rng.Range(0.9, 1.15);  // smaller and larger speakers
    Buf a = src, b = src, c = src;
    Filter(a, Biquad::BandPass(v.f1 * scale, 6.0));
    Filter(b, Biquad::BandPass(v.f2 * scale, 5.0));
    Filter(c, Biquad::BandPass(v.f3 * scale, 8.0));
    Mix(out, a, 1.0);
    Mix(out, b, 0.8);
    Mix(out, c, 0.25);
    return out;
}

// Twenty-odd people talking at once, some near and some far, over the hush of a station.
Buf StationCrowd() {
    Rng rng(41);
    const double seconds = 6.0;
    Buf out(static_cast<std::size_t>(Samples(seconds)), 0.0f);
    const int talkers = 26;
    for (int k = 0; k < talkers; ++k) {
        const bool low = rng.Unit() < 0.5;
        const double f0 = low ? rng.Range(90.0, 140.0) : rng.Range(170.0, 250.0);
        const double gain = rng.Range(0.25, 1.0);
        double t = rng.Range(0.0, seconds);
        const double end = t + seconds * rng.Range(0.55, 0.85);  // each talker pauses for a while
        while (t < end) {
            const int syllables = rng.Int(3, 9);
            double phraseF0 = f0 * rng.Range(0.95, 1.1);
            for (int s = 0; s < syllables && t < end; ++s) {
                const double len = rng.Range(0.09, 0.24);
                const Vowel& v = kVowels[rng.Int(0, 7)];
                AddAt(out, Syllable(rng, phraseF0, len, v), Samples(t), gain * rng.Range(0.6, 1.0), true);
                phraseF0 *= 0.985;  // phrases fall in pitch towards their end
                t += len + rng.Range(0.02, 0.09);
            }
            t += rng.Range(0.3, 1.2);
        }
    }
    // Far from the microphone: the top of the voices is lost in the hall.
    FilterLoop(out, Biquad::LowPass(2800.0, 0.7));
    FilterLoop(out, Biquad::HighPass(110.0, 0.7));
    Level(out, -20.0, -3.0);
    Buf hush(out.size());
    for (float& x : hush) x = rng.Noise();
    FilterLoop(hush, Biquad::BandPass(600.0, 0.5));
    Level(hush, -34.0, 0.0);
    Mix(out, hush);
    // The train idling at the platform, heard under the voices.
    Buf idle = EngineIdleHeard(seconds, kRate, 12);
    Level(idle, -27.0, 0.0);
    Mix(out, idle);
    Level(out, -19.0, -1.0);
    return out;
}

// ---- the horn and the brake -------------------------------------------------------------

// A two-tone air horn: a high note falling to a low one, each from three slightly
// mistuned reeds, with the short rise in pitch of air reaching the bell.
Buf Horn() {
    const double highHz = 440.0, lowHz = 370.0;  // a minor third apart
    const double highLen = 0.55, lowLen = 0.85, release = 0.15;
    const double seconds = highLen + lowLen + release + 0.05;
    Buf out(static_cast<std::size_t>(Samples(seconds)), 0.0f);
    const double detune[] = {1.0, 1.0035, 0.9968};
    Tone reeds[3];
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const bool high = t < highLen;
        const double noteStart = high ? 0.0 : highLen;
        const double local = t - noteStart;
        const double bloom = 1.0 - 0.04 * std::exp(-local / 0.03);
        // A short crossfade between the notes, as the valve changes over.
        double hz = high ? highHz : lowHz;
        const double x = (t - highLen) / 0.02;
        if (x > -1.0 && x < 1.0) hz = highHz + (lowHz - highHz) * (0.5 + 0.5 * std::sin(x * kPi / 2));
        double env = std::min(1.0, t / 0.05);
        const double end = highLen + lowLen;
        if (t > end) env *= std::max(0.0, 1.0 - (t - end) / release);
        env *= 1.0 + 0.03 * std::sin(kTwoPi * 5.0 * t);
        double v = 0;
        for (int r = 0; r < 3; ++r) v += reeds[r].Next(hz * detune[r] * bloom, 30, 0.9);
        out[i] = static_cast<float>(env * v);
    }
    // The trumpet's bell: a bright, nasal resonance and no deep bass.
    Filter(out, Biquad::Peak(1400.0, 1.2, 7.0));
    Filter(out, Biquad::Peak(2600.0, 2.0, 3.0));
    Filter(out, Biquad::LowPass(5000.0, 0.7));
    Filter(out, Biquad::HighPass(250.0, 0.7));
    FadeEnds(out, 0.005, 0.02);
    Level(out, -12.0, -1.0);
    return out;
}

// Air leaving the brake cylinders, then steel blocks squealing on the wheels as the train
// slows; the squeal sinks a little as the wheels turn slower.
Buf BrakeSqueal() {
    Rng rng(51);
    const double seconds = 2.6;
    Buf out(static_cast<std::size_t>(Samples(seconds)), 0.0f);
    Buf air = NoiseBurst(rng, 0.6, 0.01, 0.12, Biquad::HighPass(2500.0, 0.7));
    Filter(air, Biquad::LowPass(9000.0, 0.7));
    AddAt(out, air, 0, 0.5);
    double phase = 0, drift = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        drift += (rng.Noise() * 0.002 - drift * 0.0005);
        const double hz = 2350.0 * (1.0 - 0.08 * std::max(0.0, t - 1.2) / 1.4) *
                          (1.0 + 0.012 * std::sin(kTwoPi * 7.0 * t) + std::clamp(drift, -0.02, 0.02));
        phase += hz / kRate;
        const double rise = std::clamp((t - 0.15) / 0.3, 0.0, 1.0);
        const double fall = t > 1.6 ? std::exp(-(t - 1.6) / 0.35) : 1.0;
        const double flutter = 0.75 + 0.25 * std::sin(kTwoPi * 3.3 * t + std::sin(kTwoPi * 0.7 * t));
        const double v = std::sin(kTwoPi * phase) + 0.3 * std::sin(kTwoPi * 2 * phase + 0.5) +
                         0.1 * std::sin(kTwoPi * 3 * phase + 1.3);
        out[i] += static_cast<float>(0.45 * rise * fall * flutter * v);
    }
    Buf grind(out.size());
    for (float& x : grind) x = rng.Noise();
    Filter(grind, Biquad::BandPass(700.0, 1.0));
    for (std::size_t i = 0; i < grind.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        grind[i] *= static_cast<float>(0.5 * std::min(1.0, t / 0.2) * std::exp(-t / 1.2));
    }
    Mix(out, grind);
    FadeEnds(out, 0.003, 0.05);
    Level(out, -15.0, -1.0);
    return out;
}

// ---- the points ---------------------------------------------------------------------------

// A point machine throwing a junction: its motor spins up and drives the blades across
// (a whirr over the scrape of steel sliding on the chairs), then the blades strike the stock
// rail and the lock drops in with a hard double clunk.
Buf Points() {
    Rng rng(81);
    const double seconds = 0.9, drive = 0.55;
    Buf out(static_cast<std::size_t>(Samples(seconds)), 0.0f);
    Buf motor(static_cast<std::size_t>(Samples(drive)), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < motor.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 95.0 + 140.0 * (1.0 - std::exp(-t / 0.08));  // spinning up
        phase += hz / kRate;
        const double env = std::min(1.0, t / 0.03) * (t > drive - 0.04 ? (drive - t) / 0.04 : 1.0);
        motor[i] = static_cast<float>(env * (std::sin(kTwoPi * phase) + 0.45 * std::sin(kTwoPi * 2.0 * phase) +
                                             0.25 * std::sin(kTwoPi * 3.0 * phase + 0.7)));
    }
    Mix(out, motor, 0.55);
    Buf scrape(static_cast<std::size_t>(Samples(drive)), 0.0f);
    for (std::size_t i = 0; i < scrape.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, t / 0.1) * (0.7 + 0.3 * std::sin(kTwoPi * 9.0 * t)) * (t > drive - 0.05 ? (drive - t) / 0.05 : 1.0);
        scrape[i] = static_cast<float>(rng.Noise() * env);
    }
    Filter(scrape, Biquad::BandPass(1900.0, 1.4));
    Mix(out, scrape, 0.6);
    for (const auto& [at, gain] : {std::pair{drive - 0.02, 1.0}, std::pair{drive + 0.07, 0.7}}) {
        Buf clunk = NoiseBurst(rng, 0.3, 0.0005, 0.02, Biquad::BandPass(700.0, 1.5));
        Mix(clunk, Ping(180.0, 0.06, 0.3, kPi / 2), 1.2);
        Mix(clunk, Ping(1350.0, 0.04, 0.3), 0.35);
        AddAt(out, clunk, Samples(at), gain);
    }
    FadeEnds(out, 0.002, 0.08);
    Level(out, -16.0, -2.0);
    return out;
}

// ---- the interface clicks ---------------------------------------------------------------

// A crisp tick for buttons.
Buf Click() {
    Rng rng(61);
    Buf out(static_cast<std::size_t>(Samples(0.06)), 0.0f);
    Mix(out, NoiseBurst(rng, 0.06, 0.0002, 0.0015, Biquad::HighPass(3000.0, 0.7)), 0.6);
    Mix(out, Ping(1800.0, 0.010, 0.06), 0.8);
    Mix(out, Ping(3700.0, 0.005, 0.06), 0.35);
    FadeEnds(out, 0.0002, 0.01);
    NormalizePeak(out, -3.0);
    return out;
}

// A level crossing's bell: a small steel bell struck twice a second by an electric clapper.
// Each strike rings with a bell's uneven partials, the higher ones dying first, and rings on
// into the next; the strikes wrap round the end, so the loop joins without a seam.
Buf CrossingBell() {
    Rng rng(71);
    const double seconds = 1.0;
    Buf out(static_cast<std::size_t>(Samples(seconds)), 0.0f);
    struct Partial {
        double ratio, gain, decay;
    };
    const Partial partials[] = {{1.0, 1.0, 0.55}, {2.0, 0.45, 0.30}, {2.76, 0.55, 0.22}, {4.07, 0.25, 0.12}, {5.40, 0.18, 0.08}};
    const double hz = 1046.0;
    Buf strike(static_cast<std::size_t>(Samples(seconds)), 0.0f);
    for (const Partial& p : partials) Mix(strike, Ping(hz * p.ratio, p.decay, seconds, p.ratio), p.gain);
    // The clapper's knock.
    Mix(strike, NoiseBurst(rng, 0.03, 0.0002, 0.004, Biquad::BandPass(3500.0, 1.2)), 0.5);
    for (int k = 0; k < 2; ++k) AddAt(out, strike, Samples(0.25 + 0.5 * k), k == 0 ? 1.0 : 0.92, true);
    FilterLoop(out, Biquad::HighPass(300.0, 0.7));
    Level(out, -16.0, -2.0);
    return out;
}

// A rounder, wooden "tok" for the level buttons, told apart from the tick.
Buf Click2() {
    Rng rng(62);
    Buf out(static_cast<std::size_t>(Samples(0.09)), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 950.0 + 350.0 * std::exp(-t / 0.006);  // a slight drop, as struck wood does
        out[i] = static_cast<float>(std::sin(kTwoPi * hz * t) * std::exp(-t / 0.018));
    }
    Mix(out, Ping(2450.0, 0.008, 0.09), 0.3);
    Mix(out, NoiseBurst(rng, 0.09, 0.0003, 0.002, Biquad::BandPass(1500.0, 1.0)), 0.3);
    FadeEnds(out, 0.0003, 0.015);
    NormalizePeak(out, -3.0);
    return out;
}

// ---- the crash --------------------------------------------------------------------------

// Steel into steel: the thump of the impact, a roar of torn metal, clangs ringing on,
// glass, and debris settling.
Buf Crash() {
    Rng rng(71);
    const double seconds = 2.8;
    Buf out(static_cast<std::size_t>(Samples(seconds)), 0.0f);
    // The thump: a deep drop in pitch.
    Buf thump(static_cast<std::size_t>(Samples(0.8)));
    double ph = 0;
    for (std::size_t i = 0; i < thump.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        ph += (38.0 + 60.0 * std::exp(-t / 0.08)) / kRate;
        thump[i] = static_cast<float>(std::sin(kTwoPi * ph) * std::exp(-t / 0.22));
    }
    AddAt(out, thump, 0, 1.0);
    // The roar, darkening as it dies.
    Buf roar(static_cast<std::size_t>(Samples(1.4)));
    Biquad dark = Biquad::LowPass(7000.0, 0.7);
    for (std::size_t i = 0; i < roar.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (i % 64 == 0) {
            const Biquad next = Biquad::LowPass(800.0 + 6500.0 * std::exp(-t / 0.2), 0.7);
            dark.b0 = next.b0, dark.b1 = next.b1, dark.b2 = next.b2, dark.a1 = next.a1, dark.a2 = next.a2;
        }
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.3);
        roar[i] = dark(static_cast<float>(rng.Noise() * env));
    }
    AddAt(out, roar, 0, 0.9);
    // Later blows as the vehicles fold into each other.
    for (double at : {0.22, 0.48, 0.83}) {
        Buf hit = NoiseBurst(rng, 0.5, 0.002, 0.09, Biquad::LowPass(2500.0, 0.7));
        AddAt(out, hit, Samples(at), 0.5 * std::exp(-at));
        AddAt(out, Ping(rng.Range(60.0, 80.0), 0.12, 0.5), Samples(at), 0.4 * std::exp(-at));
    }
    // Clangs: the inharmonic partials of a struck steel body, each ringing for its own time.
    const double partials[][2] = {{312, 1.4}, {497, 1.1}, {731, 0.9}, {1046, 0.7}, {1512, 0.5}, {2233, 0.35}, {3120, 0.25}};
    for (double at : {0.0, 0.48}) {
        for (const auto& p : partials) {
            AddAt(out, Ping(p[0] * rng.Range(0.97, 1.03), p[1] * (at > 0 ? 0.6 : 1.0), 2.2, rng.Range(0, kTwoPi)), Samples(at),
                  (at > 0 ? 0.06 : 0.1) * rng.Range(0.6, 1.0));
        }
    }
    // Glass.
    for (int k = 0; k < 18; ++k) {
        const double at = 0.03 + std::pow(rng.Unit(), 1.8) * 0.9;
        AddAt(out, Ping(rng.Range(3000.0, 6500.0), rng.Range(0.02, 0.06), 0.3, rng.Range(0, kTwoPi)), Samples(at),
              0.12 * rng.Range(0.4, 1.0));
    }
    // Debris settling: small knocks, thinning out.
    for (int k = 0; k < 45; ++k) {
        const double at = 0.3 + std::pow(rng.Unit(), 1.6) * 2.0;
        const double a = 0.18 * std::exp(-(at - 0.3) / 0.9) * rng.Range(0.3, 1.0);
        AddAt(out, NoiseBurst(rng, 0.08, 0.0005, 0.008, Biquad::BandPass(rng.Range(700.0, 4000.0), 2.5)), Samples(at),
              a * 3.0);
    }
    Filter(out, Biquad::HighPass(30.0, 0.7));
    FadeEnds(out, 0.0005, 0.3);
    NormalizePeak(out, -0.5);
    return out;
}

// ---- the jingles and the music ----------------------------------------------------------

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A brassy note: a sawtooth whose brightness opens with the attack and closes as it rests.
Buf Brass(double hz, double seconds, double release, double vibrato = 0.0) {
    Buf out(static_cast<std::size_t>(Samples(seconds + release)));
    Tone tone, tone2;
    Biquad lp = Biquad::LowPass(1000.0, 0.9);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (i % 32 == 0) {
            const double open = std::min(1.0, t / 0.04) * (0.6 + 0.4 * std::exp(-t / 0.3));
            const Biquad f = Biquad::LowPass(std::min(9000.0, hz * (1.5 + 6.0 * open)), 0.9);
            lp.b0 = f.b0, lp.b1 = f.b1, lp.b2 = f.b2, lp.a1 = f.a1, lp.a2 = f.a2;
        }
        const double vib = 1.0 + vibrato * std::sin(kTwoPi * 5.0 * t) * std::min(1.0, t / 0.3);
        double env = std::min(1.0, t / 0.02);
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / release);
        const float v = tone.Next(hz * vib, 40) + tone2.Next(hz * vib * 1.004, 40);
        out[i] = static_cast<float>(env * lp(v * 0.5f));
    }
    return out;
}

// A bell-like chime: a fundamental, its octave and a bright inharmonic partial.
Buf Bell(double hz, double seconds) {
    Buf out = Ping(hz, seconds * 0.35, seconds);
    Mix(out, Ping(hz * 2.0, seconds * 0.2, seconds), 0.4);
    Mix(out, Ping(hz * 2.76, seconds * 0.1, seconds), 0.2);
    FadeEnds(out, 0.002, 0.05);
    return out;
}

// A short rising fanfare that settles on a bright major chord.
Buf LevelComplete() {
    const double seconds = 2.6;
    Buf out(static_cast<std::size_t>(Samples(seconds)), 0.0f);
    const int run[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    const double step = 0.11;
    for (int k = 0; k < 4; ++k) {
        AddAt(out, Brass(Note(run[k]), step * 0.9, 0.05), Samples(k * step), 0.5);
        AddAt(out, Bell(Note(run[k] + 12), 0.5), Samples(k * step), 0.25);
    }
    const double chordAt = 4 * step + 0.04;
    for (int n : {3, 7, 10, 15}) AddAt(out, Brass(Note(n), 1.3, 0.45, 0.006), Samples(chordAt), 0.3);
    AddAt(out, Brass(Note(-9), 1.3, 0.45), Samples(chordAt), 0.35);  // C3 underneath
    // Sparkles over the chord.
    const int sparkle[] = {22, 27, 31, 34};
    for (int k = 0; k < 4; ++k) AddAt(out, Bell(Note(sparkle[k]), 0.6), Samples(chordAt + 0.1 + k * 0.08), 0.12);
    FadeEnds(out, 0.002, 0.2);
    Level(out, -15.0, -1.0);
    return out;
}

// The sagging "wah-wah-wah-waah" of failure: three falling steps and a long, wavering low
// note, each step muted a little at its end.
Buf LevelFailed() {
    const double seconds = 2.7;
    Buf out(static_cast<std::size_t>(Samples(seconds)), 0.0f);
    const int notes[] = {-2, -3, -4};  // G4 F#4 F4
    for (int k = 0; k < 3; ++k) AddAt(out, Brass(Note(notes[k]) / 2.0, 0.36, 0.08), Samples(k * 0.42), 0.6);
    Buf last = Brass(Note(-5) / 2.0, 1.2, 0.35, 0.02);  // E3, wavering
    // The mute closing over the long note.
    Biquad close = Biquad::LowPass(2000.0, 1.5);
    for (std::size_t i = 0; i < last.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (i % 32 == 0) {
            const Biquad f = Biquad::LowPass(300.0 + 1700.0 * (0.5 + 0.5 * std::cos(kTwoPi * 1.2 * t)), 1.5);
            close.b0 = f.b0, close.b1 = f.b1, close.b2 = f.b2, close.a1 = f.a1, close.a2 = f.a2;
        }
        last[i] = close(last[i]);
    }
    AddAt(out, last, Samples(3 * 0.42), 0.9);
    FadeEnds(out, 0.002, 0.15);
    Level(out, -16.0, -1.0);
    return out;
}

// A plucked string (Karplus-Strong), for the music's melody.
Buf Pluck(Rng& rng, double hz, double seconds) {
    Buf out(static_cast<std::size_t>(Samples(seconds)));
    const std::size_t period = static_cast<std::size_t>(std::max(2L, std::lround(kRate / hz)));
    std::vector<float> line(period);
    for (float& x : line) x = rng.Noise();
    std::size_t p = 0;
    float prev = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float x = line[p];
        const float y = 0.497f * (x + prev);
        prev = x;
        line[p] = y;
        p = (p + 1) % period;
        out[i] = x;
    }
    Filter(out, Biquad::LowPass(4000.0, 0.7));
    FadeEnds(out, 0.001, 0.05);
    return out;
}

// A soft, slightly hollow synth voice for chords.
Buf Pad(double hz, double seconds) {
    Buf out(static_cast<std::size_t>(Samples(seconds)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, t / 0.01) * std::exp(-t / 0.18);
        double v = 0;
        for (int k = 1; k <= 9; k += 2) v += std::sin(kTwoPi * hz * k * t) / (k * k * 0.6 + 0.4);
        out[i] = static_cast<float>(env * v);
    }
    FadeEnds(out, 0.001, 0.03);
    return out;
}

Buf Bass(double hz, double seconds) {
    Buf out(static_cast<std::size_t>(Samples(seconds)));
    Tone tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, t / 0.005) * std::exp(-t / 0.35);
        out[i] = static_cast<float>(env * tone.Next(hz, 8, 1.6));
    }
    Filter(out, Biquad::LowPass(900.0, 0.8));
    FadeEnds(out, 0.001, 0.03);
    return out;
}

// Four bars at 120 beats a minute, round C - G - Am - F: drums, a walking bass, offbeat
// chords and a plucked tune. Eight seconds that loop.
Buf BackgroundMusic() {
    Rng rng(81);
    const double beat = 0.5;
    const double seconds = 16 * beat;
    Buf out(static_cast<std::size_t>(Samples(seconds)), 0.0f);
    Buf drums(out.size(), 0.0f), bass(out.size(), 0.0f), chords(out.size(), 0.0f), tune(out.size(), 0.0f);
    // Drums: kick on 1 and 3, a clap on 2 and 4, hats on every eighth.
    for (int b = 0; b < 16; ++b) {
        const long at = Samples(b * beat);
        if (b % 2 == 0) {
            Buf kick(static_cast<std::size_t>(Samples(0.3)));
            double ph = 0;
            for (std::size_t i = 0; i < kick.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                ph += (50.0 + 90.0 * std::exp(-t / 0.03)) / kRate;
                kick[i] = static_cast<float>(std::sin(kTwoPi * ph) * std::exp(-t / 0.12));
            }
            AddAt(drums, kick, at, 1.0, true);
        } else {
            AddAt(drums, NoiseBurst(rng, 0.25, 0.001, 0.06, Biquad::BandPass(1800.0, 0.8)), at, 0.6, true);
        }
        for (int h = 0; h < 2; ++h) {
            AddAt(drums, NoiseBurst(rng, 0.08, 0.0005, h ? 0.012 : 0.02, Biquad::HighPass(7000.0, 0.7)),
                  at + Samples(h * beat / 2), h ? 0.25 : 0.35, true);
        }
    }
    // Harmony: each bar's chord as semitones from A4; root of the bass two octaves down.
    const int chord[4][3] = {{3, 7, 10}, {-2, 2, 5}, {0, 3, 7}, {-4, 0, 3}};  // C G Am F
    const int root[4] = {3, -2, 0, -4};
    const int walk[4] = {0, 0, 7, 5};  // root, root, fifth, fourth above the root within the bar
    for (int bar = 0; bar < 4; ++bar) {
        for (int b = 0; b < 4; ++b) {
            const long at = Samples((bar * 4 + b) * beat);
            AddAt(bass, Bass(Note(root[bar] - 24 + walk[b]), beat * 0.9), at, 1.0, true);
            // Chords on the offbeats.
            for (int n : chord[bar]) AddAt(chords, Pad(Note(n), beat * 0.45), at + Samples(beat / 2), 0.3, true);
        }
    }
    // The tune: eighth notes of C major pentatonic, resting on the chord tones.
    const int melody[32] = {15, 17, 19, 22, 19, 17, 15, -99, 14, 15, 17, 14, 10, -99, 14, 15,
                            12, 15, 19, 17, 15, 12, 10, -99, 8,  10, 12, 15, 12, 10, 8,  -99};
    for (int k = 0; k < 32; ++k) {
        if (melody[k] == -99) continue;
        AddAt(tune, Pluck(rng, Note(melody[k]), 0.7), Samples(k * beat / 2), 1.0, true);
    }
    Level(drums, -20.0, 0.0);
    Level(bass, -21.0, 0.0);
    Level(chords, -26.0, 0.0);
    Level(tune, -23.0, 0.0);
    Mix(out, drums);
    Mix(out, bass);
    Mix(out, chords);
    Mix(out, tune);
    FilterLoop(out, Biquad::HighPass(30.0, 0.7));
    Level(out, -18.0, -1.0);
    return out;
}

// ---- output -----------------------------------------------------------------------------

bool Write(const std::filesystem::path& folder, const std::string& name, const Buf& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float v = std::clamp(samples[i], -1.0f, 1.0f);
        pcm[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
    auto clip = tl::AudioClip::Create(name, 1, kRate, std::move(pcm));
    std::string why;
    if (!clip || !tl::WavFile::Save(folder / (name + ".wav"), *clip, &why)) {
        std::fprintf(stderr, "make-sounds: %s: %s\n", name.c_str(), why.c_str());
        return false;
    }
    std::printf("%-16s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", name.c_str(), clip->length(), Db(Peak(samples)),
                Db(Rms(samples)));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(TRACKLINE_ASSET_DIR) / "sounds";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    struct Sound {
        const char* name;
        std::function<Buf()> make;
    };
    const Sound sounds[] = {
        {"EngineIdle", EngineIdle},       {"EngineSlow", EngineSlow},   {"EngineFast", EngineFast},
        {"StationCrowd", StationCrowd},   {"Horn", Horn},               {"BrakeSqueal", BrakeSqueal},
        {"Click", Click},                 {"Click2", Click2},           {"Crash", Crash},
        {"LevelComplete", LevelComplete}, {"LevelFailed", LevelFailed}, {"BackgroundMusic", BackgroundMusic},
        {"Points", Points},               {"CrossingBell", CrossingBell},
    };
    bool ok = true;
    for (const Sound& s : sounds) ok = Write(folder, s.name, s.make()) && ok;
    return ok ? 0 : 1;
}
