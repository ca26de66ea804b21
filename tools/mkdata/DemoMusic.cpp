/*
 * Synthesises all demo music and sounds as 16-bit samples from formulas. Each instrument is a
 * function of the time t, with noise hashed from the frame number, so separately rendered stems
 * line up frame for frame and come out the same every run. LastHit finds the place within a rhythm
 * grid, BarNote picks the pitch from the bar's chord, and Envelope shapes the hit. The public
 * functions mix these parts or build tones directly; music, ambience and the beat loop are
 * interleaved stereo, while notes and effect sounds are mono.
 */
#include "tools/mkdata/DemoMusic.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Note 69 is 440 Hz and 12 steps double it, so 81 is 880 Hz.
double Hertz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// White noise in [-1, 1] from a frame index and a seed, the same every run.
double Noise(uint32_t frame, uint32_t seed) {
    // The arithmetic wraps at 32 bits on purpose. The final + 1 keeps frame 0 with seed 0 from
    // hashing zero, which the steps below would leave at zero.
    uint32_t x = frame * 747796405u + seed * 2891336453u + 1u;
    x ^= x >> 17;
    x *= 0xED5AD4BBu;
    x ^= x >> 11;
    x *= 0xAC4C1B51u;
    x ^= x >> 15;
    return static_cast<double>(x) / 2147483648.0 - 1.0;
}

int16_t ToSample(double value) {
    // The clamp keeps the cast in range, and full scale is 30000, a little below the 16-bit limit
    // of 32767.
    const double clipped = std::clamp(value, -1.0, 1.0);
    return static_cast<int16_t>(std::lround(clipped * 30000.0));
}

// Time since the last hit of a grid of `every` seconds (offset `at`), and
// which hit that was; -1 before the first.
struct Hit {
    double since;
    long index;
};

Hit LastHit(double t, double every, double at = 0.0) {
    // With hits every 0.5 seconds from 0, t = 1.3 gives index 2 and 0.3 seconds since. Before the
    // first hit the time is negative, which Envelope turns into silence.
    if (t < at) return {t - at, -1};
    const long index = static_cast<long>(std::floor((t - at) / every));
    return {t - at - index * every, index};
}

double Envelope(double since, double attack, double decay) {
    if (since < 0.0) return 0.0;
    // A zero attack starts at full level and avoids the division. The decay counts from the hit
    // itself, not from the end of the attack, so the peak stays slightly below 1.
    const double rise = attack > 0.0 ? std::min(1.0, since / attack) : 1.0;
    return rise * std::exp(-since / decay);
}

// The music's chord in a bar: C, A minor, F, G.
int BarRoot(long bar) {
    const int roots[] = {60, 57, 65, 67};
    // The remainder of a negative number is negative in C++; adding 4 maps bar -1 to the last
    // chord instead of reading before the table.
    return roots[((bar % 4) + 4) % 4];
}
bool BarIsMinor(long bar) { return ((bar % 4) + 4) % 4 == 1; }
// Steps above a chord's root of its notes: major, minor.
constexpr int kTriads[2][3] = {{0, 4, 7}, {0, 3, 7}};

// An index past the triad climbs by octaves: in bar 1 (root 57, minor), index 4 gives 57 + 3 + 12
// = 72. The index must not be negative.
int BarNote(long bar, int index) {
    return BarRoot(bar) + kTriads[BarIsMinor(bar) ? 1 : 0][index % 3] + 12 * (index / 3);
}

double Kick(double t) {
    const Hit hit = LastHit(t, kDemoBeatSeconds);
    if (hit.index < 0 || hit.since > 0.3) return 0.0;
    const double s = hit.since;
    // The integral of a pitch that drops from 150 Hz to 50 Hz with a time constant of 0.03
    // seconds. Multiplying the momentary pitch by s instead would bend the sweep.
    const double phase = kTwoPi * (50.0 * s + 100.0 * 0.03 * (1.0 - std::exp(-s / 0.03)));
    return 0.38 * std::sin(phase) * Envelope(s, 0.001, 0.12);
}

