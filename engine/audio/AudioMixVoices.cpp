#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioMix.h"

namespace {

// Frames summed at a time in float before they are rounded.
constexpr int kChunkFrames = 256;
constexpr double kFractionScale = 4294967296.0;  // 2^32: positions are 32.32 fixed point
constexpr float kFractionToFloat = 1.0f / 4294967296.0f;

// Adds frames of a voice whose every position has a next frame to
// interpolate towards: the run inside its samples, without the checks of
// its ends. RightOffset: where the right channel is in a frame (0 for
// mono, which sounds on both sides).
template <int RightOffset>
uint64_t AddRun(const int16_t* samples, int stride, uint64_t position, uint64_t increment, float volume, float* acc,
                int frames) {
    for (int f = 0; f < frames; ++f) {
        const int16_t* at = samples + static_cast<size_t>(position >> 32) * stride;
        const float t = static_cast<float>(static_cast<uint32_t>(position)) * kFractionToFloat;
        const float leftA = at[0];
        const float left = (leftA + (at[stride] - leftA) * t) * volume;
        acc[2 * f] += left;
        if (RightOffset == 0) {
            acc[2 * f + 1] += left;
        } else {
            const float rightA = at[RightOffset];
            acc[2 * f + 1] += (rightA + (at[stride + RightOffset] - rightA) * t) * volume;
        }
        position += increment;
    }
    return position;
}

// Adds one voice to `frames` frames of acc, starting `start` frames into
// its samples (already wrapped when it loops, 0 or more) and moving `step`
// frames per frame.
void AddVoice(const AudioMixVoice& voice, double start, double step, float* acc, int frames) {
    const int stride = voice.channels;
    const int right = stride >= 2 ? 1 : 0;
    const uint64_t end = static_cast<uint64_t>(voice.frames) << 32;
    const uint64_t last = end - (uint64_t{1} << 32);  // positions from here have no next frame
    // Rounded to the nearest fixed-point step, so that a whole frame reached
    // through rounding in the doubles counts as that frame.
    uint64_t position = static_cast<uint64_t>(start * kFractionScale + 0.5);
    const uint64_t increment = static_cast<uint64_t>(step * kFractionScale + 0.5);
    const float volume = voice.volume;
    int f = 0;
    while (f < frames) {
        if (position >= end) {
            if (!voice.loops) return;
            position %= end;
        }
        if (position < last) {
            const uint64_t room = (last - position + increment - 1) / increment;
            const int run = static_cast<int>(std::min<uint64_t>(room, static_cast<uint64_t>(frames - f)));
            position = right != 0 ? AddRun<1>(voice.samples, stride, position, increment, volume, acc + 2 * f, run)
                                  : AddRun<0>(voice.samples, stride, position, increment, volume, acc + 2 * f, run);
            f += run;
            continue;
        }
        // The last frame: towards the first when it loops, else held.
        const int16_t* at = voice.samples + static_cast<size_t>(voice.frames - 1) * stride;
        const float t = static_cast<float>(static_cast<uint32_t>(position)) * kFractionToFloat;
        for (int side = 0; side < 2; ++side) {
            const int channel = side == 0 ? 0 : right;
            const float a = at[channel];
            const float b = voice.loops ? voice.samples[channel] : a;
            acc[2 * f + side] += (a + (b - a) * t) * volume;
        }
        ++f;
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
            // The chunk's frames that sound: from the later of its start and
            // its run's beginning, to its run's end.
            double first = 0.0;
            double last = chunk;
            if (start < 0.0) first = std::ceil(-start / step);
            if (voice.from > chunkOffset)
                first = std::max(first, std::ceil((voice.from - chunkOffset) / secondsPerFrame));
            if (voice.until < chunkOffset + chunk * secondsPerFrame)
                last = std::min(last, std::ceil((voice.until - chunkOffset) / secondsPerFrame));
            if (!(first < last)) continue;
            const int skip = static_cast<int>(first);
            start += skip * step;
            if (start < 0.0) start = 0.0;
            if (voice.loops) {
                start = std::fmod(start, static_cast<double>(voice.frames));
            } else if (start >= voice.frames) {
                continue;
            }
            AddVoice(voice, start, step, acc + 2 * skip, static_cast<int>(last) - skip);
        }
        int16_t* to = out + 2 * static_cast<size_t>(done);
        for (int s = 0; s < 2 * chunk; ++s) to[s] = Clip(acc[s]);
    }
}
