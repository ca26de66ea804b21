#include "engine/audio/AudioOutput.h"

#include <atomic>

#include "engine/audio/AudioLayer_local.h"
#include "engine/audio/AudioMix.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/os/Log.h"

namespace {

constexpr uint32_t kSlotMask = 3;
constexpr uint32_t kFresh = 4;  // the shared slot holds a snapshot the callback has not taken

struct RetiredSamples {
    int16_t* pcm;
    uint64_t untilSequence;  // free once the callback reads this snapshot or a later one
};

struct AudioOutputState {
    AudioMixSnapshot slots[3];
    // The slot between the two threads, with kFresh when it was published
    // since the callback last took one.
    std::atomic<uint32_t> shared{1};
    uint32_t back = 0;                 // main thread's: the next snapshot is written here
    uint32_t front = 2;                // callback's: the snapshot it mixes
    std::atomic<uint64_t> reading{0};  // sequence of the callback's snapshot
    std::atomic<uint64_t> callbacks{0};
    std::atomic<uint64_t> sounding{0};
    std::atomic<uint64_t> published{0};  // written by the main thread only
    AudioMixer mixer{kAudioOutputRate};  // callback's while running
    bool running = false;
    AudioSystemHandle system;
    DynArray<RetiredSamples> retired;
};

AudioOutputState& OutputState() {
    static AudioOutputState state;
    return state;
}

// SDL's audio thread.
void MixCallback(void* user, int16_t* out, int frames) {
    AudioOutputState& state = *static_cast<AudioOutputState*>(user);
    if ((state.shared.load(std::memory_order_acquire) & kFresh) != 0) {
        state.front = state.shared.exchange(state.front, std::memory_order_acq_rel) & kSlotMask;
        state.reading.store(state.slots[state.front].sequence, std::memory_order_release);
    }
    const AudioMixSnapshot& snapshot = state.slots[state.front];
    state.mixer.Render(snapshot, out, frames);
    state.callbacks.fetch_add(1, std::memory_order_relaxed);
    if (snapshot.count > 0) state.sounding.fetch_add(1, std::memory_order_relaxed);
}

void FreeRetired(bool all) {
    AudioOutputState& state = OutputState();
    const uint64_t reading = state.reading.load(std::memory_order_acquire);
    for (int i = state.retired.Num() - 1; i >= 0; --i) {
        if (!all && state.retired[i].untilSequence > reading) continue;
        MemFree(state.retired[i].pcm);
        state.retired.RemoveIndex(i);
    }
}

}  // namespace

void ReleaseAudioSamples(int16_t* pcm) {
    if (pcm == nullptr) return;
    AudioOutputState& state = OutputState();
    if (!state.running) {
        MemFree(pcm);
        return;
    }
    // Snapshots up to the last published may point at them; the next one will not.
    state.retired.Append({pcm, state.published.load(std::memory_order_relaxed) + 1});
}

bool StartAudioOutput(AudioSystemHandle system) {
    AudioOutputState& state = OutputState();
    if (state.running) return true;
    for (AudioMixSnapshot& slot : state.slots) {
        slot.sequence = 0;
        slot.count = 0;
    }
    state.shared.store(1, std::memory_order_relaxed);
    state.back = 0;
    state.front = 2;
    state.reading.store(0, std::memory_order_relaxed);
    state.callbacks.store(0, std::memory_order_relaxed);
    state.sounding.store(0, std::memory_order_relaxed);
    state.published.store(0, std::memory_order_relaxed);
    state.mixer.Reset();
    state.system = system;
    ForgetAudioRunTails();

    AudioDeviceRequest request;
    request.rate = kAudioOutputRate;
    request.frames = kAudioOutputFrames;
    request.callback = MixCallback;
    request.user = &state;
    AudioDeviceInfo info;
    // Running before the device opens: samples freed from now on wait for the callback.
    state.running = true;
    if (!OpenAudioDevice(request, &info)) {
        state.running = false;
        LogMessage("audio: %s; the game runs silent", info.problem);
        return false;
    }
    LogMessage("audio: %d Hz, %d frames a buffer (%s)", info.rate, info.frames, info.driver);
    return true;
}

void StopAudioOutput() {
    AudioOutputState& state = OutputState();
    if (!state.running) return;
    CloseAudioDevice();
    state.running = false;
    state.system = AudioSystemHandle();
    FreeRetired(true);
}

bool IsAudioOutputRunning() { return OutputState().running; }

void PublishAudioMix() {
    AudioOutputState& state = OutputState();
    if (!state.running) return;
    AudioMixSnapshot& snapshot = state.slots[state.back];
    AudioTakeMixSnapshot(state.system, &snapshot);
    snapshot.sequence = state.published.load(std::memory_order_relaxed) + 1;
    state.published.store(snapshot.sequence, std::memory_order_relaxed);
    state.back = state.shared.exchange(state.back | kFresh, std::memory_order_acq_rel) & kSlotMask;
    FreeRetired(false);
}

AudioOutputCounts GetAudioOutputCounts() {
    const AudioOutputState& state = OutputState();
    AudioOutputCounts counts;
    counts.callbacks = state.callbacks.load(std::memory_order_relaxed);
    counts.sounding = state.sounding.load(std::memory_order_relaxed);
    counts.published = state.published.load(std::memory_order_relaxed);
    return counts;
}