double Hat(double t, uint32_t frame) {
    const Hit hit = LastHit(t, kDemoBeatSeconds / 2);
    if (hit.index < 0) return 0.0;
    // Hits fall every half beat, and the odd ones, between the beats, are the louder.
    const double accent = hit.index % 2 == 1 ? 1.0 : 0.55;
    // The difference of neighbouring noise values removes the low frequencies and leaves a hiss.
    const double bright = Noise(frame, 7) - Noise(frame + 1, 7);
    return 0.05 * accent * bright * Envelope(hit.since, 0.0005, 0.02);
}

double Snare(double t, uint32_t frame) {
    // Every second beat, starting one beat in, so it falls between the beats that open each pair.
    const Hit hit = LastHit(t, 2 * kDemoBeatSeconds, kDemoBeatSeconds);
    if (hit.index < 0 || hit.since > 0.4) return 0.0;
    const double body = std::sin(kTwoPi * 190.0 * hit.since) * Envelope(hit.since, 0.001, 0.05);
    return 0.2 * (0.7 * Noise(frame, 11) * Envelope(hit.since, 0.001, 0.08) + 0.3 * body);
}

double Bass(double t) {
    const Hit hit = LastHit(t, kDemoBeatSeconds / 2);
    if (hit.index < 0) return 0.0;
    const long bar = static_cast<long>(std::floor(t / kDemoBarSeconds));
    // Two octaves below the chord's root, with every fourth hit an octave higher: over C that is
    // 36, 36, 36, 48.
    const int note = BarRoot(bar) - 24 + (hit.index % 4 == 3 ? 12 : 0);
    const double phase = kTwoPi * Hertz(note) * hit.since;
    return 0.18 * (std::sin(phase) + 0.3 * std::sin(2 * phase)) * Envelope(hit.since, 0.005, 0.15);
}

// Held through its bar, fading at both ends so that bars join without a click.
double Pad(double t, double detune) {
    const long bar = static_cast<long>(std::floor(t / kDemoBarSeconds));
    const double inBar = t - bar * kDemoBarSeconds;
    const double fade = std::min({1.0, inBar / 0.05, (kDemoBarSeconds - inBar) / 0.05});
    double sum = 0.0;
    // The phase follows t and not the start of the bar, so it jumps when the chord changes; the
    // fade is zero there and hides it. The caller passes a slightly different detune for each
    // side, which widens the sound.
    for (int i = 0; i < 3; ++i) sum += std::sin(kTwoPi * Hertz(BarNote(bar, i)) * detune * t);
    return 0.035 * fade * sum;
}

double Arpeggio(double t) {
    const Hit hit = LastHit(t, kDemoBeatSeconds / 4);
    if (hit.index < 0) return 0.0;
    const long bar = static_cast<long>(std::floor(t / kDemoBarSeconds));
    // Up the triad to the root an octave above (3) and down again, one note each quarter beat.
    const int steps[] = {0, 1, 2, 3, 2, 1};
    const int note = BarNote(bar, steps[hit.index % 6]) + 12;
    // Counted in cycles, 0 to 1, for the triangle below: it is 1 at phase 0, -1 at 0.5 and back at
    // 1 by the end.
    const double phase = std::fmod(Hertz(note) * hit.since, 1.0);
    const double triangle = 4.0 * std::fabs(phase - 0.5) - 1.0;
    return 0.08 * triangle * Envelope(hit.since, 0.002, 0.08);
}

double Lead(double t) {
    const Hit hit = LastHit(t, kDemoBeatSeconds);
    if (hit.index < 0) return 0.0;
    const long bar = static_cast<long>(std::floor(t / kDemoBarSeconds));
    const int motif[] = {2, 1, 0, 1};
    const int note = BarNote(bar, motif[hit.index % 4]) + 12;
    const double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t);
    // Brings the note to zero over the last 0.03 seconds of its beat, so the next can start
    // without a click.
    const double shape = std::min(1.0, (kDemoBeatSeconds - hit.since) / 0.03);
    return 0.1 * shape * std::sin(kTwoPi * Hertz(note) * vibrato * hit.since) * Envelope(hit.since, 0.01, 0.5);
}

}  // namespace

