#pragma once
// The output's side of mixing: renders the snapshots it is handed, keeping
// its own copy of the layer's clock running at the output's rate and
// following the snapshots' clock, so that the sound moves on smoothly
// between steps and stays with the layer's positions over any run.
//
// It renders a little behind the latest snapshot's clock: a sound started in
// a step reaches the output with the snapshot after that step, so the mixer
// keeps every frame it renders before the latest snapshot's clock, and the
// sound is heard from its first sample at the clock it started at. How far
// behind follows what it meets: the least room its last buffers left before
// the latest clock is kept at kAudioMixMargin plus what steps that came late
// lately took off that room; on a game that steps on time that is about one
// buffer and one step behind.
//
// It leans on its speed (at most kAudioMixMaxLean either way) to stay there,
// also when the device's clock runs off the game's by up to 10 %: its speed
// follows the device's consumption (the layer's clock over the output's
// since the clock was set), and closes a distance quickly after a setting,
// then slowly enough that the pitch does not waver. It jumps to the layer's
// clock when it is off by more than a few steps and buffers; and when the
// layer's clock stops (no steps), it goes silent until the clock moves on,
// then jumps to it.
// Used by one thread at a time; allocates nothing.

#include <cstdint>

#include "engine/audio/AudioMix.h"

// How far the mixer may speed up or slow down its clock, as a fraction: a
// device 10 % off and room to close a distance.
constexpr double kAudioMixMaxLean = 0.15;
// Seconds the mixer keeps between the last frame of a buffer and the latest
// snapshot's clock, at the nearest.
constexpr double kAudioMixMargin = 0.003;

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
    // Times the clock jumped (its first setting included), and times it
    // went silent waiting for the layer's clock.
    int64_t Jumps() const { return m_jumps; }
    int64_t Holds() const { return m_holds; }

private:
    static constexpr int kWindow = 32;  // buffers

    int m_rate;
    double m_clock;
    double m_speed;
    double m_pace;      // the speed the device's pace needs: the layer's clock a second of output
    double m_sinceSet;  // seconds of output since the clock was set
    double m_setAt;     // the latest snapshot's clock then
    // The room before the latest clock at the last kWindow buffers: the
    // latest clock less the mixer's after each buffer.
    double m_room[kWindow];
    int m_rooms;
    int m_nextRoom;
    double m_late;  // how far a room fell short of the window's before it, lately
    uint64_t m_sequence;
    bool m_following;
    bool m_held;  // silent, waiting for the layer's clock to move on
    double m_heldAt;
    int64_t m_jumps;
    int64_t m_holds;
};
