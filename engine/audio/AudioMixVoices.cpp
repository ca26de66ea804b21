#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioMix.h"

namespace {

// Frames summed at a time in float before they are rounded.
constexpr int kChunkFrames = 256;
constexpr double kFractionScale = 4294967296.0;  // 2^32: positions are 32.32 fixed point
constexpr float kFractionToFloat = 1.0f / 4294967296.0f;

// The sample of a channel at a frame and the one after it, for a voice whose
// frames end at `frames` (looping to the first one when it loops).
struct SamplePair {
    float a;
    float b;
};

inline SamplePair PairAt(const AudioMixVoice& voice, uint32_t frame, int channel) {
    const int16_t* at = voice.samples + static_cast<size_t>(frame) * voice.channels + channel;
    SamplePair pair;
    pair.a = static_cast<float>(at[0]);
    if (frame + 1 < voice.frames)
        pair.b = static_cast<float>(at[voice.channels]);
    else if (voice.loops)
        pair.b = static_cast<float>(voice.samples[channel]);
    else
        pair.b = pair.a;
    return pair;
}

// Adds one voice to `frames` frames of acc, starting `start` frames into
// its samples (already wrapped when it loops, 0 or more) and moving `step`
// frames per frame.
void AddVoice(const AudioMixVoice& voice, double start, double step, float* acc, int frames) {
    const uint64_t end = static_cast<uint64_t>(voice.frames) << 32;
    // Rounded to the nearest fixed-point step, so that a whole frame reached
    // through rounding in the doubles counts as that frame.
    uint64_t position = static_cast<uint64_t>(start * kFractionScale + 0.5);
    const uint64_t increment = static_cast<uint64_t>(step * kFractionScale + 0.5);
    const float volume = voice.volume;
    const int right = voice.channels >= 2 ? 1 : 0;
    for (int f = 0; f < frames; ++f) {
        if (position >= end) {
            if (!voice.loops) return;
            position %= end;
        }
        const uint32_t frame = static_cast<uint32_t>(position >> 32);
        const float t = static_cast<float>(static_cast<uint32_t>(position)) * kFractionToFloat;
        const SamplePair l = PairAt(voice, frame, 0);
        acc[2 * f] += (l.a + (l.b - l.a) * t) * volume;
        if (right != 0) {
            const SamplePair r = PairAt(voice, frame, right);
            acc[2 * f + 1] += (r.a + (r.b - r.a) * t) * volume;
        } else {
            acc[2 * f + 1] += (l.a + (l.b - l.a) * t) * volume;
        }
        position += increment;
    }
}

inline int16_t Clip(float value) {
    const float clipped = std::min(std::max(value, -32768.0f), 32767.0f);
    return static_cast<int16_t>(std::lrint(clipped));
}

}  // namespace

void MixAudioVoices(const AudioMixVoice* voices, int count, double offset, double secondsPerFrame, int16_t* out,
                    int frames) {
    float acc[2 * kChunkFrames];
    for (int done = 0; done < frames; done += kChunkFrames) {
        const int chunk = std::min(kChunkFrames, frames - done);
        std::memset(acc, 0, sizeof(float) * 2 * static_cast<size_t>(chunk));
        const double chunkOffset = offset + done * secondsPerFrame;
        for (int i = 0; i < count; ++i) {
            const AudioMixVoice& voice = voices[i];
            if (voice.frames == 0 || voice.samples == nullptr || voice.channels == 0 || !(voice.volume > 0.0f))
                continue;
            // Frames of its samples: where the chunk begins, and per frame.
            double start = AudioMixVoicePosition(voice, chunkOffset) * voice.sampleRate;
            const double step = secondsPerFrame * voice.rate * voice.sampleRate;
            if (!(step > 0.0) || !std::isfinite(start)) continue;
            int skip = 0;
            if (start < 0.0) {
                // Not begun: silent until its first frame comes up.
                const double wait = std::ceil(-start / step);
                if (wait >= chunk) continue;
                skip = static_cast<int>(wait);
                start += skip * step;
                if (start < 0.0) start = 0.0;
            }
            if (voice.loops) {
                start = std::fmod(start, static_cast<double>(voice.frames));
            } else if (start >= voice.frames) {
                continue;
            }
            AddVoice(voice, start, step, acc + 2 * skip, chunk - skip);
        }
        int16_t* to = out + 2 * static_cast<size_t>(done);
        for (int s = 0; s < 2 * chunk; ++s) to[s] = Clip(acc[s]);
    }
}