int DemoChordNote(int chord, int index) {
    const int roots[] = {60, 65, 67, 57, 58, 70};
    // Chords outside 0 to 5 are clamped, and only chord 3, on root 57, is minor: its index 1 is 57
    // + 3 = 60. As in BarNote, the index must not be negative.
    const int c = std::clamp(chord, 0, 5);
    return roots[c] + kTriads[c == 3 ? 1 : 0][index % 3] + 12 * (index / 3);
}

std::vector<int16_t> DemoStem(int layer, int frames, uint32_t rate) {
    // Two samples per frame, left then right. A negative count gives an empty result instead of a
    // huge size.
    std::vector<int16_t> out(2 * static_cast<size_t>(std::max(frames, 0)));
    for (int f = 0; f < frames; ++f) {
        // Worked out from the frame number each time, so no rounding error builds up over a long
        // stem. The rate must not be zero.
        const double t = static_cast<double>(f) / rate;
        const uint32_t frame = static_cast<uint32_t>(f);
        double left = Kick(t) + 0.8 * Hat(t, frame);
        double right = Kick(t) + 1.2 * Hat(t, frame);
        // Layers are cumulative: stem 0 is kick and hat, each higher one contains everything below
        // it plus one part, and 5 has them all.
        if (layer >= 1) {
            left += Bass(t);
            right += Bass(t);
        }
        if (layer >= 2) {
            left += Snare(t, frame);
            right += Snare(t, frame);
        }
        if (layer >= 3) {
            left += Pad(t, 0.998);
            right += Pad(t, 1.002);
        }
        if (layer >= 4) {
            left += 1.2 * Arpeggio(t);
            right += 0.8 * Arpeggio(t);
        }
        if (layer >= 5) {
            left += Lead(t);
            right += Lead(t);
        }
        // Soft saturation: the parts together never clip.
        out[2 * static_cast<size_t>(f)] = ToSample(std::tanh(left));
        out[2 * static_cast<size_t>(f) + 1] = ToSample(std::tanh(right));
    }
    return out;
}

namespace {

// The stems' parts a front-end track mixes.
enum MenuPart : unsigned {
    // Each part is a bit of its own, so that a mix is a plain OR of them.
    kPartKick = 1,
    kPartHat = 2,
    kPartBass = 4,
    kPartSnare = 8,
    kPartPad = 16,
    kPartArp = 32,
    kPartLead = 64
};

std::vector<int16_t> MixParts(unsigned parts, int frames, uint32_t rate, double (*swell)(double t, double length)) {
    std::vector<int16_t> out(2 * static_cast<size_t>(std::max(frames, 0)));
    const double length = static_cast<double>(frames) / rate;
    for (int f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / rate;
        const uint32_t frame = static_cast<uint32_t>(f);
        // The swell touches only the pad; without a function its gain is 1.
        const double gain = swell != nullptr ? swell(t, length) : 1.0;
        double left = 0.0;
        double right = 0.0;
        auto both = [&](double value) {
            left += value;
            right += value;
        };
        if (parts & kPartKick) both(Kick(t));
        if (parts & kPartHat) {
            left += 0.8 * Hat(t, frame);
            right += 1.2 * Hat(t, frame);
        }
        if (parts & kPartBass) both(Bass(t));
        if (parts & kPartSnare) both(Snare(t, frame));
        if (parts & kPartPad) {
            // The pad is 1.4 times as loud here as in the stems, to carry mixes with fewer parts.
            left += 1.4 * gain * Pad(t, 0.998);
            right += 1.4 * gain * Pad(t, 1.002);
        }
        if (parts & kPartArp) {
            left += 0.8 * Arpeggio(t);
            right += 1.2 * Arpeggio(t);
        }
        if (parts & kPartLead) both(Lead(t));
        out[2 * static_cast<size_t>(f)] = ToSample(std::tanh(left));
        out[2 * static_cast<size_t>(f) + 1] = ToSample(std::tanh(right));
    }
    return out;
}

// The intro's pad rises from a quarter to full over its length.
double Swell(double t, double length) { return length > 0.0 ? 0.25 + 0.75 * std::min(1.0, t / length) : 1.0; }

}  // namespace

