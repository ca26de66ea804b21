/*
 * Opens SDL's single audio device and feeds it from the caller's callback. One static state holds
 * that callback and records what has to be undone. Opening starts the audio subsystem if needed,
 * opens the device and lets it run; closing goes the other way.
 */
#include "engine/platform/AudioDevice.h"

#include <SDL.h>

#include "engine/core/Str.h"

namespace {

struct AudioDeviceState {
    bool open = false;
    bool startedAudio = false;  // SDL's audio subsystem is ours to stop
    AudioDeviceCallback callback = nullptr;
    void* user = nullptr;
};

// SDL keeps this object's address as the callback's user data, so it has to outlive the device.
AudioDeviceState& DeviceState() {
    static AudioDeviceState state;
    return state;
}

// A frame is two 16-bit values, 4 bytes, so 2048 bytes ask for 512 frames.
void FillFromCallback(void* user, Uint8* stream, int length) {
    const AudioDeviceState& state = *static_cast<const AudioDeviceState*>(user);
    // The format is ours (SDL converts), so the buffer holds whole stereo
    // frames of 16-bit values, aligned for them.
    state.callback(state.user, reinterpret_cast<int16_t*>(stream), length / 4);
}

void NoteProblem(AudioDeviceInfo* info, const char* what) {
    const char* reason = SDL_GetError();
    StrFormat(info->problem, kAudioDeviceTextSize, "%s: %s", what,
              reason != nullptr && reason[0] != '\0' ? reason : "?");
}

}  // namespace

// Every field of info is set before the first check, so a failed open still leaves it readable,
// with frames at 0.
bool OpenAudioDevice(const AudioDeviceRequest& request, AudioDeviceInfo* info) {
    AudioDeviceState& state = DeviceState();
    info->rate = request.rate;
    info->frames = 0;
    info->driver[0] = '\0';
    info->problem[0] = '\0';
    if (state.open || request.callback == nullptr) {
        StrCopy(info->problem, state.open ? "a device is open already" : "no callback", kAudioDeviceTextSize);
        return false;
    }
    // If something else already runs the audio subsystem, neither a failed open nor the close may
    // stop it.
    state.startedAudio = SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (state.startedAudio && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        NoteProblem(info, "no audio driver");
        state.startedAudio = false;
        return false;
    }
    if (SDL_AudioDriverName(info->driver, static_cast<int>(sizeof info->driver)) == nullptr) info->driver[0] = '\0';

    state.callback = request.callback;
    state.user = request.user;
    SDL_AudioSpec wanted = {};
    wanted.freq = request.rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    // request.frames has to fit in 16 bits.
    wanted.samples = static_cast<Uint16>(request.frames);
    wanted.callback = FillFromCallback;
    wanted.userdata = &state;
    // Nothing asked back: SDL converts from this format to the device's.
    if (SDL_OpenAudio(&wanted, nullptr) != 0) {
        NoteProblem(info, "no sound device");
        if (state.startedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state.startedAudio = false;
        state.callback = nullptr;
        return false;
    }
    info->frames = wanted.samples;
    state.open = true;
    // SDL opens the device paused; callbacks start here, after the state is complete.
    SDL_PauseAudio(0);
    return true;
}

void CloseAudioDevice() {
    AudioDeviceState& state = DeviceState();
    if (!state.open) return;
    // Joins the audio thread: no callback runs after this.
    SDL_CloseAudio();
    if (state.startedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Cleared only after SDL_CloseAudio, since until then the audio thread may still read the
    // callback.
    state.open = false;
    state.startedAudio = false;
    state.callback = nullptr;
    state.user = nullptr;
}

bool IsAudioDeviceOpen() { return DeviceState().open; }
