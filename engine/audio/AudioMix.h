#pragma once
// Mixing the audio layer: after each step of its clock the main thread takes
// a snapshot of the instances that sound (playing, not paused, their group's
// samples loaded, a volume above 0), and the audio thread renders snapshots
// into 16-bit stereo frames. The audio thread renders a little behind the
// layer's clock (AudioMixer.h), so a snapshot also holds what stopped
// sounding in the last kAudioMixTailSeconds, up to the clock it stopped at,
// and each voice sounds only from the clock its run began at: a sound is
// heard whole, from its first sample to its last. Apart from AudioTakeMixSnapshot, which reads the
// layer on the main thread, everything here only reads its arguments and
// allocates nothing.

#include <cstdint>

#include "engine/audio/AudioHandles.h"

constexpr int kAudioMixMaxVoices = 256;
// How long a stopped or ended run stays in the snapshots: longer than the
// mixer ever renders behind the layer's clock.
constexpr double kAudioMixTailSeconds = 0.5;
// A voice's `until` while it still sounds.
constexpr double kAudioMixSounding = 1e30;

// One instance that sounds, as the layer had it at the snapshot's clock.
struct AudioMixVoice {
    const int16_t* samples;  // its first frame, channels interleaved; owned by the layer
    uint32_t frames;         // frames that sound: the bank entry's, cut at the event's length
    uint16_t channels;       // 1: on both sides; 2 or more: the first two, left and right
    bool loops;              // an event without length: its frames repeat
    uint32_t sampleRate;     // of the samples, in Hz
    double position;         // seconds into its sound
    float volume;            // factor of the samples, above 0
    float rate;              // seconds of its sound a second of the clock: 2 to the power of its pitch
    // Seconds of the clock after the snapshot's (0 or less) from which this
    // run sounds, and up to which it sounds (kAudioMixSounding while it goes
    // on; 0 or less for a run that stopped or ended).
    double from;
    double until;
};

struct AudioMixSnapshot {
    uint64_t sequence;  // set by the publisher, 1 and up; 0: nothing yet
    double clock;       // the layer's clock: seconds of every step so far
    double step;        // seconds of the last step
    int count;
    int dropped;  // instances that sounded but found no room
    AudioMixVoice voices[kAudioMixMaxVoices];
};

// Fills out (all but its sequence) from the system's instances, in project
// and instance order, at most kAudioMixMaxVoices. kAudioErrorInvalidHandle
// for a null or stale system (out then holds no voice). Main thread.
int AudioTakeMixSnapshot(AudioSystemHandle system, AudioMixSnapshot* out);

// Where a voice is `seconds` of the clock after its snapshot, in seconds
// into its sound (before 0: not begun; loops not wrapped).
inline double AudioMixVoicePosition(const AudioMixVoice& voice, double seconds) {
    return voice.position + seconds * voice.rate;
}

// Renders `frames` stereo frames into out (2 x frames values, left first):
// the sum of the voices, each voice's first frame at `offset` seconds of the
// clock after its snapshot and each frame secondsPerFrame later, its samples
// taken at its rate (linearly between two of them) times its volume,
// rounded and clipped to 16 bits. A voice sounds nothing before its start,
// after its frames (looping ones wrap), and outside from .. until.
void MixAudioVoices(const AudioMixVoice* voices, int count, double offset, double secondsPerFrame, int16_t* out,
                    int frames);