std::vector<int16_t> DemoMenuTrack(int track, int frames, uint32_t rate) {
    // One row for each track. If the count grew without a new row, the added entry would be 0, a
    // mix of no parts and therefore silent.
    static const unsigned kMixes[kDemoMenuTrackCount] = {
        kPartKick | kPartHat | kPartBass | kPartPad | kPartLead,
        kPartHat | kPartPad | kPartArp,
        kPartKick | kPartHat | kPartBass | kPartSnare | kPartArp,
        kPartKick | kPartBass | kPartPad | kPartArp,
        kPartKick | kPartHat | kPartSnare | kPartPad | kPartLead,
        kPartHat | kPartBass | kPartArp | kPartLead,
        kPartKick | kPartSnare | kPartBass | kPartPad,
        kPartKick | kPartHat | kPartBass | kPartSnare | kPartArp | kPartLead,
    };
    return MixParts(kMixes[std::clamp(track, 0, kDemoMenuTrackCount - 1)], frames, rate, nullptr);
}

std::vector<int16_t> DemoMenuIntro(int intro, int frames, uint32_t rate) {
    // Intro 0 is hat and pad; any other number adds the bass.
    return MixParts(intro == 0 ? kPartHat | kPartPad : kPartHat | kPartPad | kPartBass, frames, rate, Swell);
}

std::vector<int16_t> DemoMenuLoop(int frames, uint32_t rate) {
    return MixParts(kPartHat | kPartPad | kPartArp, frames, rate, nullptr);
}

std::vector<int16_t> DemoAmbience(int world, int frames, uint32_t rate) {
    const int roots[] = {36, 38, 40, 41, 43};
    // Only the root is clamped; the noise seeds and the gust below use the world number as given.
    const int root = roots[std::clamp(world, 0, 4)];
    std::vector<int16_t> out(2 * static_cast<size_t>(std::max(frames, 0)));
    double windLeft = 0.0;
    double windRight = 0.0;
    // The fade at both ends lasts 0.04 seconds, here in frames.
    const double edge = 0.04 * rate;
    for (int f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / rate;
        const uint32_t frame = static_cast<uint32_t>(f);
        // A low-pass filter: each frame moves 2 percent of the way to the new noise value, which
        // turns hiss into a rumble. It carries state, so frames must be made in order, and its
        // tone depends on the rate. Separate seeds make the two sides differ.
        windLeft += 0.02 * (Noise(frame, 21 + world) - windLeft);
        windRight += 0.02 * (Noise(frame, 31 + world) - windRight);
        // Swings between 0.2 and 1 once every 4 seconds, shifted by the world so that they do not
        // all gust together.
        const double gust = 0.6 + 0.4 * std::sin(kTwoPi * 0.25 * t + world);
        // The second tone, 7 steps up, is a fifth above the root.
        const double drone = std::sin(kTwoPi * Hertz(root) * t) + 0.5 * std::sin(kTwoPi * Hertz(root + 7) * t);
        // Starts at zero and falls almost to zero at the end, so the sound can loop without a
        // click.
        const double fade = std::min({1.0, f / edge, (frames - f) / edge});
        out[2 * static_cast<size_t>(f)] = ToSample(fade * (0.05 * drone + 0.6 * gust * windLeft));
        out[2 * static_cast<size_t>(f) + 1] = ToSample(fade * (0.05 * drone + 0.6 * gust * windRight));
    }
    return out;
}

std::vector<int16_t> DemoBeatLoop(int frames, uint32_t rate) {
    std::vector<int16_t> out(2 * static_cast<size_t>(std::max(frames, 0)));
    for (int f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / rate;
        const uint32_t frame = static_cast<uint32_t>(f);
        // Four shakes to a beat, the odd ones twice as loud.
        const Hit shake = LastHit(t, kDemoBeatSeconds / 4);
        const double accent = shake.index % 2 == 1 ? 1.0 : 0.5;
        const double shaker = 0.18 * accent * Noise(frame, 41) * Envelope(shake.since, 0.002, 0.015);
        const Hit rim = LastHit(t, 2 * kDemoBeatSeconds, kDemoBeatSeconds);
        const double click =
            rim.index < 0 ? 0.0 : 0.3 * std::sin(kTwoPi * 1200.0 * rim.since) * Envelope(rim.since, 0.0005, 0.01);
        // No saturation is needed: at most 1.2 * 0.18 + 0.3 = 0.516, well inside the range.
        out[2 * static_cast<size_t>(f)] = ToSample(1.2 * shaker + click);
        out[2 * static_cast<size_t>(f) + 1] = ToSample(0.8 * shaker + click);
    }
    return out;
}

