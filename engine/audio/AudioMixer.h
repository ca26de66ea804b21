#pragma once
// The output's side of mixing: renders the snapshots it is handed, keeping
// its own copy of the layer's clock running at the output's rate and
// following the snapshots' clock, so that the sound moves on smoothly
// between steps and stays with the layer's positions over any run.
//
// Its clock is kept on the latest snapshot's clock on average (the steps
// come 1/60 s apart, the buffers at the device's pace): the voices are
// rendered within about half a step of where the layer has them. It leans on
// its speed (at most kAudioMixMaxLean either way) to stay there, also when
// the device's clock runs off the game's; it jumps to the layer's clock when
// it is off by more than a few steps and buffers; and when the layer's clock
// stops (no steps), it goes silent until the clock moves on, then jumps to
// it. Used by one thread at a time; allocates nothing.

#include <cstdint>

#include "engine/audio/AudioMix.h"

// How far the mixer may speed up or slow down its clock, as a fraction.
constexpr double kAudioMixMaxLean = 0.005;

class AudioMixer {
public:
    // outputRate: frames a second of what Render writes.
    explicit AudioMixer(int outputRate);
    // Forgets the clock: the next snapshot sets it again.
    void Reset();

    // Renders `frames` stereo frames (2 x frames values) from the latest
    // snapshot; silence before the first one (sequence 0).
    void Render(const AudioMixSnapshot& snapshot, int16_t* out, int frames);

    // The layer's clock at the next frame to render; 0 before the first snapshot.
    double Clock() const { return m_clock; }
    // Seconds of the layer's clock per second of output now (1 +- the lean).
    double Speed() const { return m_speed; }
    // Where a voice of the snapshot in use would be rendered next, in seconds into its sound.
    double VoicePosition(const AudioMixSnapshot& snapshot, int voice) const;
    // Times the clock jumped (its first setting included).
    int64_t Jumps() const { return m_jumps; }

private:
    int m_rate;
    double m_clock;
    double m_speed;
    double m_distance;  // the latest clock less the mixer's, averaged; seconds
    double m_drift;     // the lean a device off the game's clock needs, built up over time
    uint64_t m_sequence;
    bool m_following;
    bool m_held;  // silent, waiting for the layer's clock to move on
    double m_heldAt;
    int64_t m_jumps;
};
