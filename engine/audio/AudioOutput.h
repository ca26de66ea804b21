#pragma once
// The audio layer's output: the system's instances that sound, mixed into
// the sound device (engine/platform/AudioDevice.h) at 44,100 Hz in 16-bit
// stereo. After each AudioSystemStep the main thread publishes a snapshot of
// what sounds (AudioMix.h); SDL's audio thread mixes the latest one
// (AudioMixer.h). The two meet in three snapshot buffers handed over by an
// atomic exchange: the callback reads nothing of the layer or the game, takes
// no lock the main thread holds and allocates nothing. Samples that the
// layer frees while the output runs are kept until the callback has moved on
// to a snapshot without them.
//
// Start, stop and publish on the main thread.

#include <cstdint>

#include "engine/audio/AudioHandles.h"

constexpr int kAudioOutputRate = 44100;
constexpr int kAudioOutputFrames = 512;  // frames a callback asked of the device

// Opens the device and starts mixing the system into it. Logs one line:
// "audio: %d Hz, %d frames a buffer (%s)" with the driver's name, or, when
// no device opens, "audio: %s; the game runs silent" with the reason, and
// then returns false: the game goes on silent, and publishing does nothing.
// True at once while the output runs.
bool StartAudioOutput(AudioSystemHandle system);
// Stops the callback (waiting for one under way to return), closes the
// device and frees the samples held back for it. Nothing when it is stopped.
void StopAudioOutput();
bool IsAudioOutputRunning();
// Hands the callback what sounds now: call after each AudioSystemStep.
// Nothing while the output is stopped.
void PublishAudioMix();

// What the callback has done since the output started; any thread.
struct AudioOutputCounts {
    uint64_t callbacks;
    uint64_t sounding;   // callbacks whose snapshot had a voice
    uint64_t published;  // snapshots published
};
AudioOutputCounts GetAudioOutputCounts();