std::vector<int16_t> DemoNote(int midi, int frames, uint32_t rate) {
    std::vector<int16_t> out(static_cast<size_t>(std::max(frames, 0)));
    const double hertz = Hertz(midi);
    const double edge = 0.02 * rate;
    for (int f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / rate;
        const double phase = kTwoPi * hertz * t;
        const double tone = std::sin(phase) + 0.4 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase);
        // Closes the last 0.02 seconds, as the decay alone may still be audible when the buffer
        // ends.
        const double end = std::min(1.0, (frames - f) / edge);
        out[static_cast<size_t>(f)] = ToSample(0.3 * end * tone * Envelope(t, 0.003, 0.18));
    }
    return out;
}

std::vector<int16_t> DemoEffectSound(DemoEffect effect, int frames, uint32_t rate) {
    std::vector<int16_t> out(static_cast<size_t>(std::max(frames, 0)));
    const double seconds = static_cast<double>(frames) / rate;
    const double edge = 0.01 * rate;
    // Kept across frames for the two effects whose pitch moves: they add up a small step per
    // frame, so the wave stays continuous. An effect outside the cases leaves value at 0 and is
    // silent.
    double phase = 0.0;
    for (int f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / rate;
        const double end = std::min(1.0, (frames - f) / edge);
        double value = 0.0;
        switch (effect) {
            case DemoEffect::kTick:
                value = 0.6 * (std::sin(kTwoPi * 1800 * t) + 0.3 * std::sin(kTwoPi * 3600 * t)) *
                        Envelope(t, 0.0005, 0.008);
                break;
            case DemoEffect::kCountIn:
                value =
                    0.6 * (std::sin(kTwoPi * 800 * t) + 0.5 * std::sin(kTwoPi * 1240 * t)) * Envelope(t, 0.001, 0.03);
                break;
            case DemoEffect::kJump: {
                // Climbs from 300 to 1000 Hz by equal ratios over the whole sound, passing about
                // 548 Hz halfway. The lower bound on the length keeps the division sound for very
                // short buffers.
                const double hertz = 300.0 * std::pow(1000.0 / 300.0, std::min(1.0, t / std::max(seconds, 1e-3)));
                phase += kTwoPi * hertz / rate;
                value = 0.45 * std::sin(phase) * Envelope(t, 0.005, 0.12);
                break;
            }
            case DemoEffect::kBonk: {
                // Drops from 220 Hz towards 70 Hz.
                const double hertz = 70.0 + 150.0 * std::exp(-t / 0.04);
                phase += kTwoPi * hertz / rate;
                value = 0.7 * std::sin(phase) * Envelope(t, 0.001, 0.09) +
                        0.3 * Noise(static_cast<uint32_t>(f), 51) * Envelope(t, 0.0005, 0.02);
                break;
            }
        }
        out[static_cast<size_t>(f)] = ToSample(end * value);
    }
    return out;
}

std::vector<int16_t> DemoFadingTone(double hertz, int frames, int channels, uint32_t rate) {
    std::vector<int16_t> out;
    // The number of channels must not be negative, since the product becomes an unsigned size.
    out.reserve(static_cast<size_t>(std::max(frames, 0) * channels));
    for (int f = 0; f < frames; ++f) {
        // Falls in a straight line from 1 to 1 / frames on the last frame. With no frames the loop
        // does not run, so the division never sees zero.
        const double fade = 1.0 - static_cast<double>(f) / frames;
        const double value = 8000.0 * fade * std::sin(kTwoPi * hertz * f / rate);
        // The peak of 8000 fits 16 bits without a clamp, and each channel gets the same value.
        for (int c = 0; c < channels; ++c) out.push_back(static_cast<int16_t>(std::lround(value)));
    }
    return out;
}
