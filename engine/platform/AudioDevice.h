#pragma once
// The sound device through SDL audio: one at a time, signed 16-bit stereo
// frames at the rate asked for (SDL converts to what the device takes),
// filled by a callback on SDL's audio thread. Open and close on the main
// thread; the driver is SDL's choice, or the one SDL_AUDIODRIVER names.

#include <cstdint>

// Fills `frames` stereo frames (2 x frames values, left first) at out. Runs
// on SDL's audio thread while the device is open, one call at a time; it
// must neither block nor allocate.
using AudioDeviceCallback = void (*)(void* user, int16_t* out, int frames);

struct AudioDeviceRequest {
    int rate = 44100;  // frames a second
    int frames = 512;  // frames a callback, a power of two
    AudioDeviceCallback callback = nullptr;
    void* user = nullptr;  // handed to the callback
};

constexpr int kAudioDeviceTextSize = 128;

struct AudioDeviceInfo {
    int rate;    // as asked
    int frames;  // frames of one callback buffer as SDL set them
    char driver[32];
    char problem[kAudioDeviceTextSize];  // SDL's reason when the open failed
};

// Starts SDL's audio (when nothing had), opens the device and starts the
// callback. False when there is no device or a device is open already;
// info->problem says why, and nothing stays open.
bool OpenAudioDevice(const AudioDeviceRequest& request, AudioDeviceInfo* info);
// Stops the callback, waiting for a call under way to return, closes the
// device and stops SDL's audio if OpenAudioDevice started it. Nothing when
// no device is open.
void CloseAudioDevice();
bool IsAudioDeviceOpen();
