#pragma once
// The audio layer's state, shared by its source files only.

#include <cstdint>

#include "engine/audio/AudioBankReader.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioProjectReader.h"
#include "engine/audio/AudioTestView.h"
#include "engine/core/DynArray.h"
#include "engine/platform/os/Memory.h"

constexpr int kAudioBankNameSize = 128;
// AudioEventHandle::part of an info-only handle; instances have 0.
constexpr uint32_t kAudioInfoHandle = 1;

// The last run of an instance that stopped sounding (stopped, paused,
// ended, started again). The output renders behind the layer's clock, so
// the run is still mixed up to the clock it stopped at.
struct AudioRunTail {
    bool kept;        // false: none
    double from;      // the layer's clock when the run began sounding
    double at;        // and when it stopped
    double position;  // seconds into its sound then
    float volume;
    float rate;
};

struct AudioInstance {
    uint64_t serial;  // 0: free
    int32_t event;    // index into the project's events
    bool playing;
    bool paused;
    bool errorBit;
    double position;  // seconds
    float volume;
    float pitch;
    double runFrom;  // the layer's clock when its current run began sounding
    AudioRunTail tail;
};

struct AudioGroupState {
    bool cached;
    uint64_t samples;  // serial of the sample set its event data came from; 0: not loaded
};

struct AudioProjectState {
    uint64_t serial;
    AudioProjectData data;
    DynArray<AudioGroupState> groups;
    DynArray<int32_t> firstInstance;    // per event
    DynArray<int32_t> groupEvents;      // event indices grouped by group
    DynArray<int32_t> groupEventStart;  // per group, and one past the last
    DynArray<AudioInstance> instances;
    int64_t heldBytes;
};

// Frees samples that MemAlloc gave, at once while no output runs; else once
// the output's callback has moved on to a snapshot published after this
// call (AudioOutput.cpp). Null is allowed.
void ReleaseAudioSamples(int16_t* pcm);

struct AudioSampleSet {
    AudioSampleSet() = default;
    ~AudioSampleSet() { ReleaseAudioSamples(pcm); }
    AudioSampleSet(const AudioSampleSet&) = delete;
    AudioSampleSet& operator=(const AudioSampleSet&) = delete;

    uint64_t serial = 0;
    AudioBankData bank = {};  // samples point into pcm
    int16_t* pcm = nullptr;   // MemAlloc'd, the sample data as values
    int64_t heldBytes = 0;
};

struct AudioBankSlot {
    char name[kAudioBankNameSize];
    uint64_t samples;
};

struct AudioSystemState {
    uint64_t serial;
    double clock;     // seconds of every step so far
    double lastStep;  // seconds of the last step
    bool started;
    int voiceLimit;
    DynArray<AudioProjectState*> projects;  // owned
    DynArray<AudioBankSlot> banks;
    DynArray<AudioSampleSet*> sampleSets;  // owned, the mixer's
};

struct AudioLayerState {
    AudioSystemState* system = nullptr;  // owned
    uint64_t lastSerial = 0;
    int64_t memoryCurrent = 0;
    int64_t memoryPeak = 0;
    int64_t memoryBudget = 0;
    bool journalOn = false;
    DynArray<AudioJournalEntry> journal;
    DynArray<int32_t> queued[static_cast<int>(AudioCall::kCount)];
    char problem[160] = {};
};

AudioLayerState& AudioState();
uint64_t NextAudioSerial();
// Takes bytes from the budget; false (nothing taken) when it would be passed.
bool ChargeAudioMemory(int64_t bytes);
void RefundAudioMemory(int64_t bytes);

// The journal record of one call: the arguments are filled in as the call
// learns them, and Done records the result and returns it.
class AudioCallRecord {
public:
    explicit AudioCallRecord(AudioCall call, int64_t arg0 = -1, int64_t arg1 = 0);
    void SetArg(int i, int64_t value) { m_entry.args[i] = value; }
    void SetValue(double value) { m_entry.value = value; }
    void SetText(const char* text);
    // The queued result for this call, or 0.
    int Injected();
    int Done(int result);

private:
    AudioJournalEntry m_entry;
};

AudioSystemState* FindAudioSystem(uint64_t serial);
AudioProjectState* FindAudioProject(uint64_t serial);
AudioSampleSet* FindAudioSampleSet(uint64_t serial);

// An event handle resolved: the project, the event index, and the instance
// (null for an info-only handle).
struct AudioEventRef {
    AudioProjectState* project = nullptr;
    int32_t event = -1;
    AudioInstance* instance = nullptr;
};
// False for a null or stale handle.
bool ResolveAudioEvent(const AudioEventHandle& handle, AudioEventRef* out);
// The instance of an instance handle, or null.
AudioInstance* ResolveAudioInstance(uint64_t serial, uint32_t slot, AudioProjectState** project);

int32_t AudioPositionMs(double seconds);
// Playing and not paused.
inline bool IsAudioInstanceSounding(const AudioInstance& instance) {
    return instance.serial != 0 && instance.playing && !instance.paused;
}
// The running system's clock (0 without one).
double AudioClockNow();
// Keeps the instance's run as its tail when it sounds: it stopped at clock
// `at`, `position` seconds into its sound. Call before it stops sounding.
void EndAudioRun(AudioInstance& instance, double at, double position);
// The same at the clock now and where it is.
void EndAudioRunNow(AudioInstance& instance);
// Drops every kept run: what stopped before the output started is not heard.
void ForgetAudioRunTails();
// Seconds of an instance's sound per second of the clock at that pitch.
double AudioPitchRate(float pitch);
// Stops every instance of the group's events and drops its event data.
void FreeAudioGroupData(AudioProjectState& project, int group);
void DestroyAudioProject(AudioProjectState* project);
void DestroyAudioSampleSet(AudioSampleSet* set);
